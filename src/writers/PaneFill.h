#pragma once
// The pane state the writers compare against, as the detail panes capture it
// when a record is shown: each editable field's text and old-value string,
// the artwork well, and the change flags cleared. Editing that begins in a
// field sets its group's flag.

#include "model/IKImageItem.h"
#include "writers/WriterEnvironment.h"

#include <optional>

namespace tagmoor::writers {

// The audio pane filled from a record (comments and composer keep the
// record's own values as old values, null when absent).
AudioPane fillAudioPane(const IKImageItem &record);
// The video pane filled from a record (coordinates as signed "%lf" texts, empty when 0).
VideoPane fillVideoPane(const IKImageItem &record);

// Shows record in its pane: fills the audio or video pane by its extension
// and clears the basic and camera flags. False for a record of neither kind.
bool showRecord(SaveInputs &inputs, const IKImageItem &record);

struct MapCentre {
    double latitude = 0;
    double longitude = 0;
};

// Editing begins in a field: sets the field's group flag. For the video
// latitude and longitude fields, also returns the position typed there (the
// map is centred on it).
std::optional<MapCentre> beginEditing(SaveInputs &inputs, VideoField field);
void beginEditing(SaveInputs &inputs, AudioField field);

} // namespace tagmoor::writers
