/*
 * Finds and copies sample files, makes clips, tones and pictures, and reads results back through
 * outside tools. Calls to ffmpeg, ffprobe and exiftool go through run(), which turns a failed
 * start, a timeout or a crash into exit code -1. The helpers above it report failure as an empty
 * path, an empty object or false, so a test has to check the result before using it.
 */
#include "support/TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QProcess>

namespace testsupport {

QString corpusDir()
{
    QString dir = qEnvironmentVariable("TAGMOOR_CORPUS");
    // An empty variable counts as unset and falls back to the build's default.
    if (dir.isEmpty())
        dir = QStringLiteral(TAGMOOR_DEFAULT_CORPUS);
    QFileInfo info(dir);
    // The canonical path is absolute with links resolved, so it stays valid if the working folder
    // changes.
    return info.isDir() ? info.canonicalFilePath() : QString();
}

QString corpus(const QString &relative)
{
    const QString dir = corpusDir();
    if (dir.isEmpty())
        return {};
    const QString path = dir + QLatin1Char('/') + relative;
    return QFileInfo::exists(path) ? path : QString();
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A short write counts as failure too, since the number of bytes written must match.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QString copyCorpus(const QString &relative, const QString &dir)
{
    const QString src = corpus(relative);
    if (src.isEmpty())
        return {};
    const QString dst = dir + QLatin1Char('/') + QFileInfo(src).fileName();
    // QFile::copy refuses to replace an existing file, so an earlier copy has to go first.
    QFile::remove(dst);
    if (!QFile::copy(src, dst))
        return {};
    // The copy takes over the source's permissions; a read-only sample would otherwise give a copy
    // that tests cannot edit.
    QFile::setPermissions(dst, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                   | QFileDevice::ReadOther);
    return dst;
}

ProcessResult run(const QString &program, const QStringList &args, int timeoutMs)
{
    ProcessResult result;
    QProcess process;
    process.start(program, args);
    if (!process.waitForStarted(10000)) {
        result.err = "could not start " + program.toUtf8();
        return result;
    }
    // Closing the input gives the program an end of file, so one that reads standard input does
    // not wait until the timeout.
    process.closeWriteChannel();
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        // The second wait lets the killed process end before its QProcess is destroyed; exitCode
        // keeps its initial -1.
        process.waitForFinished();
        result.err = "timed out: " + program.toUtf8();
        return result;
    }
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

QJsonObject exiftool(const QString &path, const QStringList &extra)
{
    QStringList args{QStringLiteral("-j"), QStringLiteral("-a"), QStringLiteral("-G1")};
    args << extra << path;
    const ProcessResult r = run(QStringLiteral("exiftool"), args);
    // Output that is not JSON parses to a null document, whose array is empty, so a failed run
    // ends as {} without a separate check.
    const QJsonArray array = QJsonDocument::fromJson(r.out).array();
    return array.isEmpty() ? QJsonObject() : array.first().toObject();
}

QJsonObject ffprobe(const QString &path, const QStringList &extra)
{
    QStringList args{QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-print_format"),
                     QStringLiteral("json"), QStringLiteral("-show_format"), QStringLiteral("-show_streams")};
    args << extra << path;
    const ProcessResult r = run(QStringLiteral("ffprobe"), args);
    return QJsonDocument::fromJson(r.out).object();
}

QString sha256(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return QString::fromLatin1(hash.result().toHex());
}

static QString ffmpegMake(const QString &path, const QStringList &args)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QStringList full{QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y")};
    full << args << path;
    const ProcessResult r = run(QStringLiteral("ffmpeg"), full);
    // A zero exit code alone is not enough: a missing or empty file has size 0 and is reported as
    // failure.
    return r.exitCode == 0 && QFileInfo(path).size() > 0 ? path : QString();
}

QString makeClip(const QString &path, const ClipOptions &o)
{
    const QString secs = QString::number(o.seconds);
    QStringList args{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                     QStringLiteral("testsrc2=size=%1x%2:rate=%3:duration=%4")
                         .arg(o.width).arg(o.height).arg(o.fps).arg(secs)};
    // ffmpeg applies options to the file that follows them, so the second input must come before
    // the codec options, which belong to the output.
    if (o.audio)
        args << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
             << QStringLiteral("sine=frequency=440:sample_rate=44100:duration=%1").arg(secs);
    args << QStringLiteral("-c:v") << o.videoCodec << QStringLiteral("-pix_fmt") << QStringLiteral("yuv420p");
    if (o.videoCodec == QLatin1String("libx264"))
        args << QStringLiteral("-preset") << QStringLiteral("ultrafast");
    if (o.audio)
        args << QStringLiteral("-c:a") << o.audioCodec;
    args << o.extraArgs;
    return ffmpegMake(path, args);
}

QString makeTone(const QString &path, double seconds, const QStringList &extraArgs)
{
    QStringList args{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                     QStringLiteral("sine=frequency=440:sample_rate=44100:duration=%1").arg(seconds)};
    args << extraArgs;
    return ffmpegMake(path, args);
}

QString makePicture(const QString &path, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // Red rises from left to right and green from top to bottom: at width 64, x = 63 gives 63 *
    // 255 / 63 = 255. qMax keeps the divisor at 1 for a picture one pixel wide or high.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 255) / qMax(1, width - 1), (y * 255) / qMax(1, height - 1), 128));
    QDir().mkpath(QFileInfo(path).absolutePath());
    return image.save(path, nullptr, 95) ? path : QString();
}

bool exiftoolWrite(const QString &path, const QStringList &args)
{
    // Without -overwrite_original exiftool would leave a backup file beside the edited one, which
    // would show up in folder listings.
    QStringList full{QStringLiteral("-q"), QStringLiteral("-overwrite_original")};
    full << args << path;
    return run(QStringLiteral("exiftool"), full).exitCode == 0;
}

} // namespace testsupport
