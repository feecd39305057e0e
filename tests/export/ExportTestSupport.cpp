/*
 * Reads back exported files through ffmpeg and ffprobe so that tests can compare packets and
 * durations, and looks up tags in exiftool's JSON. packetHashes() reduces the lines of
 * streamChecksums() to the parts that do not depend on timing. Failed or missing readings come
 * back as an empty string or -1.
 */
#include "export/ExportTestSupport.h"

#include <QJsonArray>

namespace exporttest {

QString streamChecksums(const QString &path)
{
    // The capital V selects video streams but not attached pictures, and the question marks allow
    // a file to lack either kind.
    const auto r = testsupport::run(QStringLiteral("ffmpeg"),
                                    {"-v", "error", "-i", path, "-map", "0:V?", "-map", "0:a?", "-c", "copy", "-f", "framemd5", "-"});
    if (r.exitCode != 0)
        return {};
    QStringList lines;
    for (const QByteArray &line : r.out.split('\n'))
        if (!line.startsWith('#') && !line.isEmpty())
            lines.append(QString::fromUtf8(line));
    return lines.join(QLatin1Char('\n'));
}

QString packetHashes(const QString &path)
{
    QStringList out;
    for (const QString &line : streamChecksums(path).split(QLatin1Char('\n'))) {
        const QStringList cols = line.split(QLatin1Char(','));
        // The columns are stream, dts, pts, duration, size and hash, so "0, 0, 0, 512, 1234, ab"
        // becomes "1234 ab".
        if (cols.size() >= 6)
            out << cols[4].trimmed() + QLatin1Char(' ') + cols[5].trimmed();
    }
    return out.join(QLatin1Char('\n'));
}

double formatDuration(const QString &path)
{
    const QJsonObject probe = testsupport::ffprobe(path);
    bool ok = false;
    // ffprobe writes durations as JSON strings; a missing one turns into an empty string, which
    // fails to convert.
    const double d = probe.value("format").toObject().value("duration").toString().toDouble(&ok);
    return ok ? d : -1;
}

double streamDuration(const QString &path, const QString &codecType)
{
    const QJsonObject probe = testsupport::ffprobe(path);
    for (const QJsonValue &s : probe.value("streams").toArray()) {
        const QJsonObject o = s.toObject();
        if (o.value("codec_type").toString() != codecType)
            continue;
        bool ok = false;
        const double d = o.value("duration").toString().toDouble(&ok);
        return ok ? d : -1;
    }
    return -1;
}

QString exifValue(const QJsonObject &tags, const QString &tag)
{
    // QJsonObject iterates in key order, so among several matching groups the alphabetically first
    // wins.
    for (auto it = tags.begin(); it != tags.end(); ++it)
        if (it.key() == tag || it.key().endsWith(QLatin1Char(':') + tag))
            return it.value().isString() ? it.value().toString() : it.value().toVariant().toString();
    return {};
}

} // namespace exporttest
