#pragma once
// A photo's record as the media records are listed: name, size, pixel size,
// camera, descriptive texts, capture date and position from image 0.

#include "model/IKImageItem.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tagmoor::photos {

// The record of the photo at path, or nullptr when it is no readable image.
IKImageItemPtr readPhotoRecord(const QString &path, std::optional<QDateTime> creationDate,
                               std::optional<QDateTime> modificationDate);

} // namespace tagmoor::photos
