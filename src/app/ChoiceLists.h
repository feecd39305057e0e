#pragma once
// The pop-up lists filled at window set-up, with their initial selections.

#include "app/ChoiceList.h"

namespace tagmoor::choices {

ChoiceList stampPosition();       // [ "Lower left corner" ]
ChoiceList stampDateFormat();     // [ "MM/DD/YYYY HH:MM" ]
ChoiceList renameDateFormat();    // [ "Please Choose Date format" ]
ChoiceList renameTagPosition();   // [ "the beginning of filename" ]
ChoiceList renameTag();           // [ "Insert media metadata tag(s)" ]
ChoiceList dateShiftUnit();       // [ "Second" ]

} // namespace tagmoor::choices
