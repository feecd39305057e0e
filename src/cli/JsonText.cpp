#include "cli/JsonText.h"

#include "platform/NativePath.h"
#include "platform/ParallelSlices.h"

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

QJsonObject shownObject(const QJsonObject &object)
{
    return hasCarriedText(object) ? shown(object).toObject() : object;
}

} // namespace

QString jsonArrayText(size_t count, const std::function<QJsonObject(size_t)> &objectAt)
{
    // An object written alone, every line indented one step, is how the
    // indented array holds it; the array's items are joined by ",\n".
    const auto slices = inSlices(count, 256, [&objectAt](size_t begin, size_t end) {
        QByteArray text;
        for (size_t i = begin; i < end; ++i) {
            const QByteArray alone = QJsonDocument(shownObject(objectAt(i))).toJson(QJsonDocument::Indented);
            if (i > 0)
                text += ",\n";
            for (qsizetype line = 0; line < alone.size();) {
                qsizetype next = alone.indexOf('\n', line);
                if (next < 0)
                    next = alone.size();
                text += "    ";
                text += QByteArrayView(alone).sliced(line, next - line);
                if (next + 1 < alone.size())
                    text += '\n';
                line = next + 1;
            }
        }
        return text;
    });
    QByteArray all("[\n");
    for (const QByteArray &slice : slices)
        all += slice;
    if (count > 0)
        all += '\n';
    all += "]\n";
    return QString::fromUtf8(all);
}

QString jsonText(const QJsonArray &array)
{
    const QJsonArray text = hasCarriedText(array) ? shown(array).toArray() : array;
    return QString::fromUtf8(QJsonDocument(text).toJson(QJsonDocument::Indented));
}

QString jsonText(const QJsonObject &object)
{
    const QJsonObject text = shownObject(object);
    return QString::fromUtf8(QJsonDocument(text).toJson(QJsonDocument::Indented));
}

} // namespace tagmoor::cli
