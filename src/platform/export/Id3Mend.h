#pragma once
// Repairs what id3lib 3.8.3 writes wrongly into an ID3v2.3 tag at the start of
// a file: an empty UTF-16 description (comment, picture) gets no byte-order
// mark, which strict readers reject. The mark is added; the rest of the file is
// copied unchanged into a temporary file that replaces the original.

#include <QString>

namespace tagmoor::media {

// True when the tag is fine or was repaired; false (with error) when the file could not be rewritten.
// extraFrames (whole ID3v2.3 frames) are appended to the tag, which is created when the file has none.
bool mendId3Utf16(const QString &path, QString *error = nullptr, const QByteArray &extraFrames = {});

// The repaired tag bytes (header included) for a tag body; unchanged input gives an equal result.
QByteArray mendedId3Tag(const QByteArray &header, const QByteArray &body, bool *changed);

} // namespace tagmoor::media
