/*
 * Turns an export request into a media-layer session and runs it in the background. A plain
 * request exports the opened asset itself; dropping the sound or changing the speed first builds a
 * composition from the asset's first tracks. The session is configured, entered in a process-wide
 * list that owns it, and only then started. The caller gets a job holding a weak reference, so
 * progress and cancel reach the session without keeping it alive. When the session ends, its
 * status, error and notes are passed to the completion; a later start removes it from the list.
 */
#include "videotools/SessionVideoExporter.h"

#include "platform/Log.h"
#include "platform/export/Composition.h"
#include "platform/export/ExportSession.h"
#include "platform/media/MediaAsset.h"

#include <QMutex>
#include <QMutexLocker>
#include <list>

namespace tagmoor::videotools {

namespace {

QString presetName(ExportPreset preset)
{
    switch (preset) {
    case ExportPreset::Passthrough: return media::kPresetPassthrough;
    case ExportPreset::HighestQuality: return media::kPresetHighestQuality;
    case ExportPreset::MediumQuality: return media::kPresetMediumQuality;
    case ExportPreset::LowQuality: return media::kPresetLowQuality;
    case ExportPreset::AppleM4A: return media::kPresetAppleM4A;
    }
    // Reached only by a value outside the enum. The switch has no default, so a compiler that
    // checks enum switches can point out a preset added without a case.
    return media::kPresetPassthrough;
}

media::OutputFileType fileTypeOf(OutputFileType type)
{
    switch (type) {
    case OutputFileType::QuickTimeMovie: return media::OutputFileType::QuickTimeMovie;
    case OutputFileType::MPEG4: return media::OutputFileType::MPEG4;
    case OutputFileType::AppleM4V: return media::OutputFileType::AppleM4V;
    case OutputFileType::AppleM4A: return media::OutputFileType::AppleM4A;
    case OutputFileType::None: break;
    }
    return media::OutputFileType::None;
}

// Converts by number, not by name: both enums must keep the same numbering, so a change to one has
// to be made in the other.
ExportStatus statusOf(media::ExportStatus status)
{
    return ExportStatus(int(status));
}

// The source's first video track (and, unless dropped, its first audio
// track) over the whole duration, scaled to duration * timeScale.
std::shared_ptr<media::MutableComposition> compositionFor(const media::MediaAsset &asset,
                                                          const VideoExportRequest &request, QString *error)
{
    const QList<media::MediaTrack> video = asset.tracksWithMediaType(media::MediaType::Video);
    if (video.isEmpty()) {
        *error = QStringLiteral("the source has no video track");
        return nullptr;
    }
    auto composition = std::make_shared<media::MutableComposition>();
    const media::MediaTimeRange whole{media::MediaTime::zero(), asset.duration()};
    media::CompositionTrack *videoTrack = composition->addMutableTrack(media::MediaType::Video);
    if (!videoTrack->insertTimeRange(whole, media::SourceTrackRef::fromAsset(asset, video.first()),
                                     media::MediaTime::zero(), error))
        return nullptr;
    // Inserting the time range is separate from orientation, so the source track's transform is
    // set here to keep a rotated recording displayed as in the source.
    videoTrack->setPreferredTransform(video.first().preferredTransform);
    const QList<media::MediaTrack> audio = asset.tracksWithMediaType(media::MediaType::Audio);
    // A source without sound passes through here too and gives a composition with video alone, not
    // an error.
    if (!request.dropAudio && !audio.isEmpty()) {
        media::CompositionTrack *audioTrack = composition->addMutableTrack(media::MediaType::Audio);
        if (!audioTrack->insertTimeRange(whole, media::SourceTrackRef::fromAsset(asset, audio.first()),
                                         media::MediaTime::zero(), error))
            return nullptr;
    }
    // Scaling comes after both insertions so that picture and sound are stretched together. A 10 s
    // source with timeScale 0.5 ends up 5 s long, at double speed; with 2.0 it lasts 20 s.
    if (request.timeScale != 1.0)
        composition->scaleTimeRange(whole, media::multiply(asset.duration(), request.timeScale));
    return composition;
}

class SessionJob : public ExportJob
{
public:
    explicit SessionJob(std::weak_ptr<media::ExportSession> session) : m_session(std::move(session)) {}
    double progress() const override
    {
        const auto session = m_session.lock();
        // A session that is gone has already ended and been removed from the list, so it counts as
        // finished; cancel does nothing in that case.
        return session ? double(session->progress()) : 1.0;
    }
    void cancel() override
    {
        if (const auto session = m_session.lock())
            session->cancelExport();
    }

private:
    // Weak: a session must not be destroyed inside its own completion.
    std::weak_ptr<media::ExportSession> m_session;
};

// Sessions stay here until they have ended; dropping one joins its thread.
struct SessionList {
    QMutex mutex;
    std::list<std::shared_ptr<media::ExportSession>> sessions;

    // Adds a session and uses the occasion to drop those that have ended. Without a further call,
    // an ended session simply stays in the list.
    void add(std::shared_ptr<media::ExportSession> session)
    {
        // Declared outside the locked block so that it is destroyed after the lock is released;
        // joining threads under the mutex would hold up other callers of add.
        std::list<std::shared_ptr<media::ExportSession>> ended;
        {
            QMutexLocker lock(&mutex);
            for (auto it = sessions.begin(); it != sessions.end();) {
                const media::ExportStatus status = (*it)->status();
                const bool done = status == media::ExportStatus::Completed || status == media::ExportStatus::Failed
                    || status == media::ExportStatus::Cancelled;
                // The iterator steps on before splice moves its node to the other list;
                // incrementing it afterwards would continue in ended and skip the remaining
                // sessions.
                if (done)
                    ended.splice(ended.end(), sessions, it++);
                else
                    ++it;
            }
            sessions.push_back(std::move(session));
        }
        // ended is destroyed here, outside the lock (each joins its finished thread).
    }
};

// One list for the whole process, created on first use. It is destroyed at program exit, and
// sessions it still owns are released then.
SessionList &sessionList()
{
    static SessionList list;
    return list;
}

// Stands in when no session could be made, so that start still returns a job: it reports full
// progress and has nothing to cancel.
class FailedJob : public ExportJob
{
public:
    double progress() const override { return 1.0; }
    void cancel() override {}
};

} // namespace

std::shared_ptr<ExportJob> SessionVideoExporter::start(const VideoExportRequest &request, Completion completion)
{
    const std::shared_ptr<const media::MediaAsset> asset = media::MediaAsset::open(request.sourcePath);
    std::shared_ptr<media::ExportSession> session;
    const QString preset = presetName(request.preset);
    // The exact comparison is intended for the default 1.0, which means unchanged speed; any other
    // value, however close, goes through a composition.
    if (request.dropAudio || request.timeScale != 1.0) {
        QString error;
        const std::shared_ptr<media::MutableComposition> composition = compositionFor(*asset, request, &error);
        if (!composition) {
            completion({ExportStatus::Failed, error, {}});
            return std::make_shared<FailedJob>();
        }
        session = std::make_shared<media::ExportSession>(composition, preset);
        if (request.dropAudio) {
            // The sound is silenced as well as left out.
            const QList<media::MediaTrack> audio = asset->tracksWithMediaType(media::MediaType::Audio);
            if (!audio.isEmpty()) {
                media::AudioMix mix;
                media::AudioMixInputParameters parameters;
                parameters.trackID = audio.first().trackID;
                parameters.setVolume(0, media::MediaTime::zero());
                mix.inputParameters << parameters;
                session->setAudioMix(mix);
            }
        }
    } else {
        session = std::make_shared<media::ExportSession>(asset, preset);
    }
    session->setOutputPath(request.outputPath);
    session->setOutputFileType(fileTypeOf(request.fileType));
    session->setShouldOptimizeForNetworkUse(request.optimizeForNetworkUse);
    if (request.keepMetadata)
        session->setMetadata(asset->metadata());
    // The list must own the session before the export starts: the local reference ends with this
    // function and the returned job holds only a weak one.
    sessionList().add(session);
    // The completion runs on the session's thread, which the session's
    // destructor joins: the session outlives it, and a raw pointer keeps the
    // completion from ever holding (and dropping) the last reference.
    media::ExportSession *raw = session.get();
    session->exportAsynchronously([raw, completion = std::move(completion)] {
        completion({statusOf(raw->status()), raw->error(), raw->notes()});
    });
    return std::make_shared<SessionJob>(session);
}

} // namespace tagmoor::videotools
