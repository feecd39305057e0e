/*
 * Spreads sampling times over a duration and names a JPEG for each; frameShots takes its times
 * from frameTimes, so both follow the same schedule.
 */
#include "videotools/FrameSchedule.h"

#include <cmath>

namespace tagmoor::videotools {

namespace {
// A run that would take more frames than this is cut short (a day at five a second).
constexpr qsizetype kMaxFrames = 432000;
} // namespace

QList<double> frameTimes(double duration, double interval)
{
    QList<double> times;
    if (!std::isfinite(duration) || duration <= 0 || !std::isfinite(interval) || interval <= 0)
        return times;
    // Duration 1 with interval 0.4 gives 0, 0.4 and 0.8; the end itself is excluded.
    for (double t = 0; t < duration && times.size() < kMaxFrames; t += interval)
        times << t;
    return times;
}

QList<FrameShot> frameShots(const QString &base, double duration, double interval)
{
    const QList<double> times = frameTimes(duration, interval);
    QList<FrameShot> shots;
    shots.reserve(times.size());
    const bool wholeSeconds = interval >= 1.0;
    // Times never decrease, so the last has the most digits: if it is 12.5, the width is 2 and 7.4
    // is written as 07_400.
    const int width = times.isEmpty() ? 1 : int(QString::number(qint64(times.last())).size());
    for (double t : times) {
        const qint64 whole = qint64(t); // truncated toward zero
        QString name;
        if (wholeSeconds) {
            name = QStringLiteral("%1_%2.jpg").arg(base).arg(whole);
        } else {
            // Rounding can reach 1000, as for 7.9996; the cap keeps the field at three digits.
            const int millis = std::min(999, int(std::lround((t - double(whole)) * 1000.0)));
            name = QStringLiteral("%1_%2_%3.jpg")
                       .arg(base)
                       .arg(whole, width, 10, QLatin1Char('0'))
                       .arg(millis, 3, 10, QLatin1Char('0'));
        }
        shots << FrameShot{t, name};
    }
    return shots;
}

} // namespace tagmoor::videotools
