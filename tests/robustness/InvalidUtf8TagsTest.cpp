// Tags declared UTF-8 whose text holds bytes that are not UTF-8 are shown
// with replacement characters (movies and MPEG-4 audio read them as Mac Roman,
// TagLib drops them), and a save of another field carries their bytes over.
#include "library/MediaImporter.h"
#include "library/ImportObserver.h"

#include "support/CliRunner.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace tagmoor;

namespace {

class NoObserver : public library::ImportObserver
{
public:
    void fileFinished(const library::ImportProgress &, IKImageItemPtr) override {}
    void importLocalFolderChanged(bool, const QString &) override {}
};

// Replaces the placeholder "QQ" in the file's bytes by two bytes that are no UTF-8.
bool spoilPlaceholder(const QString &path)
{
    QByteArray bytes = testsupport::fileBytes(path);
    const qsizetype at = bytes.indexOf("TitleQQ");
    if (at < 0 || bytes.indexOf("TitleQQ", at + 1) >= 0)
        return false;
    bytes[at + 5] = char(0xff);
    bytes[at + 6] = char(0xfe);
    return testsupport::writeBytes(path, bytes);
}

TEST(InvalidUtf8Tags, MovieAndMpeg4TagsShowThemWithReplacementCharacters)
{
    QTemporaryDir dir;
    struct Case {
        const char *name;
        QStringList ffmpegArgs;
    };
    const QStringList title{QStringLiteral("-metadata"), QStringLiteral("title=TitleQQ")};
    const Case cases[] = {
        {"song.m4a", title + QStringList{QStringLiteral("-c:a"), QStringLiteral("aac")}},
        {"clip.mp4", title},
    };
    NoObserver observer;
    library::MediaImporter importer(observer, library::MediaSources::withoutIndex());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        const QString made = path.endsWith(QLatin1String(".mp4"))
                                 ? testsupport::makeClip(path, {1.0, 64, 48, 10, false, QStringLiteral("libx264"),
                                                                QStringLiteral("aac"), c.ffmpegArgs})
                                 : testsupport::makeTone(path, 0.5, c.ffmpegArgs);
        ASSERT_FALSE(made.isEmpty());
        ASSERT_TRUE(spoilPlaceholder(path));
        const IKImageItemPtr record = importer.readFile(path, library::ImportMode::SingleFile);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->fileTitle(), QStringLiteral("Title\uFFFD\uFFFD"));
    }
}

// The spoilt title and artist as the files hold them, and as they are shown.
const QByteArray kTitleBytes("Title\xff\xfe\xc3\xa9");
const QByteArray kArtistBytes("Artist\xff\xfe\xc3\xa9");
const QString kShownTitle = QStringLiteral("Title\uFFFD\uFFFD\u00e9");
const QString kShownArtist = QStringLiteral("Artist\uFFFD\uFFFD\u00e9");

QString python()
{
    return QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                             : QStringLiteral("python3");
}

// A half-second tone at path (format by extension) titled kTitleBytes by
// kArtistBytes on the album "Album" (extraArgs go to ffmpeg): made by ffmpeg, then "QQ" of its texts
// turned into FF FE in place (Ogg pages written again by mutagen, so that
// their checksums hold). A name starting "id3-" (WAV, AIFF) gets the texts in
// an ID3v2.4 chunk written by mutagen, and none elsewhere; "both-" (WAV) gets
// them in the RIFF INFO and the ID3 chunk. Empty on failure.
QString makeSpoiltTone(const QString &path, const QStringList &extraArgs = {})
{
    const QString name = QFileInfo(path).fileName();
    const bool id3Chunk = name.startsWith(QLatin1String("id3-")) || name.startsWith(QLatin1String("both-"));
    QStringList args = extraArgs;
    if (!name.startsWith(QLatin1String("id3-")))
        args += QStringList{QStringLiteral("-metadata"), QStringLiteral("title=TitleQQ\u00e9"),
                            QStringLiteral("-metadata"), QStringLiteral("artist=ArtistQQ\u00e9"),
                            QStringLiteral("-metadata"), QStringLiteral("album=Album")};
    if (path.endsWith(QLatin1String(".ogg")))
        args << QStringLiteral("-c:a") << QStringLiteral("libvorbis");
    if (testsupport::makeTone(path, 0.5, args).isEmpty())
        return {};
    static const QString script = QStringLiteral(
        "import sys\n"
        "from mutagen.ogg import OggPage\n"
        "p = sys.argv[1]\n"
        "id3chunk = len(sys.argv) > 2\n"
        "if id3chunk:\n"
        "    import mutagen, mutagen.id3 as id3\n"
        "    f = mutagen.File(p)\n"
        "    f.add_tags()\n"
        "    for frame, text in ((id3.TIT2, 'TitleQQ\u00e9'), (id3.TPE1, 'ArtistQQ\u00e9'), (id3.TALB, 'Album')):\n"
        "        f.tags.add(frame(encoding=3, text=text))\n"
        "    f.save(v2_version=4)\n"
        "spoil = lambda b: b.replace(b'TitleQQ', b'Title\\xff\\xfe').replace(b'ArtistQQ', b'Artist\\xff\\xfe')\n"
        "data = open(p, 'rb').read()\n"
        "places = 2 if sys.argv[2:] == ['both'] else 1\n"
        "assert data.count(b'TitleQQ') == places and data.count(b'ArtistQQ') == places\n"
        "if not data.startswith(b'OggS'):\n"
        "    open(p, 'wb').write(spoil(data))\n"
        "    sys.exit(0)\n"
        "pages = []\n"
        "with open(p, 'rb') as f:\n"
        "    while f.read(1):\n"
        "        f.seek(-1, 1)\n"
        "        page = OggPage(f)\n"
        "        page.packets = [spoil(packet) for packet in page.packets]\n"
        "        pages.append(page)\n"
        "open(p, 'wb').write(b''.join(page.write() for page in pages))\n");
    QStringList scriptArgs{QStringLiteral("-c"), script, path};
    if (id3Chunk)
        scriptArgs << (name.startsWith(QLatin1String("both-")) ? QStringLiteral("both") : QStringLiteral("id3"));
    const testsupport::ProcessResult r = testsupport::run(python(), scriptArgs);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return r.exitCode == 0 ? path : QString();
}

// mutagen's texts of the file: "title|artist|album", invalid bytes as U+FFFD
// (the ID3 chunk of a WAV or AIFF file by frame ID).
QString mutagenTexts(const QString &path)
{
    static const QString script = QStringLiteral(
        "import sys, mutagen, mutagen.id3\n"
        "f = mutagen.File(sys.argv[1], easy=True)\n"
        "t = f.tags or {}\n"
        "if isinstance(t, mutagen.id3.ID3):\n"
        "    print('|'.join(str(t.get(k) or '') for k in ('TIT2', 'TPE1', 'TALB')))\n"
        "else:\n"
        "    print('|'.join((t.get(k) or [''])[0] for k in ('title', 'artist', 'album')))\n");
    const testsupport::ProcessResult r = testsupport::run(python(), {QStringLiteral("-c"), script, path});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return QString::fromUtf8(r.out).trimmed();
}

const char *const kTaggedFiles[] = {"song.mp3",     "song.flac",     "song.ogg",     "song.wav",
                                    "id3-song.wav", "id3-song.aiff", "both-song.wav"};

} // namespace

TEST(InvalidUtf8Tags, TagLibFormatsShowThemWithReplacementCharacters)
{
    QTemporaryDir dir;
    NoObserver observer;
    library::MediaImporter importer(observer, library::MediaSources::withoutIndex());
    for (const char *name : kTaggedFiles) {
        SCOPED_TRACE(name);
        const QString path = makeSpoiltTone(dir.filePath(QLatin1String(name)));
        ASSERT_FALSE(path.isEmpty());
        ASSERT_TRUE(testsupport::fileBytes(path).contains(kTitleBytes));
        const IKImageItemPtr record = importer.readFile(path, library::ImportMode::SingleFile);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->fileTitle(), kShownTitle);
        EXPECT_EQ(record->fileArist(), kShownArtist);
        EXPECT_EQ(record->fileAblumName(), QStringLiteral("Album"));
    }
}

// MP3 copies and the ID3 chunks of WAV and AIFF copies get an ID3v2.3 tag,
// which has no UTF-8: the shown text is carried (as UTF-16). The other tags
// keep the very bytes.
TEST(InvalidUtf8Tags, ASaveOfAnotherFieldCarriesThemOver)
{
    QTemporaryDir home;
    QTemporaryDir dir;
    const QString storage = dir.filePath(QStringLiteral("storage"));
    ASSERT_TRUE(QDir().mkpath(storage));
    // The last one's comment packet spans pages: the title after the long comment lies on a later one.
    const QStringList longComment{QStringLiteral("-metadata"), QStringLiteral("comment=") + QString(100000, u'c')};
    const struct {
        const char *name;
        QStringList extraArgs;
    } cases[] = {{"song.mp3", {}},     {"song.flac", {}},     {"song.ogg", {}},         {"song.wav", {}},
                 {"long.ogg", longComment}, {"id3-song.wav", {}}, {"id3-song.aiff", {}}, {"both-song.wav", {}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QLatin1String(c.name);
        const QString format = name.section(u'.', -1);
        const bool id3Only = format == QLatin1String("mp3") || name.startsWith(QLatin1String("id3-"));
        const bool info = format == QLatin1String("wav") && !id3Only;
        const QString source = makeSpoiltTone(dir.filePath(name), c.extraArgs);
        ASSERT_FALSE(source.isEmpty());
        const QString hash = testsupport::sha256(source);
        const testsupport::CliRun run = testsupport::runCli(
            home, {QStringLiteral("--storage"), storage, QStringLiteral("save"), QStringLiteral("--set"),
                   QStringLiteral("album=Neu"), source});
        ASSERT_EQ(run.code, 0) << run.err.toStdString();
        const QString output = storage + QLatin1Char('/') + name;
        if (info) {
            // mutagen does not read RIFF INFO; exiftool reads its texts as Latin-1.
            const QJsonObject tags = testsupport::exiftool(output);
            EXPECT_EQ(tags.value(QStringLiteral("RIFF:Title")).toString(), QString::fromLatin1(kTitleBytes));
            EXPECT_EQ(tags.value(QStringLiteral("RIFF:Artist")).toString(), QString::fromLatin1(kArtistBytes));
            EXPECT_EQ(tags.value(QStringLiteral("RIFF:Product")).toString(), QStringLiteral("Neu"));
        }
        if (!info || name.startsWith(QLatin1String("both-")))
            EXPECT_EQ(mutagenTexts(output), kShownTitle + u'|' + kShownArtist + QStringLiteral("|Neu"));
        if (!id3Only) {
            const QByteArray bytes = testsupport::fileBytes(output);
            EXPECT_TRUE(bytes.contains(kTitleBytes));
            EXPECT_TRUE(bytes.contains(kArtistBytes));
        }
        // The sound decodes without complaint (Ogg page checksums included).
        const testsupport::ProcessResult decoded = testsupport::run(
            QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), output,
                                       QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-")});
        EXPECT_EQ(decoded.exitCode, 0);
        EXPECT_TRUE(decoded.err.isEmpty()) << decoded.err.toStdString();
        EXPECT_EQ(testsupport::sha256(source), hash);
    }
}

TEST(InvalidUtf8Tags, AnEditedFieldReplacesThem)
{
    QTemporaryDir home;
    QTemporaryDir dir;
    const QString storage = dir.filePath(QStringLiteral("storage"));
    ASSERT_TRUE(QDir().mkpath(storage));
    for (const char *name : {"song.ogg", "id3-song.wav"}) {
        SCOPED_TRACE(name);
        const QString source = makeSpoiltTone(dir.filePath(QLatin1String(name)));
        ASSERT_FALSE(source.isEmpty());
        const testsupport::CliRun run = testsupport::runCli(
            home, {QStringLiteral("--storage"), storage, QStringLiteral("save"), QStringLiteral("--set"),
                   QStringLiteral("title=Neu"), source});
        ASSERT_EQ(run.code, 0) << run.err.toStdString();
        const QString output = storage + QLatin1Char('/') + QLatin1String(name);
        EXPECT_EQ(mutagenTexts(output), QStringLiteral("Neu|") + kShownArtist + QStringLiteral("|Album"));
        EXPECT_FALSE(testsupport::fileBytes(output).contains(kTitleBytes));
    }
}

// AIFF text chunks are Mac text: bytes that are not UTF-8 are read as Mac
// Roman, as exiftool reads them, and a save of another field keeps the chunk's bytes.
TEST(InvalidUtf8Tags, AiffTextChunksReadThemAsMacRomanAndKeepTheirBytes)
{
    QTemporaryDir home;
    QTemporaryDir dir;
    const QString storage = dir.filePath(QStringLiteral("storage"));
    ASSERT_TRUE(QDir().mkpath(storage));
    const struct {
        const char *metadata; // as ffmpeg takes it, "QQ" to be spoilt
        const char *chunk;
        const char *exiftoolKey;
        QString (*shown)(const IKImageItem &);
    } fields[] = {
        {"title=TitleQQ\u00e9", "NAME", "AIFF:Name", [](const IKImageItem &r) { return QString(r.fileTitle()); }},
        {"author=AuthorQQ\u00e9", "AUTH", "AIFF:Author", [](const IKImageItem &r) { return QString(r.fileArist()); }},
        {"comment=NoteQQ\u00e9", "ANNO", "AIFF:Annotation",
         [](const IKImageItem &r) { return QString(r.fileComments()); }}};
    QStringList args;
    for (const auto &f : fields)
        args << QStringLiteral("-metadata") << QString::fromUtf8(f.metadata);
    const QString source = dir.filePath(QStringLiteral("song.aiff"));
    ASSERT_FALSE(testsupport::makeTone(source, 0.5, args).isEmpty());
    QByteArray bytes = testsupport::fileBytes(source);
    ASSERT_EQ(bytes.count("QQ"), 3);
    ASSERT_TRUE(testsupport::writeBytes(source, bytes.replace("QQ", "\xff\xfe")));
    // A chunk as the file holds it: ID, size, text.
    const auto chunkOf = [](const QByteArray &data, const char *id) {
        const qsizetype at = data.indexOf(id);
        return at < 0 ? QByteArray() : data.mid(at, 8 + qFromBigEndian<quint32>(data.constData() + at + 4));
    };
    const QJsonObject before = testsupport::exiftool(source);
    EXPECT_EQ(before.value(QStringLiteral("AIFF:Name")).toString(), QStringLiteral("Title\u02c7\u02db\u221a\u00a9"));

    NoObserver observer;
    library::MediaImporter importer(observer, library::MediaSources::withoutIndex());
    const IKImageItemPtr record = importer.readFile(source, library::ImportMode::SingleFile);
    ASSERT_TRUE(record);

    const QString hash = testsupport::sha256(source);
    const testsupport::CliRun run = testsupport::runCli(
        home, {QStringLiteral("--storage"), storage, QStringLiteral("save"), QStringLiteral("--set"),
               QStringLiteral("album=Neu"), source});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    const QString output = storage + QStringLiteral("/song.aiff");
    const QJsonObject after = testsupport::exiftool(output);
    EXPECT_EQ(after.value(QStringLiteral("ID3v2_3:Album")).toString(), QStringLiteral("Neu"));
    for (const auto &f : fields) {
        SCOPED_TRACE(f.chunk);
        const QString shown = before.value(QLatin1String(f.exiftoolKey)).toString();
        EXPECT_TRUE(shown.contains(QStringLiteral("\u02c7\u02db")));
        EXPECT_EQ(f.shown(*record), shown);
        const QByteArray chunk = chunkOf(bytes, f.chunk);
        ASSERT_FALSE(chunk.isEmpty());
        EXPECT_EQ(chunkOf(testsupport::fileBytes(output), f.chunk), chunk);
        EXPECT_EQ(after.value(QLatin1String(f.exiftoolKey)).toString(), shown);
    }
    EXPECT_EQ(testsupport::sha256(source), hash);
}
