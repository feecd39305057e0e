/*
 * Keeps the count of running writes and the lists of their results under one mutex, since writes
 * may finish on different threads. A write is bracketed by begin and finish; reveal, fail or note
 * belongs between the two, so that a caller back from waitForAll finds the result recorded.
 * Handlers are copied under the lock and called after it is released, so they may call the tracker
 * themselves.
 */
#include "writers/WriteTracker.h"

#include "platform/FileViewer.h"
#include "platform/Log.h"

namespace tagmoor::writers {

WriteTracker::WriteTracker(FileViewer &viewer, QString storageFolder)
    : m_viewer(viewer), m_storage(std::move(storageFolder))
{
}

void WriteTracker::begin(const QString &output)
{
    QMutexLocker lock(&m_mutex);
    ++m_running;
    // Only the per-output note is dropped; notes() still lists the earlier one.
    if (!output.isEmpty())
        m_noteOfOutput.remove(output);
}

void WriteTracker::finish()
{
    QMutexLocker lock(&m_mutex);
    // Clamped at zero: a negative count would swallow a later begin, and waitForAll would then
    // return while that write runs.
    if (--m_running <= 0) {
        m_running = 0;
        m_idle.wakeAll();
    }
}

void WriteTracker::reveal(const QString &path)
{
    std::function<void(const QString &)> handler;
    {
        QMutexLocker lock(&m_mutex);
        m_outputs << path;
        m_viewer.revealFile(path, m_storage);
        handler = m_onReveal;
    }
    if (handler)
        handler(path);
}

void WriteTracker::fail(const QString &source, const QString &output, const QString &reason)
{
    const WriteFailure failure{source, output, reason};
    std::function<void(const WriteFailure &)> handler;
    {
        QMutexLocker lock(&m_mutex);
        m_failures << failure;
        handler = m_onFailure;
    }
    qCWarning(lcWriter).noquote() << "not written:" << source << "-" << reason;
    if (handler)
        handler(failure);
}

void WriteTracker::note(const QString &source, const QString &output, const QString &why)
{
    qCWarning(lcWriter).noquote() << "written in part:" << source << "-" << why;
    QMutexLocker lock(&m_mutex);
    m_notes << WriteFailure{source, output, why};
    m_noteOfOutput.insert(output, why);
}

QString WriteTracker::noteFor(const QString &output) const
{
    QMutexLocker lock(&m_mutex);
    return m_noteOfOutput.value(output);
}

QList<WriteFailure> WriteTracker::notes() const
{
    QMutexLocker lock(&m_mutex);
    return m_notes;
}

QList<WriteFailure> WriteTracker::failures() const
{
    QMutexLocker lock(&m_mutex);
    return m_failures;
}

void WriteTracker::setFailureHandler(std::function<void(const WriteFailure &)> handler)
{
    QMutexLocker lock(&m_mutex);
    m_onFailure = std::move(handler);
}

void WriteTracker::setRevealHandler(std::function<void(const QString &)> handler)
{
    QMutexLocker lock(&m_mutex);
    m_onReveal = std::move(handler);
}

bool WriteTracker::isBusy() const
{
    QMutexLocker lock(&m_mutex);
    return m_running > 0;
}

void WriteTracker::waitForAll()
{
    QMutexLocker lock(&m_mutex);
    // Tested again after each wake-up, because another write may have begun before this thread got
    // the mutex back.
    while (m_running > 0)
        m_idle.wait(&m_mutex);
}

QStringList WriteTracker::outputs() const
{
    QMutexLocker lock(&m_mutex);
    return m_outputs;
}

} // namespace tagmoor::writers
