/*
 * Compares only the texts of the pane last captured; with PaneKind::None nothing differs. The
 * change flags are not consulted here.
 */
#include "app/PendingEdits.h"

namespace tagmoor {

bool PendingEdits::differs(const writers::AudioPane &audio, const writers::VideoPane &video) const
{
    switch (pane) {
    case library::PaneKind::Audio: return audio.text != audioShown.text;
    case library::PaneKind::Video: return video.text != videoShown.text;
    case library::PaneKind::None: return false;
    }
    return false;
}

} // namespace tagmoor
