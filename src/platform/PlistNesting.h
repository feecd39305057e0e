#pragma once
// How deeply a property list nests, found without parsing it: libplist
// recurses once per level and has no bound, so deep documents must be turned
// away before they reach it.

#include <QByteArray>

namespace tagmoor {

// Whether bytes (an XML or binary property list) nest at most maxDepth
// containers deep. False for a binary list whose tables point outside it,
// whose references loop, or that is not a property list at all.
bool plistNestsAtMost(const QByteArray &bytes, int maxDepth);

} // namespace tagmoor
