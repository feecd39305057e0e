#pragma once
// Filling the audio and video detail panes from a record (the caller clears
// the first two change flags and keeps the old-value strings), the player's
// duration fill-in, and the choice of pane for a selected record.

#include "library/AudioPaneState.h"
#include "library/VideoPaneState.h"
#include "model/IKImageItem.h"

#include <functional>
#include <optional>

namespace tagmoor::library {

AudioPaneState ShowAudioViewWithItem(const IKImageItem &record);
VideoPaneState ShowVideoViewWithItem(const IKImageItem &record);

enum class PaneKind { None, Audio, Video };
// The pane for a record by its path's extension (audio table first).
PaneKind paneForRecord(const IKImageItem &record);

// The player of one pane. The first record a pane shows gets no duration
// fill-in; later ones without fileduratStr get theirs from the new player's asset.
class PanePlayer
{
public:
    using DurationSource = std::function<std::optional<double>(const QString &path)>;
    explicit PanePlayer(DurationSource durationOf);

    // Attaches a new player for record; returns true when the record's duration
    // was filled in (the caller then rewrites the duration line).
    bool attach(IKImageItem &record);
    bool hasPlayer() const { return m_hasPlayer; }
    QString path() const { return m_path; }

private:
    DurationSource m_durationOf;
    bool m_hasPlayer = false;
    QString m_path;
};

// The asset duration in seconds of a media file (nullopt when unknown).
std::optional<double> assetDurationSeconds(const QString &path);

// "Duration: %@" with the record's duration text.
QString durationLine(const IKImageItem &record);

} // namespace tagmoor::library
