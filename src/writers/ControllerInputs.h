#pragma once
// The save inputs of a running controller: its change flags (edit state) and
// the media library's two panes. A template so that the writers need not know
// the controller; any type with editState() and media() fits.

#include "writers/PaneEditing.h"

namespace tagmoor::writers {

template <class Controller>
SaveInputs saveInputsOf(Controller &app)
{
    SaveInputs inputs;
    inputs.flags.basicInfoChange = app.editState().basicInfoChange;
    inputs.flags.cameraInfoChange = app.editState().cameraInfoChange;
    inputs.flags.gpsInfoChange = app.editState().gpsInfoChange;
    inputs.audio = audioPaneFrom(app.media().audioPane());
    inputs.video = videoPaneFrom(app.media().videoPane());
    return inputs;
}

// Writes the flags back into the controller's edit state.
template <class Controller>
void storeFlags(Controller &app, const ChangeFlags &flags)
{
    app.editState().basicInfoChange = flags.basicInfoChange;
    app.editState().cameraInfoChange = flags.cameraInfoChange;
    app.editState().gpsInfoChange = flags.gpsInfoChange;
}

} // namespace tagmoor::writers
