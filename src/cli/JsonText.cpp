#include "cli/JsonText.h"

#include "platform/NativePath.h"

#include <QJsonDocument>
#include <algorithm>
#include <QJsonValue>

namespace tagmoor::cli {

namespace {

QJsonValue shown(const QJsonValue &value)
{
    if (value.isString())
        return displayPath(value.toString());
    if (value.isArray()) {
        QJsonArray array;
        for (const QJsonValue &item : value.toArray())
            array.append(shown(item));
        return array;
    }
    if (value.isObject()) {
        QJsonObject object;
        const QJsonObject source = value.toObject();
        for (auto it = source.begin(); it != source.end(); ++it)
            object.insert(displayPath(it.key()), shown(it.value()));
        return object;
    }
    return value;
}

// Whether shown() would change anything: a walk that reads only (rebuilding
// every object of a large output costs more than writing it).
bool hasCarriedText(const QJsonValue &value)
{
    if (value.isString())
        return hasCarriedBytes(value.toString());
    if (value.isArray()) {
        const QJsonArray array = value.toArray();
        return std::any_of(array.begin(), array.end(), [](const QJsonValue &item) { return hasCarriedText(item); });
    }
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            if (hasCarriedBytes(it.key()) || hasCarriedText(it.value()))
                return true;
    }
    return false;
}

} // namespace

QString jsonText(const QJsonArray &array)
{
    const QJsonArray text = hasCarriedText(array) ? shown(array).toArray() : array;
    return QString::fromUtf8(QJsonDocument(text).toJson(QJsonDocument::Indented));
}

QString jsonText(const QJsonObject &object)
{
    const QJsonObject text = hasCarriedText(object) ? shown(object).toObject() : object;
    return QString::fromUtf8(QJsonDocument(text).toJson(QJsonDocument::Indented));
}

} // namespace tagmoor::cli
