#pragma once
// While TZ is unset, the C library checks /etc/localtime (a stat) on every
// local-time conversion; sorting 100,000 dates spends most of its time there.

namespace tagmoor {

// Names the system's own zone file in TZ when TZ is unset: the same zone, read
// once. Call first thing in main, before any thread starts.
void pinLocalTimeZone();

} // namespace tagmoor
