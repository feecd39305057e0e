/*
 * Runs one export from request to finished file. A direct plan is rewritten straight into a
 * temporary output; when the plan is not direct or that rewrite fails, FFmpeg remuxes or encodes
 * instead. For ISO types FFmpeg writes to a second temporary file, which the ISO rewriter then
 * turns into the output with the metadata. The cancel flag is passed into or polled by the long
 * steps, and every failure or cancellation before commit() returns without committing the output.
 */
#include "platform/export/ExportPipeline.h"

#include "platform/Log.h"
#include "platform/NativeFile.h"
#include "platform/export/EncoderPool.h"
#include "platform/export/FfmpegCommand.h"
#include "platform/export/FfmpegRunner.h"
#include "platform/export/IsoRewriter.h"
#include "platform/export/OutputFormat.h"
#include "platform/export/SourceProbe.h"
#include "platform/export/TemporaryOutput.h"

#include <QFileInfo>

namespace tagmoor::media {

namespace {

ExportOutcome failed(const QString &error)
{
    return {ExportStatus::Failed, error, {}, {}};
}

ExportOutcome cancelled()
{
    return {ExportStatus::Cancelled, QStringLiteral("The export was cancelled."), {}, {}};
}

} // namespace

ExportOutcome runExport(const ExportRequest &r, const MetadataItemList &metadata, const std::atomic_bool &cancel,
                        const std::function<void(double)> &progress)
{
    if (r.outputPath.isEmpty())
        return failed(QStringLiteral("No output path was set."));
    if (pathStatus(r.outputPath).exists)
        return failed(QStringLiteral("A file already exists at the output path."));
    QString error;
    const std::optional<ExportPlan> plan = planExport(r, &error);
    if (!plan)
        return failed(error);
    if (cancel.load())
        return cancelled();

    // Made only after planning succeeds, so a refused request creates no temporary file.
    TemporaryOutput output(r.outputPath);
    if (!output.isValid())
        return failed(output.error());

    ExportOutcome outcome{ExportStatus::Completed, {}, {}, {}};
    IsoRewriteOptions rewrite;
    rewrite.type = r.type;
    rewrite.metadata = metadata;
    rewrite.movieBoxFirst = r.optimizeForNetworkUse;
    rewrite.keepSourceBrands = r.keepSourceBrands;
    rewrite.carrySourceMetadata = r.keepXmp;
    rewrite.videoTransform = plan->videoTransform;

    bool done = false;
    if (plan->direct) {
        rewrite.progress = [&](double f) {
            if (progress)
                progress(f);
            // The progress callback doubles as the cancel poll: false tells the rewriter to stop.
            return !cancel.load();
        };
        const IsoRewriteResult res = rewriteIsoFile(plan->directSource, output.path(), rewrite);
        if (res.cancelled)
            return cancelled();
        // A movie box our rewriter refuses may still remux (libavformat is more lenient).
        if (!res.ok)
            qCWarning(lcExport) << "pass-through rewrite failed, remuxing instead:" << res.error;
        outcome.skippedItems = res.skippedItems;
        outcome.notes = res.notes;
        // A failed rewrite leaves done false, so the FFmpeg branch runs; for ISO types its own
        // rewrite then replaces the skipped items and notes set here.
        done = res.ok;
    }
    if (!done) {
        // Remux or encode into an intermediate file, then give it our ftyp and metadata.
        const bool iso = isIsoMediaType(r.type);
        // Declared outside the inner block because the rewrite at the end still reads this file
        // after FFmpeg has finished.
        std::optional<TemporaryOutput> intermediate;
        if (iso) {
            intermediate.emplace(r.outputPath);
            if (!intermediate->isValid())
                return failed(intermediate->error());
        }
        const QString encodeTarget = iso ? intermediate->path() : output.path();
        // A single track that is not copied makes the whole run count as an encode.
        bool encodes = false;
        for (const PlannedTrack &t : plan->tracks)
            encodes = encodes || !t.copy;
        EncoderPool &pool = EncoderPool::instance();
        const int threads = encodes ? pool.threadsPerJob() : 1;
        // A plain remux takes no tokens and never waits. An encode may block here until other
        // exports give theirs back, so the cancel flag goes along to end the wait.
        std::optional<EncoderPool::Lease> lease;
        if (encodes) {
            lease.emplace(pool, threads, cancel);
            if (!lease->acquired())
                return cancelled();
        }
        // With a rewrite to follow, FFmpeg fills the first 90 percent: halfway through it reports
        // 0.5 * 0.9 = 0.45, and halfway through the rewrite 0.9 + 0.5 * 0.1 = 0.95.
        const double share = iso ? 0.9 : 1.0;
        const FfmpegRunResult run = runFfmpeg(ffmpegArguments(*plan, r, encodeTarget, threads, metadata),
                                              plan->outputDuration, cancel, [&](double f) {
                                                  if (progress)
                                                      progress(f * share);
                                              });
        // Returned before probing and rewriting, which encode nothing, so a waiting export can
        // start sooner.
        lease.reset();
        if (run.cancelled)
            return cancelled();
        if (!run.ok)
            return failed(run.error);
        // A source whose track lists no samples (a cut-short sample table) remuxes to a file without streams.
        const ProbedSource made = probeSource(encodeTarget);
        // Only audio and video count, so a result holding just other kinds of stream is refused as
        // well.
        if (made.streamsOf(MediaType::Audio).isEmpty() && made.streamsOf(MediaType::Video).isEmpty())
            return failed(QStringLiteral("The source holds no media data that could be exported."));
        if (iso) {
            // The remuxed file's own boxes are no source to carry; the original's file-level ones are.
            rewrite.carrySourceMetadata = false;
            // A composition can draw on several files, so file-level boxes are carried only for an
            // export from a single source path.
            if (r.keepXmp && !r.composition && looksLikeIsoMedia(r.sourcePath))
                rewrite.carriedBoxesSource = r.sourcePath;
            rewrite.progress = [&](double f) {
                if (progress)
                    progress(share + f * (1 - share));
                return !cancel.load();
            };
            const IsoRewriteResult res = rewriteIsoFile(intermediate->path(), output.path(), rewrite);
            if (res.cancelled)
                return cancelled();
            if (!res.ok)
                return failed(res.error);
            outcome.skippedItems = res.skippedItems;
            outcome.notes = res.notes;
        }
    }
    // The last point where cancelling has an effect; once commit() succeeds the outcome is
    // Completed even if the flag is set meanwhile.
    if (cancel.load())
        return cancelled();
    if (!output.commit())
        return failed(output.error());
    if (progress)
        progress(1.0);
    return outcome;
}

} // namespace tagmoor::media
