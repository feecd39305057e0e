// The picture a file shows: its front cover wherever it stands among the
// others, else its first picture; for ID3 (MP3) and FLAC/Ogg pictures alike.
#include "writers/WriterFixture.h"

#include <QBuffer>
#include <QFile>
#include <QImage>

using namespace tagmoor;
using namespace tagmoor::writers;

namespace {

using ShownCoverTest = WriterFixture;

// A PNG file of that size, one per size, in folder; noisy ones compress badly (a larger file).
QString pngOf(const QString &folder, QSize size, bool noisy = false)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (int i = 0; noisy && i < size.width() * size.height(); ++i)
        image.setPixel(i % size.width(), i / size.width(), qRgb((i * 97) % 256, (i * 57) % 256, (i * 31) % 256));
    const QString path = QStringLiteral("%1/%2x%3.png").arg(folder).arg(size.width()).arg(size.height());
    image.save(path);
    return path;
}

// Adds pictures (type and PNG file, in order) to an MP3, FLAC or Ogg Vorbis file through mutagen.
bool addPictures(const QString &path, const QList<QPair<int, QString>> &pictures)
{
    static const QString script = QStringLiteral(
        "import sys, base64\n"
        "from mutagen.flac import FLAC, Picture\n"
        "from mutagen.oggvorbis import OggVorbis\n"
        "from mutagen.id3 import ID3, APIC\n"
        "path = sys.argv[1]\n"
        "mp3 = path.endswith('.mp3')\n"
        "f = ID3(path) if mp3 else FLAC(path) if path.endswith('.flac') else OggVorbis(path)\n"
        "blocks = []\n"
        "for n, (kind, png) in enumerate(zip(sys.argv[2::2], sys.argv[3::2])):\n"
        "    data = open(png, 'rb').read()\n"
        "    if mp3: f.add(APIC(encoding=3, mime='image/png', type=int(kind), desc=str(n), data=data)); continue\n"
        "    p = Picture(); p.type = int(kind); p.mime = 'image/png'; p.data = data\n"
        "    if isinstance(f, FLAC): f.add_picture(p)\n"
        "    else: blocks.append(base64.b64encode(p.write()).decode('ascii'))\n"
        "if blocks: f['metadata_block_picture'] = blocks\n"
        "f.save(v2_version=3) if mp3 else f.save()\n");
    QStringList args{QStringLiteral("-c"), script, path};
    for (const auto &[type, png] : pictures)
        args << QString::number(type) << png;
    return testsupport::run(QStringLiteral("/usr/bin/python3"), args).exitCode == 0;
}

// The picture types of an MP3's APIC frames, in order, as mutagen reads them.
QString apicTypes(const QString &path)
{
    const testsupport::ProcessResult r = testsupport::run(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-c"),
         QStringLiteral("import sys\nfrom mutagen.id3 import ID3\n"
                        "print(' '.join(str(int(f.type)) for f in ID3(sys.argv[1]).getall('APIC')))"),
         path});
    return QString::fromUtf8(r.out).trimmed();
}

} // namespace

TEST_F(ShownCoverTest, ANewFrontCoverIsShownBeforeAnOlderPictureOfAnotherType)
{
    REQUIRE_CORPUS();
    const QString source = testsupport::copyCorpus(QStringLiteral("audio/itunes10.mp3"), work);
    ASSERT_EQ(apicTypes(source), QStringLiteral("0")); // one picture, of type "Other"
    const IKImageItemPtr record = import(source);
    ASSERT_FALSE(record->fileImage().isNull());
    show(record);
    QImage cover(41, 19, QImage::Format_RGB32);
    cover.fill(Qt::red);
    ASSERT_NE(record->fileImage().size(), cover.size());
    record->setFileImage(cover);
    inputs.audio.artworkShown = inputs.audio.artworkEdited = true;
    save({record});
    const QStringList outputs = finish();
    ASSERT_EQ(outputs.size(), 1) << standard->tracker().failures().value(0).reason.toStdString();
    // The old picture is carried over, the new one written as the front cover, and that one is shown.
    QStringList types = apicTypes(outputs.first()).split(u' ');
    types.sort();
    EXPECT_EQ(types, QStringList({QStringLiteral("0"), QStringLiteral("3")}));
    EXPECT_EQ(import(outputs.first())->fileImage().size(), cover.size());
}

TEST_F(ShownCoverTest, EachFormatShowsItsFirstFrontCoverElseItsFirstPicture)
{
    REQUIRE_CORPUS();
    const QString small = pngOf(work, {5, 5});
    const QString wide = pngOf(work, {9, 3});
    const QString tall = pngOf(work, {3, 9});
    const QString big = pngOf(work, {30, 30}, true);
    struct Case {
        const char *corpusFile;
        QList<QPair<int, QString>> pictures;
        QSize shown;
    };
    const Case cases[] = {
        {"audio/MP3.mp3", {{3, wide}}, {9, 3}}, // after its own picture of type "Other"
        {"audio/lame_vbr.mp3", {{6, small}, {4, big}}, {5, 5}},
        {"audio/FLAC.flac", {{0, small}, {3, wide}, {3, tall}}, {9, 3}}, // the first front cover
        {"audio/FLAC.flac", {{4, small}, {0, wide}}, {5, 5}},            // no front cover: the first
        {"audio/Vorbis.ogg", {{8, small}, {3, tall}}, {3, 9}},
        {"audio/Vorbis.ogg", {{3, wide}, {0, small}}, {9, 3}},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.corpusFile);
        const QString name = QFileInfo(QLatin1String(c.corpusFile)).fileName();
        const QString folder = work + QStringLiteral("/case") + QString::number(++n);
        QDir().mkpath(folder);
        const QString source = testsupport::copyCorpus(QLatin1String(c.corpusFile), folder);
        ASSERT_TRUE(addPictures(source, c.pictures)) << name.toStdString();
        if (name.endsWith(QLatin1String(".mp3"))) {
            // mutagen orders ID3 frames by size: the cases are chosen so that it keeps theirs.
            QStringList types;
            for (const auto &picture : c.pictures)
                types << QString::number(picture.first);
            EXPECT_TRUE(apicTypes(source).endsWith(types.join(u' '))) << apicTypes(source).toStdString();
        }
        EXPECT_EQ(import(source)->fileImage().size(), c.shown);
    }
}
