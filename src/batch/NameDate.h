#pragma once
// The camera date in a file name, as cameras and phones write it
// (VID_20190504_123045, 2019-05-04 12.30.45): the name cleaned to digits and
// separators, a candidate date text built from its pieces, accepted only when
// it is a real date and time of the years 1900 to 2100; otherwise the date
// detector runs over the whole name and its last date is taken.

#include <QDateTime>
#include <QString>

#include <optional>

namespace tagmoor::batch {

// The name (without extension) with every character outside "0123456789_ .-"
// removed, then one non-digit cut at each end (names of 2 or more characters).
QString cleanedName(const QString &name);

// The candidate date text of a cleaned name; null when there is none.
QString candidateDateText(const QString &cleaned);

struct NameDate {
    QDateTime date;
    QString text; // "yyyy:MM:dd HH:mm:ss", local
};

// The date of a file name without extension; nullopt when it holds none.
std::optional<NameDate> dateFromName(const QString &name);

} // namespace tagmoor::batch
