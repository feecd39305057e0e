#pragma once
// Date items of the video writers: which date items a write adds or puts in
// place of the source's, and when the output becomes a QuickTime movie.

#include "platform/media/MetadataItem.h"

#include <QDateTime>
#include <QString>

namespace tagmoor::writers {

// Whether identifier is one of the three date identifiers
// ("uiso/date", "udta/date", "mdta/com.apple.quicktime.creationdate").
bool isDateIdentifier(const QString &identifier);

struct DateItems {
    media::MetadataItemList items;
    bool quickTime = false; // an "mdta" creation date was written
};

// Save writer's shoot date: one item of each source date triple with newText
// when it differs from oldText; none such: "uiso/date" with newText when it
// differs, else with oldText when that has 2 or more characters.
DateItems shootDateItems(const media::MetadataItemList &source, const QString &newText, const QString &oldText);

// Reload's camera date: as above, but nothing at all when the text equals the old value.
DateItems reloadDateItems(const media::MetadataItemList &source, const QString &text, const QString &oldText);

// Sidecar writer's date text: the local date as "yyyy:MM:dd HH:mm:ss".
QString sidecarDateText(const QDateTime &date);
// One item per source date triple with text, or "uiso/date" when there is none.
DateItems sidecarDateItems(const media::MetadataItemList &source, const QString &text);

// Date setter: the source's items in order with each date item replaced by a
// "uiso/date" item holding text; "uiso/date" added when none was replaced.
media::MetadataItemList dateSetterItems(const media::MetadataItemList &source, const QString &text);

// Creation-date command: the source's items in order, each date item replaced
// by "uiso/date" with text (dropped when text is empty); nothing added.
media::MetadataItemList creationDateCommandItems(const media::MetadataItemList &source, const QString &text);

// The creation date as "yyyy:MM:dd HH:mm:ss" local time; empty for an invalid date.
QString creationDateCommandText(const QDateTime &creationDate);

} // namespace tagmoor::writers
