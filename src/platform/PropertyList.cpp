/*
 * Turns the bytes of an XML or binary property list into one PlistNode tree, picking the reader by
 * the leading "bplist00". Both readers feed a TreeBuilder, which holds the chain of containers
 * still being filled, applies the depth and node limits and keeps the first failure reason. The
 * XML reader opens and closes containers as tags arrive, while the binary reader follows object
 * references with its own stack of frames. A failure at any point yields nullopt, and the partly
 * built tree is dropped.
 */
#include "platform/PropertyList.h"

#include <QDateTime>
#include <QXmlStreamReader>

#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

namespace tagmoor {

namespace {

using Kind = PlistNode::Kind;

// A node being filled, with the key its parent will file it under.
struct OpenNode {
    PlistNode node;
    QString key;
};

// The nodes from the root down to the one being filled; children are moved
// into their parent when they close, so no pointer into a list is kept.
class TreeBuilder
{
public:
    TreeBuilder(const PlistLimits &limits, QString &error) : m_limits(limits), m_error(error) {}

    // Starts a container; each successful open needs one close later. With maxDepth 32 the 32nd
    // nested container is accepted, as 31 are on the stack by then, and the 33rd is refused.
    // Scalars go through add and take up no level.
    bool open(PlistNode node, const QString &key)
    {
        if (int(m_stack.size()) >= m_limits.maxDepth)
            return fail(QStringLiteral("nested deeper than %1 levels").arg(m_limits.maxDepth));
        if (!count())
            return false;
        m_stack.push_back({std::move(node), key});
        return true;
    }

    // Files a finished node under the innermost open container, or makes it the root when none is
    // open, as for a list that is a single string.
    bool add(PlistNode node, const QString &key)
    {
        if (!count())
            return false;
        if (m_stack.empty()) {
            m_root = std::move(node);
            return true;
        }
        attach(m_stack.back().node, std::move(node), key);
        return true;
    }

    // Needs an open container. The node is moved out before pop_back destroys its slot; the new
    // back of the stack is then its parent.
    void close()
    {
        OpenNode top = std::move(m_stack.back());
        m_stack.pop_back();
        if (m_stack.empty())
            m_root = std::move(top.node);
        else
            attach(m_stack.back().node, std::move(top.node), top.key);
    }

    bool fail(const QString &reason)
    {
        // The first reason wins, so a general message raised later cannot hide the specific one.
        if (m_error.isEmpty())
            m_error = reason;
        return false;
    }

    std::size_t depth() const { return m_stack.size(); }
    // The pointer holds until the next open or close, which may move or remove stack entries.
    PlistNode *current() { return m_stack.empty() ? nullptr : &m_stack.back().node; }
    std::optional<PlistNode> &root() { return m_root; }

private:
    static void attach(PlistNode &parent, PlistNode child, const QString &key)
    {
        // Growing both lists together keeps keys[i] the key of children[i]; a repeated key stays
        // as a second entry.
        if (parent.kind == Kind::Dict)
            parent.keys << key;
        parent.children << std::move(child);
    }

    bool count()
    {
        // Counting comes before storing, so exactly maxNodes nodes pass and the next one fails.
        // Dictionary keys do not come through here and are not counted.
        if (++m_nodes > m_limits.maxNodes)
            return fail(QStringLiteral("more than %1 objects").arg(m_limits.maxNodes));
        return true;
    }

    // Held by reference, like m_error, so both must outlive the builder.
    const PlistLimits &m_limits;
    QString &m_error;
    std::vector<OpenNode> m_stack;
    std::optional<PlistNode> m_root;
    qint64 m_nodes = 0;
};

PlistNode scalar(Kind kind, const QString &text)
{
    PlistNode node;
    node.kind = kind;
    node.text = text;
    return node;
}

PlistNode container(Kind kind)
{
    PlistNode node;
    node.kind = kind;
    return node;
}

QString realText(double value)
{
    // 17 significant digits are enough to read the same double back; 0.1 becomes
    // 0.10000000000000001.
    return QString::number(value, 'g', 17);
}

// Seconds since 2001-01-01 UTC as an ISO 8601 text.
QString referenceDateText(double seconds)
{
    // Infinities, NaN and far-off values stay plain numbers, which also keeps the conversion to
    // qint64 milliseconds below in range.
    if (!std::isfinite(seconds) || std::fabs(seconds) > 1e11)
        return realText(seconds);
    const QDateTime epoch(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    // 86400 seconds gives 2001-01-02T00:00:00Z; negative values give dates before 2001.
    return epoch.addMSecs(qint64(seconds * 1000)).toString(Qt::ISODate);
}

// ---- XML ----

std::optional<PlistNode> parseXml(const QByteArray &bytes, const PlistLimits &limits, QString &error)
{
    QXmlStreamReader xml(bytes);
    TreeBuilder tree(limits, error);
    // One pending key is enough even for nested dictionaries: it is handed over before a container
    // opens, so none is waiting when the reader goes inside.
    QString pendingKey;
    bool haveKey = false;
    bool rootSeen = false;
    // Under a dictionary every value needs the key before it.
    auto keyForValue = [&](QString &key) {
        // The root and array items take no key, so key is left empty for them. Under a dictionary
        // the pending key is used up, and two values in a row therefore fail.
        PlistNode *parent = tree.current();
        if (!parent || parent->kind != Kind::Dict)
            return true;
        if (!haveKey)
            return tree.fail(QStringLiteral("a dictionary value without a key"));
        key = pendingKey;
        haveKey = false;
        return true;
    };
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            // A copy: reading the element's text moves the reader on.
            const QString name = xml.name().toString();
            // The plist wrapper is not a node; its content becomes the root.
            if (name == u"plist" && tree.depth() == 0 && !rootSeen)
                continue;
            if (rootSeen && tree.depth() == 0)
                return tree.fail(QStringLiteral("more than one root object")), std::nullopt;
            if (name == u"key") {
                PlistNode *parent = tree.current();
                // haveKey is still set when two keys follow each other without a value between
                // them, which is refused here too.
                if (!parent || parent->kind != Kind::Dict || haveKey)
                    return tree.fail(QStringLiteral("a key outside a dictionary")), std::nullopt;
                // A child element inside the key raises a reader error; that ends the loop, and
                // the hasError check after it reports the failure.
                pendingKey = xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
                haveKey = true;
                continue;
            }
            QString key;
            if (!keyForValue(key))
                return std::nullopt;
            // Set before the node is stored because a scalar root leaves the depth at 0; depth
            // alone could not tell that a root has been read.
            if (tree.depth() == 0)
                rootSeen = true;
            if (name == u"dict" || name == u"array") {
                if (!tree.open(container(name == u"dict" ? Kind::Dict : Kind::Array), key))
                    return std::nullopt;
                continue;
            }
            if (name == u"true" || name == u"false") {
                if (!tree.add(scalar(Kind::Boolean, name), key))
                    return std::nullopt;
                // Moves past the matching end tag, as readElementText does for the other scalars.
                xml.skipCurrentElement();
                continue;
            }
            const QString text = xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
            PlistNode node;
            if (name == u"string") {
                node = scalar(Kind::String, text);
            } else if (name == u"data") {
                node.kind = Kind::Data;
                // Without the abort option, fromBase64 skips characters outside the alphabet, so
                // the line breaks and indentation usual in data elements do no harm.
                node.data = QByteArray::fromBase64(text.toLatin1(), QByteArray::Base64Encoding);
            } else if (name == u"integer") {
                // Numbers and dates keep their text as written, without surrounding white space;
                // nothing here checks that it parses.
                node = scalar(Kind::Integer, text.trimmed());
            } else if (name == u"real") {
                node = scalar(Kind::Real, text.trimmed());
            } else if (name == u"date") {
                node = scalar(Kind::Date, text.trimmed());
            } else {
                return tree.fail(QStringLiteral("unknown element <%1>").arg(name)), std::nullopt;
            }
            if (!tree.add(std::move(node), key))
                return std::nullopt;
        } else if (token == QXmlStreamReader::EndElement) {
            const QStringView name = xml.name();
            // Ends of keys and scalars were consumed with their content, so the ends that matter
            // here are those of containers. The reader enforces matching tags, so each one closes
            // the node its start tag opened.
            if (name == u"dict" || name == u"array") {
                if (haveKey)
                    return tree.fail(QStringLiteral("a key without a value")), std::nullopt;
                tree.close();
            }
        }
    }
    // Malformed XML and unexpected child elements both end the loop early and are caught here,
    // before a partial root could be returned.
    if (xml.hasError())
        return tree.fail(QStringLiteral("not a property list: %1").arg(xml.errorString())), std::nullopt;
    if (!tree.root())
        return tree.fail(QStringLiteral("no root object")), std::nullopt;
    return std::move(tree.root());
}

// ---- binary ----

class BinaryReader
{
public:
    BinaryReader(const QByteArray &bytes, const PlistLimits &limits, QString &error)
        : m_bytes(bytes), m_tree(limits, error)
    {
    }

    std::optional<PlistNode> read()
    {
        const qint64 size = m_bytes.size();
        // 8 bytes of header and 32 of trailer are the least a file can have; the fixed trailer
        // reads below rely on this.
        if (size < 8 + 32)
            return fail(QStringLiteral("a binary property list too short for its trailer"));
        const qint64 trailer = size - 32;
        m_offsetSize = byteAt(trailer + 6);
        m_refSize = byteAt(trailer + 7);
        m_objectCount = uintAt(trailer + 8, 8);
        const quint64 top = uintAt(trailer + 16, 8);
        m_offsetTable = uintAt(trailer + 24, 8);
        // Objects must end before the trailer; inData and offsetOf measure against this.
        m_dataEnd = trailer;
        if (m_offsetSize < 1 || m_offsetSize > 8 || m_refSize < 1 || m_refSize > 8)
            return fail(QStringLiteral("bad sizes in the binary trailer"));
        // Dividing the space instead of multiplying the count avoids overflow. With the trailer at
        // 68, the table at 60 and 1-byte offsets, at most 8 objects fit. An object count of zero
        // fails too, since top cannot be below it.
        if (m_offsetTable < 8 || m_offsetTable > quint64(trailer)
            || m_objectCount > (quint64(trailer) - m_offsetTable) / m_offsetSize || top >= m_objectCount)
            return fail(QStringLiteral("the binary offset table lies outside the file"));
        // Sized only after the count has been bounded by the file's length.
        m_containerSeen.assign(std::size_t(m_objectCount), false);

        // Each open container remembers its references and how many are done.
        struct Frame {
            QList<quint64> keyRefs;
            QList<quint64> valueRefs;
            qsizetype next = 0;
        };
        std::vector<Frame> frames;
        // Decodes one object and stores it. A container is opened in the tree and gets a frame in
        // the same step, so the two stacks stay level; a scalar is complete at once.
        auto visit = [&](quint64 ref, const QString &key) -> bool {
            Frame frame;
            std::optional<PlistNode> node = object(ref, frame.keyRefs, frame.valueRefs);
            if (!node)
                return false;
            if (node->kind == Kind::Dict || node->kind == Kind::Array) {
                if (!m_tree.open(std::move(*node), key))
                    return false;
                frames.push_back(std::move(frame));
                return true;
            }
            return m_tree.add(std::move(*node), key);
        };
        if (!visit(top, QString()))
            return std::nullopt;
        while (!frames.empty()) {
            Frame &frame = frames.back();
            // All children are done, or there were none, so the frame and its tree node close
            // together.
            if (frame.next >= frame.valueRefs.size()) {
                frames.pop_back();
                m_tree.close();
                continue;
            }
            // Advance before visiting: visit may push a frame and reallocate the vector, after
            // which this reference must not be used.
            const qsizetype i = frame.next++;
            QString key;
            // keyRefs is empty for an array. A dictionary has as many key references as values, so
            // the same index fits both.
            if (!frame.keyRefs.isEmpty()) {
                const std::optional<QString> text = keyText(frame.keyRefs.at(i));
                if (!text)
                    return fail(QStringLiteral("a dictionary key that is not text"));
                key = *text;
            }
            if (!visit(frame.valueRefs.at(i), key))
                return std::nullopt;
        }
        return std::move(m_tree.root());
    }

private:
    std::nullopt_t fail(const QString &reason)
    {
        m_tree.fail(reason);
        return std::nullopt;
    }

    quint8 byteAt(qint64 at) const { return quint8(m_bytes.at(at)); }

    // Reads big-endian: the bytes 01 2C give 300. The caller must have checked the range, and
    // width is at most 8.
    quint64 uintAt(qint64 at, int width) const
    {
        quint64 value = 0;
        for (int i = 0; i < width; ++i)
            value = (value << 8) | byteAt(at + i);
        return value;
    }

    bool inData(quint64 at, quint64 length) const
    {
        // Comparing with the space left avoids a wrapping sum. With m_dataEnd 68 and at 60, a
        // length of 8 passes and 9 fails.
        return at <= quint64(m_dataEnd) && length <= quint64(m_dataEnd) - at;
    }

    std::optional<quint64> offsetOf(quint64 ref) const
    {
        if (ref >= m_objectCount)
            return std::nullopt;
        // The product cannot overflow or leave the table, because read checked that m_objectCount
        // entries fit before the trailer.
        const quint64 offset = uintAt(qint64(m_offsetTable + ref * m_offsetSize), m_offsetSize);
        // The first 8 bytes are the header, so no object can start there.
        if (offset < 8 || offset >= quint64(m_dataEnd))
            return std::nullopt;
        return offset;
    }

    // The length after a marker with low nibble 0xF is an integer object.
    std::optional<quint64> lengthAt(quint8 low, quint64 &at) const
    {
        // On success at points to the first content byte. A low nibble below 0xF is the length
        // itself and leaves at alone. For 0x5F followed by 11 01 00, the marker 0x11 means 2
        // bytes, the length is 256 and at moves on by 3.
        if (low != 0xF)
            return low;
        if (!inData(at, 1))
            return std::nullopt;
        const quint8 marker = byteAt(qint64(at));
        if ((marker & 0xF0) != 0x10 || (marker & 0x0F) > 3)
            return std::nullopt;
        const int width = 1 << (marker & 0x0F);
        if (!inData(at + 1, quint64(width)))
            return std::nullopt;
        const quint64 value = uintAt(qint64(at + 1), width);
        at += 1 + quint64(width);
        return value;
    }

    std::optional<QString> textAt(quint8 high, quint64 at, quint64 count) const
    {
        if (high == 0x5) {
            if (!inData(at, count))
                return std::nullopt;
            return QString::fromUtf8(m_bytes.constData() + at, qsizetype(count));
        }
        // count is in 16-bit units here, so it is bounded before being doubled. Surrogate pairs
        // are copied as two units, just as QString stores them.
        if (count > quint64(m_dataEnd) / 2 || !inData(at, count * 2))
            return std::nullopt;
        QString text(qsizetype(count), Qt::Uninitialized);
        for (quint64 i = 0; i < count; ++i)
            text[qsizetype(i)] = QChar(char16_t(uintAt(qint64(at + 2 * i), 2)));
        return text;
    }

    // Reads a key straight from its object, without making a tree node. One key object may serve
    // many dictionaries.
    std::optional<QString> keyText(quint64 ref) const
    {
        const std::optional<quint64> offset = offsetOf(ref);
        if (!offset)
            return std::nullopt;
        quint64 at = *offset + 1;
        const quint8 marker = byteAt(qint64(*offset));
        const quint8 high = marker >> 4;
        if (high != 0x5 && high != 0x6)
            return std::nullopt;
        const std::optional<quint64> count = lengthAt(marker & 0x0F, at);
        if (!count)
            return std::nullopt;
        return textAt(high, at, *count);
    }

    bool readRefs(quint64 at, quint64 count, QList<quint64> &refs) const
    {
        // Bounding count first keeps the product from overflowing, and limits the reserve below to
        // what the file can hold.
        if (count > quint64(m_dataEnd) / m_refSize || !inData(at, count * m_refSize))
            return false;
        refs.reserve(qsizetype(count));
        for (quint64 i = 0; i < count; ++i)
            refs << uintAt(qint64(at + i * m_refSize), m_refSize);
        return true;
    }

    // Decodes the object behind ref by the high nibble of its marker. Scalars come back complete;
    // containers come back empty with their references in the two lists, for read to follow.
    // Breaking out of the switch leads to the damaged-object failure at the end.
    std::optional<PlistNode> object(quint64 ref, QList<quint64> &keyRefs, QList<quint64> &valueRefs)
    {
        const std::optional<quint64> offset = offsetOf(ref);
        if (!offset)
            return fail(QStringLiteral("an object reference outside the file"));
        const quint8 marker = byteAt(qint64(*offset));
        const quint8 high = marker >> 4, low = marker & 0x0F;
        quint64 at = *offset + 1;
        switch (high) {
        case 0x0:
            if (marker == 0x08 || marker == 0x09)
                return scalar(Kind::Boolean, marker == 0x09 ? QStringLiteral("true") : QStringLiteral("false"));
            break;
        case 0x1: {
            if (low > 4 || !inData(at, 1u << low))
                break;
            const int width = 1 << low;
            // 16-byte integers hold unsigned 64-bit values in their low half.
            if (width == 16)
                return scalar(Kind::Integer, QString::number(uintAt(qint64(at + 8), 8)));
            const quint64 raw = uintAt(qint64(at), width);
            // Only the 8-byte form is signed: one byte FF gives 255, eight bytes FF give -1.
            return scalar(Kind::Integer, width == 8 ? QString::number(qint64(raw)) : QString::number(raw));
        }
        case 0x2:
        case 0x3: {
            const int width = high == 0x3 ? 8 : 1 << low;
            // Reals may have 4 or 8 bytes (markers 0x22 and 0x23); a date must be exactly 0x33.
            if ((high == 0x3 && marker != 0x33) || (width != 4 && width != 8) || !inData(at, quint64(width)))
                break;
            const quint64 raw = uintAt(qint64(at), width);
            const double value = width == 4 ? double(std::bit_cast<float>(quint32(raw))) : std::bit_cast<double>(raw);
            return high == 0x3 ? scalar(Kind::Date, referenceDateText(value)) : scalar(Kind::Real, realText(value));
        }
        case 0x4: {
            const std::optional<quint64> count = lengthAt(low, at);
            if (!count || !inData(at, *count))
                break;
            PlistNode node = container(Kind::Data);
            node.data = m_bytes.mid(qsizetype(at), qsizetype(*count));
            return node;
        }
        case 0x5:
        case 0x6: {
            const std::optional<quint64> count = lengthAt(low, at);
            const std::optional<QString> text = count ? textAt(high, at, *count) : std::nullopt;
            if (!text)
                break;
            return scalar(Kind::String, *text);
        }
        case 0xA:
        case 0xD: {
            // Writers share only scalars: a container used twice would repeat (or loop).
            if (m_containerSeen[ref])
                return fail(QStringLiteral("a container referenced more than once"));
            // Marked before the contents are read, so a container that refers to itself is refused
            // when its own reference is visited.
            m_containerSeen[ref] = true;
            const std::optional<quint64> count = lengthAt(low, at);
            if (!count)
                break;
            if (high == 0xA) {
                if (!readRefs(at, *count, valueRefs))
                    break;
                return container(Kind::Array);
            }
            // All key references come first, then all values. With 1-byte references, 0xD2 at
            // offset 100 has keys at 101 and 102 and values at 103 and 104.
            if (*count > quint64(m_dataEnd) / 2 / m_refSize || !readRefs(at, *count, keyRefs)
                || !readRefs(at + *count * m_refSize, *count, valueRefs))
                break;
            return container(Kind::Dict);
        }
        default:
            break;
        }
        return fail(QStringLiteral("a damaged or unknown object (marker 0x%1)").arg(marker, 2, 16, QLatin1Char('0')));
    }

    // Not copied, so the bytes must outlive the reader.
    const QByteArray &m_bytes;
    TreeBuilder m_tree;
    int m_offsetSize = 0;
    int m_refSize = 0;
    quint64 m_objectCount = 0;
    quint64 m_offsetTable = 0;
    qint64 m_dataEnd = 0;
    std::vector<bool> m_containerSeen;
};

} // namespace

std::optional<PlistNode> parsePropertyList(const QByteArray &bytes, QString *error, const PlistLimits &limits)
{
    // Collected locally because fail keeps an existing text: leftover words in the caller's string
    // would otherwise block the new reason.
    QString reason;
    std::optional<PlistNode> root;
    if (bytes.isEmpty())
        reason = QStringLiteral("the property list is empty");
    else if (bytes.size() > limits.maxBytes)
        reason = QStringLiteral("the property list is larger than %1 bytes").arg(limits.maxBytes);
    else if (bytes.startsWith("bplist00"))
        root = BinaryReader(bytes, limits, reason).read();
    else
        root = parseXml(bytes, limits, reason);
    // *error is written on failure alone; after a success it keeps what the caller had in it.
    if (!root && error)
        *error = reason.isEmpty() ? QStringLiteral("not a property list") : reason;
    return root;
}

} // namespace tagmoor
