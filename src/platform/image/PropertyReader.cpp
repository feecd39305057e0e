/*
 * Builds one nested property dictionary out of two sources: the metadata Exiv2 has decoded and the
 * facts parsed from the container's own header bytes. The Exif, IPTC and XMP passes run first and
 * file each mapped entry under its group, so where two passes map to the same group and name the
 * later one wins. The top-level pass then adds size, resolution, depth and colour model, letting
 * header facts outrank Exif and filling what is still unknown with defaults. An exception in the
 * metadata passes is logged and whatever was gathered before it is kept. Without an Exiv2 image
 * the result rests on the header bytes and the given pixel size.
 */
#include "platform/image/PropertyReader.h"

#include "platform/image/ContainerFacts.h"
#include "platform/image/ExivSupport.h"
#include "platform/image/ExivValues.h"
#include "platform/image/ImageProperties.h"
#include "platform/image/ImageTypes.h"
#include "platform/image/PropertyMapping.h"

#include "platform/Log.h"

namespace tagmoor::image {

namespace {

// Tags without a mapping are dropped. The null check comes before groupForWrite, because that call
// creates the group: a group whose values all fail to convert therefore never appears as an empty
// dictionary.
void readExif(const Exiv2::ExifData &exif, PropertyDictionary &out)
{
    for (const Exiv2::Exifdatum &datum : exif) {
        const auto mapped = mapExifKey(datum.groupName(), datum.tagName(), datum.tag());
        if (!mapped)
            continue;
        PropertyValue value = exifToProperty(datum, mapped->group, mapped->name);
        if (value.isNull())
            continue;
        groupForWrite(out, mapped->group)[mapped->name] = std::move(value);
    }
}

// IPTC stores a list as several datasets with the same tag, so repeatable fields are collected
// into an array while other fields hold a single text.
void readIptc(const Exiv2::IptcData &iptc, PropertyDictionary &out)
{
    for (const Exiv2::Iptcdatum &datum : iptc) {
        const auto mapped = mapIptcKey(datum.recordName(), datum.tagName());
        if (!mapped)
            continue;
        PropertyDictionary &group = groupForWrite(out, mapped->group);
        const QString text = iptcText(datum);
        const bool repeatable = mapped->name == kCGImagePropertyIPTCKeywords
            || Exiv2::IptcDataSets::dataSetRepeatable(datum.tag(), datum.record());
        if (!repeatable) {
            // If a non-repeatable field occurs twice, the last occurrence stays.
            group[mapped->name] = text;
            continue;
        }
        // The slot is null at the first occurrence and array() then yields an empty array, so the
        // list grows from nothing: keywords "sea" and "sky" give ("sea", "sky"). Even a single
        // keyword is stored as an array of one.
        PropertyValue &slot = group[mapped->name];
        PropertyArray items = slot.array();
        items.emplace_back(text);
        slot = PropertyValue(std::move(items));
    }
}

// XMP values are stored as text whatever their XMP type. As this pass runs last, it replaces an
// Exif or IPTC value mapped to the same place.
void readXmp(const Exiv2::XmpData &xmp, PropertyDictionary &out)
{
    for (const Exiv2::Xmpdatum &datum : xmp) {
        const auto mapped = mapXmpKey(datum.groupName(), datum.tagName());
        if (!mapped)
            continue;
        groupForWrite(out, mapped->group)[mapped->name] = fromStd(datum.toString());
    }
}

// A tag that is present but holds no components counts as absent, so component 0 is read only when
// it exists.
std::optional<std::int64_t> exifInteger(const Exiv2::ExifData &exif, const char *key)
{
    const auto it = exif.findKey(Exiv2::ExifKey(key));
    if (it == exif.end() || it->count() == 0)
        return std::nullopt;
    return it->toLong(0);
}

// Rationals with a zero denominator are treated as absent, which avoids dividing by zero; 300/1
// gives 300.0.
std::optional<double> exifReal(const Exiv2::ExifData &exif, const char *key)
{
    const auto it = exif.findKey(Exiv2::ExifKey(key));
    if (it == exif.end() || it->count() == 0)
        return std::nullopt;
    const Exiv2::Rational r = it->toRational(0);
    if (r.second == 0)
        return std::nullopt;
    return double(r.first) / r.second;
}

// Zero, an empty colour model and unset optionals mean "not known yet" throughout. The order of
// the steps is the order of precedence: Exiv2's size, then header facts over it, then Exif for the
// gaps, then pixelSize, then defaults. Moving a step changes which source wins.
void readTopLevel(Exiv2::Image *image, const QByteArray &bytes, const QString &type, QSize pixelSize,
                  PropertyDictionary &out)
{
    int width = 0, height = 0, depth = 0;
    QString colorModel;
    std::optional<double> dpiX, dpiY;
    bool hasAlpha = false;

    if (image) {
        width = image->pixelWidth();
        height = image->pixelHeight();
    }
    if (type == ImageType::Jpeg) {
        if (const auto jpeg = readJpegFacts(bytes)) {
            // A zero size in the header leaves Exiv2's size in place.
            width = jpeg->width ? jpeg->width : width;
            height = jpeg->height ? jpeg->height : height;
            depth = jpeg->bitsPerSample;
            colorModel = jpeg->components == 1 ? kCGImagePropertyColorModelGray
                : jpeg->components == 4       ? kCGImagePropertyColorModelCMYK
                                              : kCGImagePropertyColorModelRGB;
            if (jpeg->hasJfif) {
                PropertyDictionary &jfif = groupForWrite(out, kCGImagePropertyJFIFDictionary);
                jfif[kCGImagePropertyJFIFVersion] = PropertyArray{std::int64_t(jpeg->jfifMajor), std::int64_t(jpeg->jfifMinor)};
                jfif[kCGImagePropertyJFIFDensityUnit] = jpeg->densityUnit;
                jfif[kCGImagePropertyJFIFXDensity] = jpeg->xDensity;
                jfif[kCGImagePropertyJFIFYDensity] = jpeg->yDensity;
                jfif[kCGImagePropertyJFIFIsProgressive] = jpeg->progressive ? 1 : 0;
                // Density unit 1 is dots per inch and unit 2 dots per centimetre, so 118 per cm
                // becomes 118 * 2.54 = 299.72 dpi. Any other unit gives only an aspect ratio;
                // scale 0 then leaves the dpi unset for the Exif step below.
                const double scale = jpeg->densityUnit == 1 ? 1.0 : jpeg->densityUnit == 2 ? 2.54 : 0.0;
                if (scale > 0 && jpeg->xDensity > 0 && jpeg->yDensity > 0) {
                    dpiX = jpeg->xDensity * scale;
                    dpiY = jpeg->yDensity * scale;
                }
            }
        }
    } else if (type == ImageType::Png) {
        if (const auto png = readPngFacts(bytes)) {
            width = png->width;
            height = png->height;
            depth = png->bitDepth;
            // PNG colour types 0 and 4 are grey without and with alpha; the rest, palette images
            // included, count as RGB.
            colorModel = (png->colorType == 0 || png->colorType == 4) ? kCGImagePropertyColorModelGray
                                                                        : kCGImagePropertyColorModelRGB;
            hasAlpha = png->hasTransparency;
            PropertyDictionary &group = groupForWrite(out, kCGImagePropertyPNGDictionary);
            group[kCGImagePropertyPNGInterlaceType] = png->interlace;
            if (png->gamma)
                group[kCGImagePropertyPNGGamma] = *png->gamma;
            if (png->srgbIntent)
                group[kCGImagePropertyPNGsRGBIntent] = *png->srgbIntent;
            if (png->xPixelsPerMeter && png->yPixelsPerMeter) {
                group[kCGImagePropertyPNGXPixelsPerMeter] = std::int64_t(*png->xPixelsPerMeter);
                group[kCGImagePropertyPNGYPixelsPerMeter] = std::int64_t(*png->yPixelsPerMeter);
                // Only physUnit 1 means metres: 11811 pixels per metre * 0.0254 is about 300 dpi.
                // With another unit the raw numbers are still reported in the group, but no dpi is
                // derived.
                if (png->physUnit == 1) {
                    dpiX = *png->xPixelsPerMeter * 0.0254;
                    dpiY = *png->yPixelsPerMeter * 0.0254;
                }
            }
        }
    } else if (type == ImageType::Gif) {
        if (const auto gif = readGifFacts(bytes)) {
            width = gif->width;
            height = gif->height;
            depth = 8;
            colorModel = kCGImagePropertyColorModelRGB;
            PropertyDictionary &group = groupForWrite(out, kCGImagePropertyGIFDictionary);
            group[kCGImagePropertyGIFHasGlobalColorMap] = gif->hasGlobalColorMap ? 1 : 0;
            if (gif->loopCount)
                group[kCGImagePropertyGIFLoopCount] = *gif->loopCount;
            if (gif->firstDelay)
                group[kCGImagePropertyGIFDelayTime] = *gif->firstDelay;
        }
    }

    if (image) {
        try {
            const Exiv2::ExifData &exif = image->exifData();
            // Exif defines orientations 1 to 8; other values are left out rather than passed on.
            if (const auto orientation = exifInteger(exif, "Exif.Image.Orientation"); orientation && *orientation >= 1 && *orientation <= 8)
                out[kCGImagePropertyOrientation] = *orientation;
            const auto xRes = exifReal(exif, "Exif.Image.XResolution");
            const auto yRes = exifReal(exif, "Exif.Image.YResolution");
            // A missing ResolutionUnit means inches (2), the default in TIFF and Exif; 3 is
            // centimetres.
            const auto unit = exifInteger(exif, "Exif.Image.ResolutionUnit").value_or(2);
            // Both dpi values are always set together, so testing dpiX alone tells whether the
            // container already gave a resolution, which then wins.
            if (xRes && yRes && *xRes > 0 && *yRes > 0 && (unit == 2 || unit == 3) && !dpiX) {
                const double scale = unit == 3 ? 2.54 : 1.0;
                dpiX = *xRes * scale;
                dpiY = *yRes * scale;
            }
            if (!depth) {
                if (const auto bits = exifInteger(exif, "Exif.Image.BitsPerSample"))
                    depth = int(*bits);
            }
            if (colorModel.isEmpty() && !isRawType(type)) {
                if (const auto photometric = exifInteger(exif, "Exif.Image.PhotometricInterpretation")) {
                    // TIFF codes 0 and 1 are the two grey forms, 5 is CMYK and 8 is Lab. Raw types
                    // skip this and get the RGB default.
                    colorModel = *photometric <= 1 ? kCGImagePropertyColorModelGray
                        : *photometric == 5        ? kCGImagePropertyColorModelCMYK
                        : *photometric == 8        ? kCGImagePropertyColorModelLab
                                                   : kCGImagePropertyColorModelRGB;
                }
            }
        } catch (const std::exception &e) {
            // Values set before the exception stay, and the steps below still fill the rest.
            qCDebug(lcImage) << "top-level properties:" << e.what();
        }
    }
    // For BMFF types a usable pixelSize replaces even a size that is already known; for other
    // types it only stands in for a missing one.
    if ((width <= 0 || height <= 0 || isBmffType(type)) && pixelSize.isValid() && !pixelSize.isEmpty()) {
        width = pixelSize.width();
        height = pixelSize.height();
    }
    if (width > 0 && height > 0) {
        out[kCGImagePropertyPixelWidth] = width;
        out[kCGImagePropertyPixelHeight] = height;
    }
    // These four keys are present in every result. Depth falls back to 16 for raw types and 8
    // otherwise, whereas the pixel size above is left out when it is unknown.
    out[kCGImagePropertyDPIWidth] = dpiX.value_or(72.0);
    out[kCGImagePropertyDPIHeight] = dpiY.value_or(72.0);
    out[kCGImagePropertyDepth] = depth > 0 ? depth : (isRawType(type) ? 16 : 8);
    out[kCGImagePropertyColorModel] = colorModel.isEmpty() ? kCGImagePropertyColorModelRGB : colorModel;
    if (hasAlpha)
        out[kCGImagePropertyHasAlpha] = 1;
}

} // namespace

// The three passes share one try block, so an exception in the Exif pass also skips IPTC and XMP.
// The top-level pass stays outside it and runs regardless.
PropertyDictionary readProperties(Exiv2::Image *image, const QByteArray &bytes, const QString &type, QSize pixelSize)
{
    PropertyDictionary out;
    if (image) {
        try {
            readExif(image->exifData(), out);
            readIptc(image->iptcData(), out);
            readXmp(image->xmpData(), out);
        } catch (const std::exception &e) {
            qCWarning(lcImage) << "reading properties:" << e.what();
        } catch (...) {
            qCWarning(lcImage) << "reading properties failed";
        }
    }
    readTopLevel(image, bytes, type, pixelSize, out);
    return out;
}

} // namespace tagmoor::image
