/*
 * Appends integers to a byte array most significant byte first, reads them back or overwrites them
 * in place, and wraps payloads in size-and-type headers. The wider functions are mostly composed
 * of narrower ones, so a change to a 16-bit helper reaches nearly all the others. The set
 * functions write over bytes that must already exist.
 */
#include "platform/export/BoxBytes.h"

#include <QString>

namespace tagmoor::media::boxbytes {

void putU8(QByteArray &out, uint8_t v) { out.append(char(v)); }
void putU16(QByteArray &out, uint16_t v)
{
    out.append(char(v >> 8));
    out.append(char(v));
}
void putU24(QByteArray &out, uint32_t v)
{
    out.append(char(v >> 16));
    putU16(out, uint16_t(v));
}
void putU32(QByteArray &out, uint32_t v)
{
    putU16(out, uint16_t(v >> 16));
    putU16(out, uint16_t(v));
}
void putU64(QByteArray &out, uint64_t v)
{
    putU32(out, uint32_t(v >> 32));
    putU32(out, uint32_t(v));
}

uint16_t getU16(const char *p)
{
    // Unsigned bytes keep a value such as 0xFF from being sign-extended into the high half of the
    // result.
    const auto *u = reinterpret_cast<const unsigned char *>(p);
    return uint16_t((u[0] << 8) | u[1]);
}
uint32_t getU32(const char *p) { return (uint32_t(getU16(p)) << 16) | getU16(p + 2); }
uint64_t getU64(const char *p) { return (uint64_t(getU32(p)) << 32) | getU32(p + 4); }
void setU32(char *p, uint32_t v)
{
    p[0] = char(v >> 24);
    p[1] = char(v >> 16);
    p[2] = char(v >> 8);
    p[3] = char(v);
}
void setU64(char *p, uint64_t v)
{
    setU32(p, uint32_t(v >> 32));
    setU32(p + 4, uint32_t(v));
}

QByteArray box(const QByteArray &type, const QByteArray &payload)
{
    QByteArray out;
    // The size includes the 8 header bytes, so a 10-byte payload gives 18. Past 32 bits, a size
    // field of 1 announces a 64-bit size after the type, which adds 8 more bytes.
    const uint64_t size = uint64_t(payload.size()) + 8;
    if (size > 0xFFFFFFFFull) {
        putU32(out, 1);
        out.append(type.left(4));
        putU64(out, size + 8);
    } else {
        putU32(out, uint32_t(size));
        out.append(type.left(4));
    }
    out.append(payload);
    return out;
}

QByteArray fullBox(const QByteArray &type, uint8_t version, uint32_t flags, const QByteArray &payload)
{
    QByteArray body;
    putU8(body, version);
    putU24(body, flags);
    body.append(payload);
    return box(type, body);
}

uint16_t packLanguage(const QString &isoCode)
{
    QString code = isoCode.toLower();
    bool ok = code.size() == 3;
    for (QChar c : code)
        ok = ok && c >= QLatin1Char('a') && c <= QLatin1Char('z');
    if (!ok)
        code = QStringLiteral("und");
    // Each letter takes 5 bits, first letter highest: "und" is 21, 14, 4 and gives 21 * 1024 + 14
    // * 32 + 4 = 21956.
    uint16_t v = 0;
    for (QChar c : code)
        v = uint16_t((v << 5) | ((c.unicode() - 0x60) & 0x1F));
    return v;
}

} // namespace tagmoor::media::boxbytes
