// Covers too large to keep in every record: imports read them back from the
// source, saves that leave them alone carry the source's own bytes.
#include "writers/WriterFixture.h"

#include <QFile>
#include <QImage>
#include <QRandomGenerator>

using namespace tagmoor;
using namespace tagmoor::writers;

namespace {

// A 400×400 JPEG of noise (well over 64 KB).
QString noisyCover(const QString &path)
{
    QImage image(400, 400, QImage::Format_RGB32);
    // The fixed seed gives the same pixels on every run, and noise compresses badly, which keeps
    // the file above the 64 KB checked in the test.
    QRandomGenerator random(7);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, random.generate() | 0xff000000u);
    return image.save(path, "JPEG", 90) ? path : QString();
}

} // namespace

TEST_F(WriterFixture, LargeCoversReadBackAndUntouchedOnesSaveAsTheSourceHoldsThem)
{
    const QString cover = noisyCover(work + QStringLiteral("/cover.jpg"));
    ASSERT_FALSE(cover.isEmpty());
    const QByteArray coverBytes = testsupport::fileBytes(cover);
    ASSERT_GT(coverBytes.size(), 64 * 1024);
    
    // The expected pixels come from decoding the JPEG, not from the noise itself: JPEG is lossy,
    // so only two decodes of the same bytes can be equal.
    const QImage coverImage(cover);

    struct Case {
        const char *name;
        QStringList args;
        const char *pictureTag;  // exiftool's tag of the output's picture
    };
    // The cover is a second input whose stream is copied, not re-encoded, so each song embeds
    // exactly the bytes of cover.jpg and the last check of the loop can compare against them.
    const QStringList withCover{"-i", cover, "-map", "0", "-map", "1", "-c:v", "copy", "-disposition:v", "attached_pic"};
    const Case cases[] = {
        {"song.mp3", withCover + QStringList{"-id3v2_version", "3"}, "ID3v2_3:Picture"},
        {"song.flac", withCover, "FLAC:Picture"},
        {"song.m4a", withCover + QStringList{"-c:a", "aac"}, "ItemList:CoverArt"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString source = testsupport::makeTone(work + QLatin1Char('/') + QLatin1String(c.name), 1.0, c.args);
        ASSERT_FALSE(source.isEmpty());
        const IKImageItemPtr record = import(source);
        const Artwork artwork = record->fileImage();
        // The record holds no bytes, so the image compared below has to be read back from the
        // source file, which must still be there.
        EXPECT_FALSE(artwork.holdsBytes());
        EXPECT_EQ(artwork.size(), QSize(400, 400));
        EXPECT_EQ(artwork.image(), coverImage);
        EXPECT_EQ(artwork.thumbnail(64).size(), QSize(64, 64));

        show(record);
        type(AudioField::Title, QStringLiteral("New title"));
        save({record});
        const QStringList outputs = finish();
        ASSERT_FALSE(outputs.isEmpty());
        const QString out = outputs.last();
        const QJsonObject tool = testsupport::exiftool(out, {QStringLiteral("-b")});
        // With -b, exiftool's JSON gives binary values as "base64:" plus the data; mid(7) cuts
        // that seven-character prefix before decoding.
        EXPECT_EQ(QByteArray::fromBase64(exif(tool, QLatin1String(c.pictureTag)).toLatin1().mid(7)), coverBytes);
    }

    // Export writes the picture at full size.
    const IKImageItemPtr record = import(work + QStringLiteral("/song.mp3"));
    // The song.mp3 made in the loop is imported again, so the export starts from a fresh record
    // rather than the edited one.
    commands->ExportArtwork({record});
    const QString exported = finish().last();
    EXPECT_TRUE(exported.endsWith(QLatin1String(".jpg")));
    EXPECT_EQ(QImage(exported).size(), QSize(400, 400));
}
