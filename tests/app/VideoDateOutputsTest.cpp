// Every command that writes a video's date (the date window, dates from file
// names, the creation-date command) over every kind of video: an output's
// extension names the container ffprobe finds in it, or the file fails with a
// reason and nothing is left; the source never changes.
#include "CommandFixture.h"

#include "writers/WriteTracker.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

using namespace tagmoor;

namespace {

class VideoDateOutputs : public CommandFixture
{
protected:
    // One video of each kind, named with a date so that the name command writes it too.
    QStringList sources()
    {
        QStringList paths;
        const auto add = [&](const QString &path) {
            EXPECT_FALSE(path.isEmpty());
            if (!path.isEmpty())
                paths << path;
        };
        const auto named = [&](const QString &corpusFile, const QString &name) {
            const QString copy = testsupport::copyCorpus(corpusFile, in());
            const QString path = in() + QLatin1Char('/') + name;
            return !copy.isEmpty() && QFile::rename(copy, path) ? path : QString();
        };
        // Sizes and rates the codecs accept; no audio: none the MXF muxer takes at 44.1 kHz.
        const auto clipOf = [&](const char *name, const char *video, const char *audio) {
            return testsupport::makeClip(in() + QLatin1Char('/') + QLatin1String(name),
                                         {0.5, 64, 48, 25, audio != nullptr, QLatin1String(video),
                                          QLatin1String(audio ? audio : ""), {}});
        };
        add(clipOf("VID_20190504_120001.avi", "mpeg4", "libmp3lame"));
        add(named(QStringLiteral("video/RIFF.avi"), QStringLiteral("VID_20190504_120002.avi"))); // MJPEG, PCM
        add(clipOf("VID_20190504_120003.mpg", "mpeg1video", "mp2"));
        add(clipOf("VID_20190504_120004.mxf", "mpeg2video", nullptr));
        add(named(QStringLiteral("video/optimized.mkv"), QStringLiteral("VID_20190504_120005.mkv")));
        add(named(QStringLiteral("video/no-tags.webm"), QStringLiteral("VID_20190504_120006.webm")));
        add(named(QStringLiteral("video/with-gps.mov"), QStringLiteral("VID_20190504_120007.mov")));
        add(named(QStringLiteral("video/37.mp4"), QStringLiteral("VID_20190504_120008.mp4")));
        add(clipOf("VID_20190504_120009.3gp", "libx264", "aac"));
        return paths;
    }
};

// The muxer family ffprobe names for a file's extension.
QString containerFor(const QString &path)
{
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == u"avi")
        return QStringLiteral("avi");
    if (ext == u"mpg")
        return QStringLiteral("mpeg");
    if (ext == u"mxf")
        return QStringLiteral("mxf");
    if (ext == u"mkv" || ext == u"webm")
        return QStringLiteral("matroska,webm");
    if (ext == u"mov" || ext == u"mp4" || ext == u"m4v" || ext == u"3gp")
        return QStringLiteral("mov,mp4,m4a,3gp,3g2,mj2");
    return QString();
}

} // namespace

TEST_F(VideoDateOutputs, EveryDateCommandWritesTheContainerItsOutputNames)
{
    REQUIRE_CORPUS();
    const QStringList paths = sources();
    ASSERT_EQ(paths.size(), 9);
    QMap<QString, QString> hashes;
    for (const QString &p : paths) {
        hashes[p] = testsupport::sha256(p);
        services.fileDates.setCreationDate(p, QDateTime(QDate(2018, 3, 4), QTime(5, 6, 7)));
    }
    auto app = launch();
    const QList<int> rows = importAll(*app, paths);
    ASSERT_EQ(rows.size(), paths.size());

    // Each command's outputs and failures, by source.
    struct Outcome {
        QString source;
        QString output;  // empty when the file failed
        QString failure;
    };
    const auto collect = [&](const QList<batch::DateResult> &results) {
        QList<Outcome> outcomes;
        for (const batch::DateResult &r : results)
            outcomes << Outcome{r.file, r.ok ? r.output : QString(), r.ok ? QString() : r.error};
        return outcomes;
    };
    const auto window = [&] {
        app->EditvideofileDateInfoAction(rows);
        app->multiDateWindow().mutSetDatelab = QStringLiteral("2019-05-04 12:00:00");
        return collect(app->ClickMutiDateChangedSaveAction(rows));
    };
    const auto fromNames = [&] { return collect(app->ClickSetVideoDateFromFileNameAction(rows)); };
    const auto creationDates = [&] {
        const qsizetype failuresBefore = app->writeFailures().size();
        app->ChangeAudioMetadataWithFilePath(rows);
        app->waitForWrites();
        QList<Outcome> outcomes;
        for (const QString &name : QDir(storage()).entryList(QDir::Files))
            outcomes << Outcome{{}, storage() + QLatin1Char('/') + name, {}};
        for (const writers::WriteFailure &f : app->writeFailures().mid(failuresBefore)) {
            EXPECT_FALSE(QFile::exists(f.output)) << f.output.toStdString();
            outcomes << Outcome{f.source, {}, f.reason};
        }
        EXPECT_EQ(outcomes.size(), paths.size()) << "one output or one failure per file";
        return outcomes;
    };
    const struct {
        const char *command;
        std::function<QList<Outcome>()> run;
    } commands[] = {{"date window", window}, {"dates from names", fromNames}, {"creation dates", creationDates}};

    for (const auto &command : commands) {
        SCOPED_TRACE(command.command);
        // An empty storage folder: a later run would replace an earlier run's outputs.
        QDir(storage()).removeRecursively();
        int written = 0;
        for (const Outcome &o : command.run()) {
            SCOPED_TRACE((o.source + QLatin1String(" -> ") + o.output).toStdString());
            if (o.output.isEmpty()) {
                EXPECT_FALSE(o.failure.isEmpty()) << "a failure has a reason";
                continue;
            }
            ++written;
            const QString format =
                testsupport::ffprobe(o.output).value(QStringLiteral("format")).toObject().value(QStringLiteral("format_name")).toString();
            EXPECT_FALSE(containerFor(o.output).isEmpty()) << "an output extension of a video kind";
            EXPECT_EQ(format, containerFor(o.output));
        }
        // ISO files, Matroska and the AVI and MPEG clips whose codecs M4V holds are written.
        EXPECT_GE(written, 6);
    }
    for (const QString &p : paths)
        EXPECT_EQ(testsupport::sha256(p), hashes[p]) << p.toStdString() << " is unchanged";
}
