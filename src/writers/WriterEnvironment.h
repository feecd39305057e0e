#pragma once
// What every writer works with: file dates, the export, the tag libraries'
// writers and the tracker that counts running writes and reveals outputs.

#include "writers/PaneEdits.h"

namespace tagmoor {
class FileDates;
}

namespace tagmoor::writers {

class Exporter;
class Id3TagWriter;
class NativeTagWriter;
class WriteTracker;

struct WriterEnvironment {
    FileDates &fileDates;
    Exporter &exporter;
    Id3TagWriter &id3;
    NativeTagWriter &nativeTags;
    WriteTracker &tracker;
};

// The pane state of one save: the flags and both panes as the command saw them.
struct SaveInputs {
    ChangeFlags flags;
    AudioPane audio;
    VideoPane video;
};

} // namespace tagmoor::writers
