/*
 * Builds the date items for each kind of write from the source's items and a date text. The save,
 * reload and sidecar functions return only new date items, through perTriple with "uiso/date" as
 * the fallback, while the date setter and the creation-date command return the whole list with
 * dates replaced.
 */
#include "writers/DateItems.h"

#include "model/DateText.h"
#include "writers/ChangeTest.h"
#include "writers/DatePlacement.h"
#include "writers/WriteKeys.h"

#include <QTimeZone>

namespace tagmoor::writers {

namespace {

// The new item of the same triple as a source date item. A text that is a
// date goes in in the item's own form (the "mdta" creation date as ISO 8601
// with the offset, where its readers look for it); any other text as it is.
media::MetadataItem sameTriple(const media::MetadataItem &source, const QString &text,
                               const std::optional<QDateTime> &date)
{
    media::MetadataItem item;
    item.keySpace = source.keySpace;
    item.key = source.key;
    // The item's own form is used only when the text parsed as a date and the identifier has a
    // known form; otherwise the text goes in untouched.
    const std::optional<DateForm> form = dateFormOf(source.identifier());
    item.value = date && form ? dateValue(*form, *date) : text;
    return item;
}

DateItems perTriple(const media::MetadataItemList &source, const QString &text)
{
    DateItems out;
    // Trimming serves the parse alone: text that is no date is written with its spaces.
    const std::optional<QDateTime> date = parseDateText(text.trimmed());
    for (const media::MetadataItem &item : source) {
        if (!isDateIdentifier(item.identifier()))
            continue;
        out.items << sameTriple(item, text, date);
        if (item.keySpace == media::kKeySpaceQuickTimeMetadata)
            out.quickTime = true;
    }
    return out;
}

} // namespace

bool isDateIdentifier(const QString &identifier)
{
    return identifier == keys::kIsoDate.identifier() || identifier == keys::kUserDataDate.identifier()
        || identifier == keys::kQuickTimeCreationDate.identifier();
}

DateItems shootDateItems(const media::MetadataItemList &source, const QString &newText, const QString &oldText)
{
    // A null old text counts as changed, even against an empty new text.
    const bool changed = textDiffers(newText, oldText);
    DateItems out;
    if (changed)
        out = perTriple(source, newText);
    // This is reached with no items either because the source had no date or because nothing
    // changed. If old and new are both "2024:03:05 10:20:30", one "uiso/date" item repeats that
    // text; if both are empty, nothing is written.
    if (out.items.isEmpty()) {
        if (changed)
            out.items << keys::makeItem(keys::kIsoDate, newText);
        else if (oldText.size() >= 2)
            out.items << keys::makeItem(keys::kIsoDate, oldText);
    }
    return out;
}

DateItems reloadDateItems(const media::MetadataItemList &source, const QString &text, const QString &oldText)
{
    if (!textDiffers(text, oldText))
        return {};
    DateItems out = perTriple(source, text);
    if (out.items.isEmpty())
        out.items << keys::makeItem(keys::kIsoDate, text);
    return out;
}

QString sidecarDateText(const QDateTime &date)
{
    return formatDateText(date);
}

// There is no change test here, so the text is written even when it equals the source's date.
DateItems sidecarDateItems(const media::MetadataItemList &source, const QString &text)
{
    DateItems out = perTriple(source, text);
    if (out.items.isEmpty())
        out.items << keys::makeItem(keys::kIsoDate, text);
    return out;
}

media::MetadataItemList dateSetterItems(const media::MetadataItemList &source, const QString &text)
{
    media::MetadataItemList out;
    // This stays false when the source has no date item and also when text is empty. In the second
    // case the source's date items are dropped and a single empty "uiso/date" item closes the
    // list.
    bool written = false;
    for (const media::MetadataItem &item : source) {
        if (!isDateIdentifier(item.identifier())) {
            out << item;
            continue;
        }
        if (!text.isEmpty()) {
            out << keys::makeItem(keys::kIsoDate, text);
            written = true;
        }
    }
    if (!written)
        out << keys::makeItem(keys::kIsoDate, text);
    return out;
}

// A source with two date items yields two "uiso/date" items with the same text, each in its old
// place.
media::MetadataItemList creationDateCommandItems(const media::MetadataItemList &source, const QString &text)
{
    media::MetadataItemList out;
    for (const media::MetadataItem &item : source) {
        if (!isDateIdentifier(item.identifier()))
            out << item;
        else if (!text.isEmpty())
            out << keys::makeItem(keys::kIsoDate, text);
    }
    return out;
}

QString creationDateCommandText(const QDateTime &creationDate)
{
    if (!creationDate.isValid())
        return {};
    // Any dash left by the formatting becomes a colon, so the date part has the form "2024:03:05".
    return formatDateText(creationDate).replace(QLatin1Char('-'), QLatin1Char(':'));
}

} // namespace tagmoor::writers
