/*
 * Applies the difference between two property dictionaries to the metadata an Exiv2 image holds in
 * memory, and reports what happened in a WriteOutcome. Whole groups that vanished are erased
 * first, then new and changed keys are written, then keys missing from surviving groups are
 * deleted, and finally the XMP copies of dates and GPS data are brought in line. Two separate
 * predicates judge from dictionaries, or from the raw packet text, whether an edit concerns XMP.
 * Each step that edits XMP must set xmpChanged, because that flag decides whether the edited XMP
 * data or the packet as read is used for writing.
 */
#include "platform/image/PropertyWriter.h"

#include "platform/Log.h"
#include "platform/image/ExivValues.h"
#include "platform/image/ImageProperties.h"
#include "platform/image/PropertyMapping.h"

#include <exiv2/exiv2.hpp>

#include <QRegularExpression>

#include <functional>

namespace tagmoor::image {

namespace {

// The only Image tags that go when the TIFF group is removed. That group in Exif also holds tags
// describing how the pixels are stored, which a TIFF-based file needs to stay readable, so those
// are kept.
const char *const kDescriptiveTiffTags[] = {"DocumentName", "ImageDescription", "Make", "Model", "Software",
                                            "DateTime", "Artist", "HostComputer", "Copyright"};

// erase() invalidates the iterator and returns the next one, so the loop steps forward only when
// nothing was erased.
void eraseExifIf(Exiv2::ExifData &exif, const std::function<bool(const Exiv2::Exifdatum &)> &predicate)
{
    for (auto it = exif.begin(); it != exif.end();) {
        if (predicate(*it))
            it = exif.erase(it);
        else
            ++it;
    }
}

// Tells whether anything was erased, so that a removal without matches does not force the XMP to
// be rewritten.
bool eraseXmpIf(Exiv2::XmpData &xmp, const std::function<bool(const std::string &prefix, const std::string &name)> &predicate)
{
    bool erased = false;
    for (auto it = xmp.begin(); it != xmp.end();) {
        if (predicate(it->groupName(), it->tagName())) {
            it = xmp.erase(it);
            erased = true;
        } else {
            ++it;
        }
    }
    return erased;
}

bool isMakerDatum(const Exiv2::Exifdatum &d)
{
    return Exiv2::ExifTags::isMakerGroup(d.groupName()) || d.groupName() == "MakerNote";
}

// Each group is removed together with its XMP counterpart, since otherwise readers that look at
// XMP would still find the old values. Groups without a branch here are left alone.
void removeGroup(Exiv2::Image &image, const QString &group, WriteOutcome &outcome)
{
    Exiv2::ExifData &exif = image.exifData();
    Exiv2::XmpData &xmp = image.xmpData();
    if (group == kCGImagePropertyExifDictionary) {
        eraseExifIf(exif, [](const Exiv2::Exifdatum &d) {
            // GPSInfo and Image entries are not touched; they belong to other groups.
            return d.groupName() == "Photo" || d.groupName() == "Iop" || isMakerDatum(d);
        });
        outcome.xmpChanged |= eraseXmpIf(xmp, [](const std::string &prefix, const std::string &name) {
            // The exif prefix also carries GPS properties in XMP, so they are spared here:
            // exif:ExposureTime goes, exif:GPSLatitude stays until the GPS group itself is
            // removed.
            return prefix == "exifEX" || (prefix == "exif" && name.rfind("GPS", 0) != 0);
        });
    } else if (group == kCGImagePropertyTIFFDictionary) {
        eraseExifIf(exif, [](const Exiv2::Exifdatum &d) {
            if (d.groupName() != "Image")
                return false;
            for (const char *tag : kDescriptiveTiffTags)
                if (d.tagName() == tag)
                    return true;
            return false;
        });
        outcome.xmpChanged |= eraseXmpIf(xmp, [](const std::string &prefix, const std::string &) { return prefix == "tiff"; });
    } else if (group == kCGImagePropertyGPSDictionary) {
        eraseExifIf(exif, [](const Exiv2::Exifdatum &d) { return d.groupName() == "GPSInfo"; });
        outcome.xmpChanged |= eraseXmpIf(xmp, [](const std::string &prefix, const std::string &name) {
            return prefix == "exif" && name.rfind("GPS", 0) == 0;
        });
    } else if (group == kCGImagePropertyIPTCDictionary) {
        image.iptcData().clear();
        // The XMP copies of the IPTC fields (keywords, title, caption, credits).
        outcome.xmpChanged |= eraseXmpIf(xmp, [](const std::string &prefix, const std::string &name) {
            // The dc prefix is shared with general metadata, so only its subject and title go;
            // dc:creator, for one, stays.
            return prefix == "Iptc4xmpCore" || prefix == "Iptc4xmpExt" || prefix == "photoshop"
                || (prefix == "dc" && (name == "subject" || name == "title"));
        });
    } else if (group == kCGImagePropertyExifAuxDictionary) {
        outcome.xmpChanged |= eraseXmpIf(xmp, [](const std::string &prefix, const std::string &) { return prefix == "aux"; });
    } else if (group == kCGImagePropertyJFIFDictionary) {
        // JFIF data sits in its own JPEG segment and not in Exiv2's metadata, so only the request
        // is recorded here.
        outcome.removeJfif = true;
    } else if (group.startsWith(QLatin1String("{Maker"))) {
        // Erases just the decoded maker groups that map to the requested key; one maker note may
        // be split over several groups.
        eraseExifIf(exif, [&](const Exiv2::Exifdatum &d) {
            return Exiv2::ExifTags::isMakerGroup(d.groupName()) && makerGroupKey(d.groupName()) == group;
        });
        // The raw note is dropped only once no decoded maker group is left, because any remaining
        // group is still part of it.
        bool anyMaker = false;
        for (const Exiv2::Exifdatum &d : exif)
            anyMaker = anyMaker || Exiv2::ExifTags::isMakerGroup(d.groupName());
        if (!anyMaker)
            eraseExifIf(exif, [](const Exiv2::Exifdatum &d) { return d.key() == "Exif.Photo.MakerNote" || d.groupName() == "MakerNote"; });
    }
    // {PNG}, {GIF}, {Raw}, {8BIM}, {OpenEXR}, {DNG} describe the container itself.
}

// The XMP copies of the dates: an existing copy takes the new date (its zone suffix kept).
struct DateCopy {
    // Pointers rather than copies: the table stores only the addresses of the key constants, so it
    // does not depend on those strings being constructed before it.
    const QString *group;
    const QString *key;
    const char *xmpKeys[2];
};
const DateCopy kDateCopies[] = {
    {&kCGImagePropertyExifDictionary, &kCGImagePropertyExifDateTimeOriginal,
     {"Xmp.exif.DateTimeOriginal", "Xmp.photoshop.DateCreated"}},
    {&kCGImagePropertyExifDictionary, &kCGImagePropertyExifDateTimeDigitized,
     {"Xmp.exif.DateTimeDigitized", "Xmp.xmp.CreateDate"}},
    {&kCGImagePropertyTIFFDictionary, &kCGImagePropertyTIFFDateTime, {"Xmp.tiff.DateTime", "Xmp.xmp.ModifyDate"}},
};

const PropertyValue *valueAt(const PropertyDictionary &properties, const QString &groupKey, const QString &key)
{
    const PropertyDictionary *g = group(properties, groupKey);
    return g ? find(*g, key) : nullptr;
}

// Two absent values are equal, an absent and a present one are not. The comparison includes the
// kind, so integer 1 and real 1.0 count as different.
bool sameValue(const PropertyValue *a, const PropertyValue *b)
{
    return (!a && !b) || (a && b && *a == *b);
}

// True only when the group exists on both sides with different content. A removed group is the
// business of removeGroup, and a group that is only in after gives false.
bool gpsChanged(const PropertyDictionary &before, const PropertyDictionary &after)
{
    const PropertyDictionary *oldGps = group(before, kCGImagePropertyGPSDictionary);
    const PropertyDictionary *newGps = group(after, kCGImagePropertyGPSDictionary);
    return oldGps && newGps && !(*oldGps == *newGps);
}

// "2019:05:04 10:00:00" as XMP's "2019-05-04T10:00:00" with the old value's zone suffix.
std::string xmpDate(const QString &exifDate, const std::string &oldValue)
{
    QString date = exifDate.trimmed();
    // Too short for a full date and time; the empty result makes the caller leave the old copy as
    // it is.
    if (date.size() < 19)
        return {};
    date[4] = QLatin1Char('-');
    date[7] = QLatin1Char('-');
    date[10] = QLatin1Char('T');
    date.truncate(19);
    const QString old = QString::fromStdString(oldValue);
    QString suffix;
    // Only what follows the 19 characters of date and time can hold a zone. An old value
    // "2018-01-01T08:00:00.50+02:00" yields "+02:00", so the new date becomes
    // "2019-05-04T10:00:00+02:00"; the old fraction of a second is dropped.
    if (old.size() > 19) {
        const qsizetype zone = old.indexOf(QRegularExpression(QStringLiteral("(Z|[+-]\\d\\d:?\\d\\d)$")));
        if (zone > 0)
            suffix = old.mid(zone);
    }
    return (date + suffix).toStdString();
}

// Updates only copies that already exist and never adds one, so a file without XMP dates does not
// gain any.
void followXmpCopies(Exiv2::Image &image, const PropertyDictionary &before, const PropertyDictionary &after,
                     WriteOutcome &outcome)
{
    Exiv2::XmpData &xmp = image.xmpData();
    for (const DateCopy &copy : kDateCopies) {
        const PropertyValue *oldValue = valueAt(before, *copy.group, *copy.key);
        const PropertyValue *newValue = valueAt(after, *copy.group, *copy.key);
        // Unchanged dates are skipped, which leaves their XMP untouched. A date that was removed
        // or is not text does not alter the copies either.
        if (!newValue || sameValue(oldValue, newValue) || !newValue->isText())
            continue;
        for (const char *key : copy.xmpKeys) {
            const auto it = xmp.findKey(Exiv2::XmpKey(key));
            if (it == xmp.end())
                continue;
            // Built before the erase below, which invalidates the iterator the old zone is read
            // from.
            const std::string value = xmpDate(newValue->text(), it->toString());
            if (value.empty())
                continue;
            // Erasing first makes the assignment create a fresh entry instead of parsing the text
            // into the old entry's value type.
            xmp.erase(it);
            xmp[key] = value;
            outcome.xmpChanged = true;
        }
    }
    // A new GPS group makes the XMP copy of the old one stale.
    if (gpsChanged(before, after))
        outcome.xmpChanged |= eraseXmpIf(xmp, [](const std::string &prefix, const std::string &name) {
            return prefix == "exif" && name.rfind("GPS", 0) == 0;
        });
}

// The prefix of the Exiv2 key chooses the store. A null value means deletion: in the XMP branch
// the entry is erased and not written again, and the other branches hand the null on. False means
// that there is no Exiv2 key or that the write failed.
bool writeKey(Exiv2::Image &image, const QString &group, const QString &name, const PropertyValue &value,
              WriteOutcome &outcome)
{
    const auto key = exiv2KeyFor(group, name);
    if (!key)
        return false;
    if (key->rfind("Iptc.", 0) == 0)
        return writeIptc(image.iptcData(), *key, value);
    if (key->rfind("Xmp.", 0) == 0) {
        try {
            Exiv2::XmpData &xmp = image.xmpData();
            const auto it = xmp.findKey(Exiv2::XmpKey(*key));
            if (it != xmp.end())
                xmp.erase(it);
            if (!value.isNull())
                xmp[*key] = value.displayText().toStdString();
            outcome.xmpChanged = true;
            return true;
        } catch (const std::exception &e) {
            qCWarning(lcImage) << "cannot write" << key->c_str() << e.what();
            return false;
        }
    }
    // An image without a byte order of its own, for example one that has no Exif data yet, gets
    // little endian.
    const Exiv2::ByteOrder order = image.byteOrder() == Exiv2::invalidByteOrder ? Exiv2::littleEndian : image.byteOrder();
    return writeExif(image.exifData(), *key, value, order);
}

} // namespace

// Works on the given changes before they are merged and on the packet's plain text, without
// parsing the XMP. A match anywhere in the text counts, so it can answer true without a real copy,
// which merely leads to more caution.
bool touchesXmpCopies(const PropertyDictionary &given, const QByteArray &xmpPacket)
{
    if (xmpPacket.isEmpty())
        return false;
    // Presence of the key is enough, even with a null value, because null asks for the group to be
    // removed and that affects the XMP copy too.
    if (given.count(kCGImagePropertyGPSDictionary) && xmpPacket.contains("exif:GPS"))
        return true;
    for (const DateCopy &copy : kDateCopies) {
        // The date may come inside its group or as a bare key at the top level, so both places are
        // checked.
        if (!valueAt(given, *copy.group, *copy.key) && !given.count(*copy.key))
            continue;
        for (const char *key : copy.xmpKeys) {
            const QByteArray name = QByteArray(key).mid(4).replace('.', ':'); // "exif:DateTimeOriginal"
            if (xmpPacket.contains(name))
                return true;
        }
    }
    return false;
}

// Compares the dictionaries alone, without looking at the image's XMP: any removed group answers
// true, whether or not XMP copies of it exist.
bool changesNeedXmp(const PropertyDictionary &before, const PropertyDictionary &after)
{
    for (const auto &[key, value] : before)
        if (value.isDictionary() && !group(after, key))
            return true;
    for (const DateCopy &copy : kDateCopies)
        if (!sameValue(valueAt(before, *copy.group, *copy.key), valueAt(after, *copy.group, *copy.key)))
            return true;
    if (gpsChanged(before, after))
        return true;
    const PropertyDictionary *oldAux = group(before, kCGImagePropertyExifAuxDictionary);
    const PropertyDictionary *newAux = group(after, kCGImagePropertyExifAuxDictionary);
    // Catches an added or changed aux group; its removal was already caught by the first loop.
    return newAux && (!oldAux || !(*oldAux == *newAux));
}

// There is no rollback: when an exception sets ok to false, the edits made up to that point remain
// in the image's metadata, so the caller has to check ok before using them.
WriteOutcome writePropertyChanges(Exiv2::Image &image, const PropertyDictionary &before, const PropertyDictionary &after)
{
    WriteOutcome outcome;
    try {
        // Top level: only the orientation is stored; the rest follows from the pixels.
        const PropertyValue *oldOrientation = find(before, kCGImagePropertyOrientation);
        const PropertyValue *newOrientation = find(after, kCGImagePropertyOrientation);
        // An orientation missing from after is not deleted. A new one is normalised to an integer,
        // so the text "6" is written as 6, while 9 or "left" is reported as skipped.
        if (newOrientation && (!oldOrientation || !(*oldOrientation == *newOrientation))) {
            const auto value = newOrientation->toInteger();
            if (value && *value >= 1 && *value <= 8)
                writeExif(image.exifData(), "Exif.Image.Orientation", PropertyValue(std::int64_t(*value)));
            else
                outcome.skipped << kCGImagePropertyOrientation;
        }

        // Removal comes before writing because it erases by broad prefixes. Removing IPTC clears
        // all photoshop properties in XMP, and in the other order it would also wipe such a value
        // just written for another group.
        for (const auto &[key, value] : before) {
            if (value.isDictionary() && !group(after, key))
                removeGroup(image, key, outcome);
        }
        bool wroteGps = false;
        for (const auto &[groupKey, groupValue] : after) {
            if (!groupValue.isDictionary())
                continue;
            const PropertyDictionary *old = group(before, groupKey);
            for (const auto &[name, value] : groupValue.dictionary()) {
                const PropertyValue *oldValue = old ? find(*old, name) : nullptr;
                // Equal values are not rewritten, so their stored form stays exactly as Exiv2 read
                // it.
                if (oldValue && *oldValue == value)
                    continue;
                if (writeKey(image, groupKey, name, value, outcome)) {
                    wroteGps = wroteGps || groupKey == kCGImagePropertyGPSDictionary;
                } else if (exiv2KeyFor(groupKey, name) || !oldValue) {
                    // Reported when a storable key failed or a new key has no place to go. A
                    // changed value that existed before but has no Exiv2 key, such as a fact read
                    // from the container header, is passed over silently.
                    outcome.skipped << groupKey + QLatin1Char('/') + name;
                }
            }
            if (!old)
                continue;
            // Handles keys deleted from a group that survives: the null value makes writeKey erase
            // them. Names without an Exiv2 key were never stored as metadata, so there is nothing
            // to erase.
            for (const auto &[name, oldValue] : *old) {
                if (!find(groupValue.dictionary(), name) && exiv2KeyFor(groupKey, name))
                    writeKey(image, groupKey, name, PropertyValue(), outcome);
            }
        }
        followXmpCopies(image, before, after, outcome);
        // Exif requires a version tag in the GPS block, so one is added after a GPS write if the
        // file has none; an existing version is kept.
        if (wroteGps) {
            Exiv2::ExifData &exif = image.exifData();
            if (exif.findKey(Exiv2::ExifKey("Exif.GPSInfo.GPSVersionID")) == exif.end())
                writeExif(exif, "Exif.GPSInfo.GPSVersionID", PropertyValue(QStringLiteral("2.2.0.0")));
        }
    } catch (const std::exception &e) {
        qCWarning(lcImage) << "writing properties:" << e.what();
        outcome.ok = false;
    } catch (...) {
        outcome.ok = false;
    }
    // A block of its own, so the pointer is removed even after a failed write above, and an
    // exception here does not change the outcome.
    try {
        // Exiv2 moves maker notes but cannot follow Nikon's scan IFD pointer: a stale
        // pointer is worse than none.
        Exiv2::ExifData &exif = image.exifData();
        const auto scan = exif.findKey(Exiv2::ExifKey("Exif.Nikon3.ScanIFD"));
        if (scan != exif.end())
            exif.erase(scan);
    } catch (...) {
    }
    // True makes Exiv2 write the packet as it was read, which keeps unchanged XMP byte for byte.
    // After an edit it must be false, or the changes in the XMP data would be lost.
    image.writeXmpFromPacket(!outcome.xmpChanged);
    if (!outcome.skipped.isEmpty())
        qCDebug(lcImage) << "properties not written:" << outcome.skipped;
    return outcome;
}

} // namespace tagmoor::image
