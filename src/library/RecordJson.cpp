#include "library/RecordJson.h"

#include <QJsonValue>
#include <cmath>

namespace tagmoor::library {

namespace {

std::optional<QJsonValue> jsonValue(const QString &text)
{
    if (text.isNull())
        return std::nullopt;
    return QJsonValue(text);
}

std::optional<QJsonValue> jsonValue(const QDateTime &date)
{
    if (!date.isValid())
        return std::nullopt;
    // Local time with its offset always written out ("+00:00", never "Z").
    const QDateTime local = date.toLocalTime();
    const int offset = local.offsetFromUtc();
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
    if (!std::isfinite(number))
        return std::nullopt;
    return QJsonValue(number);
}

std::optional<QJsonValue> jsonValue(int number) { return QJsonValue(number); }

// Camera items are not part of a file's record.
std::optional<QJsonValue> jsonValue(CameraDeviceItem *) { return std::nullopt; }

QString plainText(const QJsonValue &value)
{
    if (value.isObject()) {
        const QJsonObject o = value.toObject();
        return QStringLiteral("%1 x %2").arg(o.value(QStringLiteral("width")).toInt())
            .arg(o.value(QStringLiteral("height")).toInt());
    }
    if (value.isDouble()) {
        const double d = value.toDouble();
        return d == qint64(d) ? QString::number(qint64(d)) : QString::number(d, 'g', 15);
    }
    return value.toString();
}

template <class Visit>
void forEachField(const IKImageItem &record, Visit visit)
{
#define TAGMOOR_VISIT_FIELD(Type, name, setter)                  \
    if (const auto value = jsonValue(record.name()))            \
        visit(QStringLiteral(#name), *value);
    TAGMOOR_IKIMAGEITEM_FIELDS(TAGMOOR_VISIT_FIELD)
#undef TAGMOOR_VISIT_FIELD
}

} // namespace

QJsonObject recordToJson(const IKImageItem &record)
{
    QJsonObject object;
    forEachField(record, [&](const QString &key, const QJsonValue &value) { object.insert(key, value); });
    // The channel count is a number kept as text.
    bool isNumber = false;
    const int channels = record.fileChannels().toInt(&isNumber);
    if (isNumber)
        object.insert(QStringLiteral("fileChannels"), channels);
    return object;
}

QJsonArray recordsToJson(const std::vector<IKImageItemPtr> &records)
{
    QJsonArray array;
    for (const IKImageItemPtr &record : records)
        array.append(recordToJson(*record));
    return array;
}

QString recordToText(const IKImageItem &record)
{
    QString text;
    forEachField(record, [&](const QString &key, const QJsonValue &value) {
        text += key + QStringLiteral(": ") + plainText(value) + QLatin1Char('\n');
    });
    return text;
}

} // namespace tagmoor::library
