/*
 * Turns the outcome of a command into the CommandResult shown to the user: Started, Done, Skipped
 * or Failed, with a translated sentence. Functions that take a command run it themselves and read
 * the controller's state around the call, so the order of reading and running matters. The others
 * judge a value the caller already has, such as a list of outputs or a run pointer. Paths get
 * native separators for display only.
 */
#include "app/CommandResults.h"

#include "app/AppDelegate.h"
#include "app/CountText.h"
#include "writers/WriteTracker.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace tagmoor::results {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("CommandResults", text);
}

QString folder(const AppDelegate &app)
{
    return QDir::toNativeSeparators(app.storagelocation());
}

} // namespace

CommandResult importStarted(AppDelegate &app, const std::function<void()> &command)
{
    command();
    if (app.media().isImporting())
        return CommandResult::started(tr("Importing…"));
    return CommandResult::skipped(tr("Nothing was imported"));
}

CommandResult writesStarted(AppDelegate &app, qsizetype count, const std::function<void()> &command)
{
    // The folder is tested before the count, so with neither a folder nor a file the answer is
    // Failed, not Skipped. In both cases the command is not run.
    if (app.storagelocation().isEmpty())
        return CommandResult::failed(tr("No storage folder is set: nothing was written"));
    if (count <= 0)
        return CommandResult::skipped(tr("No file is selected"));
    command();
    return CommandResult::started(tr("Writing %1 into %2…").arg(countText(count, tr("file"), tr("files")), folder(app)));
}

CommandResult outputsWritten(AppDelegate &app, const std::function<void()> &command)
{
    if (app.storagelocation().isEmpty())
        return CommandResult::failed(tr("No storage folder is set: nothing was written"));
    // The new outputs are found by position, so the command has to append to this list. With 3
    // outputs before and 5 after, mid(3) leaves the 2 new ones; with none added it is empty and
    // the result is Skipped.
    const qsizetype before = app.writtenOutputs().size();
    command();
    const QStringList outputs = app.writtenOutputs().mid(before);
    if (outputs.isEmpty())
        return CommandResult::skipped(tr("Nothing to write: no file has artwork"));
    if (outputs.size() == 1)
        return CommandResult::done(tr("Saved to %1").arg(QDir::toNativeSeparators(outputs.first())));
    return CommandResult::done(tr("%1 saved to %2").arg(countText(outputs.size(), tr("file"), tr("files")), folder(app)));
}

CommandResult plistWritten(AppDelegate &app, bool written)
{
    // The caller hands over only a bool, so the path is rebuilt here and its file name has to
    // match the one the export uses.
    const QString path = QDir::toNativeSeparators(app.storagelocation() + QStringLiteral("/metadata.plist"));
    if (!written)
        return CommandResult::failed(tr("%1 could not be written").arg(path));
    return CommandResult::done(tr("Saved to %1").arg(path));
}

CommandResult photosAdded(AppDelegate &app, const std::function<void()> &command)
{
    const size_t before = app.localPhotoItemArray().size();
    command();
    // The sizes are unsigned, so a list that shrank would wrap to a huge number. With 10 before
    // and 4 after, this gives 4 - 4 = 0, hence Skipped.
    const size_t added = app.localPhotoItemArray().size() - std::min(before, app.localPhotoItemArray().size());
    if (added == 0)
        return CommandResult::skipped(tr("Nothing was added"));
    return CommandResult::done(tr("%1 added").arg(countText(qsizetype(added), tr("photo or video"), tr("photos and videos"))));
}

CommandResult photosWritten(AppDelegate &app, const QStringList &outputs)
{
    if (outputs.isEmpty())
        return CommandResult::skipped(tr("No photo was written"));
    if (outputs.size() == 1)
        return CommandResult::done(tr("Saved to %1").arg(QDir::toNativeSeparators(outputs.first())));
    return CommandResult::done(tr("%1 saved to %2").arg(countText(outputs.size(), tr("photo"), tr("photos")), folder(app)));
}

CommandResult listWritten(const QString &output)
{
    if (output.isEmpty())
        return CommandResult::skipped(tr("Nothing was written"));
    return CommandResult::done(tr("Saved to %1").arg(QDir::toNativeSeparators(output)));
}

CommandResult videoToolStarted(const std::shared_ptr<videotools::VideoToolRun> &run, const QList<int> &rows)
{
    if (!run)
        return CommandResult::skipped(tr("No run started: no video is selected or no storage folder is set"));
    return CommandResult::started(tr("Working on %1…").arg(countText(rows.size(), tr("file"), tr("files"))));
}

CommandResult outputLanded(const AppDelegate &app, const QString &output)
{
    const QString path = QDir::toNativeSeparators(output);
    // The note is looked up by the path as given, because the display form is a different string
    // where the native separator is not a slash.
    const QString note = app.writeNoteFor(output);
    if (note.isEmpty())
        return CommandResult::done(tr("Saved to %1").arg(path));
    return CommandResult::done(tr("Saved to %1, written in part: %2").arg(path, note));
}

CommandResult writeFailed(const writers::WriteFailure &failure)
{
    // The source name is preferred, and the output name stands in when no source is recorded.
    const QString name = QFileInfo(failure.source.isEmpty() ? failure.output : failure.source).fileName();
    return CommandResult::failed(tr("%1 not written: %2").arg(name, failure.reason));
}

} // namespace tagmoor::results
