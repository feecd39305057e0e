#include "writers/CarriedTagBytes.h"

#include <QRandomGenerator>

namespace tagmoor::writers {

namespace {

// Plain ASCII letters and digits make one character exactly one byte, so the placeholder takes as
// much room as the original. The minus one leaves out the string's closing NUL.
QByteArray placeholderOfLength(qsizetype length)
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray text(length, Qt::Uninitialized);
    for (char &c : text)
        c = letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
    return text;
}

} // namespace

CarriedTagBytes::CarriedTagBytes(const QString &path, const QList<QByteArray> &editedNames)
    : m_before(media::readRawTextTags(path))
{
    for (const QByteArray &name : m_before.namesWithInvalidValues()) {
        if (editedNames.contains(name))
            continue;
        // The index counts valid values too: with "a", an invalid value and "b", the invalid one
        // gets index 1, its place in the list valuesFor returns.
        int index = 0;
        for (const media::RawTextTag &tag : m_before.tags) {
            if (tag.name.toUpper() != name)
                continue;
            if (!media::isValidUtf8(tag.value)) {
                const bool keepsBytes = tag.kind != media::RawTagKind::Id3Text;
                m_carried.append({tag.kind, name, index, tag.value,
                                  keepsBytes ? placeholderOfLength(tag.value.size()) : QByteArray()});
            }
            ++index;
        }
    }
}

QList<QByteArray> CarriedTagBytes::names(media::RawTagKind kind) const
{
    QList<QByteArray> names;
    for (const Carried &c : m_carried)
        if (c.kind == kind && !names.contains(c.name))
            names << c.name;
    return names;
}

QStringList CarriedTagBytes::valuesFor(const QByteArray &name) const
{
    QStringList values = m_before.shownValueList(name);
    for (const Carried &c : m_carried)
        if (c.name == name && c.index < values.size() && !c.placeholder.isEmpty())
            values[c.index] = QString::fromLatin1(c.placeholder);
    return values;
}

bool CarriedTagBytes::restore(const QString &path, QString *error) const
{
    if (m_carried.isEmpty())
        return true;
    const media::RawTextTags after = media::readRawTextTags(path);
    for (const Carried &c : m_carried) {
        if (c.placeholder.isEmpty())
            continue;
        int index = 0;
        const media::RawTextTag *found = nullptr;
        // The short-circuit advances index only on a tag of the right kind and name, so the count
        // matches position c.index once.
        for (const media::RawTextTag &tag : after.tags)
            if (tag.kind == c.kind && tag.name.toUpper() == c.name && index++ == c.index)
                found = &tag;
        // The text must still equal the placeholder before it is written over. A mismatch ends the
        // loop at once, and values restored before it stay restored.
        if (!found || found->value != c.placeholder || !media::overwriteRawValue(path, *found, c.bytes)) {
            if (error)
                *error = QStringLiteral("the original bytes of %1 could not be carried over").arg(QLatin1String(c.name));
            return false;
        }
    }
    return true;
}

} // namespace tagmoor::writers
