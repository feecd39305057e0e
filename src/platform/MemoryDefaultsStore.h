#pragma once
// A defaults store that lives in memory only (tests, one-off runs).

#include "platform/DefaultsStore.h"

#include <QMap>

namespace tagmoor {

class MemoryDefaultsStore : public DefaultsStore
{
public:
    std::optional<QVariant> value(const QString &key) const override;
    void setValue(const QString &key, const QVariant &value) override;
    void remove(const QString &key) override;
    bool sync() override { return true; }
    // Every stored key, sorted.
    QStringList keys() const { return m_values.keys(); }

private:
    QMap<QString, QVariant> m_values;
};

} // namespace tagmoor
