#pragma once
// A bounded property list reader (XML or binary "bplist00"). It never
// recurses and checks every object before it is used: a file over the size
// cap, nesting deeper than the depth bound, more nodes than the node cap, an
// object outside the file or a dictionary key that is not text make the whole
// list unreadable, with a reason.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tagmoor {

struct PlistNode {
    enum class Kind { Dict, Array, String, Data, Integer, Real, Boolean, Date };
    Kind kind = Kind::String;
    QString text;       // String: the text; Integer, Real, Boolean, Date: the value as text
    QByteArray data;    // Data: the bytes
    QStringList keys;   // Dict: the keys, in file order, one per child
    QList<PlistNode> children;
};

struct PlistLimits {
    qint64 maxBytes = 256ll * 1024 * 1024;
    int maxDepth = 32;          // the root is depth 1
    qint64 maxNodes = 4'000'000;
};

// The root node; nullopt (and the reason in *error) when the bytes are not a
// property list within the limits.
std::optional<PlistNode> parsePropertyList(const QByteArray &bytes, QString *error = nullptr,
                                           const PlistLimits &limits = {});

} // namespace tagmoor
