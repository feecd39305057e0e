/*
 * Turns one named tag from a container or comment block into metadata items by table lookup.
 * itemsForTag normalises the name, then branches on the target: video names go through one table
 * and unknown ones are dropped, while audio names pass a date check, then a second table, then a
 * catch-all that keeps the original name. Both tables are constant after their first use, so one
 * call never affects another.
 */
#include "platform/media/TagNameMapping.h"

#include <QHash>
#include <QRegularExpression>

namespace tagmoor::media {

namespace {
MetadataItem textItem(const QString &space, const QString &key, const QString &value)
{
    MetadataItem it;
    it.keySpace = space;
    it.key = key;
    it.value = value;
    it.dataType = kDataTypeUTF8;
    return it;
}

// Unified tag name → ID3v2.3 frame.
const QHash<QString, QString> &id3Frames()
{
    // Keys must be upper case, because the lookup uses the upper-cased name. Spellings with an
    // underscore or a space need rows of their own.
    static const QHash<QString, QString> map = {
        {"TITLE", "TIT2"}, {"ARTIST", "TPE1"}, {"ALBUM", "TALB"}, {"ALBUMARTIST", "TPE2"},
        {"ALBUM_ARTIST", "TPE2"}, {"ALBUM ARTIST", "TPE2"}, {"COMPOSER", "TCOM"}, {"LYRICIST", "TEXT"},
        {"COPYRIGHT", "TCOP"}, {"COMMENT", "COMM"}, {"DESCRIPTION", "COMM"}, {"GENRE", "TCON"},
        {"TRACKNUMBER", "TRCK"}, {"TRACK", "TRCK"}, {"DISCNUMBER", "TPOS"}, {"DISC", "TPOS"},
        {"SUBTITLE", "TIT3"}, {"LABEL", "TPUB"}, {"PUBLISHER", "TPUB"}, {"ORGANIZATION", "TPUB"},
        {"ORIGINALARTIST", "TOPE"}, {"LYRICS", "USLT"}, {"UNSYNCEDLYRICS", "USLT"}, {"BPM", "TBPM"},
        {"ENCODEDBY", "TENC"}, {"ENCODER", "TSSE"}, {"ENCODING", "TSSE"}, {"CONDUCTOR", "TPE3"},
        {"REMIXER", "TPE4"}, {"GROUPING", "TIT1"}, {"MOOD", "TMOO"}, {"ISRC", "TSRC"},
        {"LANGUAGE", "TLAN"}, {"MEDIA", "TMED"},
    };
    return map;
}

// Video containers: unified name → QuickTime metadata key (or another known identifier).
const QHash<QString, QPair<QString, QString>> &videoKeys()
{
    // Several names share a key here, such as DESCRIPTION, COMMENT and SYNOPSIS. Nothing merges
    // them, so a file carrying two of them gives two items with the same key.
    static const QHash<QString, QPair<QString, QString>> map = {
        {"TITLE", {kKeySpaceID3, "TIT2"}},
        {"ARTIST", {kKeySpaceID3, "TPE1"}},
        {"ALBUM", {kKeySpaceID3, "TALB"}},
        {"DATE", {kKeySpaceID3, "TYER"}},
        {"YEAR", {kKeySpaceID3, "TYER"}},
        {"DESCRIPTION", {kKeySpaceQuickTimeMetadata, "com.apple.quicktime.description"}},
        {"COMMENT", {kKeySpaceQuickTimeMetadata, "com.apple.quicktime.description"}},
        {"SYNOPSIS", {kKeySpaceQuickTimeMetadata, "com.apple.quicktime.description"}},
        {"COPYRIGHT", {kKeySpaceQuickTimeMetadata, "com.apple.quicktime.copyright"}},
        {"PUBLISHER", {kKeySpaceQuickTimeMetadata, "com.apple.quicktime.publisher"}},
        {"DIRECTOR", {kKeySpaceQuickTimeMetadata, "com.apple.quicktime.director"}},
        {"PERFORMER", {kKeySpaceQuickTimeMetadata, "com.apple.quicktime.performer"}},
        {"ACTOR", {kKeySpaceQuickTimeMetadata, "com.apple.quicktime.performer"}},
        {"PRODUCER", {kKeySpaceQuickTimeMetadata, "com.apple.quicktime.producer"}},
        {"KEYWORDS", {kKeySpaceQuickTimeMetadata, "com.apple.quicktime.keywords"}},
        {"MAKE", {kKeySpaceQuickTimeMetadata, "com.apple.quicktime.make"}},
        {"MODEL", {kKeySpaceQuickTimeMetadata, "com.apple.quicktime.model"}},
        {"ENCODER", {kKeySpaceQuickTimeMetadata, "com.apple.quicktime.software"}},
        {"SOFTWARE", {kKeySpaceQuickTimeMetadata, "com.apple.quicktime.software"}},
        {"CREATION_TIME", {kKeySpaceQuickTimeMetadata, "com.apple.quicktime.creationdate"}},
        {"DATE_RECORDED", {kKeySpaceQuickTimeMetadata, "com.apple.quicktime.creationdate"}},
        {"LOCATION", {kKeySpaceQuickTimeMetadata, "com.apple.quicktime.location.ISO6709"}},
    };
    return map;
}

// "2010-03-04..." → year; a longer date goes to the recording dates frame as well.
MetadataItemList dateItems(const QString &value)
{
    // Anchored at the start, so only leading digits count: "2010-03-04" captures "2010", while
    // "May 2010" does not match and is kept whole under TYER.
    static const QRegularExpression year(QStringLiteral("^\\s*(\\d{4})"));
    const QRegularExpressionMatch m = year.match(value);
    if (!m.hasMatch())
        return {textItem(kKeySpaceID3, QStringLiteral("TYER"), value)};
    MetadataItemList out{textItem(kKeySpaceID3, QStringLiteral("TYER"), m.captured(1))};
    // A bare year adds nothing beyond TYER, so "2010" gives one item and "2010-03-04" gives TYER
    // "2010" plus TRDA "2010-03-04". Trimming first keeps padding around a bare year from counting
    // as a longer date.
    if (value.trimmed().size() > 4)
        out.append(textItem(kKeySpaceID3, QStringLiteral("TRDA"), value.trimmed()));
    return out;
}
} // namespace

MetadataItemList itemsForTag(const QString &name, const QString &value, TagTarget target)
{
    // Only the lookup uses this normalised form; the name as passed in is still needed for the
    // TXXX description.
    const QString upper = name.trimmed().toUpper();
    if (target == TagTarget::Video) {
        const auto it = videoKeys().constFind(upper);
        if (it == videoKeys().constEnd())
            return {};
        // The value goes through unchanged, dates included; the year splitting of dateItems
        // applies to audio only.
        return {textItem(it->first, it->second, value)};
    }
    // Dates are handled before the table, which has no rows for them; without this branch they
    // would end up as TXXX. ORIGINALDATE keeps its full text in TORY.
    if (upper == QLatin1String("DATE") || upper == QLatin1String("YEAR") || upper == QLatin1String("ORIGINALDATE"))
        return upper == QLatin1String("ORIGINALDATE") ? MetadataItemList{textItem(kKeySpaceID3, "TORY", value)}
                                                      : dateItems(value);
    const auto it = id3Frames().constFind(upper);
    if (it != id3Frames().constEnd())
        return {textItem(kKeySpaceID3, *it, value)};
    MetadataItem txxx = textItem(kKeySpaceID3, QStringLiteral("TXXX"), value);
    // The description is what tells one TXXX item from another, so it carries the name in its
    // original letter case.
    txxx.description = name;
    return {txxx};
}

} // namespace tagmoor::media
