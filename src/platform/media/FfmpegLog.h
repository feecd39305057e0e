#pragma once
// FFmpeg's own messages (damaged boxes, decoder complaints) go to the debug
// level of the media log category instead of straight to stderr.

namespace tagmoor::media {

// Installs the log callback once; safe to call from any thread, any number of times.
void routeFfmpegLog();

} // namespace tagmoor::media
