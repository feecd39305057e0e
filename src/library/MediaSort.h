#pragma once
// Sorting the media list by a column, with one direction flag per column.

#include "library/MediaColumns.h"
#include "library/MediaSortKeys.h"

#include <array>
#include <vector>

namespace tagmoor::library {

// Seven independent flags, false at start; a header click flips its column's.
class MediaSortFlags
{
public:
    // Flips the column's flag and returns its new value.
    bool flip(MediaColumn column);
    bool flag(MediaColumn column) const { return m_flags[size_t(column)]; }

private:
    std::array<bool, kMediaColumnCount> m_flags{};
};

// Sorts records by the column's rule with flag d:
// - texts (Name, Type, Artist, Album): d true gives Z to A, then texts that
//   begin with punctuation, then empty ones; d false the exact reverse. Texts
//   compare ignoring case and diacritics.
// - Size, Time: ascending when d is true, descending when false.
// - Date: oldest first when d is true; records without a date keep their places.
void sortMediaList(std::vector<IKImageItemPtr> &records, MediaColumn column, bool d);
// The same with keys kept from earlier sorts (made where missing or stale).
void sortMediaList(std::vector<IKImageItemPtr> &records, MediaColumn column, bool d, MediaSortKeys &keys);

// The text-rule key: case- and diacritic-folded text.
QString foldedSortText(const QString &text);

} // namespace tagmoor::library
