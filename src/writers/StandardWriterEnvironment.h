#pragma once
// The writers' environment with the real export, id3lib and TagLib writers.

#include "writers/Id3TagWriter.h"
#include "writers/SessionExporter.h"
#include "writers/NativeTagWriter.h"
#include "writers/WriteTracker.h"
#include "writers/WriterEnvironment.h"

namespace tagmoor {
class FileViewer;
}

namespace tagmoor::writers {

// The writable audio files (FLAC) of the audio file services; once per process.
void installAudioFileWriting();

class StandardWriterEnvironment
{
public:
    // Also installs the audio file services' set side (once per process).
    StandardWriterEnvironment(FileDates &dates, FileViewer &viewer, const QString &storageFolder);
    WriterEnvironment &env() { return m_env; }
    WriteTracker &tracker() { return m_tracker; }

private:
    WriteTracker m_tracker;
    Id3libTagWriter m_id3;
    TagLibNativeWriter m_native;
    // Destroyed first: waits for the running exports, whose completions use the tracker.
    SessionExporter m_exporter;
    WriterEnvironment m_env;
};

} // namespace tagmoor::writers
