// Rename timings: N files in one folder renamed by the rename engine (plan,
// no-replace moves, journal) against a plain rename(2) loop over the same
// files, for N and 2N files to show the cost grows linearly.
//
//   bench_batch [--files N]

#include "batch/RenameJournal.h"
#include "batch/RenamePlan.h"
#include "batch/RenameRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using namespace tagmoor;
using namespace tagmoor::batch;

namespace {

QList<IKImageItemPtr> makeFiles(const QString &dir, int count)
{
    QList<IKImageItemPtr> items;
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("clip%1.mov").arg(i, 5, 10, QLatin1Char('0'));
        QFile file(dir + u'/' + name);
        if (!file.open(QIODevice::WriteOnly) || file.write("x") != 1)
            return {};
        IKImageItemPtr item = makeImageItem();
        item->setFilePath(file.fileName());
        item->setFileName(name);
        items << item;
    }
    return items;
}

// Seconds for the engine to rename count files to "Trip 2" ... (every name collides once).
double engineSeconds(int count)
{
    QTemporaryDir dir, state;
    const QList<IKImageItemPtr> items = makeFiles(dir.path(), count);
    RenameSettings settings;
    settings.customText = QStringLiteral("Trip");
    QElapsedTimer timer;
    timer.start();
    const RenamePlan plan = planRename(items, settings, {});
    const RenameReport report = runRenamePlan(plan, RenameJournal(state.filePath(QStringLiteral("j.json"))));
    const double seconds = timer.nsecsElapsed() / 1e9;
    int moved = 0;
    for (const RenameOutcome &o : report.outcomes)
        moved += o.moved;
    if (moved != count)
        std::fprintf(stderr, "only %d of %d files moved\n", moved, count);
    return seconds;
}

// Seconds for a bare rename(2) loop over count files to the same names.
double peerSeconds(int count)
{
    QTemporaryDir dir;
    const QList<IKImageItemPtr> items = makeFiles(dir.path(), count);
    QElapsedTimer timer;
    timer.start();
    int n = 1;
    for (const IKImageItemPtr &item : items) {
        const QString target = n == 1 ? dir.path() + QStringLiteral("/Trip.mov")
                                      : dir.path() + QStringLiteral("/Trip %1.mov").arg(n);
        ++n;
        std::rename(QFile::encodeName(item->filePath()).constData(), QFile::encodeName(target).constData());
    }
    return timer.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int files = 1000;
    const QStringList args = app.arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--files"));
    if (at > 0 && at + 1 < args.size())
        files = args[at + 1].toInt();
    engineSeconds(files / 4); // warm the file system and the code
    const double engine = engineSeconds(files), engine2 = engineSeconds(2 * files);
    const double peer = peerSeconds(files), peer2 = peerSeconds(2 * files);
    std::printf("rename %d files: engine %.3f s, rename(2) loop %.3f s, ratio %.2f\n", files, engine, peer,
                engine / peer);
    std::printf("rename %d files: engine %.3f s, rename(2) loop %.3f s, ratio %.2f\n", 2 * files, engine2, peer2,
                engine2 / peer2);
    std::printf("growth from %d to %d files: engine x%.2f, rename(2) loop x%.2f (linear: x2)\n", files, 2 * files,
                engine2 / engine, peer2 / peer);
    return 0;
}
