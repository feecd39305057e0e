#pragma once
// What an import run tells its owner while it goes on. Calls come from the
// worker thread. The worker never touches the item list: the observer owns it,
// appends each finished record and refreshes the table. An implementation for
// the window hands every call to the main thread and waits until it has run, so
// the list has one owner and keeps the order in which records were finished.

#include "model/IKImageItem.h"

#include <QString>
#include <vector>

namespace tagmoor::library {

struct ImportProgress {
    int filesDone = 0;   // files handled so far, skipped ones included
    int filesFound = 0;  // files of the whole run, folders expanded
    QString path;        // the file just handled
    bool scanned = false; // that file was met by a folder scan
};

// One finished file: its progress and its record (null for a skipped file).
struct FinishedFile {
    ImportProgress progress;
    IKImageItemPtr record;
};

class ImportObserver
{
public:
    virtual ~ImportObserver() = default;
    // After every file: append record (null for a skipped file) to the item
    // list, then refresh (LoadImportedMediasonMainThread).
    virtual void fileFinished(const ImportProgress &progress, IKImageItemPtr record) = 0;
    // Files finished together, in order: fileFinished for each (an
    // implementation that crosses threads crosses once for all of them).
    virtual void filesFinished(std::vector<FinishedFile> files)
    {
        for (FinishedFile &file : files)
            fileFinished(file.progress, std::move(file.record));
    }
    // bImportLocalFolder / bImportLocalPath: after a folder path true and its
    // parent; after a file path false (parentPath is then null: keep the old one).
    virtual void importLocalFolderChanged(bool folder, const QString &parentPath) = 0;
    // After the last path of the run (or after a cancel).
    virtual void runFinished(const ImportProgress &progress) { (void)progress; }
};

} // namespace tagmoor::library
