#pragma once
// The sort keys of the media table's records, made once per text: the folded
// texts of the Name, Type, Artist and Album columns and the size in bytes. A
// key is made again only when its record's text changed (an edit, a rename).

#include "library/MediaColumns.h"

#include <QHash>
#include <array>
#include <vector>

namespace tagmoor::library {

// The text rule's key: empty texts, then texts that begin with punctuation,
// then the others, each by their case- and diacritic-folded text.
struct TextSortKey {
    // The rank (0 empty, 1 begins with punctuation, 2 other) above the first
    // three UTF-16 units of the folded text: most comparisons end here.
    quint64 head = 0;
    QString folded;
    bool operator<(const TextSortKey &other) const
    {
        if (head != other.head)
            return head < other.head;
        return head != 0 && folded < other.folded;
    }
};

TextSortKey textSortKey(const QString &text);

class MediaSortKeys
{
public:
    // Makes every key of the record now (as it is handed over by an import).
    void add(const IKImageItem &record);
    // Forgets the keys of every record not in records.
    void keepOnly(const std::vector<IKImageItemPtr> &records);

    // The key of a text column (Name, Type, Artist, Album).
    const TextSortKey &text(const IKImageItem &record, MediaColumn column);
    // The Size column's text in bytes.
    uint64_t size(const IKImageItem &record);

private:
    template <class Key>
    struct Cached {
        bool made = false;
        QString source;  // the text the key was made from
        Key key{};
    };
    struct Entry {
        std::array<Cached<TextSortKey>, 4> texts;
        Cached<uint64_t> size;
    };

    QHash<const IKImageItem *, Entry> m_entries;
};

} // namespace tagmoor::library
