// Import with the media view shown (offscreen window): the cost of the
// per-file refresh with the real table, thumbnails and panes, for generated
// folders of 1,000 and 10,000 files.
//
//   bench_library_table FOLDER_1000 FOLDER_10000   (folders from bench_library_import --keep DIR)
#include "app/AppDelegate.h"
#include "app/RecordingServices.h"
#include "gui/MediaView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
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
        QTemporaryDir home;
        RecordingServices recording(home.path());
        AppDelegate controller(recording.services());
        gui::MediaView view(controller);
        view.resize(820, 640);
        view.show();
        QElapsedTimer timer;
        timer.start();
        controller.importMediaItemsThreader({folder});
        controller.media().waitForImports();
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        times << seconds;
        const size_t count = controller.localPhotoItemArray().size();
        std::printf("%6zu files with the media view shown: %.2f s (%.0f files/s)\n", count, seconds,
                    double(count) / seconds);
        std::fflush(stdout);
    }
    if (times.size() == 2)
        std::printf("time ratio %.2f\n", times[1] / times[0]);
    return 0;
}
