/*
 * Builds the tree of box headers by recursive descent. read() gives the whole source to one
 * TreeBuilder, whose readLevel() parses each sibling with readHeader(), asks childOffsetOf() where
 * children begin and recurses with the box's own end as the new bound. The error list, box count
 * and stop flag belong to the builder and so span the levels, while the handler type is passed
 * down as an argument. readHeader() and sniff() keep no state and can be called on their own.
 */
#include "platform/media/BoxReader.h"

#include "platform/media/BoxLayout.h"
#include "platform/media/MetadataItem.h"

#include <QtEndian>

namespace tagmoor::media {

namespace {

quint32 be32(const char *p)
{
    return qFromBigEndian<quint32>(reinterpret_cast<const uchar *>(p));
}

class TreeBuilder
{
public:
    TreeBuilder(const ByteSource &source, const BoxReader::Limits &limits)
        : m_source(source), m_limits(limits) {}

    // Reads the boxes in [begin, end) into out. A fault ends this level only (the
    // enclosing boxes' sizes were already checked); too many boxes end the whole read.
    void readLevel(qint64 begin, qint64 end, int depth, const Box *parent, const QByteArray &handler,
                   QList<Box> &out)
    {
        qint64 at = begin;
        QByteArray currentHandler = handler;
        // The flag may have been set by a nested level; each enclosing level then still appends
        // the box it was working on and stops here.
        while (at < end && !m_stopped) {
            const qint64 left = end - at;
            if (left < 8) {
                // QuickTime user data may end in a 32-bit zero terminator; trailing slack is tolerated.
                if (!isZeroSlack(at, left))
                    fail(QStringLiteral("%1 stray bytes at offset %2").arg(left).arg(at));
                return;
            }
            QString error;
            std::optional<Box> box = BoxReader::readHeader(m_source, at, end, &error);
            if (!box) {
                if (!(parent && parent->type == "udta" && isZeroSlack(at, std::min<qint64>(left, 4))))
                    fail(error);
                return;
            }
            // Counted across the whole tree before appending, so the box that exceeds the limit is
            // dropped, not kept.
            if (++m_count > m_limits.maxBoxes) {
                fail(QStringLiteral("more than %1 boxes").arg(m_limits.maxBoxes));
                m_stopped = true;
                return;
            }
            if (box->truncated)
                fail(QStringLiteral("box '%1' at offset %2 runs past its parent")
                         .arg(box->typeName(), QString::number(box->offset)));
            // The handler type follows four bytes of version/flags and four more, hence offset 8
            // and at least 12 payload bytes. It applies to this box and the siblings after it,
            // which is how a later 'minf' and its sample entries receive it.
            if (box->type == "hdlr" && parent && (parent->type == "mdia" || parent->type == "meta")
                && box->payloadSize() >= 12) {
                char h[4];
                if (m_source.readExactly(box->payloadOffset() + 8, h, 4))
                    currentHandler = QByteArray(h, 4);
            }
            box->handlerType = currentHandler;
            // Needs handlerType set just above: the children of a sample entry start at 78 for
            // "vide" but at 28, 44 or 64 for "soun".
            box->childOffset = childOffsetOf(m_source, *box, parent);
            if (box->isContainer() && box->childOffset > box->payloadSize()) {
                // The fixed fields do not fit, as with an 'stsd' of 4 payload bytes where children
                // would start at 8, so the box becomes a leaf without an error.
                box->childOffset = -1;
            } else if (box->isContainer() && depth + 1 > m_limits.maxDepth) {
                // Roots are at depth 0, so with maxDepth 32 a container at depth 32 is the first
                // whose children are refused.
                fail(QStringLiteral("boxes nested deeper than %1 at offset %2").arg(m_limits.maxDepth).arg(box->offset));
                box->childOffset = -1;  // left unread
            } else if (box->isContainer()) {
                // A track's handler comes from its 'mdia/hdlr'; a 'meta' has its own.
                const QByteArray inner = (box->type == "trak" || box->type == "meta") ? QByteArray() : currentHandler;
                // The children get a pointer to this local box as their parent, so it may be moved
                // into out only after the recursion returns.
                readLevel(box->payloadOffset() + box->childOffset, box->end(), depth + 1, &*box, inner, box->children);
                // These boxes were labelled before their own 'hdlr' was read; now that the
                // children are known, the label is corrected.
                if (box->type == "mdia" || box->type == "meta")
                    box->handlerType = handlerOf(*box, currentHandler);
            }
            // Position and truncated flag are taken before the box is moved from. readHeader()
            // accepts no size below the header size, so each pass advances by at least 8 bytes.
            at = box->end();
            const bool truncated = box->truncated;
            out.append(std::move(*box));
            if (truncated)
                return;  // nothing of this level lies beyond the end
        }
    }

    QStringList errors() const { return m_errors; }

private:
    // Relies on readLevel() having stored the handler it read in the 'hdlr' box itself; fallback
    // applies when there is no such child.
    static QByteArray handlerOf(const Box &box, const QByteArray &fallback)
    {
        for (const Box &c : box.children)
            if (c.type == "hdlr")
                return c.handlerType;
        return fallback;
    }

    bool isZeroSlack(qint64 at, qint64 length) const
    {
        char buf[8] = {};
        if (length > 8 || !m_source.readExactly(at, buf, length))
            return false;
        for (qint64 i = 0; i < length; ++i)
            if (buf[i] != 0)
                return false;
        return true;
    }

    // Keeps the first 20 messages, so a badly damaged file cannot grow the list without bound; an
    // empty list still means no fault.
    void fail(const QString &text)
    {
        if (m_errors.size() < 20)
            m_errors.append(text);
    }

    // Held by reference, so the source must outlive the builder.
    const ByteSource &m_source;
    BoxReader::Limits m_limits;
    QStringList m_errors;
    int m_count = 0;
    bool m_stopped = false;
};

} // namespace

std::optional<Box> BoxReader::readHeader(const ByteSource &source, qint64 offset, qint64 limit, QString *error)
{
    auto failWith = [&](const QString &text) -> std::optional<Box> {
        if (error)
            *error = text;
        return std::nullopt;
    };
    // A caller's limit may lie beyond the source; later checks then need only this one bound.
    limit = std::min(limit, source.size());
    if (offset < 0 || limit - offset < 8)
        return failWith(QStringLiteral("no room for a box header at offset %1").arg(offset));
    char head[16];
    if (!source.readExactly(offset, head, 8))
        return failWith(QStringLiteral("cannot read the box header at offset %1").arg(offset));
    Box box;
    box.offset = offset;
    box.type = QByteArray(head + 4, 4);
    const quint32 small = be32(head);
    qint64 declared = small;
    if (small == 1) {
        if (limit - offset < 16 || !source.readExactly(offset + 8, head + 8, 8))
            return failWith(QStringLiteral("cannot read the 64-bit size of box at offset %1").arg(offset));
        const quint64 large = (quint64(be32(head + 8)) << 32) | be32(head + 12);
        // A larger value would turn negative in qint64 and defeat the comparisons below.
        if (large > quint64(INT64_MAX))
            return failWith(QStringLiteral("box size out of range at offset %1").arg(offset));
        declared = qint64(large);
        box.headerSize = 16;
        box.largeSize = true;
    } else if (small == 0) {
        declared = limit - offset;
        box.sizeToEnd = true;
    }
    // The user type is the last part of the header, after any 64-bit size: it starts at offset + 8
    // in a 24-byte header and at offset + 16 in a 32-byte one.
    if (box.type == "uuid") {
        box.headerSize += 16;
        if (limit - offset < box.headerSize)
            return failWith(QStringLiteral("cannot read the user type of box at offset %1").arg(offset));
        box.userType = source.bytesAt(offset + box.headerSize - 16, 16);
        if (box.userType.size() != 16)
            return failWith(QStringLiteral("cannot read the user type of box at offset %1").arg(offset));
    }
    // Catches 32-bit sizes 2 to 7, a 64-bit size below 16, and a 'uuid' box too small for its user
    // type.
    if (declared < box.headerSize)
        return failWith(QStringLiteral("box '%1' at offset %2 has the impossible size %3")
                            .arg(escapeFourCC(box.type), QString::number(offset), QString::number(declared)));
    // Clips instead of failing: at offset 900 with limit 1000, a declared 300 becomes 100.
    // Comparing with the remaining room avoids overflowing offset + declared.
    if (declared > limit - offset) {
        box.truncated = true;
        declared = limit - offset;
    }
    box.size = declared;
    return box;
}

BoxTree BoxReader::read(const ByteSource &source, const Limits &limits)
{
    TreeBuilder builder(source, limits);
    QList<Box> roots;
    builder.readLevel(0, source.size(), 0, nullptr, QByteArray(), roots);
    BoxTree tree(std::move(roots), builder.errors(), source.size());
    if (const Box *ftyp = tree.root("ftyp"); ftyp && ftyp->payloadSize() >= 4)
        tree.setMajorBrand(source.bytesAt(ftyp->payloadOffset(), 4));
    return tree;
}

bool BoxReader::sniff(const ByteSource &source)
{
    char head[8];
    if (!source.readExactly(0, head, 8))
        return false;
    const QByteArray type(head + 4, 4);
    static const QList<QByteArray> firstTypes = {"ftyp", "moov", "mdat", "wide", "free", "skip", "pnot", "uuid"};
    if (!firstTypes.contains(type))
        return false;
    const quint32 size = be32(head);
    // 0 and 1 are the special size codes; 2 to 7 could not even cover the header.
    return size == 0 || size == 1 || size >= 8;
}

} // namespace tagmoor::media
