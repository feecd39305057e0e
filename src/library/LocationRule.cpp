/*
 * Splits a coordinate text at its plus and minus signs and stores each sign apart from its
 * magnitude. scanIso6709 finds the signs and hands the stretches between them to leadingDecimal,
 * and applyLocationRule copies over only the parts that were found.
 */
#include "library/LocationRule.h"

namespace tagmoor::library {

double leadingDecimal(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    const qsizetype start = i;
    auto digits = [&] {
        const qsizetype from = i;
        while (i < text.size() && text[i] >= u'0' && text[i] <= u'9')
            ++i;
        return i - from;
    };
    qsizetype count = digits();
    if (i < text.size() && text[i] == u'.') {
        ++i;
        count += digits();
    }
    // Without a digit on either side of the point there is no number, so "." gives 0, while ".5"
    // and "5." are accepted.
    if (count == 0)
        return 0;
    qsizetype end = i;
    // An exponent counts only when digits follow it. For "12e" the end stays before the "e" and
    // the result is 12.
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < text.size() && (text[j] == u'+' || text[j] == u'-'))
            ++j;
        i = j;
        if (digits() > 0)
            end = i;
    }
    bool ok = false;
    const double value = text.mid(start, end - start).toDouble(&ok);
    return ok ? value : 0;
}

Iso6709Scan scanIso6709(const QString &text)
{
    Iso6709Scan scan;
    int signs = 0;
    qsizetype lastSign = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'+' && c != u'-')
            continue;
        ++signs;
        // This is the text after the previous sign up to this one. In "+37.3349-122.0090+010.000/"
        // the second sign yields 37.3349 and the third 122.0090.
        const QStringView between = QStringView(text).mid(lastSign + 1, i - lastSign - 1);
        if (signs == 1) {
            scan.latitudeSign = QString(c);
        } else if (signs == 2) {
            scan.latitude = leadingDecimal(between);
            scan.longitudeSign = QString(c);
        } else {
            scan.longitude = leadingDecimal(between);
            scan.altitudeSign = QString(c);
            scan.altitude = leadingDecimal(QStringView(text).mid(i + 1));
            // Signs after the third are ignored; the altitude was already read from the remaining
            // text, where the "/" ends the number.
            break;
        }
        lastSign = i;
    }
    // A place without altitude ("+33.9951-118.4762/"): the longitude runs to the end.
    if (signs == 2)
        scan.longitude = leadingDecimal(QStringView(text).mid(lastSign + 1));
    // With a single sign the latitude stays unset, since only a second sign closes it.
    return scan;
}

void applyLocationRule(IKImageItem &record, const QString &text)
{
    if (text.isEmpty())
        return;
    const Iso6709Scan scan = scanIso6709(text);
    if (!scan.latitudeSign.isNull())
        record.setLatitudeFormat(scan.latitudeSign);
    if (scan.latitude)
        record.setFilelatitude(*scan.latitude);
    if (!scan.longitudeSign.isNull())
        record.setLongtitudeFormat(scan.longitudeSign);
    if (scan.longitude)
        record.setFilelongtitude(*scan.longitude);
    if (!scan.altitudeSign.isNull())
        record.setAtitudeFormat(scan.altitudeSign);
    if (scan.altitude)
        record.setFileAtitude(*scan.altitude);
}

} // namespace tagmoor::library
