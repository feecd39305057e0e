#pragma once
// The audio date setters' write: a copy of the source in its own format in
// which only the recording date changed (every other tag, picture and stream
// carried over), with the date as the copy's file dates.

#include "writers/WriterEnvironment.h"

#include <QString>

namespace tagmoor::writers {

// False (error set) when the copy could not be written; nothing is then left at output.
bool writeDateOnlyCopy(WriterEnvironment &env, const QString &source, const QString &output, const QString &dateText,
                       QString *error = nullptr);

} // namespace tagmoor::writers
