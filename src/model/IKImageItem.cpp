/*
 * Gives new records the file type "Image" and derives from that text, compared case-sensitively,
 * how a browser should draw the item.
 */
#include "model/IKImageItem.h"

namespace tagmoor {

IKImageItem::IKImageItem()
    : m_fileType(QStringLiteral("Image"))
{
}

ImageRepresentationType IKImageItem::imageRepresentationType() const
{
    if (m_fileType == QLatin1String("Image"))
        return ImageRepresentationType::Path;
    if (m_fileType == QLatin1String("Movie"))
        return ImageRepresentationType::MoviePath;
    return ImageRepresentationType::QuickLookPath;
}

} // namespace tagmoor
