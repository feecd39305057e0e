// Saving title and artist into copies of 1,000 small files, whole processes:
// `tagmoor-cli --storage OUT save --set title=… --set artist=… FOLDER` against
// `cp -r` of the folder followed by the peer tagging the copies (mid3v2 for
// MP3, kid3-cli for M4A and FLAC). Each file has a 30 KB cover. Then one large
// video saved twice to the same storage folder (the second save replaces the
// first output), each against cp of the file.
//
//   bench_writers_batch [--files N] [--runs N] [--large-mb N] [--keep DIR] [--only mp3,m4a,flac,large]
#include "support/PeerRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace benchsupport;

namespace {

QString cli()
{
    return qEnvironmentVariable("TAGMOOR_BENCH_CLI", QStringLiteral(TAGMOOR_CLI));
}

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
    return ffmpeg(QStringList{"-f", "lavfi", "-i", "sine=d=1", "-i", cover, "-map", "0", "-map", "1", "-c:v", "copy",
                              "-disposition:v", "attached_pic", "-metadata", "title=Song", "-metadata",
                              "artist=Artist", "-metadata", "album=Album", "-metadata", "genre=Jazz"}
                  + codec + QStringList{dir + "/sample." + kind});
}

QStringList filesIn(const QString &folder)
{
    QStringList files;
    for (const QString &name : QDir(folder).entryList(QDir::Files, QDir::Name))
        files << folder + "/" + name;
    return files;
}

void clear(const QString &folder)
{
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
}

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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QStringList args = app.arguments();
    const int files = args.contains("--files") ? args.value(args.indexOf("--files") + 1).toInt() : 1000;
    const int runs = args.contains("--runs") ? std::max(1, args.value(args.indexOf("--runs") + 1).toInt()) : 3;
    const int largeMb = args.contains("--large-mb") ? args.value(args.indexOf("--large-mb") + 1).toInt() : 1024;
    QTemporaryDir temp;
    const QString root = args.contains("--keep") ? args.value(args.indexOf("--keep") + 1) : temp.path();
    const QStringList only = args.contains("--only") ? args.value(args.indexOf("--only") + 1).split(',') : QStringList();
    const auto wanted = [&only](const QString &part) { return only.isEmpty() || only.contains(part); };

    for (const QString kind : {"mp3", "m4a", "flac"}) {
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
    Rounds rounds(4);
    for (int round = 0; round < runs; ++round) {
        clear(out);
        QFile::remove(largeCopy);
        rounds.add(0, measure(save));
        rounds.add(1, measure({"cp", large, largeCopy}));
        rounds.add(2, measure(save));
        rounds.add(3, measure({"cp", large, largeCopy}));
    }
    QFile::remove(largeCopy);
    const Measured first = rounds.median(0), cpFirst = rounds.median(1), again = rounds.median(2),
                   cpAgain = rounds.median(3);
    std::printf("%lld MB video, new title (median of %d):\n", QFileInfo(large).size() / 1000000, runs);
    line("tagmoor-cli save", first);
    line("cp", cpFirst);
    line("tagmoor-cli save again, replacing that output", again);
    line("cp again, replacing its copy", cpAgain);
    std::printf("  ratios: %s, replacing %s (goal ≤ 1.10)\n", qPrintable(ratio(first, cpFirst, "cp")),
                qPrintable(ratio(again, cpAgain, "cp")));
    return 0;
}
