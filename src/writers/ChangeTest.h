#pragma once
// The change test: a pane field is written when its group's flag is set and
// its text differs from the old-value string. A null old-value string (none
// captured) differs from every text, the empty one included.

#include "writers/PaneEdits.h"

#include <QString>

namespace tagmoor::writers {

// Exact character comparison; a null old differs from any text.
bool textDiffers(const QString &text, const QString &old);

// The test with the group flag: flag && textDiffers(text, old).
bool passesChangeTest(bool groupFlag, const QString &text, const QString &old);

template <class Field, int Count>
bool fieldChanged(const PaneTexts<Field, Count> &pane, const ChangeFlags &flags, Field field)
{
    return passesChangeTest(flags.isSet(groupOf(field)), pane[field], pane.oldValue(field));
}

} // namespace tagmoor::writers
