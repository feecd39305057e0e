#pragma once
// The small picture of a photo for the browser's tiles: decoded at a reduced
// scale where the format allows (JPEG), upright, at most side pixels on its
// longer side. Safe on any thread.

#include <QImage>
#include <QString>

namespace tagmoor::photos {

// A null image when the file is no picture this system decodes.
QImage photoThumbnail(const QString &path, int side);

} // namespace tagmoor::photos
