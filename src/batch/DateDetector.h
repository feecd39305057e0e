#pragma once
// Finds dates in free text such as file names: ISO 8601 (with "T",
// fractions and offsets), year-first dates with "-", ":", "." or "_" or no
// separator (yyyyMMdd_HHmmss as phones write it, with an optional time after
// "_", "-", " ", "T" or " at "), and English month names ("4 May 2019",
// "May 4, 2019 12:30 PM"). Only real dates of the years 1900 to 2100 count;
// a time alone, relative words and impossible dates are no match.

#include <QDateTime>
#include <QString>

#include <optional>

namespace tagmoor::batch {

struct DetectedDate {
    QDateTime date;         // local time, or the instant an offset names
    bool hasTime = false;
    qsizetype position = 0; // where the match starts in the text
    qsizetype length = 0;
};

// Every date found, in text order (matches do not overlap).
QList<DetectedDate> detectDates(const QString &text);

// The last date found; nullopt when there is none.
std::optional<QDateTime> lastDetectedDate(const QString &text);

} // namespace tagmoor::batch
