/*
 * Keeps settings in a sorted map; a missing key reads as nullopt, which tells it apart from a key
 * stored with an invalid QVariant.
 */
#include "platform/MemoryDefaultsStore.h"

namespace tagmoor {

std::optional<QVariant> MemoryDefaultsStore::value(const QString &key) const
{
    const auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        return std::nullopt;
    return *it;
}

void MemoryDefaultsStore::setValue(const QString &key, const QVariant &value)
{
    m_values.insert(key, value);
}

void MemoryDefaultsStore::remove(const QString &key)
{
    m_values.remove(key);
}

} // namespace tagmoor
