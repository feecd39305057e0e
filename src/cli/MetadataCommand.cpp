/*
 * Implements five commands in one class, with m_kind choosing the name, the help texts, the
 * accepted options and the action. run parses the arguments, checks that the paths exist, imports
 * them, shows the first record and then starts the controller action for its kind. Except where an
 * action reports failure by its return value, the outcome is gathered by finishWrites, which waits
 * for the writes, prints the outputs and gives the exit code. A new Kind needs a case in each
 * switch and, if it takes --all, an entry in takesAll.
 */
#include "cli/MetadataCommand.h"

#include "app/AppDelegate.h"
#include "cli/CliContext.h"
#include "cli/ExitCode.h"
#include "cli/MetadataCommandSupport.h"

namespace tagmoor::cli {

// The switch has no default label, so a compiler can warn when a new Kind has no case. The empty
// string is reached only for a value outside the enum.
QString MetadataCommand::name() const
{
    switch (m_kind) {
    case Kind::RemoveMetadata: return QStringLiteral("remove-metadata");
    case Kind::ExportMetadata: return QStringLiteral("export-metadata");
    case Kind::ExportArtwork: return QStringLiteral("export-artwork");
    case Kind::ReloadMetadata: return QStringLiteral("reload-metadata");
    case Kind::WriteCreationDate: return QStringLiteral("write-creation-date");
    }
    return {};
}

QString MetadataCommand::summary() const
{
    switch (m_kind) {
    case Kind::RemoveMetadata: return QStringLiteral("write copies without descriptive metadata");
    case Kind::ExportMetadata: return QStringLiteral("write the records' metadata to metadata.plist");
    case Kind::ExportArtwork: return QStringLiteral("write each record's artwork to a picture file");
    case Kind::ReloadMetadata: return QStringLiteral("write a metadata property list's values into copies");
    case Kind::WriteCreationDate: return QStringLiteral("write each file's creation date into its date metadata");
    }
    return {};
}

QString MetadataCommand::usage() const
{
    switch (m_kind) {
    case Kind::ReloadMetadata: return QStringLiteral("--plist FILE PATH...");
    case Kind::WriteCreationDate: return QStringLiteral("PATH...");
    // The kinds that land here must be those that takesAll in run accepts, or the usage line would
    // offer an option that run rejects.
    default: return QStringLiteral("[--all] PATH...");
    }
}

QString MetadataCommand::help() const
{
    QString text = QStringLiteral("usage: tagmoor-cli [--storage DIR] %1 %2\n\n%3.\n").arg(name(), usage(), summary());
    text += QStringLiteral(
        "\nImports each PATH and selects all rows; the command then runs as from the\n"
        "media view's menu. Outputs go to the storage folder; sources are never\n"
        "changed. The files written are printed, one path a line.\n");
    switch (m_kind) {
    case Kind::RemoveMetadata:
    case Kind::ExportMetadata:
    case Kind::ExportArtwork:
        text += QStringLiteral("--all acts on every record of the item list instead of the selected rows.\n");
        break;
    case Kind::ReloadMetadata:
        text += QStringLiteral(
            "FILE is a property list written by export-metadata; each record takes the\n"
            "entry named after its file name without extension (records without one\n"
            "are left alone).\n");
        break;
    case Kind::WriteCreationDate: break;
    }
    return text;
}

int MetadataCommand::run(CliContext &context, const QStringList &arguments)
{
    bool all = false;
    QString plist;
    QStringList paths;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments[i];
        // For the other kinds --all falls through to the unknown option branch and ends in a usage
        // error.
        const bool takesAll = m_kind == Kind::RemoveMetadata || m_kind == Kind::ExportMetadata
                              || m_kind == Kind::ExportArtwork;
        if (arg == QLatin1String("--all") && takesAll) {
            all = true;
        } else if (arg == QLatin1String("--plist") && m_kind == Kind::ReloadMetadata) {
            if (i + 1 >= arguments.size())
                return context.usageError(*this, QStringLiteral("--plist needs a FILE"));
            // The increment steps over FILE so that it is not read again as a PATH. FILE is taken
            // as it stands, even if it begins with "--", and a later --plist replaces an earlier
            // one.
            plist = absoluteArgument(arguments[++i]);
        } else if (arg.startsWith(QLatin1String("--"))) {
            return context.usageError(*this, QStringLiteral("unknown option \"%1\"").arg(arg));
        } else {
            paths.append(absoluteArgument(arg));
        }
    }
    if (paths.isEmpty())
        return context.usageError(*this, QStringLiteral("no PATH given"));
    if (m_kind == Kind::ReloadMetadata && plist.isEmpty())
        return context.usageError(*this, QStringLiteral("no --plist FILE given"));

    // Checked before the import, so one mistyped path ends the command before anything is imported
    // or written.
    if (const QString missing = firstMissingPath(paths); !missing.isEmpty())
        return context.usageError(*this, QStringLiteral("no such file or folder \"%1\"").arg(missing));
    AppDelegate &app = context.app();
    // These are all rows of the model, including any that were there before this import.
    const QList<int> rows = importAndSelectAll(app, paths);
    // The panes show the first selected record, as after a selection in the window.
    showFirstRow(app, rows);
    switch (m_kind) {
    case Kind::RemoveMetadata:
        // With --all the action gets no rows and works on the item list by itself; otherwise it
        // gets the rows selected above.
        if (all)
            app.RemoveAllMediaFileAction();
        else
            app.RemoveSelectedMediaFileAction(rows);
        break;
    case Kind::ExportMetadata: {
        // This action tells by its result whether the property list was written. On false the
        // command ends here with ExitInternal, without going through finishWrites.
        const bool written = all ? app.ExportSelectedItemAllmetadataAction()
                                 : app.ExportSelectedItemSelectedmetadataAction(rows);
        if (!written) {
            context.console().err(QStringLiteral("tagmoor-cli: cannot write metadata.plist\n"));
            return ExitInternal;
        }
        break;
    }
    case Kind::ExportArtwork:
        if (all)
            app.ExportAllArtWokrmetadataAction();
        else
            app.ExportSelectedArtWokrmetadataAction(rows);
        break;
    case Kind::ReloadMetadata:
        // A FILE that the controller turns down counts as a wrong command line, so the result is a
        // usage error and not ExitFailures.
        if (!app.openPanelDidEnd16(rows, plist))
            return context.usageError(*this, QStringLiteral("\"%1\" is no metadata property list").arg(plist));
        break;
    case Kind::WriteCreationDate: app.ChangeAudioMetadataWithFilePath(rows); break;
    }
    // Reached by every kind whose action was not refused; the writes may still be running at this
    // point.
    return finishWrites(context);
}

} // namespace tagmoor::cli
