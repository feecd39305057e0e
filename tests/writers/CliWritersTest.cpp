// The writing commands of tagmoor-cli run in-process: save with --set and
// --artwork, usage errors, export, reload and removal.
#include "writers/CliFixture.h"

#include "library/AudioMetadataReader.h"
#include "library/VideoMetadataReader.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

using namespace tagmoor;
using namespace tagmoor::cli;

namespace {

using CliWritersTest = CliFixture;

// Runs exiftool anew on each call, so it reflects the file as it is now. A tag that is absent
// turns into an empty string, and a number turns into its text, so callers can compare strings
// throughout.
QString exif(const QString &path, const QString &tag)
{
    return testsupport::exiftool(path).value(tag).toVariant().toString();
}

} // namespace

TEST_F(CliWritersTest, SaveSetsFieldsAndArtworkAndPrintsOutputs)
{
    const QString clip = testsupport::makeClip(work + QStringLiteral("/clip.mp4"), {.seconds = 1, .extraArgs = {}});
    const QString picture = testsupport::makePicture(work + QStringLiteral("/cover.png"));
    const QString hash = testsupport::sha256(clip);
    // Each --set takes one field=value pair and can be repeated. The keywords value has a space in
    // it and must stay one text, a b, instead of being split into two keywords or read as another
    // argument.
    const Result r = run({QStringLiteral("save"), QStringLiteral("--set"), QStringLiteral("title=Café – 東京"),
                          QStringLiteral("--set"), QStringLiteral("keywords=a b"), QStringLiteral("--artwork"), picture,
                          clip});
    ASSERT_EQ(r.code, ExitDone) << r.err.toStdString();
    const QString out = storage + QStringLiteral("/clip.mp4");
    // Standard output is compared as a whole: one output path and a newline, with nothing else, so
    // that a script can read it line by line.
    EXPECT_EQ(r.out, out + QLatin1Char('\n'));
    EXPECT_EQ(testsupport::sha256(clip), hash);
    EXPECT_EQ(exif(out, QStringLiteral("ItemList:Title")), QStringLiteral("Café – 東京"));
    EXPECT_EQ(exif(out, QStringLiteral("Keys:Keywords")), QStringLiteral("a b"));
    EXPECT_FALSE(exif(out, QStringLiteral("ItemList:CoverArt")).isEmpty());
}

// Each call is wrong in its own way, and all of them must end with the usage code. The second half
// also checks that a refused command has written nothing.
TEST_F(CliWritersTest, UsageErrors)
{
    const QString song = testsupport::makeTone(work + QStringLiteral("/song.mp3"));
    // The director is a field of the video pane, and the only file given is an MP3, so the field
    // name is refused for it.
    EXPECT_EQ(run({QStringLiteral("save"), QStringLiteral("--set"), QStringLiteral("director=x"), song}).code, ExitUsage);
    // The argument has no equals sign and no file follows it.
    EXPECT_EQ(run({QStringLiteral("save"), QStringLiteral("--set"), QStringLiteral("title")}).code, ExitUsage);
    EXPECT_EQ(run({QStringLiteral("save")}).code, ExitUsage);
    // A reload needs --plist to know where the values come from.
    EXPECT_EQ(run({QStringLiteral("reload-metadata"), song}).code, ExitUsage);
    EXPECT_EQ(run({QStringLiteral("write-creation-date"), QStringLiteral("--all"), song}).code, ExitUsage);
    // A path that does not exist is refused instead of "done" with nothing written.
    const QString missing = work + QStringLiteral("/missing.mp3");
    for (const QStringList &command : {QStringList{QStringLiteral("save"), QStringLiteral("--set"), QStringLiteral("title=a")},
                                       QStringList{QStringLiteral("remove-metadata"), QStringLiteral("--all")},
                                       QStringList{QStringLiteral("video"), QStringLiteral("gif")}}) {
        // The good file stands before the missing one on purpose. A command that checked each path
        // only when it reached it would already have written song.mp3 by the time it failed.
        const Result r = run(command + QStringList{song, missing});
        EXPECT_EQ(r.code, ExitUsage) << command.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(missing)) << r.err.toStdString();
    }
    // Checked once after all three commands, so an output left by any one of them would show up
    // here.
    EXPECT_FALSE(QFile::exists(storage + QStringLiteral("/song.mp3")));
}

// Chains three commands over the same source: the list written by the export feeds the reload, and
// the removal then replaces the reload's output. Each step needs the files of the one before.
TEST_F(CliWritersTest, ExportReloadAndRemove)
{
    const QString song = testsupport::makeTone(work + QStringLiteral("/song.mp3"), 1.0, {"-metadata", "title=Tune"});
    Result r = run({QStringLiteral("export-metadata"), song});
    ASSERT_EQ(r.code, ExitDone) << r.err.toStdString();
    const QString plist = storage + QStringLiteral("/metadata.plist");
    EXPECT_EQ(r.out, plist + QLatin1Char('\n'));
    // The tag name is made of two keys of the list: the entry is called song, after the file name
    // without its suffix, and its field is Title.
    EXPECT_EQ(exif(plist, QStringLiteral("XML:SongTitle")), QStringLiteral("Tune"));

    r = run({QStringLiteral("reload-metadata"), QStringLiteral("--plist"), plist, song});
    ASSERT_EQ(r.code, ExitDone) << r.err.toStdString();
    // The list holds the value the song already has, so this shows that a reload with nothing to
    // change still writes an output with its title in place.
    EXPECT_EQ(exif(storage + QStringLiteral("/song.mp3"), QStringLiteral("ID3v2_3:Title")), QStringLiteral("Tune"));

    r = run({QStringLiteral("remove-metadata"), song});
    ASSERT_EQ(r.code, ExitDone) << r.err.toStdString();
    // The removal starts from the source, which still has its title, and its result stands at the
    // path where the reload's output was.
    EXPECT_TRUE(exif(storage + QStringLiteral("/song.mp3"), QStringLiteral("ID3v2_3:Title")).isEmpty());
    // An MP3 passed as the list cannot be parsed as one, which counts as a usage error and not as
    // a failed write.
    EXPECT_EQ(run({QStringLiteral("reload-metadata"), QStringLiteral("--plist"), song, song}).code, ExitUsage);
}

// Rows of both kinds in one save: the shown pane is the video's; the audio pane
// was never filled, so its empty fields equal its (empty) old values and the
// M4A keeps its own tags through carry-over (WriteContractTest checks every kind).
TEST_F(CliWritersTest, MixedBatchLeavesTheOtherKindsTagsAlone)
{
    REQUIRE_CORPUS();
    const QString clip = testsupport::makeClip(work + QStringLiteral("/clip.mp4"), {.seconds = 1, .extraArgs = {}});
    const QString m4a = testsupport::copyCorpus(QStringLiteral("audio/QuickTime.m4a"), work);
    ASSERT_FALSE(m4a.isEmpty());
    const Result r = run({QStringLiteral("save"), QStringLiteral("--set"), QStringLiteral("title=V"), clip, m4a});
    ASSERT_EQ(r.code, ExitDone) << r.err.toStdString();
    EXPECT_EQ(exif(storage + QStringLiteral("/clip.mp4"), QStringLiteral("ItemList:Title")), QStringLiteral("V"));
    // Both files store the title in the same kind of atom, so a title of V here would mean that
    // the video's edit had leaked into the audio row.
    EXPECT_EQ(exif(storage + QStringLiteral("/QuickTime.m4a"), QStringLiteral("ItemList:Title")), QStringLiteral("Sample"));
    EXPECT_EQ(exif(storage + QStringLiteral("/QuickTime.m4a"), QStringLiteral("ItemList:Artist")),
              QStringLiteral("Phil Harvey"));
}
