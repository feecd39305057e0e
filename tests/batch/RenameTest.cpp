// The rename engine: names from templates and custom text, the plan with its
// collision rules, the no-replace moves and the undo journal.
#include "batch/RenameJournal.h"
#include "batch/RenamePlan.h"
#include "batch/RenameRun.h"
#include "batch/RenameTemplate.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "batch/NoReplaceMove.h"
#include "platform/NativeFile.h"
#include "platform/NativePath.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace tagmoor;
using namespace tagmoor::batch;

namespace {

// Returns the path only when all bytes were accepted, otherwise an empty string. An existing file
// is truncated, which the undo test uses to change a renamed file.
QString writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

// The marker text keeps a lost file apart from an empty one, so a failed comparison shows which it
// was.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// The media files live in dir and the journal in state, so a listing of dir shows nothing but the
// files being renamed.
class RenameFixture : public ::testing::Test
{
protected:
    // Each file's content is its original name. After a rename, contentOf() therefore tells which
    // file ended up where: "Trip 4.mov" holding "c.mov" means that the third file went there.
    IKImageItemPtr item(const QString &name, const QString &title = {})
    {
        IKImageItemPtr record = makeImageItem();
        record->setFilePath(writeFile(dir.filePath(name), name.toUtf8()));
        record->setFileName(name);
        record->setFileTitle(title);
        return record;
    }
    // A refused step appears as "! " and its reason, in plan order, so one list comparison covers
    // both new names and refusals.
    QStringList targetNames(const RenamePlan &plan) const
    {
        QStringList names;
        for (const RenameStep &step : plan)
            names << (step.error.isEmpty() ? QFileInfo(step.to).fileName() : QStringLiteral("! ") + step.error);
        return names;
    }
    // useCustomName is left alone, so this relies on custom text being the default mode; tags()
    // has to switch it off.
    static RenameSettings custom(const QString &text, bool number = false)
    {
        RenameSettings s;
        s.customText = text;
        s.numberCustomText = number;
        return s;
    }
    // Numbering has a separate switch in each mode: numberTemplate here, numberCustomText for
    // custom text.
    static RenameSettings tags(const QString &nameTemplate, bool number = false)
    {
        RenameSettings s;
        s.useCustomName = false;
        s.nameTemplate = nameTemplate;
        s.numberTemplate = number;
        return s;
    }
    // Builds a new object on each call, so whatever load() and undo() return has to come from the
    // file and not from memory.
    RenameJournal journal() const { return RenameJournal(state.filePath(QStringLiteral("journal.json"))); }

    QTemporaryDir dir;
    QTemporaryDir state;
};

} // namespace

TEST(RenameTemplate, TagsAreReplacedOnceAndCleaned)
{
    IKImageItem r;
    r.setFileName(QStringLiteral("IMG_0001.mov"));
    // The brackets, comma and slash are dropped without a substitute: "Lunch (Paris), 2019/05"
    // becomes "Lunch Paris 201905". In the same way "sea, sun" becomes "sea sun".
    r.setFileTitle(QStringLiteral("Lunch (Paris), 2019/05"));
    r.setFileKeyWords(QStringLiteral("sea, sun"));
    r.setFilePixWidth(1920);
    r.setFilepixHeigh(1080);
    r.setFileArist(QStringLiteral("Title Keywords")); // names inside a value stay as they are
    struct Case {
        const char *nameTemplate;
        const char *stem;
    };
    // The stems carry no extension. Tags without a value vanish, so a template of nothing but
    // empty tags gives an empty stem, which planRename() later refuses.
    const Case cases[] = {
        {"{Title}", "Lunch Paris 201905"},
        {"{Keywords}", "sea sun"},
        {"{Dimensions} {Existing File Name}", "1920 x 1080 IMG_0001"},
        {"Title of {Existing File Name}", "Lunch Paris 201905 of IMG_0001"}, // the plain word too
        {"title only", "title only"},                                        // not in lower case
        {"{Artist}", "Title Keywords"},
        {"{Camera Make}{Camera Model}", ""},
    };
    for (const Case &c : cases) {
        RenameSettings s;
        s.useCustomName = false;
        s.nameTemplate = QString::fromLatin1(c.nameTemplate);
        EXPECT_EQ(newNameStem(s, r, {}, 1), QString::fromLatin1(c.stem)) << c.nameTemplate;
    }
    // No title: the name begins with the space.
    IKImageItem untitled;
    untitled.setFileName(QStringLiteral("IMG_0001.mov"));
    RenameSettings s;
    s.useCustomName = false;
    s.nameTemplate = QStringLiteral("{Title} {Existing File Name}");
    EXPECT_EQ(newNameStem(s, untitled, {}, 1), QStringLiteral(" IMG_0001"));
    // The number follows the stem directly, with no separator: "IMG_0001" and position 1 give
    // "IMG_0001000001".
    s.numberTemplate = true;
    EXPECT_EQ(newNameStem(s, untitled, {}, 1), QStringLiteral(" IMG_0001000001"));
    // Six digits is a minimum width, not a limit: 12345 gains a zero, while 1234567 keeps all
    // seven digits.
    EXPECT_EQ(sequenceSuffix(12345), QStringLiteral("012345"));
    EXPECT_EQ(sequenceSuffix(1234567), QStringLiteral("1234567"));
    // The last argument chooses the side: true puts the tag in front of the template, false behind
    // it, with one space between.
    EXPECT_EQ(insertTag(QStringLiteral("{Existing File Name}"), QStringLiteral("Title"), true),
              QStringLiteral("{Title} {Existing File Name}"));
    EXPECT_EQ(insertTag(QStringLiteral("x"), QStringLiteral("Camera Date"), false), QStringLiteral("x {Camera Date}"));
    // This text is the prompt of the tag list, not a tag, so the template has to come back
    // unchanged.
    EXPECT_EQ(insertTag(QStringLiteral("x"), QStringLiteral("Insert media metadata tag(s)"), true), QStringLiteral("x"));
}

TEST(RenameTemplate, CameraDateFormats)
{
    struct Case {
        const char *date;
        const char *format;
        const char *text;
    };
    // Dates split at ":" or "-", and a format without a time part drops the time. A day that does
    // not split into three parts is kept as it is: "20190504" stays the same under both formats.
    // In the last case the whole text stands in for the day and the time follows it, so "2019
    // 12:30" gives "2019 12:30 12:30".
    const Case cases[] = {
        {"2019:05:04 12:30:00", "YYYY_MM_DD HH.MM.ss", "2019_05_04 12.30.00"},
        {"2019:05:04 12:30:00", "MM:DD:YYYY HH:MM:ss", "05:04:2019 12:30:00"},
        {"2019:05:04 12:30:00", "DD:MM:YYYY HH:MM:ss", "04:05:2019 12:30:00"},
        {"2019:05:04 12:30:00", "YYYY:MM:DD HH:MM:ss", "2019:05:04 12:30:00"},
        {"2019:05:04 12:30:00", "DDMMYYYY HHMMss", "04052019 123000"},
        {"2019:05:04 12:30:00", "MMDDYYYY HHMMss", "05042019 123000"},
        {"2019:05:04 12:30:00", "YYYYMMDD HHMMss", "20190504 123000"},
        {"2019:05:04 12:30:00", "MM_DD_YYYY HH.MM.ss", "05_04_2019 12.30.00"},
        {"2019:05:04 12:30:00", "DD_MM_YYYY HH.MM.ss", "04_05_2019 12.30.00"},
        {"2019:05:04 12:30:00", "Please Choose Date format", "2019:05:04 12:30:00"},
        {"2019-05-04 10:30:00 +0000", "YYYY_MM_DD", "2019_05_04"},
        {"20190504", "YYYY_MM_DD", "20190504"},
        {"20190504", "DDMMYYYY HHMMss", "20190504"},
        {"2019 12:30", "YYYYMMDD HHMMss", "2019 12:30 12:30"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(renderCameraDate(QString::fromLatin1(c.date), QString::fromLatin1(c.format)),
                  QString::fromLatin1(c.text))
            << c.date << " / " << c.format;

    IKImageItem r;
    // 10:30 UTC becomes 12:30 only in a zone two hours ahead of UTC on that day, so the result
    // depends on the time zone of the test process.
    EXPECT_EQ(cameraDateText(r, QDateTime(QDate(2019, 5, 4), QTime(10, 30), Qt::UTC)),
              QStringLiteral("2019-05-04 12:30:00 +0200")) << "local wall time with its offset";
    // With no QDateTime passed, the text dates decide: the creation date is used until a shoot
    // date is set, which then wins over it.
    r.setFileCreateDateStr(QStringLiteral("2018:01:01 00:00:00"));
    EXPECT_EQ(cameraDateText(r, {}), QStringLiteral("2018:01:01 00:00:00"));
    r.setShootDateStr(QStringLiteral("2019:05:04 12:30:00"));
    EXPECT_EQ(cameraDateText(r, {}), QStringLiteral("2019:05:04 12:30:00"));
}

// Collisions are settled while planning, against both the names on disk and those already given
// out in the same plan; the run then carries out the finished list.
TEST_F(RenameFixture, CollisionsTakeTheNextFreeNumberAndNothingIsOverwritten)
{
    // "Trip 2.mov" is someone else's file: it survives byte for byte.
    const QString other = writeFile(dir.filePath(QStringLiteral("Trip 2.mov")), "someone else's");
    const QList<IKImageItemPtr> items = {item(QStringLiteral("a.mov")), item(QStringLiteral("b.mov")),
                                         item(QStringLiteral("c.mov"))};
    const RenamePlan plan = planRename(items, custom(QStringLiteral("Trip")), {});
    // The first file gets the bare name. The second would be "Trip 2", which is taken on disk, so
    // it gets 3. The third gets 4, although "Trip 3.mov" exists only in the plan so far.
    EXPECT_EQ(targetNames(plan), QStringList({"Trip.mov", "Trip 3.mov", "Trip 4.mov"}));
    const RenameReport report = runRenamePlan(plan, journal());
    for (const RenameOutcome &o : report.outcomes)
        EXPECT_TRUE(o.ok && o.moved) << o.from.toStdString() << ": " << o.error.toStdString();
    EXPECT_EQ(contentOf(other), QByteArray("someone else's"));
    EXPECT_EQ(contentOf(dir.filePath(QStringLiteral("Trip.mov"))), QByteArray("a.mov"));
    EXPECT_EQ(contentOf(dir.filePath(QStringLiteral("Trip 4.mov"))), QByteArray("c.mov"));
    // Three renamed files and the untouched one: nothing was lost and no temporary file stayed
    // behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 4);
}

TEST_F(RenameFixture, UnchangedNamesStayAndNumberingCounts)
{
    const QList<IKImageItemPtr> items = {item(QStringLiteral("a.mov")), item(QStringLiteral("b.mov")),
                                         item(QStringLiteral("c.mov"))};
    // The default template names every file as it is: nothing moves.
    RenamePlan plan = planRename(items, tags(QStringLiteral("{Existing File Name}")), {});
    EXPECT_EQ(targetNames(plan), QStringList({"a.mov", "b.mov", "c.mov"}));
    // A file's own present name must not count as taken, or each file here would be numbered as a
    // collision with itself.
    for (const RenameStep &step : plan)
        EXPECT_FALSE(step.moves());
    // The number is the file's place in the list, counted from 1, and goes before the extension.
    plan = planRename(items, tags(QStringLiteral("{Existing File Name}"), true), {});
    EXPECT_EQ(targetNames(plan), QStringList({"a000001.mov", "b000002.mov", "c000003.mov"}));
    // The first file may keep "Trip": the others number around it.
    const QList<IKImageItemPtr> trips = {item(QStringLiteral("Trip.mov")), item(QStringLiteral("d.mov"))};
    EXPECT_EQ(targetNames(planRename(trips, custom(QStringLiteral("Trip")), {})),
              QStringList({"Trip.mov", "Trip 2.mov"}));
}

TEST_F(RenameFixture, UnsafeNamesNeverLeaveTheFolder)
{
    // The folder exists so that "sub/x" would be a move that works if the slash were let through.
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    const QList<IKImageItemPtr> items = {item(QStringLiteral("a.mov"), QStringLiteral("a:b?")),
                                         item(QStringLiteral("b.mov"))};
    // The slash becomes "_", so "../x" turns into the plain name ".._x" in the same folder.
    EXPECT_EQ(targetNames(planRename({items[0]}, custom(QStringLiteral("../x")), {})), QStringList({".._x.mov"}));
    EXPECT_EQ(targetNames(planRename({items[0]}, custom(QStringLiteral("sub/x")), {})), QStringList({"sub_x.mov"}));
    // An empty name is refused in the plan itself: the step carries an error in place of a target.
    EXPECT_EQ(targetNames(planRename({items[0]}, custom(QStringLiteral("")), {})),
              QStringList({"! the name is empty"}));
    RenameSettings s = tags(QStringLiteral("{Title}"));
    // ":" and "?" are legal in Linux file names, so they stay until replaceInvalid is set; then
    // each becomes "_".
    EXPECT_EQ(targetNames(planRename({items[0]}, s, {})), QStringList({"a:b?.mov"}));
    s.replaceInvalid = true;
    EXPECT_EQ(targetNames(planRename({items[0]}, s, {})), QStringList({"a_b_.mov"}));
    // A title-less template gives an empty name: refused, the file stays.
    const RenameReport report = runRenamePlan(planRename({items[1]}, tags(QStringLiteral("{Title}")), {}), journal());
    // The refused step still yields an outcome, so the caller can report the file instead of
    // missing it silently.
    ASSERT_EQ(report.outcomes.size(), 1);
    EXPECT_FALSE(report.outcomes[0].ok);
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("b.mov"))));
}

TEST_F(RenameFixture, UndoRestoresEveryNameAndRefusesChangedFiles)
{
    const QList<IKImageItemPtr> items = {item(QStringLiteral("a.mov")), item(QStringLiteral("b.mov")),
                                         item(QStringLiteral("c.mov"))};
    const RenameReport report = runRenamePlan(planRename(items, custom(QStringLiteral("Trip"), true), {}), journal());
    // One entry for each move, read back from the file by a new journal object.
    ASSERT_EQ(journal().load().size(), 3);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              QStringList({"Trip000001.mov", "Trip000002.mov", "Trip000003.mov"}));

    // Undo all three.
    for (const UndoStep &step : journal().undo())
        EXPECT_TRUE(step.ok()) << step.from.toStdString() << ": " << step.error.toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"a.mov", "b.mov", "c.mov"}));
    // Moves that were undone leave the journal, so a second undo finds nothing and cannot move the
    // files again.
    EXPECT_TRUE(journal().load().isEmpty());
    EXPECT_TRUE(journal().undo().isEmpty()) << "nothing left to undo";

    // Again, then change one renamed file and put a new file at another's old name.
    runRenamePlan(planRename(items, custom(QStringLiteral("Trip"), true), {}), journal());
    // The new text is 20 bytes where the file had 5, so the change shows in the size even if the
    // file time is too coarse to tell.
    writeFile(dir.filePath(QStringLiteral("Trip000002.mov")), "edited since, longer");
    // Takes the old name of Trip000003.mov, so undoing that move would have to overwrite this
    // file.
    writeFile(dir.filePath(QStringLiteral("c.mov")), "new c");
    const QList<UndoStep> steps = journal().undo();
    // Undo goes from the last move to the first: steps[0] is c.mov, steps[1] is b.mov, steps[2] is
    // a.mov. The two refusals do not stop the third step.
    ASSERT_EQ(steps.size(), 3);
    EXPECT_EQ(steps[0].error, QStringLiteral("a file now stands at the old name")); // last move first
    EXPECT_EQ(steps[1].error, QStringLiteral("the file has changed since the rename"));
    EXPECT_TRUE(steps[2].ok());
    EXPECT_EQ(contentOf(dir.filePath(QStringLiteral("a.mov"))), QByteArray("a.mov"));
    // The newcomer at the old name keeps its content.
    EXPECT_EQ(contentOf(dir.filePath(QStringLiteral("c.mov"))), QByteArray("new c"));
    EXPECT_EQ(journal().load().size(), 2) << "the refused moves stay for later";
}

TEST_F(RenameFixture, NamesThatAreNotUtf8KeepTheirBytesOrGetValidNames)
{
    // The byte 0xE9 followed by "." is not valid UTF-8. decodePath() has to carry it through the
    // QString in a form that encodePath() turns back into the same byte.
    const QString path = dir.path() + QLatin1Char('/') + decodePath("caf\xe9.mov");
    // Created by a system call with the encoded bytes, so that the name on disk is exactly the one
    // meant. O_EXCL makes the call fail if the file already exists.
    const int fd = ::open(encodePath(path).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    IKImageItemPtr record = makeImageItem();
    record->setFilePath(path);
    // The path keeps the original byte, while the name holds the readable form with U+FFFD in its
    // place.
    record->setFileName(displayPath(QFileInfo(path).fileName()));
    record->setFileTitle(QStringLiteral("T"));

    // Named as shown already: the name keeps its bytes.
    const RenamePlan same = planRename({record}, tags(QStringLiteral("{Existing File Name}")), {});
    ASSERT_EQ(same.size(), 1);
    // The template expands to the readable name, which differs from the bytes on disk. The plan
    // has to see that as unchanged, or a template that keeps names would rename the file.
    EXPECT_FALSE(same[0].moves());
    // A name made from it is valid UTF-8; undo brings the bytes back.
    const RenameReport report = runRenamePlan(planRename({record}, tags(QStringLiteral("{Existing File Name}-{Title}")), {}),
                                              journal());
    ASSERT_EQ(report.outcomes.size(), 1);
    EXPECT_TRUE(report.outcomes[0].ok) << report.outcomes[0].error.toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({QStringLiteral("caf\uFFFD-T.mov")}));
    for (const UndoStep &step : journal().undo())
        EXPECT_TRUE(step.ok()) << step.error.toStdString();
    // Looks the file up by its original path, so this passes only if undo restored the 0xE9 byte
    // and not the U+FFFD name.
    EXPECT_TRUE(pathStatus(path).isFile);
    ::unlink(encodePath(path).constData()); // QTemporaryDir cannot remove it
}

TEST_F(RenameFixture, CopyAcrossFileSystemsKeepsModeTimesAndAttributes)
{
    // The fallback path on its own (a rename within one folder never needs it).
    const QString source = writeFile(dir.filePath(QStringLiteral("x.mov")), "payload");
    // Mode 0700 is one that a newly created file would not get by default, so the later check
    // proves that the mode was copied.
    ASSERT_EQ(QFile(source).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner), true);
    const QByteArray path = QFile::encodeName(source);
    // Some file systems refuse user attributes. The result is kept so that the attribute check
    // below runs only where setting one worked.
    const bool attributes = ::setxattr(path.constData(), "user.test.note", "kept", 4, 0) == 0;
    // Access time first, then modification time. The half second shows whether the copy keeps
    // fractions or cuts to whole seconds. The times are set last, after the content is written.
    const struct timespec times[2] = {{1000000000, 0}, {1200000000, 500000000}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.constData(), times, 0), 0);

    const QString target = state.filePath(QStringLiteral("moved.mov"));
    const MoveOutcome moved = copyThenRemove(source, target);
    ASSERT_TRUE(moved.moved()) << moved.error.toStdString();
    EXPECT_FALSE(QFile::exists(source));
    EXPECT_EQ(contentOf(target), QByteArray("payload"));
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
    // The mask removes the file type bits from st_mode and leaves the permission and special bits.
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    EXPECT_EQ(st.st_mtim.tv_sec, 1200000000);
    EXPECT_EQ(st.st_mtim.tv_nsec, 500000000);
    if (attributes) {
        // The value is stored as 4 bytes without a terminator; the zeroed buffer of 8 supplies one
        // for the string comparison.
        char value[8] = {};
        EXPECT_EQ(::getxattr(QFile::encodeName(target).constData(), "user.test.note", value, sizeof value), 4);
        EXPECT_STREQ(value, "kept");
    }
    // Never over an existing file.
    const QString again = writeFile(dir.filePath(QStringLiteral("y.mov")), "y");
    // On a taken target the call has to stop before it touches either side: the target keeps its
    // content and the source is not removed.
    EXPECT_EQ(copyThenRemove(again, target).status, MoveOutcome::TargetExists);
    EXPECT_EQ(contentOf(target), QByteArray("payload"));
    EXPECT_TRUE(QFile::exists(again));
}
