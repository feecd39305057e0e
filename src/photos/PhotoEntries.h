#pragma once
// The photo browser's side of the item list: the immediate add of chosen and
// dropped files, the clear commands and the browser's selection.

#include "model/IKImageItem.h"

#include <QList>
#include <QStringList>

#include <vector>

namespace tagmoor::photos {

using Entries = std::vector<IKImageItemPtr>;

// Adds one entry per path: fileType "Movie" for the video table's extensions,
// "Image" for everything else; fileName and filePath set, nothing read.
void addEntries(Entries &items, const QStringList &paths);

// Removes the entries at the selected positions (out-of-range ones ignored).
void removeEntries(Entries &items, const QList<int> &selection);

// The selection as ascending, distinct positions that exist in items.
QList<int> validSelection(const QList<int> &selection, size_t count);

} // namespace tagmoor::photos
