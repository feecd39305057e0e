// The audio writers: MP3 (one ID3v2.3 tag, no ID3v1), FLAC, the M4A export
// and the same-format copy where M4A cannot hold the stream.
#include "writers/WriterFixture.h"

#include <QFile>
#include <QImage>

using namespace tagmoor;
using namespace tagmoor::writers;

namespace {

// The sample mixes é, which Latin-1 holds, with an en dash and two kanji, which it does not. A
// writer that stored the text in a single-byte character set would lose part of it, so an exact
// read-back shows that the tag is in a Unicode encoding and marked as such.
const QString kNonAscii = QStringLiteral("Café – 東京");

// Gives at most the first n bytes: a shorter file yields all it has, and a file that does not open
// yields an empty array.
QByteArray head(const QString &path, int n)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.read(n);
}

// Gives the last n bytes, where an ID3v1 tag would sit: that tag is a fixed block of 128 bytes at
// the very end and starts with the letters TAG.
QByteArray tail(const QString &path, int n)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    // The clamp keeps the offset from going below zero. With n = 128, a file of 100 bytes would
    // give -28, so reading starts at 0 and returns the whole file.
    f.seek(qMax<qint64>(0, f.size() - n));
    return f.read(n);
}

// Searches the whole file, audio data included, so the needle has to be long enough not to turn up
// by chance. A literal passed as the needle ends at its first zero byte, which is why callers stop
// at the ID3 major version and leave out the revision byte that follows it.
int occurrences(const QString &path, const QByteArray &needle)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return int(f.readAll().count(needle));
}

// Width and height differ, 32 by 24, so a picture block that swapped the two would fail the size
// checks.
QImage redPicture()
{
    QImage image(32, 24, QImage::Format_RGB32);
    image.fill(Qt::red);
    return image;
}

} // namespace

// Vorbis.ogg carries its cover in the older COVERART/COVERARTMIME fields: a new
// picture replaces both, and its block states the picture's size.
TEST_F(WriterFixture, OggArtworkReplacesTheOlderCoverFields)
{
    REQUIRE_CORPUS();
    const QString source = testsupport::copyCorpus(QStringLiteral("audio/Vorbis.ogg"), work);
    // Makes sure the sample really has the older field. Without it, the checks further down that
    // the field is gone would pass on a file that never had it.
    ASSERT_FALSE(exif(testsupport::exiftool(source), QStringLiteral("Vorbis:CoverArtMIMEType")).isEmpty());
    IKImageItemPtr record = import(source);
    show(record);
    const QImage picture = redPicture();
    // The picture goes on the record while the two flags go in the inputs, and a save needs both
    // parts. ItemBuildersTest shows the rule for MP3 frames: a picture that is shown but not
    // marked as edited is not written.
    record->setFileImage(picture);
    inputs.audio.artworkShown = true;
    inputs.audio.artworkEdited = true;
    save({record});
    // On an empty list value(0) gives an empty string instead of failing, so the assertion that
    // follows is what catches a save that produced no output.
    const QString out = finish().value(0);
    ASSERT_FALSE(out.isEmpty());
    const QJsonObject tool = testsupport::exiftool(out);
    EXPECT_TRUE(exif(tool, QStringLiteral("Vorbis:CoverArtMIMEType")).isEmpty());
    EXPECT_TRUE(exif(tool, QStringLiteral("Vorbis:CoverArt")).isEmpty());
    // The picture in an Ogg comment is a base64 copy of a FLAC picture block, which is why
    // exiftool reports its size under the FLAC group for an Ogg file.
    EXPECT_EQ(exif(tool, QStringLiteral("FLAC:PictureWidth")), QString::number(picture.width()));
    EXPECT_EQ(exif(tool, QStringLiteral("FLAC:PictureHeight")), QString::number(picture.height()));
    EXPECT_EQ(import(out)->fileImage().size(), picture.size());
}

TEST_F(WriterFixture, Mp3GetsOneId3v23TagWithTheEditedFieldsAndKeepsTheOthers)
{
    // The source is given an ID3v2.4 tag in front and an ID3v1 tag behind, so the writer has to
    // convert the one and drop the other.
    const QString source = testsupport::makeTone(work + QStringLiteral("/song.mp3"), 1.0,
                                                 {"-id3v2_version", "4", "-write_id3v1", "1", "-metadata",
                                                  "genre=Rock", "-metadata", "title=Old title"});
    ASSERT_FALSE(source.isEmpty());
    // Confirms that the source does end in an ID3v1 tag; otherwise its absence from the output
    // would prove nothing.
    ASSERT_EQ(tail(source, 128).left(3), QByteArray("TAG"));
    // Taken before the import, so the later comparison covers reading as well as saving: neither
    // may change a byte of the source.
    const QString hash = testsupport::sha256(source);
    IKImageItemPtr record = import(source);
    ASSERT_EQ(record->fileTitle(), QStringLiteral("Old title"));
    show(record);
    type(AudioField::Title, kNonAscii);
    type(AudioField::Artist, QStringLiteral("Artist"));
    // AudioField::AlbumArtist carries the track number, whatever its name says: the 7 typed here
    // is expected in the Track frame. The album artist itself is AudioField::Band.
    type(AudioField::AlbumArtist, QStringLiteral("7"));
    type(AudioField::Comments, QStringLiteral("A comment"));
    type(AudioField::RecordDate, QStringLiteral("2001:02:03 04:05:06"));
    record->setFileImage(redPicture());
    inputs.audio.artworkShown = true;
    inputs.audio.artworkEdited = true;
    save({record});
    const QString out = finish().value(0);
    ASSERT_EQ(out, storage + QStringLiteral("/song.mp3"));
    EXPECT_EQ(testsupport::sha256(source), hash);
    EXPECT_EQ(decodeErrors(out), QString());

    const QByteArray h = head(out, 4);
    EXPECT_EQ(h.left(3), QByteArray("ID3"));
    EXPECT_EQ(int(h[3]), 3); // version 2.3
    // Looking at the start of the file cannot reveal a second tag placed behind the first, so the
    // signature is counted over the whole file.
    EXPECT_EQ(occurrences(out, "ID3\x03"), 1);
    EXPECT_NE(tail(out, 128).left(3), QByteArray("TAG"));

    const QJsonObject tool = testsupport::exiftool(out);
    EXPECT_EQ(exif(tool, QStringLiteral("ID3v2_3:Title")), kNonAscii);
    EXPECT_EQ(exif(tool, QStringLiteral("ID3v2_3:Artist")), QStringLiteral("Artist"));
    EXPECT_EQ(exif(tool, QStringLiteral("ID3v2_3:Track")), QStringLiteral("7"));
    EXPECT_EQ(exif(tool, QStringLiteral("ID3v2_3:Comment")), QStringLiteral("A comment"));
    EXPECT_EQ(exif(tool, QStringLiteral("ID3v2_3:PictureMIMEType")), QStringLiteral("image/jpeg"));
    // The genre was not edited: it stays (the source's ID3v2.4 frame as ID3v2.3); no ID3v1 tag.
    EXPECT_EQ(exif(tool, QStringLiteral("ID3v2_3:Genre")), QStringLiteral("Rock"));
    EXPECT_TRUE(tool.value(QStringLiteral("ID3v1:Title")).isUndefined());

    // The output is read twice by different means: exiftool shows that the frames are where other
    // programs look for them, and the import shows that the application's own reader understands
    // them.
    const IKImageItemPtr back = import(out);
    EXPECT_EQ(back->fileTitle(), kNonAscii);
    EXPECT_EQ(back->fileAlbumArist(), QStringLiteral("7"));
    EXPECT_EQ(back->fileComments(), QStringLiteral("A comment"));
    EXPECT_EQ(back->shootDateStr(), QStringLiteral("2001:02:03 04:05:06"));
    EXPECT_FALSE(back->fileImage().isNull());
}

// Runs two steps on one imported record: a save with an emptied title, then a removal. Both are
// checked at the path the save returned, so the second group of checks sees the file after the
// removal.
TEST_F(WriterFixture, Mp3EmptyFieldDropsTheFrameAndRemovalLeavesNoTag)
{
    const QString source = testsupport::makeTone(work + QStringLiteral("/s.mp3"), 1.0,
                                                 {"-id3v2_version", "3", "-metadata", "title=T", "-metadata", "album=A"});
    IKImageItemPtr record = import(source);
    show(record);
    // An empty text that differs from the old title T counts as an edit and takes the frame out.
    // The album was not touched, so its frame has to survive the same save.
    type(AudioField::Title, QString(""));
    save({record});
    const QString out = finish().value(0);
    QJsonObject tool = testsupport::exiftool(out);
    EXPECT_TRUE(exif(tool, QStringLiteral("ID3v2_3:Title")).isEmpty());
    EXPECT_EQ(exif(tool, QStringLiteral("ID3v2_3:Album")), QStringLiteral("A"));

    commands->RemoveMediaFiles({record}, inputs);
    finish();
    tool = testsupport::exiftool(out);
    EXPECT_TRUE(exif(tool, QStringLiteral("ID3v2_3:Album")).isEmpty());
    // Dropping every frame is not enough here: a tag with no frames would still begin with ID3, so
    // this requires the header to be gone too.
    EXPECT_NE(head(out, 3), QByteArray("ID3"));
    EXPECT_EQ(decodeErrors(out), QString());
}

// Checks how the pane's fields map to Vorbis comments: Band becomes Albumartist, AlbumArtist
// becomes TrackNumber with the text 3/9 kept whole, and Publisher becomes Label. The album is not
// typed, so it can only come from the source.
TEST_F(WriterFixture, FlacFieldsReadBack)
{
    const QString source = testsupport::makeTone(work + QStringLiteral("/song.flac"), 1.0, {"-metadata", "album=Keep"});
    ASSERT_FALSE(source.isEmpty());
    const QString hash = testsupport::sha256(source);
    IKImageItemPtr record = import(source);
    show(record);
    type(AudioField::Title, kNonAscii);
    type(AudioField::Band, QStringLiteral("Album Artist"));
    type(AudioField::AlbumArtist, QStringLiteral("3/9"));
    type(AudioField::Publisher, QStringLiteral("Label"));
    record->setFileImage(redPicture());
    inputs.audio.artworkShown = true;
    inputs.audio.artworkEdited = true;
    save({record});
    const QString out = finish().value(0);
    ASSERT_FALSE(out.isEmpty());
    EXPECT_EQ(testsupport::sha256(source), hash);
    EXPECT_EQ(decodeErrors(out), QString());
    const IKImageItemPtr back = import(out);
    EXPECT_EQ(back->fileTitle(), kNonAscii);
    EXPECT_EQ(back->fileAblumName(), QStringLiteral("Keep"));
    EXPECT_FALSE(back->fileImage().isNull());
    const QJsonObject tool = testsupport::exiftool(out);
    EXPECT_EQ(exif(tool, QStringLiteral("Vorbis:Title")), kNonAscii);
    EXPECT_EQ(exif(tool, QStringLiteral("Vorbis:Albumartist")), QStringLiteral("Album Artist"));
    EXPECT_EQ(exif(tool, QStringLiteral("Vorbis:TrackNumber")), QStringLiteral("3/9"));
    EXPECT_EQ(exif(tool, QStringLiteral("Vorbis:Label")), QStringLiteral("Label"));
    EXPECT_EQ(exif(tool, QStringLiteral("FLAC:PictureMIMEType")), QStringLiteral("image/jpeg"));
    // No date rule for FLAC: the source's modification date.
    EXPECT_EQ(dates.modificationDate(out), dates.modificationDate(source));
}

// Only three fields are typed. The title Old and the genre Jazz are left alone and have to be
// carried from the source's tags into the exported file.
TEST_F(WriterFixture, M4aExportCarriesOverAndWritesChangedFields)
{
    const QString source = testsupport::makeTone(work + QStringLiteral("/c.m4a"), 1.0,
                                                 {"-metadata", "title=Old", "-metadata", "genre=Jazz"});
    ASSERT_FALSE(source.isEmpty());
    IKImageItemPtr record = import(source);
    show(record);
    type(AudioField::Artist, kNonAscii);
    type(AudioField::AlbumArtist, QStringLiteral("3"));
    type(AudioField::CreatedDate, QStringLiteral("2020:01:02 03:04:05"));
    save({record});
    const QString out = finish().value(0);
    ASSERT_FALSE(out.isEmpty());
    EXPECT_EQ(decodeErrors(out), QString());
    const IKImageItemPtr back = import(out);
    EXPECT_EQ(back->fileArist(), kNonAscii);
    EXPECT_EQ(back->fileTitle(), QStringLiteral("Old"));
    EXPECT_EQ(back->fileAlbumArist(), QStringLiteral("3"));
    const QJsonObject tool = testsupport::exiftool(out);
    EXPECT_EQ(exif(tool, QStringLiteral("ItemList:Artist")), kNonAscii);
    EXPECT_EQ(exif(tool, QStringLiteral("ItemList:Genre")), QStringLiteral("Jazz"));
    // Compares only the first ten characters of exiftool's description of the brand, so the check
    // does not depend on how the rest of it is worded.
    EXPECT_EQ(exif(tool, QStringLiteral("QuickTime:MajorBrand")).left(10), QStringLiteral("Apple iTun"));
}

// Runs the same edit on two chunk-based formats. Both take an ID3v2.3 tag, and the WAV file must
// also state its title in the RIFF INFO list, which gets a check of its own.
TEST_F(WriterFixture, WavAndAiffStayInTheirFormat)
{
    for (const QString &name : {QStringLiteral("voice.wav"), QStringLiteral("a.aiff")}) {
        const QString source = testsupport::makeTone(work + QLatin1Char('/') + name, 1.0);
        ASSERT_FALSE(source.isEmpty());
        const QString hash = testsupport::sha256(source);
        IKImageItemPtr record = import(source);
        show(record);
        type(AudioField::Title, kNonAscii);
        type(AudioField::Composer, QStringLiteral("Composer"));
        save({record});
        const QString out = finish().value(0);
        ASSERT_EQ(out, storage + QLatin1Char('/') + name);
        EXPECT_EQ(testsupport::sha256(source), hash);
        // The first four bytes name the container, RIFF for WAV and FORM for AIFF, so equal bytes
        // mean that the copy did not change format.
        EXPECT_EQ(head(out, 4), head(source, 4)) << name.toStdString();
        EXPECT_EQ(decodeErrors(out), QString());
        const IKImageItemPtr back = import(out);
        EXPECT_EQ(back->fileTitle(), kNonAscii) << name.toStdString();
        EXPECT_EQ(back->fileComposer(), QStringLiteral("Composer")) << name.toStdString();
        // Neither container starts with an ID3 tag; exiftool finds it in a chunk inside the file
        // and still reports it under the ID3v2_3 group.
        EXPECT_EQ(exif(testsupport::exiftool(out), QStringLiteral("ID3v2_3:Title")), kNonAscii) << name.toStdString();
        if (name.endsWith(QLatin1String(".wav"))) {
            // RIFF INFO texts are UTF-8 (no character set is recorded in the file).
            const QJsonObject info = testsupport::exiftool(out, {QStringLiteral("-charset"), QStringLiteral("RIFF=UTF8")});
            EXPECT_EQ(exif(info, QStringLiteral("RIFF:Title")), kNonAscii);
        }
        // Waits for the tracked work before the viewer is cleared and the environment replaced, so
        // that nothing from this round is still running when the next one starts.
        standard->tracker().waitForAll();
        viewer.clear();
        commands = std::make_unique<MetadataCommands>(standard->env(), storage);
        standard = std::make_unique<StandardWriterEnvironment>(dates, viewer, storage);
        // The commands are built from what standard->env() returns, so they have to be built again
        // after the environment has been replaced, and in this order.
        commands = std::make_unique<MetadataCommands>(standard->env(), storage);
    }
}

TEST_F(WriterFixture, RealAudioFilesKeepTheirFormatWhereM4aCannotHoldThem)
{
    REQUIRE_CORPUS();
    // Samples for seven different cases of container and codec, including one ALAC stream that is
    // already in an M4A file, all put through the same title edit.
    const char *files[] = {"audio/Vorbis.ogg", "audio/Opus.opus", "audio/real_example.wma", "audio/empty.wav",
                           "audio/AIFF.aif", "audio/empty_alac.m4a", "audio/zero-sized-padding.flac"};
    for (const char *relative : files) {
        // Adds the sample's name to each failure message in this round; without it a failed check
        // in the loop would not say which file it was about.
        SCOPED_TRACE(relative);
        const QString source = testsupport::copyCorpus(QString::fromLatin1(relative), work);
        ASSERT_FALSE(source.isEmpty());
        const QString hash = testsupport::sha256(source);
        IKImageItemPtr record = import(source);
        show(record);
        type(AudioField::Title, kNonAscii);
        save({record});
        const QString out = finish().value(0);
        viewer.clear();
        ASSERT_FALSE(out.isEmpty());
        // The save works on a copy in the scratch folder, and even that copy must stay as it was:
        // the new title belongs only in the output.
        EXPECT_EQ(testsupport::sha256(source), hash);
        if (decodeErrors(source).isEmpty()) { // some samples are cut short
            EXPECT_EQ(decodeErrors(out), QString());
        }
        EXPECT_EQ(import(out)->fileTitle(), kNonAscii);
        // No older title beside the new one (AIFF.aif has a NAME chunk).
        EXPECT_TRUE(exif(testsupport::exiftool(out), QStringLiteral("AIFF:Name")).isEmpty());
        // Each sample gets a new environment, then new commands built on it; the reverse order
        // would leave the commands tied to the environment that was just replaced.
        standard = std::make_unique<StandardWriterEnvironment>(dates, viewer, storage);
        commands = std::make_unique<MetadataCommands>(standard->env(), storage);
    }
}

namespace {

// The MPEG audio of a file: without its leading ID3v2 tags and a trailing ID3v1 tag.
QByteArray mpegAudio(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    QByteArray d = f.readAll();
    // Repeats because a file can hold several tags in a row, as duplicate_id3v2.mp3 does by its
    // name. Ten bytes are the length of an ID3v2 header, so the size check keeps the reads of
    // bytes 5 to 9 within the data.
    while (d.startsWith("ID3") && d.size() >= 10) {
        // The tag size is stored as four bytes of seven bits each, highest first. Bytes 00 00 02
        // 01 give 2 * 128 + 1 = 257. The mask also removes the sign that a char above 0x7F would
        // bring along.
        const qint64 size = (qint64(d[6] & 0x7F) << 21) | (qint64(d[7] & 0x7F) << 14) | (qint64(d[8] & 0x7F) << 7)
                            | qint64(d[9] & 0x7F);
        // The stored size leaves out the ten header bytes, and flag 0x10 announces a footer of ten
        // more. A size of 257 therefore removes 267 bytes, or 277 with a footer. A size beyond the
        // end leaves an empty array, which ends the loop.
        d = d.mid(10 + size + ((d[5] & 0x10) ? 10 : 0));
    }
    // The size test comes first so that the position cannot be negative when less than 128 bytes
    // are left.
    if (d.size() >= 128 && d.mid(d.size() - 128, 3) == "TAG")
        d.chop(128);
    return d;
}

} // namespace

TEST_F(WriterFixture, RealMp3FilesEndWithOneTagAndTheSameAudio)
{
    REQUIRE_CORPUS();
    for (const char *relative : {"audio/duplicate_id3v2.mp3", "audio/rare_frames.mp3", "audio/itunes10.mp3",
                                 "audio/ape-id3v1.mp3"}) {
        SCOPED_TRACE(relative);
        const QString source = testsupport::copyCorpus(QString::fromLatin1(relative), work);
        IKImageItemPtr record = import(source);
        show(record);
        type(AudioField::Title, kNonAscii);
        save({record});
        const QString out = finish().value(0);
        viewer.clear();
        ASSERT_FALSE(out.isEmpty());
        EXPECT_EQ(head(out, 4), QByteArray("ID3\x03"));
        // Counts the signatures of versions 2.3 and 2.4 together. One in total means that the new
        // tag stands alone, with no duplicate of its own version and no older tag left behind it.
        EXPECT_EQ(occurrences(out, "ID3\x03") + occurrences(out, "ID3\x04"), 1);
        EXPECT_NE(tail(out, 128).left(3), QByteArray("TAG"));
        EXPECT_EQ(exif(testsupport::exiftool(out), QStringLiteral("ID3v2_3:Title")), kNonAscii);
        if (QByteArray(relative) != "audio/ape-id3v1.mp3") { // an APE tag is no ID3 tag: it stays with the audio
            // Tags differ in length between source and output, so both are stripped first; what
            // remains has to match byte for byte, which shows that the stream was copied and not
            // encoded again.
            EXPECT_EQ(mpegAudio(out), mpegAudio(source));
        }
        standard = std::make_unique<StandardWriterEnvironment>(dates, viewer, storage);
        commands = std::make_unique<MetadataCommands>(standard->env(), storage);
    }
}

// Album artist, genre, disc and lyrics land in each format's own place and read back.
TEST_F(WriterFixture, AlbumArtistGenreDiscAndLyricsReadBackFromEveryFormat)
{
    REQUIRE_CORPUS();
    const QStringList sources = {
        testsupport::makeTone(work + QStringLiteral("/a.mp3"), 0.5, {"-metadata", "genre=Old"}),
        testsupport::makeTone(work + QStringLiteral("/a.flac"), 0.5, {"-metadata", "genre=Old"}),
        testsupport::makeTone(work + QStringLiteral("/a.ogg"), 0.5, {"-metadata", "genre=Old"}),
        testsupport::makeTone(work + QStringLiteral("/a.wav"), 0.5),
        testsupport::copyCorpus(QStringLiteral("audio/QuickTime.m4a"), work),
    };
    // The viewer is not cleared between rounds here, so the list from finish() may still hold
    // earlier outputs; that is why the newest one is taken with last().
    for (const QString &source : sources) {
        SCOPED_TRACE(source.toStdString());
        ASSERT_FALSE(source.isEmpty());
        show(import(source));
        type(AudioField::Band, QStringLiteral("The Band"));
        type(AudioField::Genre, QStringLiteral("Ska"));
        type(AudioField::Disc, QStringLiteral("1/3"));
        type(AudioField::LyricsText, kNonAscii);
        // The record saved is a second import, not the one shown. That works because the typed
        // texts are held in the fixture's inputs, and the record only tells which file they are
        // for.
        save({import(source)});
        const QStringList outputs = finish();
        ASSERT_FALSE(outputs.isEmpty());
        const IKImageItemPtr back = import(outputs.last());
        // Band is the album artist, and the disc text 1/3 has to come back with both its number
        // and its total, even from formats that store the two as numbers.
        EXPECT_EQ(back->fileBand(), QStringLiteral("The Band"));
        EXPECT_EQ(back->fileGenre(), QStringLiteral("Ska"));
        EXPECT_EQ(back->fileDisc(), QStringLiteral("1/3"));
        EXPECT_EQ(back->fileLyrics(), kNonAscii);
    }
}
