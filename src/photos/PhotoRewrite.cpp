/*
 * Copies a photo's images into a new file with changed properties, falling back to a TIFF copy.
 * The properties are computed once, from image 0, and then go to each image of the file. The main
 * path builds the whole output before it asks the planner for a name, while the TIFF path needs
 * the name first. Each exit fills the status, and either the output path or the error, that the
 * caller reads.
 */
#include "photos/PhotoRewrite.h"

#include "model/FileTypes.h"
#include "platform/Log.h"
#include "platform/image/ImageDestination.h"
#include "platform/image/ImageSource.h"
#include "platform/image/ImageTypes.h"
#include "writers/OutputPathPlanner.h"

#include <QFileInfo>

namespace tagmoor::photos {

using namespace image;

QString tiffFallbackName(const QString &fileName)
{
    // Just the last suffix is replaced: "a.b.NEF" gives "a.b.tif". For ".NEF" the base is empty,
    // so the full name is kept and the result is ".NEF.tif".
    const QString base = QFileInfo(fileName).completeBaseName();
    return (base.isEmpty() ? fileName : base) + QStringLiteral(".tif");
}

RewriteResult rewritePhoto(const QString &sourcePath, const QString &fileName, const PhotoEdit &edit,
                           writers::OutputPathPlanner &planner)
{
    RewriteResult result;
    const auto source = ImageSource::createWithFile(sourcePath);
    // The result still has its default status here, Unreadable, and no error text.
    if (!source) {
        qCInfo(lcImage) << "skipped, no readable image:" << sourcePath;
        return result;
    }
    const PropertyDictionary own = source->copyPropertiesAtIndex(0);
    const PropertyDictionary given = edit.imageProperties ? edit.imageProperties(own) : PropertyDictionary();

    if (auto destination = ImageDestination::createWithData(source->type(), source->count())) {
        if (!edit.containerProperties.empty())
            destination->setProperties(edit.containerProperties);
        for (int index = 0; index < source->count(); ++index)
            destination->addImageFromSource(*source, index, given);
        // Finalizing comes before claim, so a photo that cannot be encoded takes no output name
        // from the planner.
        if (!destination->finalize()) {
            qCWarning(lcImage) << "CGImageDestinationFinalize failed" << sourcePath << destination->errorString();
            result.status = RewriteStatus::Failed;
            result.error = destination->errorString();
            return result;
        }
        const QString output = planner.claim(sourcePath, fileName);
        if (!destination->writeToFile(output)) {
            result.status = RewriteStatus::Failed;
            result.error = destination->errorString();
            return result;
        }
        result.status = RewriteStatus::Written;
        result.output = output;
        return result;
    }

    // The fallback is chosen by the extension of sourcePath, not by the type the source reports; a
    // negative result ends here with no name claimed.
    if (GetImageType(pathExtension(sourcePath)) < 0) {
        result.status = RewriteStatus::Unwritable;
        result.error = QStringLiteral("photos of type %1 cannot be written").arg(source->type());
        return result;
    }
    // A raw that cannot be rewritten: its pixels as a TIFF, under a TIFF name.
    const QString output = planner.claim(sourcePath, tiffFallbackName(fileName));
    // This destination is created on its path, so the name has to be claimed beforehand, unlike in
    // the main path.
    auto tiff = ImageDestination::createWithUrl(output, ImageType::Tiff, 1);
    if (!tiff) {
        result.status = RewriteStatus::Unwritable;
        result.error = QStringLiteral("no TIFF can be made of %1").arg(source->type());
        return result;
    }
    PropertyDictionary fallback = given;
    if (!edit.containerProperties.empty())
        tiff->setProperties(edit.containerProperties);
    for (int index = 0; index < source->count(); ++index)
        tiff->addImageFromSource(*source, index, fallback);
    if (!tiff->finalize()) {
        qCWarning(lcImage) << "CGImageDestinationFinalize failed" << sourcePath << tiff->errorString();
        result.status = RewriteStatus::Failed;
        result.error = QStringLiteral("the TIFF copy failed: %1").arg(tiff->errorString());
        return result;
    }
    result.status = RewriteStatus::WrittenAsTiff;
    result.output = output;
    return result;
}

} // namespace tagmoor::photos
