/*
 * Turns date texts into photo edits and a photo's own dates into texts for the date window. Both
 * edit builders only fill in a function and read or write no file; that function, when called with
 * an image's properties, returns a dictionary holding just the dates to change. Setting ignores
 * the photo's present values, while shifting computes from them.
 */
#include "photos/PhotoDates.h"

#include "model/DateText.h"
#include "platform/image/ImageProperties.h"

#include <QStringList>

namespace tagmoor::photos {

using namespace image;

QString exifDateText(const QString &text)
{
    // The parse only decides whether the text is a date; the result is built from the trimmed text
    // itself.
    const auto date = parseDateText(text.trimmed());
    if (!date)
        return {};
    QString colon = text.trimmed();
    colon.replace(QLatin1Char('-'), QLatin1Char(':'));
    return colon;
}

PhotoEdit setPhotoDatesEdit(const PhotoDateTexts &dates)
{
    PhotoEdit edit;
    // The texts are captured by value, so the edit can outlive dates.
    edit.imageProperties = [dates](const PropertyDictionary &) {
        PropertyDictionary properties;
        if (!dates.original.isEmpty()) {
            groupForWrite(properties, kCGImagePropertyExifDictionary)[kCGImagePropertyExifDateTimeOriginal] =
                exifDateText(dates.original);
            groupForWrite(properties, kCGImagePropertyTIFFDictionary)[kCGImagePropertyTIFFDateTime] =
                exifDateText(dates.original);
        }
        if (!dates.digitized.isEmpty())
            groupForWrite(properties, kCGImagePropertyExifDictionary)[kCGImagePropertyExifDateTimeDigitized] =
                exifDateText(dates.digitized);
        return properties;
    };
    return edit;
}

PhotoEdit shiftPhotoDatesEdit(qint64 seconds)
{
    PhotoEdit edit;
    edit.imageProperties = [seconds](const PropertyDictionary &own) {
        PropertyDictionary properties;
        const std::pair<const QString *, const QString *> keys[] = {
            {&kCGImagePropertyExifDictionary, &kCGImagePropertyExifDateTimeOriginal},
            {&kCGImagePropertyExifDictionary, &kCGImagePropertyExifDateTimeDigitized},
            {&kCGImagePropertyTIFFDictionary, &kCGImagePropertyTIFFDateTime},
        };
        for (const auto &[groupKey, key] : keys) {
            // A date that is missing or does not parse gets no entry in the result, so one bad
            // date does not stop the others from moving.
            const PropertyValue *value = find(own, *groupKey, *key);
            const auto date = value ? parseDateText(value->text().trimmed()) : std::nullopt;
            if (date)
                groupForWrite(properties, *groupKey)[*key] = formatDateText(date->addSecs(seconds));
        }
        return properties;
    };
    return edit;
}

PhotoDateTexts dateWindowTexts(const PropertyDictionary *properties, const QDateTime &created,
                               const QDateTime &modified)
{
    const PropertyValue *original =
        properties ? find(*properties, kCGImagePropertyExifDictionary, kCGImagePropertyExifDateTimeOriginal) : nullptr;
    const PropertyValue *digitized =
        properties ? find(*properties, kCGImagePropertyExifDictionary, kCGImagePropertyExifDateTimeDigitized) : nullptr;
    PhotoDateTexts texts;
    // The two dates are taken as a pair: if either is missing, both come from the file.
    if (original && digitized) {
        texts = {original->displayText(), digitized->displayText()};
    } else {
        // Local time, as the dates are read back when saved.
        texts = {formatDateText(created), formatDateText(modified)};
    }
    // "date time zone" keeps its date and time.
    for (QString *text : {&texts.original, &texts.digitized}) {
        // "2019:05:04 10:00:00 +0000" has three parts and loses the last; a text with any other
        // number of parts stays whole.
        const QStringList parts = text->split(QLatin1Char(' '));
        if (parts.size() == 3)
            *text = parts[0] + QLatin1Char(' ') + parts[1];
    }
    return texts;
}

} // namespace tagmoor::photos
