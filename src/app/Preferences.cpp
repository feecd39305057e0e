/*
 * Moves the five settings between the defaults store, members in memory and the preference window.
 * load() fills memory and window from the store or from built-in defaults. After that,
 * chooseFont() changes only memory and the label, and apply() writes the window's values and the
 * chosen font back. storeValue() bypasses both window and memory: it checks a text and writes the
 * store alone, so a running program sees the value only at the next load(). Of the members, only
 * the storage folder is guarded by the mutex.
 */
#include "app/Preferences.h"

#include "platform/Log.h"
#include "platform/NativeFile.h"
#include "platform/NativePath.h"

#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>

#include <limits>
#include <unistd.h>

namespace tagmoor {

qint32 integerValue(const std::optional<QVariant> &value)
{
    if (!value || !value->isValid())
        return 0;
    const QMetaType::Type type = QMetaType::Type(value->typeId());
    // Numbers are clamped, not wrapped: a stored 3000000000 gives 2147483647. Texts and byte
    // arrays go on to the digit scan below, because toLongLong() would refuse "12pt" as a whole.
    if (type != QMetaType::QString && type != QMetaType::QByteArray) {
        bool ok = false;
        const qint64 number = value->toLongLong(&ok);
        const qint64 low = std::numeric_limits<qint32>::min();
        const qint64 high = std::numeric_limits<qint32>::max();
        return ok ? qint32(qBound(low, number, high)) : 0;
    }
    const QString text = value->toString();
    int i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+'))
        negative = text.at(i++) == u'-';
    qint64 number = 0;
    // Stops at the first character that is no ASCII digit: "-12pt" gives -12, while "pt12" gives 0
    // because the loop never starts.
    for (; i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9'; ++i) {
        number = number * 10 + (text.at(i).unicode() - u'0');
        // Testing after every digit keeps the 64-bit sum from overflowing, however long the text
        // is. With "9999999999" the tenth digit passes the limit and 2147483647 is returned.
        if (number > std::numeric_limits<qint32>::max())
            return negative ? std::numeric_limits<qint32>::min() : std::numeric_limits<qint32>::max();
    }
    return qint32(negative ? -number : number);
}

Preferences::Preferences(DefaultsStore &store) : m_store(store) {}

QStringList Preferences::keys()
{
    return {prefkey::storagePath, prefkey::fontName, prefkey::fontSize, prefkey::position,
            prefkey::dateFormat};
}

QString Preferences::defaultStoragePath(const QString &homeDir)
{
    return QDir(homeDir).filePath(QStringLiteral("Movies/com.Brisvane.tagmoor"));
}

QString Preferences::fontLabel(const QString &name, qint32 size)
{
    return QStringLiteral("%1 %2").arg(name).arg(size);
}

void Preferences::createFolder(const QString &path)
{
    if (path.isEmpty() || !makePath(path))
        qCWarning(lcApp) << "cannot create the storage folder" << path;
}

bool Preferences::makeStorageFolder(const QString &path, QString *error)
{
    const auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    // A relative path would depend on the working directory, so it is refused before the disk is
    // touched.
    if (path.trimmed().isEmpty() || QFileInfo(path).isRelative())
        return fail(QStringLiteral("\"%1\" is not a full folder path").arg(path));
    // Tested ahead of the creation so that a file in the way gets its own message.
    if (const PathStatus existing = pathStatus(path); existing.exists && !existing.isFolder)
        return fail(QStringLiteral("%1 is a file, not a folder").arg(path));
    if (!makePath(path))
        return fail(QStringLiteral("%1 cannot be created here").arg(path));
    // The folder may have existed before with other permissions, so write access is asked for
    // separately.
    if (::access(encodePath(path).constData(), W_OK) != 0)
        return fail(QStringLiteral("%1 cannot be written into").arg(path));
    return true;
}

QString Preferences::storagelocation() const
{
    // The copy is made under the lock, so a worker keeps a whole string even if another thread
    // sets a new folder meanwhile.
    QMutexLocker lock(&m_storageMutex);
    return m_storagelocation;
}

void Preferences::setStoragelocation(const QString &path)
{
    QMutexLocker lock(&m_storageMutex);
    m_storagelocation = path;
}

void Preferences::load(PreferenceWindowState &window, const QString &homeDir)
{
    QString storage;
    if (!m_override.isEmpty()) {
        storage = m_override;
    } else if (const auto stored = m_store.value(prefkey::storagePath)) {
        storage = stored->toString();
    } else {
        // The default is stored at once, so later loads take the stored path and no longer derive
        // it from homeDir.
        storage = defaultStoragePath(homeDir);
        m_store.setValue(prefkey::storagePath, storage);
    }
    setStoragelocation(storage);
    window.pathLabel = storage;
    createFolder(storage);

    // The name decides for the pair: when no name is stored, a stored size is ignored and both
    // defaults apply.
    if (const auto name = m_store.value(prefkey::fontName)) {
        m_store.setValue(prefkey::fontName, *name);
        m_fontName = name->toString();
        // A size of 0 would stamp nothing: an absent or unusable size is the default one.
        const qint32 size = integerValue(m_store.value(prefkey::fontSize));
        m_fontSize = size > 0 ? size : prefdefault::fontSize;
    } else {
        m_store.setValue(prefkey::fontName, prefdefault::fontName);
        m_fontName = prefdefault::fontName;
        m_fontSize = prefdefault::fontSize;
    }
    window.fontLabel = fontLabel(m_fontName, m_fontSize);
    // The colour has no key in the store, so each load starts again from white.
    m_fontColor = Qt::white;
    window.colorWell = Qt::white;

    // A stored title that names no item leaves the set-up selection.
    if (const auto position = m_store.value(prefkey::position)) {
        m_store.setValue(prefkey::position, *position);
        window.position.selectTitle(position->toString());
    } else {
        m_store.setValue(prefkey::position, prefdefault::position);
        window.position.selectTitle(QStringLiteral("Lower left corner"));
    }
    if (const auto format = m_store.value(prefkey::dateFormat)) {
        m_store.setValue(prefkey::dateFormat, *format);
        window.dateFormat.selectTitle(format->toString());
    } else {
        m_store.setValue(prefkey::dateFormat, prefdefault::dateFormat);
        window.dateFormat.selectTitle(prefdefault::dateFormat);
    }
    m_store.sync();
}

void Preferences::apply(PreferenceWindowState &window)
{
    window.fontPanelVisible = false;
    m_fontColor = window.colorWell;
    // Name and size come from memory, where chooseFont() put them, because the window holds them
    // only joined in one label.
    m_store.setValue(prefkey::fontName, m_fontName);
    m_store.setValue(prefkey::fontSize, m_fontSize);
    m_store.setValue(prefkey::position, window.position.selectedTitle());
    m_store.setValue(prefkey::dateFormat, window.dateFormat.selectedTitle());
    setStoragelocation(window.pathLabel);
    m_store.setValue(prefkey::storagePath, window.pathLabel);
    m_store.sync();
    createFolder(window.pathLabel);
    window.visible = false;
}

void Preferences::chooseFont(PreferenceWindowState &window, const QString &name, qint32 size)
{
    m_fontName = name;
    m_fontSize = size;
    window.fontLabel = fontLabel(name, size);
}

// Picks the rule by key and returns the value in the type to be stored: an int for the size, text
// for the others. It writes nothing to the store.
std::optional<QVariant> Preferences::checkValue(const QString &key, const QString &text, QString *error)
{
    const auto fail = [error](const QString &message) -> std::optional<QVariant> {
        if (error)
            *error = message;
        return std::nullopt;
    };
    if (key == prefkey::storagePath) {
        if (text.trimmed().isEmpty())
            return fail(QStringLiteral("storagePath needs a folder path"));
        // A folder that is not there yet is made at start; anything else in the way is refused.
        if (const PathStatus status = pathStatus(text); status.exists && !status.isFolder)
            return fail(QStringLiteral("storagePath \"%1\" is not a folder").arg(text));
        // Made absolute because a later start may have another working directory.
        return absolutePathOf(text);
    }
    if (key == prefkey::fontName) {
        if (text.trimmed().isEmpty())
            return fail(QStringLiteral("fontName needs a font name"));
        return text;
    }
    if (key == prefkey::fontSize) {
        bool ok = false;
        const int size = text.trimmed().toInt(&ok);
        // Stricter than integerValue(): the whole trimmed text must be a number, so "12pt" fails
        // here although load() would read a stored "12pt" as 12.
        if (!ok || size < 1 || size > 1000)
            return fail(QStringLiteral("fontsize needs a whole number from 1 to 1000"));
        return size;
    }
    if (key == prefkey::position || key == prefkey::dateFormat) {
        // The allowed titles come from the same functions that set up the window's lists, so an
        // accepted text names an item there.
        const ChoiceList list = key == prefkey::position ? choices::stampPosition()
                                                         : choices::stampDateFormat();
        if (!list.titles.contains(text))
            return fail(QStringLiteral("%1 needs one of: \"%2\"")
                            .arg(key, list.titles.join(QStringLiteral("\", \""))));
        return text;
    }
    return fail(QStringLiteral("unknown preference \"%1\" (known: %2)")
                    .arg(key, keys().join(QStringLiteral(", "))));
}

bool Preferences::storeValue(const QString &key, const QString &text, QString *error)
{
    // On refusal checkValue() has already filled in the message, and the store stays untouched.
    const std::optional<QVariant> value = checkValue(key, text, error);
    if (!value)
        return false;
    m_store.setValue(key, *value);
    // setValue() has already run at this point; a failed sync() is reported but the value is not
    // taken back.
    if (!m_store.sync()) {
        if (error)
            *error = QStringLiteral("cannot write the preferences");
        return false;
    }
    return true;
}

} // namespace tagmoor
