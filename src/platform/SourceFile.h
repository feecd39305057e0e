#pragma once
// Whether a path may be read as a source: a regular file the user can read
// (a link is followed to one). Devices, pipes, sockets, folders and the
// kernel's files (/proc, /sys, /dev) are refused.

#include <QString>

namespace tagmoor {

// Empty when path can be read as a source, else the reason ("not a regular file", ...).
QString sourceFileProblem(const QString &path);
// The same for a path that exists; empty for one that does not (the caller
// then reads it as missing).
QString existingSourceFileProblem(const QString &path);

} // namespace tagmoor
