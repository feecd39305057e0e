#pragma once
// The box tree of a whole file: its top-level boxes with their descendants,
// and the faults met while reading it. Made by BoxReader; the writing side
// walks it to find the boxes it replaces and the sizes it must patch.

#include "platform/media/Box.h"

#include <QStringList>

namespace tagmoor::media {

class BoxTree
{
public:
    BoxTree() = default;
    BoxTree(QList<Box> roots, QStringList errors, qint64 sourceSize)
        : m_roots(std::move(roots)), m_errors(std::move(errors)), m_sourceSize(sourceSize) {}

    const QList<Box> &roots() const { return m_roots; }
    // Faults met while reading (damaged sizes, too deep, too many boxes); empty for a sound file.
    const QStringList &errors() const { return m_errors; }
    bool isSound() const { return m_errors.isEmpty(); }
    qint64 sourceSize() const { return m_sourceSize; }
    // The file's major brand from 'ftyp' ("qt  ", "isom", "M4A "), empty without one.
    QByteArray majorBrand() const { return m_majorBrand; }
    void setMajorBrand(QByteArray brand) { m_majorBrand = std::move(brand); }

    // First top-level box of that type, or null.
    const Box *root(const QByteArray &type) const;
    // First box down a '/'-separated path from the top ("moov/udta/meta/ilst"), or null.
    const Box *find(const QByteArray &path) const;
    // The boxes enclosing target from the top level down, target last; empty if target is not in this tree.
    QList<const Box *> ancestry(const Box *target) const;
    // Every box in file order (depth first), for visitors.
    QList<const Box *> flattened() const;

private:
    QList<Box> m_roots;
    QStringList m_errors;
    qint64 m_sourceSize = 0;
    QByteArray m_majorBrand;
};

} // namespace tagmoor::media
