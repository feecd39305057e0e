#pragma once
// Conversions of a metadata item's value for writers: text, bytes, numbers and
// artwork bytes in a format every reader decodes (JPEG or PNG).

#include "platform/media/MetadataItem.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace tagmoor::media {

// Text of the value: text as is, numbers in decimal, dates as "yyyy-MM-ddTHH:mm:ss[+hhmm]",
// data decoded as UTF-8; a dictionary's "data" entry likewise.
QString itemText(const MetadataItem &item);
// Bytes of the value: data as is, a dictionary's "data" entry, text as UTF-8.
QByteArray itemBytes(const MetadataItem &item);
// True when the value is empty text, empty data or null.
bool itemIsEmpty(const MetadataItem &item);
// Integer value of a number or a decimal text; nullopt otherwise.
std::optional<qint64> itemInteger(const MetadataItem &item);

enum class PictureFormat { None, Jpeg, Png, Bmp };
// Format of encoded picture bytes by their signature.
PictureFormat pictureFormat(const QByteArray &data);
// JPEG and PNG stay as they are; any other picture Qt decodes (TIFF, BMP, WebP...)
// becomes PNG. Empty for bytes that are no picture.
QByteArray artworkAsJpegOrPng(const QByteArray &data, PictureFormat *format = nullptr);

// Four-character code of a key ("%A9nam" -> "\xA9nam"); empty unless it is exactly four bytes.
QByteArray fourCCFromKey(const QString &key);

} // namespace tagmoor::media
