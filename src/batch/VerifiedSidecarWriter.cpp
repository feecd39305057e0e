/*
 * Replaces a video with an exported copy that carries the values of a sidecar. replaceWithValues
 * merges those values with the video's present metadata, exports to a temporary file in the same
 * folder, and waits for the result. verify then opens both files and compares them. Mode, extended
 * attributes and dates are carried over before a rename puts the copy in the source's place. From
 * the export on, a failure passes through one lambda that deletes the temporary file, so the
 * source's path is not touched before that rename.
 */
#include "batch/VerifiedSidecarWriter.h"

#include "platform/FileDates.h"
#include "platform/NativeFile.h"
#include "platform/NativePath.h"
#include "platform/media/MediaAsset.h"
#include "writers/SessionExporter.h"
#include "writers/VideoItems.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSemaphore>
#include <QUuid>

#include <sys/stat.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace tagmoor::batch {

namespace {

// The suffix is lowercased, so "MP4" matches as well; a suffix other than these two, or none,
// gives a QuickTime movie.
media::OutputFileType typeForSource(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("mp4"))
        return media::OutputFileType::MPEG4;
    if (suffix == QLatin1String("m4v"))
        return media::OutputFileType::AppleM4V;
    return media::OutputFileType::QuickTimeMovie;
}

// Copies every extended attribute of from onto to; false with errno's text in error.
bool copyExtendedAttributes(const QString &from, const QString &to, QString *error)
{
    const QByteArray source = encodePath(from), target = encodePath(to);
    // A call without a buffer returns the size the list of names needs; the second call fills it.
    const ssize_t size = ::llistxattr(source.constData(), nullptr, 0);
    if (size <= 0)
        return true; // none, or a file system without them
    std::vector<char> names(static_cast<size_t>(size));
    const ssize_t got = ::llistxattr(source.constData(), names.data(), names.size());
    // The names lie back to back, each ended by a zero byte. For "user.a" and "user.bc" the list
    // is 15 bytes long and at goes 0, 7, 15.
    for (ssize_t at = 0; at < got; at += ssize_t(std::strlen(names.data() + at)) + 1) {
        const char *name = names.data() + at;
        const ssize_t length = ::lgetxattr(source.constData(), name, nullptr, 0);
        if (length < 0)
            continue;
        // The value is handled as raw bytes with its length, so it may be empty or contain zero
        // bytes.
        std::vector<char> value(static_cast<size_t>(length));
        const ssize_t read = ::lgetxattr(source.constData(), name, value.data(), value.size());
        if (read < 0 || ::lsetxattr(target.constData(), name, value.data(), size_t(read), 0) != 0) {
            *error = QStringLiteral("extended attribute %1 could not be kept: %2")
                         .arg(QString::fromUtf8(name), QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
    }
    return true;
}

int trackCount(const media::MediaAsset &asset, media::MediaType type)
{
    return int(asset.tracksWithMediaType(type).size());
}

} // namespace

QString VerifiedSidecarWriter::verify(const QString &source, const QString &written, const SidecarValues &values)
{
    // The source has to be a video that opens; replaceWithValues has checked this before it calls
    // here.
    const auto before = media::MediaAsset::open(source);
    const auto after = media::MediaAsset::open(written);
    if (!after || !after->error().isEmpty())
        return QStringLiteral("the new file does not open");
    for (media::MediaType type : {media::MediaType::Video, media::MediaType::Audio})
        if (trackCount(*before, type) != trackCount(*after, type))
            return QStringLiteral("the new file has other streams than the source");
    // Within one frame of the source's duration (a twentieth of a second without video).
    double frame = 0.05;
    // Tracks without a frame rate are passed over, which also avoids a division by zero. With
    // several video tracks the last usable rate counts.
    for (const media::MediaTrack &track : before->tracksWithMediaType(media::MediaType::Video))
        if (track.nominalFrameRate > 0)
            frame = 1.0 / track.nominalFrameRate;
    // At 25 frames per second the limit is 0.04 s: 10.00 s against 10.03 s passes, against 10.05 s
    // it fails. A source without a finite duration is not compared.
    const double a = before->duration().seconds(), b = after->duration().seconds();
    if (std::isfinite(a) && (!std::isfinite(b) || std::abs(a - b) > frame + 1e-6))
        return QStringLiteral("the new file lasts %1 s, the source %2 s").arg(b).arg(a);
    // A null title or an absent position counts as found from the start, so the file is not
    // refused for lacking a value the sidecar did not give.
    bool titleFound = values.title.isNull(), positionFound = !values.hasPosition();
    // Matches a signed latitude and longitude at the start of a text: "+48.8577+002.295/" yields
    // 48.8577 and 2.295. What follows, such as an altitude, is ignored. The tolerance of 0.001
    // degrees below allows for rounding in the written text.
    static const QRegularExpression iso6709(QStringLiteral(R"(^([+-]\d+(?:\.\d+)?)([+-]\d+(?:\.\d+)?))"));
    for (const media::MetadataItem &item : after->metadata()) {
        const QString text = item.stringValue();
        titleFound = titleFound || text == values.title;
        if (!positionFound) {
            const QRegularExpressionMatch m = iso6709.match(text);
            positionFound = m.hasMatch() && std::abs(m.captured(1).toDouble() - *values.latitude) < 1e-3
                            && std::abs(m.captured(2).toDouble() - *values.longitude) < 1e-3;
        }
    }
    if (!titleFound)
        return QStringLiteral("the new file does not hold the title");
    if (!positionFound)
        return QStringLiteral("the new file does not hold the position");
    return {};
}

QString VerifiedSidecarWriter::replaceWithValues(const QString &video, const SidecarValues &values, QStringList *notes)
{
    // The file itself, when the video is reached through a symbolic link.
    const QString source = canonicalPath(video);
    // Working on a link's own path would make the final rename replace the link and not the video
    // it points to.
    if (source.isEmpty())
        return QStringLiteral("the video is gone");
    const auto asset = media::MediaAsset::open(source);
    if (!asset || !asset->error().isEmpty())
        return QStringLiteral("the video does not open");

    // Empty texts and an invalid date stand for values the sidecar does not have.
    const QString lat = values.hasPosition() ? coordinateText(*values.latitude) : QString();
    const QString lon = values.hasPosition() ? coordinateText(*values.longitude) : QString();
    const QString alt = values.altitude ? coordinateText(*values.altitude) : QString();
    // The instant of the sidecar's date, written in local time.
    const QDateTime date = values.date ? values.date->when.toLocalTime() : QDateTime();
    const writers::VideoWrite write =
        writers::buildVideoSidecarItems(values.title, date, alt, lat, lon, asset->metadata());

    const QFileInfo info(source);
    // Staying in the source's folder keeps the final rename within one file system. The leading
    // dot hides the file from plain listings, and the random part keeps runs apart: "clip.mov" may
    // become ".clip.xmp-3f2a9c0b1d4e.mov".
    const QString temporary = info.path() + QStringLiteral("/.") + displayPath(info.completeBaseName()) + QStringLiteral(".xmp-")
                              + QUuid::createUuid().toString(QUuid::Id128).left(12) + QLatin1Char('.') + info.suffix();
    writers::ExportOutcome outcome;
    {
        writers::SessionExporter exporter;
        // The semaphore turns the callback into a plain wait. The callback writes to locals by
        // reference, so this function must not go on before it has run, and the result is stored
        // before the release. acquire runs no event loop, so a callback queued to this same thread
        // would not arrive.
        QSemaphore done;
        exporter.start({source, temporary, write.items, typeForSource(source)},
                       [&](const writers::ExportOutcome &result) {
                           outcome = result;
                           done.release();
                       });
        done.acquire();
    }
    const auto fail = [&](const QString &reason) {
        QFile::remove(temporary);
        return reason;
    };
    if (!outcome.completed())
        return fail(QStringLiteral("the export failed: %1").arg(outcome.error.isEmpty() ? QStringLiteral("no reason given")
                                                                                       : outcome.error));
    if (const QString problem = verify(source, temporary, values); !problem.isEmpty())
        return fail(problem);

    // The mask keeps the permission, setuid, setgid and sticky bits and drops the file type:
    // 0100644 becomes 0644.
    struct stat status {};
    if (::stat(encodePath(source).constData(), &status) != 0
        || ::chmod(encodePath(temporary).constData(), status.st_mode & 07777) != 0)
        return fail(QStringLiteral("the file mode could not be kept"));
    QString error;
    if (!copyExtendedAttributes(source, temporary, &error))
        return fail(error);
    // Dates are read from the source while it still stands at its path, and set after the export,
    // whose writing would renew the modification time. A date that cannot be read is skipped.
    const std::optional<QDateTime> created = m_dates.creationDate(source);
    const std::optional<QDateTime> modified = m_dates.modificationDate(source);
    if (modified)
        m_dates.setModificationDate(temporary, *modified);
    if (created)
        m_dates.setCreationDate(temporary, *created);
    // rename swaps the name in one step, so others find either the old video or the complete new
    // one; a program that has the old file open keeps reading the old content.
    if (std::rename(encodePath(temporary).constData(), encodePath(source).constData()) != 0)
        return fail(QStringLiteral("the video could not be replaced: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
    // The exporter's notes reach the caller on success alone; after a failure the list is left as
    // it was.
    if (notes)
        *notes = outcome.notes;
    return {};
}

} // namespace tagmoor::batch
