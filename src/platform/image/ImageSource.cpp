#include "platform/image/ImageSource.h"

#include "platform/Log.h"
#include "platform/NativeFile.h"
#include "platform/image/ContainerFacts.h"
#include "platform/image/ExivSupport.h"
#include "platform/image/ImageDecoder.h"
#include "platform/image/ImageTypes.h"
#include "platform/image/JpegHead.h"
#include "platform/image/PropertyReader.h"
#include "platform/image/SplicedFile.h"

#include <QFile>

namespace tagmoor::image {

namespace {

// The type of bytes by Exiv2's format detection; empty for no image (or a video).
QString typeFromExiv2(int exivType, const QByteArray &bytes)
{
    switch (exivType) {
    case Exiv2::ImageType::jpeg:
        return ImageType::Jpeg;
    case Exiv2::ImageType::png:
        return ImageType::Png;
    case Exiv2::ImageType::tiff:
        return ImageType::Tiff;
    case Exiv2::ImageType::cr2:
        return ImageType::CanonCr2;
    case Exiv2::ImageType::crw:
        return ImageType::CanonCrw;
    case Exiv2::ImageType::mrw:
        return ImageType::MinoltaMrw;
    case Exiv2::ImageType::orf:
        return ImageType::OlympusOrf;
    case Exiv2::ImageType::raf:
        return ImageType::FujiRaf;
    case Exiv2::ImageType::rw2:
        return ImageType::PanasonicRw2;
    case Exiv2::ImageType::webp:
        return ImageType::WebP;
    case Exiv2::ImageType::psd:
        return ImageType::Psd;
    case Exiv2::ImageType::gif:
        return ImageType::Gif;
    case Exiv2::ImageType::bmp:
        return ImageType::Bmp;
    case Exiv2::ImageType::jp2:
        return ImageType::Jpeg2000;
    case Exiv2::ImageType::tga:
        return ImageType::Tga;
    case Exiv2::ImageType::bmff:
        // Exiv2 reports one value for this whole family of formats, so the bytes decide which one
        // it is.
        return bmffTypeFromBytes(bytes);
    default:
        return {}; // video containers, XMP sidecars, EXV, EPS
    }
}

int exiv2TypeOf(const QByteArray &bytes)
{
    // Exiv2 must be set up before its first use. An exception during detection counts as "no known
    // type", which lets createWithData try its own signature checks.
    ensureExiv2();
    try {
        return Exiv2::ImageFactory::getType(reinterpret_cast<const Exiv2::byte *>(bytes.constData()), long(bytes.size()));
    } catch (...) {
        return Exiv2::ImageType::none;
    }
}

// TIFF-based raws and DNG look like TIFFs to Exiv2: tell them apart by their tags.
QString refineTiffType(const Exiv2::Image &image, const QByteArray &bytes)
{
    // Looks at bytes 8 to 11, just past the 8-byte TIFF header, and needs no tags.
    if (bytes.mid(8, 4) == "IIII") // Phase One's raw header after the TIFF header
        return ImageType::PhaseOneIiq;
    try {
        const Exiv2::ExifData &exif = image.exifData();
        if (exif.findKey(Exiv2::ExifKey("Exif.Image.DNGVersion")) != exif.end())
            return ImageType::Dng;
        bool cfa = false;
        // Goes through the tag in all groups, not just the main one, because a raw file's main
        // directory may describe a preview while the sensor data sits in another.
        for (const Exiv2::Exifdatum &d : exif) {
            if (d.tagName() == "PhotometricInterpretation" && d.count() > 0) {
                const long value = d.toLong(0);
                cfa = cfa || value == 32803 || value == 34892;
            }
        }
        if (!cfa)
            return ImageType::Tiff;
        const auto make = exif.findKey(Exiv2::ExifKey("Exif.Image.Make"));
        // A missing make is passed on as an empty string, leaving the choice to rawTypeForMake.
        return rawTypeForMake(make == exif.end() ? QString() : fromStd(make->toString()));
    } catch (...) {
        // If the tags cannot be read, the file stays a plain TIFF.
        return ImageType::Tiff;
    }
}

} // namespace

std::unique_ptr<ImageSource> ImageSource::createWithData(const QByteArray &bytes)
{
    if (bytes.size() < 8)
        return nullptr;
    QString type;
    const int exivType = exiv2TypeOf(bytes);
    // The signature checks run only when Exiv2 detects nothing. A format it detects but
    // typeFromExiv2 maps to an empty type, such as a video, is refused below.
    if (exivType != Exiv2::ImageType::none)
        type = typeFromExiv2(exivType, bytes);
    else if (bytes.startsWith("FOVb"))
        type = ImageType::SigmaX3f;
    else if (const QString bmff = bmffTypeFromBytes(bytes); !bmff.isEmpty())
        type = bmff;
    if (type.isEmpty())
        return nullptr;

    // The callback does nothing because just the returned scan offset is wanted. Other types get
    // -1, which lazyJpeg turns away.
    const qsizetype scan = type == ImageType::Jpeg ? forEachJpegSegment(bytes, [](quint8, qsizetype, qsizetype) {}) : -1;
    if (auto source = lazyJpeg(bytes.left(scan), scan)) {
        // The full bytes are already here, so data() has nothing to load; metadata parsing still
        // waits.
        source->m_bytes = bytes;
        source->m_loaded = true;
        return source;
    }
    auto source = std::unique_ptr<ImageSource>(new ImageSource);
    source->m_bytes = bytes;
    source->m_loaded = true;
    source->m_type = type;
    // Exiv2 reads this buffer in place; a JPEG's scans and XMP are left out of its sight.
    source->m_metadataBytes = bytes;
    // Reached by a JPEG that lazyJpeg declined. If its head cannot be split, Exiv2 gets the whole
    // file and m_scanOffset is not set.
    if (type == ImageType::Jpeg) {
        if (auto head = splitJpegHead(bytes)) {
            source->m_metadataBytes = head->head;
            source->m_xmpPacket = head->xmpPacket;
            source->m_xmpSegments = head->xmpSegments;
            source->m_scanOffset = scan;
        }
    }
    if (!source->readMetadata(bytes))
        return nullptr;
    return source;
}

std::unique_ptr<ImageSource> ImageSource::lazyJpeg(const QByteArray &head, qsizetype scan)
{
    if (scan <= 0)
        return nullptr;
    QByteArray standIn = head + jpegStandInScan();
    const auto facts = readJpegFacts(standIn);
    if (!facts || facts->width <= 0 || facts->height <= 0 || facts->scanOffset != scan)
        return nullptr;
    auto source = std::unique_ptr<ImageSource>(new ImageSource);
    source->m_type = ImageType::Jpeg;
    source->m_scanOffset = scan;
    // Exiv2 reads the head in place; the scans and the XMP are left out of its sight.
    if (auto split = splitJpegHead(standIn)) {
        source->m_metadataBytes = split->head;
        source->m_xmpPacket = split->xmpPacket;
        source->m_xmpSegments = split->xmpSegments;
    }
    // Kept because ensureMetadata later parses it in place of the real file.
    source->m_standIn = std::move(standIn);
    source->m_metadataPending = true;
    return source;
}

// A JPEG costs just a read of its head here. When the head cannot be read or lazyJpeg declines it,
// the whole file is loaded.
std::unique_ptr<ImageSource> ImageSource::createWithFile(const QString &path)
{
    QString error;
    if (auto head = readJpegFileHead(path, &error)) {
        if (auto source = lazyJpeg(head->head, head->scanOffset)) {
            // Moved only after lazyJpeg has used the head; jpegHead() and data() work from this
            // object later.
            source->m_file = std::make_shared<const JpegFileHead>(std::move(*head));
            return source;
        }
    }
    // Not a JPEG this path can take: the whole file, as any other.
    QFile file;
    if (!openFile(file, path, QIODevice::ReadOnly))
        return nullptr;
    return createWithData(file.readAll());
}

bool ImageSource::readMetadata(const QByteArray &bytes) const
{
    QString type = m_type;
    std::unique_ptr<Exiv2::Image> image;
    if (type != ImageType::SigmaX3f) {
        QString error;
        image = openExiv2(m_metadataBytes, &error);
        if (!image)
            qCDebug(lcImage) << "no metadata access:" << error;
    }
    // Must come before the size and count below, which depend on the type: a TIFF found to be a
    // DNG is not counted by pages.
    if (image && type == ImageType::Tiff)
        type = refineTiffType(*image, bytes);
    m_type = type;
    m_metadataReadable = image != nullptr;

    QSize headerSize;
    // HEIF-like types have their size read from the header even when Exiv2 reports one.
    if (!image || image->pixelWidth() <= 0 || isBmffType(type)) {
        headerSize = headerPixelSize(bytes, type);
        // Without metadata access and without a readable header this is no image.
        if (!image && !headerSize.isValid())
            return false;
    }
    if (type == ImageType::Tiff) {
        m_count = tiffPageCount(bytes);
    } else if (type == ImageType::Gif) {
        const auto gif = readGifFacts(bytes);
        // An unreadable or frameless GIF still counts as one image, so index 0 stays valid; the
        // HEIF branch does the same.
        m_count = gif ? qMax(1, gif->frames) : 1;
    } else if (isBmffType(type) && type != ImageType::CanonCr3) {
        m_count = qMax(1, heifImageCount(bytes));
    }
    // Of a JPEG's XMP only {ExifAux} is shown: parse it only when it has such keys.
    if (image && m_xmpPacket.contains("http://ns.adobe.com/exif/1.0/aux/"))
        decodeXmpInto(*image, m_xmpPacket);
    m_properties = readProperties(image.get(), bytes, type, headerSize);
    m_exiv2 = std::move(image);
    return true;
}

void ImageSource::ensureMetadata() const
{
    // The flag is cleared before parsing, so this runs once, even if it fails. The result can be
    // dropped because lazyJpeg has already checked that the head gives a size.
    if (!m_metadataPending)
        return;
    m_metadataPending = false;
    readMetadata(m_standIn);
}

const QByteArray &ImageSource::data() const
{
    if (!m_loaded && m_file) {
        // Set before reading, so a failed read is logged once and not tried again; data() then
        // keeps returning empty bytes.
        m_loaded = true;
        QString error;
        if (auto bytes = readFileFrom(m_file->path, m_file->identity, 0, &error))
            m_bytes = std::move(*bytes);
        else
            qCWarning(lcImage) << "cannot read" << m_file->path << error;
    }
    return m_bytes;
}

bool ImageSource::hasMetadataAccess() const
{
    ensureMetadata();
    return m_metadataReadable;
}

QByteArray ImageSource::jpegHead() const
{
    // Empty for other types and for a JPEG whose scan offset was not recorded. A source opened
    // from a file answers from the stored head without loading the rest.
    if (m_scanOffset < 0)
        return {};
    return m_file ? m_file->head : m_bytes.left(m_scanOffset);
}

ImageSource::~ImageSource() = default;

// Gives the caller ownership. The first call hands over the image already parsed; later ones find
// m_exiv2 empty and parse m_metadataBytes again, so one caller's edits do not reach the next.
std::unique_ptr<Exiv2::Image> ImageSource::takeExiv2Image() const
{
    ensureMetadata();
    if (m_exiv2)
        return std::move(m_exiv2);
    return m_metadataReadable ? openExiv2(m_metadataBytes) : nullptr;
}

PropertyDictionary ImageSource::copyPropertiesAtIndex(int index) const
{
    // The range can be checked before parsing: readMetadata changes m_count just for TIFF, GIF and
    // HEIF-like types, and those were parsed when the source was created.
    if (index < 0 || index >= m_count)
        return {};
    ensureMetadata();
    return m_properties;
}

} // namespace tagmoor::image
