#include "export/ExportFixtures.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace exporttest {

namespace {
testsupport::ClipOptions clipOptions(double seconds, int width, int height, bool audio, QStringList extra = {})
{
    testsupport::ClipOptions o;
    o.seconds = seconds;
    o.width = width;
    o.height = height;
    o.audio = audio;
    o.extraArgs = extra;
    return o;
}
} // namespace

const Clips &clips()
{
    static QTemporaryDir dir;
    static Clips c = [] {
        Clips m;
        const QString d = dir.path();
        m.folder = d + QStringLiteral("/out");
        QDir().mkpath(m.folder);
        m.video = testsupport::makeClip(d + "/video.mp4", clipOptions(1.0, 320, 240, true, {"-metadata", "title=Old"}));
        m.audioM4a = testsupport::makeTone(d + "/tone.m4a", 1.0, {"-c:a", "aac"});
        m.wav = testsupport::makeTone(d + "/tone.wav", 1.0);
        m.six = testsupport::makeClip(d + "/six.mp4", clipOptions(6.0, 160, 120, false));
        m.fourSound = testsupport::makeClip(d + "/four.mp4", clipOptions(4.0, 160, 120, true));
        m.mkv = testsupport::makeClip(d + "/clip.mkv", clipOptions(1.0, 320, 240, true));
        return m;
    }();
    EXPECT_FALSE(c.video.isEmpty() || c.audioM4a.isEmpty() || c.wav.isEmpty() || c.six.isEmpty()
                 || c.fourSound.isEmpty() || c.mkv.isEmpty())
        << "ffmpeg could not make the test clips";
    return c;
}

QString freshFolder(const QString &name)
{
    const QString path = clips().folder + QLatin1Char('/') + name;
    QDir(path).removeRecursively();
    QDir().mkpath(path);
    return path;
}

tagmoor::media::MetadataItem item(const QString &space, const QString &key, const QVariant &value,
                                  const QString &dataType, const QString &language)
{
    tagmoor::media::MetadataItem i;
    i.keySpace = space;
    i.key = key;
    i.value = value;
    i.dataType = dataType;
    i.extendedLanguageTag = language;
    return i;
}

void runToEnd(tagmoor::media::ExportSession &session)
{
    session.exportAsynchronously({});
    ASSERT_TRUE(session.waitUntilFinished(60000)) << "export did not end";
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace exporttest
