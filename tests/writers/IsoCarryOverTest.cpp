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
// the containers around them, the boxes of a container the edit brought along, and
// padding (the tag library's copy of a file the rewriter refuses adds some).
bool titleBox(const QString &change, const QStringList &before)
{
    static const QRegularExpression title(QStringLiteral("/(%A9nam|com\\.apple\\.quicktime\\.title|titl|XMP_|free)(/|$)"));
    static const QRegularExpression container(QStringLiteral("(^|/)(udta|meta|ilst|keys)$"));
    const QString path = change.mid(1);
    if (title.match(path).hasMatch() || container.match(path).hasMatch())
        return true;
    const QString parent = path.section(QLatin1Char('/'), 0, -2);
    return change.startsWith(QLatin1Char('+')) && !before.contains(parent);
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
        const auto box = [](const QByteArray &type, const QByteArray &payload) {
            const quint32 size = quint32(payload.size() + 8);
            QByteArray b;
            for (int shift : {24, 16, 8, 0})
                b.append(char((size >> shift) & 0xFF));
            return b + type + payload;
        };
        const QByteArray full(4, '\0');
        const QByteArray meta = box("meta", full + box("hdlr", full + QByteArray(4, '\0') + "mp7t" + QByteArray(13, '\0'))
                                                + box("xml ", full + packet));
        QFile f(clip);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(meta);
    }

    const struct {
        QString source;
        QString packetBox;
    } placements[] = {{movie, QStringLiteral("moov/udta/XMP_")}, {clip, QStringLiteral("meta/xml ")}};
    for (const auto &p : placements) {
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
        }
        const QString removed = storage + QStringLiteral("/removed");
        ASSERT_EQ(run({QStringLiteral("remove-metadata"), p.source}, removed).code, ExitDone);
        EXPECT_TRUE(packetOf(removed + QLatin1Char('/') + QFileInfo(p.source).fileName()).isEmpty());
    }
    // exiftool reads the packet in the user data back with the new title.
    EXPECT_EQ(metadataOf(storage + QStringLiteral("/titl/movie.mov")).value(QStringLiteral("XMP-dc:Title")),
              QStringLiteral("New"));
    EXPECT_EQ(metadataOf(storage + QStringLiteral("/make/movie.mov")).value(QStringLiteral("XMP-xmp:Rating")),
              QStringLiteral("3"));
}
