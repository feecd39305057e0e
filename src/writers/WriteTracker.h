#pragma once
// Follows the writes of one or more commands: counts running exports, lets
// a caller wait for all of them, records each file's result (the output
// written, or the reason it was not) and reveals outputs in the file viewer
// (from whichever thread the write finished on).

#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QWaitCondition>

#include <functional>

namespace tagmoor {
class FileViewer;
}

namespace tagmoor::writers {

// A file that could not be written: its source, the output it was meant for, and why.
struct WriteFailure {
    QString source;
    QString output;
    QString reason;
};

class WriteTracker
{
public:
    WriteTracker(FileViewer &viewer, QString storageFolder);

    // An export was started; finish() must follow once. Given its output, the
    // note of an earlier write into that output no longer applies.
    void begin(const QString &output = {});
    void finish();
    // Records path as an output and reveals it rooted at the storage folder.
    void reveal(const QString &path);
    // Records that source could not be written to output, with the reason; nothing was revealed.
    void fail(const QString &source, const QString &output, const QString &reason);
    // Records that the output of source was written without some of what was edited (why: the reason).
    void note(const QString &source, const QString &output, const QString &why);
    // Those notes so far, as failures whose output was written.
    QList<WriteFailure> notes() const;
    // The note of the latest write begun into output; empty when it has none.
    QString noteFor(const QString &output) const;
    // Whether a begun write has not finished yet.
    bool isBusy() const;
    // Waits until every begun write has finished.
    void waitForAll();
    // Outputs revealed so far, in order.
    QStringList outputs() const;
    // Files that could not be written so far, in order.
    QList<WriteFailure> failures() const;
    QString storageFolder() const { return m_storage; }
    // Called after each reveal, on the thread that finished the write.
    void setRevealHandler(std::function<void(const QString &path)> handler);
    // Called after each failure, on the thread that finished the write.
    void setFailureHandler(std::function<void(const WriteFailure &failure)> handler);

private:
    FileViewer &m_viewer;
    QString m_storage;
    mutable QMutex m_mutex;
    QWaitCondition m_idle;
    int m_running = 0;
    QStringList m_outputs;
    QList<WriteFailure> m_failures;
    QList<WriteFailure> m_notes;
    QHash<QString, QString> m_noteOfOutput;
    std::function<void(const QString &)> m_onReveal;
    std::function<void(const WriteFailure &)> m_onFailure;
};

} // namespace tagmoor::writers
