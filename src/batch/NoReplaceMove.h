#pragma once
// Moves a file to a new path without ever replacing what stands there. Within
// one file system this is one no-replace rename; across file systems the file
// is copied beside the target (content, mode, extended attributes, access and
// modification times, creation date), put in place without replacing, and
// only then removed at its old path.

#include <QString>

namespace tagmoor::batch {

struct MoveOutcome {
    enum Status { Moved, TargetExists, Failed };
    Status status = Failed;
    QString error; // why it failed; empty when moved
    bool moved() const { return status == Moved; }
};

MoveOutcome moveWithoutReplacing(const QString &from, const QString &to);

// The cross-file-system path on its own (moveWithoutReplacing takes it on EXDEV).
MoveOutcome copyThenRemove(const QString &from, const QString &to);

} // namespace tagmoor::batch
