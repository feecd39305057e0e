/*
 * Defines the shared QString constants used to look up and store entries in nested property
 * dictionaries. A key has meaning only together with the level it is used at: the top-level
 * orientation and the one inside the {TIFF} group are separate constants with the same text,
 * "Orientation". The braces keep group keys apart from plain keys such as "Depth". Lookups depend
 * on the text and not on the constant's name, so changing a text also changes which entries are
 * found in dictionaries filled under the old one.
 */
#pragma once
// Keys of image property dictionaries: top-level keys, group keys ("{Exif}") and the
// keys inside the groups. Each is defined once here; values are the stored key texts.

#include <QString>

namespace tagmoor::image {

// Takes an identifier and a string literal; QStringLiteral needs a literal, whose characters it
// lays out at compile time. For example, the name kCGImagePropertyDepth with "Depth" becomes an
// inline const QString of that name holding Depth. Being inline, each constant is one object
// shared by all sources that include the header; a plain const would give each source its own
// copy. The semicolon is part of the macro, so uses have none. The macro is undefined at the end
// to keep it from includers, so new keys must go above that point.
#define TAGMOOR_IMAGE_KEY(name, text) inline const QString name = QStringLiteral(text);

// Top-level keys of an image's properties.
TAGMOOR_IMAGE_KEY(kCGImagePropertyPixelWidth, "PixelWidth")
TAGMOOR_IMAGE_KEY(kCGImagePropertyPixelHeight, "PixelHeight")
TAGMOOR_IMAGE_KEY(kCGImagePropertyOrientation, "Orientation")
TAGMOOR_IMAGE_KEY(kCGImagePropertyDPIWidth, "DPIWidth")
TAGMOOR_IMAGE_KEY(kCGImagePropertyDPIHeight, "DPIHeight")
TAGMOOR_IMAGE_KEY(kCGImagePropertyDepth, "Depth")
TAGMOOR_IMAGE_KEY(kCGImagePropertyColorModel, "ColorModel")
TAGMOOR_IMAGE_KEY(kCGImagePropertyHasAlpha, "HasAlpha")
TAGMOOR_IMAGE_KEY(kCGImagePropertyFileSize, "FileSize")

// Colour model values.
TAGMOOR_IMAGE_KEY(kCGImagePropertyColorModelRGB, "RGB")
TAGMOOR_IMAGE_KEY(kCGImagePropertyColorModelGray, "Gray")
TAGMOOR_IMAGE_KEY(kCGImagePropertyColorModelCMYK, "CMYK")
TAGMOOR_IMAGE_KEY(kCGImagePropertyColorModelLab, "Lab")

// Group keys: their values are dictionaries.
TAGMOOR_IMAGE_KEY(kCGImagePropertyExifDictionary, "{Exif}")
TAGMOOR_IMAGE_KEY(kCGImagePropertyTIFFDictionary, "{TIFF}")
TAGMOOR_IMAGE_KEY(kCGImagePropertyGPSDictionary, "{GPS}")
TAGMOOR_IMAGE_KEY(kCGImagePropertyIPTCDictionary, "{IPTC}")
TAGMOOR_IMAGE_KEY(kCGImagePropertyJFIFDictionary, "{JFIF}")
TAGMOOR_IMAGE_KEY(kCGImagePropertyPNGDictionary, "{PNG}")
TAGMOOR_IMAGE_KEY(kCGImagePropertyGIFDictionary, "{GIF}")
TAGMOOR_IMAGE_KEY(kCGImagePropertyRawDictionary, "{Raw}")
TAGMOOR_IMAGE_KEY(kCGImagePropertyExifAuxDictionary, "{ExifAux}")
TAGMOOR_IMAGE_KEY(kCGImageProperty8BIMDictionary, "{8BIM}")
TAGMOOR_IMAGE_KEY(kCGImagePropertyOpenEXRDictionary, "{OpenEXR}")
TAGMOOR_IMAGE_KEY(kCGImagePropertyDNGDictionary, "{DNG}")
TAGMOOR_IMAGE_KEY(kCGImagePropertyMakerCanonDictionary, "{MakerCanon}")
TAGMOOR_IMAGE_KEY(kCGImagePropertyMakerNikonDictionary, "{MakerNikon}")
TAGMOOR_IMAGE_KEY(kCGImagePropertyMakerMinoltaDictionary, "{MakerMinolta}")
TAGMOOR_IMAGE_KEY(kCGImagePropertyMakerFujiDictionary, "{MakerFuji}")
TAGMOOR_IMAGE_KEY(kCGImagePropertyMakerOlympusDictionary, "{MakerOlympus}")
TAGMOOR_IMAGE_KEY(kCGImagePropertyMakerPentaxDictionary, "{MakerPentax}")

// {Exif}
TAGMOOR_IMAGE_KEY(kCGImagePropertyExifDateTimeOriginal, "DateTimeOriginal")
TAGMOOR_IMAGE_KEY(kCGImagePropertyExifDateTimeDigitized, "DateTimeDigitized")
TAGMOOR_IMAGE_KEY(kCGImagePropertyExifLensMake, "LensMake")
TAGMOOR_IMAGE_KEY(kCGImagePropertyExifLensModel, "LensModel")
TAGMOOR_IMAGE_KEY(kCGImagePropertyExifUserComment, "UserComment")
TAGMOOR_IMAGE_KEY(kCGImagePropertyExifPixelXDimension, "PixelXDimension")
TAGMOOR_IMAGE_KEY(kCGImagePropertyExifPixelYDimension, "PixelYDimension")

// {TIFF}
TAGMOOR_IMAGE_KEY(kCGImagePropertyTIFFArtist, "Artist")
TAGMOOR_IMAGE_KEY(kCGImagePropertyTIFFCopyright, "Copyright")
TAGMOOR_IMAGE_KEY(kCGImagePropertyTIFFDateTime, "DateTime")
TAGMOOR_IMAGE_KEY(kCGImagePropertyTIFFImageDescription, "ImageDescription")
TAGMOOR_IMAGE_KEY(kCGImagePropertyTIFFMake, "Make")
TAGMOOR_IMAGE_KEY(kCGImagePropertyTIFFModel, "Model")
TAGMOOR_IMAGE_KEY(kCGImagePropertyTIFFSoftware, "Software")
TAGMOOR_IMAGE_KEY(kCGImagePropertyTIFFOrientation, "Orientation")
TAGMOOR_IMAGE_KEY(kCGImagePropertyTIFFXResolution, "XResolution")
TAGMOOR_IMAGE_KEY(kCGImagePropertyTIFFYResolution, "YResolution")
TAGMOOR_IMAGE_KEY(kCGImagePropertyTIFFResolutionUnit, "ResolutionUnit")

// {GPS}: Latitude and Longitude are unsigned decimal degrees beside their references.
TAGMOOR_IMAGE_KEY(kCGImagePropertyGPSVersion, "Version")
TAGMOOR_IMAGE_KEY(kCGImagePropertyGPSLatitude, "Latitude")
TAGMOOR_IMAGE_KEY(kCGImagePropertyGPSLatitudeRef, "LatitudeRef")
TAGMOOR_IMAGE_KEY(kCGImagePropertyGPSLongitude, "Longitude")
TAGMOOR_IMAGE_KEY(kCGImagePropertyGPSLongitudeRef, "LongitudeRef")
TAGMOOR_IMAGE_KEY(kCGImagePropertyGPSAltitude, "Altitude")
TAGMOOR_IMAGE_KEY(kCGImagePropertyGPSAltitudeRef, "AltitudeRef")
TAGMOOR_IMAGE_KEY(kCGImagePropertyGPSDateStamp, "DateStamp")
TAGMOOR_IMAGE_KEY(kCGImagePropertyGPSTimeStamp, "TimeStamp")
TAGMOOR_IMAGE_KEY(kCGImagePropertyGPSSpeed, "Speed")
TAGMOOR_IMAGE_KEY(kCGImagePropertyGPSSpeedRef, "SpeedRef")
TAGMOOR_IMAGE_KEY(kCGImagePropertyGPSTrack, "Track")
TAGMOOR_IMAGE_KEY(kCGImagePropertyGPSTrackRef, "TrackRef")

// {IPTC}: Keywords is an array of texts.
TAGMOOR_IMAGE_KEY(kCGImagePropertyIPTCKeywords, "Keywords")
TAGMOOR_IMAGE_KEY(kCGImagePropertyIPTCObjectName, "ObjectName")
TAGMOOR_IMAGE_KEY(kCGImagePropertyIPTCCaptionAbstract, "Caption/Abstract")
TAGMOOR_IMAGE_KEY(kCGImagePropertyIPTCByline, "Byline")
TAGMOOR_IMAGE_KEY(kCGImagePropertyIPTCCopyrightNotice, "CopyrightNotice")

// {JFIF}
TAGMOOR_IMAGE_KEY(kCGImagePropertyJFIFVersion, "JFIFVersion")
TAGMOOR_IMAGE_KEY(kCGImagePropertyJFIFXDensity, "XDensity")
TAGMOOR_IMAGE_KEY(kCGImagePropertyJFIFYDensity, "YDensity")
TAGMOOR_IMAGE_KEY(kCGImagePropertyJFIFDensityUnit, "DensityUnit")
TAGMOOR_IMAGE_KEY(kCGImagePropertyJFIFIsProgressive, "IsProgressive")

// {PNG}
TAGMOOR_IMAGE_KEY(kCGImagePropertyPNGGamma, "Gamma")
TAGMOOR_IMAGE_KEY(kCGImagePropertyPNGInterlaceType, "InterlaceType")
TAGMOOR_IMAGE_KEY(kCGImagePropertyPNGXPixelsPerMeter, "XPixelsPerMeter")
TAGMOOR_IMAGE_KEY(kCGImagePropertyPNGYPixelsPerMeter, "YPixelsPerMeter")
TAGMOOR_IMAGE_KEY(kCGImagePropertyPNGsRGBIntent, "sRGBIntent")

// {GIF}
TAGMOOR_IMAGE_KEY(kCGImagePropertyGIFLoopCount, "LoopCount")
TAGMOOR_IMAGE_KEY(kCGImagePropertyGIFDelayTime, "DelayTime")
TAGMOOR_IMAGE_KEY(kCGImagePropertyGIFHasGlobalColorMap, "HasGlobalColorMap")

// Encoding option of destinations: lossy quality from 0.0 (smallest) to 1.0 (best).
TAGMOOR_IMAGE_KEY(kCGImageDestinationLossyCompressionQuality, "kCGImageDestinationLossyCompressionQuality")

#undef TAGMOOR_IMAGE_KEY

} // namespace tagmoor::image
