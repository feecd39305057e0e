/*
 * Writes Vorbis comments and cover pictures into FLAC files and reads them back through
 * readAudioInfo(). FlacAudioFile holds just the path: each read goes to the file anew and each set
 * call runs its edit through editCopy(), so the object keeps no file open between calls.
 * installAudioFileWriters() registers a factory that tries openWritableFlac() and otherwise opens
 * the file for reading.
 */
#include "platform/export/FlacAudioFile.h"

#include "platform/Log.h"
#include "platform/NativeFile.h"
#include "platform/NativePath.h"
#include "platform/export/FileOperations.h"
#include "platform/export/ItemValue.h"
#include "platform/export/TemporaryOutput.h"
#include "platform/media/AudioInfoReader.h"
#include "platform/media/Id3Items.h"
#include "platform/media/VorbisInfoKeys.h"

#include <QFile>
#include <QHash>
#include <QImage>
#include <functional>
#include <taglib/flacfile.h>
#include <taglib/flacpicture.h>
#include <taglib/xiphcomment.h>

namespace tagmoor::media {

namespace {

TagLib::String tagString(const QString &s)
{
    return TagLib::String(s.toUtf8().constData(), TagLib::String::UTF8);
}

// Looks at the first four bytes alone, so a FLAC stream that follows an ID3v2 tag is not accepted.
bool isFlac(const QString &path)
{
    QFile f;
    return openFile(f, path, QIODevice::ReadOnly) && f.read(4) == "fLaC";
}

// Edits a temporary copy of path with TagLib and puts it in place.
bool editCopy(const QString &path, const std::function<bool(TagLib::FLAC::File &)> &edit)
{
    TemporaryOutput temp(path);
    // replace is true because the temporary file already exists at that path.
    if (!temp.isValid() || !copyFile(path, temp.path(), true).ok)
        return false;
    {
        // The enclosing block closes TagLib's file before commit() puts it in place. The false
        // skips reading audio properties, which the edits do not need. A failing step returns
        // before commit(), so path keeps its old content.
        TagLib::FLAC::File file(encodePath(temp.path()).constData(), false);
        if (!file.isValid() || !edit(file) || !file.save())
            return false;
    }
    return temp.commit(true);
}

QString firstField(const TagLib::Ogg::XiphComment &comment, const char *name)
{
    const TagLib::Ogg::FieldListMap &fields = comment.fieldListMap();
    const auto it = fields.find(name);
    // A field may occur several times; its first value counts here, and a missing field gives a
    // null string.
    return it == fields.end() || it->second.isEmpty() ? QString() : qstr(it->second.front()).trimmed();
}

// A file without YEAR reads its year from DATE. There, a year that DATE gave
// before the edit, or gives after it, is no year of its own and gets no YEAR
// field (the year follows a changed DATE); another year is written as YEAR.
// Vorbis comments hold no empty field, so an emptied year removes YEAR and
// the year then comes from DATE again.
void setYear(TagLib::Ogg::XiphComment &comment, const QString &year, const QString &dateBefore)
{
    const QString date = firstField(comment, "DATE");
    // Has to be worked out before YEAR is removed, or contains() would always be false. With DATE
    // 2019-05-01 and no YEAR, setting 2019 adds nothing, while 2020 adds a YEAR field; a file that
    // already has YEAR gets it rewritten even when it equals the date's year.
    const bool impliedByDate = !comment.contains("YEAR") && (year == yearOfDate(date) || year == yearOfDate(dateBefore));
    comment.removeFields("YEAR");
    if (!year.isEmpty() && !impliedByDate)
        comment.addField("YEAR", tagString(year));
}

class FlacAudioFile final : public AudioFile
{
public:
    explicit FlacAudioFile(QString path) : m_path(std::move(path)) {}

    std::optional<QVariantMap> infoDictionary() const override
    {
        const AudioInfo info = readAudioInfo(m_path);
        QVariantMap map;
        for (const auto &[key, value] : info.entries)
            map.insert(key, value);
        // A length of 12.5 seconds is given as the text 12.500; an unknown or zero length adds no
        // such key.
        if (info.durationSeconds && *info.durationSeconds > 0)
            map.insert(QStringLiteral("approximate duration in seconds"), QString::number(*info.durationSeconds, 'f', 3));
        if (map.isEmpty()) {
            qCWarning(lcAudio) << "AudioFileGetProperty failed for property info dictionary";
            return std::nullopt;
        }
        return map;
    }

    std::optional<qint64> id3TagSize() const override
    {
        qCWarning(lcAudio) << "AudioFileGetPropertyInfo failed for ID3 tag";
        return std::nullopt;
    }

    QByteArray albumArtwork() const override { return readAudioInfo(m_path).artwork; }

    bool setInfoDictionary(const QVariantMap &info) override
    {
        const bool ok = editCopy(m_path, [&info](TagLib::FLAC::File &file) {
            TagLib::Ogg::XiphComment *comment = file.xiphComment(true);
            // Read before the loop, which may replace DATE.
            const QString dateBefore = firstField(*comment, "DATE");
            for (auto it = info.cbegin(); it != info.cend(); ++it) {
                const QStringList names = vorbisNamesForInfoKey(it.key());
                // Keys without a Vorbis name are skipped. The year waits until the loop is done,
                // because setYear() compares it with the new DATE.
                if (names.isEmpty() || it.key() == QLatin1String("year"))
                    continue;
                // All names of the key are cleared, so an old value under another name cannot
                // survive; the new value goes under the first one. An empty value just removes the
                // fields, and those whose keys are not in info stay.
                for (const QString &n : names)
                    comment->removeFields(tagString(n));
                const QString value = it.value().toString();
                if (!value.isEmpty())
                    comment->addField(tagString(names.first()), tagString(value));
            }
            if (info.contains(QStringLiteral("year")))
                setYear(*comment, info.value(QStringLiteral("year")).toString().trimmed(), dateBefore);
            return true;
        });
        if (!ok)
            qCWarning(lcAudio) << "AudioFileSetProperty failed for property info dictionary:" << m_path;
        return ok;
    }

    bool setAlbumArtwork(const QByteArray &imageData) override
    {
        PictureFormat format = PictureFormat::None;
        const QByteArray data = artworkAsJpegOrPng(imageData, &format);
        QImage image;
        // Decoding serves two ends: it turns away data that is no picture, and it gives the width,
        // height and depth that the block stores.
        if (format == PictureFormat::None || !image.loadFromData(data)) {
            qCWarning(lcAudio) << "AudioFileSetProperty failed for album artwork: no picture";
            return false;
        }
        const bool ok = editCopy(m_path, [&](TagLib::FLAC::File &file) {
            // Removes pictures of every type, not only the front cover.
            file.removePictures();
            // addPicture() passes ownership to file, so there is no delete here.
            auto *picture = new TagLib::FLAC::Picture;
            picture->setType(TagLib::FLAC::Picture::FrontCover);
            picture->setMimeType(format == PictureFormat::Jpeg ? "image/jpeg" : "image/png");
            picture->setWidth(image.width());
            picture->setHeight(image.height());
            picture->setColorDepth(image.depth());
            picture->setData(TagLib::ByteVector(data.constData(), uint(data.size())));
            file.addPicture(picture);
            return true;
        });
        if (!ok)
            qCWarning(lcAudio) << "AudioFileSetProperty failed for album artwork:" << m_path;
        return ok;
    }

private:
    QString m_path;
};

} // namespace

std::unique_ptr<AudioFile> openWritableFlac(const QString &path)
{
    if (!isFlac(path))
        return nullptr;
    return std::make_unique<FlacAudioFile>(path);
}

void installAudioFileWriters()
{
    AudioFile::setWriterFactory([](const QString &path) {
        std::unique_ptr<AudioFile> file = openWritableFlac(path);
        // Other formats open for reading; their set calls fail and are logged.
        return file ? std::move(file) : AudioFile::open(path, AudioFile::Read);
    });
}

} // namespace tagmoor::media
