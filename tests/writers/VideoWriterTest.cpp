// The video writer on generated and real files: fields read back by our
// reader and by exiftool, carried-over items kept, streams intact, dates.
#include "writers/WriterFixture.h"

#include "model/DateText.h"
#include "support/ScopedTimeZone.h"
#include "writers/MetadataPlist.h"

#include <QFile>



using namespace tagmoor;
using namespace tagmoor::writers;

namespace {
// Accented, dash and CJK characters together, so a title that loses its encoding anywhere between
// the writer and either reader no longer compares equal. The tests import a source, show it,
// change inputs and save; they read an output only after finish() has returned its path.
const QString kNonAscii = QStringLiteral("Café – 東京");
}

TEST_F(WriterFixture, VideoSaveRoundTrip)
{
    // The genre is set in the source and never typed below, so finding it in the output shows that
    // items outside the edited fields survive.
    const QString source = testsupport::makeClip(work + QStringLiteral("/clip.mp4"),
                                                 {.seconds = 1, .extraArgs = {"-metadata", "genre=Ska"}});
    ASSERT_FALSE(source.isEmpty());
    // Taken before the import, so the later comparison covers everything done with the source, not
    // just the save.
    const QString hash = testsupport::sha256(source);
    const IKImageItemPtr record = import(source);
    show(record);
    type(VideoField::Title, kNonAscii);
    type(VideoField::Artist, QStringLiteral("Artist A"));
    type(VideoField::DeviceMake, QStringLiteral("Make M"));
    type(VideoField::Copyright, QStringLiteral("(c) 2024"));
    type(VideoField::Description, QStringLiteral("A description"));
    // The two dates differ on purpose. The shoot date must come back from the metadata and the
    // created date from the file's own dates, so a mix-up of the two fails.
    type(VideoField::ShootDate, QStringLiteral("2021:03:04 05:06:07"));
    type(VideoField::CreatedDate, QStringLiteral("2020:01:02 03:04:05"));
    type(VideoField::Latitude, QStringLiteral("37.33"));
    type(VideoField::Longitude, QStringLiteral("-122.03"));
    type(VideoField::Altitude, QStringLiteral("10"));
    save({record});
    const QStringList outputs = finish();
    ASSERT_EQ(outputs, QStringList{storage + QStringLiteral("/clip.mp4")});
    const QString out = outputs.first();
    EXPECT_EQ(testsupport::sha256(source), hash);
    EXPECT_EQ(decodeErrors(out), QString());

    const IKImageItemPtr back = import(out);
    EXPECT_EQ(back->fileTitle(), kNonAscii);
    EXPECT_EQ(back->fileArist(), QStringLiteral("Artist A"));
    EXPECT_EQ(back->fileMake(), QStringLiteral("Make M"));
    EXPECT_EQ(back->fileCopyright(), QStringLiteral("(c) 2024"));
    EXPECT_EQ(back->fileDescription(), QStringLiteral("A description"));
    EXPECT_EQ(back->shootDateStr(), QStringLiteral("2021:03:04 05:06:07"));
    // The reader splits a coordinate into sign and magnitude: the typed "-122.03" comes back as
    // "-" and 122.03, not as a negative number.
    EXPECT_EQ(back->latitudeFormat(), QStringLiteral("+"));
    EXPECT_DOUBLE_EQ(back->filelatitude(), 37.33);
    EXPECT_EQ(back->longtitudeFormat(), QStringLiteral("-"));
    EXPECT_DOUBLE_EQ(back->filelongtitude(), 122.03);

    // A second, independent reader: a mistake that our writer and our reader share would pass the
    // checks above but not these.
    const QJsonObject tool = testsupport::exiftool(out);
    EXPECT_EQ(exif(tool, QStringLiteral("ItemList:Title")), kNonAscii);
    EXPECT_EQ(exif(tool, QStringLiteral("ItemList:Artist")), QStringLiteral("Artist A"));
    EXPECT_EQ(exif(tool, QStringLiteral("Keys:Make")), QStringLiteral("Make M"));
    EXPECT_EQ(exif(tool, QStringLiteral("ItemList:Genre")), QStringLiteral("Ska")); // carried over
    // The decimals turn into minutes and seconds: 0.33 degrees is 19.8 minutes, so 19' 48", and
    // 0.03 degrees is 1.8 minutes, so 1' 48".
    EXPECT_EQ(exif(tool, QStringLiteral("Composite:GPSPosition")), QStringLiteral("37 deg 19' 48.00\" N, 122 deg 1' 48.00\" W"));
    EXPECT_EQ(exif(tool, QStringLiteral("UserData:DateTimeOriginal")), QStringLiteral("2021:03:04 05:06:07"));
    EXPECT_EQ(exif(tool, QStringLiteral("Keys:Copyright")), QStringLiteral("(c) 2024"));
    // An MPEG-4 file stays one, with its own brands.
    EXPECT_EQ(exif(tool, QStringLiteral("QuickTime:MajorBrand")),
              exif(testsupport::exiftool(record->filePath()), QStringLiteral("QuickTime:MajorBrand")));

    // Output date rule: the typed created date on both dates.
    const QDateTime typed = *parseDateText(QStringLiteral("2020:01:02 03:04:05"));
    EXPECT_EQ(dates.creationDate(out), typed);
    EXPECT_EQ(dates.modificationDate(out), typed);
}

TEST_F(WriterFixture, VideoUntouchedFieldsAndFlagsAreNotWritten)
{
    // Both tags exist before the save, so they can show that neither an untouched field (title)
    // nor one that was merely focused (artist) is lost or emptied.
    const QString source = testsupport::makeClip(work + QStringLiteral("/a.m4v"),
                                                 {.seconds = 1, .extraArgs = {"-metadata", "title=Old", "-metadata", "artist=Keep"}});
    ASSERT_FALSE(source.isEmpty());
    const IKImageItemPtr record = import(source);
    show(record);
    beginEditing(inputs, VideoField::Artist);          // focused, left unchanged
    inputs.video[VideoField::Copyright] = QStringLiteral("no flag"); // changed without its flag
    save({record});
    // value(0) gives an empty string when nothing was written, so the assertion below reports it,
    // where first() on an empty list would be invalid.
    const QString out = finish().value(0);
    ASSERT_FALSE(out.isEmpty());
    const IKImageItemPtr back = import(out);
    EXPECT_EQ(back->fileTitle(), QStringLiteral("Old"));
    EXPECT_EQ(back->fileArist(), QStringLiteral("Keep"));
    EXPECT_TRUE(back->fileCopyright().isEmpty());
    // Unchanged created date: the source's dates.
    EXPECT_EQ(dates.modificationDate(out), dates.modificationDate(source));
}

TEST_F(WriterFixture, VideoRealPhoneFileKeepsItsItems)
{
    // Set before the import and kept for the whole test, because the offsets expected from
    // exiftool below follow from this zone.
    const testsupport::ScopedTimeZone zone("Europe/Berlin");
    REQUIRE_CORPUS();
    const QString source = testsupport::copyCorpus(QStringLiteral("video/with-gps.mov"), work);
    const QString hash = testsupport::sha256(source);
    const IKImageItemPtr record = import(source);
    // Without a model in the source, the carry-over check below would compare two empty texts and
    // prove nothing.
    ASSERT_FALSE(record->fileModel().isEmpty());
    show(record);
    type(VideoField::Title, QStringLiteral("Trip"));
    type(VideoField::ShootDate, QStringLiteral("2019:06:01 10:00:00"));
    save({record});
    const QString out = finish().value(0);
    ASSERT_FALSE(out.isEmpty());
    EXPECT_EQ(testsupport::sha256(source), hash);
    EXPECT_EQ(decodeErrors(out), QString());
    const IKImageItemPtr back = import(out);
    EXPECT_EQ(back->fileTitle(), QStringLiteral("Trip"));
    EXPECT_EQ(back->fileModel(), record->fileModel());       // carried over
    EXPECT_EQ(back->fileMake(), record->fileMake());
    EXPECT_DOUBLE_EQ(back->filelatitude(), record->filelatitude());
    // The QuickTime creation date holds the typed local time with its offset,
    // as the phone wrote its own, and reads back as a phone's date does.
    EXPECT_EQ(back->shootDateStr(), QStringLiteral("2019-06-01 10:00:00"));
    // Compared as points in time as well, since the text read back uses dashes where the typed one
    // had colons.
    EXPECT_EQ(back->shootDate(), *parseDateText(QStringLiteral("2019:06:01 10:00:00")));
    const QJsonObject tool = testsupport::exiftool(out);
    EXPECT_EQ(exif(tool, QStringLiteral("Keys:CreationDate")), QStringLiteral("2019:06:01 10:00:00+02:00"));

    // A reloaded camera date goes the same way.
    MetadataDocument document;
    // The entry is keyed by the name derived from the record's file name, which ties the date in
    // the list to this record.
    document.set(entryName(record->fileName()), MetadataEntry{{{QStringLiteral("Camera Date"), QStringLiteral("2018-12-24 18:30:00")}}});
    const QString plist = work + QStringLiteral("/dates.plist");
    ASSERT_TRUE(writeMetadataPlist(plist, document));
    // Removes the first output so that the second save can be expected under the very same path,
    // and so that what is read there cannot be left over from the first.
    QFile::remove(out);
    show(record);
    ASSERT_TRUE(commands->ReloadMetaDataPlist({record}, plist, inputs));
    ASSERT_EQ(finish().value(0), out);
    // December lies in winter time, so the offset is +01:00 where the June date above had +02:00.
    // It has to follow from the date being written, not from the current day.
    EXPECT_EQ(exif(testsupport::exiftool(out), QStringLiteral("Keys:CreationDate")), QStringLiteral("2018:12:24 18:30:00+01:00"));
    EXPECT_EQ(import(out)->shootDate(), *parseDateText(QStringLiteral("2018:12:24 18:30:00")));
}

TEST_F(WriterFixture, SameNameTwiceAndSourceInStorage)
{
    // Two folders let two sources share the name clip.mov, so their outputs compete for one name
    // in the storage folder.
    QDir().mkpath(work + QStringLiteral("/a"));
    QDir().mkpath(work + QStringLiteral("/b"));
    const QString a = testsupport::makeClip(work + QStringLiteral("/a/clip.mov"), {.seconds = 1, .extraArgs = {}});
    const QString b = testsupport::makeClip(work + QStringLiteral("/b/clip.mov"), {.seconds = 1, .extraArgs = {}});
    const QString inStore = testsupport::makeClip(storage + QStringLiteral("/own.mov"), {.seconds = 1, .extraArgs = {}});
    ASSERT_FALSE(a.isEmpty() || b.isEmpty() || inStore.isEmpty());
    const QString inStoreHash = testsupport::sha256(inStore);
    const QList<IKImageItemPtr> records = {import(a), import(b), import(inStore)};
    // Only the first record is shown and typed into, yet the title must reach all three outputs.
    show(records.first());
    type(VideoField::Title, QStringLiteral("Batch"));
    save(records);
    QStringList outputs = finish();
    // Sorted so that the order in which the outputs finish does not matter. A space sorts before a
    // dot, which puts "clip 2.mov" ahead of "clip.mov".
    outputs.sort();
    // The source in the storage folder is left alone; its output takes the next free name.
    EXPECT_EQ(outputs, QStringList({storage + QStringLiteral("/clip 2.mov"), storage + QStringLiteral("/clip.mov"),
                                    storage + QStringLiteral("/own 2.mov")}));
    EXPECT_EQ(testsupport::sha256(inStore), inStoreHash);
    for (const QString &out : outputs) {
        EXPECT_EQ(import(out)->fileTitle(), QStringLiteral("Batch")) << out.toStdString();
        EXPECT_EQ(decodeErrors(out), QString()) << out.toStdString();
    }
    // Four files are the three outputs plus own.mov, which was there from the start. Hidden files
    // are listed as well, so a leftover dot file would raise the count.
    EXPECT_EQ(QDir(storage).entryList(QDir::Files | QDir::Hidden).size(), 4); // no temporary left
}

TEST_F(WriterFixture, MxfIsCopiedWithDates)
{
    const QString source = work + QStringLiteral("/x.mxf");
    QFile f(source);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Plain text instead of media, so the save can only succeed if the content is not parsed as a
    // video. The equal hashes below then show a byte-for-byte copy.
    f.write("not really mxf");
    // Closing flushes the text to disk before the import and the hash read the file.
    f.close();
    const IKImageItemPtr record = import(source);
    show(record);
    // The created date is the only input, and it belongs on the file's dates, not in its content,
    // so typing it must not change the hash. It is typed with dashes here, where the round trip
    // used colons.
    type(VideoField::CreatedDate, QStringLiteral("2020-01-02 03:04:05"));
    save({record});
    const QString out = finish().value(0);
    EXPECT_EQ(testsupport::sha256(out), testsupport::sha256(source));
    EXPECT_EQ(dates.modificationDate(out), parseDateText(QStringLiteral("2020-01-02 03:04:05")));
}
