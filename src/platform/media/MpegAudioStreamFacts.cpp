#include "platform/media/MpegAudioStreamFacts.h"

#include "platform/media/MpegAudioHeader.h"

#include <QByteArray>
#include <cstring>
#include <optional>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/mathematics.h>
}

namespace tagmoor::media {

namespace {

// Frames are compared over this much sound and this many bytes at least; the
// analysis (one second at most, in packets of 1 KiB) stops well before.
constexpr int kCheckedSeconds = 3;
constexpr int64_t kCheckedBytes = 16 * 1024;
// Bytes after the last frame that are read to make sure no false header hides there.
constexpr int64_t kMaxTrailingBytes = 4096;

struct FrameRun {
    MpegAudioHeader first;
    bool constantBitRate = true;
    int64_t end = 0;            // where the run of frames stops
    bool reachedLimit = false;  // compared over the whole window (end is not the last frame)
};

std::optional<MpegAudioHeader> headerAt(AVIOContext *pb, int64_t position)
{
    unsigned char bytes[4];
    if (avio_seek(pb, position, SEEK_SET) != position || avio_read(pb, bytes, 4) != 4)
        return std::nullopt;
    return parseMpegAudioHeader(bytes);
}

// The frames from start on, until the window is covered or the frames end;
// nothing when a frame's parameters differ from the first's.
std::optional<FrameRun> frameRun(AVIOContext *pb, int64_t start, int64_t fileSize)
{
    const std::optional<MpegAudioHeader> first = headerAt(pb, start);
    if (!first || first->layer != 3)
        return std::nullopt;
    FrameRun run{*first};
    int64_t position = start;
    int64_t samples = 0;
    while (position < fileSize) {
        if (samples >= int64_t(kCheckedSeconds) * first->sampleRate && position - start >= kCheckedBytes) {
            run.reachedLimit = true;
            break;
        }
        const std::optional<MpegAudioHeader> frame = fileSize - position >= 4 ? headerAt(pb, position) : std::nullopt;
        if (!frame)
            break;
        if (!frame->sameStreamAs(*first))
            return std::nullopt;
        run.constantBitRate = run.constantBitRate && frame->bitRate == first->bitRate;
        samples += frame->samplesPerFrame;
        position += frame->frameLength;
    }
    run.end = std::min(position, fileSize);
    return run;
}

// Whether the bytes after the last frame (an ID3v1 tag, say) hold nothing the
// frame parser could take for a header: no sync word.
bool trailingBytesHoldNoSync(AVIOContext *pb, int64_t from, int64_t fileSize)
{
    const int64_t length = fileSize - from;
    if (length <= 0)
        return true;
    if (length > kMaxTrailingBytes)
        return false;
    QByteArray bytes(int(length), Qt::Uninitialized);
    if (avio_seek(pb, from, SEEK_SET) != from
        || avio_read(pb, reinterpret_cast<unsigned char *>(bytes.data()), int(length)) != int(length))
        return false;
    for (qsizetype i = 0; i + 1 < bytes.size(); ++i)
        if (uchar(bytes[i]) == 0xFF && (uchar(bytes[i + 1]) & 0xE0) == 0xE0)
            return false;
    return true;
}

} // namespace

bool fillMpegAudioStreamFacts(AVFormatContext *ctx)
{
    if (!ctx->pb || std::strcmp(ctx->iformat->name, "mp3") != 0 || ctx->duration != AV_NOPTS_VALUE)
        return false;
    AVStream *audio = nullptr;  // the one stream besides attached pictures (ID3 covers)
    for (unsigned i = 0; i < ctx->nb_streams; ++i) {
        AVStream *st = ctx->streams[i];
        if (st->disposition & AV_DISPOSITION_ATTACHED_PIC)
            continue;
        if (audio || st->codecpar->codec_type != AVMEDIA_TYPE_AUDIO)
            return false;
        else
            audio = st;
    }
    if (!audio || audio->codecpar->codec_id != AV_CODEC_ID_MP3 || audio->codecpar->sample_rate != 0
        || audio->time_base.num <= 0 || audio->time_base.den <= 0)
        return false;

    AVIOContext *pb = ctx->pb;
    const int64_t dataStart = avio_tell(pb);  // the demuxer stops at the first frame
    const int64_t fileSize = avio_size(pb);
    if (dataStart < 0 || fileSize <= dataStart)
        return false;
    const std::optional<FrameRun> run = frameRun(pb, dataStart, fileSize);
    const bool ok = run && (run->constantBitRate || audio->codecpar->bit_rate > 0)
                    && (run->reachedLimit || trailingBytesHoldNoSync(pb, run->end, fileSize));
    // The demuxer reads on from where it stopped.
    if (avio_seek(pb, dataStart, SEEK_SET) != dataStart || !ok)
        return false;

    // The frames' parameters, as the frame parser sets them.
    const MpegAudioHeader &frame = run->first;
    AVCodecParameters *par = audio->codecpar;
    const int64_t bitRate = par->bit_rate > 0 ? par->bit_rate : frame.bitRate;
    // libavformat's estimates: a duration from the bit rate unless the VBR
    // header counts the frames, then the container's duration and bit rate.
    int64_t streamDuration = audio->duration;
    if (streamDuration == AV_NOPTS_VALUE) {
        if (audio->time_base.num > INT64_MAX / bitRate)
            return false;
        streamDuration = av_rescale(fileSize - dataStart, 8LL * audio->time_base.den, bitRate * audio->time_base.num);
    }
    const int64_t duration = av_rescale_q(streamDuration, audio->time_base, AVRational{1, AV_TIME_BASE});
    if (streamDuration <= 0 || duration <= 0)
        return false;
    const double containerBitRate = double(fileSize) * 8.0 * AV_TIME_BASE / double(duration);
    if (!(containerBitRate >= 0 && containerBitRate <= double(INT64_MAX)))
        return false;

    par->sample_rate = frame.sampleRate;
    av_channel_layout_uninit(&par->ch_layout);
    av_channel_layout_default(&par->ch_layout, frame.channels);
    par->frame_size = frame.samplesPerFrame;
    par->bit_rate = bitRate;
    audio->duration = streamDuration;
    ctx->duration = duration;
    ctx->bit_rate = int64_t(containerBitRate);
    return true;
}

} // namespace tagmoor::media
