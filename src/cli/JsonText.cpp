#include "cli/JsonText.h"

#include "platform/NativePath.h"

#include <QJsonDocument>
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

} // namespace

QString jsonText(const QJsonArray &array)
{
    return QString::fromUtf8(QJsonDocument(shown(array).toArray()).toJson(QJsonDocument::Indented));
}

QString jsonText(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(shown(object).toObject()).toJson(QJsonDocument::Indented));
}

} // namespace tagmoor::cli
