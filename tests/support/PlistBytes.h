#pragma once
// Binary property lists built byte by byte, for inputs no writer makes.

#include <QByteArray>
#include <QList>
#include <QtEndian>

#include <string>

namespace testsupport {

// A "bplist00" file from encoded objects (object 0 is the root), with 4-byte
// offsets and references.
inline QByteArray binaryPlist(const QList<QByteArray> &objects)
{
    QByteArray out("bplist00");
    QList<quint32> offsets;
    for (const QByteArray &object : objects) {
        offsets << quint32(out.size());
        out += object;
    }
    const quint64 table = quint64(out.size());
    for (quint32 offset : offsets) {
        char be[4];
        qToBigEndian(offset, be);
        out.append(be, 4);
    }
    QByteArray trailer(32, '\0');
    trailer[6] = 4;
    trailer[7] = 4;
    qToBigEndian(quint64(objects.size()), trailer.data() + 8);
    qToBigEndian(quint64(0), trailer.data() + 16);
    qToBigEndian(table, trailer.data() + 24);
    return out + trailer;
}

// An object reference (4 bytes).
inline QByteArray plistRef(quint32 index)
{
    QByteArray be(4, '\0');
    qToBigEndian(index, be.data());
    return be;
}

// A UTF-16 text object of fewer than 15 units.
inline QByteArray plistUtf16(const std::u16string &text)
{
    QByteArray out(1, char(0x60 | text.size()));
    for (char16_t c : text) {
        out += char(c >> 8);
        out += char(c & 0xff);
    }
    return out;
}

// An ASCII text object of fewer than 15 bytes.
inline QByteArray plistAscii(const QByteArray &text)
{
    return QByteArray(1, char(0x50 | text.size())) + text;
}

} // namespace testsupport
