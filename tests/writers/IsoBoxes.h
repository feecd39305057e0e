#pragma once
// ISO base media boxes built by hand for tests.
#include <QByteArray>
#include <QFile>
#include <QString>

namespace writertest {

// A box of the type around payload.
inline QByteArray box(const QByteArray &type, const QByteArray &payload)
{
    const quint32 size = quint32(payload.size() + 8);
    QByteArray b;
    for (int shift : {24, 16, 8, 0})
        b.append(char((size >> shift) & 0xFF));
    return b + type + payload;
}

// A top-level meta box whose one item lies in the file (iloc version 0, 4-byte
// offsets and lengths, one extent): a save cannot carry it and notes that.
inline QByteArray locatedMetaBox()
{
    const QByteArray full(4, '\0');
    const QByteArray iloc = box("iloc", full + QByteArray::fromHex("4400" "0001" "0001" "0000" "0001" "00000010" "00000004"));
    return box("meta", full + box("hdlr", full + QByteArray(4, '\0') + "pict" + QByteArray(13, '\0')) + iloc);
}

// Appends bytes to the file at path; false when it cannot.
inline bool appendTo(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::Append) && f.write(bytes) == bytes.size();
}

} // namespace writertest
