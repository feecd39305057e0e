/*
 * Writes a photo's upright picture to a new PNG or JPEG file and reports its path, an error or the
 * photo's date. compressPhoto obtains the picture, adapts the photo's properties to it and passes
 * both to writeFinalPhoto, which encodes and saves. The format follows from the name that
 * datedOutputName makes, and both functions ask it, so they agree on whether properties are
 * needed. The output path comes from the caller's planner.
 */
#include "photos/PhotoCompression.h"

#include "model/DateText.h"
#include "photos/DateStamp.h"
#include "photos/PhotoReading.h"
#include "platform/image/ImageDestination.h"
#include "platform/image/ImageEncoders.h"
#include "platform/image/ImageProperties.h"
#include "platform/image/ImageTypes.h"
#include "writers/OutputPathPlanner.h"

#include <QFileInfo>

namespace tagmoor::photos {

using namespace image;

namespace {

bool isPngName(const QString &fileName)
{
    return QFileInfo(fileName).suffix().compare(QLatin1String("png"), Qt::CaseInsensitive) == 0;
}

} // namespace

// The suffix is kept with its case when it names a JPEG or PNG, otherwise it becomes jpg: "a.JPG"
// gives "a_date.JPG", "a.heic" and "a" both give "a_date.jpg".
QString datedOutputName(const QString &fileName)
{
    const QFileInfo info(fileName);
    const QString suffix = info.suffix();
    const QString base = suffix.isEmpty() ? fileName : fileName.left(fileName.size() - suffix.size() - 1);
    const bool keeps = suffix.compare(QLatin1String("jpg"), Qt::CaseInsensitive) == 0
        || suffix.compare(QLatin1String("jpeg"), Qt::CaseInsensitive) == 0 || isPngName(fileName);
    return base + QStringLiteral("_date.") + (keeps ? suffix : QStringLiteral("jpg"));
}

FinalFile writeFinalPhoto(const QImage &picture, const QString &sourcePath, const QString &fileName,
                          const PropertyDictionary &properties, writers::OutputPathPlanner &planner)
{
    FinalFile result;
    const QString name = datedOutputName(fileName);
    QByteArray bytes;
    if (isPngName(name)) {
        bytes = encodePng(picture.convertToFormat(QImage::Format_RGB32)); // no gAMA chunk
        if (bytes.isEmpty()) {
            result.error = QStringLiteral("the PNG could not be encoded");
            return result;
        }
        // The path is claimed after the encoding has succeeded, so a picture that cannot be
        // encoded takes no name from the planner. The JPEG branch keeps the same order.
        const QString output = planner.claim(sourcePath, name);
        if (!writeFileAtomically(output, bytes, &result.error))
            return result;
        result.output = output;
    } else {
        auto destination = ImageDestination::createWithData(ImageType::Jpeg, 1);
        PropertyDictionary given = properties;
        // Quality travels in the same dictionary as the photo's properties, so it is set on a
        // copy.
        given[kCGImageDestinationLossyCompressionQuality] = kStampJpegQuality;
        destination->addImage(picture, given);
        if (!destination->finalize()) {
            result.error = destination->errorString();
            return result;
        }
        const QString output = planner.claim(sourcePath, name);
        if (!destination->writeToFile(output)) {
            result.error = destination->errorString();
            return result;
        }
        result.output = output;
    }
    return result;
}

FinalFile compressPhoto(const QString &sourcePath, const QString &fileName, const QDateTime &creation,
                        writers::OutputPathPlanner &planner)
{
    const auto reading = readPhoto(sourcePath);
    StampSettings none;
    // The upright picture without a text: a stamp of nothing.
    StampResult loaded = stampPhoto(sourcePath, none, creation);
    if (loaded.image.isNull())
        return {{}, loaded.error.isEmpty() ? QStringLiteral("not a picture") : loaded.error, std::nullopt};
    PropertyDictionary properties;
    if (reading && !isPngName(datedOutputName(fileName))) {
        properties = reading->properties;
        // The pixels are already turned, so the old orientation would make viewers turn them
        // again. It is reset in both places that can hold it, the TIFF one just when that group
        // exists.
        properties[kCGImagePropertyOrientation] = 1;
        if (group(properties, kCGImagePropertyTIFFDictionary))
            groupForWrite(properties, kCGImagePropertyTIFFDictionary)[kCGImagePropertyTIFFOrientation] = 1;
        // Taken from the turned picture: a quarter turn makes 6000 x 4000 into 4000 x 6000.
        properties[kCGImagePropertyPixelWidth] = loaded.image.width();
        properties[kCGImagePropertyPixelHeight] = loaded.image.height();
    }
    const QString shown = stampDateText(reading ? &reading->properties : nullptr, creation);
    FinalFile result = writeFinalPhoto(loaded.image, sourcePath, fileName, properties, planner);
    // Set even when writing failed, so a caller must look at the error and not at the date.
    result.date = parseDateText(shown);
    return result;
}

} // namespace tagmoor::photos
