/*
 * Adds files to the browser's item list, classed by extension alone, and removes them by row.
 */
#include "photos/PhotoEntries.h"

#include "model/FileTypes.h"
#include "platform/NativePath.h"

#include <QFileInfo>

#include <algorithm>

namespace tagmoor::photos {

void addEntries(Entries &items, const QStringList &paths)
{
    for (const QString &path : paths) {
        if (path.isEmpty())
            continue;
        IKImageItemPtr entry = makeImageItem();
        const QString extension = pathExtension(path);
        // The image table wins: an extension known to both tables, or to neither, becomes "Image".
        if (GetDragImageType(extension) < 0 && GetViedoType(extension) >= 0)
            entry->setFileType(QStringLiteral("Movie"));
        else
            entry->setFileType(QStringLiteral("Image"));
        entry->setFileName(displayPath(QFileInfo(path).fileName()));
        entry->setFilePath(path);
        items.push_back(std::move(entry));
    }
}

QList<int> validSelection(const QList<int> &selection, size_t count)
{
    QList<int> rows;
    for (int row : selection)
        if (row >= 0 && size_t(row) < count)
            rows << row;
    // Sorting must come first, because std::unique drops only neighbouring duplicates: 3, 1, 3
    // becomes 1, 3.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void removeEntries(Entries &items, const QList<int> &selection)
{
    const QList<int> rows = validSelection(selection, items.size());
    // Erases from the highest row down, so the rows still to go keep their positions. A repeated
    // row would take a neighbour with it, hence the distinct list.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it)
        items.erase(items.begin() + *it);
}

} // namespace tagmoor::photos
