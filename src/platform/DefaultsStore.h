#pragma once
// The per-user defaults store: text keys with text or number values.

#include <QString>
#include <QVariant>

#include <optional>

namespace tagmoor {

class DefaultsStore
{
public:
    virtual ~DefaultsStore() = default;
    // The stored value of key, or nullopt when the key is absent.
    virtual std::optional<QVariant> value(const QString &key) const = 0;
    // Stores value under key (kept in memory until sync at the latest).
    virtual void setValue(const QString &key, const QVariant &value) = 0;
    // Removes key; absent keys are ignored.
    virtual void remove(const QString &key) = 0;
    // Writes pending changes out; false when the store could not be written.
    virtual bool sync() = 0;
    bool contains(const QString &key) const { return value(key).has_value(); }
};

} // namespace tagmoor
