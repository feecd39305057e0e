#pragma once
// Conversions of metadata item values into record fields: text, keywords and
// artwork pictures.

#include "model/IKImageItem.h"
#include "platform/media/MetadataItem.h"

#include <QImage>
#include <optional>

namespace tagmoor::library {

// A value as text: text unchanged, a number or date in its text form.
QString valueAsText(const media::MetadataItem &item);

// Keyword rule: text as is, raw bytes decoded as UTF-8, anything else nothing.
std::optional<QString> keywordsFromValue(const media::MetadataItem &item);

// Artwork rule for "id3/APIC": std::nullopt when the value is ignored; otherwise
// the picture, which is null when the bytes are no picture (that clears
// the artwork).
std::optional<Artwork> artworkFromID3Picture(const media::MetadataItem &item);

// "itsk/covr": the picture of the value's bytes; std::nullopt when the
// value holds no bytes or they are no picture (the field then stays).
std::optional<Artwork> pictureFromValueBytes(const media::MetadataItem &item);

// Picture bytes (any format Qt reads) kept encoded; null when they are none.
Artwork decodePicture(const QByteArray &bytes);

} // namespace tagmoor::library
