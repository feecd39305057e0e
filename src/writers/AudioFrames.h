#pragma once
// What the audio writers put into files: the ID3 frames of the MP3 writer and
// the field rows shared by the export and native writers.

#include "model/Artwork.h"
#include "writers/Id3TagWriter.h"
#include "writers/MetadataPlist.h"
#include "writers/PaneEdits.h"

#include <QImage>

namespace tagmoor::writers {

// The frames a save replaces, in frame-table order: each field that passes
// the change test (an emptied field gives a frame with an empty text, which
// removes the source's frame), then the picture (JPEG or PNG) when artwork
// was dropped on the well. Every other frame of the source is carried over.
QList<Id3Frame> mp3FramesFromPane(const AudioPane &pane, const ChangeFlags &flags, const Artwork &artwork);

// The reload's frames: each entry text that differs from the file's own value
// (own: the pane as the file fills it), no picture.
QList<Id3Frame> mp3FramesFromEntry(const MetadataEntry &entry, const AudioPane &own);

// The frame ID of a pane field ("TIT2" for the title; "TRCK" for the album-artist field).
QByteArray id3FrameFor(AudioField field);

// The audio pane field a property-list key reloads ("Record Date" -> RecordDate);
// nullopt for keys the audio reload does not use.
std::optional<AudioField> audioFieldForEntryKey(const QString &key);
// The property-list key of a field ("Title", "Record Date", ...).
QString entryKeyFor(AudioField field);

} // namespace tagmoor::writers
