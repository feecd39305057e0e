#pragma once
// The five stored preferences: loading them at launch (with the defaults a
// first start writes), applying the preference window, and storing one value
// from the command line.

#include "app/PreferenceWindowState.h"
#include "platform/DefaultsStore.h"

#include <QColor>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <optional>

namespace tagmoor {

namespace prefkey {
inline const QString storagePath = QStringLiteral("storagePath");
inline const QString fontName = QStringLiteral("fontName");
inline const QString fontSize = QStringLiteral("fontsize");
inline const QString position = QStringLiteral("Postion");
inline const QString dateFormat = QStringLiteral("Dateformat");
} // namespace prefkey

namespace prefdefault {
inline const QString fontName = QStringLiteral("Lucida Grande");
inline constexpr qint32 fontSize = 14;
inline const QString position = QStringLiteral("lower left corner");
inline const QString dateFormat = QStringLiteral("MM/DD/YYYY HH:MM");
} // namespace prefdefault

// The integer value of a stored text or number: leading blanks, a sign and
// digits ("12pt" -> 12); 0 when it starts otherwise or is absent.
qint32 integerValue(const std::optional<QVariant> &value);

class Preferences
{
public:
    explicit Preferences(DefaultsStore &store);

    // The five keys in their usual order.
    static QStringList keys();
    // homeDir + "/Movies/com.Brisvane.tagmoor".
    static QString defaultStoragePath(const QString &homeDir);

    // A storage folder for this run only: load() uses it and neither reads nor
    // writes "storagePath". Empty cancels it.
    void setStorageOverride(const QString &folder) { m_override = folder; }
    const QString &storageOverride() const { return m_override; }

    // Reads the preferences into memory and the window, writing the defaults
    // of absent keys, and creates the storage folder.
    void load(PreferenceWindowState &window, const QString &homeDir);
    // Stores what the window shows and takes it into memory; creates the folder.
    void apply(PreferenceWindowState &window);
    // A font chosen in the font panel: in memory at once, stored on apply.
    void chooseFont(PreferenceWindowState &window, const QString &name, qint32 size);
    // Checks one value given as text: the value to store, or nullopt with a
    // message when the key is unknown or the text does not fit it.
    static std::optional<QVariant> checkValue(const QString &key, const QString &text, QString *error);
    // Checks and stores one value; false with a message when it does not fit.
    bool storeValue(const QString &key, const QString &text, QString *error);

    // The storage folder (safe to read from workers).
    QString storagelocation() const;
    void setStoragelocation(const QString &path);
    QString currentFontname() const { return m_fontName; }
    qint32 currentFontSize() const { return m_fontSize; }
    QColor currentFontColor() const { return m_fontColor; }

    // The font label's text: "%@ %d".
    static QString fontLabel(const QString &name, qint32 size);
    // Creates the folder with its parents; a failure is only logged.
    static void createFolder(const QString &path);
    // Creates the folder with its parents; false with the reason when it is
    // not then a folder this user can write into.
    static bool makeStorageFolder(const QString &path, QString *error);

private:
    DefaultsStore &m_store;
    QString m_override;
    mutable QMutex m_storageMutex;
    QString m_storagelocation;
    QString m_fontName;
    qint32 m_fontSize = 0;
    QColor m_fontColor = Qt::white;
};

} // namespace tagmoor
