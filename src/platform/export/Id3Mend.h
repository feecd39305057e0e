#pragma once
// Repairs what id3lib 3.8.3 writes wrongly into an ID3v2.3 tag: an empty
// UTF-16 description (comment, picture) gets no byte-order mark, which strict
// readers reject. The mark is added.

#include <QByteArray>

namespace tagmoor::media {

// The tag id3lib rendered (empty: none), repaired, with extraFrames (whole ID3v2.3 frames)
// appended; a tag is made for the extra frames when there is none. Empty: no tag at all.
QByteArray mendedId3Tag(const QByteArray &rendered, const QByteArray &extraFrames);

// The repaired tag bytes (header included) for a tag body; unchanged input gives an equal result.
QByteArray mendedId3Tag(const QByteArray &header, const QByteArray &body, bool *changed);

} // namespace tagmoor::media
