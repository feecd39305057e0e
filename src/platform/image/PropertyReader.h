#pragma once
// Builds the property dictionary of an image's first image from its Exiv2 metadata
// and the container's own header facts.

#include "platform/image/PropertyValue.h"

#include <QByteArray>
#include <QSize>

namespace Exiv2 {
class Image;
}

namespace tagmoor::image {

// image may be nullptr (a container that Exiv2 cannot read); pixelSize is used when
// neither Exiv2 nor the header gives the size.
PropertyDictionary readProperties(Exiv2::Image *image, const QByteArray &bytes, const QString &type,
                                  QSize pixelSize = {});

} // namespace tagmoor::image
