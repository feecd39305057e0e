#pragma once
// The pane state the writers compare against, taken from the detail panes of
// the media library (field texts, old-value strings, artwork well), and the
// change flags that editing sets.

#include "library/AudioPaneState.h"
#include "library/VideoPaneState.h"
#include "model/IKImageItem.h"
#include "writers/WriterEnvironment.h"

#include <optional>

namespace tagmoor::writers {

// The writers' view of the panes.
AudioPane audioPaneFrom(const library::AudioPaneState &pane);
VideoPane videoPaneFrom(const library::VideoPaneState &pane);
// Back into the library's pane (field texts only; the old values stay).
void applyTexts(const AudioPane &texts, library::AudioPaneState &pane);
void applyTexts(const VideoPane &texts, library::VideoPaneState &pane);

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
// The flag side alone, for front ends that keep their own pane texts.
void beginEditing(ChangeFlags &flags, FieldGroup group);

} // namespace tagmoor::writers
