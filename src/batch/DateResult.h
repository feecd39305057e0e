#pragma once
// What a date command did to one file.

#include <QString>

namespace tagmoor::batch {

struct DateResult {
    QString file;   // the source
    QString from;   // its date text before
    QString to;     // the new date text
    QString output; // the copy written (empty when none)
    bool ok = false;
    QString error;
};

} // namespace tagmoor::batch
