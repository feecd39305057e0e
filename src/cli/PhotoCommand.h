#pragma once
// tagmoor-cli photo SUB-COMMAND ...: the photo side. Every sub-command but
// "properties" adds its paths to the photo browser by the immediate add, selects
// them all and takes the first as the current photo.

#include "cli/CliCommand.h"
#include "photos/PhotoFields.h"

#include <QList>
#include <QStringList>

namespace tagmoor {
class AppDelegate;
}

namespace tagmoor::cli {

class PhotoCommand : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("photo"); }
    bool paints() const override { return true; }
    QString summary() const override;
    QString usage() const override { return QStringLiteral("properties|fields|tree|remove|gps|dates|apply|export|import|stamp|compress|copy ..."); }
    QString help() const override;
    int run(CliContext &context, const QStringList &arguments) override;
};

// Adds the paths to the photo browser and selects the new entries; their positions.
QList<int> addPhotosAndSelectAll(AppDelegate &app, const QStringList &paths);

// The sub-commands (PhotoFieldsCommand.cpp, PhotoWriteCommands.cpp); arguments after the word.
int runPhotoFields(CliContext &context, const CliCommand &command, const QStringList &arguments);
int runPhotoTree(CliContext &context, const CliCommand &command, const QStringList &arguments);
int runPhotoRemove(CliContext &context, const CliCommand &command, const QStringList &arguments);
int runPhotoGps(CliContext &context, const CliCommand &command, const QStringList &arguments);
int runPhotoDates(CliContext &context, const CliCommand &command, const QStringList &arguments);
int runPhotoApply(CliContext &context, const CliCommand &command, const QStringList &arguments);
int runPhotoStamp(CliContext &context, const CliCommand &command, const QStringList &arguments);
int runPhotoCompress(CliContext &context, const CliCommand &command, const QStringList &arguments);
// PhotoCopyCommand.cpp
int runPhotoCopy(CliContext &context, const CliCommand &command, const QStringList &arguments);
// PhotoPlistCommand.cpp
int runPhotoExport(CliContext &context, const CliCommand &command, const QStringList &arguments);
int runPhotoImport(CliContext &context, const CliCommand &command, const QStringList &arguments);

// Prints the outputs ("outputs"); exit 4 when a photo could not be written, 2 after
// an alert that stopped the command.
int printPhotoOutputs(CliContext &context, const QStringList &outputs);

// "--set FIELD=TEXT" options (FIELD: an edit field's command-line name) taken out of
// arguments into sets, the other arguments into rest; a usage error's text, or empty.
using FieldSets = QList<std::pair<photos::PhotoField, QString>>;
QString takeFieldSets(const QStringList &arguments, FieldSets &sets, QStringList &rest);

} // namespace tagmoor::cli
