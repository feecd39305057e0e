#pragma once
// The set side of the audio file services for FLAC files: the information
// dictionary becomes Vorbis comments and the album artwork a PICTURE block,
// written through TagLib into a temporary copy that then replaces the file.
// Reading goes through the media layer's reader, so what is set reads back
// under the same dictionary keys.

#include "platform/media/AudioFile.h"

#include <memory>

namespace tagmoor::media {

// Makes AudioFile::open(path, ReadWrite) return a writable file for FLAC files.
// Call once at start-up.
void installAudioFileWriters();

// A writable FLAC file, or null when path is no FLAC file.
std::unique_ptr<AudioFile> openWritableFlac(const QString &path);

} // namespace tagmoor::media
