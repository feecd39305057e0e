/*
 * Merges freshly built metadata items with those of a source file, leaving out source items whose
 * field was just written. carryOver expands the identifier of each new item through
 * replacedIdentifiers into one set, then appends the source items outside that set. The lookup
 * uses two constant tables and compares identifiers exactly, so a spelling that differs in case or
 * in a percent escape counts as an unrelated field.
 */
#include "writers/CarryOver.h"

#include <QSet>

#include <initializer_list>

namespace tagmoor::writers {

namespace {

using Group = std::initializer_list<const char *>;

// Identifiers that hold the same field; a new item of one replaces them all.
const std::initializer_list<Group> kSameField = {
    {"itsk/%A9nam", "id3/TIT2", "udta/%A9nam", "mdta/com.apple.quicktime.title"},
    {"itsk/%A9alb", "id3/TALB", "udta/%A9alb", "mdta/com.apple.quicktime.album"},
    {"itsk/%A9ART", "id3/TPE1", "udta/%A9ART", "mdta/com.apple.quicktime.artist"},
    {"comn/make", "mdta/com.apple.quicktime.make", "udta/%A9mak"},
    {"comn/model", "mdta/com.apple.quicktime.model", "udta/%A9mod"},
    {"comn/software", "mdta/com.apple.quicktime.software", "udta/%A9swr"},
    {"comn/publisher", "mdta/com.apple.quicktime.publisher", "itsk/%A9pub", "id3/TPUB"},
    {"comn/copyrights", "mdta/com.apple.quicktime.copyright", "itsk/cprt", "id3/TCOP", "udta/%A9cpy"},
    {"comn/subject", "mdta/com.apple.quicktime.keywords", "udta/%A9kwd", "uiso/kywd"},
    {"comn/description", "mdta/com.apple.quicktime.description", "itsk/%A9des", "uiso/dscp", "udta/%A9des"},
    {"mdta/com.apple.quicktime.director", "itsk/%A9dir", "udta/%A9dir"},
    {"mdta/com.apple.quicktime.performer", "itsk/%A9prf", "udta/%A9prf"},
    {"mdta/com.apple.quicktime.producer", "itsk/%A9prd", "udta/%A9prd", "mdta/com.apple.proapps.manufacturer"},
    {"comn/artwork", "itsk/covr", "id3/APIC"},
    {"uiso/loci", "mdta/com.apple.quicktime.location.ISO6709", "udta/%A9xyz"},
    {"itsk/%A9st3", "id3/TIT3"},
    {"itsk/trkn", "id3/TRCK"},
    {"itsk/%A9wrt", "id3/TCOM"},
    {"itsk/%A9day", "id3/TYER"},
    {"itsk/%A9cmt", "id3/COMM"},
    {"itsk/%A9lyr", "id3/USLT"},
    {"itsk/LYRICIST", "id3/TEXT"},
    {"itsk/aART", "id3/TPE2"},
    {"itsk/%A9gen", "itsk/gnre", "id3/TCON"},
    {"itsk/disk", "id3/TPOS"},
};

// A new common creation date replaces every date item; the date items
// themselves replace only their own identifier (each is rebuilt separately).
const Group kCreationDate = {"comn/creationDate", "id3/TRDA", "uiso/date",
                             "mdta/com.apple.quicktime.creationdate", "udta/date"};

} // namespace

QStringList replacedIdentifiers(const QString &identifier)
{
    // Only the first entry of the group triggers the wide replacement, so comn/creationDate must
    // stay in front. A new uiso/date falls through to the end and leaves a source udta/date in
    // place.
    if (identifier == QLatin1String(*kCreationDate.begin())) {
        QStringList all;
        for (const char *m : kCreationDate)
            all << QString::fromLatin1(m);
        return all;
    }
    // The first group that holds the identifier decides; one listed in two groups would replace
    // only the members of the earlier group. For id3/TIT2 the result is the four title
    // identifiers, itself among them.
    for (const Group &group : kSameField) {
        for (const char *member : group) {
            if (identifier == QLatin1String(member)) {
                QStringList all;
                for (const char *m : group)
                    all << QString::fromLatin1(m);
                return all;
            }
        }
    }
    // An identifier outside the tables still replaces itself, which keeps a source item of the
    // same identifier from following the new one.
    return {identifier};
}

media::MetadataItemList carryOver(const media::MetadataItemList &newItems, const media::MetadataItemList &source)
{
    // The set is completed before the source is looked at, because one new item can displace
    // source items under several identifiers. Without new items it stays empty and the whole
    // source list passes through.
    QSet<QString> replaced;
    for (const media::MetadataItem &item : newItems)
        for (const QString &id : replacedIdentifiers(item.identifier()))
            replaced.insert(id);
    media::MetadataItemList out = newItems;
    for (const media::MetadataItem &item : source)
        if (!replaced.contains(item.identifier()))
            out << item;
    return out;
}

} // namespace tagmoor::writers
