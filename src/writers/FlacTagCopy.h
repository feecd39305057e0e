#pragma once
// A FLAC copy written in one pass, instead of a copy that TagLib then rewrites:
// the source's bytes before the "fLaC" mark (an ID3v2 tag), its metadata
// blocks with the Vorbis comments edited, and its audio frames (and an ID3v1
// tag) copied unchanged. The blocks lie as a TagLib save leaves them: the
// comments before the first picture (a new cover replaces every picture and
// comes last), the padding gathered into one last block of TagLib's size.

#include "writers/NativeTagWriter.h"

#include <QString>

namespace tagmoor::writers {

enum class FlacCopyResult { Written, Failed, NotFlac };

// Writes source with the edit applied into copy, an existing file whose
// contents it replaces. Failed (error set) when the source's blocks cannot be read
// or the copy cannot be written; NotFlac when the source has no "fLaC" mark.
// The placeholders of carried are left for carried.restore().
FlacCopyResult writeFlacTagCopy(const QString &source, const QString &copy, const NativeTagEdit &edit,
                                const CarriedTagBytes &carried, QString *error);

} // namespace tagmoor::writers
