#pragma once
// The libavformat demuxer that a file's first bytes name beyond doubt, so that
// opening it skips the probe over every demuxer (which, for an MP3 with a
// large ID3 tag, reads and tests the tag's bytes many times over).

#include "platform/media/ByteSource.h"

namespace tagmoor::media {

// "flac", "ogg" or "mp3" (MPEG audio frames, after an ID3v2 tag or not);
// nullptr when the bytes say nothing certain and the probe must decide.
const char *demuxerForContent(const ByteSource &source);

} // namespace tagmoor::media
