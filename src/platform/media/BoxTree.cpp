/*
 * Finds boxes by type, path or address and lists them parents first. The pointers handed out refer
 * to boxes owned by this tree and must not be used after it is gone.
 */
#include "platform/media/BoxTree.h"

namespace tagmoor::media {

const Box *BoxTree::root(const QByteArray &type) const
{
    for (const Box &b : m_roots)
        if (b.type == type)
            return &b;
    return nullptr;
}

const Box *BoxTree::find(const QByteArray &path) const
{
    // "moov/udta/meta" looks up the root "moov" and passes "udta/meta" to Box::find(); without a
    // slash the root itself is the answer.
    const int slash = path.indexOf('/');
    const Box *top = root(slash < 0 ? path : path.left(slash));
    if (!top || slash < 0)
        return top;
    return top->find(path.mid(slash + 1));
}

namespace {
bool collectAncestry(const Box &at, const Box *target, QList<const Box *> &chain)
{
    chain.append(&at);
    // Compares addresses, not contents, so a copy of a box is not found.
    if (&at == target)
        return true;
    for (const Box &c : at.children)
        if (collectAncestry(c, target, chain))
            return true;
    // Target is not below this box, so it leaves the chain before the next sibling is tried.
    chain.removeLast();
    return false;
}

void flatten(const Box &at, QList<const Box *> &out)
{
    out.append(&at);
    for (const Box &c : at.children)
        flatten(c, out);
}
} // namespace

QList<const Box *> BoxTree::ancestry(const Box *target) const
{
    QList<const Box *> chain;
    for (const Box &b : m_roots)
        if (collectAncestry(b, target, chain))
            return chain;
    return {};
}

QList<const Box *> BoxTree::flattened() const
{
    QList<const Box *> out;
    for (const Box &b : m_roots)
        flatten(b, out);
    return out;
}

} // namespace tagmoor::media
