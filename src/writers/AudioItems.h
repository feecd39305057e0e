#pragma once
// What the audio writers other than MP3 write: the export's metadata items
// (iTunes and common keys, carried over with the source's other items) and
// the same fields as a native tag edit, for files that stay in their format.

#include "model/Artwork.h"
#include "platform/media/MetadataItem.h"
#include "writers/MetadataPlist.h"
#include "writers/NativeTagWriter.h"
#include "writers/PaneEdits.h"

#include <QImage>

namespace tagmoor::writers {

struct AudioWrite {
    media::MetadataItemList items; // complete export list (carry-over included)
    NativeTagEdit edit;            // the same fields for a native write
};

// Save writer: basic rows while basicInfoChange, camera rows while
// cameraInfoChange, each with the change test; artwork when shown.
AudioWrite buildAudioSaveItems(const AudioPane &pane, const ChangeFlags &flags, const media::MetadataItemList &source,
                               const Artwork &artwork);
// Date setter: every row by the change test alone; the recorded date is dateText
// (written when it differs from the recorded date's old value).
AudioWrite buildAudioDateItems(const AudioPane &pane, const media::MetadataItemList &source, const Artwork &artwork,
                               const QString &dateText);
// Reload: the entry's texts that differ from the old values; no artwork.
AudioWrite buildAudioReloadItems(const MetadataEntry &entry, const AudioPane &pane,
                                 const media::MetadataItemList &source);

// FLAC writers: Vorbis comment fields.
// Save: change test only. Date setter: flags and change test, recorded date from dateText.
NativeTagEdit buildFlacSaveEdit(const AudioPane &pane, const Artwork &artwork);
NativeTagEdit buildFlacDateEdit(const AudioPane &pane, const ChangeFlags &flags, const Artwork &artwork,
                                const QString &dateText);
NativeTagEdit buildFlacReloadEdit(const MetadataEntry &entry, const AudioPane &pane);

} // namespace tagmoor::writers
