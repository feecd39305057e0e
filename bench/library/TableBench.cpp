// Import with the media table attached (offscreen window): the cost of the
// per-file refresh with a real view, 1,000 and 10,000 generated files.
//
//   bench_library_table FOLDER_1000 FOLDER_10000   (folders from bench_library_import --keep DIR)
// BENCH_HIDDEN=1 leaves the table unshown (the hand-off and model cost alone).
#include "gui/PRDragTableView.h"
#include "gui/PSHeadTableCell.h"
#include "library/MediaLibrary.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

using namespace tagmoor;

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList folders = app.arguments().mid(1);
    if (folders.isEmpty()) {
        std::fprintf(stderr, "usage: bench_library_table FOLDER...\n");
        return 1;
    }
    QList<double> times;
    for (const QString &folder : folders) {
        std::vector<IKImageItemPtr> items;
        library::MediaLibrary library(items);
        gui::PRDragTableView view;
        view.setHorizontalHeader(new gui::PSHeadTableCell(&view));
        view.setModel(&library.model());
        view.resize(800, 400);
        if (!qEnvironmentVariableIsSet("BENCH_HIDDEN"))
            view.show();
        QElapsedTimer timer;
        timer.start();
        library.importMediaItemsThreader({folder});
        library.waitForImports();
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        times << seconds;
        std::printf("%6zu files with the table shown: %.2f s (%.0f files/s)\n", items.size(), seconds,
                    double(items.size()) / seconds);
        std::fflush(stdout);
    }
    if (times.size() == 2)
        std::printf("time ratio %.2f\n", times[1] / times[0]);
    return 0;
}
