// Import runs: folder scan order and refreshes, flags, reader choice, the
// single-file and folder-scan video records, concurrent runs, list commands.
#include "LibraryTestHelpers.h"

#include "app/AppDelegate.h"
#include "app/RecordingServices.h"
#include "library/AudioMetadataReader.h"
#include "library/MediaImporter.h"
#include "library/MediaLibrary.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace tagmoor;
using namespace tagmoor::library;

namespace {

// Creates the file, or empties an existing one, and writes the bytes. With no bytes given the file
// stays empty, which is enough for the tests that depend just on names and order. An ASSERT needs
// a function that returns void, and on failure it leaves this helper, not the test that called it.
void touch(const QString &path, const QByteArray &bytes = {})
{
    // Opening a file for writing does not create missing folders, so they have to be made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Keeps the order of the records, so comparing the result also checks their order.
QStringList paths(const std::vector<IKImageItemPtr> &items)
{
    QStringList out;
    for (const auto &r : items)
        out << r->filePath();
    return out;
}

TEST(FolderScan, TwoRecordsThreeRefreshes)
{
    QTemporaryDir dir;
    touch(dir.filePath("a.MP4"));
    touch(dir.filePath("b.txt"));
    touch(dir.filePath("sub/c.mp3"));
    std::vector<IKImageItemPtr> items;
    MediaLibrary library(items);
    library.importNow({dir.path()});
    EXPECT_EQ(items.size(), 2u);
    // One refresh per file met, whether or not it gives a record: b.txt adds no row but still
    // counts.
    EXPECT_EQ(library.refillCount(), 3);
    EXPECT_EQ(library.model().rowCount(), 2);
    EXPECT_TRUE(paths(items).contains(dir.filePath("sub/c.mp3")));
}

TEST(FolderScan, DepthFirstWithHiddenEntriesAndNoLoops)
{
    QTemporaryDir dir;
    touch(dir.filePath("top/a.mp3"));
    touch(dir.filePath("top/.hidden.mp3"));
    touch(dir.filePath("top/sub/c.mp3"));
    touch(dir.filePath("top/sub/deeper/d.mp3"));
    touch(dir.filePath("top/z.mp3"));
    // The link points back to a folder above it, so a scan that followed links blindly would go
    // round without end.
    ASSERT_TRUE(QFile::link(dir.filePath("top"), dir.filePath("top/sub/loop")));

    // The folder is given with a trailing slash, and z.mp3 is named again by itself. The plan does
    // not merge the two: five files come from the folder and one from the second path, six in all.
    const QList<ImportStep> steps = MediaImporter::plan({dir.filePath("top/"), dir.filePath("top/z.mp3")});
    QStringList files;
    // The plan also holds marker steps for folders and single files, so the file steps have to be
    // picked out.
    for (const ImportStep &s : steps)
        if (s.kind == ImportStep::File)
            files << QDir(dir.path()).relativeFilePath(s.path);
    EXPECT_TRUE(files.contains("top/.hidden.mp3"));
    // The subfolder's files come together, at the subfolder's place among its siblings.
    const qsizetype c = files.indexOf("top/sub/c.mp3");
    const qsizetype d = files.indexOf("top/sub/deeper/d.mp3");
    // A missing file has index -1. Without these checks, 0 and -1 would pass as neighbours below.
    ASSERT_GE(c, 0);
    ASSERT_GE(d, 0);
    EXPECT_EQ(std::abs(c - d), 1);
    // The folder reached again through the link is not entered twice.
    EXPECT_EQ(files.size(), 6);
    EXPECT_EQ(files.last(), "top/z.mp3");
    // The plan ends with the folder's closing step, the start of the single file and the file
    // itself, so the markers sit third and second from the end.
    EXPECT_EQ(steps[steps.size() - 3].kind, ImportStep::FolderDone);
    EXPECT_EQ(steps[steps.size() - 2].kind, ImportStep::SingleFileStart);
}

TEST(FolderScan, RecordsComeInNameOrderWhateverTheReadersFinishFirst)
{
    QTemporaryDir dir;
    QStringList expected;
    // Names whose creation order, case and length differ from their name order.
    const QStringList names{"b.mp3", "A.mp3", "sub/zz.mov", "sub/a.mp3", "C.mov", "aa.mp3", ".dot.mp3"};
    for (const QString &name : names)
        touch(dir.filePath(name));
    // Created from 39 down to 00, the reverse of the expected order. The padding to two digits
    // makes text order equal number order; without it "10" would sort before "2".
    for (int i = 39; i >= 0; --i)
        touch(dir.filePath(QStringLiteral("many/%1.mp3").arg(i, 2, 10, QLatin1Char('0'))));
    // Letter case is ignored: in plain byte order C.mov would come before aa.mp3. The folders
    // "many" and "sub" follow because their names sort after C.mov.
    expected << ".dot.mp3" << "A.mp3" << "aa.mp3" << "b.mp3" << "C.mov";
    for (int i = 0; i < 40; ++i)
        expected << QStringLiteral("many/%1.mp3").arg(i, 2, 10, QLatin1Char('0'));
    expected << "sub/a.mp3" << "sub/zz.mov";

    std::vector<IKImageItemPtr> items;
    MediaLibrary library(items);
    library.importNow({dir.path()});
    QStringList got;
    for (const QString &path : paths(items))
        got << QDir(dir.path()).relativeFilePath(path);
    EXPECT_EQ(got, expected);
    // All 47 files are media files, so here the refresh count equals the record count.
    EXPECT_EQ(library.refillCount(), int(expected.size()));
}

TEST(FolderScan, ShownVideoGetsTheTechnicalLinesOfASingleFileImport)
{
    REQUIRE_CORPUS();
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.filePath("scan")));
    // The clip gets a folder of its own, so that the scan finds this one file and nothing else.
    const QString clip = testsupport::copyCorpus(QStringLiteral("video/small_video.mp4"), dir.filePath("scan"));
    std::vector<IKImageItemPtr> single, scanned;
    MediaLibrary alone(single);
    alone.importNow({clip});
    MediaLibrary library(scanned);
    library.importNow({dir.filePath("scan")});
    ASSERT_EQ(single.size(), 1u);
    ASSERT_EQ(scanned.size(), 1u);
    // These two lines establish the starting difference: the codec id is there after a single-file
    // import and still empty after the scan. Without it the comparisons further down would prove
    // nothing.
    ASSERT_FALSE(single[0]->videocodeIDStr().isEmpty());
    EXPECT_TRUE(scanned[0]->videocodeIDStr().isEmpty());

    // Both spies are attached before the row is selected, so no signal sent during the selection
    // is missed.
    QSignalSpy lines(&library, &MediaLibrary::paneLinesChanged);
    QSignalSpy filled(&library, &MediaLibrary::paneFilled);
    EXPECT_EQ(library.tableViewSelectionDidChange(0), PaneKind::Video);
    // The technical lines arrive after the selection call has returned. The wait runs the event
    // loop until they do, for at most 20 seconds.
    ASSERT_TRUE(lines.wait(20000));
    EXPECT_EQ(filled.size(), 1);  // the edit state is left alone
    // The other library has to show its record too, or its pane would have no lines to compare
    // with.
    alone.tableViewSelectionDidChange(0);
    // A list of getters, so the same fields are read from both records and compared one by one.
    for (auto field : {&IKImageItem::videocodeIDStr, &IKImageItem::videoResolutionStr, &IKImageItem::videoCodeFPSStr,
                       &IKImageItem::audioCodecIDStr, &IKImageItem::fileSampleRate})
        EXPECT_EQ((scanned[0].get()->*field)(), (single[0].get()->*field)());
    EXPECT_EQ(library.videoPane().codecIdLine, alone.videoPane().codecIdLine);
    EXPECT_EQ(library.videoPane().frameRateLine, alone.videoPane().frameRateLine);
}

TEST(Import, FolderAndFileFlagsReachTheController)
{
    QTemporaryDir dir;
    touch(dir.filePath("music/x.mp3"));
    touch(dir.filePath("clip.mov"));
    RecordingServices recording(dir.path());
    AppDelegate app(recording.services());
    app.importMediaItemsThreader({dir.filePath("music")});
    // The run goes on in the background; flags and records are read after it has ended.
    app.media().waitForImports();
    EXPECT_TRUE(app.importState().bImportLocalFolder);
    // The path kept is the folder that contains the imported one, not "music" itself. For clip.mov
    // further down it is likewise the containing folder, hence the same value both times.
    EXPECT_EQ(app.importState().bImportLocalPath, dir.path());
    app.importMediaItemsThreader({dir.filePath("clip.mov")});
    app.media().waitForImports();
    EXPECT_FALSE(app.importState().bImportLocalFolder);
    EXPECT_EQ(app.importState().bImportLocalPath, dir.path());
    // The second run adds to the list instead of replacing it.
    EXPECT_EQ(app.localPhotoItemArray().size(), 2u);
}

TEST(Import, OpenPanelConfirmationStartsTheRun)
{
    QTemporaryDir dir;
    touch(dir.filePath("a.mp3"));
    RecordingServices recording(dir.path());
    AppDelegate app(recording.services());
    // The answer has to be queued before the action, which opens the panel and takes it from
    // there.
    recording.alerts.queueChoice({dir.filePath("a.mp3"), dir.filePath("a.mp3")});
    app.ClickImportPhotosAction();
    app.media().waitForImports();
    ASSERT_EQ(recording.alerts.panels().size(), 1);
    EXPECT_EQ(recording.alerts.panels()[0].title, QStringLiteral("Please select videos or auidos to import."));
    EXPECT_TRUE(recording.alerts.panels()[0].chooseFolders);
    // No duplicate check: the same file twice gives two records.
    EXPECT_EQ(app.localPhotoItemArray().size(), 2u);

    // No answer is queued this time, and the panel then counts as cancelled.
    app.ClickImportPhotosAction();  // cancelled: nothing happens
    app.media().waitForImports();
    EXPECT_EQ(app.localPhotoItemArray().size(), 2u);

    recording.alerts.queueChoice({dir.filePath("a.mp3")});
    // This action replaces the list: two records before, one after. Its panel also differs from
    // the first in not offering folders.
    app.ClickClearandImportPhotosAction();
    app.media().waitForImports();
    EXPECT_FALSE(recording.alerts.panels().last().chooseFolders);
    EXPECT_EQ(app.localPhotoItemArray().size(), 1u);
}

TEST(Import, TwoRunsStartedTogetherBothComplete)
{
    QTemporaryDir dir;
    QStringList first, second;
    for (int i = 0; i < 40; ++i) {
        // The folder name in the path is what later tells the two runs' records apart.
        first << dir.filePath(QStringLiteral("one/%1.mp3").arg(i, 2, 10, QLatin1Char('0')));
        second << dir.filePath(QStringLiteral("two/%1.mov").arg(i, 2, 10, QLatin1Char('0')));
        touch(first.last());
        touch(second.last());
    }
    std::vector<IKImageItemPtr> items;
    MediaLibrary library(items);
    library.importMediaItemsThreader(first);
    // Started without waiting for the first run, so the two may overlap.
    library.importMediaItemsThreader(second);
    EXPECT_TRUE(library.isImporting());
    library.waitForImports();
    EXPECT_FALSE(library.isImporting());
    ASSERT_EQ(items.size(), 80u);
    QStringList ones, twos;
    // The records are sorted back into their runs. How the two runs interleave in the shared list
    // is left open; what counts is the order within each.
    for (const auto &r : items) {
        ASSERT_FALSE(r->fileName().isEmpty());
        (r->filePath().contains("/one/") ? ones : twos) << r->filePath();
    }
    // Each run's records keep the run's order.
    EXPECT_EQ(ones, first);
    EXPECT_EQ(twos, second);
    EXPECT_EQ(library.model().rowCount(), 80);
    // The count of found files drops back to 0 once no run is left.
    EXPECT_EQ(library.progress().filesFound, 0);
}

TEST(Import, StopEndsTheRunBeforeItsNextFile)
{
    QTemporaryDir dir;
    QStringList files;
    for (int i = 0; i < 20; ++i) {
        files << dir.filePath(QStringLiteral("%1.mp3").arg(i));
        touch(files.last());
    }
    std::vector<IKImageItemPtr> items;
    MediaLibrary library(items);
    QList<std::pair<int, int>> progress;
    // Connected before the run starts, so the report for the first file is not missed.
    QObject::connect(&library, &MediaLibrary::importProgressChanged, &library, [&](int done, int found) {
        progress.append({done, found});
        // The stop is asked for from inside the report on the third file. That file's record is
        // already counted, and the fourth is not started, so three records remain.
        if (done == 3)
            library.stopImports();
    });
    library.importMediaItemsThreader(files);
    library.waitForImports();
    EXPECT_EQ(items.size(), 3u);
    ASSERT_GE(progress.size(), 3);
    // The total of 20 is already known when the first file is reported.
    EXPECT_EQ(progress.first(), std::make_pair(1, 20));
    EXPECT_EQ(progress.last(), std::make_pair(0, 0));  // idle again
}

TEST(Import, MissingPathGivesAMostlyEmptyRecordAndOtherKindsAreSkipped)
{
    std::vector<IKImageItemPtr> items;
    MediaLibrary library(items);
    // Neither path exists. The extension alone decides that file.mp4 gets a record and notes.txt
    // does not.
    library.importNow({QStringLiteral("/no/such/file.mp4"), QStringLiteral("/no/such/notes.txt")});
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->fileName(), QStringLiteral("file.mp4"));
    EXPECT_EQ(items[0]->fileType(), QStringLiteral("Movie"));
    // The name comes from the path and the type from the extension, but the size needs a real
    // file, so it stays unset.
    EXPECT_TRUE(items[0]->fileSize().isNull());
    // The skipped text file still counts as one refresh.
    EXPECT_EQ(library.refillCount(), 2);
}

// A named pipe with a media name, given alone or met by a folder scan, is
// skipped like a file of another kind instead of blocking the run.
TEST(Import, NamedPipesAreSkipped)
{
    QTemporaryDir dir;
    touch(dir.filePath("a.mp3"));
    // Opening a pipe for reading normally waits until something opens it for writing. Nothing does
    // so here, so a reader that tried would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("pipe.mov")).constData(), 0600), 0);
    std::vector<IKImageItemPtr> items;
    MediaLibrary library(items);
    library.importNow({dir.path(), dir.filePath("pipe.mov")});
    EXPECT_EQ(paths(items), QStringList{dir.filePath("a.mp3")});
    // Three files are met: a.mp3, the pipe inside the folder and the pipe named by itself. The two
    // skipped ones count as well.
    EXPECT_EQ(library.refillCount(), 3);
}

TEST(Import, ReaderChoiceByExtension)
{
    // The choice looks at the extension alone and ignores case, so none of these files has to
    // exist.
    EXPECT_EQ(AudioMetadataReader::readerFor("x.FLAC"), AudioReaderKind::InfoDictionary);
    EXPECT_EQ(AudioMetadataReader::readerFor("x.wav"), AudioReaderKind::InfoDictionary);
    EXPECT_EQ(AudioMetadataReader::readerFor("x.Au"), AudioReaderKind::InfoDictionary);
    EXPECT_EQ(AudioMetadataReader::readerFor("x.aiff"), AudioReaderKind::Aiff);
    EXPECT_EQ(AudioMetadataReader::readerFor("x.AIF"), AudioReaderKind::Aiff);
    EXPECT_EQ(AudioMetadataReader::readerFor("x.m4a"), AudioReaderKind::Metadata);
    EXPECT_EQ(AudioMetadataReader::readerFor("x.ogg"), AudioReaderKind::Metadata);
    EXPECT_EQ(AudioMetadataReader::readerFor("x.mp3"), AudioReaderKind::Metadata);
}

// An audio file held in memory. Tests fill the two public members and the getters hand them back;
// both setters report failure and store nothing.
class FakeAudioFile : public media::AudioFile
{
public:
    std::optional<QVariantMap> infoDictionary() const override { return info; }
    std::optional<qint64> id3TagSize() const override { return std::nullopt; }
    QByteArray albumArtwork() const override { return artwork; }
    bool setInfoDictionary(const QVariantMap &) override { return false; }
    bool setAlbumArtwork(const QByteArray &) override { return false; }
    std::optional<QVariantMap> info;
    QByteArray artwork;
};

// Builds sources that give the same answers for any path. The asset and the index item are copied
// into the callbacks and may go out of scope in the test. The counter is kept as a pointer, so it
// has to outlive the sources.
MediaSources fakeSources(std::shared_ptr<const media::MediaAsset> asset, std::optional<media::MetadataIndexItem> index,
                         int *assetOpens = nullptr)
{
    MediaSources s;
    s.openAsset = [asset, assetOpens](const QString &) {
        if (assetOpens)
            ++*assetOpens;
        return asset;
    };
    s.indexItem = [index](const QString &, const media::MediaAsset *) { return index; };
    // A new object for each call, because the caller takes ownership of it.
    s.openAudioFile = [](const QString &) -> std::unique_ptr<media::AudioFile> {
        auto f = std::make_unique<FakeAudioFile>();
        f->info = QVariantMap{{"title", "info title"},       {"track number", "4"},
                              {"recorded date", "2020-01-02T03:04:05Z"}, {"year", "2020"},
                              {"lyricist", "lyricist"}};
        f->artwork = librarytest::pngBytes(6, 6);
        return f;
    };
    return s;
}

TEST(Import, InfoDictionaryReaderIgnoresMetadataItems)
{
    int opens = 0;
    // The asset's title differs from the one in the info dictionary, so the title in a record
    // shows which source was read.
    auto asset = std::make_shared<media::MediaAsset>(
        QStringLiteral("x.flac"), QStringLiteral("flac"),
        media::MetadataItemList{librarytest::item("id3/TIT2", QStringLiteral("item title"))}, media::MediaTime{},
        QList<media::MediaTrack>{});
    AudioMetadataReader reader(fakeSources(asset, std::nullopt, &opens));
    const IKImageItemPtr r = reader.read(QStringLiteral("/m/x.flac"));
    // For a .flac file the asset is not merely ignored, it is not even opened.
    EXPECT_EQ(opens, 0);
    EXPECT_EQ(r->fileType(), QStringLiteral("Audio"));
    EXPECT_EQ(r->fileTitle(), QStringLiteral("info title"));
    // The track number ends up in the field named fileAlbumArist.
    EXPECT_EQ(r->fileAlbumArist(), QStringLiteral("4"));
    EXPECT_EQ(r->shootDateStr(), QStringLiteral("2020-01-02 04:04:05")) << "03:04:05Z in Berlin";
    EXPECT_EQ(r->fileReleasedYear(), QStringLiteral("2020"));
    EXPECT_EQ(r->fileImage().size(), QSize(6, 6));

    // The same reader and the same sources, but .m4a goes through the metadata items: the asset is
    // opened once and its title wins.
    const IKImageItemPtr m = reader.read(QStringLiteral("/m/x.m4a"));
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(m->fileTitle(), QStringLiteral("item title"));
}

TEST(Import, SingleFileGetsTracksAndAssetDurationFolderScanKeepsIndexDuration)
{
    media::MediaTrack video;
    video.mediaType = media::MediaType::Video;
    video.naturalSize = QSizeF(1920, 1080);
    video.nominalFrameRate = 25;
    media::FormatDescription avc;
    avc.mediaSubType = QStringLiteral("avc1");
    video.formatDescriptions = {avc};
    // 6000 units at 600 a second make 10 seconds, while the index below says 4. The two durations
    // are kept apart on purpose so that the checks can tell which one was used.
    auto asset = std::make_shared<media::MediaAsset>(
        QStringLiteral("x.mov"), QStringLiteral("isobmff"),
        media::MetadataItemList{
            librarytest::item("mdta/com.apple.quicktime.software", QStringLiteral("sw")),
            librarytest::item("mdta/com.apple.quicktime.keywords", QStringLiteral("kw"))},
        media::MediaTime{6000, 600}, QList<media::MediaTrack>{video});
    media::MetadataIndexItem index;
    index.durationSeconds = 4.0;
    index.kind = QStringLiteral("QuickTime video");
    index.audioBitRate = 96000;
    index.pixelWidth = 1920;
    index.pixelHeight = 1080;
    const VideoMetadataReader reader(fakeSources(asset, index));

    const IKImageItemPtr single = reader.read(QStringLiteral("/v/x.mov"), ImportMode::SingleFile);
    EXPECT_EQ(single->fileType(), QStringLiteral("QuickTime video"));
    // A single file takes the asset's duration, 6000 / 600 = 10 s, over the 4 s of the index.
    EXPECT_DOUBLE_EQ(single->fileduration(), 10.0);
    EXPECT_EQ(single->fileduratStr(), QStringLiteral("10s"));
    EXPECT_EQ(single->videoResolutionStr(), QStringLiteral("1920 X 1080"));
    EXPECT_EQ(single->audioDataRateStr(), QStringLiteral("96000 bps"));
    EXPECT_EQ(single->fileSoftware(), QStringLiteral("sw"));
    EXPECT_EQ(single->filePixWidth(), 1920);

    const IKImageItemPtr scanned = reader.read(QStringLiteral("/v/x.mov"), ImportMode::FolderScan);
    // The same reader in scan mode keeps the 4 s of the index.
    EXPECT_DOUBLE_EQ(scanned->fileduration(), 4.0);
    EXPECT_EQ(scanned->fileduratStr(), QStringLiteral("4s"));
    EXPECT_TRUE(scanned->videoResolutionStr().isNull());
    EXPECT_TRUE(scanned->audioDataRateStr().isNull());
    // The bit rate from the index goes to a different field in each mode: audioDataRateStr for a
    // single file, fileBitRate in a scan.
    EXPECT_EQ(scanned->fileBitRate(), QStringLiteral("96000 bps"));
    EXPECT_TRUE(scanned->fileSoftware().isNull());
    // A scan does read the asset's metadata items, as the keywords show; it leaves out the
    // software entry and the track details.
    EXPECT_EQ(scanned->fileKeyWords(), QStringLiteral("kw"));
}

TEST(Import, IndexFallbackWithoutAsset)
{
    // There is an asset object, but it has no items, no tracks and no duration, so the values
    // checked below have to come from the index.
    auto unreadable = std::make_shared<media::MediaAsset>(QStringLiteral("x.mkv"), QStringLiteral("other"),
                                                          media::MetadataItemList{}, media::MediaTime{},
                                                          QList<media::MediaTrack>{}, QStringLiteral("broken"));
    media::MetadataIndexItem index;
    index.durationSeconds = 7.5;
    index.displayName = QStringLiteral("Shown Name");
    index.fsSize = 2048;
    index.album = QStringLiteral("album");
    index.recordingYear = 2011;
    index.contentCreationDate = QDateTime(QDate(2011, 5, 6), QTime(7, 8, 9));
    const IKImageItemPtr r = VideoMetadataReader(fakeSources(unreadable, index))
                                 .read(QStringLiteral("/nowhere/x.mkv"), ImportMode::SingleFile);
    // The display name of the index is used in place of the "x.mkv" from the path.
    EXPECT_EQ(r->fileName(), QStringLiteral("Shown Name"));
    // The path does not exist, so the size is the index's 2048 bytes. Units are decimal: 2048 /
    // 1000 = 2.048, shown as 2.05 KB.
    EXPECT_EQ(r->fileSize(), QStringLiteral("2.05 KB"));
    EXPECT_EQ(r->fileAblumName(), QStringLiteral("album"));
    EXPECT_EQ(r->fileReleasedYear(), QStringLiteral("2011"));
    EXPECT_EQ(r->fileCreateDate(), *index.contentCreationDate);
    // This route sets the date itself but not its text form.
    EXPECT_TRUE(r->fileCreateDateStr().isNull());
    EXPECT_DOUBLE_EQ(r->fileduration(), 7.5);
}

TEST(MediaCommands, DropValidation)
{
    QTemporaryDir dir;
    // Each path counts: a note before the song does not turn the drag away.
    EXPECT_TRUE(MediaLibrary::acceptsMediaDrop({"/x/notes.txt", "/x/a.mp3"}));
    EXPECT_FALSE(MediaLibrary::acceptsMediaDrop({"/x/notes.txt", "/x/cover.jpg"}));
    EXPECT_TRUE(MediaLibrary::acceptsMediaDrop({"/x/a.MP3"}));
    EXPECT_TRUE(MediaLibrary::acceptsMediaDrop({"/x/a.mkv"}));
    // A folder is accepted without a look inside: this one is empty.
    EXPECT_TRUE(MediaLibrary::acceptsMediaDrop({dir.path()}));
    EXPECT_FALSE(MediaLibrary::acceptsMediaDrop({}));
}

TEST(MediaCommands, RemoveSelectedRowsAfterASort)
{
    std::vector<IKImageItemPtr> items{librarytest::record("b.mp3"), librarytest::record("a.mp3"),
                                      librarytest::record("c.mp3")};
    MediaLibrary library(items);
    // The records were put into the vector directly, so the table has to be filled from it before
    // rows can be sorted or selected.
    library.LoadImportedMediasonMainThread();
    library.didClickTableColumn(0);  // c, b, a
    EXPECT_EQ(library.tableViewSelectionDidChange(0), PaneKind::Audio);
    EXPECT_EQ(library.audioPane().fileNameLine, QStringLiteral("File Name: c.mp3"));
    // Row numbers refer to the sorted table, so rows 0 and 2 are c.mp3 and a.mp3. Taken in the
    // original order b, a, c they would remove b.mp3 and c.mp3 and leave the wrong record.
    library.RemoveMediaFileAction({0, 2});
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->fileName(), QStringLiteral("b.mp3"));
    EXPECT_EQ(library.model().rowCount(), 1);
    // With the shown record gone, the view goes back to the video pane with its path line cleared,
    // although an audio record was on display.
    EXPECT_EQ(library.shownPane(), PaneKind::Video);
    EXPECT_EQ(library.videoPane().pathLine, QString(""));
}

TEST(MediaCommands, PhotoRowsChangeNoPane)
{
    std::vector<IKImageItemPtr> items{librarytest::record("photo.jpg")};
    MediaLibrary library(items);
    library.LoadImportedMediasonMainThread();
    EXPECT_EQ(library.tableViewSelectionDidChange(0), PaneKind::None);
    // A row past the end of the table gives None as well, and the shown pane stays as it was.
    EXPECT_EQ(library.tableViewSelectionDidChange(5), PaneKind::None);
    EXPECT_EQ(library.shownPane(), PaneKind::None);
}

TEST(MediaCommands, ArtworkDropSetsEverySelectedRecord)
{
    QTemporaryDir dir;
    // Width and height differ, so a swap of the two would be noticed.
    const QString picture = testsupport::makePicture(dir.filePath("cover.png"), 20, 10);
    ASSERT_FALSE(picture.isEmpty());
    // The name says picture but the content is text, so a check of the extension alone would
    // wrongly accept it.
    touch(dir.filePath("not-a-picture.png"), "text");
    std::vector<IKImageItemPtr> items{librarytest::record("a.mp3"), librarytest::record("b.mp3"),
                                      librarytest::record("c.mp3")};
    MediaLibrary library(items);
    library.LoadImportedMediasonMainThread();
    // The first record has to be on display for the drop to have a pane to update.
    library.tableViewSelectionDidChange(0);

    // Rows 0 and 2 are selected; b.mp3 in between must keep its empty image. The list has not been
    // sorted, so rows and vector positions agree here.
    EXPECT_TRUE(library.NSDragOperationImageViewNoteHandle({picture}, {0, 2}, PaneKind::Audio));
    EXPECT_EQ(items[0]->fileImage().size(), QSize(20, 10));
    EXPECT_TRUE(items[1]->fileImage().isNull());
    EXPECT_EQ(items[2]->fileImage().size(), QSize(20, 10));
    // The pane shows the new picture without being selected again, and its placeholder text is
    // gone.
    EXPECT_EQ(library.audioPane().artwork.size(), QSize(20, 10));
    EXPECT_TRUE(library.audioPane().artworkPlaceholder.isEmpty());

    // A file that is no picture, or no file, changes nothing.
    EXPECT_FALSE(library.NSDragOperationImageViewNoteHandle({dir.filePath("not-a-picture.png")}, {0}, PaneKind::Audio));
    EXPECT_FALSE(library.NSDragOperationImageViewNoteHandle({}, {0}, PaneKind::Audio));
    EXPECT_EQ(items[0]->fileImage().size(), QSize(20, 10));
}

TEST(MediaCommands, PaneFillClearsFlagsAndKeepsOldValuesOnTheController)
{
    QTemporaryDir dir;
    RecordingServices recording(dir.path());
    AppDelegate app(recording.services());
    auto r = librarytest::record("clip.mov");
    r->setFileActor(QStringLiteral("performer"));
    // Sign and amount are stored apart: "-" with 3 has to become -3 in the coordinates. The
    // latitude has no sign set here and stays at +4.
    r->setLongtitudeFormat(QStringLiteral("-"));
    r->setFilelongtitude(3);
    r->setFilelatitude(4);
    app.localPhotoItemArray().push_back(r);
    app.LoadImportedMediasonMainThread();
    // All three flags start as true, so the checks can tell a cleared flag from one that was never
    // set.
    app.editState().basicInfoChange = app.editState().cameraInfoChange = app.editState().gpsInfoChange = true;
    app.tableViewSelectionDidChange(0);
    EXPECT_FALSE(app.editState().basicInfoChange);
    EXPECT_FALSE(app.editState().cameraInfoChange);
    // Filling the pane clears the first two flags but leaves the GPS flag standing.
    EXPECT_TRUE(app.editState().gpsInfoChange);
    // The record's fileActor value is what is kept under the name oldMovieModel.
    EXPECT_EQ(app.editState().oldMovieModel, QStringLiteral("performer"));
    EXPECT_DOUBLE_EQ(app.photoState().currentCoords.longitude, -3);
    EXPECT_DOUBLE_EQ(app.photoState().currentCoords.latitude, 4);
}

} // namespace
