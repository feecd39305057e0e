#pragma once
// Still frames written as JPEG files.

#include <QImage>
#include <QString>

namespace tagmoor::videotools {

inline constexpr int kFrameJpegQuality = 90;

// Encodes image as JPEG into a temporary file beside path and renames it into
// place; false (nothing left behind) when encoding or writing fails.
bool writeJpegAtomically(const QImage &image, const QString &path, int quality = kFrameJpegQuality);

} // namespace tagmoor::videotools
