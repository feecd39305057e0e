/*
 * Turns a metadata date text into a display text and, where it parses, a date. Texts that name a
 * zone are tried first as an instant; the rest, and those that fail there, go through plain
 * parsing and finally a rebuild from pieces. applyDateRule then writes the two results
 * independently, so a text can be stored without a date.
 */
#include "library/DateRule.h"

#include "model/DateText.h"

namespace tagmoor::library {

namespace {

// Whether the text names its zone: "Z" or an offset after the time.
bool carriesZone(const QString &value)
{
    // The first ten characters, the length of "yyyy-MM-dd", are skipped so that the hyphens of the
    // date are not taken for a negative offset.
    const QString time = value.mid(10);
    return time.endsWith(u'Z') || time.contains(u'+') || time.contains(u'-');
}

} // namespace

DateRuleResult evaluateDateRule(const QString &value)
{
    if (carriesZone(value)) {
        // The instant the text names, shown as local wall time.
        if (const auto instant = parseIsoDateText(value)) {
            // Subtracting the millisecond part leaves whole seconds, so 10:25:40.750 becomes
            // 10:25:40 and the date agrees with its text.
            const QDateTime date = instant->addMSecs(-instant->time().msec());
            return {true, date.toLocalTime().toString(QString::fromLatin1(kDashDatePattern)), date};
        }
    }
    QString text = value;
    text.replace(u'T', u' ');
    DateRuleResult result;
    const qsizetype plus = text.indexOf(u'+');
    if (plus >= 0) {
        result.setText = true;
        result.text = text.left(plus);
        result.date = parseDateText(result.text).value_or(QDateTime());
        return result;
    }
    result.setText = true;
    result.text = text;
    result.date = parseDateText(text).value_or(QDateTime());
    if (result.date.isValid())
        return result;

    QString pieces = text;
    pieces.replace(u' ', u'-').replace(u':', u'-');
    QStringList parts = pieces.split(u'-');
    // With fewer than six pieces there is nothing to rebuild: the text is kept and the date stays
    // invalid.
    if (parts.size() < 6)
        return result;
    // A seconds piece such as "40.123" is cut to "40".
    if (parts[5].size() >= 3)
        parts[5] = parts[5].left(2);
    const QString rebuilt = QStringLiteral("%1-%2-%3 %4:%5:%6")
                                .arg(parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]);
    if (const auto date = parseDateText(rebuilt, DateTextForm::Dash)) {
        result.text = rebuilt;
        result.date = *date;
    }
    return result;
}

void applyDateRule(IKImageItem &record, const QString &value)
{
    const DateRuleResult result = evaluateDateRule(value);
    if (result.setText)
        record.setShootDateStr(result.text);
    if (result.date.isValid())
        record.setShootDate(result.date);
}

} // namespace tagmoor::library
