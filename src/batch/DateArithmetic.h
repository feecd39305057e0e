#pragma once
// Date arithmetic of the batch date change: calendar arithmetic on the local
// wall time (a month later than 31 January is the last day of February; a
// day after 28 February 2019 is 1 March), seconds carried as far as they
// go. Amounts are whole numbers from 0 up to about a thousand years; others
// are refused.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace tagmoor::batch {

struct DateShift {
    qint64 years = 0, months = 0, days = 0, hours = 0, minutes = 0, seconds = 0;
};

// The six amount texts (years ... seconds; empty is 0); nullopt when one is
// no whole number, negative, or beyond the limits.
std::optional<DateShift> parseDateShift(const QStringList &amounts);

// The date moved by the shift on its local wall time; nullopt when the result
// leaves the years 1 to 9999.
std::optional<QDateTime> shiftWallTime(const QDateTime &date, const DateShift &shift, bool add);

// The shifted date as "%d:%02d:%02d %02d:%02d:%02d" (year as a plain number);
// a null text when the result is out of range.
QString AddTimeIntwithDate(const QDateTime &date, qint64 year, qint64 month, qint64 day, qint64 hour, qint64 minute,
                           qint64 second);
QString SubTimeIntwithDate(const QDateTime &date, qint64 year, qint64 month, qint64 day, qint64 hour, qint64 minute,
                           qint64 second);

// The wall time of date as the arithmetic renders it.
QString shiftedDateText(const QDateTime &wallTime);

// A whole number from text for a step size or amount (empty gives 0);
// nullopt for anything else or a value above limit.
std::optional<qint64> wholeNumber(const QString &text, qint64 limit);

} // namespace tagmoor::batch
