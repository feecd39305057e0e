/*
 * Checks reading and writing of file dates against real files in temporary folders. The
 * modification date goes through the file system, while a creation date is recorded in an extended
 * attribute and preferred when readable. Without a record, the creation date is the earlier of
 * birth time and modification time, as the copy test shows. The attribute test is skipped where
 * the file system refuses user attributes.
 */
#include "platform/PosixFileDates.h"

#include <QFile>
#include <cstdlib>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <sys/xattr.h>

using namespace tagmoor;

namespace {

// Returns an empty path on failure, which callers can test. The QFile closes on return, so its
// buffered bytes are written before a caller sets a date and cannot move the modification time
// afterwards.
QString makeFile(const QTemporaryDir &dir, const QString &name)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("data") != 4)
        return {};
    return path;
}

// Support depends on the file system under the temporary folder, so it is found by writing a probe
// attribute, which is then taken off again.
bool xattrSupported(const QString &path)
{
    const QByteArray p = QFile::encodeName(path);
    if (::setxattr(p.constData(), "user.tagmoor.probe", "1", 1, 0) != 0)
        return false;
    ::removexattr(p.constData(), "user.tagmoor.probe");
    return true;
}

} // namespace

TEST(FileDates, ModificationDateRoundTripsThroughUtimensat)
{
    QTemporaryDir dir;
    const QString path = makeFile(dir, QStringLiteral("a.mov"));
    ASSERT_FALSE(path.isEmpty());
    PosixFileDates dates;
    // Each instant has its own trap. The first needs milliseconds. Before the epoch, seconds must
    // round down because the nanosecond part cannot be negative: -1.4 s is stored as -2 s plus 600
    // ms. The last is 2147483648 s, one past the largest signed 32-bit value.
    const QDateTime instants[] = {
        QDateTime(QDate(2019, 7, 4), QTime(13, 45, 12, 250), Qt::UTC),
        QDateTime(QDate(1965, 1, 2), QTime(3, 4, 5, 600), Qt::UTC), // before the epoch
        QDateTime(QDate(2038, 1, 19), QTime(3, 14, 8), Qt::UTC),
    };
    for (const QDateTime &when : instants) {
        ASSERT_TRUE(dates.setModificationDate(path, when));
        EXPECT_EQ(dates.modificationDate(path), when);
    }
    // A date in another zone is the same instant.
    const QDateTime berlin(QDate(2020, 3, 1), QTime(12, 0), QTimeZone("Europe/Berlin"));
    // Noon in Berlin on 1 March is 11:00 UTC; comparing milliseconds since the epoch leaves the
    // zone out of it.
    ASSERT_TRUE(dates.setModificationDate(path, berlin));
    EXPECT_EQ(dates.modificationDate(path)->toMSecsSinceEpoch(), berlin.toMSecsSinceEpoch());
}

TEST(FileDates, CreationDateIsRecordedAndPreferred)
{
    QTemporaryDir dir;
    const QString path = makeFile(dir, QStringLiteral("b.mp3"));
    ASSERT_FALSE(path.isEmpty());
    if (!xattrSupported(path))
        GTEST_SKIP() << "no user extended attributes here";
    PosixFileDates dates;
    const auto born = dates.creationDate(path);
    ASSERT_TRUE(born);
    // A minute of slack allows for a slow machine and for coarse file system clocks.
    EXPECT_LE(qAbs(born->secsTo(QDateTime::currentDateTimeUtc())), 60) << "birth time of a new file";
    EXPECT_FALSE(PosixFileDates::recordedCreationDate(path));

    // Two different dates, both long past, so neither can be mistaken for the other or for the
    // birth time.
    const QDateTime creation(QDate(2001, 2, 3), QTime(4, 5, 6, 789), Qt::UTC);
    const QDateTime modification(QDate(2002, 3, 4), QTime(5, 6, 7), Qt::UTC);
    ASSERT_TRUE(dates.setDates(path, creation, modification));
    EXPECT_EQ(dates.creationDate(path), creation);
    EXPECT_EQ(dates.modificationDate(path), modification) << "recording the creation date keeps mtime";

    // A garbled attribute is ignored: the birth time comes back.
    const QByteArray p = QFile::encodeName(path);
    // Flags of 0 replace the attribute recorded above, so no readable creation date is left.
    ASSERT_EQ(::setxattr(p.constData(), PosixFileDates::kCreationAttribute, "junk", 4, 0), 0);
    const auto fallback = dates.creationDate(path);
    ASSERT_TRUE(fallback);
    // Asserts just that the recorded 2001 date is no longer used, not which remaining date is
    // given.
    EXPECT_NE(*fallback, creation);
}

TEST(FileDates, MissingFilesAndInvalidDatesFail)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing.mp4"));
    PosixFileDates dates;
    EXPECT_FALSE(dates.creationDate(missing));
    EXPECT_FALSE(dates.modificationDate(missing));
    const QDateTime when(QDate(2010, 1, 1), QTime(0, 0), Qt::UTC);
    EXPECT_FALSE(dates.setCreationDate(missing, when));
    EXPECT_FALSE(dates.setModificationDate(missing, when));

    const QString path = makeFile(dir, QStringLiteral("c.m4a"));
    const auto before = dates.modificationDate(path);
    // A default QDateTime is invalid. It must be refused before anything is written, hence the
    // comparison with the earlier date below.
    EXPECT_FALSE(dates.setModificationDate(path, QDateTime()));
    EXPECT_FALSE(dates.setCreationDate(path, QDateTime()));
    EXPECT_EQ(dates.modificationDate(path), before);
}

TEST(FileDates, CopyKeepingTimesIsNotCreatedToday)
{
    // cp -p keeps the modification time but the copy is born now: the creation
    // date is the earlier of the two, never the moment of the copy.
    QTemporaryDir dir;
    const QString original = makeFile(dir, QStringLiteral("d.mov"));
    ASSERT_FALSE(original.isEmpty());
    PosixFileDates dates;
    const QDateTime taken(QDate(2012, 8, 9), QTime(10, 11, 12), Qt::UTC);
    ASSERT_TRUE(dates.setModificationDate(original, taken));
    const QString copy = dir.filePath(QStringLiteral("copy.mov"));
    // The quotes keep a path with spaces as one shell argument.
    const QByteArray command = "cp -p '" + QFile::encodeName(original) + "' '" + QFile::encodeName(copy) + "'";
    ASSERT_EQ(std::system(command.constData()), 0);
    // Birth is now and modification is 2012, so the earlier one, 2012, wins.
    EXPECT_EQ(dates.creationDate(copy), taken);
    EXPECT_EQ(dates.modificationDate(copy), taken);

    // A file modified after its birth keeps its birth time.
    const QString fresh = makeFile(dir, QStringLiteral("e.mov"));
    const auto born = dates.creationDate(fresh);
    ASSERT_TRUE(born);
    // The reverse case: modification lies a year after birth, so birth is the earlier date.
    ASSERT_TRUE(dates.setModificationDate(fresh, born->addYears(1)));
    EXPECT_EQ(dates.creationDate(fresh), born);
}
