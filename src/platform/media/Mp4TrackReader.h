#pragma once
// Tracks and duration of an ISO base media / QuickTime file from its box tree:
// tkhd (ID, display matrix, size), mdhd (time scale, language), hdlr (media
// type), stsd sample entries (media sub-type, colour, audio format), and the
// stts/stsz tables for frame rate and data rate. Sample data is never read.

#include "platform/media/BoxTree.h"

#include <QDateTime>

#include "platform/media/ByteSource.h"
#include "platform/media/MediaTime.h"
#include "platform/media/MediaTrack.h"

namespace tagmoor::media {

class Mp4TrackReader
{
public:
    // The movie duration from mvhd (falling back to the longest track), invalid without one.
    static MediaTime duration(const ByteSource &source, const BoxTree &tree);
    // The creation time of mvhd (seconds since 1904 in UTC), invalid when zero or absent.
    static QDateTime creationDate(const ByteSource &source, const BoxTree &tree);
    // Every 'trak' of moov in file order.
    static QList<MediaTrack> tracks(const ByteSource &source, const BoxTree &tree);
    // One format description from a sample entry box (child of 'stsd').
    static FormatDescription describeSampleEntry(const ByteSource &source, const Box &entry);
};

} // namespace tagmoor::media
