/*
 * Reads a date out of a file name in two attempts. dateFromName has the name reduced to digits and
 * separators, and candidateDateText arranges the pieces as a colon date text by their lengths
 * alone. Those rules check no ranges, which is left to the parse and the year test that follow. If
 * either refuses, the detector searches the untouched name.
 */
#include "batch/NameDate.h"

#include "batch/DateDetector.h"
#include "model/DateText.h"

#include <QStringList>

namespace tagmoor::batch {

namespace {

QString lastTwo(const QString &s) { return s.right(2); }

// More than 11 characters are taken to include a time already. A bare "2019-05-04" has 10 and gets
// midnight.
QString timeRuleD(const QString &a) { return a.size() > 11 ? a : a + QStringLiteral(" 00:00:00"); }

// Hour and minute use the last two characters of their pieces, the seconds the first two, so
// "45123" still gives 45. A missing or short piece falls back to timeRuleD.
QString timeRuleT3(const QString &a, const QStringList &q)
{
    if (q.size() < 3 || q[0].size() < 2 || q[1].size() < 2 || q[2].size() < 2)
        return timeRuleD(a);
    return a + u' ' + lastTwo(q[0]) + u':' + lastTwo(q[1]) + u':' + q[2].left(2);
}

QString timeRuleT2(const QString &a, const QStringList &q)
{
    if (q.size() >= 2 && q[0].size() >= 2 && q[1].size() >= 2)
        return a + u' ' + lastTwo(q[0]) + u':' + lastTwo(q[1]) + QStringLiteral(":00");
    return a + QStringLiteral(" 00:00:00");
}

} // namespace

// "VID_20190504_123045" is filtered to "_20190504_123045", and the cut at the front leaves
// "20190504_123045".
QString cleanedName(const QString &name)
{
    QString s;
    for (const QChar c : name)
        if (QStringView(u"0123456789_ .-").contains(c))
            s += c;
    if (s.size() >= 2) {
        if (!s.front().isDigit())
            s.remove(0, 1);
        if (!s.isEmpty() && !s.back().isDigit())
            s.chop(1);
    }
    return s;
}

QString candidateDateText(const QString &s)
{
    QChar separator;
    // The order matters: in "2019-05-04 12.30.45" the space is chosen before the hyphen, which
    // keeps the date in one piece.
    for (const QChar c : {u'_', u' ', u'-'})
        if (s.contains(c)) {
            separator = c;
            break;
        }
    if (separator.isNull())
        return {};
    const QStringList pieces = s.split(separator);
    if (pieces.size() < 2)
        return {};
    const QString &a = pieces[0];
    const QString &b = pieces[1];
    QString candidate;
    // "20190504_123045" becomes "2019:05:04 12:30:45". Digits after the sixth of the time are
    // dropped, and a shorter time gives midnight.
    if (a.size() == 8) {
        const QString date = a.left(4) + u':' + a.mid(4, 2) + u':' + a.mid(6, 2);
        candidate = b.size() >= 6 ? date + u' ' + b.left(2) + u':' + b.mid(2, 2) + u':' + b.mid(4, 2)
                                  : date + QStringLiteral(" 00:00:00");
    } else if (separator != u' ' && pieces.size() == 6) {
        candidate = QStringLiteral("%1:%2:%3 %4:%5:%6").arg(pieces[0], pieces[1], pieces[2], pieces[3], pieces[4],
                                                            pieces[5]);
    } else if (a.size() == 4) {
        // "2019_0504" becomes "2019:05:04 00:00:00". Any other second piece leaves a year without
        // month and day.
        candidate = b.size() == 4 ? a + u':' + b.left(2) + u':' + b.mid(2, 2) + QStringLiteral(" 00:00:00")
                                  : a + QStringLiteral(" 00:00:00");
    } else if (separator == u'_') {
        candidate = b.contains(u'-')   ? timeRuleT3(a, b.split(u'-'))
                    : b.contains(u'.') ? timeRuleT3(a, b.split(u'.'))
                                       : timeRuleD(a);
    } else if (separator == u' ') {
        const QStringList q = b.contains(u'-') ? b.split(u'-') : b.contains(u'.') ? b.split(u'.') : QStringList();
        candidate = q.size() >= 3 ? timeRuleT3(a, q) : q.size() == 2 ? timeRuleT2(a, q) : timeRuleD(a);
    } else {
        candidate = b.contains(u'.') ? timeRuleT3(a, b.split(u'.')) : timeRuleD(a);
    }
    // The date piece may still carry its own hyphens, as in "2019-05-04 12:30:45".
    return candidate.replace(u'-', u':');
}

std::optional<NameDate> dateFromName(const QString &name)
{
    const QString candidate = candidateDateText(cleanedName(name));
    if (const auto date = parseDateText(candidate, DateTextForm::Colon))
        if (date->date().year() >= 1900 && date->date().year() <= 2100)
            return NameDate{*date, formatDateText(*date)};
    // Takes the original name, because cleaning has removed letters such as month names.
    if (const auto date = lastDetectedDate(name))
        return NameDate{*date, formatDateText(*date)};
    return std::nullopt;
}

} // namespace tagmoor::batch
