// Saves of ISO base media files edit the source's metadata boxes: only the
// boxes of the edited field (and the sizes of their parents) change, every
// other box -- unknown atoms, other list entries with their data types and
// locales, free-form items, handlers, keys, XMP packets -- stays byte for byte.
#include "writers/CliFixture.h"
#include "writers/OutsideReaders.h"

#include "support/TestSupport.h"

#include <QFile>
#include <QRegularExpression>

using namespace tagmoor::cli;
using namespace writertest;

namespace {

using IsoCarryOverTest = CliFixture;

QString python()
{
    return QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3") : QStringLiteral("python3");
}

// An M4A tagged by mutagen with many items: numbers, flags, a cover, free-form items.
QString mutagenTagged(const QString &path)
{
    if (testsupport::makeTone(path, 0.5).isEmpty())
        return {};
    static const QString script = QStringLiteral(
        "import sys\n"
        "from mutagen.mp4 import MP4, MP4Cover, MP4FreeForm\n"
        "f = MP4(sys.argv[1])\n"
        "f['\\xa9nam'] = ['Old'];  f['\\xa9ART'] = ['Ann']; f['\\xa9alb'] = ['Al']; f['aART'] = ['AA']\n"
        "f['\\xa9gen'] = ['Ska']; f['trkn'] = [(3, 9)]; f['disk'] = [(1, 2)]; f['cpil'] = True; f['tmpo'] = [120]\n"
        "f['\\xa9lyr'] = ['la la']; f['soar'] = ['Sort']\n"
        "f['covr'] = [MP4Cover(b'\\x89PNG\\r\\n\\x1a\\n' + b'\\0' * 64, MP4Cover.FORMAT_PNG)]\n"
        "f['----:com.apple.iTunes:iTunNORM'] = [MP4FreeForm(b' 00000001 00000002')]\n"
        "f['----:org.example:Mood'] = [MP4FreeForm(b'calm')]\n"
        "f.save()\n");
    const testsupport::ProcessResult r = testsupport::run(python(), {QStringLiteral("-c"), script, path});
    return r.exitCode == 0 ? path : QString();
}

// A QuickTime movie tagged by exiftool in all three places: iTunes list, keys, user data, and XMP.
QString exiftoolTagged(const QString &path)
{
    if (testsupport::makeClip(path, {.seconds = 1, .extraArgs = {}}).isEmpty())
        return {};
    const bool ok = testsupport::exiftoolWrite(
        path, {"-ItemList:Title=Old", "-ItemList:Artist=Ann", "-ItemList:Album=Al", "-ItemList:Genre=Ska",
               "-ItemList:Comment=C", "-ItemList:Composer=Co", "-ItemList:TrackNumber=3 of 9", "-Keys:Make=Mk",
               "-Keys:Model=Mo", "-Keys:Title=KT", "-UserData:Make=UM", "-UserData:Title=UT",
               "-XMP-dc:Title=XT", "-XMP-dc:Creator=XC", "-XMP-xmp:Rating=3"});
    return ok ? path : QString();
}

// A box path touched by a title edit: the title's own boxes, the packet that holds it too,
// the containers around them, and the boxes of a container the edit brought along.
bool titleBox(const QString &change, const QStringList &before)
{
    static const QRegularExpression title(QStringLiteral("/(%A9nam|com\\.apple\\.quicktime\\.title|titl|XMP_)(/|$)"));
    static const QRegularExpression container(QStringLiteral("(^|/)(udta|meta|ilst|keys)$"));
    const QString path = change.mid(1);
    if (title.match(path).hasMatch() || container.match(path).hasMatch())
        return true;
    const QString parent = path.section(QLatin1Char('/'), 0, -2);
    return change.startsWith(QLatin1Char('+')) && !before.contains(parent);
}

// A box of the type around payload.
QByteArray box(const QByteArray &type, const QByteArray &payload)
{
    const quint32 size = quint32(payload.size() + 8);
    QByteArray b;
    for (int shift : {24, 16, 8, 0})
        b.append(char((size >> shift) & 0xFF));
    return b + type + payload;
}

// A copy of source under "refused-<name>" with bytes after its last box: the
// pass-through rewrite refuses it and the save is remuxed.
QString refusedCopy(const QString &source)
{
    const QFileInfo info(source);
    const QString copy = info.absolutePath() + QStringLiteral("/refused-") + info.fileName();
    QFile::remove(copy);
    if (!QFile::copy(source, copy))
        return {};
    QFile f(copy);
    if (!f.open(QIODevice::Append) || f.write("trailing junk bytes!") != 20)
        return {};
    return copy;
}

} // namespace

// One field edited in corpus files and in files tagged at test time with many
// items: the box trees differ only in the title's boxes and their parents,
// exiftool only in the title tags, and mutagen reads the new title.
TEST_F(IsoCarryOverTest, TitleEditChangesOnlyTheTitlesBoxes)
{
    REQUIRE_CORPUS();
    QStringList sources = {mutagenTagged(work + QStringLiteral("/mutagen.m4a")),
                           exiftoolTagged(work + QStringLiteral("/exiftool.mov"))};
    for (const char *corpus : {"audio/QuickTime.m4a", "audio/has-tags.m4a", "audio/covr-junk.m4a", "audio/gnre.m4a",
                               "audio/ilst-is-last.m4a", "audio/nonprintable-atom-type.m4a", "audio/empty_alac.m4a",
                               "audio/no-tags.m4a", "video/itunes.mov", "video/with-gps.mov", "video/QuickTime.mov",
                               "video/sample_640x360.mov", "video/small_video.mp4", "video/no-tags.3g2",
                               "video/blank_video.m4v", "video/37.mp4"})
        sources << testsupport::copyCorpus(QString::fromLatin1(corpus), work);
    // mutagen stops at this movie's sound description, in the source as in the output.
    const QString mutagenFails = QStringLiteral("QuickTime.mov");
    // Tags the edit may change: the titles (one field, wherever the source held it),
    // the packet's toolkit once it is rewritten, the handler of a new iTunes list, and
    // the brands of the output type the writer chose.
    static const QRegularExpression allowedTag(QStringLiteral(
        "^([A-Za-z0-9-]+:Title|XMP-x:XMPToolkit|QuickTime:Handler(Type|VendorID)(#\\d)?"
        "|File:(FileType|FileTypeExtension|MIMEType)|QuickTime:(MajorBrand|MinorVersion|CompatibleBrands))$"));
    for (const QString &source : sources) {
        ASSERT_FALSE(source.isEmpty());
        SCOPED_TRACE(source.toStdString());
        const BoxList boxesBefore = metadataBoxesOf(source);
        QStringList pathsBefore;
        for (const auto &b : boxesBefore)
            pathsBefore << b.first;
        const QMap<QString, QString> tagsBefore = metadataOf(source);
        const Result r = run({QStringLiteral("save"), QStringLiteral("--set"), QStringLiteral("title=New – title"), source});
        ASSERT_EQ(r.code, ExitDone) << r.err.toStdString();
        const QString out = storage + QLatin1Char('/') + QFileInfo(source).fileName();

        const QStringList boxes = changedBoxes(boxesBefore, metadataBoxesOf(out));
        for (const QString &change : boxes)
            EXPECT_TRUE(titleBox(change, pathsBefore)) << change.toStdString();
        const QStringList tags = changedTags(tagsBefore, metadataOf(out));
        EXPECT_TRUE(tags.contains(QStringLiteral("ItemList:Title"))) << tags.join(QLatin1Char(' ')).toStdString();
        for (const QString &tag : tags)
            EXPECT_TRUE(allowedTag.match(tag).hasMatch()) << tag.toStdString();
        if (QFileInfo(source).fileName() != mutagenFails) {
            EXPECT_EQ(mutagenText(out, QStringLiteral("title")), QStringLiteral("New – title"));
        }
        QFile::remove(out);
    }
}

// The many items of the tagged files survive other edits too: an album edit on
// the mutagen-tagged M4A keeps the free-form items, flags and cover as they were.
TEST_F(IsoCarryOverTest, FreeFormItemsAndCoverStayWhenAnotherFieldIsEdited)
{
    const QString source = mutagenTagged(work + QStringLiteral("/tagged.m4a"));
    ASSERT_FALSE(source.isEmpty());
    const Result r = run({QStringLiteral("save"), QStringLiteral("--set"), QStringLiteral("album=New"), source});
    ASSERT_EQ(r.code, ExitDone) << r.err.toStdString();
    const QString out = storage + QStringLiteral("/tagged.m4a");
    QStringList changed = changedBoxes(metadataBoxesOf(source), metadataBoxesOf(out));
    changed.sort();
    EXPECT_EQ(changed, (QStringList{"+moov/udta", "+moov/udta/meta", "+moov/udta/meta/ilst", "+moov/udta/meta/ilst/%A9alb",
                                    "+moov/udta/meta/ilst/%A9alb/data", "-moov/udta", "-moov/udta/meta",
                                    "-moov/udta/meta/ilst", "-moov/udta/meta/ilst/%A9alb",
                                    "-moov/udta/meta/ilst/%A9alb/data"}));
    EXPECT_EQ(changedTags(metadataOf(source), metadataOf(out)), QStringList{"ItemList:Album"});
    EXPECT_EQ(mutagenText(out, QStringLiteral("album")), QStringLiteral("New"));
}

// An XMP packet in the user data (QuickTime, as exiftool writes it into a movie)
// or in a top-level ISO meta box: carried byte for byte when no field it holds
// was edited, its title or creator rewritten along with the edited one, and
// dropped by a removal.
TEST_F(IsoCarryOverTest, XmpInUserDataOrAFileMetaBoxFollowsTheEdits)
{
    const QString movie = work + QStringLiteral("/movie.mov");
    ASSERT_FALSE(testsupport::makeClip(movie, {.seconds = 1, .extraArgs = {}}).isEmpty());
    ASSERT_TRUE(testsupport::exiftoolWrite(movie, {"-XMP-dc:Title=Old", "-XMP-dc:Creator=Ann", "-XMP-xmp:Rating=3"}));

    // A clip with a top-level meta box holding the packet in an 'xml ' box.
    const QString clip = work + QStringLiteral("/clip.mp4");
    ASSERT_FALSE(testsupport::makeClip(clip, {.seconds = 1, .extraArgs = {}}).isEmpty());
    {
        const QByteArray packet =
            "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?><x:xmpmeta xmlns:x=\"adobe:ns:meta/\">"
            "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description rdf:about=\"\" "
            "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">"
            "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">Old</rdf:li></rdf:Alt></dc:title>"
            "<dc:creator><rdf:Seq><rdf:li>Ann</rdf:li></rdf:Seq></dc:creator><xmp:Rating>3</xmp:Rating>"
            "</rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end=\"w\"?>";
        const QByteArray full(4, '\0');
        const QByteArray meta = box("meta", full + box("hdlr", full + QByteArray(4, '\0') + "mp7t" + QByteArray(13, '\0'))
                                                + box("xml ", full + packet));
        QFile f(clip);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(meta);
    }

    // An MP4 with exiftool's packet in a top-level uuid box.
    const QString uuidClip = work + QStringLiteral("/uuid.mp4");
    ASSERT_FALSE(testsupport::makeClip(uuidClip, {.seconds = 1, .extraArgs = {}}).isEmpty());
    ASSERT_TRUE(testsupport::exiftoolWrite(uuidClip, {"-XMP-dc:Title=Old", "-XMP-dc:Creator=Ann", "-XMP-xmp:Rating=3"}));

    const struct {
        QString source;
        QString packetBox;
    } placements[] = {{movie, QStringLiteral("moov/udta/XMP_")},
                      {clip, QStringLiteral("meta/xml ")},
                      {uuidClip, QStringLiteral("uuid")},
                      // The rewrite refuses these (bytes after the last box): the save is remuxed.
                      {refusedCopy(movie), QStringLiteral("moov/udta/XMP_")},
                      {refusedCopy(clip), QStringLiteral("meta/xml ")},
                      {refusedCopy(uuidClip), QStringLiteral("uuid")}};
    for (const auto &p : placements) {
        ASSERT_FALSE(p.source.isEmpty());
        SCOPED_TRACE(p.source.toStdString());
        const auto packetOf = [&p](const QString &path) {
            for (const auto &b : metadataBoxesOf(path))
                if (b.first == p.packetBox)
                    return b.second;
            return QByteArray();
        };
        const QByteArray before = packetOf(p.source);
        ASSERT_TRUE(before.contains("Old") && before.contains("Ann"));
        const struct {
            const char *set;
            const char *gone;  // text the packet no longer holds; null: the packet is unchanged
            const char *added;
        } cases[] = {{"make=Canon", nullptr, nullptr}, {"title=New", ">Old<", ">New<"}, {"artist=Bob", ">Ann<", ">Bob<"}};
        for (const auto &c : cases) {
            SCOPED_TRACE(c.set);
            const QString folder = storage + QLatin1Char('/') + QLatin1String(c.set).left(4);
            const Result r = run({QStringLiteral("save"), QStringLiteral("--set"), QLatin1String(c.set), p.source}, folder);
            ASSERT_EQ(r.code, ExitDone) << r.err.toStdString();
            const QString out = folder + QLatin1Char('/') + QFileInfo(p.source).fileName();
            const QByteArray after = packetOf(out);
            if (!c.gone) {
                EXPECT_EQ(after, before);
                continue;
            }
            EXPECT_FALSE(after.contains(c.gone));
            EXPECT_TRUE(after.contains(c.added));
            EXPECT_TRUE(after.contains("xmp:Rating") || after.contains("Rating=\"3\"")) << after.toStdString();
            EXPECT_FALSE(r.err.contains(QStringLiteral("note:"))) << r.err.toStdString();
        }
        const QString removed = storage + QStringLiteral("/removed");
        ASSERT_EQ(run({QStringLiteral("remove-metadata"), p.source}, removed).code, ExitDone);
        EXPECT_TRUE(packetOf(removed + QLatin1Char('/') + QFileInfo(p.source).fileName()).isEmpty());
    }
    // exiftool reads the packets in the user data and in the uuid box back with the new title.
    for (const char *name : {"movie.mov", "uuid.mp4", "refused-movie.mov", "refused-uuid.mp4"}) {
        SCOPED_TRACE(name);
        const QString title = storage + QStringLiteral("/titl/") + QLatin1String(name);
        const QString make = storage + QStringLiteral("/make/") + QLatin1String(name);
        EXPECT_EQ(metadataOf(title).value(QStringLiteral("XMP-dc:Title")), QStringLiteral("New"));
        EXPECT_EQ(metadataOf(title).value(QStringLiteral("XMP-dc:Creator")), QStringLiteral("Ann"));
        EXPECT_EQ(metadataOf(make).value(QStringLiteral("XMP-xmp:Rating")), QStringLiteral("3"));
    }
}

// Files whose media data was cut off (their chunk offsets point past the end):
// an iTunes file with the list as the last box of its movie box and nothing
// after it but padding, and a phone video whose media data is mostly gone. The
// edit lands in place: same size, same chunk offsets, only the title's boxes
// changed, every other list entry in its place and byte for byte.
TEST_F(IsoCarryOverTest, FilesWhoseMediaDataWasCutOffAreEditedInPlace)
{
    REQUIRE_CORPUS();
    const auto chunkOffsets = [](const QString &path) {
        QFile f(path);
        const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        QList<QByteArray> tables;
        for (const char *type : {"stco", "co64"})
            for (qsizetype at = bytes.indexOf(type); at >= 4; at = bytes.indexOf(type, at + 4)) {
                const quint32 size = (quint32(uchar(bytes[at - 4])) << 24) | (quint32(uchar(bytes[at - 3])) << 16)
                    | (quint32(uchar(bytes[at - 2])) << 8) | quint32(uchar(bytes[at - 1]));
                tables << bytes.mid(at + 4, qsizetype(size) - 8);
            }
        return tables;
    };
    static const QRegularExpression titleOrParent(
        QStringLiteral("(/(%A9nam|com\\.apple\\.quicktime\\.title|titl)(/|$)|(^|/)(udta|meta|ilst|keys)$)"));
    // The boxes of the source's paths that the title does not touch (a new iTunes list brings its handler).
    const auto untouched = [](const BoxList &boxes, const BoxList &source) {
        QStringList paths;
        for (const auto &b : source)
            paths << b.first;
        BoxList kept;
        for (const auto &b : boxes)
            if (!titleOrParent.match(b.first).hasMatch() && paths.contains(b.first))
                kept << b;
        return kept;
    };
    static const QRegularExpression titleTag(QStringLiteral(":Title$|^QuickTime:Handler(Type|VendorID)(#\\d)?$"));
    for (const char *corpus : {"audio/ilst-is-last.m4a", "video/keyed.mp4"}) {
        SCOPED_TRACE(corpus);
        const QString source = testsupport::copyCorpus(QLatin1String(corpus), work);
        ASSERT_FALSE(source.isEmpty());
        const Result r = run({QStringLiteral("save"), QStringLiteral("--set"), QStringLiteral("title=New title"), source});
        ASSERT_EQ(r.code, ExitDone) << r.err.toStdString();
        const QString out = storage + QLatin1Char('/') + QFileInfo(source).fileName();
        EXPECT_EQ(QFileInfo(out).size(), QFileInfo(source).size());
        EXPECT_EQ(chunkOffsets(out), chunkOffsets(source));
        const BoxList before = metadataBoxesOf(source);
        EXPECT_EQ(untouched(metadataBoxesOf(out), before), untouched(before, before));
        const QStringList tags = changedTags(metadataOf(source), metadataOf(out));
        EXPECT_TRUE(tags.filter(QStringLiteral(":Title")).size() >= 1) << tags.join(QLatin1Char(' ')).toStdString();
        for (const QString &tag : tags)
            EXPECT_TRUE(titleTag.match(tag).hasMatch()) << tag.toStdString();
        EXPECT_EQ(mutagenText(out, QStringLiteral("title")), QStringLiteral("New title"));
        QFile::remove(out);
    }
}

// A top-level meta box that a save cannot carry -- its item locations point
// into the file, or it holds an ID3 tag with the old texts -- is left out and
// the save says so for that file, whether the movie box was rewritten or the
// file remuxed; a removal drops it without a word.
TEST_F(IsoCarryOverTest, FileMetaBoxesLeftOutAreNoted)
{
    const QByteArray full(4, '\0');
    const auto withMeta = [&](const QString &name, const QByteArray &handler, const QByteArray &child) {
        const QString path = work + QLatin1Char('/') + name;
        if (testsupport::makeClip(path, {.seconds = 1, .extraArgs = {}}).isEmpty())
            return QString();
        QFile f(path);
        if (!f.open(QIODevice::Append))
            return QString();
        f.write(box("meta", full + box("hdlr", full + QByteArray(4, '\0') + handler + QByteArray(13, '\0')) + child));
        return path;
    };
    // iloc version 0, 4-byte offsets and lengths, one item of one extent; an ID3v2.4 tag with a title.
    const QByteArray iloc = box("iloc", full + QByteArray::fromHex("4400" "0001" "0001" "0000" "0001" "00000010" "00000004"));
    const QByteArray id3 = box("ID32", full + QByteArray::fromHex("15c7") + QByteArray("ID3\x04\x00\x00\x00\x00\x00\x0f", 10)
                                           + QByteArray("TIT2\x00\x00\x00\x05\x00\x00\x03Old", 15));
    const QString located = withMeta(QStringLiteral("located.mp4"), "pict", iloc);
    const QString tagged = withMeta(QStringLiteral("tagged.mp4"), "ID32", id3);
    for (const QString &source : {located, tagged, refusedCopy(located), refusedCopy(tagged)}) {
        ASSERT_FALSE(source.isEmpty());
        SCOPED_TRACE(source.toStdString());
        const Result r = run({QStringLiteral("save"), QStringLiteral("--set"), QStringLiteral("title=New"), source});
        ASSERT_EQ(r.code, ExitDone) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("note: written in part: %1: a top-level meta box with item locations "
                                                  "or an ID3 tag was left out").arg(source)))
            << r.err.toStdString();
        const QString out = storage + QLatin1Char('/') + QFileInfo(source).fileName();
        for (const auto &b : metadataBoxesOf(out))
            EXPECT_FALSE(b.first == QLatin1String("meta")) << "the meta box was written";
        EXPECT_EQ(metadataOf(out).value(QStringLiteral("ItemList:Title")), QStringLiteral("New"));
        const Result removal = run({QStringLiteral("remove-metadata"), source}, storage + QStringLiteral("/removed"));
        ASSERT_EQ(removal.code, ExitDone) << removal.err.toStdString();
        EXPECT_FALSE(removal.err.contains(QStringLiteral("note:"))) << removal.err.toStdString();
    }
}
