/*
 * Runs ffmpeg as a child process and polls it until it exits. The arguments first pass through
 * InheritedPaths, whose descriptors must be open when the child starts, because it inherits them.
 * Each turn of the loop checks for cancellation, waits briefly and drains both pipes: standard
 * output is cut into lines for progress, standard error is kept for the error text. Once the
 * process has ended, its exit status alone decides success.
 */
#include "platform/export/FfmpegRunner.h"

#include "platform/Log.h"
#include "platform/NativePath.h"

#include <QFileInfo>
#include <QProcess>
#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace tagmoor::media {

namespace {

// QProcess hands arguments over as UTF-8, so a "file:" path whose name carries
// bytes that are not UTF-8 (NativePath.h) would name another file. Such a path
// goes through a descriptor the encoder inherits: "/proc/self/fd/N" is the
// file itself, or for an output not made yet its folder.
class InheritedPaths
{
public:
    InheritedPaths() = default;
    InheritedPaths(const InheritedPaths &) = delete;
    InheritedPaths &operator=(const InheritedPaths &) = delete;
    ~InheritedPaths()
    {
        for (int fd : m_fds)
            ::close(fd);
    }

    QStringList reachable(QStringList arguments)
    {
        for (QString &argument : arguments) {
            if (!argument.startsWith(QLatin1String("file:")) || !hasCarriedBytes(argument))
                continue;
            const QString path = argument.mid(5);
            QString name;
            // Opened without O_CLOEXEC, so the descriptor survives the exec into ffmpeg.
            int fd = ::open(encodePath(path).constData(), O_RDONLY);
            if (fd < 0) {
                const QFileInfo info(path);
                // For a path that does not open, the folder is held instead and the file name
                // appended: with descriptor 7 and out.m4a the argument becomes
                // file:/proc/self/fd/7/out.m4a.
                fd = ::open(encodePath(info.path()).constData(), O_PATH | O_DIRECTORY);
                name = QLatin1Char('/') + info.fileName();
            }
            if (fd < 0)
                continue;
            m_fds.append(fd);
            argument = QStringLiteral("file:/proc/self/fd/%1%2").arg(fd).arg(name);
        }
        return arguments;
    }

private:
    QList<int> m_fds;
};

} // namespace

FfmpegRunResult runFfmpeg(const QStringList &arguments, double expectedSeconds, const std::atomic_bool &cancel,
                          const std::function<void(double)> &progress)
{
    FfmpegRunResult result;
    QProcess process;
    process.setProgram(QStringLiteral("ffmpeg"));
    InheritedPaths inherited;
    process.setArguments(inherited.reachable(arguments));
    // The encoder ends with us, even when we are killed outright.
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(10000)) {
        result.error = QStringLiteral("The media encoder (ffmpeg) could not be started.");
        return result;
    }
    QByteArray pending, errors;
    while (process.state() != QProcess::NotRunning) {
        if (cancel.load()) {
            process.kill();
            process.waitForFinished(5000);
            result.cancelled = true;
            result.error = QStringLiteral("The export was cancelled.");
            return result;
        }
        // The short wait bounds how long a cancellation goes unnoticed while ffmpeg prints
        // nothing.
        process.waitForReadyRead(100);
        pending += process.readAllStandardOutput();
        errors += process.readAllStandardError();
        qsizetype nl;
        // Takes whole lines only; a line cut off by the read stays in pending until its rest
        // arrives.
        while ((nl = pending.indexOf('\n')) >= 0) {
            const QByteArray line = pending.left(nl).trimmed();
            pending.remove(0, nl + 1);
            if (line.startsWith("out_time_us=") && expectedSeconds > 0 && progress) {
                bool ok = false;
                const double us = line.mid(12).toDouble(&ok);
                // The value is in microseconds: 30000000 with 60 expected seconds gives 0.5. The
                // cap of 0.999 leaves completion to the exit code.
                if (ok && us >= 0)
                    progress(std::clamp(us / 1e6 / expectedSeconds, 0.0, 0.999));
            }
        }
    }
    // Collects what arrived between the last read in the loop and the exit, so the end of the
    // message is not lost.
    errors += process.readAllStandardError();
    const QString err = QString::fromUtf8(errors).trimmed();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        const QStringList lines = err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The result gets the last three non-empty lines, the log the whole text: of ten lines,
        // mid(7) is joined with slashes. Without any output the exit code is named.
        result.error = QStringLiteral("Encoding failed: %1")
                           .arg(lines.isEmpty() ? QStringLiteral("ffmpeg ended with code %1").arg(process.exitCode())
                                                : lines.mid(std::max<qsizetype>(0, lines.size() - 3)).join(QLatin1String(" / ")));
        qCWarning(lcExport) << "ffmpeg failed:" << err;
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace tagmoor::media
