#pragma once
// The batch date change: the new date of each selected file, computed from
// the multi-date window before anything is written. Set mode (a typed date,
// optionally stepped from file to file), shift mode (calendar arithmetic on
// each file's own date) and, for photos, the sample-photo shift. A typed
// text that is no date, or an amount that is no whole number in range,
// makes the whole plan invalid (the window then shows its alert).

#include "model/IKImageItem.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tagmoor::batch {

struct MultiDateInputs {
    QString setText;                       // mutSetDatelab
    bool step = false;                     // AddDateNumBtn
    QString stepSize = QStringLiteral("1"); // AddDateNumlab
    QString stepUnit = QStringLiteral("Second"); // AddDateUnitBtn: "Second", "Minute", "Hour"
    bool add = true;                       // AddTimeBtn (else RemoveTimeBtn)
    QStringList amounts;                   // years, months, days, hours, minutes, seconds
};

// The sample photo of the photo shift: its dates before and as corrected.
struct SamplePhoto {
    QString path;
    QString beforeOriginal, beforeDigitized;
    QString afterOriginal, afterDigitized;
};

struct DateAssignment {
    IKImageItemPtr item;
    QString file;   // the item's file
    QString from;   // its date text now (empty when it has none)
    QString to;     // the new date text, "yyyy:MM:dd HH:mm:ss"
    QDateTime date; // the new date
    QString error;  // why the file gets no new date (skipped)
    bool ok() const { return error.isEmpty(); }
};

struct DatePlan {
    bool invalid = false; // the alert: nothing is written
    QList<DateAssignment> items;
};

using CreationDateLookup = std::function<QDateTime(const QString &path)>;

// The date a media item's shift starts from: its shoot date text, else its
// file's creation date as a file date text.
QString currentDateText(const IKImageItem &item, const CreationDateLookup &creationDate);

// A date text in any form the app reads: the two metadata forms, ISO 8601
// with an offset, else the last date the detector finds in it.
std::optional<QDateTime> readAnyDate(const QString &text);

DatePlan planMediaDates(const QList<IKImageItemPtr> &items, const MultiDateInputs &inputs,
                        const CreationDateLookup &creationDate);

// Photos: the sample shift while a sample is chosen, else set or shift of
// each photo's file creation date.
DatePlan planPhotoDates(const QList<IKImageItemPtr> &items, const MultiDateInputs &inputs,
                        const std::optional<SamplePhoto> &sample, const CreationDateLookup &creationDate);

// The sample's shift in seconds (corrected original minus original); nullopt
// when a text is no date in either form.
std::optional<qint64> sampleShiftSeconds(const SamplePhoto &sample);

} // namespace tagmoor::batch
