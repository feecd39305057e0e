#pragma once
// Where the audio of an MP3 file lies between its tags (ID3v2 at the start;
// ID3v1, Lyrics3, Lyrics3 v2 and MusicMatch at the end), as id3lib finds
// them. The file is read through a buffered pread reader: only the tag
// regions are read, with no seek per byte.

#include <QtGlobal>

namespace tagmoor::media {

struct Id3AudioSpan {
    quint64 start = 0;  // bytes of the tags before the audio
    quint64 length = 0; // bytes of audio
};

// fd: an open regular file of size bytes; its offset is left unchanged. Past
// 4 GiB (the limit of id3lib's positions) only the tag at the start is found.
Id3AudioSpan id3AudioSpan(int fd, quint64 size);

} // namespace tagmoor::media
