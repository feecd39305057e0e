#pragma once
// A copy of an audio file in its own format, written with the edit by the tag
// writer into a temporary file beside the output, checked against the
// source's sound (retaggedMismatch) and only then renamed into place.

#include "writers/NativeTagWriter.h"
#include "writers/WriterEnvironment.h"

#include <QString>

namespace tagmoor::writers {

// The copy of source at output with the edit applied (or every tag stripped);
// the reason when nothing could be written, else empty.
QString nativeTagCopy(WriterEnvironment &env, const QString &source, const QString &output, const NativeTagEdit &edit,
                      bool strip);

} // namespace tagmoor::writers
