#pragma once
// Rational media time (value / timescale) and time ranges, with the operations
// the commands use (make from seconds, multiply, subtract, compare, to seconds).

#include <QtGlobal>
#include <cmath>
#include <cstdint>

namespace tagmoor::media {

struct MediaTime {
    int64_t value = 0;
    int32_t timescale = 0;      // 0: invalid
    bool isValid() const { return timescale > 0; }
    double seconds() const { return isValid() ? double(value) / double(timescale) : NAN; }

    static MediaTime invalid() { return {}; }
    static MediaTime zero() { return {0, 1}; }
    // CMTimeMakeWithSeconds: rounds seconds * timescale to the nearest tick.
    static MediaTime fromSeconds(double seconds, int32_t timescale = 600)
    {
        return {int64_t(std::llround(seconds * double(timescale))), timescale};
    }
};

// CMTimeMultiplyByFloat64
inline MediaTime multiply(MediaTime t, double factor)
{
    return {int64_t(std::llround(double(t.value) * factor)), t.timescale};
}
// CMTimeSubtract (result in the finer of the two timescales)
MediaTime subtract(MediaTime a, MediaTime b);
MediaTime add(MediaTime a, MediaTime b);
// CMTimeCompare: -1, 0, 1
int compare(MediaTime a, MediaTime b);

struct MediaTimeRange {
    MediaTime start = MediaTime::zero();
    MediaTime duration = MediaTime::zero();
    MediaTime end() const { return add(start, duration); }
};

} // namespace tagmoor::media
