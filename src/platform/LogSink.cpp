/*
 * Catches Qt's log messages and writes each as one line to stderr, when enabled and severe enough,
 * and to the log file when one is open. One process-wide Sink holds the options, the file and the
 * handler to restore; its mutex guards them, since Qt may call the handler from several threads.
 * installLogSink fills that state before it registers the handler, so the first message finds it
 * ready.
 */
#include "platform/LogSink.h"

#include "platform/NativeFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <memory>
#include <mutex>

namespace tagmoor {

namespace {

constexpr qint64 kMaxLogBytes = 1024 * 1024;

struct Sink {
    std::mutex mutex;
    LogSinkOptions options;
    std::unique_ptr<QFile> file;
    QtMessageHandler previous = nullptr;
    bool installed = false;
};

Sink &sink()
{
    static Sink s;
    return s;
}

// Ranks the types by gravity, because Qt's enum values are not in that order: QtInfoMsg is 4
// there, above QtFatalMsg at 3.
int severity(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return 0;
    case QtInfoMsg: return 1;
    case QtWarningMsg: return 2;
    case QtCriticalMsg: return 3;
    case QtFatalMsg: return 4;
    }
    return 2;
}

const char *levelName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return "debug";
    case QtInfoMsg: return "info";
    case QtWarningMsg: return "warning";
    case QtCriticalMsg: return "critical";
    case QtFatalMsg: return "fatal";
    }
    return "warning";
}

void openFile(Sink &s)
{
    const QString path = s.options.filePath.isEmpty() ? defaultLogFilePath() : s.options.filePath;
    makePath(QFileInfo(path).absolutePath());
    // The size is checked only when the file is opened, so a long run may pass the limit.
    if (QFileInfo(path).size() > kMaxLogBytes) {
        // QFile::rename does not overwrite, so the older backup has to go first.
        QFile::remove(path + QStringLiteral(".1"));
        QFile::rename(path, path + QStringLiteral(".1"));
    }
    auto file = std::make_unique<QFile>(path);
    if (file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        s.file = std::move(file);
    else
        s.file.reset();
}

void handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    Sink &s = sink();
    const QByteArray category = context.category ? QByteArray(context.category) : QByteArray("default");
    const QByteArray line = category + ' ' + levelName(type) + ": " + message.toUtf8() + '\n';
    {
        std::lock_guard lock(s.mutex);
        if (s.options.toStderr && severity(type) >= severity(s.options.stderrMinimum)) {
            std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
            std::fflush(stderr);
        }
        if (s.file) {
            const QByteArray stamp = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toUtf8();
            s.file->write(stamp + ' ' + line);
            s.file->flush();
        }
    }
    // The line is already flushed, so it outlives the abort.
    if (type == QtFatalMsg)
        std::abort();
}

} // namespace

QString defaultLogFilePath()
{
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/tagmoor/tagmoor.log");
}

void installLogSink(const LogSinkOptions &options)
{
    Sink &s = sink();
    {
        std::lock_guard lock(s.mutex);
        s.options = options;
        openFile(s);
    }
    QtMessageHandler previous = qInstallMessageHandler(handler);
    std::lock_guard lock(s.mutex);
    // On a repeated install Qt returns this same handler as the previous one; keeping it would
    // make removeLogSink restore the sink instead of its predecessor.
    if (!s.installed)
        s.previous = previous;
    s.installed = true;
}

void removeLogSink()
{
    Sink &s = sink();
    std::lock_guard lock(s.mutex);
    if (!s.installed)
        return;
    qInstallMessageHandler(s.previous);
    s.installed = false;
    s.file.reset();
}

} // namespace tagmoor
