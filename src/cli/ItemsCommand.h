#pragma once
// `tagmoor-cli items PATH...`: each file's raw metadata items (identifier, key
// space, key, value type, value; data as its size and a short hex prefix) and
// its tracks, as text or as JSON.

#include "cli/CliCommand.h"

#include <QJsonObject>
#include <QStringList>
#include <QTextStream>

namespace tagmoor::cli {

class ItemsCommand : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("items"); }
    QString summary() const override;
    QString usage() const override { return QStringLiteral("PATH..."); }
    QString help() const override;
    int run(CliContext &context, const QStringList &arguments) override;
};

// Prints the items of every path to out (problems to err). 0 when every file
// was read, 2 when one could not be read, 1 for no paths.
int runItemsCommand(const QStringList &paths, bool json, QTextStream &out, QTextStream &err);

// The JSON description of one file (what --json prints per path).
QJsonObject itemsJson(const QString &path);

} // namespace tagmoor::cli
