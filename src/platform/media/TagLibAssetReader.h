#pragma once
// Metadata items of audio files through TagLib and our chunk readers:
// MP3/TTA/WAV/AIFF ID3v2 frames as "id3/...", AIFF and WAV text as
// "caaf/info-<key>", and the tags of Ogg, Opus, FLAC, WMA, APE, WavPack, MPC...
// under the ID3 identifiers of the same meaning. Pictures become "id3/APIC".

#include "platform/media/MediaTrack.h"
#include "platform/media/MetadataItem.h"

#include <optional>

namespace tagmoor::media {

struct TagReadResult {
    bool recognised = false;   // TagLib (or our chunk reader) knows the format
    QString family;            // "id3", "aiff", "wav", "flac", "ogg", "asf", "ape", ...
    MetadataItemList items;
    // The audio track as TagLib's properties describe it (when libavformat cannot).
    std::optional<MediaTrack> audioTrack;
    MediaTime duration = MediaTime::invalid();
};

class ByteSource;

// source: the file already opened by the caller, read through instead of opening it again.
TagReadResult readAudioTags(const QString &path, const ByteSource *source = nullptr);

// "caaf/info-<key>" with the key percent-escaped ("track number" → "info-track%20number").
MetadataItem audioInfoItem(const QString &key, const QString &value);

} // namespace tagmoor::media
