#pragma once
// The capture dates of a photo: EXIF DateTimeOriginal and DateTimeDigitized and
// TIFF DateTime, set or shifted through the photo rewrite (their XMP copies
// follow; OffsetTime* and every other date stay as they are).

#include "photos/PhotoRewrite.h"

#include <QDateTime>
#include <QString>

namespace tagmoor::photos {

// Texts in "yyyy:MM:dd HH:mm:ss" (or dash) form; an empty text leaves that date.
struct PhotoDateTexts {
    QString original;  // DateTimeOriginal, and TIFF DateTime
    QString digitized; // DateTimeDigitized
};

// "2019-05-04 10:00:00" as "2019:05:04 10:00:00"; a null text when it is no date.
QString exifDateText(const QString &text);

// The edit that sets the dates (texts already checked).
PhotoEdit setPhotoDatesEdit(const PhotoDateTexts &dates);
// The edit that moves each date the photo has by seconds.
PhotoEdit shiftPhotoDatesEdit(qint64 seconds);

// The two dates the date window shows for a photo: its EXIF original and digitized
// dates, or (either missing, or no image) the file's creation and modification dates
// in the default date text form, each cut to date and time.
PhotoDateTexts dateWindowTexts(const image::PropertyDictionary *properties, const QDateTime &created,
                               const QDateTime &modified);

} // namespace tagmoor::photos
