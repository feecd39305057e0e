// The batch commands through the controller: rename with its undo, the
// multi-date window over media, and the camera dates from file names. Each
// judged on disk: outputs by exiftool and ffprobe, sources by their hashes.
#include "CommandFixture.h"

#include "model/DateText.h"
#include "support/ScopedTimeZone.h"
#include "platform/FileDates.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QMap>

namespace tagmoor {

namespace {

// Adds to the shared fixture a rename journal kept under the test's own home folder, and helpers
// that make tagged MP3s and pick out their ID3 fields for comparison.
class BatchCommands : public CommandFixture
{
protected:
    void SetUp() override
    {
        CommandFixture::SetUp();
        // The rename journal of this test only.
        qputenv("XDG_STATE_HOME", QFile::encodeName(home.path() + QStringLiteral("/state")));
    }
    // The environment belongs to the whole process, so a value left set would reach tests that run
    // later in it.
    void TearDown() override { qunsetenv("XDG_STATE_HOME"); }

    // An MP3 with its own title, genre and front cover.
    QString tone(const QString &name, const QString &title, const QString &genre, const QString &cover)
    {
        // The cover is a second input: both inputs are mapped so the picture lands beside the
        // sound, and it is copied rather than encoded again. Version 3 makes the tags ID3v2.3, the
        // group id3Group looks for.
        return testsupport::makeTone(in() + u'/' + name, 0.3,
                                     {"-i", cover, "-map", "0", "-map", "1", "-c:v", "copy", "-id3v2_version", "3",
                                      "-metadata", "title=" + title, "-metadata", "genre=" + genre});
    }

    // Drops what is outside the ID3v2.3 tag, such as the file name and file dates, which differ
    // between a source and its copy and would spoil a comparison of the two.
    static QJsonObject id3Group(const QJsonObject &tool)
    {
        QJsonObject group;
        for (auto it = tool.begin(); it != tool.end(); ++it)
            if (it.key().startsWith(QLatin1String("ID3v2_3:")))
                group.insert(it.key(), it.value());
        return group;
    }
};

} // namespace

// Titles, genres and one of the covers differ between the files, so tags taken from another file
// would show. Each output is compared field by field with its own source, which must keep its
// hash.
TEST_F(BatchCommands, DateChangeOverThreeMp3sKeepsEachFilesOwnTags)
{
    const QString red = testsupport::makePicture(in() + QStringLiteral("/red.png"), 8, 8);
    const QString big = testsupport::makePicture(in() + QStringLiteral("/big.png"), 24, 16);
    const QStringList sources = {tone(QStringLiteral("a.mp3"), QStringLiteral("Alpha"), QStringLiteral("Jazz"), red),
                                 tone(QStringLiteral("b.mp3"), QStringLiteral("Beta"), QStringLiteral("Folk"), big),
                                 tone(QStringLiteral("c.mp3"), QStringLiteral("Gamma"), QStringLiteral("Rock"), red)};
    QStringList hashes;
    for (const QString &s : sources)
        hashes << testsupport::sha256(s);
    auto app = launch();
    const QList<int> rows = importAll(*app, sources);
    ASSERT_EQ(rows.size(), 3);
    app->tableViewSelectionDidChange(0); // the pane shows the first file: the others must not take its tags
    app->EditvideofileDateInfoAction(rows);
    // The start date goes to the first row and each later row gets one step more: 12:00 plus 0, 10
    // and 20 minutes, the times in dates below.
    app->multiDateWindow().mutSetDatelab = QStringLiteral("2019-05-04 12:00:00");
    app->multiDateWindow().AddDateNumBtn = true;
    app->multiDateWindow().AddDateNumlab = QStringLiteral("10");
    app->windowState().dateShiftUnit.selectTitle(QStringLiteral("Minute"));
    const QList<batch::DateResult> results = app->ClickMutiDateChangedSaveAction(rows);
    ASSERT_EQ(results.size(), 3);
    const char *const dates[] = {"2019:05:04 12:00:00", "2019:05:04 12:10:00", "2019:05:04 12:20:00"};
    for (int i = 0; i < 3; ++i) {
        const batch::DateResult &r = results[i];
        EXPECT_TRUE(r.ok) << r.file.toStdString() << ": " << r.error.toStdString();
        EXPECT_EQ(r.to, QString::fromLatin1(dates[i]));
        QJsonObject before = id3Group(testsupport::exiftool(sources[i]));
        QJsonObject after = id3Group(testsupport::exiftool(r.output));
        EXPECT_EQ(after.value("ID3v2_3:RecordingDates").toString(), QString::fromLatin1(dates[i]));
        // Only the date differs: title, genre, picture and every other frame are the file's own.
        before.remove("ID3v2_3:RecordingDates");
        after.remove("ID3v2_3:RecordingDates");
        EXPECT_EQ(after, before) << r.output.toStdString();
        EXPECT_EQ(services.fileDates.modificationDate(r.output), parseDateText(QString::fromLatin1(dates[i])));
        EXPECT_EQ(testsupport::sha256(sources[i]), hashes[i]) << "the source is unchanged";
    }
    EXPECT_FALSE(app->multiDateWindow().visible);
}

// Each case fills one of the two inputs with a bad text and expects one new alert, no results and
// a window left open. The storage folder is checked once, after the last case.
TEST_F(BatchCommands, InvalidTextsShowTheAlertAndWriteNothing)
{
    auto app = launch();
    const QList<int> rows = importAll(*app, {clip});
    struct Case {
        const char *setText;
        const char *amount; // days
    };
    // A year alone, 30 February, a negative amount, a letter, and a number that parses but means
    // about 273,790 years.
    const Case cases[] = {{"2019", ""}, {"2019:02:30 10:00:00", ""}, {"", "-1"}, {"", "x"}, {"", "99999999"}};
    for (const Case &c : cases) {
        app->EditvideofileDateInfoAction(rows);
        app->multiDateWindow().mutSetDatelab = QString::fromLatin1(c.setText);
        app->multiDateWindow().amounts[2] = QString::fromLatin1(c.amount);
        // Alerts pile up over the cases, so the count is compared with the one before the click.
        // The assert on it also guards back(), which needs a list that is not empty.
        const qsizetype alertsBefore = services.alerts.alerts().size();
        EXPECT_TRUE(app->ClickMutiDateChangedSaveAction(rows).isEmpty()) << c.setText << c.amount;
        ASSERT_EQ(services.alerts.alerts().size(), alertsBefore + 1) << c.setText << c.amount;
        EXPECT_EQ(services.alerts.alerts().back().title, QStringLiteral("Invalid date format"));
        EXPECT_TRUE(app->multiDateWindow().visible) << "the window stays open";
    }
    EXPECT_TRUE(QDir(storage()).entryList(QDir::Files).isEmpty());
}

// Two copies of one video differ only in name: the one with a date in it is written, the other
// gets a failed result in its own place, so results still line up with the rows.
TEST_F(BatchCommands, DatesFromNamesWriteWhereReadersLookAndSkipTheRest)
{
    // A name's date is local time: its offset is the zone's on that day.
    const testsupport::ScopedTimeZone zone("Europe/Berlin");
    const QString named = testsupport::copyCorpus(QStringLiteral("video/with-gps.mov"), in());
    if (named.isEmpty())
        GTEST_SKIP() << "no corpus";
    const QString phone = in() + QStringLiteral("/VID_20190504_123045.mov");
    ASSERT_TRUE(QFile::rename(named, phone));
    const QString undated = in() + QStringLiteral("/holiday.mov");
    ASSERT_TRUE(QFile::copy(phone, undated));
    const QString hash = testsupport::sha256(phone);
    auto app = launch();
    const QList<int> rows = importAll(*app, {phone, undated});
    const QDateTime undatedBefore = services.fileDates.modificationDate(undated).value_or(QDateTime());
    const QList<batch::DateResult> results = app->ClickSetVideoDateFromFileNameAction(rows);
    ASSERT_EQ(results.size(), 2);
    ASSERT_TRUE(results[0].ok) << results[0].error.toStdString();
    EXPECT_EQ(results[0].to, QStringLiteral("2019:05:04 12:30:45"));
    const QJsonObject tool = testsupport::exiftool(results[0].output);
    // Berlin is on summer time on 4 May, hence +02:00; a January name would give +01:00.
    EXPECT_EQ(tool.value("Keys:CreationDate").toString(), QStringLiteral("2019:05:04 12:30:45+02:00"));
    EXPECT_EQ(tool.value("Keys:Model").toString(), QStringLiteral("iPhone 6")) << "other items carried over";
    // A second reader must find the same moment: ffprobe shows the item under its full key, with
    // the offset written without a colon.
    const QJsonObject probe = testsupport::ffprobe(results[0].output);
    EXPECT_EQ(probe.value("format").toObject().value("tags").toObject().value("com.apple.quicktime.creationdate"),
              QStringLiteral("2019-05-04T12:30:45+0200"));
    EXPECT_EQ(testsupport::sha256(phone), hash);

    EXPECT_FALSE(results[1].ok);
    EXPECT_EQ(results[1].error, QStringLiteral("no date in name"));
    EXPECT_TRUE(results[1].output.isEmpty());
    EXPECT_EQ(services.fileDates.modificationDate(undated), undatedBefore);
}

// Trip.mp3 already exists with other content, so the two files become Trip 2 and Trip 3 and that
// file must keep its bytes. The undo then has to bring back both the names on disk and the paths
// in the records.
TEST_F(BatchCommands, RenameMovesRecordsWithTheFilesAndUndoRestoresThem)
{
    const QStringList sources = {testsupport::makeTone(in() + QStringLiteral("/a.mp3"), 0.2),
                                 testsupport::makeTone(in() + QStringLiteral("/b.mp3"), 0.2)};
    QFile other(in() + QStringLiteral("/Trip.mp3"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("not ours");
    other.close();
    auto app = launch();
    const QList<int> rows = importAll(*app, sources);
    app->ShowRenameWindowAction();
    app->renameWindow().customNamelab = QStringLiteral("Trip");
    ASSERT_EQ(app->renamePreview(rows).size(), 2);
    ASSERT_TRUE(app->SaveChangesRenameWindowAction(rows));
    // The records and the disk are read only after this wait, since the rename may still be
    // running when the save action returns.
    app->waitForRename();
    // These pointers are used again after the undo, so the same records must show the new names
    // first and the old ones later.
    const QList<IKImageItemPtr> records = app->media().model().recordsAt(rows);
    EXPECT_EQ(records[0]->fileName(), QStringLiteral("Trip 2.mp3"));
    EXPECT_EQ(records[1]->fileName(), QStringLiteral("Trip 3.mp3"));
    EXPECT_EQ(records[0]->filePath(), in() + QStringLiteral("/Trip 2.mp3"));
    EXPECT_TRUE(QFileInfo::exists(records[1]->filePath()));
    QFile trip(in() + QStringLiteral("/Trip.mp3"));
    ASSERT_TRUE(trip.open(QIODevice::ReadOnly));
    EXPECT_EQ(trip.readAll(), QByteArray("not ours"));
    EXPECT_EQ(services.viewer.requests().value(0), QStringLiteral("reveal: ") + in() + QStringLiteral("/Trip 2.mp3"));

    for (const batch::UndoStep &step : app->UndoLastRenameAction())
        EXPECT_TRUE(step.ok()) << step.error.toStdString();
    // Paths and files are checked besides the steps, because an empty list of steps would pass the
    // loop.
    EXPECT_EQ(records[0]->filePath(), sources[0]);
    EXPECT_EQ(records[1]->fileName(), QStringLiteral("b.mp3"));
    EXPECT_TRUE(QFileInfo::exists(sources[0]) && QFileInfo::exists(sources[1]));
}

// One pair of photos goes through both modes of the window: with photoExifDates set the dates
// inside the copies move, without it only their file dates do. Both parts shift by the same 2
// hours 30 minutes.
TEST_F(BatchCommands, PhotoDatesShiftTheFileDatesOrTheirOwnExifDates)
{
    const QString nikon = testsupport::copyCorpus(QStringLiteral("photo/Nikon.jpg"), in());
    const QString apple = testsupport::copyCorpus(QStringLiteral("photo/Apple.jpg"), in());
    if (nikon.isEmpty() || apple.isEmpty())
        GTEST_SKIP() << "no corpus";
    const QString hash = testsupport::sha256(nikon);
    auto app = launch();
    app->photoBrowserAdd({nikon, apple});
    app->imageBrowserSelectionDidChange({0, 1});

    // The camera clock was 2 hours and 30 minutes behind: shift the photos' own dates.
    MultiDateWindowState &w = app->multiDateWindow();
    // Slot 3 holds the hours and slot 4 the minutes; slot 2, unused here, holds the days.
    w.amounts = QStringList({"", "", "", "2", "30", ""});
    w.photoExifDates = true;
    QList<batch::DateResult> results = app->ClickMutiCreatedDateChangedSaveAction();
    ASSERT_EQ(results.size(), 2);
    for (const batch::DateResult &r : results)
        ASSERT_TRUE(r.ok) << r.file.toStdString() << ": " << r.error.toStdString();
    QJsonObject tool = testsupport::exiftool(results[0].output);
    // 12:57:23 in the source plus 2:30:00 gives 15:27:23.
    EXPECT_EQ(tool.value("ExifIFD:DateTimeOriginal").toString(), QStringLiteral("2001:08:01 15:27:23"));
    EXPECT_EQ(tool.value("ExifIFD:CreateDate").toString(), QStringLiteral("2001:08:01 15:27:23"));
    EXPECT_EQ(tool.value("IFD0:Model").toString(), testsupport::exiftool(nikon).value("IFD0:Model").toString());
    tool = testsupport::exiftool(results[1].output);
    EXPECT_EQ(tool.value("ExifIFD:DateTimeOriginal").toString(), QStringLiteral("2016:09:28 20:48:05"));
    EXPECT_EQ(testsupport::sha256(nikon), hash);

    // A sample photo corrected by 9000 seconds moves every copy's file dates by as much.
    QDir(storage()).removeRecursively();
    // Starts the second part with an empty folder, so no copy from the first can be taken for a
    // new one.
    QDir().mkpath(storage());
    app->openPanelDidEnd3({nikon});
    ASSERT_TRUE(w.sample.has_value());
    EXPECT_EQ(w.sample->beforeOriginal, QStringLiteral("2001:08:01 12:57:23"));
    // 15:27:23 less 12:57:23 is 9000 seconds, the shift that each copy is checked for.
    w.sample->afterOriginal = QStringLiteral("2001:08:01 15:27:23");
    w.photoExifDates = false;
    results = app->ClickMutiCreatedDateChangedSaveAction();
    ASSERT_EQ(results.size(), 2);
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(results[i].ok) << results[i].error.toStdString();
        // The base is the source's creation date, not its modification date, and the shifted value
        // ends up as the copy's modification date.
        const QDateTime created = services.fileDates.creationDate(results[i].file).value_or(QDateTime());
        EXPECT_EQ(services.fileDates.modificationDate(results[i].output), created.addSecs(9000));
        EXPECT_EQ(testsupport::sha256(results[i].output), testsupport::sha256(results[i].file)) << "bytes unchanged";
    }
}

} // namespace tagmoor

namespace tagmoor {
namespace {

// The exiftool view of a photo without the fields a copy always changes.
QJsonObject photoTags(const QString &path)
{
    // keys() returns a list of its own, so entries can be removed from the object while the loop
    // runs.
    QJsonObject tool = testsupport::exiftool(path);
    for (const QString &key : tool.keys())
        if (key.startsWith(QLatin1String("System:")) || key == QLatin1String("SourceFile"))
            tool.remove(key);
    return tool;
}

// For each kind of copy the expected tags are the source's with only the listed fields replaced.
// Comparing whole objects catches a field that was lost or added as well as a wrong value.
TEST_F(BatchCommands, PhotoRewriteCopiesChangeOnlyTheirFields)
{
    const QString nikon = testsupport::copyCorpus(QStringLiteral("photo/Nikon.jpg"), in());
    if (nikon.isEmpty())
        GTEST_SKIP() << "no corpus";
    const QString source = in() + QStringLiteral("/Été à Paris.jpg");
    ASSERT_TRUE(QFile::rename(nikon, source));
    const QDateTime created = QDateTime::fromString(QStringLiteral("2020-03-04T05:06:07"), Qt::ISODate);
    const QDateTime modified = created.addDays(3);
    ASSERT_TRUE(services.fileDates.setDates(source, created, modified));
    const QString hash = testsupport::sha256(source);
    const QJsonObject before = photoTags(source);
    auto app = launch();
    app->photoBrowserAdd({source});
    app->imageBrowserSelectionDidChange({0});

    struct Case {
        photos::PhotoCopy copy;
        QMap<QString, QString> changed; // exiftool key -> new value
    };
    const Case cases[] = {
        // Non-ASCII names are stored as Unicode and read back whole.
        {photos::PhotoCopy::NameToComment, {{"ExifIFD:UserComment", "Été à Paris"}}},
        {photos::PhotoCopy::CreatedDateToExifDates,
         {{"ExifIFD:DateTimeOriginal", "2020:03:04 05:06:07"},
          {"ExifIFD:CreateDate", "2020:03:04 05:06:07"},
          {"IFD0:ModifyDate", "2020:03:04 05:06:07"}}},
    };
    for (const Case &c : cases) {
        QDir(storage()).removeRecursively();
        QDir().mkpath(storage());
        const QList<photos::PhotoCopyStep> steps = app->runPhotoCopy(c.copy);
        ASSERT_EQ(steps.size(), 1);
        ASSERT_TRUE(steps[0].written) << steps[0].error.toStdString();
        EXPECT_EQ(steps[0].output, storage() + QStringLiteral("/Été à Paris.jpg"));
        QJsonObject after = photoTags(steps[0].output);
        QJsonObject expected = before;
        for (auto it = c.changed.begin(); it != c.changed.end(); ++it) {
            EXPECT_EQ(after.value(it.key()).toString(), it.value()) << it.key().toStdString();
            expected.insert(it.key(), it.value());
        }
        // XMP copies of the dates may follow; nothing else moves.
        for (const QString &key : after.keys())
            if (key.startsWith(QLatin1String("XMP")))
                after.remove(key), expected.remove(key);
        // An XMP field is left out only when the copy has it: one that the copy lost is still in
        // expected and fails here.
        EXPECT_EQ(after, expected);
        // The copy keeps the source's modification date, 7 March, even where the Exif dates were
        // filled from 4 March.
        EXPECT_EQ(services.fileDates.modificationDate(steps[0].output), modified);
        EXPECT_EQ(testsupport::sha256(source), hash);
    }
}

// These kinds set only file dates, so the copy must have the source's hash. Source dates of 4 and
// 7 March 2020 and an Exif date in 2001 make the three possible origins distinct.
TEST_F(BatchCommands, PhotoDateCopiesDateTheCopyAndKeepItsBytes)
{
    const QString nikon = testsupport::copyCorpus(QStringLiteral("photo/Nikon.jpg"), in());
    if (nikon.isEmpty())
        GTEST_SKIP() << "no corpus";
    const QDateTime created = QDateTime::fromString(QStringLiteral("2020-03-04T05:06:07"), Qt::ISODate);
    const QDateTime modified = created.addDays(3);
    ASSERT_TRUE(services.fileDates.setDates(nikon, created, modified));
    const QString hash = testsupport::sha256(nikon);
    auto app = launch();
    app->photoBrowserAdd({nikon});
    app->imageBrowserSelectionDidChange({0});

    const QDateTime exif = QDateTime::fromString(QStringLiteral("2001-08-01T12:57:23"), Qt::ISODate);
    struct Case {
        photos::PhotoCopy copy;
        QDateTime created, modified; // of the output
    };
    // An invalid QDateTime marks a date that the case does not check: the created-to-modified copy
    // is held only to a modification date of 4 March, the reverse only to a creation date of 7
    // March.
    const Case cases[] = {
        {photos::PhotoCopy::ExifDateToFileDates, exif, exif},
        {photos::PhotoCopy::CreatedToModified, QDateTime(), created},
        {photos::PhotoCopy::ModifiedToCreated, modified, QDateTime()},
    };
    for (const Case &c : cases) {
        QDir(storage()).removeRecursively();
        QDir().mkpath(storage());
        const QList<photos::PhotoCopyStep> steps = app->runPhotoCopy(c.copy);
        ASSERT_EQ(steps.size(), 1);
        ASSERT_TRUE(steps[0].written) << steps[0].error.toStdString();
        EXPECT_EQ(testsupport::sha256(steps[0].output), hash);
        if (c.created.isValid()) {
            EXPECT_EQ(services.fileDates.creationDate(steps[0].output), c.created);
        }
        if (c.modified.isValid()) {
            EXPECT_EQ(services.fileDates.modificationDate(steps[0].output), c.modified);
        }
    }
    EXPECT_EQ(testsupport::sha256(nikon), hash);
}

// Selects a real photo and a text file named .jpg, then runs each kind dry and for real. The
// results keep the order of the selection, and the fake has an error but stops neither run. The
// last part puts another file at the output path.
TEST_F(BatchCommands, PhotoCopiesSkipWhatIsNoImageAndDryRunsWriteNothing)
{
    const QString nikon = testsupport::copyCorpus(QStringLiteral("photo/Nikon.jpg"), in());
    if (nikon.isEmpty())
        GTEST_SKIP() << "no corpus";
    const QString fake = in() + QStringLiteral("/fake.jpg");
    QFile file(fake);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("no picture");
    file.close();
    auto app = launch();
    app->photoBrowserAdd({nikon, fake});
    app->imageBrowserSelectionDidChange({0, 1});

    for (photos::PhotoCopy copy : {photos::PhotoCopy::NameToComment, photos::PhotoCopy::ExifDateToFileDates}) {
        // The second argument asks for a dry run: it names the output a real run would use, leaves
        // written false and already reports the fake.
        const QList<photos::PhotoCopyStep> planned = app->runPhotoCopy(copy, true);
        ASSERT_EQ(planned.size(), 2);
        EXPECT_EQ(planned[0].output, storage() + QStringLiteral("/Nikon.jpg"));
        EXPECT_FALSE(planned[0].written);
        EXPECT_TRUE(QDir(storage()).isEmpty()) << "a dry run writes nothing";
        EXPECT_FALSE(planned[1].error.isEmpty());

        const QList<photos::PhotoCopyStep> steps = app->runPhotoCopy(copy);
        ASSERT_EQ(steps.size(), 2);
        EXPECT_TRUE(steps[0].written) << steps[0].error.toStdString();
        EXPECT_FALSE(steps[1].written);
        EXPECT_TRUE(steps[1].output.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(storage() + QStringLiteral("/fake.jpg")));
        // The next kind's dry run expects an empty folder, so the real copy must go.
        QDir(storage()).removeRecursively();
        QDir().mkpath(storage());
    }

    // A file copy never lands on, or re-dates, another file already at the output.
    const QString older = storage() + QStringLiteral("/Nikon.jpg");
    QFile other(older);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("another file");
    other.close();
    const QDateTime olderDate = services.fileDates.modificationDate(older).value_or(QDateTime());
    // The photo's output path is now taken, so its step must fail with a reason and the other file
    // must keep both its bytes and its date.
    const QList<photos::PhotoCopyStep> steps = app->runPhotoCopy(photos::PhotoCopy::CreatedToModified);
    ASSERT_EQ(steps.size(), 2);
    EXPECT_FALSE(steps[0].written);
    EXPECT_FALSE(steps[0].error.isEmpty());
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    EXPECT_EQ(other.readAll(), QByteArray("another file"));
    EXPECT_EQ(services.fileDates.modificationDate(older), olderDate);
}

} // namespace
} // namespace tagmoor
