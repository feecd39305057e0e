/*
 * Builds MediaTrack records and movie-level times from the box tree and the payloads of its header
 * and table boxes. tracks reads the movie header once and passes it to readTrack for each 'trak',
 * because track durations and edits count in the movie's time scale while sample tables count in
 * the media's own. duration tries the cheap headers first and builds all tracks only as a last
 * resort. No results are kept, so each call reads its boxes again.
 */
#include "platform/media/Mp4TrackReader.h"

#include "platform/media/BoxLayout.h"
#include "platform/media/ColorNames.h"
#include "platform/media/Mp4SampleEntry.h"
#include "platform/media/TextDecoding.h"

namespace tagmoor::media {

namespace {
using text::be16;
using text::be32;
using text::be64;

// Sample-size tables beyond this are sampled, not read whole.
constexpr qint64 kMaxTableBytes = 16 * 1024 * 1024;

QByteArray payload(const ByteSource &source, const Box *box, qint64 max = 4096)
{
    return box ? source.bytesAt(box->payloadOffset(), box->payloadSize(), max) : QByteArray();
}

// Zero in either field means the value is missing or unknown, and callers test for that before
// dividing or building a time.
struct MovieHeader {
    quint32 timescale = 0;
    quint64 duration = 0;
};

MovieHeader movieHeader(const ByteSource &source, const BoxTree &tree)
{
    MovieHeader h;
    const QByteArray p = payload(source, tree.find("moov/mvhd"));
    if (p.size() < 20)
        return h;
    // Version 1 widens the two dates and the duration to 64 bits, which moves the time scale from
    // 12 to 20 and the duration from 16 to 24.
    if (p[0] == 1) {
        h.timescale = be32(p, 20);
        h.duration = be64(p, 24);
    } else {
        h.timescale = be32(p, 12);
        h.duration = be32(p, 16);
    }
    // All ones is the mark for an unknown duration. Mapping it to 0 leaves callers a single case
    // to test.
    if (h.duration == 0xFFFFFFFFu || h.duration == ~quint64(0))
        h.duration = 0;
    return h;
}

// The cast to signed matters: rotated or mirrored matrices hold negative values, and 0xFFFF0000
// must give -1.0.
double fixed1616(quint32 v) { return double(qint32(v)) / 65536.0; }

// Totals of an 'stts' table, with ticks in the media time scale.
struct TableSums {
    quint64 samples = 0;
    quint64 ticks = 0;
};

TableSums timeToSample(const ByteSource &source, const Box *stts)
{
    TableSums sums;
    if (!stts)
        return sums;
    const QByteArray p = payload(source, stts, kMaxTableBytes);
    const quint32 count = be32(p, 4);
    // Each entry is a run of samples sharing one duration: 300 samples of 1001 ticks add 300300
    // ticks. The loop ends at the declared count or at the last whole entry read, whichever comes
    // first.
    for (quint32 i = 0; i < count && 8 + qsizetype(i) * 8 + 8 <= p.size(); ++i) {
        const quint32 n = be32(p, 8 + i * 8);
        const quint32 delta = be32(p, 12 + i * 8);
        sums.samples += n;
        // Widened before multiplying, as a long run can overflow 32 bits.
        sums.ticks += quint64(n) * delta;
    }
    return sums;
}

// Total bytes of the track's samples from 'stsz' (or 'stz2' with 8/16-bit fields).
quint64 sampleBytes(const ByteSource &source, const Box *stbl)
{
    if (!stbl)
        return 0;
    if (const Box *stsz = stbl->child("stsz")) {
        const QByteArray head = payload(source, stsz, 12);
        const quint32 uniform = be32(head, 4);
        const quint32 count = be32(head, 8);
        // A nonzero common size means no table follows, so the total is a plain product.
        if (uniform)
            return quint64(uniform) * count;
        // The table starts 12 bytes into the payload. Entries are limited by both the declared
        // count and the space in the box, and a box too short for its header gives a negative
        // number here.
        const qint64 available = std::min<qint64>((stsz->payloadSize() - 12) / 4, count);
        if (available <= 0)
            return 0;
        const qint64 toRead = std::min<qint64>(available, kMaxTableBytes / 4);
        const QByteArray t = source.bytesAt(stsz->payloadOffset() + 12, toRead * 4, kMaxTableBytes);
        quint64 sum = 0;
        const qint64 got = t.size() / 4;
        for (qint64 i = 0; i < got; ++i)
            sum += be32(t, i * 4);
        // A huge table is extrapolated from the part read.
        return got > 0 && got < qint64(count) ? quint64(double(sum) / double(got) * double(count)) : sum;
    }
    return 0;
}

MediaType mediaTypeOf(const QByteArray &handler)
{
    if (isVisualSampleEntryHandler(handler))
        return MediaType::Video;
    if (isSoundSampleEntryHandler(handler))
        return MediaType::Audio;
    return MediaType::Other;
}

// Fills one track step by step. A missing or short box leaves its fields at their defaults rather
// than failing the track, so a damaged 'trak' still yields an entry.
MediaTrack readTrack(const ByteSource &source, const Box &trak, const MovieHeader &movie)
{
    MediaTrack track;
    const Box *mdia = trak.child("mdia");
    track.mediaType = mediaTypeOf(mdia ? mdia->handlerType : QByteArray());

    quint64 trackDuration = 0;
    const QByteArray tkhd = payload(source, trak.child("tkhd"));
    // 84 bytes is the full version 0 layout and 96 the version 1 layout, so the fixed offsets
    // below stay inside the payload.
    if (tkhd.size() >= 84 && (tkhd[0] != 1 || tkhd.size() >= 96)) {
        const bool v1 = tkhd[0] == 1;
        const qsizetype base = v1 ? 12 : 0;  // v1 widens the two dates and the duration
        track.trackID = int(be32(tkhd, v1 ? 20 : 12));
        trackDuration = v1 ? be64(tkhd, 28) : be32(tkhd, 20);
        if (trackDuration == 0xFFFFFFFFu || trackDuration == ~quint64(0))
            trackDuration = 0;
        const qsizetype m = 40 + base;
        // The file stores nine values in rows of three. The third of each row is skipped, which is
        // why the offsets jump from 4 to 12 and from 16 to 24.
        track.preferredTransform = QTransform(fixed1616(be32(tkhd, m)), fixed1616(be32(tkhd, m + 4)),
                                              fixed1616(be32(tkhd, m + 12)), fixed1616(be32(tkhd, m + 16)),
                                              fixed1616(be32(tkhd, m + 24)), fixed1616(be32(tkhd, m + 28)));
        track.naturalSize = QSizeF(fixed1616(be32(tkhd, m + 36)), fixed1616(be32(tkhd, m + 40)));
    }

    quint32 mediaScale = 0;
    quint64 mediaDuration = 0;
    const QByteArray mdhd = payload(source, mdia ? mdia->child("mdhd") : nullptr);
    // The language is the last field read, ending at byte 22 in version 0 and at 34 in version 1.
    if (mdhd.size() >= 22 && (mdhd[0] != 1 || mdhd.size() >= 34)) {
        const bool v1 = mdhd[0] == 1;
        mediaScale = be32(mdhd, v1 ? 20 : 12);
        mediaDuration = v1 ? be64(mdhd, 24) : be32(mdhd, 16);
        const quint16 lang = be16(mdhd, v1 ? 32 : 20);
        // Zero is the old Macintosh language code for English; other values go to the
        // packed-letter decoder.
        track.languageCode = lang == 0 ? QStringLiteral("eng") : text::packedLanguage(lang);
    }

    const Box *stbl = mdia ? mdia->find("minf/stbl") : nullptr;
    if (const Box *stsd = stbl ? stbl->child("stsd") : nullptr)
        for (const Box &entry : stsd->children)
            track.formatDescriptions.append(Mp4TrackReader::describeSampleEntry(source, entry));

    const TableSums stts = timeToSample(source, stbl ? stbl->child("stts") : nullptr);
    // The summed sample durations are preferred to the header's. With 300 samples, 300300 ticks
    // and a scale of 30000, this gives 10.01 seconds and 29.97 frames per second.
    const quint64 ticks = stts.ticks ? stts.ticks : mediaDuration;
    if (mediaScale && ticks) {
        const double seconds = double(ticks) / mediaScale;
        if (stts.samples)
            track.nominalFrameRate = float(double(stts.samples) / seconds);
        const quint64 bytes = sampleBytes(source, stbl);
        if (bytes)
            track.estimatedDataRate = float(double(bytes) * 8.0 / seconds);
    }
    if (!track.formatDescriptions.isEmpty()) {
        const FormatDescription &fd = track.formatDescriptions.first();
        // For PCM the format gives the rate exactly, so it replaces the table-based estimate:
        // 48000 * 2 * 16 = 1536000 bits per second.
        if (track.mediaType == MediaType::Audio && fd.mediaSubType == QLatin1String("lpcm") && fd.sampleRate > 0)
            track.estimatedDataRate = float(fd.sampleRate * fd.channelsPerFrame * fd.bitsPerChannel);
        // 'stsd' and its first child are known to exist here, because the format descriptions were
        // made from those children.
        if (track.mediaType == MediaType::Video && track.naturalSize.isEmpty())
            track.naturalSize = sampleEntrySize(source, stbl->child("stsd")->children.first());
    }

    // Each duration is paired with its own scale: 'tkhd' counts movie ticks, 'mdhd' counts media
    // ticks.
    if (trackDuration && movie.timescale)
        track.timeRange.duration = MediaTime{qint64(std::min<quint64>(trackDuration, INT64_MAX)), qint32(movie.timescale)};
    else if (mediaDuration && mediaScale && mediaScale <= INT32_MAX)
        track.timeRange.duration = MediaTime{qint64(std::min<quint64>(mediaDuration, INT64_MAX)), qint32(mediaScale)};

    // An initial empty edit delays the track's start.
    const QByteArray elst = payload(source, trak.find("edts/elst"), 64);
    if (elst.size() >= 20 && movie.timescale && movie.timescale <= INT32_MAX) {
        const bool v1 = elst[0] == 1;
        if (be32(elst, 4) >= 1) {
            const quint64 segment = v1 ? be64(elst, 8) : be32(elst, 8);
            const qint64 mediaTime = v1 ? qint64(be64(elst, 16)) : qint32(be32(elst, 12));
            // A media time of -1 marks an empty edit. Its length is in movie ticks, so 500 at a
            // scale of 1000 starts the track half a second late. Only the first entry is looked
            // at.
            if (mediaTime == -1 && segment < quint64(INT32_MAX))
                track.timeRange.start = MediaTime{qint64(segment), qint32(movie.timescale)};
        }
    }
    return track;
}
} // namespace

MediaTime Mp4TrackReader::duration(const ByteSource &source, const BoxTree &tree)
{
    const MovieHeader h = movieHeader(source, tree);
    // MediaTime is built with a 32-bit signed scale, so a larger one is refused instead of turning
    // negative.
    if (h.timescale && h.timescale <= INT32_MAX && h.duration && h.duration < quint64(INT64_MAX))
        return MediaTime{qint64(h.duration), qint32(h.timescale)};
    // Fragmented files: the fragment duration, else the longest track.
    const QByteArray mehd = payload(source, tree.find("moov/mvex/mehd"));
    if (h.timescale && h.timescale <= INT32_MAX && mehd.size() >= 8) {
        const quint64 d = mehd[0] == 1 ? be64(mehd, 4) : be32(mehd, 4);
        if (d && d < quint64(INT64_MAX))
            return MediaTime{qint64(d), qint32(h.timescale)};
    }
    MediaTime longest = MediaTime::invalid();
    // Tracks are measured by their end, so a delayed start counts too. compare is used because
    // tracks may have different time scales.
    for (const MediaTrack &t : tracks(source, tree))
        if (t.timeRange.duration.isValid() && t.timeRange.duration.value > 0
            && (!longest.isValid() || compare(t.timeRange.end(), longest) > 0))
            longest = t.timeRange.end();
    return h.timescale ? longest : (longest.isValid() ? longest : MediaTime::invalid());
}

QDateTime Mp4TrackReader::creationDate(const ByteSource &source, const BoxTree &tree)
{
    const QByteArray p = payload(source, tree.find("moov/mvhd"));
    if (p.size() < 12)
        return {};
    const quint64 seconds = p[0] == 1 ? be64(p, 4) : be32(p, 4);
    constexpr qint64 k1904To1970 = 2082844800;
    // Values up to the 1970 epoch, zero included, count as no date, as do those more than ten
    // billion seconds (about 317 years) after it. For example 3786912000 - 2082844800 =
    // 1704067200, the start of 2024.
    if (seconds <= quint64(k1904To1970) || seconds > quint64(k1904To1970) + 10'000'000'000ull)
        return {};
    return QDateTime::fromSecsSinceEpoch(qint64(seconds) - k1904To1970, Qt::UTC);
}

QList<MediaTrack> Mp4TrackReader::tracks(const ByteSource &source, const BoxTree &tree)
{
    QList<MediaTrack> out;
    const Box *moov = tree.root("moov");
    if (!moov)
        return out;
    const MovieHeader movie = movieHeader(source, tree);
    for (const Box &c : moov->children)
        if (c.type == "trak")
            out.append(readTrack(source, c, movie));
    return out;
}

FormatDescription Mp4TrackReader::describeSampleEntry(const ByteSource &source, const Box &entry)
{
    return describeEntry(source, entry);
}

} // namespace tagmoor::media
