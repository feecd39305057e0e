/*
 * Opens an audio file for its tags, artwork and ID3 size, and hides whether a read-only object or
 * an installed writer answers. For reading, open() has readAudioInfo() gather everything once, and
 * the object then answers from that copy, so later changes on disk don't show. A read-write
 * request goes to the writer factory when one is set.
 */
#include "platform/media/AudioFile.h"

#include "platform/Log.h"
#include "platform/NativeFile.h"
#include "platform/media/AudioInfoReader.h"

#include <QFileInfo>

namespace tagmoor::media {

namespace {
// Audio file opened through our readers: everything is read at open time.
class ReadAudioFile final : public AudioFile
{
public:
    ReadAudioFile(QString path, AudioInfo info, Permission permission)
        : m_path(std::move(path)), m_info(std::move(info)), m_permission(permission) {}

    std::optional<QVariantMap> infoDictionary() const override
    {
        QVariantMap map;
        // insert() replaces an earlier value, so of two "title" entries the later one wins.
        for (const auto &[key, value] : m_info.entries)
            map.insert(key, value);
        // Added last and only when positive; 10.0078 becomes "10.008". A file without tags but
        // with a length therefore still has a dictionary.
        if (m_info.durationSeconds && *m_info.durationSeconds > 0)
            map.insert(QStringLiteral("approximate duration in seconds"),
                       QString::number(*m_info.durationSeconds, 'f', 3));
        if (map.isEmpty()) {
            qCWarning(lcAudio) << "AudioFileGetProperty failed for property info dictionary";
            return std::nullopt;
        }
        return map;
    }

    std::optional<qint64> id3TagSize() const override
    {
        if (!m_info.id3TagSize)
            qCWarning(lcAudio) << "AudioFileGetPropertyInfo failed for ID3 tag";
        return m_info.id3TagSize;
    }

    QByteArray albumArtwork() const override { return m_info.artwork; }

    // The set side lives with the writers (platform/export); a read-side file refuses.
    bool setInfoDictionary(const QVariantMap &) override { return refuse(); }
    bool setAlbumArtwork(const QByteArray &) override { return refuse(); }

private:
    // ReadWrite gets here only when no writer factory was installed, since open() otherwise
    // returns the factory's object.
    bool refuse() const
    {
        qCWarning(lcAudio) << "AudioFileSetProperty failed:" << m_path
                           << (m_permission == ReadWrite ? "has no writer for this format" : "opened read-only");
        return false;
    }

    QString m_path;
    AudioInfo m_info;
    Permission m_permission;
};


AudioFile::WriterFactory &writerFactory()
{
    static AudioFile::WriterFactory factory;
    return factory;
}
} // namespace

void AudioFile::setWriterFactory(WriterFactory factory)
{
    writerFactory() = std::move(factory);
}

std::unique_ptr<AudioFile> AudioFile::open(const QString &path, Permission permission)
{
    if (!pathStatus(path).isFile) {
        qCWarning(lcAudio) << "AudioFileOpenURL failed";
        return nullptr;
    }
    // The factory's answer is final: null is passed on and there is no fallback to the reader.
    // Testing the factory first matters because calling an empty std::function throws.
    if (permission == ReadWrite && writerFactory()) {
        std::unique_ptr<AudioFile> file = writerFactory()(path);
        if (!file)
            qCWarning(lcAudio) << "AudioFileOpenURL failed";
        return file;
    }
    AudioInfo info = readAudioInfo(path);
    if (!info.recognised) {
        qCWarning(lcAudio) << "AudioFileOpenURL failed";
        return nullptr;
    }
    return std::make_unique<ReadAudioFile>(path, std::move(info), permission);
}

} // namespace tagmoor::media
