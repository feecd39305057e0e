#pragma once
// Format description of one sample entry (child of 'stsd'): the media
// sub-type as the stream description names it ("avc1", "aac ", ".mp3",
// "lpcm"...), colour from 'colr', audio format from the sound description and
// its 'esds' / codec boxes.

#include "platform/media/Box.h"
#include "platform/media/ByteSource.h"
#include "platform/media/MediaTrack.h"

namespace tagmoor::media {

FormatDescription describeEntry(const ByteSource &source, const Box &entry);
// Coded width and height of a visual sample entry (0 × 0 when not visual).
QSizeF sampleEntrySize(const ByteSource &source, const Box &entry);

// Media sub-type of an MPEG-4 audio stream from the 'esds' payload (after its
// box header): "aac ", "aach", "aacp", "aace", "aacl", ".mp3", "ac-3"...; empty when unknown.
// framesPerPacket receives the frame count per packet where the config tells.
// channels and sampleRate receive the AudioSpecificConfig's values when it has them (else unchanged).
QString mpeg4AudioSubType(const QByteArray &esdsPayload, int *framesPerPacket = nullptr, int *channels = nullptr,
                          double *sampleRate = nullptr);

} // namespace tagmoor::media
