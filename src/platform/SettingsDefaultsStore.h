#pragma once
// The defaults store on disk: an INI file read and written through QSettings,
// by default $XDG_CONFIG_HOME/tagmoor/tagmoor.conf.

#include "platform/DefaultsStore.h"

#include <QSettings>

namespace tagmoor {

class SettingsDefaultsStore : public DefaultsStore
{
public:
    // The store at the per-user default location.
    SettingsDefaultsStore();
    // The store in the given file.
    explicit SettingsDefaultsStore(const QString &filePath);

    // $XDG_CONFIG_HOME/tagmoor/tagmoor.conf (~/.config/... when unset).
    static QString defaultFilePath();

    std::optional<QVariant> value(const QString &key) const override;
    void setValue(const QString &key, const QVariant &value) override;
    void remove(const QString &key) override;
    bool sync() override;
    QString filePath() const { return m_settings.fileName(); }

private:
    mutable QSettings m_settings;
};

} // namespace tagmoor
