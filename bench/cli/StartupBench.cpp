// Start-up of tagmoor-cli (`--help`: the libraries loaded, the application made,
// the command table read) against `ffprobe -version`, runs alternated.
//
//   bench_cli_startup [--runs N]
#include "support/PeerRun.h"

#include <QCoreApplication>
#include <cstdio>

using namespace benchsupport;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QStringList args = app.arguments();
    // With "--runs" as the last argument, value() yields an empty string, toInt() gives 0 and
    // max() lifts it to 1, so the sample lists are never empty.
    const int runs = args.contains("--runs") ? std::max(1, args.value(args.indexOf("--runs") + 1).toInt()) : 41;
    const QString cli = qEnvironmentVariable("TAGMOOR_BENCH_CLI", QStringLiteral(TAGMOOR_CLI));
    std::vector<double> ours, peer;
    for (int i = 0; i < runs; ++i) {
        ours.push_back(measure({cli, "--help"}).seconds);
        peer.push_back(measure({"ffprobe", "-version"}).seconds);
    }
    std::sort(ours.begin(), ours.end());
    std::sort(peer.begin(), peer.end());
    // The lists are sorted by now, so the middle index is the median: 41 runs take index 20. An
    // even count takes the upper of the two middle times, so 4 runs take index 2.
    const Measured o{ours[ours.size() / 2], 0};
    const Measured p{peer[peer.size() / 2], 0};
    std::printf("start-up, median of %d: tagmoor-cli --help %.1f ms, ffprobe -version %.1f ms\n", runs,
                o.seconds * 1000, p.seconds * 1000);
    std::printf("ratio: %s (goal ≤ 1.00)\n", qPrintable(ratio(o, p, "ffprobe")));
    return 0;
}
