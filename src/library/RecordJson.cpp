/*
 * Turns a record into JSON or text in two steps. The jsonValue overload for a field's type
 * converts its value, with nullopt meaning absent, and the present ones are gathered in a hash by
 * field name. The key table is then walked in order to rename, reshape or drop them. Text output
 * keeps the table's order, while QJsonObject sorts its keys, so the order is lost in JSON. The
 * dump by field name skips the table altogether.
 */
#include "library/RecordJson.h"

#include "platform/NativePath.h"
#include "platform/ParallelSlices.h"

#include <QHash>
#include <QJsonValue>
#include <algorithm>
#include <cmath>

namespace tagmoor::library {

namespace {

// How a field's value appears under its public key.
enum class Shape {
    AsIs,
    NonZero,     // a number left out while 0 (pixel sizes of audio files)
    Number,      // a decimal text given as a number
    Signed,      // a magnitude given with the sign kept in signField; left out without one
    Hidden,      // left out (a sign folded into its magnitude, or not part of a file)
};

// A row finds its value by exact field name, odd spellings included, because the hash keys are the
// stringized names from the field macro. A misspelt row raises no error and simply yields nothing.
// signField names a second record field and is needed by Signed rows only.
struct PublicField {
    const char *field;  // the record's field name
    const char *key;    // the public key
    Shape shape = Shape::AsIs;
    const char *signField = nullptr;
};

// The one table from record fields to the keys of "info" (docs/cli-json.md),
// in output order. Rows for fields a record does not have yet match nothing.
constexpr PublicField kPublicFields[] = {
    {"filePath", "path"},
    {"fileName", "name"},
    {"fileType", "kind"},
    {"fileSize", "size"},
    {"fileTitle", "title"},
    {"fileSubTitle", "subtitle"},
    {"fileArist", "artist"},
    {"fileAblumName", "album"},
    {"fileBand", "albumArtist"},
    {"fileAlbumArist", "trackNumber"},
    {"fileDisc", "disc"},
    {"fileGenre", "genre"},
    {"fileReleasedYear", "year"},
    {"fileComposer", "composer"},
    {"fileLyricist", "lyricist"},
    {"fileLyrics", "lyrics"},
    {"fileComments", "comments"},
    {"fileCopyright", "copyright"},
    {"filePublisher", "publisher"},
    {"fileDescription", "description"},
    {"fileKeyWords", "keywords"},
    {"fileDirector", "director"},
    {"fileActor", "performer"},
    {"fileproducer", "producer"},
    {"fileMake", "make"},
    {"fileModel", "model"},
    {"fileSoftware", "software"},
    {"shootDate", "captureDate"},
    {"shootDateStr", "captureDateText"},
    {"fileCreateDateStr", "createdDateText"},
    {"fileCreateDate", "fileCreatedDate"},
    {"fileModifyDate", "fileModifiedDate"},
    {"filelatitude", "latitude", Shape::Signed, "latitudeFormat"},
    {"filelongtitude", "longitude", Shape::Signed, "longtitudeFormat"},
    {"fileAtitude", "altitude", Shape::Signed, "AtitudeFormat"},
    {"latitudeFormat", "", Shape::Hidden},
    {"longtitudeFormat", "", Shape::Hidden},
    {"AtitudeFormat", "", Shape::Hidden},
    {"fileImage", "artwork"},
    {"fileduration", "duration"},
    {"fileduratStr", "durationText"},
    {"filePixWidth", "pixelWidth", Shape::NonZero},
    {"filepixHeigh", "pixelHeight", Shape::NonZero},
    {"fileBitRate", "bitRate"},
    {"fileSampleRate", "sampleRate"},
    {"fileChannels", "channels", Shape::Number},
    {"fileVideoEncodeFormat", "videoFormat"},
    {"fileAudioEncodeFormat", "audioFormat"},
    {"fileVideoDataRate", "dataRate"},
    {"videoResolutionStr", "resolution"},
    {"videocodeIDStr", "videoCodecId"},
    {"videoBitDepStr", "rotation"},
    {"videoCodeFPSStr", "frameRate"},
    {"videoDataRateStr", "videoDataRate"},
    {"videoAspectStr", "aspectRatio"},
    {"videoCurScaleStr", "scale"},
    {"videoColorPrimStr", "colorPrimaries"},
    {"videoTransfStr", "transferFunction"},
    {"videoYCbCrStr", "yCbCrMatrix"},
    {"videoCodePointStr", "bitsPerPixel"},
    {"videoDurationStr", "videoDuration"},
    {"audioCodecIDStr", "audioCodecId"},
    {"audioDurationStr", "audioDuration"},
    {"audioDataRateStr", "audioDataRate"},
    {"audioFrameRateStr", "audioPacketRate"},
    {"audioTrackIDStr", "audioCompression"},
    {"cameraItem", "", Shape::Hidden},
};

std::optional<QJsonValue> jsonValue(const QString &text)
{
    // Tests for null, not for empty: a text that is present but empty still appears as "".
    if (text.isNull())
        return std::nullopt;
    // A path's bytes that are not UTF-8 shown as U+FFFD.
    return QJsonValue(displayPath(text));
}

std::optional<QJsonValue> jsonValue(const QDateTime &date)
{
    if (!date.isValid())
        return std::nullopt;
    // Local time with its offset always written out ("+00:00", never "Z").
    const QDateTime local = date.toLocalTime();
    const int offset = local.offsetFromUtc();
    // The sign is written separately, so hours and minutes come from the magnitude. An offset of
    // -12600 seconds gives 210 minutes and prints as "-03:30"; dividing the negative number would
    // put a minus on both parts.
    const int minutes = std::abs(offset) / 60;
    return QJsonValue(local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))
                      + QString::asprintf("%c%02d:%02d", offset < 0 ? '-' : '+', minutes / 60, minutes % 60));
}

std::optional<QJsonValue> jsonValue(const Artwork &image)
{
    if (image.isNull())
        return std::nullopt;
    return QJsonValue(QJsonObject{{QStringLiteral("width"), image.width()},
                                  {QStringLiteral("height"), image.height()}});
}

std::optional<QJsonValue> jsonValue(double number)
{
    // JSON has no form for NaN or infinity, so such a number counts as absent.
    if (!std::isfinite(number))
        return std::nullopt;
    return QJsonValue(number);
}

// An int has no absent state, so 0 is passed on here; leaving it out is up to the row's NonZero
// shape.
std::optional<QJsonValue> jsonValue(int number) { return QJsonValue(number); }

// Camera items are not part of a file's record.
std::optional<QJsonValue> jsonValue(CameraDeviceItem *) { return std::nullopt; }

QString plainText(const QJsonValue &value)
{
    // The one object a jsonValue overload builds is a picture's size, so width and height are read
    // without checking the keys. Artwork of 600 by 400 pixels prints as "600 x 400".
    if (value.isObject()) {
        const QJsonObject o = value.toObject();
        return QStringLiteral("%1 x %2").arg(o.value(QStringLiteral("width")).toInt())
            .arg(o.value(QStringLiteral("height")).toInt());
    }
    if (value.isDouble()) {
        const double d = value.toDouble();
        // Whole numbers print without a fraction or exponent, 44100.0 as "44100"; others get up to
        // 15 significant digits, 29.97 as "29.97".
        return d == qint64(d) ? QString::number(qint64(d)) : QString::number(d, 'g', 15);
    }
    return value.toString();
}

// The record's present values by field name.
QHash<QString, QJsonValue> presentFields(const IKImageItem &record)
{
    // The macro expands once per record field, and the getter's return type selects the jsonValue
    // overload, so a new field joins this hash without any edit here.
    QHash<QString, QJsonValue> fields;
#define TAGMOOR_VISIT_FIELD(Type, name, setter)                  \
    if (const auto value = jsonValue(record.name()))            \
        fields.insert(QStringLiteral(#name), *value);
    TAGMOOR_IKIMAGEITEM_FIELDS(TAGMOOR_VISIT_FIELD)
#undef TAGMOOR_VISIT_FIELD
    return fields;
}

std::optional<QJsonValue> publicValue(const PublicField &row, const QHash<QString, QJsonValue> &fields)
{
    const auto found = fields.constFind(QLatin1String(row.field));
    if (found == fields.cend())
        return std::nullopt;
    const QJsonValue &value = *found;
    switch (row.shape) {
    case Shape::AsIs:
        return value;
    case Shape::NonZero:
        return value.toDouble() == 0 ? std::nullopt : std::optional<QJsonValue>(value);
    case Shape::Number: {
        bool isNumber = false;
        // "2" becomes the number 2, while a text that is not wholly an integer, such as "5.1" or
        // "", is left out rather than given as 0.
        const int number = value.toString().toInt(&isNumber);
        return isNumber ? std::optional<QJsonValue>(number) : std::nullopt;
    }
    case Shape::Signed: {
        const QString sign = fields.value(QLatin1String(row.signField)).toString();
        if (sign.isEmpty())
            return std::nullopt;
        // The stored sign is dropped first, so a magnitude that is already negative is not flipped
        // back. With "-" both 33.5 and -33.5 give -33.5; any other non-empty sign gives 33.5.
        const double magnitude = std::abs(value.toDouble());
        return QJsonValue(sign == QLatin1String("-") ? -magnitude : magnitude);
    }
    case Shape::Hidden:
        return std::nullopt;
    }
    return std::nullopt;
}

// Visits each present value under its public key, in table order.
template <class Visit>
void forEachPublicField(const IKImageItem &record, Visit visit)
{
    // The whole record is collected before the first row is looked at, since a Signed row also
    // reads its sign field.
    const QHash<QString, QJsonValue> fields = presentFields(record);
    for (const PublicField &row : kPublicFields)
        if (const auto value = publicValue(row, fields))
            visit(QString::fromLatin1(row.key), *value);
}

} // namespace

QStringList publicFieldNames()
{
    // Hidden rows are listed too, so a field left out on purpose still counts as known to the
    // table.
    QStringList names;
    for (const PublicField &row : kPublicFields)
        names << QString::fromLatin1(row.field);
    return names;
}

QJsonObject recordToJson(const IKImageItem &record)
{
    QJsonObject object;
    forEachPublicField(record, [&](const QString &key, const QJsonValue &value) { object.insert(key, value); });
    return object;
}

QJsonObject recordFieldsToJson(const IKImageItem &record)
{
    QJsonObject object;
    // Values appear as stored: signs stay apart from their magnitudes and zero pixel sizes are
    // kept. The hash has no fixed order, but the object sorts by key, so the result is stable.
    const QHash<QString, QJsonValue> fields = presentFields(record);
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

QJsonArray recordsToJson(const std::vector<IKImageItemPtr> &records)
{
    // Records convert independently: a long list in slices on their own threads.
    const auto slices = inSlices(records.size(), 256, [&records](size_t begin, size_t end) {
        // Each slice fills its own vector and only reads the shared list, so no lock is needed as
        // long as nobody changes the records meanwhile. The list must hold no null pointers.
        std::vector<QJsonObject> objects;
        objects.reserve(end - begin);
        for (size_t i = begin; i < end; ++i)
            objects.push_back(recordToJson(*records[i]));
        return objects;
    });
    QJsonArray array;
    // Joined on the calling thread, slice after slice, so array positions follow the order of the
    // slices.
    for (const std::vector<QJsonObject> &slice : slices)
        for (const QJsonObject &object : slice)
            array.append(object);
    return array;
}

QString recordToText(const IKImageItem &record)
{
    QString text;
    forEachPublicField(record, [&](const QString &key, const QJsonValue &value) {
        // Line breaks inside a value, as in lyrics, are written unchanged, so one entry can span
        // several lines.
        text += key + QStringLiteral(": ") + plainText(value) + QLatin1Char('\n');
    });
    return text;
}

} // namespace tagmoor::library
