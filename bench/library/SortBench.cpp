// Sorting the media table of 100,000 records by each column, as a header click
// does it: the sort, the model reset, the selection of the first row (its pane
// filled) and the repaint of the shown table (offscreen window). First, the
// records' hand-offs into a table model one by one, as an import makes them.
//
//   bench_library_sort [--records N]
#include "app/AppDelegate.h"
#include "app/RecordingServices.h"
#include "gui/MediaView.h"
#include "gui/PRDragTableView.h"
#include "library/MediaColumns.h"
#include "library/MediaTableModel.h"
#include "model/ValueFormat.h"
#include "platform/LocalTimeZone.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

using namespace tagmoor;

namespace {

// Records as an import leaves them: names, kinds, artists and albums with
// case and diacritics, sizes as size texts, durations, creation dates.
void fillRecords(std::vector<IKImageItemPtr> &items, int count)
{
    // The fixed seed gives the same records on each run, so timings can be compared between runs.
    QRandomGenerator random(19);
    // Accents, mixed case, a bracket and an underscore keep the text comparisons from being plain
    // ASCII ones.
    const QStringList words{"Été", "night", "Ünder", "river", "Blue", "çava", "(live)", "Zebra", "apple", "Øre",
                            "moon", "Ice", "échos", "drift", "_demo", "Alpha"};
    auto phrase = [&](int n) {
        QStringList parts;
        for (int i = 0; i < n; ++i)
            parts << words[int(random.bounded(words.size()))];
        return parts.join(u' ');
    };
    const QDateTime base(QDate(2000, 1, 1), QTime(0, 0));
    items.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        IKImageItemPtr r = makeImageItem();
        // Two records in three are audio; 0, 3, 6 and so on are movies.
        const bool audio = i % 3 != 0;
        // Three of 16 words make only 4096 phrases, so the index is what keeps the names, and the
        // paths built from them, unique.
        r->setFileName(phrase(3) + QStringLiteral(" %1.").arg(i) + (audio ? "mp3" : "mov"));
        r->setFilePath(QStringLiteral("/library/") + r->fileName());
        r->setFileType(audio ? QStringLiteral("Audio") : QStringLiteral("Movie"));
        // Every 11th record lacks an artist, every 7th an album and every 13th a date, so the
        // sorts also meet empty cells.
        r->setFileArist(i % 11 ? phrase(2) : QString());
        r->setFileAblumName(i % 7 ? phrase(2) : QString());
        r->setFileSize(size_to_unit(qint64(random.bounded(100'000'000))));
        const double seconds = random.bounded(600.0);
        r->setFileduration(seconds);
        r->setFileduratStr(QString::number(int(seconds)) + QStringLiteral("s"));
        if (i % 13) {
            // 700 million seconds are about 22 years, so the dates spread from 2000 into 2022.
            const QDateTime created = base.addSecs(qint64(random.bounded(700'000'000)));
            r->setFileCreateDate(created);
            r->setFileCreateDateStr(created.toString(QStringLiteral("yyyy:MM:dd HH:mm:ss")));
        }
        items.push_back(std::move(r));
    }
}

} // namespace

int main(int argc, char **argv)
{
    pinLocalTimeZone();  // as the application does
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int count = args.contains("--records") ? args.value(args.indexOf("--records") + 1).toInt() : 100000;

    {
        // Each hand-off must cost the same at the end as at the start.
        std::vector<IKImageItemPtr> records;
        fillRecords(records, count);
        library::MediaTableModel model;
        std::vector<IKImageItemPtr> items;
        items.reserve(records.size());
        const size_t tenth = std::max<size_t>(1, records.size() / 10);
        double first = 0, last = 0, total = 0;
        for (size_t i = 0; i < records.size(); ++i) {
            QElapsedTimer timer;
            timer.start();
            items.push_back(records[i]);
            model.refillAfterAppend(items);
            const double ms = double(timer.nsecsElapsed()) / 1e6;
            total += ms;
            if (i < tenth)
                first += ms;
            if (i >= records.size() - tenth)
                last += ms;
        }
        std::printf("%d hand-offs into the table model: %.1f ms; last tenth against first tenth: %.2f\n", count,
                    total, first > 0 ? last / first : 0.0);
    }

    QTemporaryDir home;
    RecordingServices recording(home.path());
    AppDelegate controller(recording.services());
    fillRecords(controller.localPhotoItemArray(), count);
    controller.media().LoadImportedMediasonMainThread();
    gui::MediaView view(controller);
    view.resize(1024, 700);
    view.show();
    QCoreApplication::processEvents();

    QHeaderView *header = view.table()->horizontalHeader();
    double worst = 0;
    std::printf("%d records, sort by a header click including the view's refresh:\n", count);
    for (int column = 0; column < library::kMediaColumnCount; ++column) {
        for (int click = 0; click < 2; ++click) {
            QElapsedTimer timer;
            timer.start();
            emit header->sectionClicked(column);
            view.table()->repaint();
            QCoreApplication::processEvents();
            const double ms = double(timer.nsecsElapsed()) / 1e6;
            worst = std::max(worst, ms);
            std::printf("  %-7s %s %7.1f ms\n", library::mediaColumns()[size_t(column)].title,
                        click ? "second click" : "first click ", ms);
            std::fflush(stdout);
        }
    }
    std::printf("slowest %.1f ms (goal < 150 ms)\n", worst);
    return 0;
}
