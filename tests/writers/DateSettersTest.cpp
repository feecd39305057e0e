// The date setters of the batch date change, the sidecar writer that
// replaces its source, and the download-origin attributes of MP3 removals.
#include "writers/WriterFixture.h"

#include "model/DateText.h"
#include "writers/DateItems.h"

#include <QFile>

#include <sys/xattr.h>

using namespace tagmoor;
using namespace tagmoor::writers;

// Calls the writer directly with an output path and a date, without going through the commands.
// The one date must end up in three places: the tag, the file's creation date and its modification
// date, while the title is carried over.
TEST_F(WriterFixture, Mp3DateSetterWritesRecordingDateAndFileDates)
{
    const QString source = testsupport::makeTone(work + QStringLiteral("/s.mp3"), 1.0, {"-metadata", "title=T"});
    const IKImageItemPtr record = import(source);
    show(record);
    Mp3Writer(standard->env()).SetMp3MetadateItem(*record, storage + QStringLiteral("/s.mp3"), inputs.audio,
                                                  QStringLiteral("2001:02:03 04:05:06"));
    const QString out = finish().value(0);
    const QJsonObject tool = testsupport::exiftool(out);
    EXPECT_EQ(exif(tool, QStringLiteral("ID3v2_3:RecordingDates")), QStringLiteral("2001:02:03 04:05:06"));
    EXPECT_EQ(exif(tool, QStringLiteral("ID3v2_3:Title")), QStringLiteral("T"));
    // The parser returns an optional, and taking its value like this requires a text that parses;
    // the literal does.
    const QDateTime date = *parseDateText(QStringLiteral("2001:02:03 04:05:06"));
    EXPECT_EQ(dates.creationDate(out), date);
    EXPECT_EQ(dates.modificationDate(out), date);
}

TEST_F(WriterFixture, VideoDateSetterAndSidecarWriter)
{
    const QString source = testsupport::makeClip(work + QStringLiteral("/clip.m4v"),
                                                 {.seconds = 1, .extraArgs = {"-metadata", "title=Keep"}});
    const QString output = storage + QStringLiteral("/dated.m4v");
    VideoWriter writer(standard->env());
    // Writes to a name of its own in the storage folder, so clip.m4v remains in place as the
    // source for the second half of the test.
    writer.SetVideoFileWithFilePath(source, output, QStringLiteral("2010:10:10 10:10:10"));
    // The output may be read only after finish() has returned; the call to the writer alone does
    // not mean that the file is complete.
    finish();
    IKImageItemPtr back = import(output);
    EXPECT_EQ(back->shootDateStr(), QStringLiteral("2010:10:10 10:10:10"));
    EXPECT_EQ(back->fileTitle(), QStringLiteral("Keep"));
    EXPECT_EQ(dates.modificationDate(output), parseDateText(QStringLiteral("2010:10:10 10:10:10")));

    // The sidecar writer puts its output in the source's place.
    const QDateTime when(QDate(2019, 5, 4), QTime(10, 20, 30));
    // Of the three numbers passed as texts only the last, -2.25, is negative. The minus sign
    // expected from the longitude below can therefore come from that argument alone, and a mix-up
    // with 48.5 would be noticed.
    writer.SaveChangedVideoExifWith(source, storage, QStringLiteral("From sidecar"), QStringLiteral("5"),
                                    QStringLiteral("48.5"), QStringLiteral("-2.25"), when);
    finish();
    back = import(source);
    EXPECT_EQ(back->fileTitle(), QStringLiteral("From sidecar"));
    EXPECT_EQ(back->longtitudeFormat(), QStringLiteral("-"));
    // The expected text is made by sidecarDateText, so the test follows that function's format
    // instead of repeating it.
    EXPECT_EQ(back->shootDateStr(), sidecarDateText(when));
    // A file left under the source's name in the storage folder would mean that the result had
    // been copied back, or not moved at all.
    EXPECT_FALSE(QFile::exists(storage + QStringLiteral("/clip.m4v")));
    EXPECT_EQ(decodeErrors(source), QString());
}

// The attribute records where a file was downloaded from. A removal must leave it off the output,
// while the source, which is not to be changed, keeps its own.
TEST_F(WriterFixture, Mp3RemovalDropsDownloadOrigin)
{
    const QString source = testsupport::makeTone(work + QStringLiteral("/web.mp3"), 1.0, {"-metadata", "title=T"});
    const QByteArray url = "https://example.com/web.mp3";
    // Some file systems refuse user attributes. The test is then skipped, since its subject cannot
    // be set up there.
    if (::setxattr(QFile::encodeName(source).constData(), "user.xdg.origin.url", url.constData(), size_t(url.size()), 0) != 0)
        GTEST_SKIP() << "no user extended attributes here";
    const IKImageItemPtr record = import(source);
    show(record);
    commands->RemoveMediaFiles({record}, inputs);
    const QString out = finish().value(0);
    char buffer[256];
    // A negative result means that the attribute could not be read from the output. For the
    // source, the next check expects the length of the stored value, which fits easily into the
    // 256 bytes of the buffer.
    EXPECT_LT(::getxattr(QFile::encodeName(out).constData(), "user.xdg.origin.url", buffer, sizeof buffer), 0);
    EXPECT_EQ(::getxattr(QFile::encodeName(source).constData(), "user.xdg.origin.url", buffer, sizeof buffer),
              ssize_t(url.size()));
}

// Sets the date on an M4A and a FLAC file, then saves the FLAC again to the same output path with
// a different edit, to see which file that save starts from.
TEST_F(WriterFixture, AudioDateSettersWriteTheRecordingDate)
{
    const QString m4a = testsupport::makeTone(work + QStringLiteral("/c.m4a"), 1.0, {"-metadata", "title=Keep"});
    const QString flac = testsupport::makeTone(work + QStringLiteral("/f.flac"), 1.0, {"-metadata", "title=Keep"});
    const QString date = QStringLiteral("2001:02:03 04:05:06");
    AudioWriter writer(standard->env());

    IKImageItemPtr record = import(m4a);
    show(record);
    // Called before the next record is shown, because show() and type() change the same inputs
    // that are passed here.
    writer.SetAuidoExifDateItem(*record, storage + QStringLiteral("/c.m4a"), inputs.audio, date);
    record = import(flac);
    show(record);
    // Leaves a pending edit in the pane on purpose. The date setter receives it with the inputs
    // and has to pass over it, as the empty comment expected below shows.
    type(AudioField::Comments, QStringLiteral("camera group edited"));
    writer.SetFlaCAuidoExifItem(*record, storage + QStringLiteral("/f.flac"), inputs.audio, inputs.flags, date);
    finish();

    IKImageItemPtr back = import(storage + QStringLiteral("/c.m4a"));
    EXPECT_EQ(back->shootDateStr(), date);
    EXPECT_EQ(back->fileTitle(), QStringLiteral("Keep"));
    back = import(storage + QStringLiteral("/f.flac"));
    EXPECT_EQ(back->shootDateStr(), date);
    EXPECT_EQ(back->fileTitle(), QStringLiteral("Keep"));
    EXPECT_EQ(back->fileComments(), QString()) << "a date setter writes the date and nothing else";

    // A second FLAC save starts from the source again, not from the output of the first.
    show(import(flac));
    type(AudioField::Artist, QStringLiteral("Second"));
    // The record is still the import of the untouched FLAC source, although the path being written
    // already holds the dated output of the first call.
    writer.SaveChangedFlaCAuidoExifItem(*record, storage + QStringLiteral("/f.flac"), inputs.audio);
    finish();
    back = import(storage + QStringLiteral("/f.flac"));
    EXPECT_EQ(back->fileArist(), QStringLiteral("Second"));
    // The expected date is the one the source's record had. If the save had started from the
    // earlier output, 2001:02:03 04:05:06 would be read here.
    EXPECT_EQ(back->shootDateStr(), record->shootDateStr());
}

TEST_F(WriterFixture, VideoDateSetterWritesTheSourcesOwnDateItem)
{
    // An iPhone clip: its date is a QuickTime creation date with an offset.
    const QString source = testsupport::copyCorpus(QStringLiteral("video/with-gps.mov"), work);
    if (source.isEmpty())
        GTEST_SKIP() << "no corpus";
    const QString output = storage + QStringLiteral("/with-gps.mov");
    // The text passed has neither an offset nor dashes. The checks below show what becomes of it:
    // the source's kind of date item is kept, and the value takes the form such an item uses.
    VideoWriter(standard->env()).SetVideoFileWithFilePath(source, output, QStringLiteral("2010:10:10 10:10:10"));
    finish();

    const QJsonObject tool = testsupport::exiftool(output);
    EXPECT_EQ(exif(tool, QStringLiteral("Keys:CreationDate")), QStringLiteral("2010:10:10 10:10:10+02:00"));
    EXPECT_EQ(exif(tool, QStringLiteral("Keys:Make")), QStringLiteral("Apple"));
    const QJsonObject probe = testsupport::ffprobe(output);
    // exiftool reformats dates with colons, so ffprobe is used to see the stored text itself: ISO
    // 8601 with a T and the offset written as +0200.
    EXPECT_EQ(probe.value("format").toObject().value("tags").toObject().value("com.apple.quicktime.creationdate").toString(),
              QStringLiteral("2010-10-10T10:10:10+0200"));
    const IKImageItemPtr back = import(output);
    // The read-back has dashes where the typed text had colons, because it follows the ISO text in
    // the file; the T and the offset do not appear in it.
    EXPECT_EQ(back->shootDateStr(), QStringLiteral("2010-10-10 10:10:10"));
    EXPECT_EQ(back->fileModel(), QStringLiteral("iPhone 6"));
}
