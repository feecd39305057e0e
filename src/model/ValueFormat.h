#pragma once

#include <QString>

#include <cstdint>

namespace tagmoor {

// Byte count as display text in decimal units, the quotient in single precision:
// "%d bytes" up to 999, "%.2f KB" up to 999 999, "%.2f MB" up to 999 999 999,
// "%.2f GB" below 10^12, "%.2f TB" from there (999 999 999 gives "1000.00 MB").
QString size_to_unit(uint64_t bytes);

// A size_to_unit text back to bytes, for sorting: the leading number times its
// unit ("bytes" 1, "KB" 10^3 ... "TB" 10^12; an unknown or missing unit counts as 1),
// cut to an integer. Empty or unreadable text gives 0, negatives 0, overflow the maximum.
uint64_t sizeFormString(const QString& text);

// Whole seconds as "%dh:%dm:%ds" (from 3600), "%dm:%ds" (from 60) or "%ds", no leading zeros.
QString getMediaDuration(int seconds);

// A number as the file-metadata index prints it: integral values without a
// fraction ("44100"), others in their shortest form ("44100.5").
QString indexNumberText(double value);

// "%@ bps" and "%@ Hz" around an index value text.
QString bpsText(const QString& indexValue);
QString hzText(const QString& indexValue);

// "%.2f kb/s" of a data rate in bits per second divided by 1000.
QString kbPerSecondText(double bitsPerSecond);

// "%.2f Mbit/s" of a rate already in megabits per second.
QString mbitPerSecondText(float megabitsPerSecond);

// Whole-file data rate: bytes × 8 / 1000 / 1000 / seconds in single precision,
// as "%.2f Mbit/s"; a duration that is not above 0 gives "0.00 Mbit/s".
QString fileDataRateText(uint64_t fileBytes, double seconds);

// "%.2f s" (track duration), "%.2f FPS", "%d X %d", "%d°", "%.2fx" and "%.3f".
QString secondsText(double seconds);
QString fpsText(double framesPerSecond);
QString resolutionText(int width, int height);
QString rotationText(int degrees);
QString scaleText(double scale);
QString bitsPerPixelText(double bitsPerPixelAndFrame);

} // namespace tagmoor
