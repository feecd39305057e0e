/*
 * Keeps key/value defaults in one INI file through a single QSettings object, so a read sees an
 * earlier write at once, while the file may lag behind until sync() runs.
 */
#include "platform/SettingsDefaultsStore.h"

#include "platform/Log.h"

#include <QDir>
#include <QStandardPaths>

namespace tagmoor {

SettingsDefaultsStore::SettingsDefaultsStore() : SettingsDefaultsStore(defaultFilePath()) {}

SettingsDefaultsStore::SettingsDefaultsStore(const QString &filePath)
    : m_settings(filePath, QSettings::IniFormat)
{
}

QString SettingsDefaultsStore::defaultFilePath()
{
    // GenericConfigLocation adds no organization or application name, so the tagmoor folder is
    // appended below.
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/tagmoor/tagmoor.conf");
}

std::optional<QVariant> SettingsDefaultsStore::value(const QString &key) const
{
    // Asking contains() first keeps an absent key (nullopt) apart from a key stored with an empty
    // value.
    if (!m_settings.contains(key))
        return std::nullopt;
    return m_settings.value(key);
}

void SettingsDefaultsStore::setValue(const QString &key, const QVariant &value)
{
    // Storing the value already stored would only rewrite the file on sync (lock, write, flush).
    if (m_settings.contains(key) && m_settings.value(key) == value)
        return;
    m_settings.setValue(key, value);
}

void SettingsDefaultsStore::remove(const QString &key)
{
    m_settings.remove(key);
}

bool SettingsDefaultsStore::sync()
{
    m_settings.sync();
    // QSettings::sync() returns nothing, so a failure shows only in status().
    if (m_settings.status() != QSettings::NoError) {
        qCWarning(lcPlatform) << "cannot write the defaults store" << m_settings.fileName();
        return false;
    }
    return true;
}

} // namespace tagmoor
