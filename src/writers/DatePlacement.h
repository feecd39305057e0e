#pragma once
// Where a new date goes in a file's metadata items: into every date item the
// source already has, each in its own form, so the readers that look there
// find it; a "uiso/date" item only when the source has none.

#include "platform/media/MetadataItem.h"

#include <QDateTime>
#include <QString>

namespace tagmoor::writers {

enum class DateForm {
    Text,     // "yyyy:MM:dd HH:mm:ss" local ("uiso/date", "udta/date")
    IsoLocal, // ISO 8601 with the local offset ("mdta" creation date, "itsk" ©day)
};

// The form of a date item, or nullopt when the identifier is no date item.
std::optional<DateForm> dateFormOf(const QString &identifier);

// The date as an item of that form holds it.
QString dateValue(DateForm form, const QDateTime &date);

// The source's items in order, each date item holding date in its own form;
// "uiso/date" added when the source has no date item.
media::MetadataItemList placeDate(const media::MetadataItemList &source, const QDateTime &date);

} // namespace tagmoor::writers
