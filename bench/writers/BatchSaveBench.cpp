// Saving title and artist into copies of 1,000 small files, whole processes:
// `tagmoor-cli --storage OUT save --set title=… --set artist=… FOLDER` against
// `cp -r` of the folder followed by the peer tagging the copies (mid3v2 for
// MP3, kid3-cli for M4A and FLAC). Each file has a 30 KB cover. Then one large
// video saved twice to the same storage folder (the second save replaces the
// first output), each against cp of the file: paired runs in alternating order
// (the disk is shared and noisy), with the source in the page cache; each ratio
// is the median of the rounds' ratios, with their spread. The kernel writes the
// outputs back as it goes; with --settle each step's output is on disk before
// the next step starts (untimed), so that a replacing step removes a written-back file;
// with --cold each step reads the source from disk (its pages dropped before, untimed).
//
//   bench_writers_batch [--files N] [--runs N] [--large-only] [--large-mb N] [--large-runs N] [--settle] [--cold]
//                       [--keep DIR] [--only mp3,m4a,flac,large]
#include "support/PeerRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace benchsupport;

namespace {

// The environment variable lets another build of the program be measured without compiling the
// benchmark again.
QString cli()
{
    return qEnvironmentVariable("TAGMOOR_BENCH_CLI", QStringLiteral(TAGMOOR_CLI));
}

// The cover is made once and shared by the three kinds. The kind doubles as the file extension,
// from which ffmpeg picks the container.
bool makeSample(const QString &dir, const QString &kind)
{
    const QString cover = dir + "/cover.jpg";
    if (!QFileInfo::exists(cover)
        && !ffmpeg({"-f", "lavfi", "-i", "testsrc2=s=500x500", "-frames:v", "1", "-q:v", "2", cover}))
        return false;
    QStringList codec{"-c:a", "flac"};
    if (kind == "mp3")
        codec = QStringList{"-c:a", "libmp3lame", "-b:a", "64k", "-id3v2_version", "3"};
    else if (kind == "m4a")
        codec = QStringList{"-c:a", "aac", "-b:a", "64k"};
    // Both inputs are mapped by hand so that the tone and the picture each get in; attached_pic
    // marks the picture as cover art rather than a video track. Album and genre are there as tags
    // that the save does not set.
    return ffmpeg(QStringList{"-f", "lavfi", "-i", "sine=d=1", "-i", cover, "-map", "0", "-map", "1", "-c:v", "copy",
                              "-disposition:v", "attached_pic", "-metadata", "title=Song", "-metadata",
                              "artist=Artist", "-metadata", "album=Album", "-metadata", "genre=Jazz"}
                  + codec + QStringList{dir + "/sample." + kind});
}

// measure starts programs without a shell, so no wildcard would be expanded; the full paths are
// listed here instead.
QStringList filesIn(const QString &folder)
{
    QStringList files;
    for (const QString &name : QDir(folder).entryList(QDir::Files, QDir::Name))
        files << folder + "/" + name;
    return files;
}

// Leaves an empty folder behind, so that a save measured next finds no earlier output in it.
void clear(const QString &folder)
{
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
}

// A program that failed or was not run has -1 seconds and is printed that way.
void line(const char *what, const Measured &m)
{
    std::printf("  %-44s %7.2f s\n", what, m.seconds);
}

// The medians of rounds of measurements: one column per program, one row per round.
class Rounds
{
public:
    explicit Rounds(int columns) : m_columns(size_t(columns)) {}
    void add(int column, const Measured &m) { m_columns[size_t(column)].push_back(m.seconds); }
    // The median of a column; failed (negative) when any round failed.
    Measured median(int column) const
    {
        std::vector<double> v = m_columns[size_t(column)];
        if (v.empty() || *std::min_element(v.begin(), v.end()) < 0)
            return {};
        std::sort(v.begin(), v.end());
        return {v[v.size() / 2], 0};
    }

private:
    std::vector<std::vector<double>> m_columns;
};

struct Spread {
    double median = -1, low = -1, high = -1;
};

// Median and range of values; all negative when any failed.
Spread spreadOf(std::vector<double> v)
{
    if (v.empty() || *std::min_element(v.begin(), v.end()) < 0)
        return {};
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.front(), v.back()};
}

// The share of a file's pages in the page cache.
double cachedShare(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || st.st_size == 0) {
        if (fd >= 0)
            ::close(fd);
        return 0;
    }
    void *map = ::mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_SHARED, fd, 0);
    ::close(fd);
    if (map == MAP_FAILED)
        return 0;
    const long page = ::sysconf(_SC_PAGESIZE);
    const size_t pages = (size_t(st.st_size) + size_t(page) - 1) / size_t(page);
    std::vector<unsigned char> resident(pages);
    size_t cached = 0;
    if (::mincore(map, size_t(st.st_size), resident.data()) == 0)
        cached = size_t(std::count_if(resident.begin(), resident.end(), [](unsigned char c) { return c & 1; }));
    ::munmap(map, size_t(st.st_size));
    return double(cached) / double(pages);
}

// Reads a file through so that it is in the page cache.
void readThrough(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QByteArray buffer(8 << 20, Qt::Uninitialized);
    while (file.read(buffer.data(), buffer.size()) > 0) {
    }
}

// Drops a file's pages from the page cache (only its clean pages: it is not written).
void evict(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

// Writes a file's data to disk (outside the timed steps).
void settle(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::fdatasync(fd);
        ::close(fd);
    }
}

void spreadLine(const char *what, const Spread &s)
{
    std::printf("  %-44s %7.2f s  (%.2f–%.2f)\n", what, s.median, s.low, s.high);
}

void ratioLine(const char *what, const Spread &s)
{
    if (s.median < 0)
        std::printf("  %-44s failed\n", what);
    else
        std::printf("  %-44s %7.2f × cp  (%.2f–%.2f; goal ≤ 1.10)\n", what, s.median, s.low, s.high);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QStringList args = app.arguments();
    const int files = args.contains("--files") ? args.value(args.indexOf("--files") + 1).toInt() : 1000;
    const int runs = args.contains("--runs") ? std::max(1, args.value(args.indexOf("--runs") + 1).toInt()) : 3;
    const int largeMb = args.contains("--large-mb") ? args.value(args.indexOf("--large-mb") + 1).toInt() : 1024;
    const int largeRuns =
        args.contains("--large-runs") ? std::max(1, args.value(args.indexOf("--large-runs") + 1).toInt()) : 9;
    const bool largeOnly = args.contains("--large-only");
    const bool settled = args.contains("--settle");
    const bool cold = args.contains("--cold");
    QTemporaryDir temp;
    const QString root = args.contains("--keep") ? args.value(args.indexOf("--keep") + 1) : temp.path();
    const QStringList only = args.contains("--only") ? args.value(args.indexOf("--only") + 1).split(',') : QStringList();
    const auto wanted = [&only](const QString &part) { return only.isEmpty() || only.contains(part); };

    for (const QString kind : {"mp3", "m4a", "flac"}) {
        if (largeOnly)
            break;
        if (!wanted(kind))
            continue;
        const QString samples = root + "/samples";
        QDir().mkpath(samples);
        if (!QFileInfo::exists(samples + "/sample." + kind) && !makeSample(samples, kind))
            return 1;
        const QString source = root + "/" + kind + "-source";
        if (!QFileInfo::exists(source)) {
            QDir().mkpath(source);
            for (int i = 0; i < files; ++i)
                QFile::copy(samples + "/sample." + kind, source + QStringLiteral("/f%1.").arg(i, 5, 10, QLatin1Char('0')) + kind);
        }
        const QString out = root + "/" + kind + "-out";
        const QString copy = root + "/" + kind + "-copy";
        const char *peer = kind == "mp3" ? "mid3v2" : "kid3-cli";
        Rounds rounds(3);
        for (int round = 0; round < runs; ++round) {
            clear(out);
            rounds.add(0, measure({cli(), "--storage", out, "save", "--set", "title=New title", "--set",
                                   "artist=New artist", source}));
            QDir(copy).removeRecursively();
            rounds.add(1, measure({"cp", "-r", source, copy}));
            if (kind == "mp3" && installed("mid3v2"))
                rounds.add(2, measure(QStringList{"mid3v2", "-t", "New title", "-a", "New artist"} + filesIn(copy)));
            else if (kind != "mp3" && installed("kid3-cli"))
                rounds.add(2, measure({"kid3-cli", "-c", "select all", "-c", "set title 'New title'", "-c",
                                       "set artist 'New artist'", "-c", "save", copy}));
            else
                rounds.add(2, {});
        }
        const Measured ours = rounds.median(0), cp = rounds.median(1), tagger = rounds.median(2);
        const Measured peerTotal{cp.seconds > 0 && tagger.seconds > 0 ? cp.seconds + tagger.seconds : -1, 0};
        std::printf("%d %s files, title and artist into copies (median of %d):\n", files, qPrintable(kind), runs);
        line("tagmoor-cli save", ours);
        line("cp -r", cp);
        line(peer, tagger);
        std::printf("  ratio: %s (goal ≤ 2.00)\n",
                    qPrintable(ratio(ours, peerTotal, QStringLiteral("cp + %1").arg(QString::fromLatin1(peer)))));
        std::fflush(stdout);
    }

    if (!wanted("large"))
        return 0;
    // A large video: the save, then the same save again over its earlier output.
    const QString large = root + "/large.mp4";
    if (!QFileInfo::exists(large)) {
        const QString part = root + "/part.mp4";
        if (!ffmpeg({"-f", "lavfi", "-i", "testsrc2=s=1280x720:r=25:d=20", "-c:v", "mpeg4", "-b:v", "40M",
                     "-metadata", "title=Old", part}))
            return 1;
        const int repeats = std::max(1, int(qint64(largeMb) * 1024 * 1024 / std::max<qint64>(1, QFileInfo(part).size())));
        if (!ffmpeg({"-stream_loop", QString::number(repeats - 1), "-i", part, "-c", "copy", large}))
            return 1;
        QFile::remove(part);
    }
    const QString out = root + "/large-out";
    const QStringList save{cli(), "--storage", out, "save", "--set", "title=New title", large};
    const QString largeCopy = root + "/large-copy.mp4";
    const QStringList copy{"cp", large, largeCopy};
    if (cold)
        evict(large);
    else
        readThrough(large);
    const double cachedBefore = cachedShare(large);
    // Per round: a first save and a first cp, then each again over its own earlier result;
    // odd rounds run cp first.
    std::vector<double> first, cpFirst, again, cpAgain, firstRatio, againRatio;
    for (int round = 0; round < largeRuns; ++round) {
        clear(out);
        QFile::remove(largeCopy);
        const bool oursFirst = round % 2 == 0;
        const QString output = out + "/large.mp4";
        const auto timed = [settled, cold, &large](const QStringList &argv, const QString &written) {
            if (cold)
                evict(large);
            const double seconds = measure(argv).seconds;
            if (settled)
                settle(written);
            return seconds;
        };
        double a = 0, b = 0, c = 0, d = 0;
        if (oursFirst) {
            a = timed(save, output);
            b = timed(copy, largeCopy);
            c = timed(save, output);
            d = timed(copy, largeCopy);
        } else {
            b = timed(copy, largeCopy);
            a = timed(save, output);
            d = timed(copy, largeCopy);
            c = timed(save, output);
        }
        first.push_back(a);
        cpFirst.push_back(b);
        again.push_back(c);
        cpAgain.push_back(d);
        firstRatio.push_back(a > 0 && b > 0 ? a / b : -1);
        againRatio.push_back(c > 0 && d > 0 ? c / d : -1);
    }
    QFile::remove(largeCopy);
    clear(out);
    std::printf("%lld MB video, new title (%d paired rounds, alternating order; source %.0f %% cached before, "
                "%.0f %% after%s; %s):\n",
                QFileInfo(large).size() / 1000000, largeRuns, 100 * cachedBefore, 100 * cachedShare(large),
                cold ? ", dropped before each step" : "",
                settled ? "each output on disk before the next step" : "outputs left to the kernel's writeback");
    spreadLine("tagmoor-cli save", spreadOf(first));
    spreadLine("cp", spreadOf(cpFirst));
    spreadLine("tagmoor-cli save again, replacing that output", spreadOf(again));
    spreadLine("cp again, replacing its copy", spreadOf(cpAgain));
    ratioLine("ratio, first save", spreadOf(firstRatio));
    ratioLine("ratio, replacing save", spreadOf(againRatio));
    return 0;
}
