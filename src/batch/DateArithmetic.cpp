/*
 * Reads amounts typed as text and moves a date by them. parseDateShift checks each amount against
 * its unit's limit, shiftWallTime does the calendar steps on a UTC-labelled copy of the local
 * time, and shiftedDateText renders the result. The two functions taking separate numbers go
 * through the same steps but do not apply the limits.
 */
#include "batch/DateArithmetic.h"

namespace tagmoor::batch {

namespace {

// About a thousand years in each unit.
constexpr qint64 kLimits[6] = {1000, 12000, 366000, 8784000, 527040000, 31622400000};

} // namespace

std::optional<qint64> wholeNumber(const QString &text, qint64 limit)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0;
    bool ok = false;
    const qint64 value = trimmed.toLongLong(&ok);
    // toLongLong accepts a leading plus, so "+5" is refused separately; "1.5" already fails the
    // conversion.
    if (!ok || value < 0 || value > limit || trimmed.startsWith(u'+'))
        return std::nullopt;
    return value;
}

std::optional<DateShift> parseDateShift(const QStringList &amounts)
{
    qint64 values[6] = {};
    for (int i = 0; i < 6; ++i) {
        // value(i) gives an empty text past the end of the list, so a short list reads as zeros
        // for the missing units.
        const auto value = wholeNumber(amounts.value(i), kLimits[i]);
        if (!value)
            return std::nullopt;
        values[i] = *value;
    }
    return DateShift{values[0], values[1], values[2], values[3], values[4], values[5]};
}

std::optional<QDateTime> shiftWallTime(const QDateTime &date, const DateShift &shift, bool add)
{
    if (!date.isValid())
        return std::nullopt;
    const QDateTime local = date.toLocalTime();
    // The wall time as a plain calendar value, free of the zone's gaps.
    QDateTime wall(local.date(), local.time(), Qt::UTC);
    const qint64 sign = add ? 1 : -1;
    // Months go before days, and the order matters: 30 January 2019 plus one month and one day
    // becomes 28 February, then 1 March, while days first would end on 28 February. Amounts within
    // the limits give at most 24000 months, which fits an int.
    wall = wall.addMonths(int(sign * (shift.years * 12 + shift.months)));
    wall = wall.addDays(sign * shift.days);
    wall = wall.addSecs(sign * (shift.hours * 3600 + shift.minutes * 60 + shift.seconds));
    if (!wall.isValid() || wall.date().year() < 1 || wall.date().year() > 9999)
        return std::nullopt;
    return wall;
}

QString shiftedDateText(const QDateTime &wallTime)
{
    const QDate d = wallTime.date();
    const QTime t = wallTime.time();
    return QString::asprintf("%d:%02d:%02d %02d:%02d:%02d", d.year(), d.month(), d.day(), t.hour(), t.minute(),
                             t.second());
}

namespace {

QString shiftText(const QDateTime &date, const DateShift &shift, bool add)
{
    const auto wall = shiftWallTime(date, shift, add);
    // An invalid date and a result outside the year range both end as a null text.
    return wall ? shiftedDateText(*wall) : QString();
}

} // namespace

QString AddTimeIntwithDate(const QDateTime &date, qint64 year, qint64 month, qint64 day, qint64 hour, qint64 minute,
                           qint64 second)
{
    return shiftText(date, {year, month, day, hour, minute, second}, true);
}

QString SubTimeIntwithDate(const QDateTime &date, qint64 year, qint64 month, qint64 day, qint64 hour, qint64 minute,
                           qint64 second)
{
    return shiftText(date, {year, month, day, hour, minute, second}, false);
}

} // namespace tagmoor::batch
