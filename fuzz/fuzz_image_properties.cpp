// libFuzzer target: image sources and their properties from arbitrary bytes, and an
// in-memory metadata rewrite of whatever opens.

#include "platform/image/ImageDestination.h"
#include "platform/image/ImageProperties.h"
#include "platform/image/ImageSource.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <cstddef>
#include <cstdint>

using namespace tagmoor::image;

// libFuzzer runs this once before the first input, and the static application object then stays
// alive across all of them.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv); // image format plugins
    QLoggingCategory::setFilterRules(QStringLiteral("tagmoor.*=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto source = ImageSource::createWithData(bytes);
    if (!source)
        return 0;
    const PropertyDictionary properties = source->copyPropertiesAtIndex(0);
    (void)PropertyValue(properties).displayText();
    auto destination = ImageDestination::createWithData(source->type(), source->count());
    if (!destination)
        return 0;
    // The changes differ in shape: a nested date, null in place of a whole group, and keywords as
    // one comma-separated string.
    PropertyDictionary changes;
    changes[kCGImagePropertyExifDictionary] = PropertyDictionary{{kCGImagePropertyExifDateTimeOriginal, "2019:05:04 10:00:00"}};
    changes[kCGImagePropertyGPSDictionary] = nullptr;
    changes[kCGImagePropertyIPTCDictionary] = PropertyDictionary{{kCGImagePropertyIPTCKeywords, "a, b"}};
    // The cap bounds the work per input. With 100 images the destination is created for 100 but
    // receives 64, so finalize also meets a count that was not filled.
    for (int i = 0; i < source->count() && i < 64; ++i)
        destination->addImageFromSource(*source, i, changes);
    // The result is ignored because a refused rewrite is acceptable here.
    destination->finalize();
    return 0;
}
