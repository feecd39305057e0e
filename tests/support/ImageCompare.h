#pragma once
// Comparing decoded pictures in tests.

#include <QImage>

namespace testsupport {

// Mean absolute difference of the red, green and blue values over all pixels
// (0 ... 255); 1e9 when the sizes differ.
double meanPixelDifference(const QImage &a, const QImage &b);

} // namespace testsupport
