/*
 * Converts Qt strings and byte arrays to TagLib values, which hold their own copies of the data.
 */
#pragma once
// Qt values as TagLib takes them.

#include <QByteArray>
#include <QString>

#include <taglib/tbytevector.h>
#include <taglib/tstring.h>

namespace tagmoor::writers {

inline TagLib::String tagLibString(const QString &s)
{
    return TagLib::String(s.toUtf8().constData(), TagLib::String::UTF8);
}

inline TagLib::ByteVector tagLibBytes(const QByteArray &b)
{
    // The explicit length keeps zero bytes, which picture data may contain.
    return TagLib::ByteVector(b.constData(), unsigned(b.size()));
}

} // namespace tagmoor::writers
