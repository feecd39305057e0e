#pragma once
// The plan of a rename run: for each item, in row order, its path now and its
// path after the run, computed before anything moves. Names are made safe;
// a name equal to the current one leaves the file alone; a name that is
// taken (on disk or by an earlier item of the plan) gets the next free
// number ("Trip 2", "Trip 3", ...). Files stay in their folders.

#include "batch/RenameSettings.h"
#include "model/IKImageItem.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

namespace tagmoor::batch {

struct RenameStep {
    IKImageItemPtr item;
    QString from;   // the item's file now
    QString to;     // its path after the run; equals from when it keeps its name
    QString error;  // why the item cannot be renamed (then to is empty)
    bool moves() const { return error.isEmpty() && from != to; }
};

using RenamePlan = QList<RenameStep>;

// The creation date of a file, for camera dates of items without one.
using CreationDateLookup = std::function<QDateTime(const QString &path)>;

RenamePlan planRename(const QList<IKImageItemPtr> &items, const RenameSettings &settings,
                      const CreationDateLookup &creationDate);

} // namespace tagmoor::batch
