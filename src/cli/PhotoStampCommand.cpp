// tagmoor-cli photo stamp / photo compress: final files with the capture date.
#include "app/AppDelegate.h"
#include "cli/CliContext.h"
#include "cli/ExitCode.h"
#include "cli/MetadataCommandSupport.h"
#include "cli/PhotoCommand.h"

#include <QColor>
#include <QJsonArray>
#include <QJsonObject>

namespace tagmoor::cli {

// Options and paths may be mixed freely. The whole line is parsed and checked before a photo is
// added, so a bad value stops the command with nothing stamped.
int runPhotoStamp(CliContext &context, const CliCommand &command, const QStringList &arguments)
{
    AppDelegate &app = context.app();
    // A copy of the current settings: options change just the parts they name, and the rest, such
    // as the font when --font is absent, keeps the application's value.
    photos::StampSettings settings = app.stampSettings();
    QStringList paths;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (!argument.startsWith(QLatin1String("--"))) {
            paths << absoluteArgument(argument);
            continue;
        }
        // Guards the ++i below. It runs before the name is looked at, so an unknown option in last
        // place is reported as lacking a value.
        if (i + 1 >= arguments.size())
            return context.usageError(command, QStringLiteral("%1 needs a value").arg(argument));
        const QString value = arguments[++i];
        if (argument == QLatin1String("--corner")) {
            // The lookup wants the corner in words, so "lower-left" becomes "lower left corner". A
            // name it does not know comes back as Other, which is refused here.
            settings.corner = photos::stampCornerNamed(QString(value).replace(QLatin1Char('-'), QLatin1Char(' ')) +
                                                       QStringLiteral(" corner"));
            if (settings.corner == photos::StampCorner::Other)
                return context.usageError(command, QStringLiteral("--corner takes lower-left|lower-right|upper-left|upper-right"));
        } else if (argument == QLatin1String("--order")) {
            const std::pair<const char *, photos::StampOrder> orders[] = {
                {"mdy", photos::StampOrder::MonthDayYear}, {"dmy", photos::StampOrder::DayMonthYear},
                {"ymd", photos::StampOrder::YearMonthDay}};
            // Needed because a miss on one word says nothing about the next, so the usage error
            // has to wait until the loop is over.
            bool found = false;
            for (const auto &[word, order] : orders)
                if (value == QLatin1String(word)) {
                    settings.order = order;
                    found = true;
                }
            if (!found)
                return context.usageError(command, QStringLiteral("--order takes mdy|dmy|ymd"));
        } else if (argument == QLatin1String("--font")) {
            settings.fontName = value;
        } else if (argument == QLatin1String("--size")) {
            bool ok = false;
            settings.fontSize = value.toInt(&ok);
            // toInt fails on text such as "12.5" or "big" and reports it through ok; the range
            // test covers whole numbers, with 1 and 1000 both accepted.
            if (!ok || settings.fontSize <= 0 || settings.fontSize > 1000)
                return context.usageError(command, QStringLiteral("--size takes points from 1 to 1000"));
        } else if (argument == QLatin1String("--color")) {
            settings.colour = QColor::fromString(value);
            // Text that is no colour gives an invalid QColor rather than an error, so this test is
            // what catches it.
            if (!settings.colour.isValid())
                return context.usageError(command, QStringLiteral("--color takes #RRGGBB"));
        } else if (argument != QLatin1String("--json")) {
            return context.usageError(command, QStringLiteral("unknown option \"%1\"").arg(argument));
        }
    }
    if (paths.isEmpty())
        return context.usageError(command, QStringLiteral("no PATH given"));
    if (const QString missing = firstMissingPath(paths); !missing.isEmpty())
        return context.usageError(command, QStringLiteral("no such file \"%1\"").arg(missing));
    addPhotosAndSelectAll(app, paths);
    QJsonArray stamped;
    for (const AppDelegate::StampedPhoto &photo : app.AddDateOnPhotoAction(settings))
        stamped.append(QJsonObject{{QStringLiteral("output"), photo.output},
                                   {QStringLiteral("text"), photo.text},
                                   {QStringLiteral("rectangle"),
                                    QJsonArray{photo.rectangle.x(), photo.rectangle.y(), photo.rectangle.width(),
                                               photo.rectangle.height()}}});
    OutputRecord record;
    record.add(QStringLiteral("stamped"), stamped);
    context.output().write(record);
    // The record is printed first, so photos that were stamped are listed even when others failed.
    // Failures win over a stopping alert when both happened.
    return !context.app().photoFailures().isEmpty() ? ExitFailures : context.alerts().stopped() ? ExitAlert : ExitDone;
}

// Works from the paths alone: each is passed to the application in turn, without the add and
// select step that the stamp command makes.
int runPhotoCompress(CliContext &context, const CliCommand &command, const QStringList &arguments)
{
    QStringList paths;
    for (const QString &argument : arguments) {
        if (argument.startsWith(QLatin1String("--")))
            return context.usageError(command, QStringLiteral("unknown option \"%1\"").arg(argument));
        paths << absoluteArgument(argument);
    }
    if (paths.isEmpty())
        return context.usageError(command, QStringLiteral("no PATH given"));
    if (const QString missing = firstMissingPath(paths); !missing.isEmpty())
        return context.usageError(command, QStringLiteral("no such file \"%1\"").arg(missing));
    QStringList outputs;
    bool failed = false;
    for (const QString &path : paths) {
        const QString output = context.app().compressPhotowithFilePath(path);
        // An empty output path counts as a failure. The flag sticks and the loop goes on, so one
        // bad photo out of three leaves two outputs and ExitFailures.
        failed = failed || output.isEmpty();
        if (!output.isEmpty())
            outputs << output;
    }
    OutputRecord record;
    record.add(QStringLiteral("outputs"), QJsonArray::fromStringList(outputs));
    context.output().write(record);
    return failed ? ExitFailures : ExitDone;
}

} // namespace tagmoor::cli
