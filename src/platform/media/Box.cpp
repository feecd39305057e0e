/*
 * Looks boxes up by scanning direct children in order, with find() calling child() once per path
 * part. The pointers returned point into the tree, so changing its child lists can invalidate
 * them.
 */
#include "platform/media/Box.h"

#include "platform/media/MetadataItem.h"

namespace tagmoor::media {

QString Box::typeName() const
{
    return escapeFourCC(type);
}

const Box *Box::child(const QByteArray &childType) const
{
    for (const Box &c : children)
        if (c.type == childType)
            return &c;
    return nullptr;
}

QList<const Box *> Box::childrenOfType(const QByteArray &childType) const
{
    QList<const Box *> out;
    for (const Box &c : children)
        if (c.type == childType)
            out.append(&c);
    return out;
}

const Box *Box::find(const QByteArray &path) const
{
    const Box *at = this;
    for (const QByteArray &part : path.split('/')) {
        if (part.isEmpty())
            continue;
        // Commits to the first match at each step: "trak/mdia" never tries a second 'trak'.
        at = at->child(part);
        if (!at)
            return nullptr;
    }
    return at;
}

} // namespace tagmoor::media
