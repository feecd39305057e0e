/*
 * Turns the payload of a moov box into a tree, edits it in place and writes it back with every
 * chunk offset passed through a caller's mapping. Parsing descends only into the container types;
 * anything else is a leaf whose payload is kept raw. Sizes are not stored but worked out bottom-up
 * from the tree, so edits never have to correct a parent. Sizing and writing are separate walks
 * that must agree on each box's length, and serialize() compares their totals at the end.
 */
#include "platform/export/MovieBox.h"

#include "platform/export/BoxBytes.h"

#include <cmath>

namespace tagmoor::media {

using namespace boxbytes;

namespace {

// udta and meta are left out on purpose, so they stay leaves and their contents come back
// unchanged. A type added here has its payload parsed as a plain run of boxes, which fails for
// boxes that begin with version or count fields.
bool isContainer(const QByteArray &type)
{
    static const QList<QByteArray> containers{"trak", "mdia", "minf", "stbl", "edts", "mvex", "dinf"};
    return containers.contains(type);
}

// Appends the boxes found in data to out, recursing into containers. On failure out may already
// hold some nodes, so the caller has to discard it.
bool parseChildren(const QByteArray &data, QList<MovieNode> *out, int depth, QString *error)
{
    // Bounds the recursion, since a crafted or damaged file could nest containers until the stack
    // runs out.
    if (depth > 16) {
        *error = QStringLiteral("boxes nested too deeply");
        return false;
    }
    qsizetype pos = 0;
    while (pos + 8 <= data.size()) {
        quint64 size = getU32(data.constData() + pos);
        qsizetype header = 8;
        // A size field of 1 means the real size follows the type as 64 bits, making the header 16
        // bytes.
        if (size == 1) {
            if (pos + 16 > data.size()) {
                *error = QStringLiteral("truncated box in the movie box");
                return false;
            }
            size = getU64(data.constData() + pos + 8);
            header = 16;
        } else if (size == 0) {
            // A size field of 0 means the box reaches to the end of its parent; it gets an
            // explicit size when written.
            size = quint64(data.size() - pos);
        }
        // Checked before the casts to qsizetype below. It also guarantees that pos advances by at
        // least 8, so the loop ends.
        if (size < quint64(header) || size > quint64(data.size() - pos)) {
            *error = QStringLiteral("box with an invalid size in the movie box");
            return false;
        }
        MovieNode node;
        node.type = data.mid(pos + 4, 4);
        const QByteArray payload = data.mid(pos + header, qsizetype(size) - header);
        if (isContainer(node.type)) {
            node.container = true;
            if (!parseChildren(payload, &node.children, depth + 1, error))
                return false;
        } else {
            node.payload = payload;
        }
        out->append(node);
        pos += qsizetype(size);
    }
    return true;
}

// Entry count of a chunk offset table whose entries all lie in its payload.
std::optional<quint64> chunkOffsetCount(const MovieNode &n)
{
    if ((n.type != "stco" && n.type != "co64") || n.payload.size() < 8)
        return std::nullopt;
    // Payload layout is 4 bytes version and flags, 4 bytes count, then the entries. The 64-bit
    // count keeps the product below from wrapping.
    const quint64 count = getU32(n.payload.constData() + 4);
    if (count * (n.type == "stco" ? 4 : 8) > quint64(n.payload.size() - 8))
        return std::nullopt;
    return count;
}

// Size of the whole box including its header. An stco with 3 entries takes 8 + 8 + 12 = 28 bytes,
// or 8 + 8 + 24 = 40 once widened to co64.
quint64 nodeSize(const MovieNode &n, bool useCo64)
{
    quint64 body = 0;
    if (n.container) {
        for (const MovieNode &c : n.children)
            body += nodeSize(c, useCo64);
    } else if (const std::optional<quint64> count = chunkOffsetCount(n)) {
        // As serializeNode writes it: bytes after the last entry are dropped.
        body = 8 + *count * (n.type == "co64" || useCo64 ? 8 : 4);
    } else {
        body = quint64(n.payload.size());
    }
    // Must pick the 16-byte header in exactly the cases where header() writes one.
    return body + (body + 8 > 0xFFFFFFFFull ? 16 : 8);
}

QByteArray header(const QByteArray &type, quint64 size)
{
    QByteArray h;
    if (size > 0xFFFFFFFFull) {
        putU32(h, 1);
        h.append(type);
        putU64(h, size);
    } else {
        putU32(h, uint32_t(size));
        h.append(type);
    }
    return h;
}

using Mapper = std::function<std::optional<quint64>(quint64)>;

// Writes n and its children depth first. On failure out is left with a partial box, which
// serialize() drops.
bool serializeNode(const MovieNode &n, const Mapper &map, bool useCo64, QByteArray *out, QString *error)
{
    const quint64 size = nodeSize(n, useCo64);
    if (n.container) {
        out->append(header(n.type, size));
        for (const MovieNode &c : n.children)
            if (!serializeNode(c, map, useCo64, out, error))
                return false;
        return true;
    }
    const bool stco = n.type == "stco", co64 = n.type == "co64";
    if (!stco && !co64) {
        out->append(header(n.type, size));
        out->append(n.payload);
        return true;
    }
    const QByteArray &p = n.payload;
    const int entrySize = stco ? 4 : 8;
    if (p.size() < 8 || quint64(getU32(p.constData() + 4)) * entrySize > quint64(p.size() - 8)) {
        *error = QStringLiteral("chunk offset table with an invalid entry count");
        return false;
    }
    const quint32 count = getU32(p.constData() + 4);
    // A co64 table stays co64 even when useCo64 is false; tables are only ever widened.
    const bool wide = co64 || useCo64;
    out->append(header(wide ? QByteArray("co64") : QByteArray("stco"), size));
    out->append(p.left(4));
    putU32(*out, count);
    for (quint32 i = 0; i < count; ++i) {
        const char *e = p.constData() + 8 + qsizetype(i) * entrySize;
        const quint64 old = stco ? getU32(e) : getU64(e);
        const std::optional<quint64> mapped = map(old);
        if (!mapped) {
            *error = QStringLiteral("chunk offset %1 lies outside the media data").arg(old);
            return false;
        }
        if (wide) {
            putU64(*out, *mapped);
        } else {
            // Fails rather than cutting the offset to 32 bits, which would point the chunk at
            // unrelated bytes.
            if (*mapped > 0xFFFFFFFFull) {
                *error = QStringLiteral("chunk offset does not fit 32 bits");
                return false;
            }
            putU32(*out, uint32_t(*mapped));
        }
    }
    return true;
}

// Largest offset before mapping, or 0 when there is no table.
quint64 maxOffset(const MovieNode &n)
{
    quint64 m = 0;
    if (n.container) {
        for (const MovieNode &c : n.children)
            m = std::max(m, maxOffset(c));
        return m;
    }
    const bool stco = n.type == "stco", co64 = n.type == "co64";
    if ((!stco && !co64) || n.payload.size() < 8)
        return 0;
    const int entrySize = stco ? 4 : 8;
    // Clamps the count to the entries present, so an overstated count cannot read past the
    // payload; serializeNode rejects such a table instead.
    const quint64 count = std::min<quint64>(getU32(n.payload.constData() + 4), quint64(n.payload.size() - 8) / entrySize);
    for (quint64 i = 0; i < count; ++i) {
        const char *e = n.payload.constData() + 8 + qsizetype(i) * entrySize;
        m = std::max<quint64>(m, stco ? getU32(e) : getU64(e));
    }
    return m;
}

// First direct child of the type, or null. The pointer goes into n.children and is lost when that
// list changes.
const MovieNode *child(const MovieNode &n, const char *type)
{
    for (const MovieNode &c : n.children)
        if (c.type == type)
            return &c;
    return nullptr;
}

// The handler type sits after version/flags and one 4-byte field, hence offset 8. Empty when mdia
// or hdlr is missing or too short.
QByteArray handlerType(const MovieNode &trak)
{
    const MovieNode *mdia = child(trak, "mdia");
    const MovieNode *hdlr = mdia ? child(*mdia, "hdlr") : nullptr;
    return hdlr && hdlr->payload.size() >= 12 ? hdlr->payload.mid(8, 4) : QByteArray();
}

} // namespace

std::optional<MovieBox> MovieBox::parse(const QByteArray &moovPayload, QString *error)
{
    MovieBox m;
    m.m_root.type = "moov";
    m.m_root.container = true;
    if (!parseChildren(moovPayload, &m.m_root.children, 0, error))
        return std::nullopt;
    return m;
}

// Each payload gets a header again, because the parser stripped it. Call this before
// removeMetadata() to obtain the source's boxes.
QList<QByteArray> MovieBox::metadataBoxes() const
{
    QList<QByteArray> boxes;
    for (const MovieNode &c : m_root.children)
        if (c.type == "udta" || c.type == "meta")
            boxes.append(box(c.type, c.payload));
    return boxes;
}

// Only direct children of moov go; a udta inside a trak is kept.
void MovieBox::removeMetadata()
{
    QList<MovieNode> kept;
    for (const MovieNode &c : m_root.children)
        if (c.type != "udta" && c.type != "meta")
            kept.append(c);
    m_root.children = kept;
}

// The new node is a leaf whatever its type, so its contents are written as they are and no chunk
// offsets inside it are mapped.
void MovieBox::appendRawChild(const QByteArray &box)
{
    if (box.size() < 8)
        return;
    MovieNode n;
    n.type = box.mid(4, 4);
    const int header = getU32(box.constData()) == 1 ? 16 : 8;
    n.payload = box.mid(header);
    m_root.children.append(n);
}

// Stops after the first video track that has a tkhd; a tkhd too short for the matrix is left
// unchanged.
void MovieBox::setVideoTransform(const QTransform &t)
{
    for (MovieNode &trak : m_root.children) {
        if (trak.type != "trak" || handlerType(trak) != "vide")
            continue;
        for (MovieNode &c : trak.children) {
            if (c.type != "tkhd" || c.payload.isEmpty())
                continue;
            // Version 1 stores the times and duration in 64 bits, 12 bytes more than version 0,
            // which moves the matrix from 40 to 52.
            const int offset = uchar(c.payload.at(0)) == 1 ? 52 : 40;
            if (c.payload.size() < offset + 36)
                return;
            // The matrix is 16.16 fixed point except for its third column, which is 2.30: 1.0
            // becomes 0x00010000 in the former and 0x40000000 in the latter.
            auto fixed = [](double v, int fracBits) { return uint32_t(int32_t(std::lround(v * double(1 << fracBits)))); };
            const uint32_t values[9] = {fixed(t.m11(), 16), fixed(t.m12(), 16), fixed(0, 30),
                                        fixed(t.m21(), 16), fixed(t.m22(), 16), fixed(0, 30),
                                        fixed(t.dx(), 16),  fixed(t.dy(), 16),  fixed(1, 30)};
            for (int i = 0; i < 9; ++i)
                setU32(c.payload.data() + offset + 4 * i, values[i]);
            return;
        }
    }
}

quint64 MovieBox::maxChunkOffset() const { return maxOffset(m_root); }

// Independent of the mapped values, so the size can be known before the new offsets are.
quint64 MovieBox::serializedSize(bool useCo64) const { return nodeSize(m_root, useCo64); }

std::optional<QByteArray> MovieBox::serialize(const Mapper &mapOffset, bool useCo64, QString *error) const
{
    QByteArray out;
    out.reserve(qsizetype(serializedSize(useCo64)));
    if (!serializeNode(m_root, mapOffset, useCo64, &out, error))
        return std::nullopt;
    if (quint64(out.size()) != serializedSize(useCo64)) { // the box sizes written must match the bytes
        *error = QStringLiteral("the rebuilt movie box is inconsistent");
        return std::nullopt;
    }
    return out;
}

} // namespace tagmoor::media
