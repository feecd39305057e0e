#pragma once
// The output date rule: after a write the output gets the dates typed into
// the pane's created-date field, or the source's dates.

#include <QDateTime>
#include <QString>

namespace tagmoor {
class FileDates;
}

namespace tagmoor::writers {

struct FileDatePair {
    QDateTime creation;      // invalid when unknown
    QDateTime modification;  // invalid when unknown
};

// Text equal to the old value (a null old equals nothing): the source's dates.
// Otherwise the text parsed as a metadata date (colon, then dash form, local
// time) for both dates; a text that parses in neither form: the source's dates.
FileDatePair outputDates(const QString &fieldText, const QString &oldValue, const FileDatePair &source);

// Only the parse step: both dates from a date text, or the source's dates.
FileDatePair datesFromText(const QString &text, const FileDatePair &source);

// The source's dates as the file-date service reports them.
FileDatePair readFileDates(const FileDates &dates, const QString &path);

// Sets the valid dates of the pair on path; false when one could not be set.
bool applyFileDates(FileDates &dates, const QString &path, const FileDatePair &pair);

} // namespace tagmoor::writers
