/*
 * Builds a summary of one file: name, size and kind first, then audio, video and tag facts. item()
 * gives nothing for a path that is not a file, and only the basic facts when the asset cannot be
 * read. The asset is the caller's if one is passed, otherwise one opened for the call. Small
 * helpers turn tag texts into an album, a year and a date. One shared instance answers through
 * system(), so its cache of type comments is locked.
 */
#include "platform/media/MetadataIndex.h"

#include "platform/NativeFile.h"
#include "platform/NativePath.h"
#include "platform/media/MediaAsset.h"

#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QMutex>
#include <QRegularExpression>

namespace tagmoor::media {

namespace {
std::optional<QString> firstText(const MetadataItemList &items, const QStringList &identifiers)
{
    // The order of items decides, not that of identifiers: if id3/TALB comes before itsk/%A9alb in
    // the file, TALB wins although it is listed second. Blank values are passed over, so a later
    // match can still answer.
    for (const MetadataItem &it : items)
        if (identifiers.contains(it.identifier()) && !it.stringValue().trimmed().isEmpty())
            return it.stringValue().trimmed();
    return std::nullopt;
}

std::optional<int> yearOf(const std::optional<QString> &text)
{
    static const QRegularExpression year(QStringLiteral("^\\s*(\\d{4})"));
    if (!text)
        return std::nullopt;
    const QRegularExpressionMatch m = year.match(*text);
    // Only four digits at the start count: "2004-05-01" gives 2004, "05/2004" gives nothing, and
    // "0000" matches but is refused as zero.
    if (!m.hasMatch() || m.captured(1).toInt() <= 0)
        return std::nullopt;
    return m.captured(1).toInt();
}

QDateTime parseDate(const QString &text)
{
    QDateTime d = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!d.isValid()) {
        // "+0300" offsets without a colon, and "yyyy-MM-dd HH:mm:ss".
        QString t = text.trimmed();
        static const QRegularExpression offset(QStringLiteral("([+-]\\d{2})(\\d{2})$"));
        t.replace(offset, QStringLiteral("\\1:\\2"));
        t.replace(QLatin1Char(' '), QLatin1Char('T'));
        // By now "2021-06-01 10:20:30+0300" has become "2021-06-01T10:20:30+03:00". If this fails
        // too, the invalid date is returned and the caller must check it.
        d = QDateTime::fromString(t, Qt::ISODateWithMs);
    }
    return d;
}

class SystemMetadataIndex final : public MetadataIndex
{
public:
    std::optional<MetadataIndexItem> item(const QString &path, const MediaAsset *opened) const override
    {
        const PathStatus status = pathStatus(path);
        if (!status.isFile)
            return std::nullopt;
        MetadataIndexItem out;
        const QString name = displayPath(QFileInfo(path).fileName());
        out.displayName = name;
        out.fsSize = status.size;
        // Qt opens the file itself only when the name leaves the type open; a
        // name whose bytes are no UTF-8 needs our own open.
        QFile file;
        if (hasCarriedBytes(path))
            openFile(file, path, QIODevice::ReadOnly);
        else
            file.setFileName(path);
        out.kind = comment(m_mime.mimeTypeForFileNameAndData(name, &file));

        std::shared_ptr<const MediaAsset> own;
        const MediaAsset *asset = opened;
        if (!asset) {
            // own keeps an asset opened here alive until the return; asset itself is only a
            // borrowed pointer.
            own = MediaAsset::open(path);
            asset = own.get();
        }
        if (!asset->isReadable())
            return out;
        if (asset->duration().isValid() && asset->duration().seconds() > 0)
            out.durationSeconds = asset->duration().seconds();
        const QList<MediaTrack> audio = asset->tracksWithMediaType(MediaType::Audio);
        if (!audio.isEmpty()) {
            // Only the first audio track is described. Values that are zero or less leave their
            // field unset rather than storing a false 0.
            const MediaTrack &a = audio.first();
            if (a.estimatedDataRate > 0)
                out.audioBitRate = qint64(std::llround(a.estimatedDataRate));
            if (!a.formatDescriptions.isEmpty()) {
                const FormatDescription &fd = a.formatDescriptions.first();
                if (fd.sampleRate > 0)
                    out.audioSampleRate = qint64(std::llround(fd.sampleRate));
                if (fd.channelsPerFrame > 0)
                    out.audioChannelCount = fd.channelsPerFrame;
            }
        }
        const QList<MediaTrack> video = asset->tracksWithMediaType(MediaType::Video);
        if (!video.isEmpty() && !video.first().naturalSize.isEmpty()) {
            out.pixelWidth = int(video.first().naturalSize.width());
            out.pixelHeight = int(video.first().naturalSize.height());
        }
        const MetadataItemList &items = asset->metadata();
        out.album = firstText(items, {QStringLiteral("itsk/%A9alb"), QStringLiteral("id3/TALB"),
                                      QStringLiteral("caaf/info-album"), QStringLiteral("mdta/com.apple.quicktime.album"),
                                      QStringLiteral("uiso/albm"), QStringLiteral("udta/%A9alb")});
        // yearOf sees only the first non-blank text. If that one holds no year, later items are
        // not tried.
        out.recordingYear = yearOf(firstText(items, {QStringLiteral("id3/TYER"), QStringLiteral("itsk/%A9day"),
                                                     QStringLiteral("caaf/info-year"), QStringLiteral("uiso/yrrc"),
                                                     QStringLiteral("udta/%A9day")}));
        if (const auto created = firstText(items, {QStringLiteral("mdta/com.apple.quicktime.creationdate"),
                                                   QStringLiteral("uiso/date"), QStringLiteral("udta/%A9day")})) {
            const QDateTime d = parseDate(*created);
            if (d.isValid())
                out.contentCreationDate = d;
        }
        // Reached both when no date tag exists and when its text could not be parsed.
        if (!out.contentCreationDate && asset->creationDate().isValid())
            out.contentCreationDate = asset->creationDate();
        return out;
    }

private:
    // A type's comment in the user's language, looked up once a type.
    QString comment(const QMimeType &type) const
    {
        // Held until the text is copied out, because an insert from another thread could rehash
        // the table and invalidate the iterator.
        const QMutexLocker lock(&m_lock);
        auto known = m_comments.constFind(type.name());
        if (known == m_comments.cend())
            known = m_comments.insert(type.name(), type.comment());
        return *known;
    }

    QMimeDatabase m_mime;
    mutable QMutex m_lock;
    mutable QHash<QString, QString> m_comments;
};
} // namespace

const MetadataIndex &MetadataIndex::system()
{
    // Built on the first call; the language guarantees a single construction even when threads
    // race here.
    static const SystemMetadataIndex index;
    return index;
}

} // namespace tagmoor::media
