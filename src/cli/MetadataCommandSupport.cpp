#include "cli/MetadataCommandSupport.h"

#include "app/AppDelegate.h"
#include "cli/CliContext.h"
#include "cli/ExitCode.h"

#include <QDir>
#include <QJsonArray>

namespace tagmoor::cli {

QList<IKImageItemPtr> importAndSelectAll(AppDelegate &app, const QStringList &paths)
{
    app.importMediaItemsThreader(paths);
    app.media().waitForImports();
    const auto &list = app.media().model().mediaList();
    return QList<IKImageItemPtr>(list.begin(), list.end());
}

QList<IKImageItemPtr> allRecords(AppDelegate &app)
{
    const ItemList &items = app.localPhotoItemArray();
    return QList<IKImageItemPtr>(items.begin(), items.end());
}

WriterSession::WriterSession(AppDelegate &app)
    : m_standard(std::make_unique<writers::StandardWriterEnvironment>(app.services().fileDates,
                                                                       app.services().fileViewer,
                                                                       app.storagelocation())),
      m_commands(std::make_unique<writers::MetadataCommands>(m_standard->env(), app.storagelocation()))
{
}

int WriterSession::finish(CliContext &context)
{
    m_standard->tracker().waitForAll();
    const QStringList outputs = m_standard->tracker().outputs();
    QJsonArray array;
    for (const QString &path : outputs)
        array.append(path);
    if (context.options().json)
        context.output().write(OutputRecord().add(QStringLiteral("outputs"), array));
    else
        for (const QString &path : outputs)
            context.console().out(path + QLatin1Char('\n'));
    return ExitDone;
}

QString absoluteArgument(const QString &argument)
{
    return QDir::cleanPath(QDir::current().absoluteFilePath(argument));
}

} // namespace tagmoor::cli
