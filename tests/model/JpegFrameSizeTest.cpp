// The size of a JPEG from its frame header agrees with the image plugin's on
// every file it answers for, broken ones included.
#include "model/Artwork.h"
#include "model/JpegFrameSize.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QImageWriter>
#include <QLoggingCategory>
#include <gtest/gtest.h>

using namespace tagmoor;

namespace {

// Writes through Qt's own JPEG writer; the progressive flag gives a file with another kind of
// frame header, which the parser must read as well.
QByteArray jpeg(const QImage &image, bool progressive = false)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(progressive);
    writer.setQuality(80);
    writer.write(image);
    return bytes;
}

QImage gradient(int width, int height, QImage::Format format)
{
    QImage image(width, height, format);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, format == QImage::Format_Grayscale8 ? uint((x + y) % 256) : qRgb(x % 256, y % 256, 90));
    return image;
}

// The plugin's size as Artwork asks for it (orientation applied).
QSize pluginSize(const QByteArray &bytes)
{
    // QBuffer wants a non-const array; it is opened for reading only, so the caller's bytes stay
    // as they are.
    QBuffer buffer(const_cast<QByteArray *>(&bytes));
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    // Keeps Qt from choosing another plugin by content, so damaged bytes are still judged by the
    // JPEG plugin.
    reader.setAutoDetectImageFormat(false);
    reader.setAutoTransform(true);
    // The reader gives the stored size even with auto-transform on, so a quarter turn is applied
    // by hand: 300x200 with orientation 6 becomes 200x300. The Rotate90 flag is also part of a
    // turn by 270 degrees.
    QSize size = reader.size();
    if (size.isValid() && reader.transformation().testFlag(QImageIOHandler::TransformationRotate90))
        size.transpose();
    return size;
}

// A JPEG with an APP1 Exif segment naming orientation 6 (turned a quarter).
QByteArray withOrientation(const QByteArray &plain)
{
    // The lengths are given explicitly because the strings hold zero bytes, at the first of which
    // a plain C string would end.
    const QByteArray tiff = QByteArray("II*\0\x08\0\0\0", 8) + QByteArray("\x01\0", 2)
                            + QByteArray("\x12\x01\x03\0\x01\0\0\0\x06\0\0\0", 12) + QByteArray(4, '\0');
    const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xFF\xE1", 2);
    // The segment length is big-endian and counts its own two bytes: the body has 6 + 26 = 32
    // bytes, so 34 is written, as 0x00 0x22.
    segment.append(char((body.size() + 2) >> 8)).append(char((body.size() + 2) & 0xFF)).append(body);
    // The segment goes right behind the two-byte start marker, ahead of all other segments.
    return plain.left(2) + segment + plain.mid(2);
}

// Every JPEG file of the corpus's photos (some with Exif, some odd).
QList<QByteArray> corpusJpegs()
{
    QList<QByteArray> all;
    const QDir photos(testsupport::corpusDir() + QStringLiteral("/photo"));
    for (const QString &name : photos.entryList({QStringLiteral("*.jpg"), QStringLiteral("*.JPG"), QStringLiteral("*.jpeg")}))
        all << testsupport::fileBytes(photos.filePath(name));
    return all;
}

} // namespace

TEST(JpegFrameSize, PlainPicturesGiveTheirSizeOthersAreLeftToThePlugin)
{
    const QByteArray colour = jpeg(gradient(300, 200, QImage::Format_RGB32));
    // An empty optional means that the question is left to the plugin, not that the picture is
    // broken: the one with an Exif orientation is valid, but its stored size is not the shown one.
    // The cut picture still has its frame header and lacks only the scan.
    struct Case {
        const char *name;
        QByteArray bytes;
        std::optional<QSize> expected;
    } cases[] = {
        {"baseline colour", colour, QSize(300, 200)},
        {"progressive", jpeg(gradient(64, 33, QImage::Format_RGB32), true), QSize(64, 33)},
        {"grey", jpeg(gradient(17, 90, QImage::Format_Grayscale8)), QSize(17, 90)},
        {"Exif orientation", withOrientation(colour), std::nullopt},
        {"PNG", QByteArray("\x89PNG\r\n\x1A\n", 8) + colour.mid(8), std::nullopt},
        {"cut before the scan", colour.left(colour.indexOf("\xFF\xDA")), std::nullopt},
        {"empty", QByteArray(), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(plainJpegFrameSize(c.bytes), c.expected);
    }
    // The turned picture still gets its shown size, through the plugin.
    EXPECT_EQ(Artwork::fromEncoded(withOrientation(colour)).size(), QSize(200, 300));
}

// Damages the headers of good pictures byte by byte. plainJpegFrameSize may decline any variant,
// but where it answers, the size must be the plugin's.
TEST(JpegFrameSize, AgreesWithThePluginOnDamagedHeaders)
{
    REQUIRE_CORPUS();
    // Many damaged variants are handed to the plugin, whose warnings would otherwise swamp the
    // test output.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.imageio.jpeg.warning=false"));
    QList<QByteArray> sources = corpusJpegs();
    sources << jpeg(gradient(300, 200, QImage::Format_RGB32)) << jpeg(gradient(40, 40, QImage::Format_RGB32), true)
            << jpeg(gradient(9, 5, QImage::Format_Grayscale8));
    int answered = 0;
    int damagedAnswered = 0;
    for (const QByteArray &source : sources) {
        if (const auto size = plainJpegFrameSize(source)) {
            ++answered;
            EXPECT_EQ(*size, pluginSize(source));
        }
        // Every header byte changed in a few ways, and every cut inside the header.
        const qsizetype scan = source.indexOf("\xFF\xDA");
        // Covers the header and 16 bytes from the scan marker on, but at most 2048 bytes and never
        // more than the file: a marker at 600 in a long file gives 616. Without a marker the limit
        // is 2048 or the file's size.
        const qsizetype end = std::min<qsizetype>({scan < 0 ? 2048 : scan + 16, 2048, source.size()});
        const QByteArray head = source.left(end + 64);  // the plugin reads no further either
        for (qsizetype at = 0; at < end; ++at) {
            const char original = head[at];
            // The first variant is the cut: only the bytes before this position, which for
            // position 0 is an empty array.
            QList<QByteArray> variants{head.left(at)};
            // An original 0x11 becomes 0x00, 0xFF, 0x01 and 0x12. A value equal to the original is
            // skipped, as it would damage nothing.
            for (const char value : {char(0x00), char(0xFF), char(original ^ 0x10), char(original + 1)}) {
                if (value == original)
                    continue;
                QByteArray changed = head;
                changed[at] = value;
                variants << changed;
            }
            for (const QByteArray &variant : variants) {
                // Declining is a right answer for any damage; only a size that differs from the
                // plugin's fails.
                const auto size = plainJpegFrameSize(variant);
                if (!size)
                    continue;
                ++damagedAnswered;
                ASSERT_EQ(*size, pluginSize(variant)) << "byte " << at << " of a " << head.size() << "-byte head";
            }
        }
    }
    // These two counts keep the test from passing when the parser declines everything: the three
    // generated pictures are enough for the first, and the second shows that damaged headers were
    // really compared.
    EXPECT_GE(answered, 3);
    EXPECT_GT(damagedAnswered, 0);
}
