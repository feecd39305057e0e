#pragma once
// The template property list ("templatefile.plist"): one flat dictionary of the
// edit panel's texts under their property keys ("Artist", "Make", "Latitude",
// ...), coordinates as signed numbers with their references. A template fills
// the edit panel or is written into photos like the panel's apply; its empty
// values leave the photo's own.

#include "photos/PhotoApply.h"
#include "photos/PhotoFields.h"
#include "photos/PhotoRewrite.h"
#include "platform/image/PropertyValue.h"

namespace tagmoor::photos {

// The template of the panel's texts: every key present, an empty field as an
// empty text (a coordinate that is no number too).
image::PropertyDictionary templateFromFields(const PhotoFields &fields);

// The texts a template sets: its non-empty values of the right type (texts;
// numbers or texts for the altitude; numbers for the coordinates, signed by their
// references). Other values are left out with a log line, and so is a coordinate
// without the other.
EditedPhotoFields fieldsFromTemplate(const image::PropertyDictionary &tmpl);

// Every field's text of an edit, empty where it sets none.
PhotoFields fieldsOf(const EditedPhotoFields &edited);

// The edit of a template import (texts checked by checkEditedPhotoFields): the
// panel's apply with the camera date as DateTimeDigitized, and no GPS group begun
// on a photo without one unless the template gives a position.
PhotoEdit templateEdit(const EditedPhotoFields &checked);

} // namespace tagmoor::photos
