// Field copies of media files: safe names that stay in the storage folder,
// streamed copies that never write over a source or another file's output,
// and titles and dates that replace every old item.
#include "batch/MediaFieldCopy.h"
#include "platform/PosixFileDates.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tagmoor;
using namespace tagmoor::batch;

namespace {

// Builds a record for a path without touching the disk, so the file itself has to be created
// separately with write or a copy.
IKImageItemPtr recordAt(const QString &path, const QString &title = {})
{
    IKImageItemPtr record = makeImageItem();
    record->setFilePath(path);
    record->setFileName(QFileInfo(path).fileName());
    // A null title leaves the record's title unset, while an empty one is stored as an empty
    // string. The title test has a row for each, and both must be skipped.
    if (!title.isNull())
        record->setFileTitle(title);
    return record;
}

// Creates missing parent folders and replaces earlier contents. The assertion only leaves this
// helper, so a test goes on after a failed open and fails at its later checks.
void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that cannot be opened reads as empty, so callers compare with contents that are known not
// to be empty.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(MediaFieldCopy, TitlesBecomeSafeNamesInsideTheStorageFolder)
{
    QTemporaryDir home;
    const QString in = home.filePath("in"), out = home.filePath("out");
    PosixFileDates dates;
    const QString longTitle = QString(300, QChar(0x00E9)); // 600 bytes of UTF-8
    struct Case {
        QString title;
        QString output; // file name in the storage folder; empty: skipped
    };
    // Rows 0 and 1 share a title, so the second is planned under a numbered name. The long title
    // is cut to 125 characters: 250 bytes plus 4 for ".mov" make 254, and one more two-byte
    // character would make 256, over the 255-byte limit.
    const QList<Case> cases{{"Holiday", "Holiday.mov"},    {"Holiday", "Holiday 2.mov"},
                            {"../../x", ".._.._x.mov"},    {"a/b", "a_b.mov"},
                            {"", ""},                      {QString(), ""},
                            {"..", ""},                    {longTitle, QString(125, QChar(0x00E9)) + ".mov"}};
    QList<IKImageItemPtr> records;
    for (int i = 0; i < cases.size(); ++i) {
        const QString source = in + QStringLiteral("/clip%1.mov").arg(i);
        // Each source gets different bytes, so a copy that landed under the wrong name would be
        // noticed.
        write(source, QByteArray("video ") + QByteArray::number(i));
        records << recordAt(source, cases[i].title);
    }
    const QDateTime modified(QDate(2018, 6, 7), QTime(8, 9, 10));
    ASSERT_TRUE(dates.setModificationDate(records[0]->filePath(), modified));
    // An earlier output stands where the first would go: it stays as it is.
    write(out + "/Holiday.mov", "earlier");
    // A date unlike the source's shows that the refused step changed neither the bytes nor the
    // dates of the file that was already there.
    const QDateTime earlier(QDate(2001, 1, 1), QTime(1, 1, 1));
    ASSERT_TRUE(dates.setModificationDate(out + "/Holiday.mov", earlier));

    const FieldCopyContext context{out, {}, &dates};
    // Planning settles the output names and running fills in written and error. Skipped records
    // keep their step, so steps[i] belongs to records[i] and cases[i] throughout the loop below.
    QList<FieldCopyStep> steps = planMediaCopy(MediaCopy::TitleToName, records, context);
    ASSERT_EQ(steps.size(), cases.size());
    runMediaCopy(MediaCopy::TitleToName, steps, context);
    for (int i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const FieldCopyStep &step = steps[i];
        // The plan numbers names that clash within the batch, but this one clashes with a file on
        // disk. The step fails when it runs instead of moving on to another number, since "Holiday
        // 2.mov" belongs to row 1.
        if (i == 0) {
            EXPECT_FALSE(step.written);
            EXPECT_TRUE(step.error.contains(QStringLiteral("exists already")));
            EXPECT_EQ(contents(out + "/Holiday.mov"), QByteArray("earlier"));
            EXPECT_EQ(*dates.modificationDate(out + "/Holiday.mov"), earlier);
            continue;
        }
        // A title that gives no usable name must leave a reason in error, not just an unwritten
        // step.
        if (cases[i].output.isEmpty()) {
            EXPECT_FALSE(step.written);
            EXPECT_FALSE(step.error.isEmpty());
            continue;
        }
        EXPECT_TRUE(step.written) << step.error.toStdString();
        EXPECT_EQ(step.output, out + QLatin1Char('/') + cases[i].output);
        EXPECT_EQ(contents(step.output), contents(records[i]->filePath()));
        EXPECT_LE(QFileInfo(step.output).fileName().toUtf8().size(), 255);
    }
    // Nothing outside the storage folder, no temporary files left.
    EXPECT_EQ(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), (QStringList{"in", "out"}));
    // QDir::Hidden is needed for the filter to see part files whose names begin with a dot.
    EXPECT_TRUE(QDir(out).entryList({"*.part"}, QDir::Files | QDir::Hidden).isEmpty());
    // The first title-named copy of this run keeps its source's dates.
    EXPECT_EQ(*dates.modificationDate(out + "/Holiday 2.mov"), *dates.modificationDate(records[1]->filePath()));
}

TEST(MediaFieldCopy, NameToTitleReplacesEveryTitleAndNeverASource)
{
    // The test works on a real video from the corpus, because the bytes that serve as files in the
    // other tests hold no metadata to replace.
    REQUIRE_CORPUS();
    QTemporaryDir home;
    PosixFileDates dates;
    // The storage folder is the source folder: the output takes the next free name.
    const QString source = home.filePath("Beach day.mov");
    ASSERT_TRUE(QFile::copy(testsupport::corpus(QStringLiteral("video/itunes.mov")), source));
    // Adds an old title in the Keys group, so that a title left behind in one group would show up
    // beside the new one.
    ASSERT_TRUE(testsupport::exiftoolWrite(source, {QStringLiteral("-Keys:Title=Old keys title")}));
    const QByteArray before = contents(source);
    const FieldCopyContext context{home.path(), {}, &dates};
    // The record's own title "Cool cool" is a decoy: the title written must come from the file
    // name.
    QList<FieldCopyStep> steps = planMediaCopy(MediaCopy::NameToTitle, {recordAt(source, "Cool cool")}, context);
    runMediaCopy(MediaCopy::NameToTitle, steps, context);
    ASSERT_TRUE(steps[0].written) << steps[0].error.toStdString();
    // The output is numbered because the source already holds the name, yet the title stays "Beach
    // day", taken from the source's name and not from the output's.
    EXPECT_EQ(steps[0].output, home.filePath("Beach day 2.mov"));
    EXPECT_EQ(contents(source), before);
    const QJsonObject tool = testsupport::exiftool(steps[0].output);
    int titles = 0;
    // Keys have the form group:tag, so matching the ":Title" ending checks the title in every
    // group that the tool reports.
    for (auto it = tool.begin(); it != tool.end(); ++it) {
        if (!it.key().endsWith(QLatin1String(":Title")))
            continue;
        ++titles;
        EXPECT_EQ(it.value().toString(), QStringLiteral("Beach day")) << it.key().toStdString();
    }
    // Without this count the loop would pass on a file that holds no title at all.
    EXPECT_GE(titles, 1);
}

TEST(MediaFieldCopy, CameraDateBecomesTheFileDates)
{
    QTemporaryDir home;
    PosixFileDates dates;
    const QString source = home.filePath("in/clip.mov");
    // The file is not a real video; this copy mode only has to carry the bytes over and set dates
    // on the result.
    write(source, "bytes");
    IKImageItemPtr dated = recordAt(source);
    const QDateTime shot(QDate(2019, 7, 24), QTime(11, 25, 40));
    dated->setShootDate(shot);
    const QString other = home.filePath("in/nodate.mov");
    write(other, "more");
    const FieldCopyContext context{home.filePath("out"), {}, &dates};
    // The second record has no shoot date, so there is nothing to set: its step stays unwritten
    // and no copy of it may appear in the output folder.
    QList<FieldCopyStep> steps = planMediaCopy(MediaCopy::CameraDateToFileDates, {dated, recordAt(other)}, context);
    runMediaCopy(MediaCopy::CameraDateToFileDates, steps, context);
    ASSERT_TRUE(steps[0].written) << steps[0].error.toStdString();
    EXPECT_EQ(*dates.modificationDate(steps[0].output), shot);
    EXPECT_EQ(contents(steps[0].output), QByteArray("bytes"));
    EXPECT_FALSE(steps[1].written);
    EXPECT_FALSE(QFile::exists(home.filePath("out/nodate.mov")));
}

} // namespace
