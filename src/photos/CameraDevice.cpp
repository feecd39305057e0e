/*
 * Sorts device files into pictures, movies and files to leave out: a media MIME type decides
 * alone, and the name's extension counts only where the driver gave no usable type.
 */
#include "photos/CameraDevice.h"

#include "model/FileTypes.h"

namespace tagmoor {

namespace {

bool hasMediaType(const CameraFile &file)
{
    return file.mimeType.startsWith(QLatin1String("image/"), Qt::CaseInsensitive) ||
           file.mimeType.startsWith(QLatin1String("video/"), Qt::CaseInsensitive);
}

// Drivers that do not know a type say so: "unknown/unknown", "application/x-unknown", "application/octet-stream".
bool hasNoType(const CameraFile &file)
{
    return file.mimeType.isEmpty() || file.mimeType.contains(QLatin1String("unknown"), Qt::CaseInsensitive) ||
           file.mimeType.contains(QLatin1String("octet-stream"), Qt::CaseInsensitive);
}

} // namespace

bool isListedCameraFile(const CameraFile &file)
{
    if (hasMediaType(file))
        return true;
    // A definite other type, such as text/plain, keeps a file out even when its name has a picture
    // extension.
    return hasNoType(file) && (isImageFile(file.name) || isVideoFile(file.name));
}

bool isMovieCameraFile(const CameraFile &file)
{
    if (hasMediaType(file))
        return file.mimeType.startsWith(QLatin1String("video/"), Qt::CaseInsensitive);
    // A name found in both tables counts as a picture.
    return !isImageFile(file.name) && isVideoFile(file.name);
}

bool CameraDeviceItem::isMovie() const
{
    return isMovieCameraFile(m_file);
}

} // namespace tagmoor
