/*
 * Translates between comment names and dictionary keys using two hashes built from a single table
 * on first use. Many names may lead to one key, so the forward lookup gives a single key and the
 * reverse one gives a list in table order. A small helper takes the year from a date text.
 */
#include "platform/media/VorbisInfoKeys.h"

#include <QHash>

namespace tagmoor::media {

namespace {

struct VorbisName {
    // Must be upper case, since infoKeyForVorbisName upper-cases its argument before the lookup.
    const char *name; // upper case
    const char *key;  // information-dictionary key
};

// For each key, the first row is the name written; the others are read and replaced.
constexpr VorbisName kNames[] = {
    {"TITLE", "title"},
    {"ARTIST", "artist"},
    {"ALBUM", "album"},
    {"TRACKNUMBER", "track number"},
    {"TRACK", "track number"},
    {"COPYRIGHT", "copyright"},
    {"COMPOSER", "composer"},
    {"COMMENT", "comments"},
    {"DESCRIPTION", "comments"},
    {"COMMENTS", "comments"},
    {"LYRICIST", "lyricist"},
    {"SUBTITLE", "subtitle"},
    {"GENRE", "genre"},
    {"DATE", "recorded date"},
    {"YEAR", "year"},
    {"ALBUMARTIST", "album artist"},
    {"ALBUM ARTIST", "album artist"},
    {"BAND", "album artist"},
    {"LABEL", "publisher"},
    {"ORGANIZATION", "publisher"},
    {"PUBLISHER", "publisher"},
    {"DISCNUMBER", "disc"},
    {"LYRICS", "lyrics"},
    {"UNSYNCEDLYRICS", "lyrics"},
    {"ENCODER", "encoding application"},
    {"ENCODEDBY", "encoding application"},
};

} // namespace

QString infoKeyForVorbisName(const QString &name)
{
    static const QHash<QString, QString> keys = [] {
        QHash<QString, QString> h;
        // A name may appear in only one row: insert replaces, so a later duplicate would win here
        // while the reverse table listed the name under both keys.
        for (const VorbisName &n : kNames)
            h.insert(QString::fromLatin1(n.name), QString::fromLatin1(n.key));
        return h;
    }();
    return keys.value(name.toUpper());
}

QStringList vorbisNamesForInfoKey(const QString &key)
{
    static const QHash<QString, QStringList> names = [] {
        QHash<QString, QStringList> h;
        // Appending keeps the row order, which puts the name to write first: "publisher" gives
        // LABEL, ORGANIZATION, PUBLISHER.
        for (const VorbisName &n : kNames)
            h[QString::fromLatin1(n.key)].append(QString::fromLatin1(n.name));
        return h;
    }();
    return names.value(key);
}

QString yearOfDate(const QString &date)
{
    const QString v = date.trimmed();
    // toInt gives 0 for text that is not a number, so "May 2019" and "0000" both give an empty
    // string.
    return v.size() >= 4 && v.left(4).toInt() > 0 ? v.left(4) : QString();
}

} // namespace tagmoor::media
