#pragma once
// The seven columns of the media table: identifiers, header titles, cell texts.

#include "model/IKImageItem.h"

#include <QString>
#include <array>

namespace tagmoor::library {

enum class MediaColumn { Name, Size, Time, Type, Artist, Album, Date };
inline constexpr int kMediaColumnCount = 7;

struct MediaColumnInfo {
    MediaColumn column;
    const char *identifier;  // "Name", "Size", ...
    const char *title;       // "Media Name", ...
};

const std::array<MediaColumnInfo, kMediaColumnCount> &mediaColumns();
// The column of an identifier, or -1.
int mediaColumnIndex(const QString &identifier);

// The cell text: the column's field, or the empty text when absent.
QString mediaCellText(const IKImageItem &record, MediaColumn column);

} // namespace tagmoor::library
