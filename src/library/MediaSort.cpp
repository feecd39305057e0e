#include "library/MediaSort.h"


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

template <class Entry>
void takeOrder(std::vector<IKImageItemPtr> &records, const std::vector<Entry> &order)
{
    std::vector<IKImageItemPtr> sorted;
    sorted.reserve(records.size());
    for (const Entry &e : order)
        sorted.push_back(std::move(records[e.index]));
    records = std::move(sorted);
}

// Stable sort by one value per record.
template <class Key>
void sortByKey(std::vector<IKImageItemPtr> &records, Key key, bool ascending)
{
    struct Entry {
        decltype(key(*records.front())) value;
        size_t index;
    };
    std::vector<Entry> order;
    order.reserve(records.size());
    for (size_t i = 0; i < records.size(); ++i)
        order.push_back({key(*records[i]), i});
    std::stable_sort(order.begin(), order.end(), [ascending](const Entry &a, const Entry &b) {
        return ascending ? a.value < b.value : b.value < a.value;
    });
    takeOrder(records, order);
}

// Stable sort by text keys, held in line (the head, then a view of the folded
// text) so that a comparison touches at most the two texts.
void sortByText(std::vector<IKImageItemPtr> &records, MediaColumn column, bool ascending, MediaSortKeys &keys)
{
    struct Entry {
        quint64 head;
        QStringView folded;  // the cached key's text, unchanged during the sort
        size_t index;
    };
    std::vector<Entry> order;
    order.reserve(records.size());
    for (size_t i = 0; i < records.size(); ++i) {
        const TextSortKey &k = keys.text(*records[i], column);
        order.push_back({k.head, QStringView(k.folded), i});
    }
    auto less = [](const Entry &a, const Entry &b) {
        if (a.head != b.head)
            return a.head < b.head;
        return a.head != 0 && a.folded.compare(b.folded) < 0;
    };
    std::stable_sort(order.begin(), order.end(),
                     [&](const Entry &a, const Entry &b) { return ascending ? less(a, b) : less(b, a); });
    takeOrder(records, order);
}

} // namespace

void sortMediaList(std::vector<IKImageItemPtr> &records, MediaColumn column, bool d)
{
    MediaSortKeys keys;
    sortMediaList(records, column, d, keys);
}

void sortMediaList(std::vector<IKImageItemPtr> &records, MediaColumn column, bool d, MediaSortKeys &keys)
{
    if (records.empty())
        return;
    switch (column) {
    case MediaColumn::Name:
    case MediaColumn::Type:
    case MediaColumn::Artist:
    case MediaColumn::Album:
        // d true: descending texts, punctuation and empty texts last.
        sortByText(records, column, !d, keys);
        break;
    case MediaColumn::Size:
        sortByKey(records, [&](const IKImageItem &r) { return keys.size(r); }, d);
        break;
    case MediaColumn::Time:
        sortByKey(records, [](const IKImageItem &r) {
            const double seconds = r.fileduration();
            return std::isnan(seconds) ? -HUGE_VAL : seconds;
        }, d);
        break;
    case MediaColumn::Date: {
        // Records without a date stay where they are; the dated ones are sorted among their places.
        std::vector<size_t> places;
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
