#pragma once
// Display texts of a track's stream description (codec names, compression
// mode, colour names, rates, aspect ratio, rotation, scale) and their fill-in
// into the record for the first video and the first audio track.

#include "model/IKImageItem.h"
#include "platform/media/MediaAsset.h"
#include "platform/media/MediaTrack.h"

#include <QString>
#include <utility>

namespace tagmoor::library {

class StreamDescriber
{
public:
    explicit StreamDescriber(const media::MediaTrack &track) : m_track(track) {}

    // Texts that read the first format description give "Unknown" without one.
    QString mediaSubTypeString() const;
    QString videoencodeFormat() const;
    QString audioEncodeFormat() const;
    QString GetAuidoCompressMode() const;  // "Lossy", "Lossless" or "Unknown"
    QString colorPrimaries() const;
    QString transferCharacteristics() const;
    QString matrixCoefficients() const;
    QString GetAudioSamplingRate() const;  // "%.2f kHz"
    QString GetAuidoFramRate() const;      // "%.2f FPS": packets per second
    QString dataRateInMbps() const;        // "%.2f Mbit/s"
    QString aspectRatioStr() const;        // "%ld:%ld" or "Unknown"
    int rotation() const;                  // 0, 90, 180 or 270
    std::pair<double, double> currentScales() const;

    static qint64 gcd(qint64 a, qint64 b);
    // Codec names and compression mode by four-character code.
    static QString videoCodecName(const QString &code);
    static QString audioCodecName(const QString &code);
    static QString compressionMode(const QString &code);

private:
    const media::FormatDescription *format() const;
    const media::MediaTrack &m_track;
};

// Fills the video track texts; fileBytes and assetSeconds give fileVideoDataRate.
void describeVideoTrack(const media::MediaTrack &track, qint64 fileBytes, float assetSeconds,
                        IKImageItem &record);
// Fills the audio track texts (fileSampleRate is replaced).
void describeAudioTrack(const media::MediaTrack &track, IKImageItem &record);
// The first video track and the first audio track of asset; missing tracks leave fields alone.
void describeTracks(const media::MediaAsset &asset, qint64 fileBytes, float assetSeconds,
                    IKImageItem &record);
// Copies every field that describeTracks fills from one record of a file to another.
void copyTrackTexts(const IKImageItem &from, IKImageItem &to);

} // namespace tagmoor::library
