// A GPS set on 500 real-size JPEGs (4032 x 3024, 1.2 MB) through the GPS dialog's
// save, against cp of the same files, one exiftool run writing copies
// (-o DIR), and cp followed by exiftool changing those copies in place.
//
//   bench_photo_gps [--files N] [--rounds R] [--corpus DIR]

#include "BenchSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

#include <unistd.h>

// Each round starts a new controller, times a GPS save of the whole selection, then runs the
// outside tools over the same inputs. Those inputs are one real copy plus hard links to it, so a
// write through one path would show in them all; results therefore go to folders made for the
// round and removed after use. The lowest time of each contender over the rounds feeds the ratios
// printed at the end.
int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("tagmoor.*.info=false\ntagmoor.*.debug=false"));
    int files = 500, rounds = 3;
    QString corpus = QString::fromUtf8(TAGMOOR_CORPUS_DIR);
    const QStringList args = application.arguments();
    // Options are read as pairs: an unknown name is skipped with its value, and a last name
    // without a value is ignored.
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--files"))
            files = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--rounds"))
            rounds = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--corpus"))
            corpus = args[i + 1];
    }
    QTemporaryDir work;
    const QString in = work.filePath(QStringLiteral("in"));
    QDir().mkpath(in);
    const QStringList inputs =
        photobench::linkedCopies(corpus + QStringLiteral("/photo/BELOW_SEA_LEVEL.JPG"), in, files, QStringLiteral("JPG"));
    // A link that fails is left out of the list. With --files 0 the helper still returns its first
    // copy, so 1 != 0 ends the run here too.
    if (inputs.size() != files) {
        fprintf(stderr, "could not prepare %d files\n", files);
        return 1;
    }
    double ours = 1e18, copy = 1e18, tool = 1e18, inPlace = 1e18;
    for (int round = 0; round < rounds; ++round) {
        const QString out = work.filePath(QStringLiteral("out%1").arg(round));
        QDir().mkpath(out);
        photobench::Launched launched(work.filePath(QStringLiteral("home")), out);
        tagmoor::AppDelegate &app = *launched.app;
        app.photoBrowserAdd(inputs);
        QList<int> all;
        for (int i = 0; i < files; ++i)
            all << i;
        QElapsedTimer timer;
        // Launching and adding the photos stay outside the timing; selecting them, opening the
        // dialog, filling it and saving are inside.
        timer.start();
        app.imageBrowserSelectionDidChange(all);
        app.AddGPSExifDataPhoto();
        // The order is date, time, altitude, longitude, latitude. Signs carry the direction: -12
        // is below sea level and -33.8688 is south, which exiftool gets below as separate Ref
        // tags.
        app.photoPane().gpsDialog.fields = {QStringLiteral("2016:05:04"), QStringLiteral("10:20:30"), QStringLiteral("-12"),
                                            QStringLiteral("151.2093"), QStringLiteral("-33.8688")};
        const QStringList outputs = app.ClickSaveChangeGPSAction();
        ours = std::min(ours, timer.nsecsElapsed() / 1e6);
        if (outputs.size() != files) {
            fprintf(stderr, "wrote %lld of %d\n", qlonglong(outputs.size()), files);
            return 1;
        }
        QDir(out).removeRecursively();
        // Flushes pending writes so that they do not slow the next timed step.
        sync();

        const QString cpDir = work.filePath(QStringLiteral("cp%1").arg(round));
        QDir().mkpath(cpDir);
        // Without an option to preserve links, cp turns each hard link into a separate file, so
        // the in-place step below has its own file to change for each photo.
        const double copied = photobench::runTool(QStringLiteral("cp"), QStringList(inputs) << cpDir);
        copy = std::min(copy, copied);
        sync();
        const QStringList gps{QStringLiteral("-GPSLatitude=33.8688"), QStringLiteral("-GPSLatitudeRef=S"),
                              QStringLiteral("-GPSLongitude=151.2093"), QStringLiteral("-GPSLongitudeRef=E"),
                              QStringLiteral("-GPSAltitude=12"), QStringLiteral("-GPSAltitudeRef=1"),
                              QStringLiteral("-GPSDateStamp=2016:05:04"), QStringLiteral("-GPSTimeStamp=10:20:30")};
        QStringList copies;
        for (const QString &name : QDir(cpDir).entryList(QDir::Files, QDir::Name))
            copies << cpDir + QLatin1Char('/') + name;
        const double changed =
            photobench::runTool(QStringLiteral("exiftool"), QStringList{QStringLiteral("-q"), QStringLiteral("-overwrite_original")} + gps + copies);
        // runTool gives -1 for a failed run, so the sum counts only when both steps worked.
        if (copied >= 0 && changed >= 0)
            inPlace = std::min(inPlace, copied + changed);
        QDir(cpDir).removeRecursively();
        sync();

        const QString toolDir = work.filePath(QStringLiteral("tool%1").arg(round));
        QDir().mkpath(toolDir);
        const QStringList toolArgs = QStringList{QStringLiteral("-q"), QStringLiteral("-o"), toolDir + QLatin1Char('/')} + gps;
        tool = std::min(tool, photobench::runTool(QStringLiteral("exiftool"), toolArgs + inputs));
        QDir(toolDir).removeRecursively();
        sync();
    }
    printf("%d JPEGs of 1.2 MB, best of %d rounds\n", files, rounds);
    printf("GPS save:                %8.1f ms  (%.2f ms a photo)\n", ours, ours / files);
    // Here the save is the numerator, in the two ratios below the denominator: with a save of 600
    // ms, a cp of 300 ms prints 2.00 and an exiftool run of 3000 ms prints 5.00.
    printf("cp:                      %8.1f ms  GPS save / cp = %.2f\n", copy, ours / copy);
    printf("exiftool -o DIR:         %8.1f ms  exiftool / GPS save = %.2f\n", tool, tool / ours);
    printf("cp + exiftool in place:  %8.1f ms  cp + exiftool / GPS save = %.2f\n", inPlace, inPlace / ours);
    return 0;
}
