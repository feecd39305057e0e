/*
 * Adds, subtracts and compares rational times by bringing both operands to one common timescale
 * first. An invalid operand makes a sum or difference invalid.
 */
#include "platform/media/MediaTime.h"

#include <numeric>

namespace tagmoor::media {

namespace {
int32_t commonScale(MediaTime a, MediaTime b)
{
    const int64_t l = std::lcm<int64_t>(a.timescale, b.timescale);
    // The least common multiple keeps both values exact: 600 and 1001 give 600600. When it does
    // not fit 32 bits the finer scale is used, and the other value is rounded to it.
    return l <= INT32_MAX ? int32_t(l) : std::max(a.timescale, b.timescale);
}
int64_t rescale(MediaTime t, int32_t scale)
{
    if (t.timescale == scale)
        return t.value;
    return int64_t(std::llround(double(t.value) * double(scale) / double(t.timescale)));
}
} // namespace

MediaTime subtract(MediaTime a, MediaTime b)
{
    if (!a.isValid() || !b.isValid())
        return MediaTime::invalid();
    const int32_t s = commonScale(a, b);
    return {rescale(a, s) - rescale(b, s), s};
}

MediaTime add(MediaTime a, MediaTime b)
{
    if (!a.isValid() || !b.isValid())
        return MediaTime::invalid();
    const int32_t s = commonScale(a, b);
    return {rescale(a, s) + rescale(b, s), s};
}

int compare(MediaTime a, MediaTime b)
{
    // An invalid time sorts before a valid one, and two invalid times are equal.
    if (!a.isValid() || !b.isValid())
        return a.isValid() ? 1 : (b.isValid() ? -1 : 0);
    const int32_t s = commonScale(a, b);
    const int64_t x = rescale(a, s), y = rescale(b, s);
    return x < y ? -1 : (x > y ? 1 : 0);
}

} // namespace tagmoor::media
