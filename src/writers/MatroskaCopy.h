#pragma once
// Matroska and WebM files stay Matroska: FFmpeg's Matroska muxer copies every
// stream, attachment, chapter and tag of the source into a temporary file
// beside the output, with the edited fields set as global tags (an empty
// value removes the tag), or without any global tag for a removal. The copy
// is checked (same streams, same length) before it takes the output's name.

#include <QList>
#include <QPair>
#include <QString>

namespace tagmoor::writers {

struct MatroskaEdit {
    QList<QPair<QString, QString>> tags; // FFmpeg metadata keys ("title", "ARTIST", ...)
    bool dropTags = false;               // a removal: no global tag survives
};

// Whether the file starts as an EBML (Matroska or WebM) file.
bool isMatroskaFile(const QString &path);

// The reason the copy could not be written, or an empty text once it stands at output.
QString writeMatroskaCopy(const QString &source, const QString &output, const MatroskaEdit &edit);

} // namespace tagmoor::writers
