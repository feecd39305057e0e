/*
 * Turns a media track's format and geometry into display texts and stores them in a record.
 * describeTracks picks the first video and the first audio track and hands each to a describe
 * function, which wraps it in a short-lived StreamDescriber and passes the texts to the record's
 * setters. The describer keeps a reference, so the track must outlive it. Texts based on the
 * format description go through format(), whose null result becomes "Unknown"; data rate, aspect
 * ratio, rotation and scale come from the track itself.
 */
#include "library/StreamDescriber.h"

#include "model/ValueFormat.h"

#include <algorithm>
#include <cmath>

namespace tagmoor::library {

namespace {
const QString kUnknown = QStringLiteral("Unknown");
QString orUnknown(const QString &text) { return text.isEmpty() ? kUnknown : text; }
} // namespace

// The pointer leads into the track's own list, so it holds only while that list stays unchanged.
// Further descriptions of the same track are ignored.
const media::FormatDescription *StreamDescriber::format() const
{
    return m_track.formatDescriptions.isEmpty() ? nullptr : &m_track.formatDescriptions.first();
}

// An empty subtype is passed on as empty: unlike the colour texts, this one does not go through
// orUnknown().
QString StreamDescriber::mediaSubTypeString() const
{
    return format() ? format()->mediaSubType : kUnknown;
}

QString StreamDescriber::videoCodecName(const QString &code)
{
    // Codes are compared whole, and one without an entry is returned as it is, so "vp09" shows as
    // "vp09".
    static const QHash<QString, QString> names{
        {"ap4h", "Apple ProRes 4444"}, {"apcn", "Apple ProRes 422"}, {"avc1", "H.264"},
        {"hvc1", "HEVC"}, {"jpeg", "JPEG"}, {"mp4v", "MPEG-4"},
    };
    return names.value(code, code);
}

QString StreamDescriber::audioCodecName(const QString &code)
{
    // The blank in "aac " belongs to the four-character key; a trimmed "aac" would miss the entry
    // and come back unchanged.
    static const QHash<QString, QString> names{
        {".mp3", "MP3"}, {"aac ", "AAC"}, {"aace", "AAC ELD"}, {"ac-3", "AC-3"},
        {"alac", "Apple Lossless"}, {"cac3", "E-AC-3"}, {"lpcm", "Linear PCM"},
    };
    return names.value(code, code);
}

QString StreamDescriber::compressionMode(const QString &code)
{
    static const QStringList lossy{".mp3", "aac ", "ac-3", "alac", "ec-3", "opus"};
    if (lossy.contains(code))
        return QStringLiteral("Lossy");
    if (code == u"lpcm")
        return QStringLiteral("Lossless");
    return kUnknown;
}

QString StreamDescriber::videoencodeFormat() const
{
    return format() ? videoCodecName(format()->mediaSubType) : kUnknown;
}

QString StreamDescriber::audioEncodeFormat() const
{
    return format() ? audioCodecName(format()->mediaSubType) : kUnknown;
}

QString StreamDescriber::GetAuidoCompressMode() const
{
    return format() ? compressionMode(format()->mediaSubType) : kUnknown;
}

// Two gaps end in the same text: a track without a format description, and a description whose
// colour field is empty, which orUnknown() catches.
QString StreamDescriber::colorPrimaries() const
{
    return format() ? orUnknown(format()->colorPrimaries) : kUnknown;
}

QString StreamDescriber::transferCharacteristics() const
{
    return format() ? orUnknown(format()->transferFunction) : kUnknown;
}

QString StreamDescriber::matrixCoefficients() const
{
    return format() ? orUnknown(format()->yCbCrMatrix) : kUnknown;
}

QString StreamDescriber::GetAudioSamplingRate() const
{
    if (!format())
        return kUnknown;
    // Dividing by 1000.0 keeps the fraction: 44100 gives "44.10 kHz".
    return QString::asprintf("%.2f kHz", format()->sampleRate / 1000.0);
}

// Divides the sample rate by the frames in one packet: 48000 / 1024 gives 46.875 packets per
// second. The cast to double forces a floating-point division.
QString StreamDescriber::GetAuidoFramRate() const
{
    if (!format())
        return kUnknown;
    // A zero packet size prints as an infinite rate, as the formatter writes it.
    const double rate = format()->sampleRate / double(format()->framesPerPacket);
    return fpsText(rate);
}

QString StreamDescriber::dataRateInMbps() const
{
    // Megabits are decimal here: 8,500,000 bits per second are handed on as 8.5.
    return mbitPerSecondText(m_track.estimatedDataRate / 1000000.0f);
}

// Euclid's algorithm: (1920, 1080) goes through (1080, 840), (840, 240) and (240, 120) to (120, 0)
// and returns 120. If a is smaller than b, the first pass just swaps them. The result is 0 only
// when both are 0.
qint64 StreamDescriber::gcd(qint64 a, qint64 b)
{
    while (b != 0) {
        const qint64 r = a % b;
        a = b;
        b = r;
    }
    return a;
}

QString StreamDescriber::aspectRatioStr() const
{
    const auto width = qint64(m_track.naturalSize.width());
    const auto height = qint64(m_track.naturalSize.height());
    // Sizes were cut to whole pixels above, so a side below one pixel counts as 0 too. With both
    // sides non-zero, the divisor below cannot be 0. 1920 × 1080 has the divisor 120 and gives
    // "16:9".
    if (width == 0 || height == 0)
        return kUnknown;
    const qint64 g = gcd(width, height);
    return QString::asprintf("%lld:%lld", static_cast<long long>(width / g),
                             static_cast<long long>(height / g));
}

// Compares the matrix exactly with the three pure quarter turns. A matrix that also scales or
// mirrors matches none of them and reports 0, as does the identity. For 90, (1, 0) maps to (0, 1),
// which is clockwise with y pointing down.
int StreamDescriber::rotation() const
{
    const QTransform &t = m_track.preferredTransform;
    const double a = t.m11(), b = t.m12(), c = t.m21(), d = t.m22();
    if (a == 0 && b == 1 && c == -1 && d == 0)
        return 90;
    if (a == 0 && b == -1 && c == 1 && d == 0)
        return 270;
    if (a == -1 && b == 0 && c == 0 && d == -1)
        return 180;
    return 0;
}

// Each scale is the length of one matrix column, so a pure rotation leaves both at 1: for a
// quarter turn the first is sqrt(0 + 1).
std::pair<double, double> StreamDescriber::currentScales() const
{
    const QTransform &t = m_track.preferredTransform;
    return {std::sqrt(t.m11() * t.m11() + t.m21() * t.m21()),
            std::sqrt(t.m12() * t.m12() + t.m22() * t.m22())};
}

void describeVideoTrack(const media::MediaTrack &track, qint64 fileBytes, float assetSeconds,
                        IKImageItem &record)
{
    const StreamDescriber d(track);
    record.setVideoDurationStr(secondsText(track.timeRange.duration.seconds()));
    record.setVideoCodeFPSStr(fpsText(track.nominalFrameRate));
    record.setVideocodeIDStr(d.mediaSubTypeString());
    const auto width = float(track.naturalSize.width());
    const auto height = float(track.naturalSize.height());
    record.setVideoResolutionStr(resolutionText(int(width), int(height)));
    // The field named for a bit depth carries the rotation text.
    record.setVideoBitDepStr(rotationText(d.rotation()));
    // A negative size is clamped to 0 before the unsigned conversion, which would otherwise turn
    // -1 into a huge byte count.
    record.setFileVideoDataRate(fileDataRateText(uint64_t(std::max<qint64>(fileBytes, 0)), assetSeconds));
    record.setVideoAspectStr(d.aspectRatioStr());
    record.setVideoCurScaleStr(scaleText(d.currentScales().first));
    record.setVideoColorPrimStr(d.colorPrimaries());
    record.setVideoYCbCrStr(d.matrixCoefficients());
    record.setVideoTransfStr(d.transferCharacteristics());
    record.setFileVideoEncodeFormat(d.videoencodeFormat());
    record.setVideoDataRateStr(d.dataRateInMbps());
    const double pixels = double(width) * double(height);
    // Bits per pixel need a frame rate and a picture area to divide by; without them, or without a
    // data rate, the field keeps what it had. Example: 8,000,000 bit/s at 25 frames per second is
    // 320,000 bits a frame, and over 1920 × 1080 pixels about 0.154.
    if (track.estimatedDataRate != 0 && track.nominalFrameRate > 0 && pixels > 0) {
        const double bits = double(track.estimatedDataRate) / double(track.nominalFrameRate) / pixels;
        record.setVideoCodePointStr(bitsPerPixelText(bits));
    }
}

void describeAudioTrack(const media::MediaTrack &track, IKImageItem &record)
{
    const StreamDescriber d(track);
    record.setAudioCodecIDStr(d.mediaSubTypeString());
    record.setAudioDurationStr(secondsText(track.timeRange.duration.seconds()));
    record.setAudioFrameRateStr(d.GetAuidoFramRate());
    // The field named for a track ID carries the compression mode.
    record.setAudioTrackIDStr(d.GetAuidoCompressMode());
    record.setFileAudioEncodeFormat(d.audioEncodeFormat());
    record.setAudioDataRateStr(kbPerSecondText(track.estimatedDataRate));
    record.setFileSampleRate(d.GetAudioSamplingRate());
}

void describeTracks(const media::MediaAsset &asset, qint64 fileBytes, float assetSeconds,
                    IKImageItem &record)
{
    const QList<media::MediaTrack> video = asset.tracksWithMediaType(media::MediaType::Video);
    if (!video.isEmpty())
        describeVideoTrack(video.first(), fileBytes, assetSeconds, record);
    const QList<media::MediaTrack> audio = asset.tracksWithMediaType(media::MediaType::Audio);
    if (!audio.isEmpty())
        describeAudioTrack(audio.first(), record);
}

// The list mirrors the setters called in describeVideoTrack and describeAudioTrack, so a field
// added there must be added here too. Values are copied without a test, including those the source
// never had filled.
void copyTrackTexts(const IKImageItem &from, IKImageItem &to)
{
    to.setAudioCodecIDStr(from.audioCodecIDStr());
    to.setAudioDataRateStr(from.audioDataRateStr());
    to.setAudioDurationStr(from.audioDurationStr());
    to.setAudioFrameRateStr(from.audioFrameRateStr());
    to.setAudioTrackIDStr(from.audioTrackIDStr());
    to.setFileAudioEncodeFormat(from.fileAudioEncodeFormat());
    to.setFileSampleRate(from.fileSampleRate());
    to.setFileVideoDataRate(from.fileVideoDataRate());
    to.setFileVideoEncodeFormat(from.fileVideoEncodeFormat());
    to.setVideoAspectStr(from.videoAspectStr());
    to.setVideoBitDepStr(from.videoBitDepStr());
    to.setVideoCodeFPSStr(from.videoCodeFPSStr());
    to.setVideoCodePointStr(from.videoCodePointStr());
    to.setVideoColorPrimStr(from.videoColorPrimStr());
    to.setVideoCurScaleStr(from.videoCurScaleStr());
    to.setVideoDataRateStr(from.videoDataRateStr());
    to.setVideoDurationStr(from.videoDurationStr());
    to.setVideoResolutionStr(from.videoResolutionStr());
    to.setVideoTransfStr(from.videoTransfStr());
    to.setVideoYCbCrStr(from.videoYCbCrStr());
    to.setVideocodeIDStr(from.videocodeIDStr());
}

} // namespace tagmoor::library
