// The photo browser over 2,000 photos: the immediate add, a selection of each
// photo in turn (what a user's arrow key does), and the tiles' thumbnails on the
// worker pool; against cp of the files and a plain full decode of each.
//
//   bench_photo_browser [--files N] [--corpus DIR]

#include "BenchSupport.h"

#include "library/ThumbnailCache.h"
#include "photos/PhotoThumbnail.h"

#include <QGuiApplication>
#include <QDir>
#include <QImage>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <cstdio>

#include <unistd.h>

// Runs the phases one after another on the same photos, since selection and thumbnails need the
// items that the add created. Each phase restarts the one timer and stores its milliseconds, and
// the printing waits until the end so that it falls in no measurement.
int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("tagmoor.*.info=false\ntagmoor.*.debug=false"));
    int files = 2000;
    QString corpus = QString::fromUtf8(TAGMOOR_CORPUS_DIR);
    const QStringList args = application.arguments();
    // Arguments are read in pairs; an unknown flag is passed over together with its value.
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--files"))
            files = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--corpus"))
            corpus = args[i + 1];
    }
    QTemporaryDir work;
    const QString in = work.filePath(QStringLiteral("in"));
    QDir().mkpath(in);
    // Camera photos of 640 x 480 with Exif, maker notes and GPS.
    const QStringList inputs =
        photobench::linkedCopies(corpus + QStringLiteral("/photo/DSCN0010.jpg"), in, files, QStringLiteral("jpg"));
    // Home and storage both lie in the temporary folder, which is removed when main returns.
    photobench::Launched launched(work.filePath(QStringLiteral("home")), work.filePath(QStringLiteral("out")));
    tagmoor::AppDelegate &app = *launched.app;

    QElapsedTimer timer;
    timer.start();
    app.photoBrowserAdd(inputs);
    const double add = timer.nsecsElapsed() / 1e6;

    timer.restart();
    double slowest = 0;
    // Each index is selected alone, with its own timer, so one slow selection shows up beside the
    // average.
    for (int i = 0; i < files; ++i) {
        QElapsedTimer one;
        one.start();
        app.imageBrowserSelectionDidChange({i});
        slowest = std::max(slowest, one.nsecsElapsed() / 1e6);
    }
    const double select = timer.nsecsElapsed() / 1e6;

    tagmoor::library::ThumbnailCache cache(85);
    cache.setPictureMaker(&tagmoor::photos::photoThumbnail);
    timer.restart();
    // This first pass only asks for the pictures and ignores the results. The time up to here is
    // what the caller's thread spends; the time after waitForDone includes it.
    for (const tagmoor::ItemPtr &entry : app.localPhotoItemArray())
        cache.thumbnail(entry);
    const double started = timer.nsecsElapsed() / 1e6;
    cache.waitForDone();
    const double thumbnails = timer.nsecsElapsed() / 1e6;
    // The second pass runs untimed, after the workers are done, and counts the entries that really
    // have a picture.
    int made = 0;
    for (const tagmoor::ItemPtr &entry : app.localPhotoItemArray())
        made += !cache.thumbnail(entry).isNull();

    timer.restart();
    // Both arms add 0, so the thumbnail count stays as it was.
    for (int i = 0; i < std::min(files, 200); ++i)
        made += QImage(inputs[i]).scaled(85, 85, Qt::KeepAspectRatio, Qt::SmoothTransformation).isNull() ? 0 : 0;
    // At most 200 photos are decoded and the time is scaled up: 1,000 ms for 200 of 2,000 photos
    // counts as 10,000 ms.
    const double fullDecode = timer.nsecsElapsed() / 1e6 * files / std::min(files, 200);

    const QString cpDir = work.filePath(QStringLiteral("cp"));
    QDir().mkpath(cpDir);
    // Flushes writes still pending from the earlier phases, so that cp does not compete with them.
    sync();
    const double copy = photobench::runTool(QStringLiteral("cp"), QStringList(inputs) << cpDir);

    printf("%d photos (640 x 480 JPEG, Exif, maker notes, GPS)\n", files);
    printf("immediate add:        %8.1f ms\n", add);
    // Ratios below 1 mean the browser was quicker than the other side. A negative cp time means
    // that cp failed.
    printf("select each in turn:  %8.1f ms  (%.2f ms a selection, slowest %.2f ms)\n", select, select / files, slowest);
    printf("thumbnails:           %8.1f ms  (%d made; the caller's thread busy %.1f ms)\n", thumbnails, made, started);
    printf("full decode + scale:  %8.1f ms  thumbnails / full decode = %.2f\n", fullDecode, thumbnails / fullDecode);
    printf("cp:                   %8.1f ms  select all / cp = %.2f, thumbnails / cp = %.2f\n", copy, select / copy,
           thumbnails / copy);
    return 0;
}
