/*
 * Implements a tagged value and the helpers that look up, create and convert dictionaries of such
 * values. Typed accessors return an empty result on a kind mismatch, and number conversions return
 * nullopt, so callers can chain lookups without checking the kind first. Conversions to text and
 * QVariant recurse through arrays and dictionaries. The kind is the variant's index, so the order
 * of Kind and the order of the variant's alternatives must stay the same, or the std::get calls in
 * the switches below would throw.
 */
#include "platform/image/PropertyValue.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace tagmoor::image {

namespace {

// Shared empty objects behind the accessors that return references: a mismatch needs something to
// refer to that outlives the call.
const PropertyArray kEmptyArray;
const PropertyDictionary kEmptyDictionary;
const QByteArray kEmptyData;

// Whole numbers are printed without a fraction or exponent: 300.0 gives "300" and 0.1 gives "0.1".
// The 1e15 limit keeps the cast within 64 bits, and infinities and NaN go to the general format.
QString numberText(double value)
{
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(std::int64_t(value));
    return QString::number(value, 'g', 15);
}

} // namespace

PropertyValue PropertyValue::fromStrings(const QStringList &texts)
{
    PropertyArray array;
    array.reserve(texts.size());
    for (const QString &text : texts)
        array.emplace_back(text);
    return PropertyValue(std::move(array));
}

QString PropertyValue::text() const
{
    if (const auto *text = std::get_if<QString>(&m_value))
        return *text;
    return {};
}

std::optional<double> PropertyValue::toDouble() const
{
    switch (kind()) {
    case Kind::Integer:
        return double(std::get<std::int64_t>(m_value));
    case Kind::Real:
        return std::get<double>(m_value);
    case Kind::Text: {
        // Anchored at the start but not at the end, so trailing text is ignored: "72 dpi" gives 72
        // and "1/50" gives 1, while "f/2.8" gives nullopt.
        static const QRegularExpression number(QStringLiteral("^\\s*([+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?)"));
        const auto match = number.match(std::get<QString>(m_value));
        if (!match.hasMatch())
            return std::nullopt;
        return match.captured(1).toDouble();
    }
    default:
        return std::nullopt;
    }
}

std::optional<std::int64_t> PropertyValue::toInteger() const
{
    switch (kind()) {
    case Kind::Integer:
        return std::get<std::int64_t>(m_value);
    case Kind::Real: {
        const double value = std::get<double>(m_value);
        // Casting a double outside the 64-bit range is undefined, and 9e18 lies just below the
        // largest value of about 9.22e18. Values within it are cut towards zero: 2.9 gives 2 and
        // -2.9 gives -2.
        if (!std::isfinite(value) || std::fabs(value) > 9e18)
            return std::nullopt;
        return std::int64_t(value);
    }
    case Kind::Text: {
        bool ok = false;
        const qlonglong value = std::get<QString>(m_value).trimmed().toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        return value;
    }
    default:
        return std::nullopt;
    }
}

const PropertyArray &PropertyValue::array() const
{
    if (const auto *array = std::get_if<PropertyArray>(&m_value))
        return *array;
    return kEmptyArray;
}

const PropertyDictionary &PropertyValue::dictionary() const
{
    if (const auto *dictionary = std::get_if<PropertyDictionary>(&m_value))
        return *dictionary;
    return kEmptyDictionary;
}

// Unlike the const overload, this one changes the value: any other kind, null included, is
// discarded for an empty dictionary. groupForWrite depends on that to create groups.
PropertyDictionary &PropertyValue::dictionary()
{
    if (!isDictionary())
        m_value = PropertyDictionary();
    return std::get<PropertyDictionary>(m_value);
}

const QByteArray &PropertyValue::data() const
{
    if (const auto *data = std::get_if<QByteArray>(&m_value))
        return *data;
    return kEmptyData;
}

// Nested values are rendered by the same method, so a dictionary reads like "{a = 1; b = (2, 3)}".
// Texts are not quoted or escaped, so the result cannot be parsed back reliably.
QString PropertyValue::displayText() const
{
    switch (kind()) {
    case Kind::Null:
        return {};
    case Kind::Text:
        return std::get<QString>(m_value);
    case Kind::Integer:
        return QString::number(std::get<std::int64_t>(m_value));
    case Kind::Real:
        return numberText(std::get<double>(m_value));
    case Kind::Array: {
        QStringList parts;
        for (const PropertyValue &item : std::get<PropertyArray>(m_value))
            parts << item.displayText();
        return QLatin1Char('(') + parts.join(QLatin1String(", ")) + QLatin1Char(')');
    }
    case Kind::Dictionary: {
        QStringList parts;
        for (const auto &[key, value] : std::get<PropertyDictionary>(m_value))
            parts << key + QLatin1String(" = ") + value.displayText();
        return QLatin1Char('{') + parts.join(QLatin1String("; ")) + QLatin1Char('}');
    }
    case Kind::Data:
        return QStringLiteral("<%1 bytes>").arg(std::get<QByteArray>(m_value).size());
    }
    return {};
}

// Null becomes an invalid QVariant, which fromVariant turns back into null.
QVariant PropertyValue::toVariant() const
{
    switch (kind()) {
    case Kind::Null:
        return {};
    case Kind::Text:
        return std::get<QString>(m_value);
    case Kind::Integer:
        // The cast picks a type QVariant accepts on every platform, since std::int64_t may be long
        // rather than long long.
        return qlonglong(std::get<std::int64_t>(m_value));
    case Kind::Real:
        return std::get<double>(m_value);
    case Kind::Array: {
        QVariantList list;
        for (const PropertyValue &item : std::get<PropertyArray>(m_value))
            list << item.toVariant();
        return list;
    }
    case Kind::Dictionary:
        return toVariantMap(std::get<PropertyDictionary>(m_value));
    case Kind::Data:
        return std::get<QByteArray>(m_value);
    }
    return {};
}

PropertyValue PropertyValue::fromVariant(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        // All integer types end up as one kind, and a bool becomes 0 or 1, so it does not come
        // back as a bool from toVariant.
        return std::int64_t(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    case QMetaType::QByteArray:
        return value.toByteArray();
    case QMetaType::QStringList:
        return fromStrings(value.toStringList());
    case QMetaType::QVariantList: {
        PropertyArray array;
        for (const QVariant &item : value.toList())
            array.push_back(fromVariant(item));
        return PropertyValue(std::move(array));
    }
    case QMetaType::QVariantMap:
        return fromVariantMap(value.toMap());
    case QMetaType::QVariantHash: {
        // Copied into a sorted map so that hashes and maps share one conversion.
        QVariantMap map;
        const QVariantHash hash = value.toHash();
        for (auto it = hash.begin(); it != hash.end(); ++it)
            map.insert(it.key(), it.value());
        return fromVariantMap(map);
    }
    default:
        // Types without a case of their own, such as dates, are kept as text when Qt can convert
        // them; the rest become null.
        if (value.canConvert<QString>())
            return value.toString();
        return {};
    }
}

// The returned pointer refers into the given dictionary, so it must not be used after that entry
// is erased or given another value.
const PropertyDictionary *group(const PropertyDictionary &properties, const QString &key)
{
    const auto it = properties.find(key);
    if (it == properties.end() || !it->second.isDictionary())
        return nullptr;
    return &it->second.dictionary();
}

PropertyDictionary &groupForWrite(PropertyDictionary &properties, const QString &key)
{
    // operator[] inserts a null value for a missing key and dictionary() turns it into an empty
    // dictionary. Map nodes do not move, so the reference stays valid while other groups are
    // added.
    return properties[key].dictionary();
}

const PropertyValue *find(const PropertyDictionary &dictionary, const QString &key)
{
    const auto it = dictionary.find(key);
    return it == dictionary.end() ? nullptr : &it->second;
}

const PropertyValue *find(const PropertyDictionary &properties, const QString &groupKey, const QString &key)
{
    const PropertyDictionary *dictionary = group(properties, groupKey);
    return dictionary ? find(*dictionary, key) : nullptr;
}

// Null entries are kept as keys with an invalid QVariant, so a "remove this" marker survives the
// conversion both ways.
QVariantMap toVariantMap(const PropertyDictionary &dictionary)
{
    QVariantMap map;
    for (const auto &[key, value] : dictionary)
        map.insert(key, value.toVariant());
    return map;
}

PropertyDictionary fromVariantMap(const QVariantMap &map)
{
    PropertyDictionary dictionary;
    for (auto it = map.begin(); it != map.end(); ++it)
        dictionary.emplace(it.key(), PropertyValue::fromVariant(it.value()));
    return dictionary;
}

} // namespace tagmoor::image
