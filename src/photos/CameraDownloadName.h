#pragma once
// The local file name of a downloaded camera item.

#include <QString>

#include <optional>

namespace tagmoor {

// The item's own name when it can stand as one file name in the storage folder;
// nothing for "", ".", "..", and names with "/" or NUL (a device chooses its names).
std::optional<QString> downloadFileName(const QString &deviceName);

} // namespace tagmoor
