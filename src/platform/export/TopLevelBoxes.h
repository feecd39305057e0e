#pragma once
// The top-level box layout of an ISO base media file (type, offset, size),
// read from box headers only, with every size checked against the file.

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace tagmoor::media {

struct TopLevelBox {
    QByteArray type;      // four bytes
    quint64 offset = 0;   // of the box header
    quint64 size = 0;     // whole box including header
    quint32 headerSize = 8;
    quint64 end() const { return offset + size; }
};

// Box headers of the file at fd (POSIX descriptor) of fileSize bytes. nullopt with error text
// when it is no ISO base media file (no ftyp/moov), a size runs past the end or is too small.
std::optional<QList<TopLevelBox>> readTopLevelBoxes(int fd, quint64 fileSize, QString *error);

// The boxes before the first whose header or size is damaged (all of them in a sound file).
QList<TopLevelBox> readSoundTopLevelBoxes(int fd, quint64 fileSize);

// Reads length bytes at offset; false on a short read.
bool readExactly(int fd, quint64 offset, quint64 length, QByteArray *out);

} // namespace tagmoor::media
