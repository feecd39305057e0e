#pragma once
// Logging categories of the diagnostic log. Failures that the program reports
// only to the log go through these (qCWarning(lcMedia) << ...); the log sink
// (installLogSink) copies every line to stderr and to the log file.

#include <QLoggingCategory>

namespace tagmoor {

Q_DECLARE_LOGGING_CATEGORY(lcApp)
Q_DECLARE_LOGGING_CATEGORY(lcMedia)
Q_DECLARE_LOGGING_CATEGORY(lcExport)
Q_DECLARE_LOGGING_CATEGORY(lcImage)
Q_DECLARE_LOGGING_CATEGORY(lcAudio)
Q_DECLARE_LOGGING_CATEGORY(lcImport)
Q_DECLARE_LOGGING_CATEGORY(lcWriter)
Q_DECLARE_LOGGING_CATEGORY(lcBatch)
Q_DECLARE_LOGGING_CATEGORY(lcPhoto)
Q_DECLARE_LOGGING_CATEGORY(lcVideoTools)
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)

} // namespace tagmoor
