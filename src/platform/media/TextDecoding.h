#pragma once
// Text decoding shared by the container parsers.

#include <QByteArray>
#include <QString>

namespace tagmoor::media::text {

// UTF-8 when the bytes are valid UTF-8, else Mac Roman (QuickTime's legacy text
// under a Mac language code).
QString utf8OrMacRoman(const QByteArray &bytes);
// Text declared UTF-8: invalid bytes become replacement characters (U+FFFD).
QString utf8(const QByteArray &bytes);
// UTF-16 with an optional byte-order mark (big-endian without one).
QString utf16(const QByteArray &bytes);
// 3GPP string: UTF-16 when it starts with a byte-order mark, else UTF-8. Stops at a terminating zero.
QString bomOrUtf8(const QByteArray &bytes);
// Drops trailing zero bytes / characters.
QString chopNul(QString s);
// ISO 639-2 code of a packed 15-bit language (three 5-bit letters + 0x60); empty for none/"und".
QString packedLanguage(quint16 code);
// Big-endian readers on a byte array with bounds (0 when out of range).
quint16 be16(const QByteArray &b, qsizetype at);
quint32 be32(const QByteArray &b, qsizetype at);
quint64 be64(const QByteArray &b, qsizetype at);

} // namespace tagmoor::media::text
