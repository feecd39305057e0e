/*
 * Turns an OutputRecord into one string and hands it to the console, either as readable lines or
 * as JSON. Callers get a formatter from create and use it through write. The text side renders
 * each field with valueText, which calls itself for nested arrays and objects; the JSON side goes
 * through the record's toJson, so labels show up in text alone.
 */
#include "cli/OutputFormatter.h"

#include "cli/JsonText.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace tagmoor::cli {

std::unique_ptr<OutputFormatter> OutputFormatter::create(Console &console, bool json)
{
    if (json)
        return std::make_unique<JsonFormatter>(console);
    return std::make_unique<TextFormatter>(console);
}

// Each element of an array or object starts with a newline and none ends with one, so a filled
// container begins with a newline and an empty one gives an empty string.
QString TextFormatter::valueText(const QJsonValue &value, int indent)
{
    const QString pad(indent * 2, u' ');
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return QStringLiteral("(not set)");
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("yes") : QStringLiteral("no");
    case QJsonValue::Double: {
        const double d = value.toDouble();
        // Whole numbers print without exponent: 1200000.0 gives "1200000", while 33.8688 takes the
        // 15-digit form.
        return d == qint64(d) ? QString::number(qint64(d)) : QString::number(d, 'g', 15);
    }
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Array: {
        QString text;
        for (const QJsonValue &element : value.toArray())
            text += QStringLiteral("\n") + pad + QStringLiteral("- ") + valueText(element, indent + 1);
        return text;
    }
    case QJsonValue::Object: {
        QString text;
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            text += QStringLiteral("\n") + pad + it.key() + QStringLiteral(": ")
                    + valueText(it.value(), indent + 1);
        return text;
    }
    }
    return {};
}

void TextFormatter::write(const OutputRecord &record)
{
    QString text;
    for (const OutputRecord::Field &field : record.fields()) {
        const QString label = field.label.isEmpty() ? field.key : field.label;
        const QString value = valueText(field.value, 1);
        // A leading newline means the value continues on the lines below, so the colon gets no
        // trailing space.
        text += label + (value.startsWith(u'\n') ? QStringLiteral(":") : QStringLiteral(": "))
                + value + QStringLiteral("\n");
    }
    m_console.out(text);
}

void JsonFormatter::write(const OutputRecord &record)
{
    m_console.out(jsonText(record.toJson()));
}

} // namespace tagmoor::cli
