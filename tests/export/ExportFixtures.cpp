/*
 * Provides the media clips and small helpers that the export tests share. Each clip accessor goes
 * through once(), which has the clip made on the first request and afterwards returns the stored
 * path. Clips lie directly in one temporary folder, while outputs go to its "out" subfolder, where
 * freshFolder() gives a test an empty place of its own. The temporary folder is a static object,
 * so everything in it is removed when the program ends.
 */
#include "export/ExportFixtures.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QHash>
#include <functional>
#include <mutex>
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

QTemporaryDir &clipDir()
{
    static QTemporaryDir dir;
    return dir;
}

const Clips &clips()
{
    static const Clips c = [] {
        Clips m;
        m.folder = clipDir().path() + QStringLiteral("/out");
        QDir().mkpath(m.folder);
        return m;
    }();
    return c;
}

namespace {
// Makes the clip once per test program; later calls return the same path.
QString once(const QString &name, const std::function<QString(const QString &)> &make)
{
    // The lock is held while the clip is being made, so two threads asking for the same name
    // cannot both start ffmpeg. As the mutex is not recursive, make must not call once() itself.
    static std::mutex mutex;
    static QHash<QString, QString> made;
    std::lock_guard lock(mutex);
    if (!made.contains(name))
        made.insert(name, make(clipDir().path() + QLatin1Char('/') + name));
    // An empty path from a failed attempt is stored too, so later requests fail without another
    // try.
    EXPECT_FALSE(made.value(name).isEmpty()) << "ffmpeg could not make " << name.toStdString();
    return made.value(name);
}
} // namespace

QString Clips::video() const
{
    return once("video.mp4", [](const QString &p) { return testsupport::makeClip(p, clipOptions(1.0, 320, 240, true, {"-metadata", "title=Old"})); });
}
QString Clips::audioM4a() const
{
    return once("tone.m4a", [](const QString &p) { return testsupport::makeTone(p, 1.0, {"-c:a", "aac"}); });
}
QString Clips::wav() const
{
    return once("tone.wav", [](const QString &p) { return testsupport::makeTone(p, 1.0); });
}
QString Clips::six() const
{
    return once("six.mp4", [](const QString &p) { return testsupport::makeClip(p, clipOptions(6.0, 160, 120, false)); });
}
QString Clips::fourSound() const
{
    return once("four.mp4", [](const QString &p) { return testsupport::makeClip(p, clipOptions(4.0, 160, 120, true)); });
}
QString Clips::mkv() const
{
    return once("clip.mkv", [](const QString &p) { return testsupport::makeClip(p, clipOptions(1.0, 320, 240, true)); });
}

QString freshFolder(const QString &name)
{
    const QString path = clips().folder + QLatin1Char('/') + name;
    // Tests that loop over presets ask for the same name again. The output of the previous round
    // must go, because an export refuses to replace an existing file.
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
    // A failed ASSERT only leaves this helper and the calling test goes on, which is why callers
    // check the status themselves.
    ASSERT_TRUE(session.waitUntilFinished(60000)) << "export did not end";
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace exporttest
