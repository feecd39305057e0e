/*
 * Stores the given preferences, if there are any, and then prints the stored values together with
 * the storage folder in use. Arguments are handled in two passes: the first splits and checks
 * every pair, the second stores them, so a bad pair late on the line does not leave earlier ones
 * stored. The record is read from the store after the second pass and therefore shows the new
 * values.
 */
#include "cli/SettingsCommand.h"

#include "app/AppDelegate.h"
#include "cli/CliContext.h"
#include "cli/ExitCode.h"

#include <QJsonValue>

namespace tagmoor::cli {

QString SettingsCommand::summary() const
{
    return QStringLiteral("show the preferences and the storage folder, or store one");
}

QString SettingsCommand::help() const
{
    return QStringLiteral(
        "usage: tagmoor-cli settings [--set KEY=VALUE]...\n"
        "\n"
        "Prints the stored preferences and the storage folder in use.\n"
        "\n"
        "  --set KEY=VALUE   store VALUE under KEY first; KEY is one of\n"
        "                    storagePath  a folder (made absolute)\n"
        "                    fontName     the date-stamp font\n"
        "                    fontsize     a whole number from 1 to 1000\n"
        "                    Postion      \"Upper left corner\", \"Upper right corner\",\n"
        "                                 \"Lower left corner\" or \"Lower right corner\"\n"
        "                    Dateformat   \"MM/DD/YYYY HH:MM\", \"DD/MM/YYYY HH:MM\" or\n"
        "                                 \"YYYY/MM/DD HH:MM\"\n"
        "\n"
        "With --storage DIR the folder in use is DIR; the stored one is unchanged.\n"
        "\n"
        "Example: tagmoor-cli settings --set fontsize=18\n");
}

int SettingsCommand::run(CliContext &context, const QStringList &arguments)
{
    QList<QPair<QString, QString>> changes;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        QString assignment;
        if (arg == QLatin1String("--set")) {
            if (i + 1 >= arguments.size())
                return context.usageError(*this, QStringLiteral("--set needs KEY=VALUE"));
            assignment = arguments.at(++i);
        } else if (arg.startsWith(QLatin1String("--set="))) {
            // Skips the six characters of "--set=". "--set=fontsize=18" leaves "fontsize=18", the
            // same form that the two-argument spelling yields.
            assignment = arg.mid(6);
        } else {
            return context.usageError(*this, QStringLiteral("unexpected argument \"%1\"").arg(arg));
        }
        const qsizetype equals = assignment.indexOf(u'=');
        // The key must have at least one character: "=18" (index 0) and "fontsize" (index -1) are
        // refused. The value may be empty or contain '=' at this point; checkValue decides whether
        // it is acceptable.
        if (equals <= 0)
            return context.usageError(*this, QStringLiteral("\"%1\" is not KEY=VALUE").arg(assignment));
        changes.append({assignment.left(equals), assignment.mid(equals + 1)});
        QString error;
        if (!Preferences::checkValue(changes.last().first, changes.last().second, &error))
            return context.usageError(*this, error); // nothing stored yet
    }

    AppDelegate &app = context.app();
    // Pairs are stored one by one in the order given. If one fails, the command stops with
    // ExitInternal and prints no record, and pairs stored before it are not rolled back.
    for (const auto &[key, value] : changes) {
        QString error;
        if (!app.setPreferenceValue(key, value, &error)) {
            context.console().err(QStringLiteral("tagmoor-cli settings: %1\n").arg(error));
            return ExitInternal;
        }
    }

    DefaultsStore &store = app.services().defaults;
    OutputRecord record;
    for (const QString &key : Preferences::keys()) {
        const std::optional<QVariant> value = store.value(key);
        // A key with nothing stored is printed as null, which keeps it apart from a stored empty
        // string. The font size goes out as a number, the other keys as text.
        if (!value)
            record.add(key, QJsonValue::Null);
        else if (key == prefkey::fontSize)
            record.add(key, integerValue(value));
        else
            record.add(key, value->toString());
    }
    // Asks the app for the folder in use, which can differ from the stored storagePath printed
    // above when --storage is given.
    record.add(QStringLiteral("storageFolder"), app.storagelocation(), QStringLiteral("storage folder"));
    context.output().write(record);
    return ExitDone;
}

} // namespace tagmoor::cli
