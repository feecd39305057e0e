#include "platform/media/DemuxerHint.h"

#include "platform/media/MpegAudioHeader.h"

#include <array>

namespace tagmoor::media {

namespace {

// Three MPEG audio frames in a row at offset: what the probe itself takes for MP3.
bool mpegFramesAt(const ByteSource &source, qint64 offset)
{
    for (int i = 0; i < 3; ++i) {
        std::array<unsigned char, 4> header{};
        if (!source.readExactly(offset, reinterpret_cast<char *>(header.data()), 4))
            return false;
        const std::optional<MpegAudioHeader> frame = parseMpegAudioHeader(header.data());
        if (!frame || frame->frameLength < 4)
            return false;
        offset += frame->frameLength;
    }
    return true;
}

} // namespace

const char *demuxerForContent(const ByteSource &source)
{
    // Ten bytes are a whole ID3v2 header; a shorter file gets no hint.
    std::array<char, 10> head{};
    if (!source.readExactly(0, head.data(), qint64(head.size())))
        return nullptr;
    const QByteArray start(head.data(), 4);
    if (start == "fLaC")
        return "flac";
    if (start == "OggS")
        return "ogg";
    qint64 audio = 0;
    if (start.startsWith("ID3") && uchar(head[3]) < 0xFF && uchar(head[4]) < 0xFF) {
        // Syncsafe size of the tag, then its footer when flagged.
        qint64 size = 0;
        for (int i = 6; i < 10; ++i) {
            if (uchar(head[i]) & 0x80)
                return nullptr;
            // Seven bits per byte: 00 00 02 01 gives 2 * 128 + 1 = 257, so audio starts at 267, or
            // 277 with a footer.
            size = (size << 7) | uchar(head[i]);
        }
        audio = 10 + size + ((uchar(head[5]) & 0x10) ? 10 : 0);
    }
    return mpegFramesAt(source, audio) ? "mp3" : nullptr;
}

} // namespace tagmoor::media
