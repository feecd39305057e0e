#pragma once
// Vorbis comment names (also RIFF-style "Name=value" notes) and the audio
// information-dictionary keys they stand for, in both directions, from one table.
// "recorded date" is DATE and "year" is YEAR; a file without YEAR reads its
// release year from the first four digits of DATE (see yearOfDate).

#include <QString>
#include <QStringList>

namespace tagmoor::media {

// The dictionary key of a Vorbis comment name (any letter case), empty when it has none.
QString infoKeyForVorbisName(const QString &name);

// The Vorbis names read as key, the one written first; empty for a key without a Vorbis field.
QStringList vorbisNamesForInfoKey(const QString &key);

// The year a date text begins with ("2019:05:04 ..." -> "2019"), empty when it begins with none.
QString yearOfDate(const QString &date);

} // namespace tagmoor::media
