#pragma once
// What the commands of the command table report, by the kind of work they do.

#include "app/Command.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <memory>

namespace tagmoor::videotools {
class VideoToolRun;
}

namespace tagmoor::writers {
struct WriteFailure;
}

namespace tagmoor {
class AppDelegate;
}

namespace tagmoor::results {

// An import command: Started while the import runs, Skipped when the panel was cancelled.
CommandResult importStarted(AppDelegate &app, const std::function<void()> &command);
// A command that writes copies of count files: Failed without a storage folder,
// Skipped for no file, else Started (each written file is reported when it lands).
CommandResult writesStarted(AppDelegate &app, qsizetype count, const std::function<void()> &command);
// A command that writes its outputs at once: Done with what it wrote, or Skipped.
CommandResult outputsWritten(AppDelegate &app, const std::function<void()> &command);
// The metadata property list export: Done or Failed.
CommandResult plistWritten(AppDelegate &app, bool written);
// A command that adds photos to the browser: Done with how many, or Skipped.
CommandResult photosAdded(AppDelegate &app, const std::function<void()> &command);
// A photo rewrite with its outputs: Done with where they went, or Skipped.
CommandResult photosWritten(AppDelegate &app, const QStringList &outputs);
// A list written at once (a photo property list): Done with its path, or Skipped.
CommandResult listWritten(const QString &output);
// A video tool: Started with the run, Skipped when no run started.
CommandResult videoToolStarted(const std::shared_ptr<videotools::VideoToolRun> &run, const QList<int> &rows);

// One file's write as it lands: Done with where it went, and what of the edit
// the output lacks when its write was noted ("written in part").
CommandResult outputLanded(const AppDelegate &app, const QString &output);
// One file that could not be written: Failed with its name and the reason.
CommandResult writeFailed(const writers::WriteFailure &failure);

} // namespace tagmoor::results
