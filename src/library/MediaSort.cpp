/*
 * Orders the media list by one column. sortMediaList picks a key for the column and hands it to
 * sortByKey, which computes each key once, sorts pairs of key and record, and writes the records
 * back. For text columns the key settles case, accents, leading punctuation and empty texts. The
 * flag d means ascending for the other columns but is negated for texts.
 */
#include "library/MediaSort.h"

#include "model/ValueFormat.h"

#include <algorithm>
#include <cmath>

namespace tagmoor::library {

bool MediaSortFlags::flip(MediaColumn column)
{
    // Flags start false, so the first click on a column yields true, which lists names from Z to
    // A.
    bool &flag = m_flags[size_t(column)];
    flag = !flag;
    return flag;
}

QString foldedSortText(const QString &text)
{
    // ASCII text has nothing to decompose or strip: folding is lowering case.
    const bool ascii = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii) {
        QString folded = text;
        for (QChar &c : folded)
            if (c >= u'A' && c <= u'Z')
                c = QChar(c.unicode() + 32);
        return folded;
    }
    // Decomposition splits an accented letter into its base and a combining mark, and the loop
    // drops the mark: "É" becomes "E" and then folds to "e".
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing)
            folded.append(c);
    return folded.toCaseFolded();
}

namespace {

template <class Key>
void sortByKey(std::vector<IKImageItemPtr> &records, Key key, bool ascending)
{
    using K = decltype(key(*records.front()));
    std::vector<std::pair<K, IKImageItemPtr>> keyed;
    keyed.reserve(records.size());
    // The key is computed before the pointer is emptied: std::move is only a cast, and the move
    // itself happens inside emplace_back.
    for (IKImageItemPtr &r : records)
        keyed.emplace_back(key(*r), std::move(r));
    std::stable_sort(keyed.begin(), keyed.end(), [ascending](const auto &a, const auto &b) {
        // Descending swaps the operands instead of negating the result, so equal keys compare
        // false both ways and the stable sort keeps their order.
        return ascending ? a.first < b.first : b.first < a.first;
    });
    for (size_t i = 0; i < keyed.size(); ++i)
        records[i] = std::move(keyed[i].second);
}

struct TextKey {
    int rank = 0;  // 0 empty, 1 begins with punctuation, 2 other
    QString folded;
    bool operator<(const TextKey &o) const
    {
        if (rank != o.rank)
            return rank < o.rank;
        if (rank == 0)
            return false;
        return folded < o.folded;
    }
};

TextKey textKey(const QString &text)
{
    if (text.isEmpty())
        return {0, {}};
    // The rank comes from the first character of the unfolded text: "(Live)" gets 1 and "Abba" 2,
    // so ascending order is empty, "(Live)", "Abba". Symbols such as + or $ are not punctuation to
    // QChar and get 2.
    return {text.front().isPunct() ? 1 : 2, foldedSortText(text)};
}

QString sortText(const IKImageItem &r, MediaColumn column)
{
    switch (column) {
    case MediaColumn::Type: return r.fileType();
    case MediaColumn::Artist: return r.fileArist();
    case MediaColumn::Album: return r.fileAblumName();
    default: return r.fileName();
    }
}

} // namespace

void sortMediaList(std::vector<IKImageItemPtr> &records, MediaColumn column, bool d)
{
    if (records.empty())
        return;
    switch (column) {
    case MediaColumn::Name:
    case MediaColumn::Type:
    case MediaColumn::Artist:
    case MediaColumn::Album:
        // d true: descending texts, punctuation and empty texts last.
        sortByKey(records, [column](const IKImageItem &r) { return textKey(sortText(r, column)); }, !d);
        break;
    case MediaColumn::Size:
        sortByKey(records, [](const IKImageItem &r) { return sizeFormString(r.fileSize()); }, d);
        break;
    case MediaColumn::Time:
        sortByKey(records, [](const IKImageItem &r) {
            // NaN compares false with everything, which would break the ordering the sort
            // requires. As minus infinity, unknown durations come first when ascending and last
            // when descending.
            const double seconds = r.fileduration();
            return std::isnan(seconds) ? -HUGE_VAL : seconds;
        }, d);
        break;
    case MediaColumn::Date: {
        // Records without a date stay where they are; the dated ones are sorted among their places.
        std::vector<size_t> places;
        // With d true, the dates 5 May, none, 2 May give places 0 and 2 and end as 2 May, none, 5
        // May.
        std::vector<IKImageItemPtr> dated;
        for (size_t i = 0; i < records.size(); ++i) {
            if (records[i]->fileCreateDate().isValid()) {
                places.push_back(i);
                dated.push_back(records[i]);
            }
        }
        if (dated.empty())
            return;
        sortByKey(dated, [](const IKImageItem &r) { return r.fileCreateDate().toMSecsSinceEpoch(); }, d);
        for (size_t i = 0; i < places.size(); ++i)
            records[places[i]] = std::move(dated[i]);
        break;
    }
    }
}

} // namespace tagmoor::library
