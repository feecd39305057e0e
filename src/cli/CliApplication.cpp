#include "cli/CliApplication.h"

#include <QCoreApplication>
#include <QTextStream>

namespace tagmoor::cli {

int runCli(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tagmoor"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TAGMOOR_VERSION));
    const QStringList args = app.arguments();
    if (args.contains(QStringLiteral("--version"))) {
        QTextStream(stdout) << "tagmoor-cli " << TAGMOOR_VERSION << "\n";
        return 0;
    }
    QTextStream(stderr) << "usage: tagmoor-cli [--help] [--version] COMMAND ...\n";
    return 1;
}

} // namespace tagmoor::cli
