// A field copy's status text names what each output left out of its source,
// as a save's does.
#include "CommandFixture.h"

#include "app/Command.h"
#include "writers/IsoBoxes.h"

using namespace tagmoor;

using FieldCopyNotesTest = CommandFixture;

// Makes a source with content a copy cannot carry over, runs the title copy through the command
// entry point and reads the result's message.
TEST_F(FieldCopyNotesTest, TheStatusTextNamesWhatEachOutputLeftOut)
{
    const QString source = in() + QStringLiteral("/harbour.mp4");
    ASSERT_FALSE(testsupport::makeClip(source, {.seconds = 1, .extraArgs = {}}).isEmpty());
    // The box is appended before the import, so the record is read from the file in its final
    // form.
    ASSERT_TRUE(writertest::appendTo(source, writertest::locatedMetaBox()));
    std::unique_ptr<AppDelegate> app = launch();
    importAll(*app, {source});
    const int row = rowOf(*app, source);
    ASSERT_GE(row, 0);
    CommandContext c;
    c.mediaRows = {row};
    c.mediaRowCount = app->media().model().rowCount();
    const CommandResult result = app->runCommand(QStringLiteral("CopyvideofilenametoTitleAction"), c);
    EXPECT_EQ(result.outcome, CommandResult::Outcome::Done) << result.message.toStdString();
    // Only the end of the message is compared. The outcome above is still Done: leaving something
    // out is told in words, not as a failure.
    EXPECT_TRUE(result.message.endsWith(QStringLiteral(" written to the storage folder, written in part: harbour.mp4: a "
                                                       "top-level meta box with item locations or an ID3 tag was left out")))
        << result.message.toStdString();
}
