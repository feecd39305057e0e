#pragma once
// What audio file services report for a file: the information dictionary
// (ordered: AIFF text chunks, RIFF INFO fields, FLAC/Vorbis comments, AU
// annotation, then the file's ID3 frames, later entries replacing earlier
// ones), the album artwork and the ID3 tag size. Reads tags, never audio.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

namespace tagmoor::media {

struct AudioInfo {
    bool recognised = false;                  // the file is an audio file we can read
    QList<QPair<QString, QString>> entries;   // dictionary keys ("title", "track number"...) in file order
    QByteArray artwork;                       // encoded picture bytes, empty when none
    std::optional<qint64> id3TagSize;         // bytes of the ID3v2 tag (or ID3 chunk)
    std::optional<double> durationSeconds;    // "approximate duration in seconds"
};

AudioInfo readAudioInfo(const QString &path);

// The dictionary key of an ID3v2.3 frame name ("TIT2" → "title"), empty when it has none.
QString infoKeyForId3Frame(const QString &frame);

} // namespace tagmoor::media
