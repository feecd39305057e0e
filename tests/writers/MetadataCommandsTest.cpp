// Removal, metadata property list export and reload, artwork export and the
// creation-date command, on generated and real files.
#include "writers/WriterFixture.h"

#include "writers/MetadataPlist.h"

#include <QFile>
#include <QImage>

using namespace tagmoor;
using namespace tagmoor::writers;

// Runs the metadata commands end to end on real media files. Each test puts files or records in
// the work folder, hands them to a command and then inspects what has arrived in the storage
// folder. finish() has to come before an output is opened, and commands that take the pane inputs
// are preceded by a show(). Results are mostly checked by importing the output again, with
// exiftool and a decode pass as checks that do not rely on the importer.
TEST_F(WriterFixture, VideoRemovalLeavesNoDescriptiveMetadata)
{
    REQUIRE_CORPUS();
    const QString source = testsupport::copyCorpus(QStringLiteral("video/with-gps.mov"), work);
    const QString hash = testsupport::sha256(source);
    const IKImageItemPtr record = import(source);
    // Without a make in the source, the check for an empty make after the removal would pass even
    // if the command did nothing.
    ASSERT_FALSE(record->fileMake().isEmpty());
    show(record);
    commands->RemoveMediaFiles({record}, inputs);
    // value(0) gives an empty string for an empty list, so a run without output fails at the next
    // assertion instead of indexing out of range.
    const QString out = finish().value(0);
    ASSERT_FALSE(out.isEmpty());
    // The hash was taken before the import, so this covers both the import and the command:
    // neither may alter the source.
    EXPECT_EQ(testsupport::sha256(source), hash);
    EXPECT_EQ(decodeErrors(out), QString());
    const IKImageItemPtr back = import(out);
    EXPECT_TRUE(back->fileMake().isEmpty());
    EXPECT_TRUE(back->fileModel().isEmpty());
    // The latitude is a plain number with no empty state, so a record without a location is
    // recognised by 0.0.
    EXPECT_EQ(back->filelatitude(), 0.0);
    EXPECT_TRUE(back->shootDateStr().isEmpty());
    // Asks exiftool for the raw keys as well, since a leftover item that the importer does not map
    // to a field would escape the checks above.
    const QJsonObject tool = testsupport::exiftool(out);
    EXPECT_TRUE(exif(tool, QStringLiteral("Keys:Make")).isEmpty());
    EXPECT_TRUE(exif(tool, QStringLiteral("Keys:GPSCoordinates")).isEmpty());
}

// AIFF.aif also holds its title, author and comment in AIFF text chunks
// (NAME, AUTH, COMT) besides the ID3 chunk: they must go as well.
TEST_F(WriterFixture, AudioRemovalForM4aFlacAndAiff)
{
    REQUIRE_CORPUS();
    const QStringList names{QStringLiteral("has-tags.m4a"), QStringLiteral("silence-44-s.flac"),
                            QStringLiteral("AIFF.aif")};
    QList<IKImageItemPtr> records;
    for (const QString &name : names) {
        records << import(testsupport::copyCorpus(QStringLiteral("audio/") + name, work));
        // One of artist and title is enough as a starting point; the assertion stops the test only
        // when both are empty.
        ASSERT_FALSE(records.last()->fileArist().isEmpty() && records.last()->fileTitle().isEmpty());
    }
    // Only the first record is shown, yet all three are passed to the command, so the removal must
    // also reach records that are not in the pane.
    show(records.first());
    commands->RemoveMediaFiles(records, inputs);
    finish();
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        // The three names differ, so each output keeps the name of its source and no numbered name
        // has to be expected.
        const QString out = storage + QLatin1Char('/') + name;
        ASSERT_TRUE(QFile::exists(out));
        const IKImageItemPtr back = import(out);
        EXPECT_TRUE(back->fileTitle().isEmpty());
        EXPECT_TRUE(back->fileArist().isEmpty());
        EXPECT_TRUE(back->fileComments().isEmpty());
        EXPECT_TRUE(back->fileImage().isNull());
        EXPECT_EQ(decodeErrors(out), QString());
        const QJsonObject tool = testsupport::exiftool(out);
        // These two tags can only occur in the AIFF output; for the other two files the checks
        // hold trivially, which keeps the loop uniform.
        EXPECT_TRUE(exif(tool, QStringLiteral("AIFF:Name")).isEmpty());
        EXPECT_TRUE(exif(tool, QStringLiteral("AIFF:Author")).isEmpty());
    }
}

// Follows the values through a whole cycle: records to property list, list edited, list back into
// media files. The second half depends on the list exported in the first.
TEST_F(WriterFixture, MetadataPlistExportAndReload)
{
    const QString clip = testsupport::makeClip(work + QStringLiteral("/clip.mp4"),
                                               {.seconds = 1, .extraArgs = {"-metadata", "title=First"}});
    const QString song = testsupport::makeTone(work + QStringLiteral("/song.mp3"), 1.0, {"-metadata", "title=Tune"});
    const IKImageItemPtr video = import(clip);
    const IKImageItemPtr audio = import(song);
    // Magnitude and sign are set separately. 33.86 with "-" must be exported as -33.860000, and
    // 151.21 with "+" as 151.210000, without a plus sign.
    video->setFilelatitude(33.86);
    video->setLatitudeFormat(QStringLiteral("-"));
    video->setFilelongtitude(151.21);
    video->setLongtitudeFormat(QStringLiteral("+"));
    ASSERT_TRUE(commands->ExportMetadata({video, audio}));
    finish();
    // Both records end up in one list with a fixed name, not in one list per file.
    const QString plist = storage + QStringLiteral("/metadata.plist");
    const auto document = readMetadataPlist(plist);
    ASSERT_TRUE(document);
    // Entries are keyed by file name without extension, so clip.mp4 is found as "clip".
    const MetadataEntry *entry = document->find(QStringLiteral("clip"));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->text(QStringLiteral("Title")), QStringLiteral("First"));
    EXPECT_EQ(entry->text(QStringLiteral("Latitude")), QStringLiteral("-33.860000"));
    EXPECT_EQ(entry->text(QStringLiteral("Longitude")), QStringLiteral("151.210000"));
    EXPECT_EQ(document->find(QStringLiteral("song"))->text(QStringLiteral("Title")), QStringLiteral("Tune"));
    // exiftool joins nested property list keys into one tag name: "Title" inside "clip" becomes
    // ClipTitle. This shows that another reader understands the list too.
    EXPECT_FALSE(exif(testsupport::exiftool(plist), QStringLiteral("XML:ClipTitle")).isEmpty());

    // Edit the list and reload it; the pane shows the video as imported.
    MetadataDocument edited = *document;
    // find() hands out a pointer to const, so the entry is copied, changed and put back with
    // set().
    MetadataEntry clipEntry = *entry;
    // Iterates by reference so that the assignment reaches the entry. The other fields,
    // coordinates included, stay as exported, and the latitude check after the reload counts on
    // that.
    for (auto &field : clipEntry.fields)
        if (field.first == QLatin1String("Title"))
            field.second = QStringLiteral("Reloaded – 東京");
    edited.set(QStringLiteral("clip"), clipEntry);
    MetadataEntry songEntry = *document->find(QStringLiteral("song"));
    // The tone was generated with a title only, so the artist is appended without looking for an
    // existing field of that name.
    songEntry.fields.append({QStringLiteral("Artist"), QStringLiteral("Singer")});
    edited.set(QStringLiteral("song"), songEntry);
    const QString editedPath = work + QStringLiteral("/edited.plist");
    ASSERT_TRUE(writeMetadataPlist(editedPath, edited));
    // Imports the clip anew because the older record was given coordinates by hand, which the clip
    // file does not contain.
    show(import(clip));
    show(audio);
    ASSERT_TRUE(commands->ReloadMetaDataPlist({video, audio}, editedPath, inputs));
    finish();
    const IKImageItemPtr videoBack = import(storage + QStringLiteral("/clip.mp4"));
    EXPECT_EQ(videoBack->fileTitle(), QStringLiteral("Reloaded – 東京"));
    // The text -33.860000 has to come back split again, as the sign "-" and the positive magnitude
    // 33.86.
    EXPECT_EQ(videoBack->latitudeFormat(), QStringLiteral("-"));
    EXPECT_DOUBLE_EQ(videoBack->filelatitude(), 33.86);
    const IKImageItemPtr audioBack = import(storage + QStringLiteral("/song.mp3"));
    // The title was not edited, so adding an artist must not cost the song its existing title.
    EXPECT_EQ(audioBack->fileTitle(), QStringLiteral("Tune"));
    EXPECT_EQ(audioBack->fileArist(), QStringLiteral("Singer"));

    // Not a property list: nothing is written.
    const QString bogus = work + QStringLiteral("/bogus.plist");
    QFile b(bogus);
    ASSERT_TRUE(b.open(QIODevice::WriteOnly));
    b.write("not a plist");
    // Closing flushes the buffered text; before that the command could find an empty file instead
    // of the bogus content.
    b.close();
    EXPECT_FALSE(commands->ReloadMetaDataPlist({video}, bogus, inputs));
}

// The picture format follows from the image: one without an alpha channel becomes JPEG, one with
// alpha becomes PNG. The records are put together in memory, and no media files are created for
// them.
TEST_F(WriterFixture, ArtworkExportWritesRealPictures)
{
    const IKImageItemPtr opaque = makeImageItem();
    opaque->setFilePath(work + QStringLiteral("/clip.mov"));
    opaque->setFileName(QStringLiteral("clip.mov"));
    QImage red(20, 10, QImage::Format_RGB32);
    red.fill(Qt::red);
    opaque->setFileImage(red);
    const IKImageItemPtr clear = makeImageItem();
    clear->setFilePath(work + QStringLiteral("/logo.mp3"));
    clear->setFileName(QStringLiteral("logo.mp3"));
    // JPEG has no alpha channel, so a transparent picture would lose its transparency there.
    QImage alpha(20, 10, QImage::Format_ARGB32);
    alpha.fill(Qt::transparent);
    clear->setFileImage(alpha);
    // This record has no picture. It must be passed over without an output and without disturbing
    // the other two.
    const IKImageItemPtr none = makeImageItem();
    none->setFilePath(work + QStringLiteral("/none.mp3"));
    commands->ExportArtwork({opaque, clear, none});
    // The picture extension is added to the full file name, giving clip.mov.jpg rather than
    // clip.jpg. Three records yield two outputs, in the order of the records.
    EXPECT_EQ(finish(), QStringList({storage + QStringLiteral("/clip.mov.jpg"), storage + QStringLiteral("/logo.mp3.png")}));
    // Reads the type from the file content, because a right extension does not prove a right
    // encoding.
    EXPECT_EQ(exif(testsupport::exiftool(storage + QStringLiteral("/clip.mov.jpg")), QStringLiteral("File:FileType")),
              QStringLiteral("JPEG"));
    EXPECT_EQ(exif(testsupport::exiftool(storage + QStringLiteral("/logo.mp3.png")), QStringLiteral("File:FileType")),
              QStringLiteral("PNG"));
}

// Works in two passes: the first saves a typed shoot date into a clip, the second runs the command
// on that dated clip.
TEST_F(WriterFixture, CreationDateCommandRewritesDateItems)
{
    const QString clip = testsupport::makeClip(work + QStringLiteral("/clip.mp4"), {.seconds = 1, .extraArgs = {}});
    IKImageItemPtr record = import(clip);
    show(record);
    // The clip needs a date item first: creationDateCommandItems, covered in
    // VideoItemRulesTest.cpp, adds none to a list that has no date.
    type(VideoField::ShootDate, QStringLiteral("2001:01:01 01:01:01"));
    save({record});
    const QString dated = finish().value(0);
    // The dated output becomes the source of the command.
    QFile::rename(dated, work + QStringLiteral("/dated.mp4"));
    const QString source = work + QStringLiteral("/dated.mp4");
    const QDateTime creation(QDate(2015, 6, 7), QTime(8, 9, 10));
    // The date is registered under a path, so this has to follow the rename and precede the
    // command.
    dates.setCreationDate(source, creation);
    // The earlier record was imported from clip.mp4, so the renamed file needs a record of its
    // own.
    record = import(source);
    commands->ChangeAudioMetadataWithFilePath({record});
    const QString out = finish().last();
    const IKImageItemPtr back = import(out);
    // The result must be the creation date set above, not the typed 2001 date that the file
    // carried into the command.
    EXPECT_EQ(back->shootDateStr(), QStringLiteral("2015:06:07 08:09:10"));
    EXPECT_EQ(decodeErrors(out), QString());
}
