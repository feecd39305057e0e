#pragma once
// The frame times of the GIF and frame-extraction tools and the names of the
// extracted frames.

#include <QList>
#include <QString>

namespace tagmoor::videotools {

// t = 0, then t + interval (accumulated by repeated addition) while t < duration.
// Empty for a duration that is not positive and finite or an interval that is not positive.
QList<double> frameTimes(double duration, double interval);

struct FrameShot {
    double seconds = 0;
    QString fileName; // without folder
};

// The frames of an extraction of a file with base name base: whole-second
// intervals give "<base>_<s>.jpg" with s the time in whole seconds (truncated).
// Shorter intervals would give several frames the same name, so they add the
// milliseconds and pad the seconds to the width of the last frame's seconds:
// "<base>_07_400.jpg", which keeps every frame and sorts in time order.
QList<FrameShot> frameShots(const QString &base, double duration, double interval);

} // namespace tagmoor::videotools
