#pragma once
// The pixel size of a JPEG read from its frame header (SOF), without the image
// plugin: a cover's size costs a walk over a few marker segments.

#include <QByteArrayView>
#include <QSize>
#include <optional>

namespace tagmoor {

// The size of a plain JPEG: well-formed segments from SOI up to the first scan,
// one 8-bit baseline, extended or progressive frame of 1 or 3 components, and
// no APP1 segment (its Exif orientation would turn the picture). Nothing for
// every other file, whether broken or not; the image plugin then decides. For
// the files it answers, the plugin's header reading succeeds with this size.
std::optional<QSize> plainJpegFrameSize(QByteArrayView bytes);

} // namespace tagmoor
