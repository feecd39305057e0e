/*
 * Converts between QDateTime and three kinds of text: the colon and dash metadata forms and ISO
 * 8601. A metadata text first gets a strict Qt parse; when that yields no valid date, a second
 * reading handles wall times skipped by a clock change. ISO texts are taken apart by a regular
 * expression. Those without a zone go back through the colon-form parser, so both kinds share one
 * gap rule, and those with a zone are computed from their offset.
 */
#include "model/DateText.h"

#include <QLocale>
#include <QRegularExpression>

namespace tagmoor {

namespace {

// Built on first use and then shared; a fixed locale keeps the user's regional settings out of the
// texts.
const QLocale& usLocale()
{
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

QString patternOf(DateTextForm form)
{
    return QString::fromLatin1(form == DateTextForm::Colon ? kColonDatePattern : kDashDatePattern);
}

// A wall time inside a spring-forward gap: the instant the wall time names when
// read with the offset in force before the gap.
std::optional<QDateTime> resolveGap(const QString& text, const QString& pattern)
{
    // UTC has no clock changes, so the same digits read as UTC fail only when the text itself is
    // malformed.
    const QDateTime wall = usLocale().toDateTime(text + QLatin1String(" UTC"), pattern + QLatin1String(" t"));
    if (!wall.isValid())
        return std::nullopt;
    const QDateTime dayBefore(wall.date().addDays(-1), wall.time(), Qt::LocalTime);
    if (!dayBefore.isValid())
        return std::nullopt;
    // For Berlin 2019-03-31 02:30 the day before has offset +3600, so 02:30 UTC minus 3600 s is
    // 01:30 UTC, shown locally as 03:30 summer time.
    const QDateTime instant = wall.addSecs(-dayBefore.offsetFromUtc()).toLocalTime();
    if (!instant.isValid())
        return std::nullopt;
    return instant;
}

} // namespace

std::optional<QDateTime> parseDateText(const QString& text, DateTextForm form)
{
    if (text.isEmpty())
        return std::nullopt;
    const QString pattern = patternOf(form);
    const QDateTime date = usLocale().toDateTime(text, pattern);
    if (date.isValid())
        return date;
    // Malformed texts arrive here as well as skipped times, so resolveGap has to reject them
    // itself.
    return resolveGap(text, pattern);
}

std::optional<QDateTime> parseDateText(const QString& text)
{
    // The forms differ in their date separators, so no text matches both and the order cannot
    // change the result.
    if (auto date = parseDateText(text, DateTextForm::Colon))
        return date;
    return parseDateText(text, DateTextForm::Dash);
}

bool CheckDateFormatWithDateString(const QString& text) { return parseDateText(text).has_value(); }

QString formatDateText(const QDateTime& date)
{
    if (!date.isValid())
        return QString();
    return usLocale().toString(date.toLocalTime(), QString::fromLatin1(kColonDatePattern));
}

QString fileDateText(const QDateTime& date)
{
    if (!date.isValid())
        return QString();
    return usLocale().toString(date.toLocalTime(), QString::fromLatin1(kDashDatePattern));
}

std::optional<QDateTime> parseIsoDateText(const QString& text)
{
    // Groups 1 to 3 are the date, 4 and 5 hour and minute, 6 seconds, 7 the fraction and 8 the
    // zone; an absent optional group is captured as empty text.
    static const QRegularExpression iso(QStringLiteral(
        "^(\\d{4})[-:](\\d{2})[-:](\\d{2})[T ](\\d{2}):(\\d{2})(?::(\\d{2})(?:[.,](\\d+))?)?"
        " ?(Z|[+-]\\d{2}(?::?\\d{2})?)?$"));
    const QRegularExpressionMatch m = iso.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate day(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const int seconds = m.captured(6).isEmpty() ? 0 : m.captured(6).toInt();
    // Digits past the third are cut and short fractions padded on the right: "5" gives 500 ms,
    // "1234" gives 123 ms.
    const int msecs = m.captured(7).isEmpty() ? 0 : m.captured(7).left(3).leftJustified(3, u'0').toInt();
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), seconds, msecs);
    // The expression checks digit counts only, so a month 13 or an hour 25 is turned away here.
    if (!day.isValid() || !time.isValid())
        return std::nullopt;
    const QString zone = m.captured(8);
    if (zone.isEmpty()) {
        // Local wall time, with the gap rule of the metadata texts.
        const auto local = parseDateText(QString::asprintf("%04d:%02d:%02d %02d:%02d:%02d", day.year(), day.month(),
                                                           day.day(), time.hour(), time.minute(), time.second()),
                                         DateTextForm::Colon);
        // The colon form has no place for a fraction, so the milliseconds are added after parsing.
        return local ? std::optional<QDateTime>(local->addMSecs(msecs)) : std::nullopt;
    }
    int offset = 0;
    if (zone != QLatin1String("Z")) {
        // "+05:30" becomes "0530", then 5 hours and 30 minutes, an offset of 19800 s; "+02" has no
        // minute digits and counts as full hours.
        QString digits = zone.mid(1);
        digits.remove(u':');
        const int hours = digits.left(2).toInt();
        const int minutes = digits.size() > 2 ? digits.mid(2).toInt() : 0;
        if (hours > 18 || minutes > 59)
            return std::nullopt;
        offset = (hours * 3600 + minutes * 60) * (zone.startsWith(u'-') ? -1 : 1);
    }
    const QDateTime instant(day, time, Qt::OffsetFromUTC, offset);
    if (!instant.isValid())
        return std::nullopt;
    return instant.toLocalTime();
}

QString isoDateText(const QDateTime& date)
{
    if (!date.isValid())
        return QString();
    const QDateTime local = date.toLocalTime();
    const int offset = local.offsetFromUtc();
    // Split without its sign, which is printed once in front: -12600 s is 210 minutes and gives
    // "-0330".
    const int magnitude = qAbs(offset) / 60;
    return usLocale().toString(local, QStringLiteral("yyyy-MM-ddTHH:mm:ss"))
        + QString::asprintf("%c%02d%02d", offset < 0 ? '-' : '+', magnitude / 60, magnitude % 60);
}

} // namespace tagmoor
