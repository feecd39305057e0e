/*
 * Carries out the video actions: save, reload, sidecar write, date setting, removal and plain MXF
 * copy. An export builds its item list from the opened asset, picks the output type and starts the
 * exporter, whose callback sets the file dates and reports to the tracker. Matroska saves and
 * removals run on a thread of their own instead, and the MXF copy runs directly in the call.
 * Background work is bracketed by the tracker's begin() and finish(), with the success or failure
 * report in between.
 */
#include "writers/VideoWriter.h"

#include "platform/FileDates.h"
#include "platform/Log.h"
#include "platform/media/MediaAsset.h"
#include "model/DateText.h"
#include "writers/DateItems.h"
#include "writers/DatePlacement.h"
#include "writers/Exporter.h"
#include "writers/OutputDateRule.h"
#include "writers/SafeFileOps.h"
#include "writers/VideoItems.h"
#include "writers/WriteTracker.h"

#include <QFileInfo>

#include <thread>

namespace tagmoor::writers {

void VideoWriter::exportWithDateRule(const QString &source, const QString &output, const media::MetadataItemList &items,
                                     media::OutputFileType type, const QString &createdText, const QString &oldCreated)
{
    // Read before the export starts and captured by value, so outputDates works with the dates the
    // source had at that moment.
    const FileDatePair sourceDates = readFileDates(m_env.fileDates, source);
    WriterEnvironment &env = m_env;
    // Comes before start() so that the finish() in the callback cannot run ahead of it.
    env.tracker.begin();
    // The texts and dates are copied because the callback may run after this function has
    // returned. The environment is held by reference and must live until finish() has been called.
    env.exporter.start({source, output, items, type}, [&env, source, output, sourceDates, createdText, oldCreated](
                                                          const ExportOutcome &outcome) {
        // A failed export leaves nothing: a plain copy would hold what the user changed or removed.
        if (outcome.completed()) {
            // The dates are set before reveal(), so the file already has them when it is shown.
            applyFileDates(env.fileDates, output, outputDates(createdText, oldCreated, sourceDates));
            env.tracker.reveal(output);
        } else {
            env.tracker.fail(source, output, failureReason(outcome));
        }
        // Reached after success and failure alike, which keeps begin() and finish() paired.
        env.tracker.finish();
    });
}

void VideoWriter::writeMatroska(const IKImageItem &item, const QString &output, const MatroskaEdit &edit,
                                const QString &createdText, const QString &oldCreated)
{
    const QString source = item.filePath();
    const FileDatePair sourceDates = readFileDates(m_env.fileDates, source);
    WriterEnvironment &env = m_env;
    env.tracker.begin();
    // The copy blocks, so it gets its own thread. Nothing joins that thread: the outcome is known
    // only through the tracker, whose calls after begin() come from there and not from the
    // caller's thread.
    std::thread([&env, source, output, edit, sourceDates, createdText, oldCreated] {
        const QString failure = writeMatroskaCopy(source, output, edit);
        // writeMatroskaCopy returns the reason of a failure as text; an empty text means success.
        if (failure.isEmpty()) {
            applyFileDates(env.fileDates, output, outputDates(createdText, oldCreated, sourceDates));
            env.tracker.reveal(output);
        } else {
            env.tracker.fail(source, output, failure);
        }
        env.tracker.finish();
    }).detach();
}

void VideoWriter::SaveChangedVideoExifDateAction(const IKImageItem &item, const QString &output, const SaveInputs &inputs)
{
    // Has to be decided before the asset is opened, since Matroska edits are not built from media
    // items.
    if (isMatroskaFile(item.filePath())) {
        QStringList unwritten;
        const auto tags = matroskaTagsFromPane(inputs.video, inputs.flags, &unwritten);
        // The note only informs: the fields that do have a tag are still written. An edited place,
        // for example, names latitude and longitude here while a changed title goes into the copy.
        if (!unwritten.isEmpty())
            m_env.tracker.note(item.filePath(), QStringLiteral("Matroska files hold no %1").arg(unwritten.join(QStringLiteral(", "))));
        writeMatroska(item, output, {tags, false}, inputs.video[VideoField::CreatedDate],
                      inputs.video.oldValue(VideoField::CreatedDate));
        return;
    }
    const auto asset = media::MediaAsset::open(item.filePath());
    // The source's metadata serves twice in the builder: it decides the form of the location and
    // supplies the items to carry over.
    const VideoWrite write = buildVideoSaveItems(inputs.video, inputs.flags, asset->metadata(), item.fileImage());
    exportWithDateRule(item.filePath(), output, write.items, videoSaveOutputType(item.filePath(), output, write.quickTime),
                       inputs.video[VideoField::CreatedDate], inputs.video.oldValue(VideoField::CreatedDate));
}

void VideoWriter::ReloadChangedVideoExifDateAction(const IKImageItem &item, const MetadataEntry &entry,
                                                   const QString &output, const VideoPane &pane)
{
    if (isMatroskaFile(item.filePath())) {
        // Reported before any begin(), so no finish() belongs to this failure.
        m_env.tracker.fail(item.filePath(), output, QStringLiteral("a property list cannot be reloaded into a Matroska file"));
        return;
    }
    const auto asset = media::MediaAsset::open(item.filePath());
    const VideoWrite write = buildVideoReloadItems(entry, pane, asset->metadata());
    const auto type = videoSaveOutputType(item.filePath(), output, write.quickTime);
    // The new creation date comes from the entry, empty if it has none, while the old one comes
    // from the pane; outputDates receives both.
    exportWithDateRule(item.filePath(), output, write.items, type, entry.textOrEmpty(QStringLiteral("Created Date")),
                       pane.oldValue(VideoField::CreatedDate));
}

void VideoWriter::SaveChangedVideoExifWith(const QString &sourcePath, const QString &storageFolder, const QString &title,
                                           const QString &altitude, const QString &latitude, const QString &longitude,
                                           const QDateTime &date)
{
    // The output keeps the source's file name in the storage folder, so the finished file can
    // later be moved over the source.
    const QString output = storageFolder + QLatin1Char('/') + QFileInfo(sourcePath).fileName();
    const FileDatePair sourceDates = readFileDates(m_env.fileDates, sourcePath);
    const auto asset = media::MediaAsset::open(sourcePath);
    const VideoWrite write = buildVideoSidecarItems(title, date, altitude, latitude, longitude, asset->metadata());
    const auto type = videoSaveOutputType(sourcePath, output, write.quickTime);
    WriterEnvironment &env = m_env;
    env.tracker.begin();
    env.exporter.start({sourcePath, output, write.items, type}, [&env, sourcePath, output, sourceDates, date](
                                                                     const ExportOutcome &outcome) {
        if (outcome.completed()) {
            // A valid date becomes both dates of the file, without the outputDates rule of the
            // other exports. An invalid one keeps the dates read from the source before the
            // export.
            const FileDatePair dates = date.isValid() ? FileDatePair{date, date} : sourceDates;
            applyFileDates(env.fileDates, output, dates);
            // The new file takes the source's place; a failed move leaves the source as it was.
            if (output != sourcePath && !moveReplacing(output, sourcePath))
                env.tracker.fail(sourcePath, output, QStringLiteral("the new file could not replace the source"));
        } else {
            env.tracker.fail(sourcePath, output, failureReason(outcome));
        }
        env.tracker.finish();
    });
}

void VideoWriter::SetVideoFileWithFilePath(const QString &sourcePath, const QString &output, const QString &dateText)
{
    const auto asset = media::MediaAsset::open(sourcePath);
    // A date goes into the source's own date items in their forms; a text that
    // is no date keeps the older rule.
    const auto date = parseDateText(dateText);
    // Only one of the two helpers runs: placeDate gets the parsed date, dateSetterItems the raw
    // text. The list goes to the exporter as returned, with no carryOver step in this function.
    const media::MetadataItemList items =
        date ? placeDate(asset->metadata(), *date) : dateSetterItems(asset->metadata(), dateText);
    WriterEnvironment &env = m_env;
    env.tracker.begin();
    // With false for quickTime the type follows the source's own kind or, failing that, the
    // output's extension.
    env.exporter.start({sourcePath, output, items, videoSaveOutputType(sourcePath, output, false)},
                       [&env, sourcePath, output, dateText](const ExportOutcome &outcome) {
                           if (outcome.completed()) {
                               // The source's dates as they are now.
                               const FileDatePair dates = datesFromText(dateText, readFileDates(env.fileDates, sourcePath));
                               applyFileDates(env.fileDates, output, dates);
                               env.tracker.reveal(output);
                           } else {
                               env.tracker.fail(sourcePath, output, failureReason(outcome));
                           }
                           env.tracker.finish();
                       });
}

void VideoWriter::RemoveVideoExifDateAction(const IKImageItem &item, const QString &output, const VideoPane &pane)
{
    if (isMatroskaFile(item.filePath())) {
        // Removal passes no tags and true, where a save passes its tags and false.
        writeMatroska(item, output, {{}, true}, pane[VideoField::CreatedDate], pane.oldValue(VideoField::CreatedDate));
        return;
    }
    // Blank items would leave empty atoms behind; the output gets no metadata at all.
    media::MetadataItemList items;
    for (const media::MetadataItem &blank : buildVideoRemovalItems(item))
        if (!blank.stringValue().isEmpty() || !blank.dataValue().isEmpty())
            items << blank;
    exportWithDateRule(item.filePath(), output, items, videoSaveOutputType(item.filePath(), output, false),
                       pane[VideoField::CreatedDate], pane.oldValue(VideoField::CreatedDate));
}

// Works without the exporter and changes no metadata; only the file dates are touched. It runs to
// its end within the call, so it uses neither begin() nor finish().
void VideoWriter::copyMxf(const IKImageItem &item, const QString &output, const QString &createdText,
                          const QString &oldCreated)
{
    // Read before the copy, so that outputDates can fall back on the source's own dates.
    const FileDatePair sourceDates = readFileDates(m_env.fileDates, item.filePath());
    // An existing output of that name is kept; it then gets the dates.
    if (!copyIfMissing(item.filePath(), output)) {
        m_env.tracker.fail(item.filePath(), output, QStringLiteral("the file could not be copied"));
        return;
    }
    applyFileDates(m_env.fileDates, output, outputDates(createdText, oldCreated, sourceDates));
    m_env.tracker.reveal(output);
}

} // namespace tagmoor::writers
