/*
 * Turns metadata items into the serialized boxes of an MPEG-4 family file. buildMetadataBoxes()
 * first has the items resolved to native key spaces, then buildNativeAtoms() sorts them by key
 * space, encodes each value and gathers values that share a key, and the resulting atoms are
 * finally wrapped into one udta box and one movie-level meta box. Values for data boxes pass
 * through typedValue(), with ilstData() in front of it for iTunes atoms that have a layout of
 * their own. An item that cannot be encoded does not stop the others: its identifier and a reason
 * go to the skipped list, which is logged at the end.
 */
#include "platform/export/MetadataBoxes.h"

#include "platform/Log.h"
#include "platform/export/BoxBytes.h"
#include "platform/export/CommonKeys.h"
#include "platform/export/Id3Render.h"
#include "platform/export/ItemValue.h"

#include <QHash>
#include <taglib/id3v1genres.h>
#include <QRegularExpression>
#include <cmath>
#include <cstring>

namespace tagmoor::media {

using namespace boxbytes;

namespace {

// Well-known data types of the data box.
enum : uint32_t {
    kTypeImplicit = 0, kTypeUTF8 = 1, kTypeUTF16 = 2, kTypeJPEG = 13, kTypePNG = 14,
    kTypeSignedInt = 21, kTypeFloat32 = 23, kTypeFloat64 = 24, kTypeBMP = 27,
};

// Keeps just the primary subtag in lower case, so "pt-BR" gives "pt" and an empty tag gives an
// empty string.
QString languageOf(const MetadataItem &item)
{
    return item.extendedLanguageTag.section(QLatin1Char('-'), 0, 0).toLower();
}

// A two-letter code that is not in the table gives an empty string, which localeOf() turns into
// locale 0. Codes of other lengths pass through unchanged, so "deu" stays "deu".
QString threeLetterLanguage(const QString &code)
{
    static const QHash<QString, QString> twoToThree{
        {"en", "eng"}, {"de", "deu"}, {"fr", "fra"}, {"es", "spa"}, {"it", "ita"}, {"ja", "jpn"},
        {"zh", "zho"}, {"nl", "nld"}, {"pt", "por"}, {"ru", "rus"}, {"ko", "kor"}, {"sv", "swe"}};
    if (code.size() == 2)
        return twoToThree.value(code);
    return code;
}

// Locale field of a data box: country code in the high half, packed language in the low half.
uint32_t localeOf(const MetadataItem &item)
{
    const QString lang = threeLetterLanguage(languageOf(item));
    // Without a known language the whole locale is 0, even when the tag names a country.
    if (lang.isEmpty() || lang == QLatin1String("und"))
        return 0;
    uint32_t locale = packLanguage(lang);
    // Looks at the second subtag alone and accepts it only with two characters: "en-US" puts
    // 0x5553 ('U', 'S') in the high half, while "zh-Hant" leaves that half zero.
    const QString country = item.extendedLanguageTag.section(QLatin1Char('-'), 1, 1).toUpper();
    if (country.size() == 2)
        locale |= (uint32_t(country.at(0).unicode()) << 24) | (uint32_t(country.at(1).unicode()) << 16);
    return locale;
}

// The value follows two 32-bit fields, so a one-byte value makes a 17-byte box: 8 bytes of header,
// 4 of type, 4 of locale and the value itself.
QByteArray dataBox(uint32_t type, uint32_t locale, const QByteArray &value)
{
    QByteArray payload;
    putU32(payload, type);
    putU32(payload, locale);
    payload.append(value);
    return box("data", payload);
}

// Type and bytes of a value for a data box; false when it cannot be written.
bool typedValue(const MetadataItem &item, uint32_t *type, QByteArray *bytes)
{
    // A declared data type decides the encoding; the type held by the variant counts only when
    // none is declared. The outputs are meaningful only when the result is true.
    const QString &dt = item.dataType;
    const int typeId = item.value.typeId();
    const bool isData = typeId == QMetaType::QByteArray || typeId == QMetaType::QVariantMap;
    // Undeclared bytes are probed for a picture before the raw data test below, which would
    // otherwise store artwork without a picture type.
    if (dt == kDataTypeJPEG || dt == kDataTypePNG || dt == kDataTypeBMP
        || (dt.isEmpty() && isData && pictureFormat(itemBytes(item)) != PictureFormat::None)) {
        // The stored type follows the format reported back in f, not the declared one, because the
        // bytes may have been converted: an item declared as BMP is written as JPEG or PNG.
        PictureFormat f = PictureFormat::None;
        *bytes = artworkAsJpegOrPng(itemBytes(item), &f);
        *type = f == PictureFormat::Jpeg ? kTypeJPEG : kTypePNG;
        return f != PictureFormat::None;
    }
    if (dt == kDataTypeRawData || (dt.isEmpty() && isData)) {
        *type = kTypeImplicit;
        *bytes = itemBytes(item);
        return true;
    }
    if (dt == kDataTypeUTF16) {
        *type = kTypeUTF16;
        const QString text = itemText(item);
        bytes->clear();
        // Goes code unit by code unit, so a character outside the basic plane stays a surrogate
        // pair of two 16-bit values. No byte order mark is written.
        for (QChar c : text)
            putU16(*bytes, c.unicode());
        return true;
    }
    const bool isNumber = typeId == QMetaType::Int || typeId == QMetaType::LongLong || typeId == QMetaType::UInt
        || typeId == QMetaType::ULongLong || typeId == QMetaType::Bool;
    if (dt == kDataTypeSInt || (dt.isEmpty() && isNumber)) {
        // Also reached by a value of another type that is declared as an integer, so the
        // conversion can fail and the item is then refused.
        const std::optional<qint64> n = itemInteger(item);
        if (!n)
            return false;
        *type = kTypeSignedInt;
        bytes->clear();
        // Uses four bytes where the number fits and eight otherwise: -1 becomes 0xFFFFFFFF, while
        // 3000000000 is above INT32_MAX and takes the eight-byte form. Readers tell the two apart
        // by the size of the data box.
        if (*n >= INT32_MIN && *n <= INT32_MAX)
            putU32(*bytes, uint32_t(int32_t(*n)));
        else
            putU64(*bytes, uint64_t(*n));
        return true;
    }
    if (dt == kDataTypeFloat || (dt.isEmpty() && typeId == QMetaType::Double)) {
        bool ok = false;
        const double d = item.value.toDouble(&ok);
        if (!ok)
            return false;
        *type = kTypeFloat64;
        uint64_t raw;
        // Copies the bit pattern instead of converting the number, so 1.0 is stored as
        // 0x3FF0000000000000. Going through memcpy avoids reading a double through a pointer to an
        // integer type.
        std::memcpy(&raw, &d, sizeof raw);
        bytes->clear();
        putU64(*bytes, raw);
        return true;
    }
    *type = kTypeUTF8;
    *bytes = itemText(item).toUtf8();
    // Everything not matched above is stored as UTF-8 text, so an unknown data type is not a
    // reason to refuse an item.
    return true;
}

// trkn: 0, track, total, 0; disk: 0, disc, total.
QByteArray numberPair(const QString &text, bool disk)
{
    // "3/12" gives the 16-bit words 0, 3, 12, 0 for a track and 0, 3, 12 for a disc. With "3"
    // alone the second part is missing, value(1) returns an empty string and the total becomes 0.
    const QStringList parts = text.split(QLatin1Char('/'));
    QByteArray out;
    putU16(out, 0);
    putU16(out, uint16_t(parts.value(0).trimmed().toUInt()));
    putU16(out, uint16_t(parts.value(1).trimmed().toUInt()));
    if (!disk)
        putU16(out, 0);
    return out;
}

// The data box of one iTunes list value.
std::optional<QByteArray> ilstData(const QByteArray &fourcc, const MetadataItem &item)
{
    // A byte array is taken as an already encoded payload, so here and in the number cases below
    // it skips the special layouts and goes on to typedValue(). Without that test a stored pair
    // would be read as text.
    if ((fourcc == "trkn" || fourcc == "disk") && item.value.typeId() != QMetaType::QByteArray)
        return dataBox(kTypeImplicit, 0, numberPair(itemText(item), fourcc == "disk"));
    // These atoms take a one-byte integer, whereas typedValue() would write at least four bytes
    // for the same number.
    static const QList<QByteArray> oneByte{"cpil", "pgap", "pcst", "stik", "rtng", "hdvd", "shwm"};
    if (oneByte.contains(fourcc) && item.value.typeId() != QMetaType::QByteArray) {
        const std::optional<qint64> n = itemInteger(item);
        if (!n)
            return std::nullopt;
        return dataBox(kTypeSignedInt, 0, QByteArray(1, char(*n)));
    }
    // The tempo has a fixed width of two bytes, so 128 is stored as 0x0080 and not in the
    // four-byte form of typedValue().
    if (fourcc == "tmpo" && item.value.typeId() != QMetaType::QByteArray) {
        const std::optional<qint64> n = itemInteger(item);
        if (!n)
            return std::nullopt;
        QByteArray v;
        putU16(v, uint16_t(*n));
        return dataBox(kTypeSignedInt, 0, v);
    }
    if (fourcc == "gnre" && item.value.typeId() == QMetaType::QString) {
        // The numeric genre atom holds an ID3v1 genre index plus one; other names go to (c)gen.
        const int index = TagLib::ID3v1::genreIndex(TagLib::String(itemText(item).toUtf8().constData(), TagLib::String::UTF8));
        if (index < 0)
            return std::nullopt;
        QByteArray v;
        putU16(v, uint16_t(index + 1));
        return dataBox(kTypeImplicit, 0, v);
    }
    uint32_t type = 0;
    QByteArray bytes;
    // Covers do not go through typedValue() because that refuses a picture it cannot decode, while
    // here the original bytes can still be kept.
    if (fourcc == "covr") {
        const QByteArray raw = itemBytes(item);
        PictureFormat f = PictureFormat::None;
        bytes = artworkAsJpegOrPng(raw, &f);
        if (f != PictureFormat::None)
            return dataBox(f == PictureFormat::Jpeg ? kTypeJPEG : kTypePNG, 0, bytes);
        // Bytes that are no readable picture need a declared data type to be carried over. Without
        // one there is nothing to label them with and the item is refused.
        if (raw.isEmpty() || item.dataType.isEmpty())
            return std::nullopt;
        // A cover carried over that no decoder reads: byte for byte, under its own type.
        const uint32_t own = item.dataType == kDataTypePNG ? kTypePNG
                           : item.dataType == kDataTypeBMP ? kTypeBMP
                           : item.dataType == kDataTypeJPEG ? kTypeJPEG
                                                            : kTypeImplicit;
        return dataBox(own, 0, raw);
    }
    // What remains, such as titles and other texts, gets its type from the value and is the only
    // kind here whose data box carries the item's language.
    if (!typedValue(item, &type, &bytes))
        return std::nullopt;
    return dataBox(type, localeOf(item), bytes);
}

// The type must be exactly four bytes long, since the fields after it are found by position. The
// last zero byte is an empty handler name.
QByteArray handler(const QByteArray &type)
{
    QByteArray payload;
    putU32(payload, 0);
    payload.append(type);
    // The iTunes list's handler names its maker, as iTunes and cameras write it.
    payload.append(type == "mdir" ? QByteArray("appl") : QByteArray(4, '\0'));
    payload.append(QByteArray(8, '\0'));
    payload.append('\0');
    return fullBox("hdlr", 0, 0, payload);
}

// The language sits in front of the text and a zero byte ends it, unlike the atoms of
// userDataAtom(), which state a length instead.
QByteArray text3gpp(const QByteArray &fourcc, const MetadataItem &item)
{
    QByteArray payload;
    putU16(payload, packLanguage(threeLetterLanguage(languageOf(item))));
    payload.append(itemText(item).toUtf8());
    payload.append('\0');
    return fullBox(fourcc, 0, 0, payload);
}

// Converts to signed 16.16 fixed point: 37.5 becomes 0x00258000 and -1.0 becomes 0xFFFF0000. The
// step through int32_t keeps the two's complement bits of negative coordinates.
uint32_t fixed16(double v)
{
    return uint32_t(int32_t(std::lround(v * 65536.0)));
}

// Handles the 3GPP boxes with a layout of their own and leaves the rest to text3gpp(). The reason
// in why is set only when nothing is returned.
std::optional<QByteArray> box3gpp(const QByteArray &fourcc, const MetadataItem &item, QString *why)
{
    const QString text = itemText(item);
    // This one is a plain box holding just the text: no version field, language or terminator.
    if (fourcc == "date")
        return box("date", text.toUtf8());
    if (fourcc == "yrrc") {
        // The year is stored in 16 bits, hence the upper limit of 65535.
        const std::optional<qint64> year = itemInteger(item);
        if (!year || *year < 0 || *year > 65535) {
            *why = QStringLiteral("the recording year is not a number");
            return std::nullopt;
        }
        QByteArray payload;
        putU16(payload, uint16_t(*year));
        return fullBox("yrrc", 0, 0, payload);
    }
    if (fourcc == "kywd") {
        QStringList words = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
        QByteArray payload;
        putU16(payload, packLanguage(threeLetterLanguage(languageOf(item))));
        // The count stands before the words but is known only after the loop, so the words are
        // collected separately first.
        QByteArray list;
        int count = 0;
        for (QString &w : words) {
            // The size of a word and the number of words take one byte each, so both stop at 255.
            // "sun,,sea" gives a count of 2, because the empty part is dropped by the split.
            const QByteArray utf8 = w.toUtf8().left(255);
            if (utf8.isEmpty() || count == 255)
                continue;
            putU8(list, uint8_t(utf8.size()));
            list.append(utf8);
            ++count;
        }
        putU8(payload, uint8_t(count));
        payload.append(list);
        return fullBox("kywd", 0, 0, payload);
    }
    if (fourcc == "loci") {
        double lat = 0, lon = 0, alt = 0;
        if (!parseIso6709(text, &lat, &lon, &alt)) {
            *why = QStringLiteral("the location is not an ISO 6709 text");
            return std::nullopt;
        }
        QByteArray payload;
        putU16(payload, packLanguage(threeLetterLanguage(languageOf(item))));
        payload.append('\0');  // name
        putU8(payload, 0);     // role: shooting location
        // The box wants longitude first, while parseIso6709() delivers latitude first; swapping
        // these lines would misplace every location.
        putU32(payload, fixed16(lon));
        putU32(payload, fixed16(lat));
        putU32(payload, fixed16(alt));
        // The length of 6 includes the zero byte that ends the literal, which terminates the name
        // of the astronomical body.
        payload.append("earth", 6);
        payload.append('\0');  // notes
        return fullBox("loci", 0, 0, payload);
    }
    return text3gpp(fourcc, item);
}

QByteArray userDataAtom(const QByteArray &fourcc, const MetadataItem &item)
{
    // The cast matters because char may be signed, and a negative value would never equal 0xA9.
    // The code must not be empty, which buildNativeAtoms() ensures before it calls this.
    if (uint8_t(fourcc.at(0)) == 0xA9) {
        const QByteArray text = itemText(item).toUtf8();
        QByteArray payload;
        // The length field has 16 bits, so the text is cut at 65535 bytes and the stated length is
        // capped in the same way to match it.
        putU16(payload, uint16_t(qMin<qsizetype>(text.size(), 0xFFFF)));
        putU16(payload, packLanguage(threeLetterLanguage(languageOf(item))));
        payload.append(text.left(0xFFFF));
        return box(fourcc, payload);
    }
    return box(fourcc, itemBytes(item));
}

// Groups values by key, keeping the position of each key's first value.
struct KeyedValues {
    // Taken from the first item of the group; later items are matched by key alone.
    QString identifier;
    QByteArray key;
    QList<QByteArray> dataBoxes;
};

void addKeyed(QList<KeyedValues> &list, const QString &identifier, const QByteArray &key, const QByteArray &data)
{
    for (KeyedValues &k : list)
        if (k.key == key) {
            // Several values of one key become neighbouring data boxes in one entry: two artists
            // give a single artist atom with two data boxes, in item order.
            k.dataBoxes.append(data);
            return;
        }
    list.append({identifier, key, {data}});
}

} // namespace

bool parseIso6709(const QString &text, double *latitude, double *longitude, double *altitude)
{
    // The sign is required because it is what separates the numbers: "+37.33-122.03+10/" splits
    // into 37.33, -122.03 and 10.
    static const QRegularExpression number(QStringLiteral("[+-]\\d+(?:\\.\\d*)?"));
    QList<double> values;
    auto it = number.globalMatch(text);
    while (it.hasNext() && values.size() < 3)
        values.append(it.next().captured().toDouble());
    // The limits hold for plain degrees, so a text in degrees and minutes such as "+3730-12215/"
    // is rejected, since 3730 is above 90. The outputs are left untouched on failure, and a
    // missing altitude becomes 0.
    if (values.size() < 2 || std::abs(values[0]) > 90 || std::abs(values[1]) > 180)
        return false;
    *latitude = values[0];
    *longitude = values[1];
    *altitude = values.value(2, 0.0);
    return true;
}

// Handles each item once by its key space. Keyed values and ID3 frames are only gathered in the
// loop and become boxes after it, while user data atoms and free-form entries are finished at
// once.
NativeAtoms buildNativeAtoms(const MetadataItemList &items)
{
    NativeAtoms out;
    QList<KeyedValues> ilst;
    QList<KeyedValues> mdta;
    MetadataItemList id3Items;
    for (const MetadataItem &item : items) {
        auto skip = [&](const QString &why) { out.skipped.append(item.identifier() + QStringLiteral(": ") + why); };
        if (itemIsEmpty(item)) {
            skip(QStringLiteral("empty value"));
            continue;
        }
        // This key space and ID3 come before the four-character test, because their keys are not
        // atom codes and would be refused there.
        if (item.keySpace == kKeySpaceQuickTimeMetadata) {
            uint32_t type = 0;
            QByteArray bytes;
            if (item.key.isEmpty() || !typedValue(item, &type, &bytes)) {
                skip(QStringLiteral("value cannot be stored with its data type"));
                continue;
            }
            addKeyed(mdta, item.identifier(), item.key.toUtf8(), dataBox(type, localeOf(item), bytes));
            continue;
        }
        if (item.keySpace == kKeySpaceID3) {
            id3Items.append(item);
            continue;
        }
        const QByteArray fourcc = fourCCFromKey(item.key);
        if (fourcc.isEmpty() && item.keySpace == kKeySpaceiTunes && !item.key.isEmpty()) {
            // A free-form item ("----" with mean and name), as iTunNORM or replay gain values.
            uint32_t type = 0;
            QByteArray bytes;
            if (!typedValue(item, &type, &bytes)) {
                skip(QStringLiteral("value cannot be stored with its data type"));
                continue;
            }
            // The owner, the name and the value follow in this fixed order. Free-form entries are
            // not grouped, so two items with the same name give two boxes under one identifier.
            QByteArray body = fullBox("mean", 0, 0, QByteArray("com.apple.iTunes"));
            body += fullBox("name", 0, 0, item.key.toUtf8());
            body += dataBox(type, localeOf(item), bytes);
            out.freeForm.append({item.identifier(), box("----", body)});
            continue;
        }
        if (fourcc.isEmpty()) {
            skip(QStringLiteral("the key is not a four-character code"));
            continue;
        }
        if (item.keySpace == kKeySpaceiTunes) {
            if (fourcc == "----") {
                skip(QStringLiteral("free-form iTunes items need a name"));
                continue;
            }
            QByteArray atom = fourcc;
            std::optional<QByteArray> data = ilstData(atom, item);
            if (!data && atom == "gnre") {
                atom = "\xA9gen";
                data = ilstData(atom, item);
            }
            if (!data) {
                skip(QStringLiteral("value does not fit the iTunes atom"));
                continue;
            }
            addKeyed(ilst, item.identifier(), atom, *data);
        } else if (item.keySpace == kKeySpaceQuickTimeUserData) {
            out.userData.append({item.identifier(), userDataAtom(fourcc, item)});
        } else if (item.keySpace == kKeySpaceISOUserData) {
            QString why;
            const std::optional<QByteArray> b = box3gpp(fourcc, item, &why);
            if (b)
                out.userData.append({item.identifier(), *b});
            else
                skip(why);
        } else {
            skip(QStringLiteral("unknown key space"));
        }
    }
    // The entries can be closed only now, since any later item could still have added a data box
    // to an earlier key.
    for (const KeyedValues &k : ilst)
        out.itemList.append({k.identifier, box(k.key, k.dataBoxes.join())});
    for (const KeyedValues &k : mdta)
        out.keyed.append({k.identifier, k.key, k.dataBoxes.join()});
    // All ID3 items go into one call because they share a single tag. If the renderer could use
    // none of them the tag is empty and no meta box is made.
    if (!id3Items.isEmpty()) {
        QStringList id3Skipped;
        const QByteArray tag = renderId3v2Tag(id3Items, &id3Skipped);
        out.skipped.append(id3Skipped);
        if (!tag.isEmpty()) {
            QByteArray payload;
            putU16(payload, packLanguage(QStringLiteral("und")));
            payload.append(tag);
            QByteArray meta = handler("ID32");
            meta.append(fullBox("ID32", 0, 0, payload));
            out.id3Meta = fullBox("meta", 0, 0, meta);
        }
    }
    return out;
}

// The version field of this meta is what sets it apart from the one keyedMeta() writes.
QByteArray itemListMeta(const QByteArray &entries)
{
    QByteArray meta = handler("mdir");
    meta.append(box("ilst", entries));
    return fullBox("meta", 0, 0, meta);
}

QByteArray keyNameEntry(const QByteArray &name)
{
    QByteArray entry;
    // The size counts its own four bytes and the four of the namespace, so a name of 5 bytes gives
    // 13.
    putU32(entry, uint32_t(name.size() + 8));
    entry.append("mdta");
    entry.append(name);
    return entry;
}

QByteArray keyedListEntry(quint32 index, const QByteArray &dataBoxes)
{
    QByteArray entry;
    putU32(entry, uint32_t(dataBoxes.size() + 8));
    // The key's number stands where a box normally has its type. It counts from 1 and points to
    // the name at that position in the keys box.
    putU32(entry, index);
    entry.append(dataBoxes);
    return entry;
}

QByteArray keyedMeta(const QList<KeyedEntry> &entries)
{
    QByteArray keys;
    // The count follows the version field that fullBox() adds, which puts it at byte 4 of the
    // payload; Splicer::keyedMeta() relies on that place when it raises the count.
    putU32(keys, uint32_t(entries.size()));
    QByteArray list;
    for (int i = 0; i < entries.size(); ++i) {
        keys.append(keyNameEntry(entries[i].key));
        list.append(keyedListEntry(uint32_t(i + 1), entries[i].dataBoxes));
    }
    QByteArray meta = handler("mdta");
    meta.append(fullBox("keys", 0, 0, keys));
    meta.append(box("ilst", list));
    // A plain box on purpose: the QuickTime form of meta has no version field, so its children
    // start right after the header.
    return box("meta", meta);
}

MetadataBoxes buildMetadataBoxes(const MetadataItemList &input)
{
    MetadataBoxes out;
    QStringList dropped;
    const NativeAtoms atoms = buildNativeAtoms(resolveToNativeItems(input, &dropped));
    for (const QString &id : dropped)
        out.skipped.append(id + QStringLiteral(": no place for this key in an MPEG-4 family file"));
    out.skipped.append(atoms.skipped);

    QByteArray udtaChildren;
    for (const BuiltAtom &a : atoms.userData)
        udtaChildren.append(a.bytes);
    // One list holds both kinds of entries, the free-form ones last, since a second list would
    // need a second meta box.
    if (!atoms.itemList.isEmpty() || !atoms.freeForm.isEmpty()) {
        QByteArray list;
        for (const BuiltAtom &a : atoms.itemList + atoms.freeForm)
            list.append(a.bytes);
        udtaChildren.append(itemListMeta(list));
    }
    udtaChildren.append(atoms.id3Meta);
    if (!udtaChildren.isEmpty())
        out.udta = box("udta", udtaChildren);
    if (!atoms.keyed.isEmpty())
        out.moovMeta = keyedMeta(atoms.keyed);
    for (const QString &s : out.skipped)
        qCWarning(lcExport) << "metadata item not written:" << s;
    return out;
}

} // namespace tagmoor::media
