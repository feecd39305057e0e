#include "photos/PropertyPlist.h"

#include "platform/Log.h"
#include "platform/PropertyList.h"

#include <QFile>

#include <plist/plist.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace tagmoor::photos {

using image::PropertyArray;
using image::PropertyDictionary;
using image::PropertyValue;

namespace {

constexpr qint64 kMaxPlistBytes = 64ll * 1024 * 1024;
constexpr int kMaxDepth = 8; // root, entries, groups, values and a little room

bool xmlSafe(char16_t c)
{
    return (c >= 0x20 || c == u'\t' || c == u'\n' || c == u'\r') && c != 0xFFFE && c != 0xFFFF;
}

// Characters XML cannot hold become replacement characters.
QByteArray xmlText(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        if (!xmlSafe(c.unicode()))
            c = QChar::ReplacementCharacter;
    return out.toUtf8();
}

plist_t nodeOf(const PropertyValue &value)
{
    switch (value.kind()) {
    case PropertyValue::Kind::Null: return nullptr;
    case PropertyValue::Kind::Text: return plist_new_string(xmlText(value.text()).constData());
    case PropertyValue::Kind::Integer: return plist_new_uint(uint64_t(*value.toInteger())); // written signed
    case PropertyValue::Kind::Real: {
        const double number = *value.toDouble();
        return std::isfinite(number) ? plist_new_real(number) : nullptr;
    }
    case PropertyValue::Kind::Data:
        return plist_new_data(value.data().constData(), uint64_t(value.data().size()));
    case PropertyValue::Kind::Array: {
        plist_t array = plist_new_array();
        for (const PropertyValue &item : value.array())
            if (plist_t node = nodeOf(item))
                plist_array_append_item(array, node);
        return array;
    }
    case PropertyValue::Kind::Dictionary: {
        plist_t dict = plist_new_dict();
        for (const auto &[key, item] : value.dictionary())
            if (plist_t node = nodeOf(item))
                plist_dict_set_item(dict, xmlText(key).constData(), node);
        return dict;
    }
    }
    return nullptr;
}

bool usableKey(const QString &key)
{
    return key.isValidUtf16() && std::all_of(key.cbegin(), key.cend(), [](QChar c) { return xmlSafe(c.unicode()); });
}

std::optional<PropertyValue> valueOf(const PlistNode &node, const QString &where)
{
    switch (node.kind) {
    case PlistNode::Kind::String: return PropertyValue(node.text.isNull() ? QString(QLatin1String("")) : node.text);
    case PlistNode::Kind::Data: return PropertyValue(node.data);
    case PlistNode::Kind::Boolean: return PropertyValue(node.text == QLatin1String("true") ? 1 : 0);
    case PlistNode::Kind::Integer: {
        bool ok = false;
        if (const qint64 number = node.text.toLongLong(&ok); ok)
            return PropertyValue(std::int64_t(number));
        if (const double number = node.text.toDouble(&ok); ok && std::isfinite(number))
            return PropertyValue(number);
        break;
    }
    case PlistNode::Kind::Real: {
        bool ok = false;
        if (const double number = node.text.toDouble(&ok); ok && std::isfinite(number))
            return PropertyValue(number);
        break;
    }
    case PlistNode::Kind::Array: {
        PropertyArray array;
        for (qsizetype i = 0; i < node.children.size(); ++i)
            if (auto item = valueOf(node.children.at(i), where + QStringLiteral("[%1]").arg(i)))
                array.push_back(std::move(*item));
        return PropertyValue(std::move(array));
    }
    case PlistNode::Kind::Dict: {
        PropertyDictionary dict;
        for (qsizetype i = 0; i < node.children.size(); ++i) {
            const QString &key = node.keys.at(i);
            if (!usableKey(key)) {
                qCInfo(lcImage) << "property list key skipped at" << where << "(not usable as a key)";
                continue;
            }
            if (auto item = valueOf(node.children.at(i), where + QLatin1Char('/') + key))
                dict.insert_or_assign(key, std::move(*item));
        }
        return PropertyValue(std::move(dict));
    }
    case PlistNode::Kind::Date: break;
    }
    qCInfo(lcImage) << "property list value skipped at" << where << "(a date or a number out of range)";
    return std::nullopt;
}

} // namespace

QByteArray propertyPlistXml(const PropertyDictionary &root)
{
    const std::unique_ptr<void, void (*)(plist_t)> node(nodeOf(PropertyValue(root)), plist_free);
    char *xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(node.get(), &xml, &length);
    QByteArray out(xml, qsizetype(length));
    plist_to_xml_free(xml);
    return out;
}

std::optional<PropertyDictionary> parsePropertyPlist(const QByteArray &bytes, QString *error)
{
    PlistLimits limits;
    limits.maxBytes = kMaxPlistBytes;
    limits.maxDepth = kMaxDepth;
    QString reason;
    const std::optional<PlistNode> root = parsePropertyList(bytes, &reason, limits);
    if (!root || root->kind != PlistNode::Kind::Dict) {
        if (error)
            *error = root ? QStringLiteral("the property list holds no dictionary") : reason;
        return std::nullopt;
    }
    return valueOf(*root, QString())->dictionary();
}

std::optional<PropertyDictionary> readPropertyPlist(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    if (file.size() > kMaxPlistBytes) {
        if (error)
            *error = QStringLiteral("the file is larger than %1 bytes").arg(kMaxPlistBytes);
        return std::nullopt;
    }
    return parsePropertyPlist(file.readAll(), error);
}

} // namespace tagmoor::photos
