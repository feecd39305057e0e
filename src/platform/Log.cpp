/*
 * Defines the categories that the header declares, each with the dotted name by which Qt's logging
 * rules select it and which the sink writes before the level.
 */
#include "platform/Log.h"

namespace tagmoor {

Q_LOGGING_CATEGORY(lcApp, "tagmoor.app")
Q_LOGGING_CATEGORY(lcMedia, "tagmoor.media")
Q_LOGGING_CATEGORY(lcExport, "tagmoor.export")
Q_LOGGING_CATEGORY(lcImage, "tagmoor.image")
Q_LOGGING_CATEGORY(lcAudio, "tagmoor.audio")
Q_LOGGING_CATEGORY(lcImport, "tagmoor.import")
Q_LOGGING_CATEGORY(lcWriter, "tagmoor.writer")
Q_LOGGING_CATEGORY(lcBatch, "tagmoor.batch")
Q_LOGGING_CATEGORY(lcPhoto, "tagmoor.photo")
Q_LOGGING_CATEGORY(lcVideoTools, "tagmoor.videotools")
Q_LOGGING_CATEGORY(lcPlatform, "tagmoor.platform")

} // namespace tagmoor
