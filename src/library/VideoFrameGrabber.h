#pragma once
// One still frame of a video file, decoded with FFmpeg and scaled down, for
// thumbnails. Reads only as far as the first decodable picture.

#include <QImage>
#include <QString>

namespace tagmoor::library {

// The first picture of the file's best video stream, scaled to fit maxSide × maxSide
// (aspect kept); a null image when the file has no decodable video.
QImage grabVideoFrame(const QString &path, int maxSide);

} // namespace tagmoor::library
