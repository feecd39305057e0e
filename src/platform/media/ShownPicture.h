#pragma once
// Which of a file's pictures stands for it: the first front cover (ID3 and
// FLAC picture type 3), else the first picture of any type.

#include "platform/media/MetadataItem.h"

#include <QList>

namespace tagmoor::media {

inline constexpr int kFrontCoverPictureType = 3;

// The index of the shown picture among pictures of these types, in file order; -1 when there is none.
qsizetype shownPicture(const QList<int> &pictureTypes);
// The picture type of an "id3/APIC" item's dictionary; -1 when it names none.
int pictureTypeOf(const MetadataItem &picture);

} // namespace tagmoor::media
