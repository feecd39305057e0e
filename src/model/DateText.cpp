#include "model/DateText.h"

#include <QLocale>

namespace tagmoor {

namespace {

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
    const QDateTime wall = usLocale().toDateTime(text + QLatin1String(" UTC"), pattern + QLatin1String(" t"));
    if (!wall.isValid())
        return std::nullopt;
    const QDateTime dayBefore(wall.date().addDays(-1), wall.time(), Qt::LocalTime);
    if (!dayBefore.isValid())
        return std::nullopt;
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
    return resolveGap(text, pattern);
}

std::optional<QDateTime> parseDateText(const QString& text)
{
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
    return usLocale().toString(date.toUTC(), QString::fromLatin1(kDashDatePattern));
}

} // namespace tagmoor
