#include "photos/CameraDevice.h"

#include "model/FileTypes.h"

namespace tagmoor {

namespace {

// Drivers that do not know a type say "unknown/unknown" or "application/octet-stream".
bool hasMediaType(const CameraFile &file)
{
    return file.mimeType.startsWith(QLatin1String("image/"), Qt::CaseInsensitive) ||
           file.mimeType.startsWith(QLatin1String("video/"), Qt::CaseInsensitive);
}

bool hasNoType(const CameraFile &file)
{
    return file.mimeType.isEmpty() || file.mimeType.startsWith(QLatin1String("unknown"), Qt::CaseInsensitive) ||
           file.mimeType.compare(QLatin1String("application/octet-stream"), Qt::CaseInsensitive) == 0;
}

} // namespace

bool isListedCameraFile(const CameraFile &file)
{
    if (hasMediaType(file))
        return true;
    return hasNoType(file) && (isImageFile(file.name) || isVideoFile(file.name));
}

bool isMovieCameraFile(const CameraFile &file)
{
    if (hasMediaType(file))
        return file.mimeType.startsWith(QLatin1String("video/"), Qt::CaseInsensitive);
    return !isImageFile(file.name) && isVideoFile(file.name);
}

bool CameraDeviceItem::isMovie() const
{
    return isMovieCameraFile(m_file);
}

} // namespace tagmoor
