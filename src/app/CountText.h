#pragma once
// "1 file", "3 files": a count with the noun in the right number.

#include <QString>

namespace tagmoor {

inline QString countText(qsizetype count, const QString &one, const QString &many)
{
    return QStringLiteral("%1 %2").arg(count).arg(count == 1 ? one : many);
}

} // namespace tagmoor
