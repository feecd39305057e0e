#pragma once
// One box (atom) of an ISO base media / QuickTime file as the box reader found
// it: where it sits, how big it is and which boxes it holds. Payloads are not
// loaded; read them through the ByteSource with payloadOffset()/payloadSize().
//
// Layout of a box in the file:
//   offset                                     offset + size
//   | size(4) type(4) [largesize(8)] [uuid(16)] | payload ............ |
//   |<-------------- headerSize ------------->|
// For a container, children start at payloadOffset() + childOffset (0 for
// plain containers, 4 for a full-box 'meta', 8 for 'stsd', the fixed fields of
// a sample entry before its extension boxes).

#include <QByteArray>
#include <QList>
#include <QString>

namespace tagmoor::media {

struct Box {
    QByteArray type;          // four bytes as in the file ("moov", "\xA9nam")
    QByteArray userType;      // sixteen bytes for a 'uuid' box, else empty
    qint64 offset = 0;        // of the first header byte in the source
    qint64 size = 0;          // whole box, header included (clipped, see truncated)
    int headerSize = 8;       // 8, 16 with a 64-bit size, +16 for 'uuid'
    bool largeSize = false;   // the file used the 64-bit size field
    bool sizeToEnd = false;   // the file gave size 0 (box runs to the end of its parent)
    bool truncated = false;   // the declared size ran past the parent or the file
    int childOffset = -1;     // bytes between payload start and the first child; -1: leaf
    QByteArray handlerType;   // for boxes inside a 'trak' or 'meta': the nearest handler ("vide", "soun", "mdta")
    QList<Box> children;

    qint64 payloadOffset() const { return offset + headerSize; }
    qint64 payloadSize() const { return size - headerSize; }
    qint64 end() const { return offset + size; }
    bool isContainer() const { return childOffset >= 0; }
    // The type as text with non-printable bytes escaped ("%A9nam").
    QString typeName() const;

    // First direct child of that type, or null.
    const Box *child(const QByteArray &childType) const;
    // All direct children of that type, in file order.
    QList<const Box *> childrenOfType(const QByteArray &childType) const;
    // First box down a '/'-separated path of types below this one ("mdia/minf/stbl"), or null.
    const Box *find(const QByteArray &path) const;
};

} // namespace tagmoor::media
