#pragma once
// The check an export passes before it takes its output's name: the output
// holds the same kinds of streams as the source (as many video and audio
// streams) and lasts as long, within one frame.

#include <QString>

#include <optional>

namespace tagmoor::writers {

// Why output does not match source; nullopt when it does, or when the source
// itself cannot be read as media (nothing to compare against).
std::optional<QString> outputMismatch(const QString &source, const QString &output);
// The same for a copy whose tags alone were rewritten: besides, each audio
// stream keeps the source's codec, sample rate and channels. An MP3 copy holds
// the source's audio bytes between its tags: as many, the same at both ends. A
// FLAC copy holds the source's STREAMINFO and audio frames byte for byte; a
// FLAC source whose metadata blocks cannot be read fails.
std::optional<QString> retaggedMismatch(const QString &source, const QString &output);

} // namespace tagmoor::writers
