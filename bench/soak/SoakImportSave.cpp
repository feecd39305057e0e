// Soak run: ROUNDS (default 10,000) imports and saves of mixed sample files in
// one process, the resident memory sampled as it goes. Prints the samples, the
// peak and whether memory still grows after the warm-up.
#include "library/ImportObserver.h"
#include "library/MediaImporter.h"
#include "model/FileTypes.h"
#include "platform/PosixFileDates.h"
#include "platform/RecordingFileViewer.h"
#include "writers/MetadataCommands.h"
#include "writers/PaneEditing.h"
#include "writers/StandardWriterEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tagmoor;
using namespace tagmoor::writers;

namespace {

// Each round imports one sample through the same importer and, on even rounds, gives the record a
// new title and saves it through the same commands, so whatever these long-lived objects retain
// adds up. The observer drops the records it is handed, which keeps the harness itself from
// holding them. Memory is read at intervals, and medians of an early and a late stretch of samples
// decide the verdict.
class NullObserver : public library::ImportObserver
{
public:
    void fileFinished(const library::ImportProgress &, IKImageItemPtr) override {}
    void importLocalFolderChanged(bool, const QString &) override {}
};

// Resident set size in KiB (VmRSS).
long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // A line such as "VmRSS:   51200 kB" loses its six-character label, is trimmed and split at
    // the space, giving 51200.
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

double median(std::vector<long> values)
{
    if (values.empty())
        return 0;
    // Sorts its own copy, so the caller's samples stay in time order. An even count takes the
    // upper middle: 10, 20, 30, 40 gives 30.
    std::sort(values.begin(), values.end());
    return double(values[values.size() / 2]);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 10000;
    const QStringList samples = {"audio/itunes10.mp3", "audio/silence-44-s.flac", "audio/has-tags.m4a",
                                 "audio/RIFF.wav",     "video/small_video.mp4",   "video/QuickTime.mov"};
    QTemporaryDir work;
    const QString storage = work.filePath(QStringLiteral("storage"));
    QDir().mkpath(storage);
    QStringList sources;
    for (const QString &relative : samples) {
        const QString from = QStringLiteral(TAGMOOR_CORPUS_DIR "/") + relative;
        // The folders are dropped here, so sample file names must differ: QFile::copy does not
        // overwrite, and a repeated name would end the run.
        const QString to = work.filePath(QFileInfo(from).fileName());
        if (!QFile::copy(from, to)) {
            std::fprintf(stderr, "missing sample %s\n", qPrintable(from));
            return 1;
        }
        sources << to;
    }

    PosixFileDates dates;
    RecordingFileViewer viewer;
    NullObserver observer;
    library::MediaImporter importer(observer);
    StandardWriterEnvironment standard(dates, viewer, storage);
    MetadataCommands commands(standard.env(), storage);

    std::vector<long> samplesKiB;
    // About 40 samples whatever the length: 10,000 rounds give a step of 250, so rounds 0 to 9750
    // plus the last one, 41 in all.
    const int every = std::max(1, rounds / 40);
    std::printf("round\trss_kib\n");
    for (int round = 0; round < rounds; ++round) {
        const QString &source = sources.at(round % sources.size());
        const IKImageItemPtr record = importer.readFile(source, library::ImportMode::SingleFile);
        // With six sources, even rounds fall on indexes 0, 2 and 4, so the MP3, M4A and MP4 are
        // saved and the others only imported. Changing the number of samples changes this split.
        if (record && round % 2 == 0) {
            SaveInputs inputs;
            showRecord(inputs, *record);
            // The round number makes the title differ from the one this file got at its previous
            // save.
            const QString title = QStringLiteral("Soak %1").arg(round);
            if (isAudioFile(source)) {
                beginEditing(inputs, AudioField::Title);
                inputs.audio[AudioField::Title] = title;
            } else {
                beginEditing(inputs, VideoField::Title);
                inputs.video[VideoField::Title] = title;
            }
            commands.SaveMeidaFileChangesAction({record}, inputs);
            // Tracked work has to end before the reveals are cleared and memory is read.
            standard.tracker().waitForAll();
            viewer.clear(); // the recording double keeps every reveal: not the program's memory

        }
        // No event loop runs here, so queued events are delivered by hand each round.
        QCoreApplication::processEvents();
        if (round % every == 0 || round == rounds - 1) {
            samplesKiB.push_back(residentKiB());
            std::printf("%d\t%ld\n", round, samplesKiB.back());
            std::fflush(stdout);
        }
    }
    // The first quarter is left out as warm-up. With 41 samples a quarter is 10, so samples 10 to
    // 19 are compared with 31 to 40.
    const std::size_t quarter = std::max<std::size_t>(1, samplesKiB.size() / 4);
    const std::vector<long> second(samplesKiB.begin() + long(quarter), samplesKiB.begin() + long(2 * quarter));
    const std::vector<long> last(samplesKiB.end() - long(quarter), samplesKiB.end());
    // The highest of the samples; a spike between two of them does not show.
    const long peak = *std::max_element(samplesKiB.begin(), samplesKiB.end());
    const double growth = median(last) - median(second);
    // Growth above a tenth counts: from a median of 100,000 KiB, 108,000 is flat and 112,000
    // grows. The exit code is 0 either way, so scripts must read the verdict line.
    std::printf("peak_rss_kib\t%ld\ngrowth_after_warmup_kib\t%.0f\nverdict\t%s\n", peak, growth,
                growth > 0.1 * median(second) ? "grows" : "flat");
    return 0;
}
