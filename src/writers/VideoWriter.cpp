/*
 * Writes edited metadata into a new copy of a video by one of two routes: Matroska sources are
 * copied with new tags on a detached thread, other sources go through the exporter. An operation
 * works out the output's file dates, builds its tags or items, and passes them with a WriteDone
 * callback to writeMatroska or exportItems. Entry points that take no callback get one from
 * beginWrite, which tells the tracker first. The sidecar writer stands apart: it always exports,
 * drives the tracker itself and moves its output over the source. The environment is held by
 * reference and must outlive running writes.
 */
#include "writers/VideoWriter.h"

#include "platform/export/OutputFormat.h"
#include "platform/media/MediaAsset.h"
#include "model/DateText.h"
#include "writers/DateItems.h"
#include "writers/DatePlacement.h"
#include "writers/Exporter.h"
#include "writers/FileFormat.h"
#include "writers/SafeFileOps.h"
#include "writers/VideoItems.h"
#include "writers/WriteTracker.h"

#include <QFileInfo>

#include <thread>

namespace tagmoor::writers {

namespace {

// Matroska and WebM files stay Matroska; every other video is exported.
bool staysMatroska(const QString &source)
{
    // formatOf can give null; such a source counts as not Matroska and takes the export route.
    const FileFormat *format = formatOf(source, WriterKind::Video);
    return format && format->container == ContainerKind::Matroska;
}

} // namespace

FileDatePair VideoWriter::ruleDates(const QString &source, const QString &createdText, const QString &oldCreated) const
{
    return outputDates(createdText, oldCreated, readFileDates(m_env.fileDates, source));
}

void VideoWriter::exportItems(const QString &source, const QString &output, const media::MetadataItemList &items,
                              media::OutputFileType type, const FileDatePair &dates, WriteDone done, bool keepXmp)
{
    // An export writes an ISO file: under the name of a source that is none
    // (AVI, MPEG, MXF) it would be a file whose bytes belie its extension.
    if (media::isoFileTypeOf(source) == media::OutputFileType::None
        && pathExtension(output).compare(pathExtension(source), Qt::CaseInsensitive) == 0)
        return done(WriteResult::failed(QStringLiteral("%1 files cannot be written in their own container")
                                            .arg(pathExtension(source).toUpper())));
    // A failed export leaves nothing: a plain copy would hold what the user changed or removed.
    m_env.exporter.start({source, output, items, type, keepXmp}, [dates, done](const ExportOutcome &outcome) {
        // Runs when the export ends, so the callback holds its own copies of dates and done. Notes
        // are passed on only with a completed export; a failure carries its reason alone.
        done(outcome.completed() ? WriteResult::writtenWith(dates, outcome.notes)
                                 : WriteResult::failed(failureReason(outcome)));
    });
}

void VideoWriter::writeMatroska(const QString &source, const QString &output, const MatroskaEdit &edit,
                                const FileDatePair &dates, WriteDone done)
{
    // The detached thread can outlive this call, so everything is captured by value: the
    // parameters are references that may be gone by then. done therefore runs on the worker
    // thread, not on the caller's.
    std::thread([source, output, edit, dates, done] {
        const QString failure = writeMatroskaCopy(source, output, edit);
        done(failure.isEmpty() ? WriteResult::writtenWith(dates) : WriteResult::failed(failure));
    }).detach();
}

void VideoWriter::save(const IKImageItem &record, const QString &output, const SaveInputs &inputs, WriteDone done)
{
    const QString source = record.filePath();
    const FileDatePair dates =
        ruleDates(source, inputs.video[VideoField::CreatedDate], inputs.video.oldValue(VideoField::CreatedDate));
    if (staysMatroska(source)) {
        writeMatroska(source, output, {matroskaTagsFromPane(inputs.video, inputs.flags), false}, dates, std::move(done));
        return;
    }
    const auto asset = media::MediaAsset::open(source);
    // The items must be built before the type is chosen: write.quickTime, known only from here on,
    // can force the output to be a QuickTime movie.
    const VideoWrite write = buildVideoSaveItems(inputs.video, inputs.flags, asset->metadata(), record.fileImage());
    exportItems(source, output, write.items, videoSaveOutputType(source, output, write.quickTime), dates,
                std::move(done));
}

void VideoWriter::reload(const IKImageItem &record, const MetadataEntry &entry, const QString &output,
                         const SaveInputs &own, WriteDone done)
{
    const QString source = record.filePath();
    // Refused before the source is opened or an output is started; done is called at once, inside
    // this call.
    if (staysMatroska(source))
        return done(WriteResult::failed(QStringLiteral("a property list cannot be reloaded into a Matroska file")));
    const auto asset = media::MediaAsset::open(source);
    const VideoWrite write = buildVideoReloadItems(entry, own.video, asset->metadata());
    // The created date comes from the entry here, but it is still tested against the old value
    // held by the pane.
    exportItems(source, output, write.items, videoSaveOutputType(source, output, write.quickTime),
                ruleDates(source, entry.textOrEmpty(QStringLiteral("Created Date")),
                          own.video.oldValue(VideoField::CreatedDate)),
                std::move(done));
}

void VideoWriter::setDate(const IKImageItem &record, const QString &output, const QString &dateText, WriteDone done)
{
    setDateOf(record.filePath(), output, dateText, std::move(done));
}

void VideoWriter::setDateOf(const QString &source, const QString &output, const QString &dateText, WriteDone done)
{
    const FileDatePair dates = datesFromText(dateText, readFileDates(m_env.fileDates, source));
    const auto date = parseDateText(dateText);
    // Text that does not parse as a date is still written, unchanged, as the tag's value.
    if (staysMatroska(source)) {
        // Into the recording date tag, ISO 8601 with the local offset; never an M4V under the Matroska name.
        const QString value = date ? dateValue(DateForm::IsoLocal, *date) : dateText;
        writeMatroska(source, output, {{{QStringLiteral("DATE_RECORDED"), value}}, false}, dates, std::move(done));
        return;
    }
    const auto asset = media::MediaAsset::open(source);
    // A date goes into the source's own date items in their forms; a text that
    // is no date keeps the older rule.
    const media::MetadataItemList items =
        date ? placeDate(asset->metadata(), *date) : dateSetterItems(asset->metadata(), dateText);
    exportItems(source, output, items, videoSaveOutputType(source, output, false), dates, std::move(done));
}

void VideoWriter::remove(const IKImageItem &record, const QString &output, const SaveInputs &inputs, WriteDone done)
{
    const QString source = record.filePath();
    const FileDatePair dates =
        ruleDates(source, inputs.video[VideoField::CreatedDate], inputs.video.oldValue(VideoField::CreatedDate));
    if (staysMatroska(source)) {
        // An empty tag list with the flag set to true asks for the removal; the save and the date
        // setter pass their tags with false.
        writeMatroska(source, output, {{}, true}, dates, std::move(done));
        return;
    }
    // Blank items would leave empty atoms behind; the output gets no metadata at all.
    media::MetadataItemList items;
    for (const media::MetadataItem &blank : buildVideoRemovalItems(record))
        if (!blank.stringValue().isEmpty() || !blank.dataValue().isEmpty())
            items << blank;
    // The last argument turns keepXmp off. The other calls of exportItems leave it at its default
    // of true, which in a removal would ask the exporter to keep the source's XMP.
    exportItems(source, output, items, videoSaveOutputType(source, output, false), dates, std::move(done), false);
}

void VideoWriter::SaveChangedVideoExifDateAction(const IKImageItem &item, const QString &output, const SaveInputs &inputs)
{
    // beginWrite reports the write as begun before save starts, and the callback's single run ends
    // it. A path through save that never called done would leave the tracker with a begin and no
    // finish.
    save(item, output, inputs, beginWrite(m_env, item.filePath(), output));
}

void VideoWriter::ReloadChangedVideoExifDateAction(const IKImageItem &item, const MetadataEntry &entry,
                                                   const QString &output, const VideoPane &pane)
{
    reload(item, entry, output, {{}, {}, pane}, beginWrite(m_env, item.filePath(), output));
}

// Uses the caller's callback and does not touch the tracker itself, so a caller that wants the
// write tracked must pass a callback that does so, such as one from beginWrite.
void VideoWriter::writeCreationDate(const IKImageItem &record, const QString &output, WriteDone done)
{
    const QString source = record.filePath();
    // One reading supplies the tag or date items as well as the output's file dates, so they
    // agree.
    const FileDatePair sourceDates = readFileDates(m_env.fileDates, source);
    const QString text = creationDateCommandText(sourceDates.creation);
    if (staysMatroska(source)) {
        MatroskaEdit edit;
        // Without a valid creation date the copy is still made, with no DATE_RECORDED tag added.
        if (sourceDates.creation.isValid())
            edit.tags.append({QStringLiteral("DATE_RECORDED"), dateValue(DateForm::IsoLocal, sourceDates.creation)});
        writeMatroska(source, output, edit, sourceDates, std::move(done));
        return;
    }
    // A video stays a movie: its date items rewritten, no M4A container.
    const auto asset = media::MediaAsset::open(source);
    const media::MetadataItemList items = creationDateCommandItems(asset->metadata(), text);
    // creationDateCommandItems returns a bare list, so the flag is found by looking for the mdta
    // creation date. The literal must stay equal to the identifier of
    // keys::kQuickTimeCreationDate, or the date would no longer lead to a QuickTime movie.
    bool quickTime = false;
    for (const media::MetadataItem &i : items)
        quickTime = quickTime || i.identifier() == QLatin1String("mdta/com.apple.quicktime.creationdate");
    exportItems(source, output, items, videoSaveOutputType(source, output, quickTime), sourceDates, std::move(done));
}

void VideoWriter::SetVideoFileWithFilePath(const QString &sourcePath, const QString &output, const QString &dateText)
{
    setDateOf(sourcePath, output, dateText, beginWrite(m_env, sourcePath, output));
}

void VideoWriter::RemoveVideoExifDateAction(const IKImageItem &item, const QString &output, const VideoPane &pane)
{
    remove(item, output, {{}, {}, pane}, beginWrite(m_env, item.filePath(), output));
}

void VideoWriter::SaveChangedVideoExifWith(const QString &sourcePath, const QString &storageFolder, const QString &title,
                                           const QString &altitude, const QString &latitude, const QString &longitude,
                                           const QDateTime &date)
{
    // Only the file name is kept from the source: /a/clip.mov with the folder /b gives
    // /b/clip.mov.
    const QString output = storageFolder + QLatin1Char('/') + QFileInfo(sourcePath).fileName();
    const FileDatePair sourceDates = readFileDates(m_env.fileDates, sourcePath);
    const auto asset = media::MediaAsset::open(sourcePath);
    const VideoWrite write = buildVideoSidecarItems(title, date, altitude, latitude, longitude, asset->metadata());
    const auto type = videoSaveOutputType(sourcePath, output, write.quickTime);
    // The callback captures this reference and not the VideoWriter, so the writer object may be
    // gone when the export ends, but the environment may not.
    WriterEnvironment &env = m_env;
    env.tracker.begin();
    env.exporter.start({sourcePath, output, write.items, type}, [&env, sourcePath, output, sourceDates, date](
                                                                     const ExportOutcome &outcome) {
        if (outcome.completed()) {
            // A valid date fills both members of the pair; otherwise the source's dates, read
            // before the export began, are used.
            const FileDatePair dates = date.isValid() ? FileDatePair{date, date} : sourceDates;
            // The dates are set while the file still has its output name, before the move puts it
            // in the source's place.
            applyFileDates(env.fileDates, output, dates);
            for (const QString &note : outcome.notes)
                env.tracker.note(sourcePath, output, note);
            // The new file takes the source's place; a failed move leaves the source as it was.
            if (output != sourcePath && !moveReplacing(output, sourcePath))
                env.tracker.fail(sourcePath, output, QStringLiteral("the new file could not replace the source"));
        } else {
            env.tracker.fail(sourcePath, output, failureReason(outcome));
        }
        env.tracker.finish();
    });
}

} // namespace tagmoor::writers
