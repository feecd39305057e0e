/*
 * Collects images and properties and turns them into one output when finalize runs. The first
 * image decides the way: a source of the same writable type keeps its picture data and gets only
 * new metadata, anything else is encoded afresh, and GIF frames go to the GIF writer. For a
 * rewritten JPEG, m_data holds just the bytes before the scans and m_tail says where the rest
 * lies, until data() joins them or writeToFile splices them into a file. Add images and properties
 * first, finalize once, then fetch the result.
 */
#include "platform/image/ImageDestination.h"

#include "platform/Log.h"
#include "platform/image/ContainerFacts.h"
#include "platform/image/ExifInPlace.h"
#include "platform/image/ExivSupport.h"
#include "platform/image/GifEncoder.h"
#include "platform/image/ImageDecoder.h"
#include "platform/image/ImageEncoders.h"
#include "platform/image/ImageProperties.h"
#include "platform/image/ImageSource.h"
#include "platform/image/ImageTypes.h"
#include "platform/image/JpegHead.h"
#include "platform/image/PngExif.h"
#include "platform/image/PropertyMerge.h"
#include "platform/image/PropertyWriter.h"
#include "platform/image/SplicedFile.h"

#include <QBuffer>
#include <QImageReader>

#include <utility>

namespace tagmoor::image {

// One image waiting for finalize, either drawn (image is set) or from a source (fromSource is
// true). The JPEG head, scan offset and file are filled only for a possible JPEG rewrite, and the
// source's properties may be left unread until finalize needs them.
struct ImageDestination::Added {
    bool fromSource = false;
    QByteArray sourceBytes; // the source's bytes (empty for a drawn image or a JPEG file)
    QByteArray jpegHead;    // a JPEG source's bytes before its scans
    // Stays -1 unless the image may take the JPEG rewrite; finalize tests for a value above 0.
    qsizetype scanOffset = -1;
    std::shared_ptr<const JpegFileHead> file; // a JPEG source's file, its scans unread
    bool propertiesRead = false; // sourceProperties and exiv2 were taken
    QByteArray exiv2Input;  // what exiv2 reads (declared before it: outlives it)
    QByteArray xmpPacket;   // a JPEG's XMP, which exiv2 does not see
    QList<QByteArray> xmpSegments;
    std::shared_ptr<Exiv2::Image> exiv2; // the source's parsed metadata, for a rewrite
    QString sourceType;
    PropertyDictionary sourceProperties;
    int index = 0;
    QImage image; // drawn image
    PropertyDictionary properties;
};

namespace {

// The types finalizeEncode accepts as output. Another type can still be writable, but then only by
// changing the metadata of an existing file.
bool isEncodableType(const QString &type)
{
    return type == ImageType::Jpeg || type == ImageType::Png || type == ImageType::Tiff;
}

// Decodes page 0 with Qt; invalid size when it cannot.
QSize decodedSize(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Sizes are compared as stored. Otherwise a 4000 by 3000 picture tagged with a quarter turn
    // would read as 3000 by 4000 and fail the check in finalizeEncode.
    reader.setAutoTransform(false);
    const QImage image = reader.read();
    return image.isNull() ? QSize() : image.size();
}

// Searches nested groups too. A null anywhere rules out the in-place JPEG edit, which can only
// replace text by text of the same length.
bool containsNull(const PropertyDictionary &properties)
{
    for (const auto &[key, value] : properties)
        if (value.isNull() || (value.isDictionary() && containsNull(value.dictionary())))
            return true;
    return false;
}

// The keys of given (groups only, as merged) whose values differ from own's.
PropertyDictionary changedKeys(const PropertyDictionary &given, const PropertyDictionary &own)
{
    // With own {Exif: {A: 1, B: 2}} and given {Exif: {A: 1, B: 3}} the result is {Exif: {B: 3}}.
    // Keys found only in own are not reported.
    PropertyDictionary changed;
    for (const auto &[key, value] : given) {
        const PropertyValue *old = find(own, key);
        // Without a group on both sides there is nothing to compare item by item, so the value is
        // taken whole if it is new or different.
        if (!value.isDictionary() || !old || !old->isDictionary()) {
            if (!old || !(*old == value))
                changed[key] = value;
            continue;
        }
        PropertyDictionary inner;
        for (const auto &[name, item] : value.dictionary()) {
            const PropertyValue *oldItem = find(old->dictionary(), name);
            if (!oldItem || !(*oldItem == item))
                inner[name] = item;
        }
        // An unchanged group is left out, so an empty result means that nothing differs.
        if (!inner.empty())
            changed[key] = inner;
    }
    return changed;
}

// Checks that a rewritten file still holds the source's pictures (not for JPEGs, whose
// scans are the source's by construction: checkRewrittenJpegHead).
QString verifyRewrite(const QByteArray &source, const QByteArray &written, const QString &type)
{
    // Returns an empty string when the written file passes, otherwise the reason it does not.
    QString error;
    const auto reopened = openExiv2(written, &error);
    if (!reopened)
        return QStringLiteral("the written file cannot be read back: %1").arg(error);
    // The size check below looks at the first page only, so lost later pages would go unnoticed
    // without this count.
    if (type == ImageType::Tiff && tiffPageCount(source) != tiffPageCount(written))
        return QStringLiteral("the written TIFF lost pages");
    if (type == ImageType::Png || type == ImageType::WebP || type == ImageType::Tiff) {
        // If Qt cannot decode the source either, there is nothing to compare with and the check is
        // skipped.
        const QSize before = decodedSize(source);
        if (before.isValid() && decodedSize(written) != before)
            return QStringLiteral("the written file does not decode");
        return {};
    }
    // The remaining types are compared by the sizes Exiv2 reads from both files, without decoding
    // pixels.
    const auto original = openExiv2(source);
    if (original && (original->pixelWidth() != reopened->pixelWidth() || original->pixelHeight() != reopened->pixelHeight()))
        return QStringLiteral("the written file changed its image size");
    return {};
}

// Writes image's metadata and returns the whole file; a PNG keeps its Exif in a
// standard eXIf chunk (Exiv2 would store it in a text chunk). Empty, with
// *error set, when nothing usable was written.
QByteArray saveMetadata(Exiv2::Image &image, const QString &type, QString *error)
{
    // The Exif data must be encoded before it is cleared, and cleared before writeMetadata, or it
    // would be lost or stored twice. The caller's image has no Exif left afterwards.
    QByteArray exifForPng;
    if (type == ImageType::Png) {
        exifForPng = encodeExifBlob(image.exifData());
        image.exifData().clear();
    }
    image.writeMetadata();
    QByteArray written = exiv2Bytes(image);
    if (written.isEmpty()) {
        *error = QStringLiteral("Exiv2 wrote nothing");
        return {};
    }
    if (type == ImageType::Png) {
        written = replacePngExif(written, exifForPng);
        if (written.isEmpty())
            *error = QStringLiteral("cannot store the Exif chunk");
    }
    return written;
}

} // namespace

// Added is complete only in this file, so the destructor that destroys such values is defined
// here.
ImageDestination::~ImageDestination() = default;

std::unique_ptr<ImageDestination> ImageDestination::createWithData(const QString &type, int count)
{
    // A type is accepted if it can be rewritten or encoded; which of the two happens is settled in
    // finalize, once the first image is known.
    if (count < 1 || !(isWritableType(type) || isEncodableType(type)))
        return nullptr;
    auto destination = std::unique_ptr<ImageDestination>(new ImageDestination);
    destination->m_type = type;
    destination->m_count = count;
    return destination;
}

std::unique_ptr<ImageDestination> ImageDestination::createWithUrl(const QString &path, const QString &type, int count)
{
    if (path.isEmpty() || count < 0)
        return nullptr;
    // A GIF may be created for 0 images, since an empty one is valid. Other types have a count of
    // 0 raised to 1 below.
    if (type == ImageType::Gif) {
        auto destination = std::unique_ptr<ImageDestination>(new ImageDestination);
        destination->m_type = type;
        destination->m_count = count;
        destination->m_path = path;
        return destination;
    }
    auto destination = createWithData(type, qMax(count, 1));
    if (destination)
        destination->m_path = path;
    return destination;
}

void ImageDestination::setProperties(const PropertyDictionary &properties)
{
    // Repeated calls add up: new properties are merged into those already given.
    m_containerProperties = mergeProperties(m_containerProperties, properties, kCGImagePropertyTIFFDictionary);
}

void ImageDestination::addImageFromSource(const ImageSource &source, int index, const PropertyDictionary &properties)
{
    // A bad index is only logged and the image skipped. If no other image follows, finalize fails
    // because nothing was added.
    if (index < 0 || index >= source.count()) {
        qCWarning(lcImage) << "no image" << index << "in the source";
        return;
    }
    Added added;
    added.fromSource = true;
    added.sourceType = source.type();
    added.index = index;
    added.properties = properties;
    // Only the first image can start a rewrite. Later ones are kept for their bytes, which
    // finalizeRewrite compares with the first.
    const bool rewrite = m_added.empty() && source.type() == m_type && isWritableType(m_type);
    const bool jpeg = rewrite && source.jpegScanOffset() > 0;
    if (jpeg) {
        added.jpegHead = source.jpegHead();
        added.scanOffset = source.jpegScanOffset();
        added.file = source.jpegFile();
    }
    // With a JPEG file at hand its scans stay on disk, so the whole file is not loaded here.
    if (!added.file)
        added.sourceBytes = source.data();
    // A text change in place needs neither the source's properties nor its parse.
    const bool inPlace = jpeg && !containsNull(properties) && !containsNull(m_containerProperties)
        && exifTextEdits(mergeProperties(m_containerProperties, properties));
    // They decide whether the in-place edit may run.
    added.xmpPacket = source.jpegXmpPacket();
    added.xmpSegments = source.jpegXmpSegments();
    // Reading the properties is the costly part, so it is skipped when an in-place edit looks
    // possible. If that edit fails after all, finalizeJpegRewrite reads them from the saved head.
    if (!inPlace) {
        added.sourceProperties = source.copyPropertiesAtIndex(index);
        added.propertiesRead = true;
    }
    // The parsed metadata is taken over from the source, which saves finalize a second parse.
    // exiv2Input comes along because the parsed image reads from it.
    if (rewrite && !inPlace) {
        added.exiv2Input = source.exiv2Input();
        added.exiv2 = source.takeExiv2Image();
    }
    m_added.push_back(std::move(added));
}

// fromSource stays false, so a drawn image in first place leads to encoding.
void ImageDestination::addImage(const QImage &image, const PropertyDictionary &properties)
{
    Added added;
    added.image = image;
    added.properties = properties;
    m_added.push_back(std::move(added));
}

// Returns false so that a caller can record the error, log it and leave in one statement.
bool ImageDestination::fail(const QString &error)
{
    m_error = error;
    qCWarning(lcImage).noquote() << "image destination" << m_type << ":" << error;
    return false;
}

bool ImageDestination::finalize()
{
    if (m_finalized)
        return fail(QStringLiteral("already finalized"));
    // Set before the work starts, so a failed attempt cannot be repeated either. writeToFile also
    // depends on it.
    m_finalized = true;
    try {
        // Comes before the check for an empty list because a GIF without frames is allowed.
        // finalizeGif writes to m_path itself, so the file step below is not for it.
        if (m_type == ImageType::Gif)
            return finalizeGif();
        if (m_added.empty())
            return fail(QStringLiteral("no image was added"));
        const Added &first = m_added.front();
        const bool rewrite = first.fromSource && first.sourceType == m_type && isWritableType(m_type);
        // A JPEG whose scan offset is known has only its head rewritten; other rewrites work on
        // the whole file.
        const bool ok = !rewrite ? finalizeEncode() : first.scanOffset > 0 ? finalizeJpegRewrite() : finalizeRewrite();
        // The file is written only after success, although a failed rewrite also leaves the
        // source's bytes in m_data.
        if (ok && !m_path.isEmpty() && !writeToFile(m_path))
            return false;
        return ok;
    } catch (const std::exception &e) {
        // Exiv2 reports its errors by throwing; they end here as an ordinary failure.
        return fail(QString::fromUtf8(e.what()));
    } catch (...) {
        return fail(QStringLiteral("unknown failure"));
    }
}

bool ImageDestination::finalizeRewrite()
{
    const Added &first = m_added.front();
    m_data = first.sourceBytes; // the result on any failure below
    for (std::size_t i = 0; i < m_added.size(); ++i) {
        const Added &added = m_added[i];
        // Comparing the data pointers first avoids comparing whole files when the images share one
        // buffer. Equal bytes in separate buffers are accepted as well.
        if (added.sourceBytes.constData() != first.sourceBytes.constData() && added.sourceBytes != first.sourceBytes)
            return fail(QStringLiteral("images of several sources cannot be combined without re-encoding"));
        // The file is kept whole, so its pages cannot be picked or reordered: the image added at
        // position i must be page i.
        if (added.index != int(i))
            return fail(QStringLiteral("images must be added in their order"));
    }
    if (int(m_added.size()) != m_count)
        qCDebug(lcImage) << "destination for" << m_count << "images got" << m_added.size();

    // The layers are merged in a fixed order: the source's properties, then those of the
    // container, then those of the image.
    const PropertyDictionary withContainer = mergeProperties(first.sourceProperties, m_containerProperties);
    const PropertyDictionary wanted = mergeProperties(withContainer, first.properties);
    if (wanted == first.sourceProperties)
        return true; // nothing changes: the very same bytes
    // A JPEG gets here only without a usable scan offset. Unchanged properties were already
    // answered above, so such a file can still be passed through as it is.
    if (m_type == ImageType::Jpeg)
        return fail(QStringLiteral("the JPEG's segments do not lead to its scans"));

    QString error;
    std::shared_ptr<Exiv2::Image> image = first.exiv2;
    // Needed when the source had no parsed metadata to hand over. The input prepared for Exiv2 is
    // preferred to the full bytes.
    if (!image)
        image = openExiv2(first.exiv2Input.isEmpty() ? first.sourceBytes : first.exiv2Input, &error);
    if (!image)
        return fail(QStringLiteral("cannot read the source's metadata: %1").arg(error));
    const bool separateXmp = !first.xmpSegments.isEmpty();
    if (separateXmp && image->xmpData().empty() && changesNeedXmp(first.sourceProperties, wanted))
        decodeXmpInto(*image, first.xmpPacket);
    // Works from the difference between the two dictionaries, so tags missing from the property
    // view stay in the parsed image.
    const WriteOutcome outcome = writePropertyChanges(*image, first.sourceProperties, wanted);
    if (!outcome.ok)
        return fail(QStringLiteral("cannot apply the properties"));
    QByteArray written = saveMetadata(*image, m_type, &error);
    if (written.isEmpty())
        return fail(error);
    if (outcome.removeJfif && m_type == ImageType::Jpeg)
        written = removeJfifSegment(written);
    // m_data still holds the source's bytes here and is replaced only once the new file has
    // passed.
    const QString problem = verifyRewrite(first.sourceBytes, written, m_type);
    if (!problem.isEmpty())
        return fail(problem);
    m_data = written;
    return true;
}

bool ImageDestination::finalizeJpegRewrite()
{
    // Not const, since the properties may have to be read into it further down.
    Added &first = m_added.front();
    // The result on any failure below: the source unchanged.
    m_data = first.jpegHead;
    // Head and tail together form the complete source from the start, so even a failure leaves a
    // whole file for data().
    m_tail = {first.sourceBytes, first.file, first.scanOffset};
    if (m_added.size() > 1)
        return fail(QStringLiteral("images of several sources cannot be combined without re-encoding"));
    if (first.index != 0)
        return fail(QStringLiteral("images must be added in their order"));
    // The cheap way is tried first; false means only that the full rewrite has to do it.
    if (rewriteJpegInPlace(first))
        return true;

    // addImageFromSource skipped the parse in the hope of an in-place edit. The saved head, ended
    // with a short scan so that it parses as a JPEG, gives the same metadata without touching the
    // real scans.
    if (!first.propertiesRead) {
        const auto fresh = ImageSource::createWithData(first.jpegHead + jpegStandInScan());
        if (!fresh)
            return fail(QStringLiteral("cannot read the source's metadata"));
        first.sourceProperties = fresh->copyPropertiesAtIndex(0);
        first.exiv2Input = fresh->exiv2Input();
        first.xmpPacket = fresh->jpegXmpPacket();
        first.xmpSegments = fresh->jpegXmpSegments();
        first.exiv2 = fresh->takeExiv2Image();
        first.propertiesRead = true;
    }
    const PropertyDictionary withContainer = mergeProperties(first.sourceProperties, m_containerProperties);
    const PropertyDictionary wanted = mergeProperties(withContainer, first.properties);
    if (wanted == first.sourceProperties)
        return true; // nothing changes: the very same bytes

    QString error;
    std::shared_ptr<Exiv2::Image> image = first.exiv2;
    if (!image)
        image = openExiv2(first.exiv2Input, &error);
    if (!image)
        return fail(QStringLiteral("cannot read the source's metadata: %1").arg(error));
    // Exiv2 has not seen the XMP, which is kept in separate segments. It is decoded only if the
    // change concerns it; otherwise the stored segments can go back byte for byte.
    if (!first.xmpSegments.isEmpty() && image->xmpData().empty() && changesNeedXmp(first.sourceProperties, wanted))
        decodeXmpInto(*image, first.xmpPacket);
    const WriteOutcome outcome = writePropertyChanges(*image, first.sourceProperties, wanted);
    if (!outcome.ok)
        return fail(QStringLiteral("cannot apply the properties"));
    image->writeMetadata();
    // Exiv2 saw the head only. The stored XMP goes back unless Exiv2 wrote a new
    // packet (the extended parts always go back: Exiv2 does not write them).
    QList<QByteArray> xmp;
    // mid(4) skips the two marker bytes and the two length bytes, so the comparison starts at the
    // segment's signature. With unchanged XMP all segments are kept, with a new packet only the
    // extended ones.
    for (const QByteArray &segment : first.xmpSegments)
        if (!outcome.xmpChanged || segment.mid(4).startsWith("http://ns.adobe.com/xmp/extension/"))
            xmp << segment;
    QByteArray head = joinJpegHead(exiv2Bytes(*image), xmp);
    if (head.isEmpty())
        return fail(QStringLiteral("Exiv2 changed the JPEG's scan marker"));
    if (outcome.removeJfif)
        head = removeJfifSegment(head);
    // The new head will be joined to the old scans, so it is checked against the source's head and
    // then parsed once more before it is accepted.
    const QString problem = checkRewrittenJpegHead(first.jpegHead, head);
    if (!problem.isEmpty())
        return fail(problem);
    if (!openExiv2(head + jpegStandInScan(), &error))
        return fail(QStringLiteral("the written file cannot be read back: %1").arg(error));
    // Only the head is replaced; m_tail still refers to the source's scans.
    m_data = head;
    return true;
}

// Same-length text changes of Exif tags (a date), written into the Exif segment in
// place; false when the change needs the Exiv2 rewrite.
bool ImageDestination::rewriteJpegInPlace(const Added &first)
{
    if (containsNull(m_containerProperties) || containsNull(first.properties))
        return false;
    const PropertyDictionary given = mergeProperties(m_containerProperties, first.properties);
    if (touchesXmpCopies(given, first.xmpPacket))
        return false; // the XMP copies follow through the full rewrite
    // With the source's properties known, only real differences have to fit an in-place edit, so
    // an unchanged number does not stand in the way. Without them everything given must fit. No
    // value means that some change is not a plain Exif text.
    const auto edits = exifTextEdits(first.propertiesRead ? changedKeys(given, first.sourceProperties) : given);
    if (!edits)
        return false;
    if (edits->empty())
        return true; // nothing changes: the very same bytes
    // The edit runs on a copy, so first.jpegHead stays intact for the full rewrite if it fails.
    QByteArray head = first.jpegHead;
    if (!applyExifTextEdits(head, *edits))
        return false;
    // A bad result is logged but is no error yet, because the caller goes on to the full rewrite.
    const QString problem = checkRewrittenJpegHead(first.jpegHead, head);
    if (!problem.isEmpty()) {
        qCWarning(lcImage).noquote() << "in-place Exif edit:" << problem;
        return false;
    }
    m_data = head;
    return true;
}

// Joins the scans to the head on first use, which changes m_data and m_tail although the method is
// const. Later calls find no tail and return the joined bytes.
const QByteArray &ImageDestination::data() const
{
    if (m_tail.offset < 0)
        return m_data;
    // Clearing the tail here keeps the scans from being appended twice, and writeToFile then
    // treats m_data as the whole file.
    Tail tail = std::exchange(m_tail, Tail());
    if (!tail.file) {
        m_data += QByteArrayView(tail.bytes).sliced(tail.offset);
        return m_data;
    }
    QString error;
    // The scans are read only now, so the source file must still be readable at its path; the
    // identity recorded earlier goes along with the request.
    if (const auto scans = readFileFrom(tail.file->path, tail.file->identity, tail.offset, &error)) {
        m_data += *scans;
    } else {
        qCWarning(lcImage) << "cannot read the scans of" << tail.file->path << error;
        // An empty result can be recognised as a failure, whereas a head without scans would look
        // like a JPEG. The tail is gone by now, so later calls return empty bytes too.
        m_data.clear();
    }
    return m_data;
}

// Passes head and scans on as separate parts, so a large JPEG need not be joined in memory. m_tail
// is left as it is, and data() can still be called afterwards.
bool ImageDestination::writeToFile(const QString &path)
{
    if (!m_finalized)
        return fail(QStringLiteral("not finalized"));
    if (m_tail.offset < 0)
        return writeSplicedFile(path, m_data, {}, nullptr, &m_error);
    if (!m_tail.file)
        return writeSplicedFile(path, m_data, QByteArrayView(m_tail.bytes).sliced(m_tail.offset), nullptr, &m_error);
    // The scans are named as a range of the source file, from the scan offset on, instead of being
    // loaded here.
    const FileRange range{m_tail.file->path, m_tail.file->identity, m_tail.offset};
    return writeSplicedFile(path, m_data, {}, &range, &m_error);
}

bool ImageDestination::finalizeEncode()
{
    const Added &first = m_added.front();
    if (m_added.size() > 1)
        qCDebug(lcImage) << "encoded" << m_type << "keeps its first image of" << m_added.size();
    QImage pixels = first.image;
    PropertyDictionary base;
    // A null image means that the pixels must come from the source. Its bytes are present here,
    // since they are left out only for a JPEG that takes the rewrite path.
    if (pixels.isNull()) {
        DecodedImage decoded = decodeImage(first.sourceBytes, first.sourceType, first.index);
        if (decoded.image.isNull())
            return fail(QStringLiteral("cannot decode the image: %1").arg(decoded.error));
        pixels = decoded.image;
        base = first.sourceProperties;
    }
    if (!isEncodableType(m_type))
        return fail(QStringLiteral("images can only be rewritten, not encoded, as %1").arg(m_type));
    // The image's value replaces the default and the container's replaces both: 0.5 on the image
    // and 0.8 on the container encode at 0.8. A value that is no number leaves the earlier one in
    // force.
    double quality = 0.9;
    if (const PropertyValue *q = find(first.properties, kCGImageDestinationLossyCompressionQuality))
        quality = q->toDouble().value_or(quality);
    if (const PropertyValue *q = find(m_containerProperties, kCGImageDestinationLossyCompressionQuality))
        quality = q->toDouble().value_or(quality);
    QByteArray encoded = encodeAs(pixels, m_type, quality);
    if (encoded.isEmpty())
        return fail(QStringLiteral("encoding failed"));

    // The new file gets the descriptive groups only: no raw layout, DNG or maker tags.
    PropertyDictionary wanted = mergeProperties(mergeProperties(base, m_containerProperties), first.properties);
    wanted.erase(kCGImagePropertyDNGDictionary);
    wanted.erase(kCGImagePropertyRawDictionary);
    // erase returns the next element, so the iterator is advanced only when nothing was removed.
    for (auto it = wanted.begin(); it != wanted.end();) {
        if (it->first.startsWith(QLatin1String("{Maker")))
            it = wanted.erase(it);
        else
            ++it;
    }
    // LibRaw and libheif hand out upright pixels, and a drawn image is upright: the
    // orientation tag says 1 unless the caller gives one.
    const bool upright = !first.fromSource || isRawType(first.sourceType) || isBmffType(first.sourceType);
    // The image's top-level orientation is preferred to the one in its TIFF group. With neither, a
    // raw source tagged 6 gets 1, while a PNG tagged 6 keeps 6 because its pixels were decoded
    // unturned.
    const PropertyValue *givenOrientation = find(first.properties, kCGImagePropertyOrientation);
    if (!givenOrientation)
        givenOrientation = find(first.properties, kCGImagePropertyTIFFDictionary, kCGImagePropertyTIFFOrientation);
    const PropertyValue *ownOrientation = find(wanted, kCGImagePropertyOrientation);
    // Taken as a value because ownOrientation points into wanted, which is modified next.
    const PropertyValue orientation = givenOrientation ? *givenOrientation
        : (upright || !ownOrientation)                 ? PropertyValue(1)
                                                       : *ownOrientation;
    wanted[kCGImagePropertyOrientation] = orientation;
    // The TIFF group repeats the orientation, so both places must agree. The group is not created
    // just for this.
    if (PropertyDictionary *tiff = wanted.count(kCGImagePropertyTIFFDictionary) ? &wanted[kCGImagePropertyTIFFDictionary].dictionary() : nullptr)
        (*tiff)[kCGImagePropertyTIFFOrientation] = orientation;
    auto image = openExiv2(encoded);
    if (!image)
        return fail(QStringLiteral("cannot read back the encoded image"));
    // The freshly encoded file is the baseline for the comparison. If it cannot be read as a
    // source, fresh stays empty and everything in wanted counts as new.
    PropertyDictionary fresh;
    const auto freshSource = ImageSource::createWithData(encoded);
    if (freshSource)
        fresh = freshSource->copyPropertiesAtIndex(0);
    // Keys the encoder wrote itself (resolution) stay unless given.
    for (const auto &[key, value] : fresh) {
        // Works on whole groups: one that wanted already has is not filled up with the encoder's
        // keys.
        if (value.isDictionary() && !wanted.count(key))
            wanted[key] = value;
    }
    const WriteOutcome outcome = writePropertyChanges(*image, fresh, wanted);
    if (!outcome.ok)
        return fail(QStringLiteral("cannot apply the properties"));
    QString error;
    const QByteArray written = saveMetadata(*image, m_type, &error);
    if (written.isEmpty())
        return fail(QStringLiteral("cannot write the properties"));
    // Compares with the pixels that went in, after the metadata was written, so damage from either
    // step shows up.
    if (decodedSize(written) != pixels.size())
        return fail(QStringLiteral("the encoded file does not decode"));
    m_data = written;
    return true;
}

// The result goes straight to m_path and m_data is not filled, so data() has nothing to return for
// a GIF.
bool ImageDestination::finalizeGif()
{
    int loopCount = 0;
    // A missing or non-numeric loop count becomes 0, which repeats endlessly.
    if (const PropertyValue *loop = find(m_containerProperties, kCGImagePropertyGIFDictionary, kCGImagePropertyGIFLoopCount))
        loopCount = int(loop->toInteger().value_or(0));
    std::vector<QImage> frames;
    // Frames keep the order in which they were added, drawn and decoded ones mixed. One frame that
    // cannot be decoded ends the work before anything is written.
    for (const Added &added : m_added) {
        if (!added.image.isNull()) {
            frames.push_back(added.image);
            continue;
        }
        DecodedImage decoded = decodeImage(added.sourceBytes, added.sourceType, added.index);
        if (decoded.image.isNull())
            return fail(QStringLiteral("cannot decode a frame: %1").arg(decoded.error));
        frames.push_back(decoded.image);
    }
    // The frame delay is not set, so frames show for the default 0.1 seconds. An invalid
    // m_frameSize means the first frame's size.
    GifOptions options;
    options.loopCount = loopCount;
    options.frameSize = m_frameSize;
    const GifResult result = writeAnimatedGif(m_path, frames, options);
    if (!result.ok)
        return fail(result.error);
    return true;
}

} // namespace tagmoor::image
