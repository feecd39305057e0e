/*
 * Copies a Matroska or WebM file through FFmpeg without re-encoding, with its global tags edited
 * or dropped. FFmpeg writes to a temporary path, the result is compared with the source, and only
 * then is it committed to the output. A step that fails returns its reason at once, so the steps
 * must stay in this order.
 */
#include "writers/MatroskaCopy.h"

#include "platform/NativeFile.h"
#include "platform/export/FfmpegRunner.h"
#include "platform/export/TemporaryOutput.h"
#include "writers/OutputCheck.h"
#include "writers/SafeFileOps.h"

#include <QFile>

#include <atomic>

namespace tagmoor::writers {

namespace {

// The DocType of the EBML header ("webm" or "matroska"), read from its first bytes.
bool isWebm(const QString &path)
{
    // A file that cannot be opened counts as not WebM, which selects the matroska muxer below.
    QFile file;
    return openFile(file, path, QIODevice::ReadOnly) && file.read(64).contains("webm");
}

} // namespace

bool isMatroskaFile(const QString &path)
{
    QFile file;
    return openFile(file, path, QIODevice::ReadOnly) && file.read(4) == QByteArray("\x1A\x45\xDF\xA3", 4);
}

QString writeMatroskaCopy(const QString &source, const QString &output, const MatroskaEdit &edit)
{
    if (!ensureParentFolder(output))
        return QStringLiteral("the storage folder could not be created");
    media::TemporaryOutput temporary(output);
    if (!temporary.isValid())
        return temporary.error();
    // The "file:" prefix keeps FFmpeg from reading a name such as "a:b.mkv" as a protocol.
    QStringList args{QStringLiteral("-nostdin"), QStringLiteral("-hide_banner"), QStringLiteral("-v"),
                     QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-i"),
                     QStringLiteral("file:") + source, QStringLiteral("-map"), QStringLiteral("0"),
                     QStringLiteral("-c"), QStringLiteral("copy"), QStringLiteral("-map_chapters"), QStringLiteral("0")};
    // A removal drops the global tags; the streams keep theirs (an attachment needs its file name and type).
    args << (edit.dropTags ? QStringLiteral("-map_metadata:g") : QStringLiteral("-map_metadata"))
         << (edit.dropTags ? QStringLiteral("-1") : QStringLiteral("0"));
    // FFmpeg lets these values override the copied ones: the pair ("title", "New") becomes
    // -metadata title=New.
    for (const auto &[key, value] : edit.tags)
        args << QStringLiteral("-metadata") << key + QLatin1Char('=') + value;
    // The muxer is named outright instead of being guessed from the temporary path's extension.
    args << QStringLiteral("-f") << (isWebm(source) ? QStringLiteral("webm") : QStringLiteral("matroska"))
         << QStringLiteral("file:") + temporary.path();
    const std::atomic_bool never{false};
    const media::FfmpegRunResult run = media::runFfmpeg(args, 0, never, {});
    if (!run.ok)
        return run.error.isEmpty() ? QStringLiteral("the Matroska copy could not be written") : run.error;
    if (const auto mismatch = outputMismatch(source, temporary.path()))
        return *mismatch;
    if (!temporary.commit(true))
        return temporary.error();
    return {};
}

} // namespace tagmoor::writers
