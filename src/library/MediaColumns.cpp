/*
 * Keeps the media table's columns in one static list, looks up a column by its identifier and
 * picks the record field that a cell shows.
 */
#include "library/MediaColumns.h"

namespace tagmoor::library {

const std::array<MediaColumnInfo, kMediaColumnCount> &mediaColumns()
{
    // The entries stand in the order of the MediaColumn enumerators, so the index from
    // mediaColumnIndex is also the enumerator's value; keep both orders the same.
    static const std::array<MediaColumnInfo, kMediaColumnCount> columns{{
        {MediaColumn::Name, "Name", "Media Name"},
        {MediaColumn::Size, "Size", "Media Size"},
        {MediaColumn::Time, "Time", "Media Length"},
        {MediaColumn::Type, "Type", "Media Kind"},
        {MediaColumn::Artist, "Artist", "Media Artist"},
        {MediaColumn::Album, "Album", "Media Album"},
        {MediaColumn::Date, "Date", "Media Created Date"},
    }};
    return columns;
}

int mediaColumnIndex(const QString &identifier)
{
    const auto &columns = mediaColumns();
    // The comparison is case-sensitive and uses the identifier, not the header title.
    for (int i = 0; i < kMediaColumnCount; ++i)
        if (identifier == QLatin1String(columns[size_t(i)].identifier))
            return i;
    return -1;
}

QString mediaCellText(const IKImageItem &r, MediaColumn column)
{
    QString text;
    switch (column) {
    case MediaColumn::Name: text = r.fileName(); break;
    case MediaColumn::Size: text = r.fileSize(); break;
    case MediaColumn::Time: text = r.fileduratStr(); break;
    case MediaColumn::Type: text = r.fileType(); break;
    case MediaColumn::Artist: text = r.fileArist(); break;
    case MediaColumn::Album: text = r.fileAblumName(); break;
    case MediaColumn::Date: text = r.fileCreateDateStr(); break;
    }
    // An absent field is null in Qt's sense; it is turned into an empty, non-null string so that
    // callers get one kind of blank.
    return text.isNull() ? QString(QLatin1String("")) : text;
}

} // namespace tagmoor::library
