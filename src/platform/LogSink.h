#pragma once
// The diagnostic log: every Qt log line goes to stderr and is appended to the
// log file, $XDG_STATE_HOME/tagmoor/tagmoor.log (~/.local/state/... when
// unset). The file is started afresh (the old one kept as tagmoor.log.1) once
// it grows past 1 MiB. Only what the code logs is written; the code logs no
// secrets.

#include <QString>
#include <QtGlobal>

namespace tagmoor {

struct LogSinkOptions {
    QString filePath = QString(); // empty: the default log file
    bool toStderr = true;
    QtMsgType stderrMinimum = QtInfoMsg; // lower lines go to the file only
};

// $XDG_STATE_HOME/tagmoor/tagmoor.log.
QString defaultLogFilePath();

// Installs the sink as Qt's message handler; safe to call again (replaces it).
void installLogSink(const LogSinkOptions &options = {});

// Restores Qt's own handler and closes the file.
void removeLogSink();

} // namespace tagmoor
