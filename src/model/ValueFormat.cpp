/*
 * Turns numbers from files and tracks into display texts and reads size texts back into bytes.
 * size_to_unit and sizeFormString form a pair, but two decimals lose detail: 1234 becomes "1.23
 * KB" and comes back as 1230. The rate functions share mbitPerSecondText for their megabit form,
 * and the remaining functions are single formatting steps.
 */
#include "model/ValueFormat.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace tagmoor {

// QString::asprintf formats numbers in the C locale whatever the process locale is.

QString size_to_unit(uint64_t bytes)
{
    const float n = float(bytes);
    if (bytes <= 999)
        return QString::asprintf("%d bytes", int(bytes));
    // The unit is chosen from the exact integer and the quotient is rounded afterwards, so 999 999
    // prints as "1000.00 KB" and does not move up to MB.
    if (bytes <= 999'999)
        return QString::asprintf("%.2f KB", double(n / 1000.0f));
    if (bytes <= 999'999'999)
        return QString::asprintf("%.2f MB", double(n / 1000.0f / 1000.0f));
    if (bytes < 1'000'000'000'000)
        return QString::asprintf("%.2f GB", double(n / 1000.0f / 1000.0f / 1000.0f));
    return QString::asprintf("%.2f TB", double(n / 1000.0f / 1000.0f / 1000.0f / 1000.0f));
}

uint64_t sizeFormString(const QString& text)
{
    // Views, not copies: the sort of the Size column parses every record's text.
    const QStringView s = QStringView(text).trimmed();
    qsizetype i = 0;
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
        ++i;
    // Only a plain decimal number is taken; in "1e3" the scan stops at the "e", which leaves the
    // number 1 and an unknown unit.
    while (i < s.size() && s[i].isDigit())
        ++i;
    if (i < s.size() && s[i] == QLatin1Char('.')) {
        ++i;
        while (i < s.size() && s[i].isDigit())
            ++i;
    }
    bool ok = false;
    const double number = s.left(i).toDouble(&ok);
    // A text without leading digits, such as "KB", fails the conversion and ends here together
    // with zero and negative numbers.
    if (!ok || !(number > 0))
        return 0;

    const QStringView unit = s.mid(i).trimmed();
    double factor = 1;
    if (unit.compare(QLatin1String("KB"), Qt::CaseInsensitive) == 0)
        factor = 1e3;
    else if (unit.compare(QLatin1String("MB"), Qt::CaseInsensitive) == 0)
        factor = 1e6;
    else if (unit.compare(QLatin1String("GB"), Qt::CaseInsensitive) == 0)
        factor = 1e9;
    else if (unit.compare(QLatin1String("TB"), Qt::CaseInsensitive) == 0)
        factor = 1e12;

    // Kept as a double so the range can be checked first; converting a value too large for
    // uint64_t would be undefined.
    const double product = number * factor;
    // 2^64 as a double; anything at or above it does not fit.
    if (product >= 18446744073709551616.0)
        return std::numeric_limits<uint64_t>::max();
    return uint64_t(product);
}

QString getMediaDuration(int seconds)
{
    // Each part takes what the larger ones leave: 3725 gives 1 h, then 125 / 60 = 2 m, then 5 s,
    // printed "1h:2m:5s".
    const int h = seconds / 3600;
    const int m = (seconds - h * 3600) / 60;
    const int r = seconds - h * 3600 - m * 60;
    if (seconds >= 3600)
        return QString::asprintf("%dh:%dm:%ds", h, m, r);
    if (seconds >= 60)
        return QString::asprintf("%dm:%ds", m, r);
    return QString::asprintf("%ds", r);
}

QString indexNumberText(double value)
{
    // Below 1e15 a double holds whole numbers exactly and fits qint64. Infinity and NaN fail the
    // first test and skip the cast.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

QString bpsText(const QString& indexValue) { return indexValue + QLatin1String(" bps"); }
QString hzText(const QString& indexValue) { return indexValue + QLatin1String(" Hz"); }

QString kbPerSecondText(double bitsPerSecond) { return QString::asprintf("%.2f kb/s", bitsPerSecond / 1000.0); }

QString mbitPerSecondText(float megabitsPerSecond)
{
    return QString::asprintf("%.2f Mbit/s", double(megabitsPerSecond));
}

QString fileDataRateText(uint64_t fileBytes, double seconds)
{
    const float secs = float(seconds);
    // Tested after narrowing, since a tiny double can become 0 as a float; the negated comparison
    // also catches NaN.
    if (!(secs > 0) || !std::isfinite(secs))
        return mbitPerSecondText(0.0f);
    // 10 000 000 bytes over 8 s are 80 megabits, so 10.00 Mbit/s.
    return mbitPerSecondText(float(fileBytes) * 8.0f / 1000.0f / 1000.0f / secs);
}

QString secondsText(double seconds) { return QString::asprintf("%.2f s", seconds); }
QString fpsText(double framesPerSecond) { return QString::asprintf("%.2f FPS", framesPerSecond); }
QString resolutionText(int width, int height) { return QString::asprintf("%d X %d", width, height); }
QString rotationText(int degrees) { return QString::number(degrees) + QChar(0x00B0); }
QString scaleText(double scale) { return QString::asprintf("%.2fx", scale); }
QString bitsPerPixelText(double bitsPerPixelAndFrame) { return QString::asprintf("%.3f", bitsPerPixelAndFrame); }

} // namespace tagmoor
