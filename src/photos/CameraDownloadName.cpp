/*
 * Passes a device's name through unchanged or refuses it whole, so two different names never
 * become the same one.
 */
#include "photos/CameraDownloadName.h"

namespace tagmoor {

std::optional<QString> downloadFileName(const QString &deviceName)
{
    if (deviceName.isEmpty() || deviceName == QLatin1String(".") || deviceName == QLatin1String("..") ||
        deviceName.contains(QLatin1Char('/')) || deviceName.contains(QChar(0)))
        return std::nullopt;
    return deviceName;
}

} // namespace tagmoor
