#pragma once
// Follows the writes of one or more commands: counts running exports, lets
// a caller wait for all of them, records each output, and reveals it in the
// file viewer (from whichever thread the write finished on).

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QWaitCondition>

#include <functional>

namespace tagmoor {
class FileViewer;
}

namespace tagmoor::writers {

class WriteTracker
{
public:
    WriteTracker(FileViewer &viewer, QString storageFolder);

    // An export was started; finish() must follow once.
    void begin();
    void finish();
    // Records path as an output and reveals it rooted at the storage folder.
    void reveal(const QString &path);
    // Whether a begun write has not finished yet.
    bool isBusy() const;
    // Waits until every begun write has finished.
    void waitForAll();
    // Outputs revealed so far, in order.
    QStringList outputs() const;
    QString storageFolder() const { return m_storage; }
    // Called after each reveal, on the thread that finished the write.
    void setRevealHandler(std::function<void(const QString &path)> handler);

private:
    FileViewer &m_viewer;
    QString m_storage;
    mutable QMutex m_mutex;
    QWaitCondition m_idle;
    int m_running = 0;
    QStringList m_outputs;
    std::function<void(const QString &)> m_onReveal;
};

} // namespace tagmoor::writers
