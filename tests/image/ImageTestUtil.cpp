/*
 * Gives the image tests views of a file that do not depend on the writer under test: exiftool
 * reports the tags, decoders deliver the pixels, and the stored strips and tiles are cut out of
 * the bytes. The exiftool call is the base of the block lookup, which takes its offsets and
 * lengths from the reported tags. Failures come back as empty values or false and not as test
 * failures, so a caller has to check before comparing two results.
 */
#include "ImageTestUtil.h"

#include "support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

#include <utility>

namespace imagetest {

// The hash is keyed by the path as exiftool reports it, so look a file up with the string that was
// passed in. If the run gives no valid JSON, the hash is empty.
QHash<QString, QJsonObject> exiftoolNumeric(const QStringList &paths, const QStringList &extra)
{
    // -G1 puts the exact group before each name, as in IFD0:Make, and -n gives plain numbers, such
    // as 1 for an orientation.
    QStringList args{QStringLiteral("-j"), QStringLiteral("-a"), QStringLiteral("-G1"), QStringLiteral("-n")};
    args << extra << paths;
    const auto result = testsupport::run(QStringLiteral("exiftool"), args);
    QHash<QString, QJsonObject> byPath;
    for (const QJsonValue &entry : QJsonDocument::fromJson(result.out).array()) {
        const QJsonObject object = entry.toObject();
        byPath.insert(object.value(QStringLiteral("SourceFile")).toString(), object);
    }
    return byPath;
}

} // namespace imagetest

#include "platform/image/ImageDecoder.h"
#include "platform/image/ImageDestination.h"
#include "platform/image/ImageTypes.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

namespace imagetest {

namespace {

void put16(QByteArray &b, quint16 v)
{
    char raw[2];
    qToLittleEndian(v, raw);
    b.append(raw, 2);
}

void put32(QByteArray &b, quint32 v)
{
    char raw[4];
    qToLittleEndian(v, raw);
    b.append(raw, 4);
}

} // namespace

// Each page is written as pixels, bit depths and then its IFD, whose offset is known only at that
// point and is patched into the pointer before it. A first page of 2x1 has pixels at 8, depths at
// 14, its IFD at 20 and the next pointer at 142.
QByteArray makeMultiPageTiff(const std::vector<QImage> &pages)
{
    QByteArray out("II*\0", 4);
    put32(out, 0); // first IFD offset, patched below
    // Starts at the header's own pointer and later holds the next-IFD field of the page before, so
    // one patch serves both.
    qsizetype previousNextOffset = 4;
    for (const QImage &page : pages) {
        const QImage rgb = page.convertToFormat(QImage::Format_RGB888);
        const qsizetype pixelsAt = out.size();
        // QImage pads its lines to four bytes, so only width * 3 bytes of each are taken: 9 of 12
        // for a width of 3.
        for (int y = 0; y < rgb.height(); ++y)
            out.append(reinterpret_cast<const char *>(rgb.constScanLine(y)), rgb.width() * 3);
        // TIFF wants an IFD on an even offset; the six bytes of bit depths that follow keep it
        // even.
        if (out.size() % 2)
            out.append('\0');
        const qsizetype bitsAt = out.size();
        put16(out, 8), put16(out, 8), put16(out, 8);
        const qsizetype ifdAt = out.size();
        qToLittleEndian<quint32>(quint32(ifdAt), out.data() + previousNextOffset);
        struct Entry { quint16 tag, type; quint32 count, value; };
        // TIFF requires ascending tags. The three bit depths need six bytes and do not fit the
        // four-byte value field, so entry 258 holds their offset.
        const Entry entries[] = {
            {256, 4, 1, quint32(rgb.width())}, {257, 4, 1, quint32(rgb.height())}, {258, 3, 3, quint32(bitsAt)},
            {259, 3, 1, 1}, {262, 3, 1, 2}, {273, 4, 1, quint32(pixelsAt)}, {277, 3, 1, 3},
            {278, 4, 1, quint32(rgb.height())}, {279, 4, 1, quint32(rgb.width() * rgb.height() * 3)}, {284, 3, 1, 1},
        };
        put16(out, quint16(std::size(entries)));
        for (const Entry &e : entries) {
            put16(out, e.tag), put16(out, e.type), put32(out, e.count);
            if (e.type == 3 && e.count == 1)
                put16(out, quint16(e.value)), put16(out, 0);
            else
                put32(out, e.value);
        }
        previousNextOffset = out.size();
        // Zero ends the chain unless another page patches it.
        put32(out, 0);
    }
    return out;
}

std::vector<QImage> decodeAll(const QByteArray &bytes)
{
    const auto source = tagmoor::image::ImageSource::createWithData(bytes);
    if (!source)
        return {};
    std::vector<QImage> images;
    if (tagmoor::image::isRawType(source->type())) {
        const auto decoded = tagmoor::image::decodeImage(bytes, source->type());
        if (!decoded.image.isNull())
            images.push_back(decoded.image);
        return images;
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Pixels stay as stored, so a changed orientation tag does not look like changed pixels.
    reader.setAutoTransform(false);
    // A handler that cannot tell its count may report 0; one read is still tried.
    const int count = qMax(1, reader.imageCount());
    for (int i = 0; i < count; ++i) {
        if (i > 0 && !reader.jumpToImage(i))
            break;
        QImage image = reader.read();
        if (image.isNull())
            break;
        images.push_back(image);
    }
    return images;
}

QByteArray rewrite(const tagmoor::image::ImageSource &source, const tagmoor::image::PropertyDictionary &properties)
{
    auto destination = tagmoor::image::ImageDestination::createWithData(source.type(), source.count());
    if (!destination)
        return {};
    for (int i = 0; i < source.count(); ++i)
        destination->addImageFromSource(source, i, properties);
    if (!destination->finalize())
        return {};
    return destination->data();
}

QList<QByteArray> tiffDataBlocks(const QString &path)
{
    const QByteArray bytes = readAll(path);
    const QJsonObject tags = exiftoolNumeric({path}).value(path);
    // Several strips come as one text such as "8 2048", a single one as a number. Going through
    // text handles both, and a missing tag gives an empty list.
    auto numbers = [](const QJsonValue &value) {
        QList<qint64> list;
        for (const QString &part : value.toVariant().toString().split(u' ', Qt::SkipEmptyParts))
            list << part.toLongLong();
        return list;
    };
    QStringList groups;
    for (auto it = tags.begin(); it != tags.end(); ++it) {
        const qsizetype colon = it.key().indexOf(u':');
        if (colon > 0 && !groups.contains(it.key().left(colon)))
            groups << it.key().left(colon);
    }
    QList<QByteArray> blocks;
    for (const QString &group : groups) {
        for (const auto &[offsetsTag, countsTag] : {std::pair{"StripOffsets", "StripByteCounts"}, std::pair{"TileOffsets", "TileByteCounts"}}) {
            const QList<qint64> offsets = numbers(tags.value(group + u':' + QLatin1String(offsetsTag)));
            const QList<qint64> counts = numbers(tags.value(group + u':' + QLatin1String(countsTag)));
            for (qsizetype i = 0; i < offsets.size() && i < counts.size(); ++i)
                blocks << bytes.mid(offsets[i], counts[i]);
        }
    }
    return blocks;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A short write counts as failure too.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace imagetest
