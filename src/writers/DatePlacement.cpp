/*
 * Puts one new date into a metadata list by rewriting the date items already there. A table pairs
 * four identifiers with a text form, and placeDate looks each source item up in it, passing the
 * others through.
 */
#include "writers/DatePlacement.h"

#include "model/DateText.h"
#include "writers/WriteKeys.h"

namespace tagmoor::writers {

namespace {

struct DateSlot {
    keys::Key key;
    DateForm form;
};

const DateSlot kSlots[] = {
    {keys::kIsoDate, DateForm::Text},
    {keys::kUserDataDate, DateForm::Text},
    {keys::kQuickTimeCreationDate, DateForm::IsoLocal},
    {keys::kReleaseDate, DateForm::IsoLocal},
};

} // namespace

std::optional<DateForm> dateFormOf(const QString &identifier)
{
    for (const DateSlot &slot : kSlots)
        if (slot.key.identifier() == identifier)
            return slot.form;
    return std::nullopt;
}

QString dateValue(DateForm form, const QDateTime &date)
{
    return form == DateForm::IsoLocal ? isoDateText(date) : formatDateText(date);
}

media::MetadataItemList placeDate(const media::MetadataItemList &source, const QDateTime &date)
{
    media::MetadataItemList out;
    bool placed = false;
    for (const media::MetadataItem &item : source) {
        const auto form = dateFormOf(item.identifier());
        if (!form) {
            out << item;
            continue;
        }
        // The item keeps its identifier while the value is rebuilt. A source with both uiso/date
        // and an mdta creation date ends with both, the same moment written once as plain local
        // text and once as ISO 8601.
        media::MetadataItem dated;
        dated.keySpace = item.keySpace;
        dated.key = item.key;
        dated.value = dateValue(*form, date);
        out << dated;
        placed = true;
    }
    if (!placed)
        out << keys::makeItem(keys::kIsoDate, formatDateText(date));
    return out;
}

} // namespace tagmoor::writers
