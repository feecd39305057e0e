#pragma once
// The rename window: its fields as the controller keeps them (the pop-ups'
// items and selections are renameTag, renameTagPosition and renameDateFormat
// of WindowState), and the run in progress.

#include "batch/RenameRun.h"

#include <QPointer>
#include <QString>
#include <QThread>

#include <atomic>
#include <memory>

namespace tagmoor {

struct RenameWindowState {
    bool visible = false;
    bool useCustomName = true;
    bool customerFileNameBtn = true;    // "Rename media(s) by replacing filenames with custom text:"
    bool metaFileNameBtn = false;       // "Rename media(s) with media metadata tag(s):"
    bool keepCurrentFileNameBtn = false;
    QString customNamelab;
    bool customNameEnabled = true;
    bool checkStartNumber = false;
    bool checkStartNumberEnabled = true;
    QString filenameFormatstrlab = QStringLiteral("{Existing File Name}");
    bool tagControlsEnabled = false;    // tag pop-up, position, template, keep, replace, number
    bool keepFileNameBtn = true;        // "Keep existing file name text"
    bool replaceInvaidStrBtn = false;   // "Replace invalid characters with _"
    bool seqNumBtn = false;             // "Start number at: 1"
    bool dateFormatEnabled = false;
};

// The rename running now, if any, and the end of the last run.
struct RenameRunState {
    QPointer<QThread> worker;
    std::shared_ptr<std::atomic_bool> stop;
    int done = 0;  // files handled so far in this run
    int total = 0; // files of this run
    bool revealed = false; // the first moved file was shown in the file viewer
    batch::RenameReport lastReport;
    bool running() const { return !worker.isNull(); }
};

} // namespace tagmoor
