/*
 * Turns a save command line into the steps a user would take in the window and ends with the
 * report of finishWrites. The whole line is read and checked first, so an unknown option or a
 * missing path ends the run before the import. The paths then become rows, the first row decides
 * between the audio and the video pane, and the pane decides where each --set name is looked up.
 * The new texts are collected in a SaveInputs value, which has to be stored back into the app
 * before the save action runs.
 */
#include "cli/SaveCommand.h"

#include "app/AppDelegate.h"
#include "cli/CliContext.h"
#include "cli/ExitCode.h"
#include "cli/MetadataCommandSupport.h"
#include "platform/NativeFile.h"
#include "writers/ControllerInputs.h"

#include <QFileInfo>

namespace tagmoor::cli {

using namespace tagmoor::writers;

QString SaveCommand::summary() const
{
    return QStringLiteral("write edited fields into copies in the storage folder");
}

// The field names are fixed text here, while run looks them up with audioFieldNamed and
// videoFieldNamed, so a new field has to be added to this text by hand.
QString SaveCommand::help() const
{
    return QStringLiteral(
        "usage: tagmoor-cli [--storage DIR] save [--set FIELD=TEXT]... [--artwork IMAGE] PATH...\n"
        "\n"
        "Imports each PATH and selects all rows. The first record is shown in its\n"
        "pane; each --set types TEXT into FIELD as if the user had begun editing it\n"
        "(so its group counts as edited), --artwork drops IMAGE on the artwork well\n"
        "(every selected record gets it). Then the save runs over every row and the\n"
        "outputs are printed, one path a line. Sources are never changed.\n"
        "\n"
        "Audio fields: title subtitle album artist track composer recorded-date\n"
        "  release-year copyright publisher band (the album artist) comments lyricist\n"
        "  created-date genre disc lyrics\n"
        "Video fields: title album artist director performer producer make model\n"
        "  software created-date shoot-date publisher copyright description keywords\n"
        "  latitude longitude altitude\n"
        "A field that the first record's pane does not have is a usage error.\n"
        "\n"
        "Example: tagmoor-cli save --set title=\"Café\" --set shoot-date=\"2020:01:02 03:04:05\" clip.mov\n");
}

int SaveCommand::run(CliContext &context, const QStringList &arguments)
{
    QList<QPair<QString, QString>> sets;
    QString artwork;
    QStringList paths;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments[i];
        if (arg == QLatin1String("--set") || arg == QLatin1String("--artwork")) {
            // The next argument is taken as the value whatever it looks like, even if it starts
            // with two dashes.
            if (i + 1 >= arguments.size())
                return context.usageError(*this, QStringLiteral("%1 needs a value").arg(arg));
            const QString value = arguments[++i];
            if (arg == QLatin1String("--artwork")) {
                artwork = absoluteArgument(value);
                continue;
            }
            // The first equals sign splits the pair: title=a=b gives title and a=b, and title=
            // gives an empty text. An index of -1 (no sign) or 0 (no name before it) is refused.
            const qsizetype eq = value.indexOf(QLatin1Char('='));
            if (eq <= 0)
                return context.usageError(*this, QStringLiteral("--set needs FIELD=TEXT, not \"%1\"").arg(value));
            sets.append({value.left(eq), value.mid(eq + 1)});
        } else if (arg.startsWith(QLatin1String("--"))) {
            return context.usageError(*this, QStringLiteral("unknown option \"%1\"").arg(arg));
        } else {
            paths.append(absoluteArgument(arg));
        }
    }
    if (paths.isEmpty())
        return context.usageError(*this, QStringLiteral("no PATH given"));
    if (!artwork.isEmpty() && !pathStatus(artwork).isFile)
        return context.usageError(*this, QStringLiteral("no picture file \"%1\"").arg(artwork));

    if (const QString missing = firstMissingPath(paths); !missing.isEmpty())
        return context.usageError(*this, QStringLiteral("no such file or folder \"%1\"").arg(missing));
    AppDelegate &app = context.app();
    const QList<int> rows = importAndSelectAll(app, paths);
    // Without rows there is no first record to show, so the run goes straight to its closing
    // report.
    if (rows.isEmpty())
        return finishWrites(context);
    const library::PaneKind pane = showFirstRow(app, rows);
    if (!artwork.isEmpty())
        app.NSDragOperationImageViewNoteHandle({artwork}, rows, pane);

    // Taken after the row is shown and the artwork dropped, so that it starts from the state those
    // steps leave.
    SaveInputs inputs = saveInputsOf(app);
    for (const auto &[name, text] : sets) {
        if (pane == library::PaneKind::Audio) {
            const auto field = audioFieldNamed(name);
            if (!field)
                return context.usageError(*this, QStringLiteral("the audio pane has no field \"%1\"").arg(name));
            // Editing begins before the text is replaced, as it does for a user. If a field is
            // given twice, the last text stands.
            beginEditing(inputs, *field);
            inputs.audio[*field] = text;
        } else {
            const auto field = videoFieldNamed(name);
            if (!field)
                return context.usageError(*this, QStringLiteral("the video pane has no field \"%1\"").arg(name));
            beginEditing(inputs, *field);
            inputs.video[*field] = text;
        }
    }
    // So far the edits are only in inputs, and the save must not start before they are stored.
    // Both panes are written back, the one not shown with the texts saveInputsOf gave.
    storeFlags(app, inputs.flags);
    applyTexts(inputs.audio, app.media().audioPane());
    applyTexts(inputs.video, app.media().videoPane());

    app.SaveMeidaFileChangesAction(rows);
    return finishWrites(context);
}

} // namespace tagmoor::cli
