#pragma once
// What an export needs to know about a source file: libavformat's probe of it
// (MediaProbe) with libavformat's own analysis budget, and a failure where it
// holds no audio or video stream.

#include "platform/media/MediaProbe.h"

namespace tagmoor::media {

// The probe of the file at path; a file probed before and unchanged since (same
// inode, size, modification and change times) gets the earlier answer.
ProbedSource probeSource(const QString &path);

} // namespace tagmoor::media
