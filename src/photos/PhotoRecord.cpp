/*
 * Builds a media record from one reading of a photo. fillPhotoFields turns the properties into
 * texts, and the record takes its descriptive values from those, while pixel size, software,
 * capture date and position are looked up in the properties directly. Creation and modification
 * dates come from the caller and are set only when given. A photo that cannot be read ends the
 * work before a record is made.
 */
#include "photos/PhotoRecord.h"

#include "model/DateText.h"
#include "model/ValueFormat.h"
#include "photos/PhotoFields.h"
#include "photos/PhotoReading.h"
#include "platform/NativeFile.h"
#include "platform/NativePath.h"
#include "platform/image/ImageProperties.h"

#include <QFileInfo>

namespace tagmoor::photos {

using namespace image;

IKImageItemPtr readPhotoRecord(const QString &path, std::optional<QDateTime> creationDate,
                               std::optional<QDateTime> modificationDate)
{
    const auto reading = readPhoto(path);
    if (!reading)
        return nullptr;
    const QString name = displayPath(QFileInfo(path).fileName());
    const qint64 size = pathStatus(path).size;
    PhotoFields fields;
    fillPhotoFields(fields, reading->properties, {name, size, creationDate});

    IKImageItemPtr record = makeImageItem();
    record->setFileType(QStringLiteral("Image"));
    record->setFilePath(path);
    record->setFileName(name);
    record->setFileSize(size_to_unit(uint64_t(size)));
    // An empty text is passed on as a null QString, so a field without content reaches the record
    // in one form only.
    auto optionalText = [](const QString &text) { return text.isEmpty() ? QString() : text; };
    const PropertyDictionary &p = reading->properties;
    // Without the key the setter is not called and the record keeps its initial value; a value
    // that is no integer is recorded as 0.
    if (const PropertyValue *w = find(p, kCGImagePropertyPixelWidth))
        record->setFilePixWidth(int(w->toInteger().value_or(0)));
    if (const PropertyValue *h = find(p, kCGImagePropertyPixelHeight))
        record->setFilepixHeigh(int(h->toInteger().value_or(0)));
    record->setFileTitle(optionalText(fields[PhotoField::Title]));
    record->setFileArist(optionalText(fields[PhotoField::Artist]));
    record->setFileDescription(optionalText(fields[PhotoField::Description]));
    record->setFileCopyright(optionalText(fields[PhotoField::Copyright]));
    record->setFileMake(optionalText(fields[PhotoField::CameraMake]));
    record->setFileModel(optionalText(fields[PhotoField::CameraModel]));
    record->setFileComments(optionalText(fields[PhotoField::Comments]));
    record->setFileKeyWords(optionalText(fields[PhotoField::Keywords]));
    if (const PropertyValue *software = find(p, kCGImagePropertyTIFFDictionary, kCGImagePropertyTIFFSoftware))
        record->setFileSoftware(software->displayText());
    // The text is kept as the photo has it even when it does not parse; the date itself is set
    // only when parseDateText accepts the trimmed text.
    if (const PropertyValue *shot = find(p, kCGImagePropertyExifDictionary, kCGImagePropertyExifDateTimeOriginal)) {
        record->setShootDateStr(shot->displayText());
        if (const auto date = parseDateText(shot->displayText().trimmed()))
            record->setShootDate(*date);
    }
    if (creationDate) {
        record->setFileCreateDate(*creationDate);
        record->setFileCreateDateStr(formatDateText(*creationDate));
    }
    if (modificationDate)
        record->setFileModifyDate(*modificationDate);
    // The record holds sign and magnitude apart: a latitude of -33.5 becomes "-" and 33.5, and 0
    // gets "+". Reading the number without its format text would lose the hemisphere.
    if (const auto position = gpsPosition(p)) {
        record->setLatitudeFormat(position->latitude < 0 ? QStringLiteral("-") : QStringLiteral("+"));
        record->setLongtitudeFormat(position->longitude < 0 ? QStringLiteral("-") : QStringLiteral("+"));
        record->setFilelatitude(std::abs(position->latitude));
        record->setFilelongtitude(std::abs(position->longitude));
        // gpsPosition gives a position only when the GPS group exists, so the pointer from group()
        // is not null here. An altitude in a photo without a position is therefore not recorded.
        if (const auto altitude = gpsAltitude(*group(p, kCGImagePropertyGPSDictionary))) {
            record->setAtitudeFormat(*altitude < 0 ? QStringLiteral("-") : QStringLiteral("+"));
            record->setFileAtitude(std::abs(*altitude));
        }
    }
    return record;
}

} // namespace tagmoor::photos
