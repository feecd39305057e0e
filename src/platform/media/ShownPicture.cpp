/*
 * Chooses the picture index from a list of type numbers and reads that number from an item's
 * dictionary.
 */
#include "platform/media/ShownPicture.h"

#include <QVariantMap>

namespace tagmoor::media {

qsizetype shownPicture(const QList<int> &pictureTypes)
{
    const qsizetype front = pictureTypes.indexOf(kFrontCoverPictureType);
    return front >= 0 ? front : (pictureTypes.isEmpty() ? -1 : 0);
}

int pictureTypeOf(const MetadataItem &picture)
{
    if (picture.value.typeId() != QMetaType::QVariantMap)
        return -1;
    bool ok = false;
    // A missing key leaves ok false, so it yields -1, not 0.
    const int type = picture.value.toMap().value(QStringLiteral("picturetype")).toInt(&ok);
    return ok ? type : -1;
}

} // namespace tagmoor::media
