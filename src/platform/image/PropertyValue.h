#pragma once
// A property value of an image property dictionary: text, integer, real, array,
// dictionary, data or null. Dictionaries keep their keys in plain string order.

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <map>
#include <optional>
#include <variant>
#include <vector>

namespace tagmoor::image {

class PropertyValue;
using PropertyArray = std::vector<PropertyValue>;
using PropertyDictionary = std::map<QString, PropertyValue>;

class PropertyValue {
public:
    enum class Kind { Null, Text, Integer, Real, Array, Dictionary, Data };

    PropertyValue() = default;
    PropertyValue(std::nullptr_t) {}
    PropertyValue(const QString &text) : m_value(text) {}
    PropertyValue(const char *text) : m_value(QString::fromUtf8(text)) {}
    PropertyValue(int value) : m_value(std::int64_t(value)) {}
    PropertyValue(std::int64_t value) : m_value(value) {}
    PropertyValue(double value) : m_value(value) {}
    PropertyValue(PropertyArray array) : m_value(std::move(array)) {}
    PropertyValue(PropertyDictionary dictionary) : m_value(std::move(dictionary)) {}
    PropertyValue(const QByteArray &data) : m_value(data) {}
    // Qt's string list as an array of texts.
    static PropertyValue fromStrings(const QStringList &texts);

    Kind kind() const { return Kind(m_value.index()); }
    bool isNull() const { return kind() == Kind::Null; }
    bool isText() const { return kind() == Kind::Text; }
    bool isNumber() const { return kind() == Kind::Integer || kind() == Kind::Real; }
    bool isArray() const { return kind() == Kind::Array; }
    bool isDictionary() const { return kind() == Kind::Dictionary; }
    bool isData() const { return kind() == Kind::Data; }

    // The text, or empty for other kinds.
    QString text() const;
    // Integer or real as a double; a text is read leniently (leading number), else nullopt.
    std::optional<double> toDouble() const;
    // Integer, or a real truncated, or a text holding an integer; else nullopt.
    std::optional<std::int64_t> toInteger() const;
    const PropertyArray &array() const;
    const PropertyDictionary &dictionary() const;
    PropertyDictionary &dictionary(); // makes this a dictionary if it is not one
    const QByteArray &data() const;

    // Readable text: numbers in shortest form, arrays as "(a, b)", data as "<n bytes>".
    QString displayText() const;

    // Conversion to and from QVariant (QVariantMap, QVariantList, QByteArray, ...).
    QVariant toVariant() const;
    static PropertyValue fromVariant(const QVariant &value);

    friend bool operator==(const PropertyValue &a, const PropertyValue &b) { return a.m_value == b.m_value; }

private:
    std::variant<std::monostate, QString, std::int64_t, double, PropertyArray, PropertyDictionary, QByteArray> m_value;
};

// The group dictionary under key, or nullptr when absent or not a dictionary.
const PropertyDictionary *group(const PropertyDictionary &properties, const QString &key);
// The group dictionary under key, created empty (replacing a non-dictionary) when needed.
PropertyDictionary &groupForWrite(PropertyDictionary &properties, const QString &key);
// The value under key, or nullptr.
const PropertyValue *find(const PropertyDictionary &dictionary, const QString &key);
// The value under group/key, or nullptr.
const PropertyValue *find(const PropertyDictionary &properties, const QString &groupKey, const QString &key);

QVariantMap toVariantMap(const PropertyDictionary &dictionary);
PropertyDictionary fromVariantMap(const QVariantMap &map);

} // namespace tagmoor::image
