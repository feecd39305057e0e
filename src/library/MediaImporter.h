#pragma once
// The import worker: turns paths (files and folders, in order) into records
// handed to the observer, which appends them to the item list and refreshes.

#include "library/AudioMetadataReader.h"
#include "library/ImportObserver.h"
#include "library/VideoMetadataReader.h"

#include <QStringList>
#include <atomic>

namespace tagmoor::library {

// One step of a run, in the order the run takes them.
struct ImportStep {
    enum Kind { File, FolderDone, SingleFileStart } kind = File;
    QString path;
    ImportMode mode = ImportMode::SingleFile;
};

class MediaImporter
{
public:
    explicit MediaImporter(ImportObserver &observer, MediaSources sources = MediaSources::system());

    // The worker body (runs on the calling thread): every path in order.
    void importMediaItemsThreader(const QStringList &paths);
    // Scans one folder depth first (entries in name order, hidden ones
    // included), refreshing after every file but not after a subfolder.
    void ScanMediasItemWithinFolder(const QString &folder);

    // Stops the run before its next file; safe from any thread.
    void cancel() { m_cancelled = true; }
    bool isCancelled() const { return m_cancelled; }

    // The steps of a run over paths. A folder reached again through a link
    // below itself is not entered twice.
    static QList<ImportStep> plan(const QStringList &paths);

    // The record of one file (nullptr for a file of no media kind).
    IKImageItemPtr readFile(const QString &path, ImportMode mode) const;

private:
    void execute(const QList<ImportStep> &steps);

    ImportObserver &m_observer;
    VideoMetadataReader m_video;
    AudioMetadataReader m_audio;
    std::atomic<bool> m_cancelled{false};
};

} // namespace tagmoor::library
