/*
 * Turns the payload of one 'data' atom into a typed value. The type indicator in the header picks
 * the decoding; indicator 0 leaves the choice to the item's atom type. Integers of either kind end
 * up as qint64 and floats as double. Bytes that do not fit their declared type, or whose type is
 * not handled, are kept as raw data.
 */
#include "platform/media/Mp4DataAtom.h"

#include "platform/media/MetadataItem.h"
#include "platform/media/TextDecoding.h"

#include <QtEndian>
#include <cstring>
#include <taglib/id3v1genres.h>

namespace tagmoor::media {

namespace {
using text::be16;
using text::be32;
using text::be64;

qint64 signedBE(const QByteArray &b)
{
    switch (b.size()) {
    case 1: return qint8(b[0]);
    case 2: return qint16(be16(b, 0));
    // There is no 24-bit integer type, so a copy of the sign is put in front: FF FF FE becomes FF
    // FF FF FE, which is -2.
    case 3: return (qint32(be32(QByteArray(1, b[0] & 0x80 ? '\xFF' : '\0') + b, 0)));
    case 4: return qint32(be32(b, 0));
    case 8: return qint64(be64(b, 0));
    default: return 0;
    }
}

quint64 unsignedBE(const QByteArray &b)
{
    quint64 v = 0;
    // Each step moves the earlier bytes up by eight bits: 01 02 gives 258. More than 8 bytes would
    // push the first ones out, so callers check the size.
    for (const char c : b)
        v = (v << 8) | uchar(c);
    return v;
}

// "3/12" from the implicit pair atom (reserved, number, total, ...).
QString numberPair(const QByteArray &b)
{
    // Bytes 00 00 00 03 00 0C give "3/12"; with a total of 0 the text is just "3".
    const quint16 number = be16(b, 2);
    const quint16 total = be16(b, 4);
    return total ? QStringLiteral("%1/%2").arg(number).arg(total) : QString::number(number);
}
} // namespace

DecodedValue decodeDataAtom(const QByteArray &payload, const QByteArray &itemType)
{
    // Type indicator and locale take 4 bytes each; without both there is no value, and the result
    // is empty raw data.
    if (payload.size() < 8)
        return {QByteArray(), kDataTypeRawData};
    // Only the low 24 bits select the type.
    const quint32 typeIndicator = be32(payload, 0) & 0x00FFFFFF;
    const QByteArray v = payload.mid(8);
    switch (typeIndicator) {
    case 1: // UTF-8
    case 4: // UTF-8 sort
        return {text::utf8(v), kDataTypeUTF8};
    case 2: // UTF-16
    case 5:
        return {text::utf16(v), kDataTypeUTF16};
    case 13: return {v, kDataTypeJPEG};
    case 14: return {v, kDataTypePNG};
    case 27: return {v, kDataTypeBMP};
    case 21: // signed big-endian integer
    case 65: case 66: case 67: case 74:
        // These are the sizes signedBE can decode; another size would come back as 0, so its bytes
        // are kept raw instead.
        if (v.size() == 1 || v.size() == 2 || v.size() == 3 || v.size() == 4 || v.size() == 8)
            return {qint64(signedBE(v)), kDataTypeSInt};
        return {v, kDataTypeRawData};
    case 22: // unsigned big-endian integer
    case 75: case 76: case 77: case 78:
        if (v.size() >= 1 && v.size() <= 8)
            return {qint64(unsignedBE(v)), kDataTypeSInt};
        return {v, kDataTypeRawData};
    case 23: // float32
        if (v.size() == 4) {
            const quint32 bits = be32(v, 0);
            float f;
            // be32 has already put the bits in host order; copying them reinterprets the pattern
            // without converting the number.
            std::memcpy(&f, &bits, 4);
            return {double(f), kDataTypeFloat};
        }
        return {v, kDataTypeRawData};
    case 24: // float64
        if (v.size() == 8) {
            const quint64 bits = be64(v, 0);
            double d;
            std::memcpy(&d, &bits, 8);
            return {d, kDataTypeFloat};
        }
        return {v, kDataTypeRawData};
    case 0: // implicit: the item type decides
        // numberPair reads up to byte 5, hence at least 6 bytes; a shorter pair stays raw.
        if ((itemType == "trkn" || itemType == "disk") && v.size() >= 6)
            return {numberPair(v), kDataTypeUTF8};
        if (itemType == "gnre" && v.size() >= 2) {
            const int index = be16(v, 0);
            // The stored genre is one-based and TagLib's table zero-based: 18 looks up entry 17,
            // "Rock". A number outside the table yields an empty name and is returned as the
            // integer itself.
            const TagLib::String name = TagLib::ID3v1::genre(index - 1);
            if (!name.isEmpty())
                return {QString::fromStdString(name.to8Bit(true)), kDataTypeUTF8};
            return {qint64(index), kDataTypeSInt};
        }
        // These items hold plain numbers though their indicator does not say so; without this case
        // they would come out as raw bytes.
        if ((itemType == "tmpo" || itemType == "cpil" || itemType == "pgap" || itemType == "stik"
             || itemType == "rtng" || itemType == "hdvd" || itemType == "pcst" || itemType == "shwm")
            && v.size() >= 1 && v.size() <= 8)
            return {qint64(unsignedBE(v)), kDataTypeSInt};
        return {v, kDataTypeRawData};
    default:
        return {v, kDataTypeRawData};
    }
}

} // namespace tagmoor::media
