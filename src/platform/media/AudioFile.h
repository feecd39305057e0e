#pragma once
// Audio file services (AudioFileOpenURL and its properties): the information
// dictionary, the ID3 tag size and the album artwork of an audio file.
// Dictionary keys: "title", "artist", "album", "track number", "recorded date",
// "year", "copyright", "composer", "comments", "lyricist", "subtitle", plus
// "genre", "approximate duration in seconds" and others where the file has them.

#include <QByteArray>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

namespace tagmoor::media {

class AudioFile
{
public:
    enum Permission { Read = 1, ReadWrite = 3 };
    virtual ~AudioFile() = default;

    // AudioFileOpenURL: null on failure (logged "AudioFileOpenURL failed").
    // ReadWrite goes to the installed writer factory; without one the set side refuses.
    static std::unique_ptr<AudioFile> open(const QString &path, Permission permission = Read);

    // The writers (platform/export) install the read-write implementation here.
    using WriterFactory = std::function<std::unique_ptr<AudioFile>(const QString &path)>;
    static void setWriterFactory(WriterFactory factory);

    // 'info': null when the file has none (logged "AudioFileGetProperty failed for property info dictionary").
    virtual std::optional<QVariantMap> infoDictionary() const = 0;
    // 'id3t' property info: size of the ID3 tag in bytes, null when none
    // (logged "AudioFileGetPropertyInfo failed for ID3 tag").
    virtual std::optional<qint64> id3TagSize() const = 0;
    // 'aart': encoded picture bytes, empty when none.
    virtual QByteArray albumArtwork() const = 0;

    // Set side (ReadWrite): write the dictionary / artwork into the file. False on failure.
    virtual bool setInfoDictionary(const QVariantMap &info) = 0;
    virtual bool setAlbumArtwork(const QByteArray &imageData) = 0;
};

} // namespace tagmoor::media
