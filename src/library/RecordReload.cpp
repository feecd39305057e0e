// A record read again from its file after a command changed or moved the
// file: the new values go into the same record object, so that the lists
// sharing it, the table's selection and the pending edits keep pointing at it.
#include "library/MediaLibrary.h"

#include "library/AudioMetadataReader.h"
#include "library/VideoMetadataReader.h"
#include "model/FileTypes.h"
#include "platform/SourceFile.h"

namespace tagmoor::library {

namespace {

// The file's record, or null when path is no readable audio or video file.
IKImageItemPtr readAgain(const QString &path, const MediaSources &sources)
{
    if (!sourceFileProblem(path).isEmpty())
        return nullptr;
    switch (mediaKindOfPath(path)) {
    case MediaKind::Audio: return AudioMetadataReader(sources).read(path);
    case MediaKind::Video: return VideoMetadataReader(sources).read(path, ImportMode::SingleFile);
    case MediaKind::Other: break;
    }
    return nullptr;
}

} // namespace

bool MediaLibrary::reloadRecord(const IKImageItemPtr &record, bool keepPaneEdits)
{
    if (!record)
        return false;
    const IKImageItemPtr fresh = readAgain(record->filePath(), m_sources);
    if (!fresh) {
        m_model.recordChanged(record.get());
        return false;
    }
    // What no file holds stays: the camera link, and a picture dropped on the
    // well that is still an unsaved edit.
    fresh->setCameraItem(record->cameraItem());
    if (keepPaneEdits)
        fresh->setFileImage(record->fileImage());
    *record = *fresh;
    // A single-file read carries the technical lines a folder scan left out.
    m_scannedVideos.remove(record.get());
    m_model.recordChanged(record.get());
    m_model.thumbnailReady(record.get());

    if (m_shownRecord.lock() != record)
        return true;
    if (m_shown == PaneKind::Audio) {
        if (!keepPaneEdits) {
            ShowAudioViewWithItem(record);
            return true;
        }
        const AudioPaneState filled = library::ShowAudioViewWithItem(*record);
        copyPaneLines(filled, m_audioPane);
        m_audioPane.playerPath = filled.playerPath;
        emit paneLinesChanged(PaneKind::Audio);
    } else if (m_shown == PaneKind::Video) {
        if (!keepPaneEdits) {
            ShowVideoViewWithItem(record);
            return true;
        }
        const VideoPaneState filled = library::ShowVideoViewWithItem(*record);
        copyPaneLines(filled, m_videoPane);
        m_videoPane.playerPath = filled.playerPath;
        emit paneLinesChanged(PaneKind::Video);
    }
    return true;
}

} // namespace tagmoor::library
