#pragma once
// An export of an asset or a composition into a new file (AVAssetExportSession).
// Configure, then exportAsynchronously(): the work runs on a thread of its own
// and the completion is called there once status() is Completed, Failed or
// Cancelled. A failed or cancelled export leaves no file at the output path.
//
//   auto session = std::make_shared<ExportSession>(asset, kPresetPassthrough);
//   session->setOutputPath(path);
//   session->setOutputFileType(OutputFileType::AppleM4V);
//   session->setMetadata(items);
//   session->exportAsynchronously([session] { if (session->status() == ExportStatus::Completed) ...; });

#include "platform/export/Composition.h"
#include "platform/export/ExportPlan.h"
#include "platform/export/ExportTypes.h"
#include "platform/media/MediaAsset.h"
#include "platform/media/MetadataItem.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace tagmoor::media {

class ExportSession
{
public:
    ExportSession(std::shared_ptr<const MediaAsset> asset, QString presetName);
    ExportSession(std::shared_ptr<const MutableComposition> composition, QString presetName);
    // A source given by its path only.
    ExportSession(const QString &sourcePath, QString presetName);
    // Cancels a running export and waits for its thread (unless called from the completion).
    ~ExportSession();
    ExportSession(const ExportSession &) = delete;
    ExportSession &operator=(const ExportSession &) = delete;

    QString presetName() const { return m_preset; }
    void setOutputPath(const QString &path) { m_request.outputPath = path; }
    QString outputPath() const { return m_request.outputPath; }
    void setOutputFileType(OutputFileType type) { m_request.type = type; }
    OutputFileType outputFileType() const { return m_request.type; }
    // The output's whole metadata (an empty list writes none).
    void setMetadata(const MetadataItemList &items) { m_metadata = items; }
    const MetadataItemList &metadata() const { return m_metadata; }
    void setTimeRange(const MediaTimeRange &range) { m_request.timeRange = range; }
    void setAudioMix(const AudioMix &mix) { m_request.audioMix = mix; }
    // Movie box before the media data, so players can start before the download ends.
    void setShouldOptimizeForNetworkUse(bool on) { m_request.optimizeForNetworkUse = on; }
    void setKeepsSourceBrands(bool on) { m_request.keepSourceBrands = on; }
    // The source's XMP packet carried, its texts updated from the metadata list.
    void setKeepsXmp(bool on) { m_request.keepXmp = on; }

    // Starts the export once; later calls do nothing. completion may be empty.
    void exportAsynchronously(std::function<void()> completion);
    // Asks a running export to stop; it ends Cancelled. Before the start it ends Cancelled at once.
    void cancelExport();
    // Blocks until the export has ended and its completion has returned (true) or msecs
    // passed (false); -1 waits forever. Not to be called from the completion.
    bool waitUntilFinished(int msecs = -1) const;

    ExportStatus status() const { return m_status.load(); }
    // Failure or cancel text; empty otherwise.
    QString error() const;
    // 0..1
    float progress() const { return m_progress.load(); }
    // Items of the metadata list the output type had no place for, with the reason.
    QStringList skippedMetadata() const;
    // What of the source's metadata a completed output could not carry, each for the user.
    QStringList notes() const;

private:
    void run();
    std::shared_ptr<const MediaAsset> m_asset;
    QString m_preset;
    ExportRequest m_request;   // its preset is filled in when the export starts
    MetadataItemList m_metadata;

    std::atomic<ExportStatus> m_status{ExportStatus::Unknown};
    std::atomic<float> m_progress{0};
    std::atomic_bool m_cancel{false};
    std::atomic_bool m_started{false};
    mutable std::mutex m_mutex;
    // End-of-work signal, shared with the worker: the completion may destroy the session.
    struct Finish {
        std::mutex mutex;
        std::condition_variable finished;
        bool done = false;     // the completion has returned
    };
    std::shared_ptr<Finish> m_finish = std::make_shared<Finish>();
    QString m_error;
    QStringList m_skipped;
    QStringList m_notes;
    std::function<void()> m_completion;
    std::thread m_thread;
};

} // namespace tagmoor::media
