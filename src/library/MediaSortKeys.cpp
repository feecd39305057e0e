/*
 * Makes and caches the folded text keys and byte sizes that sorting the media list compares. The
 * cache is a hash from a record's address to four text slots and one size slot. Lookups go through
 * cached, which makes a key again when the record's current text differs from the one the key was
 * made from, so an edit needs no notice. Records that leave the list keep their entries until
 * keepOnly drops them.
 */
#include "library/MediaSortKeys.h"

#include "library/MediaSort.h"
#include "model/ValueFormat.h"

#include <QSet>

namespace tagmoor::library {

namespace {

// Slot of a text column in an entry; the other columns use Name's.
size_t textSlot(MediaColumn column)
{
    switch (column) {
    case MediaColumn::Type: return 1;
    case MediaColumn::Artist: return 2;
    case MediaColumn::Album: return 3;
    default: return 0;
    }
}

const QString &columnText(const IKImageItem &r, size_t slot)
{
    switch (slot) {
    case 1: return r.fileType();
    case 2: return r.fileArist();
    case 3: return r.fileAblumName();
    default: return r.fileName();
    }
}

// A text unchanged since the key was made still shares the key's copy.
bool sameText(const QString &a, const QString &b)
{
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

template <class Key, class Make>
const Key &cached(auto &slot, const QString &text, Make make)
{
    if (!slot.made || !sameText(slot.source, text)) {
        slot.key = make(text);
        // Keeping the text shares its buffer, so the next sameText can succeed on the pointer
        // without comparing characters.
        slot.source = text;
        slot.made = true;
    }
    return slot.key;
}

} // namespace

TextSortKey textSortKey(const QString &text)
{
    if (text.isEmpty())
        return {};
    TextSortKey key;
    key.folded = foldedSortText(text);
    // The rank comes from the first character of the unfolded text and sits above 48 bits of
    // folded units: "Ab" folds to "ab" and gives 0x0002006100620000.
    key.head = quint64(text.front().isPunct() ? 1 : 2) << 48;
    // Units past the end count as 0, so a text sorts before its extensions.
    for (qsizetype i = 0; i < 3 && i < key.folded.size(); ++i)
        key.head |= quint64(key.folded[i].unicode()) << (32 - 16 * i);
    return key;
}

void MediaSortKeys::add(const IKImageItem &record)
{
    for (size_t slot = 0; slot < 4; ++slot)
        cached<TextSortKey>(m_entries[&record].texts[slot], columnText(record, slot), textSortKey);
    size(record);
}

void MediaSortKeys::keepOnly(const std::vector<IKImageItemPtr> &records)
{
    if (records.empty()) {
        m_entries.clear();
        return;
    }
    QSet<const IKImageItem *> kept;
    kept.reserve(qsizetype(records.size()));
    for (const IKImageItemPtr &r : records)
        kept.insert(r.get());
    m_entries.removeIf([&](const auto &it) { return !kept.contains(it.key()); });
}

const TextSortKey &MediaSortKeys::text(const IKImageItem &record, MediaColumn column)
{
    const size_t slot = textSlot(column);
    // The reference points into m_entries, where an insertion for another record may move the
    // entry, so take what is needed from it before asking for the next key.
    return cached<TextSortKey>(m_entries[&record].texts[slot], columnText(record, slot), textSortKey);
}

uint64_t MediaSortKeys::size(const IKImageItem &record)
{
    return cached<uint64_t>(m_entries[&record].size, record.fileSize(),
                            [](const QString &text) { return sizeFormString(text); });
}

} // namespace tagmoor::library
