#pragma once
// What the audio writers put into files: the ID3 frames of the MP3 writer and
// the field rows shared by the export and native writers.

#include "writers/Id3TagWriter.h"
#include "writers/MetadataPlist.h"
#include "writers/PaneEdits.h"

#include <QImage>

namespace tagmoor::writers {

// Frames of every non-empty pane field in frame-table order, then the picture
// (JPEG or PNG) when the well shows artwork; dateText, when not null, stands
// in for the recorded date.
QList<Id3Frame> mp3FramesFromPane(const AudioPane &pane, const QImage &artwork, const QString &dateText = QString());

// Frames of the entry's non-empty texts (no picture, no keywords, no track number).
QList<Id3Frame> mp3FramesFromEntry(const MetadataEntry &entry);

// The frame ID of a pane field ("TIT2" for the title; "TRCK" for the album-artist field).
QByteArray id3FrameFor(AudioField field);

// The audio pane field a property-list key reloads ("Record Date" -> RecordDate);
// nullopt for keys the audio reload does not use.
std::optional<AudioField> audioFieldForEntryKey(const QString &key);
// The property-list key of a field ("Title", "Record Date", ...).
QString entryKeyFor(AudioField field);

} // namespace tagmoor::writers
