#pragma once
// Small builders of ISO base media boxes for tests: hand-made files that show
// one fault or one layout at a time.

#include <QByteArray>
#include <QList>
#include <QtEndian>

namespace boxbytes {

inline QByteArray u16(quint16 v)
{
    QByteArray b(2, '\0');
    qToBigEndian(v, reinterpret_cast<uchar *>(b.data()));
    return b;
}
inline QByteArray u32(quint32 v)
{
    QByteArray b(4, '\0');
    qToBigEndian(v, reinterpret_cast<uchar *>(b.data()));
    return b;
}
inline QByteArray u64(quint64 v)
{
    QByteArray b(8, '\0');
    qToBigEndian(v, reinterpret_cast<uchar *>(b.data()));
    return b;
}
// A box with a 32-bit size.
inline QByteArray box(const QByteArray &type, const QByteArray &payload)
{
    return u32(quint32(8 + payload.size())) + type + payload;
}
// A box with a 64-bit size.
inline QByteArray largeBox(const QByteArray &type, const QByteArray &payload)
{
    return u32(1) + type + u64(quint64(16 + payload.size())) + payload;
}
// A full box: version, flags, payload.
inline QByteArray fullBox(const QByteArray &type, const QByteArray &payload, quint8 version = 0)
{
    return box(type, QByteArray(1, char(version)) + QByteArray(3, '\0') + payload);
}
inline QByteArray boxes(const QList<QByteArray> &children)
{
    QByteArray out;
    for (const QByteArray &c : children)
        out += c;
    return out;
}
// An iTunes 'data' atom with a type indicator (1 = UTF-8, 13 = JPEG, 0 = implicit).
inline QByteArray dataAtom(quint32 type, const QByteArray &value)
{
    return box("data", u32(type) + u32(0) + value);
}
// A handler box of a 'meta' ("mdir", "mdta").
inline QByteArray hdlr(const QByteArray &handler)
{
    return fullBox("hdlr", u32(0) + handler + QByteArray(12, '\0') + QByteArray(1, '\0'));
}
inline QByteArray ftyp(const QByteArray &brand = "isom")
{
    return box("ftyp", brand + u32(0x200) + brand);
}

} // namespace boxbytes
