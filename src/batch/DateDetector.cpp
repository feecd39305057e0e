/*
 * Finds dates written inside free text, such as file names or sentences. One combined pattern
 * covers numeric dates and dates with English month names, and each match is turned into numbers,
 * checked and rewritten as ISO text for parseIsoDateText. A match that fails a check is dropped
 * and the search goes on with the next. Results keep the order of the text, which lastDetectedDate
 * relies on.
 */
#include "batch/DateDetector.h"

#include "model/DateText.h"

#include <QRegularExpression>

namespace tagmoor::batch {

namespace {

const char kMonths[] = "jan(?:uary)?|feb(?:ruary)?|mar(?:ch)?|apr(?:il)?|may|june?|july?|aug(?:ust)?|"
                       "sep(?:t(?:ember)?)?|oct(?:ober)?|nov(?:ember)?|dec(?:ember)?";

// A time after a date: hours, minutes, optional seconds, fraction, am/pm and offset.
const char kTime[] = "(?<hour>\\d{1,2})(?<tsep>[:._h-]?)(?<minute>\\d{2})(?:\\k<tsep>(?<second>\\d{2}))?"
                     "(?:[.,]?(?<fraction>\\d{1,9}))?(?:\\s?(?<ampm>[ap]\\.?m\\.?))?"
                     "(?<zone>Z|[+-]\\d{2}(?::?\\d{2})?)?";

// Group names must be unique within the whole pattern, so the numeric, day-first and month-first
// forms each have their own. The back reference to dsep demands the same separator twice:
// "2019-05-04" and "20190504" fit, "2019-05.04" does not.
QRegularExpression makePattern()
{
    const QString months = QString::fromLatin1(kMonths);
    const QString time = QString::fromLatin1(kTime);
    // Numeric: year first, one separator kind for the date.
    const QString numeric = QStringLiteral("(?<year>(?:19|20|21)\\d{2})(?<dsep>[-:._]?)(?<month>\\d{2})\\k<dsep>"
                                           "(?<day>\\d{2})(?:(?:[T_ -]|\\s+at\\s+|,\\s*)?") + time + QStringLiteral(")?");
    // "4 May 2019" and "May 4, 2019", each with an optional time.
    const QString dayMonth = QStringLiteral("(?<dday>\\d{1,2})(?:st|nd|rd|th)?[ -](?<dmonth>") + months
                           + QStringLiteral(")\\.?[ -,]+(?<dyear>(?:19|20|21)\\d{2})");
    const QString monthDay = QStringLiteral("(?<mmonth>") + months
                           + QStringLiteral(")\\.?[ -](?<mday>\\d{1,2})(?:st|nd|rd|th)?,?[ -](?<myear>(?:19|20|21)\\d{2})");
    const QString namedTime = QStringLiteral("(?:,?\\s+(?:at\\s+)?(?<nhour>\\d{1,2})[:.](?<nminute>\\d{2})"
                                             "(?:[:.](?<nsecond>\\d{2}))?(?:\\s?(?<nampm>[ap]\\.?m\\.?))?)?");
    // The look-arounds keep a date from being cut out of a longer run of digits. Named dates also
    // refuse a letter in front, so "dismay 4 2019" is not read as May, while "IMG20190504" still
    // matches as numeric.
    return QRegularExpression(QStringLiteral("(?<![0-9])(?:") + numeric + QStringLiteral(")(?![0-9])|(?<![0-9a-z])(?:")
                                  + dayMonth + QStringLiteral("|") + monthDay + QStringLiteral(")") + namedTime
                                  + QStringLiteral("(?![0-9])"),
                              QRegularExpression::CaseInsensitiveOption);
}

int monthNumber(const QString &name)
{
    static const char *const names[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                        "jul", "aug", "sep", "oct", "nov", "dec"};
    // Three letters are enough to tell the months apart, so "Sept" and "September" both give 9.
    const QString prefix = name.left(3).toLower();
    for (int i = 0; i < 12; ++i)
        if (prefix == QLatin1String(names[i]))
            return i + 1;
    return 0;
}

// The hour with am/pm applied; -1 when they do not fit together.
int hourOf(const QString &hour, const QString &ampm)
{
    int h = hour.toInt();
    if (ampm.isEmpty())
        return h;
    if (h < 1 || h > 12)
        return -1;
    const bool pm = ampm.startsWith(u'p', Qt::CaseInsensitive);
    // Twelve wraps to 0 before the half day is added: 12 am is 0, 12 pm is 12 and 3 pm is 15.
    return (h % 12) + (pm ? 12 : 0);
}

std::optional<DetectedDate> fromMatch(const QRegularExpressionMatch &m)
{
    int year = 0, month = 0, day = 0;
    QString hour, minute, second, fraction, ampm, zone;
    // The year group is required in the numeric form, so an empty capture means that one of the
    // named forms matched.
    if (!m.captured(u"year").isEmpty()) {
        year = m.captured(u"year").toInt();
        month = m.captured(u"month").toInt();
        day = m.captured(u"day").toInt();
        hour = m.captured(u"hour");
        minute = m.captured(u"minute");
        second = m.captured(u"second");
        fraction = m.captured(u"fraction");
        ampm = m.captured(u"ampm");
        zone = m.captured(u"zone");
    } else {
        const bool dayFirst = !m.captured(u"dday").isEmpty();
        year = m.captured(dayFirst ? u"dyear" : u"myear").toInt();
        month = monthNumber(m.captured(dayFirst ? u"dmonth" : u"mmonth"));
        day = m.captured(dayFirst ? u"dday" : u"mday").toInt();
        hour = m.captured(u"nhour");
        minute = m.captured(u"nminute");
        second = m.captured(u"nsecond");
        ampm = m.captured(u"nampm");
    }
    const QDate date(year, month, day);
    // The pattern checks only digit counts for month and day, so 2019-02-30 is refused here. It
    // also lets years up to 2199 through, and those after 2100 are dropped.
    if (!date.isValid() || year < 1900 || year > 2100)
        return std::nullopt;
    DetectedDate found;
    found.position = m.capturedStart();
    found.length = m.capturedLength();
    QTime time(0, 0);
    if (!hour.isEmpty()) {
        const int h = hourOf(hour, ampm);
        time = QTime(h, minute.toInt(), second.isEmpty() ? 0 : second.toInt());
        // A time that does not fit, such as 13 pm or minute 75, discards the whole match; the date
        // is not kept without it.
        if (h < 0 || !time.isValid())
            return std::nullopt;
        found.hasTime = true;
    }
    // Both forms meet in one ISO text: "May 4, 2019 3:05 pm" becomes "2019-05-04T15:05:00".
    // Without a time, midnight is used and hasTime stays false.
    const QString text = QString::asprintf("%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, time.hour(),
                                           time.minute(), time.second())
                       + (fraction.isEmpty() ? QString() : u'.' + fraction) + zone;
    const auto parsed = parseIsoDateText(text);
    if (!parsed)
        return std::nullopt;
    found.date = *parsed;
    return found;
}

} // namespace

QList<DetectedDate> detectDates(const QString &text)
{
    // The pattern is built on the first call and reused, since compiling it for each text would be
    // costly.
    static const QRegularExpression pattern = makePattern();
    QList<DetectedDate> dates;
    QRegularExpressionMatchIterator it = pattern.globalMatch(text);
    while (it.hasNext())
        if (const auto found = fromMatch(it.next()))
            dates << *found;
    return dates;
}

std::optional<QDateTime> lastDetectedDate(const QString &text)
{
    const QList<DetectedDate> dates = detectDates(text);
    if (dates.isEmpty())
        return std::nullopt;
    // This is the date standing last in the text, not the latest one: "2020-01-01 2019-01-01"
    // gives the one in 2019.
    return dates.back().date;
}

} // namespace tagmoor::batch
