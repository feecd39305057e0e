// The write contract judged by outside readers: a save changes exactly the
// edited field (exiftool before and after), other readers (mutagen) read the
// new value, no command writes over one of its sources, and a file that cannot
// be written is reported (exit 4) with nothing left behind.
#include "writers/CliFixture.h"
#include "writers/OutsideReaders.h"

#include "support/TestSupport.h"
#include "writers/AudioWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

using namespace tagmoor;
using namespace tagmoor::cli;
using namespace writertest;

namespace {

using WriteContractTest = CliFixture;

// An ID3v2.2 or v2.4 tag is written as ID3v2.3 with the same frames, some of
// which exiftool names differently there (sort orders, volume, picture format).
QStringList withoutId3v23Renames(QStringList changed)
{
    changed.removeIf([](const QString &tag) {
        return tag.startsWith(QLatin1String("Unknown:")) || tag.endsWith(QLatin1String("SortOrder"))
            || tag.contains(QLatin1String("RelativeVolume")) || tag.startsWith(QLatin1String("ID3v2:Picture"));
    });
    return changed;
}

// Codec and length of each stream, as ffprobe sees them.
QString streamsOf(const QString &path)
{
    const testsupport::ProcessResult r = testsupport::run(
        QStringLiteral("ffprobe"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                                    QStringLiteral("stream=codec_name,duration_ts"), QStringLiteral("-of"),
                                    QStringLiteral("compact"), path});
    return QString::fromUtf8(r.out);
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

// One field edited in real tagged files of every writable format: exiftool
// sees exactly that change (and what the new item brings with it), mutagen
// reads the new value where it reads the format, the streams are the same.
TEST_F(WriteContractTest, OneEditedFieldIsTheOnlyChange)
{
    REQUIRE_CORPUS();
    // A tone tagged at test time with many frames, as ID3v2.3 and as ID3v2.4.
    const QStringList manyFrames = {"-metadata", "title=T", "-metadata", "artist=A", "-metadata", "album=Al",
                                    "-metadata", "album_artist=AA", "-metadata", "genre=Ska", "-metadata", "disc=1/2",
                                    "-metadata", "track=3/9", "-metadata", "composer=C", "-metadata", "comment=Old",
                                    "-metadata", "copyright=(c)", "-metadata", "publisher=P", "-metadata", "TBPM=120",
                                    "-metadata", "TSOP=Sort"};
    testsupport::makeTone(work + QStringLiteral("/v23.mp3"), 0.5, QStringList{"-id3v2_version", "3"} + manyFrames);
    testsupport::makeTone(work + QStringLiteral("/v24.mp3"), 0.5, manyFrames);
    testsupport::makeTone(work + QStringLiteral("/tagged.flac"), 0.5, manyFrames);
    testsupport::makeTone(work + QStringLiteral("/tagged.ogg"), 0.5, manyFrames);
    for (const char *corpus : {"audio/toc_many_children.mp3", "audio/QuickTime.m4a", "audio/FLAC.flac",
                               "audio/Opus.opus", "video/with-gps.mov",
                               "video/itunes.mov", "video/37.mp4"})
        ASSERT_FALSE(testsupport::copyCorpus(QString::fromLatin1(corpus), work).isEmpty()) << corpus;

    const struct {
        const char *file;
        const char *field;
        const char *mutagenKey; // null: mutagen does not read the field there
        QStringList changed;
    } cases[] = {
        {"v23.mp3", "comments", nullptr, {"ID3v2:Comment"}},
        {"v24.mp3", "title", "title", {"ID3v2:Title"}},
        {"toc_many_children.mp3", "band", "albumartist", {"ID3v2:Band"}},
        {"QuickTime.m4a", "album", "album", {"ItemList:Album"}},
        {"FLAC.flac", "artist", "artist", {"Vorbis:Artist"}},
        {"tagged.flac", "track", "tracknumber", {"Vorbis:TrackNumber"}},
        {"Opus.opus", "title", "title", {"Vorbis:Title"}},
        {"tagged.ogg", "publisher", nullptr, {"Vorbis:Label"}},
        {"v23.mp3", "genre", "genre", {"ID3v2:Genre"}},
        {"tagged.flac", "disc", "discnumber", {"Vorbis:Discnumber"}},
        {"QuickTime.m4a", "band", "albumartist", {"ItemList:AlbumArtist"}},
        // The first iTunes item of a file without any brings its meta box along (its
        // handler comes first now: user data before the QuickTime meta box).
        {"with-gps.mov", "title", "title",
         {"ItemList:Title", "QuickTime:HandlerType", "QuickTime:HandlerType#2", "QuickTime:HandlerVendorID"}},
        // An iTunes list without a handler takes the new title in place.
        {"itunes.mov", "title", "title", {"ItemList:Title"}},
        {"37.mp4", "title", "title", {"ItemList:Title", "QuickTime:HandlerType", "QuickTime:HandlerVendorID"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const QString source = work + QLatin1Char('/') + QLatin1String(c.file);
        const QString value = QStringLiteral("New – %1").arg(QLatin1String(c.field));
        const QMap<QString, QString> before = metadataOf(source);
        const QString hash = testsupport::sha256(source);
        const Result r = run({QStringLiteral("save"), QStringLiteral("--set"),
                              QStringLiteral("%1=%2").arg(QLatin1String(c.field), value), source});
        ASSERT_EQ(r.code, ExitDone) << r.err.toStdString();
        const QString out = storage + QLatin1Char('/') + QLatin1String(c.file);
        EXPECT_EQ(testsupport::sha256(source), hash);
        EXPECT_EQ(withoutId3v23Renames(changedTags(before, metadataOf(out))), c.changed);
        if (c.mutagenKey) {
            EXPECT_EQ(mutagenText(out, QLatin1String(c.mutagenKey)), value);
        }
        EXPECT_EQ(streamsOf(out), streamsOf(source));
        QFile::remove(out);
    }
}

// An ID3v2.2 tag (iTunes) becomes ID3v2.3 with every frame: mutagen lists the same frames.
TEST_F(WriteContractTest, Id3v22FramesAllSurviveTheSave)
{
    REQUIRE_CORPUS();
    const QString source = testsupport::copyCorpus(QStringLiteral("audio/itunes10.mp3"), work);
    const QString script = QStringLiteral("import sys, mutagen.id3\nprint(' '.join(sorted(mutagen.id3.ID3(sys.argv[1]).keys())))\n");
    const QString python = QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                               : QStringLiteral("python3");
    ASSERT_EQ(run({QStringLiteral("save"), QStringLiteral("--set"), QStringLiteral("title=Neu"), source}).code, ExitDone);
    const QString out = storage + QStringLiteral("/itunes10.mp3");
    const QString before = QString::fromUtf8(testsupport::run(python, {QStringLiteral("-c"), script, source}).out);
    const QString after = QString::fromUtf8(testsupport::run(python, {QStringLiteral("-c"), script, out}).out);
    EXPECT_FALSE(before.isEmpty());
    EXPECT_EQ(after, before);
    EXPECT_EQ(mutagenText(out, QStringLiteral("title")), QStringLiteral("Neu"));
    EXPECT_EQ(mutagenText(out, QStringLiteral("genre")), QStringLiteral("Heavy Metal"));
    EXPECT_EQ(mutagenText(out, QStringLiteral("discnumber")), QStringLiteral("1/2"));
}

// Rows of several kinds in one save, a video first: the audio pane was never
// filled, so no audio file changes any tag (MP3, M4A and FLAC alike).
TEST_F(WriteContractTest, MixedBatchKeepsEveryAudioFilesTags)
{
    REQUIRE_CORPUS();
    const QString clip = testsupport::makeClip(work + QStringLiteral("/clip.mp4"), {.seconds = 1, .extraArgs = {}});
    QStringList audio;
    for (const char *corpus : {"audio/itunes10.mp3", "audio/QuickTime.m4a", "audio/FLAC.flac"})
        audio << testsupport::copyCorpus(QString::fromLatin1(corpus), work);
    const Result r = run(QStringList{QStringLiteral("save"), QStringLiteral("--set"), QStringLiteral("title=V"), clip} + audio);
    ASSERT_EQ(r.code, ExitDone) << r.err.toStdString();
    EXPECT_EQ(testsupport::exiftool(storage + QStringLiteral("/clip.mp4")).value(QStringLiteral("ItemList:Title")).toString(),
              QStringLiteral("V"));
    for (const QString &source : audio) {
        SCOPED_TRACE(source.toStdString());
        const QString out = storage + QLatin1Char('/') + QFileInfo(source).fileName();
        EXPECT_EQ(withoutId3v23Renames(changedTags(metadataOf(source), metadataOf(out))), QStringList());
    }
}

// With the storage folder equal to the sources' folder, every command leaves
// every source as it was and writes "name 2.ext" beside it.
TEST_F(WriteContractTest, StorageFolderEqualToTheSourceFolderNeverTouchesASource)
{
    const QString song = testsupport::makeTone(work + QStringLiteral("/song.mp3"), 0.5, {"-metadata", "title=Tune"});
    const QString clip = testsupport::makeClip(work + QStringLiteral("/clip.mov"), {.seconds = 1, .extraArgs = {}});
    ASSERT_FALSE(song.isEmpty() || clip.isEmpty());
    const QString songHash = testsupport::sha256(song);
    const QString clipHash = testsupport::sha256(clip);
    const struct {
        QStringList command;
        QString source;
        const char *output;
    } cases[] = {
        {{QStringLiteral("save"), QStringLiteral("--set"), QStringLiteral("title=New")}, song, "song 2.mp3"},
        {{QStringLiteral("remove-metadata")}, song, "song 2.mp3"},
        {{QStringLiteral("save"), QStringLiteral("--set"), QStringLiteral("title=New")}, clip, "clip 2.mov"},
        {{QStringLiteral("remove-metadata")}, clip, "clip 2.mov"},
        {{QStringLiteral("video"), QStringLiteral("compress"), QStringLiteral("low")}, clip, "clip 2.mov"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command.join(QLatin1Char(' ')).toStdString());
        const Result r = run(c.command + QStringList{c.source}, work);
        EXPECT_EQ(r.code, ExitDone) << r.err.toStdString();
        EXPECT_EQ(testsupport::sha256(song), songHash);
        EXPECT_EQ(testsupport::sha256(clip), clipHash);
        EXPECT_TRUE(QFile::exists(work + QLatin1Char('/') + QLatin1String(c.output)));
        QFile::remove(work + QLatin1Char('/') + QLatin1String(c.output));
    }
    // The reload reads a list lying in the storage folder and writes beside the source.
    ASSERT_EQ(run({QStringLiteral("export-metadata"), song}, work).code, ExitDone);
    const QString plist = work + QStringLiteral("/metadata.plist");
    const Result r = run({QStringLiteral("reload-metadata"), QStringLiteral("--plist"), plist, song}, work);
    EXPECT_EQ(r.code, ExitDone) << r.err.toStdString();
    EXPECT_EQ(testsupport::sha256(song), songHash);
    EXPECT_EQ(filesIn(work), QStringList({"clip.mov", "metadata.plist", "song 2.mp3", "song.mp3"}));
}

// A copy written in another container than its source's gets that
// container's extension: ADTS and CAF sound saved as M4A lands as ".m4a";
// an M4A source and a WAV copy of its own kind keep their names.
TEST_F(WriteContractTest, ChangedContainerGetsItsExtension)
{
    const struct {
        const char *source;
        QStringList encode;
        const char *output;
        const char *formatName; // ffprobe's name for the output
    } cases[] = {
        {"adts.aac", {"-c:a", "aac", "-f", "adts"}, "adts.m4a", "mov,mp4,m4a,3gp,3g2,mj2"},
        {"lossless.caf", {"-af", "atrim=end_sample=20480", "-c:a", "alac"}, "lossless.m4a", "mov,mp4,m4a,3gp,3g2,mj2"},
        {"song.m4a", {"-c:a", "aac"}, "song.m4a", "mov,mp4,m4a,3gp,3g2,mj2"},
        {"pcm.wav", {"-metadata", "title=Old"}, "pcm.wav", "wav"},
    };
    const QStringList commands[] = {{QStringLiteral("save"), QStringLiteral("--set"), QStringLiteral("title=New")},
                                    {QStringLiteral("remove-metadata")}};
    const auto durationOf = [](const QString &path) {
        return testsupport::ffprobe(path).value(QStringLiteral("format")).toObject().value(QStringLiteral("duration"))
            .toString().toDouble();
    };
    for (const auto &c : cases) {
        const QString source = testsupport::makeTone(work + QLatin1Char('/') + QLatin1String(c.source), 0.5, c.encode);
        ASSERT_FALSE(source.isEmpty()) << c.source;
        EXPECT_EQ(writers::audioOutputName(source, QLatin1String(c.source)), QLatin1String(c.output));
        for (const QStringList &command : commands) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(command.first(), QLatin1String(c.source)).toStdString());
            const QString folder = storage + QLatin1Char('/') + command.first();
            const Result r = run(command + QStringList{source}, folder);
            EXPECT_EQ(r.code, ExitDone) << r.err.toStdString();
            const QString output = folder + QLatin1Char('/') + QLatin1String(c.output);
            EXPECT_EQ(testsupport::ffprobe(output).value(QStringLiteral("format")).toObject()
                          .value(QStringLiteral("format_name")).toString(),
                      QLatin1String(c.formatName));
            EXPECT_EQ(filesIn(folder), QStringList{QLatin1String(c.output)});
            // Every packet lands with its length: the CAF source's last ALAC packet too.
            EXPECT_NEAR(durationOf(output), durationOf(source), 0.002);
            QFile::remove(output);
        }
    }
}

// An MP4's XMP packet is carried by a save: untouched when no field it holds
// was edited, its title rewritten along with the edited one (the packet then
// names the toolkit that wrote it); a removal drops it.
TEST_F(WriteContractTest, XmpPacketIsCarriedWithTheEditedFieldsUpdated)
{
    const QString clip = testsupport::makeClip(work + QStringLiteral("/clip.mp4"), {.seconds = 1, .extraArgs = {}});
    ASSERT_FALSE(clip.isEmpty());
    ASSERT_TRUE(testsupport::exiftoolWrite(clip, {"-XMP-dc:Title=Old", "-XMP-dc:Creator=Ann", "-XMP-dc:Description=Desc",
                                                  "-XMP-xmp:Rating=3"}));
    const auto xmpOf = [](const QString &path) {
        QMap<QString, QString> tags = metadataOf(path);
        tags.removeIf([](const auto &tag) { return !tag.key().startsWith(QLatin1String("XMP-")); });
        return tags;
    };
    const QMap<QString, QString> before = xmpOf(clip);
    ASSERT_EQ(before.value(QStringLiteral("XMP-dc:Title")), QStringLiteral("Old"));
    const struct {
        const char *set;
        QStringList changed;
    } cases[] = {
        {"make=Canon", {}},
        {"title=New", {"XMP-dc:Title", "XMP-x:XMPToolkit"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.set);
        const QString folder = storage + QLatin1Char('/') + QLatin1String(c.set).left(4);
        const Result r = run({QStringLiteral("save"), QStringLiteral("--set"), QLatin1String(c.set), clip}, folder);
        ASSERT_EQ(r.code, ExitDone) << r.err.toStdString();
        const QMap<QString, QString> after = xmpOf(folder + QStringLiteral("/clip.mp4"));
        EXPECT_EQ(changedTags(before, after), c.changed);
        if (c.changed.contains(QStringLiteral("XMP-dc:Title"))) {
            EXPECT_EQ(after.value(QStringLiteral("XMP-dc:Title")), QStringLiteral("New"));
        }
    }
    ASSERT_EQ(run({QStringLiteral("remove-metadata"), clip}, storage + QStringLiteral("/removed")).code, ExitDone);
    EXPECT_EQ(xmpOf(storage + QStringLiteral("/removed/clip.mp4")), (QMap<QString, QString>()));
}

// A save or removal whose streams cannot be carried over fails with a reason:
// exit 4, the file named, nothing left in the storage folder. keyed.mp4 (its
// media data mostly cut off) with bytes after its last box: the rewrite refuses
// it and a remux finds no video. The MJPEG QuickTime movie that once came back
// unchanged loses its tags.
TEST_F(WriteContractTest, FilesThatCannotBeWrittenAreReportedAndLeaveNothing)
{
    REQUIRE_CORPUS();
    const QString keyed = testsupport::copyCorpus(QStringLiteral("video/keyed.mp4"), work);
    {
        QFile f(keyed);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("trailing junk bytes!");
    }
    for (const QStringList &command : {QStringList{QStringLiteral("remove-metadata")},
                                       QStringList{QStringLiteral("save"), QStringLiteral("--set"), QStringLiteral("title=New")}}) {
        SCOPED_TRACE(command.join(QLatin1Char(' ')).toStdString());
        const Result r = run(command + QStringList{keyed});
        EXPECT_EQ(r.code, ExitFailures);
        EXPECT_TRUE(r.err.contains(QStringLiteral("not written: %1: ").arg(keyed))) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        EXPECT_EQ(filesIn(storage), QStringList());
    }
    const QString movie = testsupport::copyCorpus(QStringLiteral("video/QuickTime.mov"), work);
    ASSERT_EQ(run({QStringLiteral("remove-metadata"), movie}).code, ExitDone);
    const QMap<QString, QString> left = metadataOf(storage + QStringLiteral("/QuickTime.mov"));
    for (const QString &key : left.keys())
        EXPECT_FALSE(key.startsWith(QLatin1String("ItemList:")) || key.startsWith(QLatin1String("Keys:"))
                     || key.startsWith(QLatin1String("UserData:")))
            << key.toStdString();
}

// The property list export writes a new file: a link planted under its name is
// replaced, the file it points to is left alone.
TEST_F(WriteContractTest, MetadataExportReplacesAPlantedLink)
{
    const QString song = testsupport::makeTone(work + QStringLiteral("/song.mp3"), 0.5, {"-metadata", "title=Tune"});
    const QString victim = home.path() + QStringLiteral("/victim.txt");
    QFile file(victim);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("keep");
    file.close();
    QDir().mkpath(storage);
    ASSERT_TRUE(QFile::link(victim, storage + QStringLiteral("/metadata.plist")));
    ASSERT_EQ(run({QStringLiteral("export-metadata"), song}).code, ExitDone);
    QFile back(victim);
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_EQ(back.readAll(), QByteArray("keep"));
    EXPECT_FALSE(QFileInfo(storage + QStringLiteral("/metadata.plist")).isSymLink());
}

// Export then reload of the unchanged list: every value of the file stays,
// artwork and track number included.
TEST_F(WriteContractTest, ReloadOfAnUnchangedListChangesNothing)
{
    REQUIRE_CORPUS();
    QStringList sources;
    for (const char *corpus : {"audio/itunes10.mp3", "audio/FLAC.flac", "audio/QuickTime.m4a"})
        sources << testsupport::copyCorpus(QString::fromLatin1(corpus), work);
    ASSERT_EQ(run(QStringList{QStringLiteral("export-metadata")} + sources).code, ExitDone);
    const QString plist = home.path() + QStringLiteral("/metadata.plist");
    ASSERT_TRUE(QFile::rename(storage + QStringLiteral("/metadata.plist"), plist));
    const Result r = run(QStringList{QStringLiteral("reload-metadata"), QStringLiteral("--plist"), plist} + sources);
    ASSERT_EQ(r.code, ExitDone) << r.err.toStdString();
    for (const QString &source : sources) {
        SCOPED_TRACE(source.toStdString());
        const QString out = storage + QLatin1Char('/') + QFileInfo(source).fileName();
        EXPECT_EQ(withoutId3v23Renames(changedTags(metadataOf(source), metadataOf(out))), QStringList());
    }
}

// Matroska and WebM stay what they are: streams, attachments, chapters and the
// other tags kept, the edited tag set; a removal drops the global tags only.
TEST_F(WriteContractTest, MatroskaKeepsItsKindAttachmentsChaptersAndTags)
{
    REQUIRE_CORPUS();
    const QString chapters = work + QStringLiteral("/chapters.txt");
    QFile list(chapters);
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write(";FFMETADATA1\ntitle=Old\nARTIST=Art\n[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=500\ntitle=One\n");
    list.close();
    const QString mkv = work + QStringLiteral("/film.mkv");
    const testsupport::ProcessResult made = testsupport::run(
        QStringLiteral("ffmpeg"),
        {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=64x48:rate=25:duration=1", "-f", "lavfi", "-i",
         "sine=duration=1", "-i", chapters, "-map", "0", "-map", "1", "-map_metadata", "2", "-map_chapters", "2",
         "-c:v", "libx264", "-c:a", "aac", "-attach", chapters, "-metadata:s:t", "mimetype=text/plain", mkv});
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    const QString webm = testsupport::copyCorpus(QStringLiteral("video/no-tags.webm"), work);
    const auto probe = [](const QString &path) {
        return QString::fromUtf8(testsupport::run(QStringLiteral("ffprobe"),
                                                  {"-v", "error", "-show_entries",
                                                   "format=format_name:format_tags=title,ARTIST:stream=codec_type:chapter=id",
                                                   "-of", "compact", path})
                                     .out);
    };
    ASSERT_EQ(run({QStringLiteral("save"), QStringLiteral("--set"), QStringLiteral("title=New"), mkv, webm}).code, ExitDone);
    const QString saved = probe(storage + QStringLiteral("/film.mkv"));
    QString expected = probe(mkv);
    expected.replace(QStringLiteral("tag:title=Old"), QStringLiteral("tag:title=New"));
    EXPECT_EQ(saved, expected);
    EXPECT_TRUE(saved.contains(QStringLiteral("codec_type=attachment")));
    EXPECT_TRUE(saved.contains(QStringLiteral("chapter|id=")));
    EXPECT_TRUE(probe(storage + QStringLiteral("/no-tags.webm")).contains(QStringLiteral("tag:title=New")));
    EXPECT_EQ(testsupport::ffprobe(storage + QStringLiteral("/no-tags.webm"))
                  .value(QStringLiteral("format")).toObject().value(QStringLiteral("format_name")).toString(),
              QStringLiteral("matroska,webm"));

    // A field Matroska has no tag for is named, not dropped in silence.
    const Result make = run({QStringLiteral("save"), QStringLiteral("--set"), QStringLiteral("make=Canon"), mkv},
                            storage + QStringLiteral("/make"));
    EXPECT_EQ(make.code, ExitDone);
    EXPECT_TRUE(make.err.contains(QStringLiteral("note: written in part: %1: Matroska files hold no make").arg(mkv)))
        << make.err.toStdString();

    ASSERT_EQ(run({QStringLiteral("remove-metadata"), mkv}, storage + QStringLiteral("/removed")).code, ExitDone);
    const QString removed = probe(storage + QStringLiteral("/removed/film.mkv"));
    EXPECT_FALSE(removed.contains(QStringLiteral("tag:")));
    EXPECT_TRUE(removed.contains(QStringLiteral("codec_type=attachment")));
    EXPECT_TRUE(removed.contains(QStringLiteral("chapter|id=")));
}
