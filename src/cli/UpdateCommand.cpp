/*
 * Gets an update answer from the network or from a file and prints it as one record. Both ways end
 * in the same UpdateOutcome: a file's bytes go straight to outcomeFor, while a network check is
 * started on the checker and waited for in a local event loop. The code after the two branches
 * therefore treats them alike, returning early on a failed outcome and reading the version fields
 * only otherwise.
 */
#include "cli/UpdateCommand.h"

#include "app/AppDelegate.h"
#include "app/OnlineSettings.h"
#include "app/UpdateChecker.h"
#include "cli/CliContext.h"
#include "cli/ExitCode.h"
#include "platform/NativeFile.h"

#include <QEventLoop>
#include <QFile>

namespace tagmoor::cli {

QString UpdateCommand::summary() const
{
    return QStringLiteral("ask whether a newer version exists");
}

// The size and time limits are written out as text, so a change to kMaxUpdateAnswerBytes has to be
// repeated here.
QString UpdateCommand::help() const
{
    return QStringLiteral(
        "usage: tagmoor-cli update check [--url URL | --plist FILE]\n"
        "\n"
        "Fetches the update server's property list and prints the version it\n"
        "announces, this program's version, whether an update exists, and the\n"
        "release notes.\n"
        "\n"
        "  --url URL     ask this address instead of the stored one (https, or\n"
        "                http to this machine)\n"
        "  --plist FILE  read the answer from a file instead of the network\n"
        "\n"
        "Exits 2 when the check failed (no answer, an HTTP error, an answer that\n"
        "is not a property list with a version, over 1 MB or over 10 seconds).\n");
}

int UpdateCommand::run(CliContext &context, const QStringList &arguments)
{
    if (arguments.isEmpty() || arguments.first() != QLatin1String("check"))
        return context.usageError(*this, QStringLiteral("the only subcommand is \"check\""));
    QString url;
    QString plist;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        // target points at the variable that receives the next argument, and null means the option
        // is unknown. If an option is repeated, its last value wins.
        QString *target = arg == QLatin1String("--url") ? &url : arg == QLatin1String("--plist") ? &plist : nullptr;
        if (!target)
            return context.usageError(*this, QStringLiteral("unexpected argument \"%1\"").arg(arg));
        // Empty values are refused, so that further down an empty url or plist can only mean that
        // the option was not given.
        if (i + 1 >= arguments.size() || arguments.at(i + 1).isEmpty())
            return context.usageError(*this, QStringLiteral("%1 needs a value").arg(arg));
        *target = arguments.at(++i);
    }
    if (!url.isEmpty() && !plist.isEmpty())
        return context.usageError(*this, QStringLiteral("give --url or --plist, not both"));

    AppDelegate &app = context.app();
    UpdateChecker &checker = app.updateChecker();
    checker.setCheckUpdate(true);
    UpdateOutcome outcome;
    if (!plist.isEmpty()) {
        QFile file;
        // An unreadable file counts as a mistake in the command line and returns ExitUsage,
        // whereas a failed check returns ExitAlert.
        if (!openFile(file, plist, QIODevice::ReadOnly)) {
            context.console().err(QStringLiteral("tagmoor-cli update: cannot read %1: %2\n").arg(plist, file.errorString()));
            return ExitUsage;
        }
        // One byte past the limit is enough to know the answer is too large.
        outcome = checker.outcomeFor(file.read(kMaxUpdateAnswerBytes + 1));
    } else {
        const QUrl address(url.isEmpty() ? OnlineSettings::load(app.services().defaults).updateUrl : url);
        QEventLoop loop;
        // Connected before the request starts so that the answer is not missed. The signal has to
        // arrive while exec is running, because quit has no effect on a loop that has not started.
        // With loop as the context object, the connection ends together with the loop the lambda
        // refers to.
        QObject::connect(&checker, &UpdateChecker::finished, &loop, [&](const UpdateOutcome &ended) {
            outcome = ended;
            loop.quit();
        });
        checker.checkServerVersion(address);
        loop.exec();
    }

    if (outcome.kind == UpdateOutcome::Kind::Failed) {
        context.console().err(QStringLiteral("tagmoor-cli update: could not check: %1\n").arg(outcome.error));
        return ExitAlert;
    }
    OutputRecord record;
    record.add(QStringLiteral("latestVersion"), outcome.latestVersion, QStringLiteral("latest version"));
    record.add(QStringLiteral("currentVersion"), outcome.currentVersion, QStringLiteral("current version"));
    // Failed has already returned above, so false here means that the check succeeded and found
    // nothing newer to offer.
    record.add(QStringLiteral("updateAvailable"), outcome.kind == UpdateOutcome::Kind::UpdateAvailable,
               QStringLiteral("update available"));
    record.add(QStringLiteral("releaseNotes"), outcome.releaseNotes, QStringLiteral("release notes"));
    context.output().write(record);
    return ExitDone;
}

} // namespace tagmoor::cli
