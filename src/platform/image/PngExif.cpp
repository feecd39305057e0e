/*
 * Encodes Exif data as a blob and swaps it into a PNG by copying the file chunk by chunk. Old Exif
 * chunks are skipped on the way and the new one is written right after IHDR. An empty blob
 * therefore means removal, which is also what encodeExifBlob yields for empty Exif data. Kept
 * chunks are copied with their stored CRC, which is not verified; only the new chunk has its CRC
 * computed.
 */
#include "platform/image/PngExif.h"

#include <QtEndian>

#include <array>

namespace tagmoor::image {

namespace {

quint32 crc32(const QByteArray &data)
{
    // Built once, on first use: entry n is the CRC remainder of the single byte n, so the loop
    // below handles a byte per step.
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : data)
        crc = table[(crc ^ quint8(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

QByteArray chunk(const QByteArray &type, const QByteArray &body)
{
    QByteArray out(4, '\0');
    qToBigEndian<quint32>(quint32(body.size()), out.data());
    // The CRC covers type and body, while the length counts the body alone: a 10-byte body makes a
    // 22-byte chunk.
    const QByteArray typed = type + body;
    out += typed;
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(crc32(typed), crc.data());
    return out + crc;
}

bool isExifText(const QByteArray &type, const QByteArray &body)
{
    if (type != "tEXt" && type != "zTXt" && type != "iTXt")
        return false;
    // In all three text chunk types the keyword runs up to the first zero byte.
    const QByteArray keyword = body.left(body.indexOf('\0'));
    return keyword == "Raw profile type exif" || keyword == "Raw profile type APP1";
}

} // namespace

QByteArray encodeExifBlob(const Exiv2::ExifData &exif)
{
    if (exif.empty())
        return {};
    Exiv2::Blob blob;
    Exiv2::ExifParser::encode(blob, Exiv2::littleEndian, exif);
    return QByteArray(reinterpret_cast<const char *>(blob.data()), qsizetype(blob.size()));
}

QByteArray replacePngExif(const QByteArray &png, const QByteArray &exifBlob)
{
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    if (!png.startsWith(signature))
        return {};
    QByteArray out = signature;
    qsizetype at = 8;
    bool sawIend = false;
    // Length, type and CRC take 12 bytes, the least a chunk can have.
    while (at + 12 <= png.size()) {
        const quint32 length = qFromBigEndian<quint32>(png.constData() + at);
        // A chunk running past the end fails the whole call, so no partial PNG is returned.
        if (length > quint32(png.size()) || at + 12 + qsizetype(length) > png.size())
            return {};
        const QByteArray type = png.mid(at + 4, 4);
        const QByteArray body = png.mid(at + 8, qsizetype(length));
        const qsizetype next = at + 12 + qsizetype(length);
        if (type != "eXIf" && !isExifText(type, body))
            out += png.mid(at, next - at);
        if (type == "IHDR" && !exifBlob.isEmpty())
            out += chunk("eXIf", exifBlob);
        at = next;
        if (type == "IEND") {
            sawIend = true;
            break;
        }
    }
    // Without IEND the file is cut short and the result is empty. Bytes after IEND are not copied.
    return sawIend ? out : QByteArray();
}

} // namespace tagmoor::image
