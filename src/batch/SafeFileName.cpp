/*
 * Builds one file name from a stem and an extension, or gives the reason for refusing it. Both
 * parts are cleaned first and measured afterwards, because U+FFFD takes three bytes in UTF-8. The
 * extension's bytes are then set aside and the stem is cut to what remains.
 */
#include "batch/SafeFileName.h"

#include "platform/NativePath.h"

namespace tagmoor::batch {

namespace {

// The longest prefix of text whose UTF-8 form fits in bytes, whole characters only.
QString cutToBytes(const QString &text, qsizetype bytes)
{
    qsizetype used = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        // A surrogate pair is measured and taken as one character. With 5 bytes of room, "a" (1)
        // and "é" (2) fit, and an emoji of 4 more is left out whole.
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const qsizetype units = pair ? 2 : 1;
        const qsizetype size = text.mid(i, units).toUtf8().size();
        if (used + size > bytes)
            break;
        used += size;
        i += units;
    }
    return text.left(i);
}

} // namespace

bool isUnsafeNameCharacter(QChar c, SafeNameOptions options)
{
    if (c == u'/' || c.unicode() < 0x20 || c.unicode() == 0x7f)
        return true;
    return options.shareCharacters && QStringView(u"\\:*?\"<>|").contains(c);
}

SafeName safeFileName(const QString &stem, const QString &extension, SafeNameOptions options)
{
    QString clean = displayPath(stem); // bytes of a name that are not UTF-8 as U+FFFD
    for (QChar &c : clean)
        if (isUnsafeNameCharacter(c, options))
            c = u'_';
    QString suffix;
    for (QChar c : displayPath(extension))
        suffix += isUnsafeNameCharacter(c, options) ? QChar(u'_') : c;
    if (!suffix.isEmpty())
        suffix.prepend(u'.');
    // For "mov" the suffix is ".mov", 4 bytes, which leaves 251 for the stem. An extension of 254
    // bytes leaves none and is refused.
    const qsizetype room = kMaxFileNameBytes - suffix.toUtf8().size();
    if (room <= 0)
        return {{}, QStringLiteral("the extension is too long for a file name")};
    clean = cutToBytes(clean, room);
    if (clean.isEmpty())
        return {{}, QStringLiteral("the name is empty")};
    const QString name = clean + suffix;
    // With an extension the name has at least three characters, so just a bare stem can match
    // here.
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return {{}, QStringLiteral("\"%1\" cannot be a file name").arg(name)};
    return {name, {}};
}

} // namespace tagmoor::batch
