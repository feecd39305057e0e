/*
 * Wires the real exporter and tag writers into one WriterEnvironment and installs the audio file
 * writers once per process, however many environments are built.
 */
#include "writers/StandardWriterEnvironment.h"

#include "platform/export/FlacAudioFile.h"

#include <mutex>

namespace tagmoor::writers {

void installAudioFileWriting()
{
    static std::once_flag once;
    std::call_once(once, [] { media::installAudioFileWriters(); });
}

StandardWriterEnvironment::StandardWriterEnvironment(FileDates &dates, FileViewer &viewer, const QString &storageFolder)
    : m_tracker(viewer, storageFolder), m_env{dates, m_exporter, m_id3, m_native, m_tracker}
{
    installAudioFileWriting();
}

} // namespace tagmoor::writers
