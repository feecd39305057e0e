#pragma once
// The detail pane's edits since it was filled: the records they were made on
// (the selection the pane stood for) and the field texts the pane showed then.
// The pane holds unsaved edits while a change flag is set and a text differs.

#include "library/PaneFill.h"
#include "model/IKImageItem.h"
#include "writers/PaneEdits.h"

#include <QList>

namespace tagmoor {

struct PendingEdits {
    library::PaneKind pane = library::PaneKind::None;
    QList<IKImageItemPtr> records;
    writers::AudioPane audioShown;
    writers::VideoPane videoShown;

    // The pane was filled (or saved): its texts are the new reference.
    void capture(library::PaneKind shownPane, const writers::AudioPane &audio, const writers::VideoPane &video)
    {
        pane = shownPane;
        audioShown = audio;
        videoShown = video;
    }
    bool differs(const writers::AudioPane &audio, const writers::VideoPane &video) const;
};

// The choices of the "Save changes?" alert, in button order (Save is the default).
enum class UnsavedEditsChoice { Save = 0, Discard = 1, Cancel = 2 };

} // namespace tagmoor
