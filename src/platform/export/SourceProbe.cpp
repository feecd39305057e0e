/*
 * Probes a media file and turns the outcome into one an export can act on: a probe with neither
 * audio nor video becomes a failure, and each failure gets a readable message.
 */
#include "platform/export/SourceProbe.h"

#include "platform/NativeFile.h"

namespace tagmoor::media {

ProbedSource probeSource(const QString &path)
{
    ProbedSource probe = probeMedia(path, StreamAnalysis::LibraryDefaults);
    if (!probe.ok) {
        // The last case wraps the probe's own error text, which is read before the assignment
        // replaces it.
        probe.error = !pathStatus(path).exists ? QStringLiteral("The file does not exist.")
                      : probe.streamsUnread    ? QStringLiteral("The file's streams could not be read.")
                                               : QStringLiteral("The file could not be read as media (%1).").arg(probe.error);
    } else if (probe.streamsOf(MediaType::Video).isEmpty() && probe.streamsOf(MediaType::Audio).isEmpty()) {
        probe.ok = false;
        probe.error = QStringLiteral("The file holds no audio or video stream.");
    }
    return probe;
}

} // namespace tagmoor::media
