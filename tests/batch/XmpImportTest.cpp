// The XMP import: sidecars matched to their videos, each video replaced by a
// verified copy that holds the sidecar's values, or left byte-identical.
#include "batch/VerifiedSidecarWriter.h"
#include "batch/XmpImport.h"
#include "platform/PosixFileDates.h"
#include "support/TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tagmoor;
using namespace tagmoor::batch;

namespace {

// Creates missing parent folders and overwrites a file that already exists. A failed ASSERT here
// returns from this helper only; the calling test runs on.
void touch(const QString &path, const QByteArray &bytes = "x")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// An empty result means the file could not be opened; a file with no bytes still gives a full
// SHA-1 value.
QByteArray digest(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1);
}

// The title goes in unescaped, so it must not hold & or <. The three values are passed in one
// arg() call, which fills the markers by number in a single pass, so a "%2" inside a title would
// stay as it is. The position is written as attributes and the title as an x-default list item, so
// both forms of an XMP property are in use.
QByteArray sidecarWith(const QString &title, const char *latitude, const char *longitude)
{
    return QStringLiteral("<?xml version=\"1.0\"?><x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                          "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
                          "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:exif=\"http://ns.adobe.com/exif/1.0/\" "
                          "exif:GPSLatitude=\"%2\" exif:GPSLongitude=\"%3\"><dc:title><rdf:Alt><rdf:li "
                          "xml:lang=\"x-default\">%1</rdf:li></rdf:Alt></dc:title></rdf:Description></rdf:RDF>"
                          "</x:xmpmeta>")
        .arg(title, QLatin1String(latitude), QLatin1String(longitude))
        .toUtf8();
}

// Hidden or temporary files left in dir.
QStringList leftovers(const QString &dir)
{
    // Names with a leading dot are listed only with QDir::Hidden, and QDir::Files keeps "." and
    // ".." out.
    return QDir(dir).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden);
}

TEST(XmpImport, SidecarsFindTheirVideos)
{
    QTemporaryDir home;
    const auto at = [&](const char *name) { return home.filePath(QLatin1String(name)); };
    // Each folder holds one matching case: a wrong video type, two candidate videos, an odd
    // spelling of the suffix, the video's full name before .xmp, two sidecars for one video, and
    // deep nesting with mixed case. Names ending in "mp" or "MP" get real sidecar text, which
    // includes notes.Xmp, so that file is passed over for its name and not for its content.
    // "clip.MP4" ends in "P4" and gets the plain "x".
    for (const char *name : {"a/clip.xmp", "a/clip.m4v", "b/clip.xmp", "b/clip.mov", "b/clip.MP4", "c/notes.Xmp",
                             "c/notes.mov", "d/trip.mov.xmp", "d/trip.mov", "e/walk.mov.xmp", "e/walk.xmp",
                             "e/walk.mov", "f/deep/deeper/dive.XMP", "f/deep/deeper/dive.Mp4"})
        touch(at(name), QByteArray(name).endsWith("mp") || QByteArray(name).endsWith("MP")
                             ? sidecarWith(QStringLiteral("T"), "1,0N", "2,0E")
                             : QByteArray("x"));
    // A loop back to the top is entered once.
    ASSERT_TRUE(QFile::link(home.path(), at("f/deep/loop")));

    EXPECT_EQ(videoForSidecar(at("a/clip.xmp")), QString()) << "only the listed extensions";
    EXPECT_EQ(videoForSidecar(at("b/clip.xmp")), at("b/clip.mov")) << "mov before MP4";
    // Taking .xmp off "trip.mov.xmp" already leaves the video's whole name, so no extension has to
    // be tried.
    EXPECT_EQ(videoForSidecar(at("d/trip.mov.xmp")), at("d/trip.mov"));

    const QList<XmpImportEntry> entries = planXmpImport({home.path()});
    QStringList planned, skipped;
    // Paths are shown relative to the temporary folder, so the expected lists hold wherever it is
    // made. An entry without a video, as for a/clip.xmp, has nothing after the arrow.
    for (const XmpImportEntry &e : entries)
        (e.outcome == XmpImportEntry::Outcome::Planned ? planned : skipped)
            << QDir(home.path()).relativeFilePath(e.sidecar) + QStringLiteral(" -> ")
                   + QDir(home.path()).relativeFilePath(e.video);
    // The lists are compared in order, so the plan must come out sorted by folder and not in the
    // order the file system returns.
    EXPECT_EQ(planned, (QStringList{"b/clip.xmp -> b/clip.mov", "d/trip.mov.xmp -> d/trip.mov",
                                    "e/walk.mov.xmp -> e/walk.mov", "f/deep/deeper/dive.XMP -> f/deep/deeper/dive.Mp4"}));
    // notes.Xmp is no sidecar; walk.xmp comes second for the same video.
    EXPECT_EQ(skipped, (QStringList{"a/clip.xmp -> ", "e/walk.xmp -> e/walk.mov"}));
    EXPECT_TRUE(describeEntry(entries.last()).contains(QStringLiteral("(would write)")));
}

TEST(XmpImport, VideosAreReplacedByVerifiedCopiesWithTheirOwnValues)
{
    REQUIRE_CORPUS();
    QTemporaryDir home;
    // Two videos of one name in two folders, each with its own sidecar.
    struct Place {
        const char *folder, *title, *latitude, *longitude;
        double lat, lon;
    };
    // Degrees and minutes beside the signed degrees expected: 29,51.5S is -(29 + 51.5/60) =
    // -29.858333, and 122,19.97W is -(122 + 19.97/60) = -122.332833. One place is south and east,
    // the other north and west, so a lost sign or swapped values would show.
    const Place places[] = {{"south", "Durban", "29,51.5S", "031,01.2E", -29.858333, 31.02},
                            {"west", "Seattle", "47,36.37N", "122,19.97W", 47.606167, -122.332833}};
    PosixFileDates dates;
    for (const Place &p : places) {
        const QString folder = home.filePath(QLatin1String(p.folder));
        QDir().mkpath(folder);
        ASSERT_TRUE(QFile::copy(testsupport::corpus(QStringLiteral("video/with-gps.mov")), folder + "/clip.mov"));
        // Owner read and write plus group read is set by hand, so the check after the import can
        // tell that the replacement took over the mode of the old file.
        ASSERT_TRUE(QFile::setPermissions(folder + "/clip.mov", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        touch(folder + "/clip.xmp", sidecarWith(QString::fromLatin1(p.title), p.latitude, p.longitude));
    }
    const QDateTime modified(QDate(2020, 1, 2), QTime(3, 4, 5));
    // The date is set after the copy and the permissions, and well in the past, so a replacement
    // that simply got the current time would fail the comparison below.
    ASSERT_TRUE(dates.setModificationDate(home.filePath("west/clip.mov"), modified));
    const QJsonObject before = testsupport::ffprobe(home.filePath("west/clip.mov"));

    QList<XmpImportEntry> entries = planXmpImport({home.path()});
    VerifiedSidecarWriter writer(dates);
    // The plan only pairs the files; this call does the replacing, and the entries it gets are the
    // ones planned above.
    const XmpImportSummary summary = runXmpImport(entries, writer);
    EXPECT_EQ(summary.written, 2) << summary.text().toStdString();
    for (const Place &p : places) {
        SCOPED_TRACE(p.folder);
        const QString video = home.filePath(QLatin1String(p.folder)) + "/clip.mov";
        // With -n exiftool prints plain numbers, so the composite position is two signed decimals
        // with a space between them, which the split below relies on.
        const QJsonObject tool = testsupport::exiftool(video, {QStringLiteral("-n")});
        EXPECT_EQ(tool.value(QStringLiteral("ItemList:Title")).toString(), QLatin1String(p.title))
            << QJsonDocument(tool).toJson().toStdString();
        const QStringList position = tool.value(QStringLiteral("Composite:GPSPosition")).toString().split(' ');
        ASSERT_EQ(position.size(), 2);
        EXPECT_NEAR(position[0].toDouble(), p.lat, 1e-3);
        EXPECT_NEAR(position[1].toDouble(), p.lon, 1e-3);
        // Qt reports the rights of the current user as well as those of the owner. The User bits
        // are masked out so that only owner, group and others are compared.
        EXPECT_EQ(QFile::permissions(video) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                  QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        EXPECT_TRUE(leftovers(QFileInfo(video).path()).isEmpty());
    }
    EXPECT_EQ(*dates.modificationDate(home.filePath("west/clip.mov")), modified);
    // Same streams and duration as before.
    const QJsonObject after = testsupport::ffprobe(home.filePath("west/clip.mov"));
    EXPECT_EQ(after.value("streams").toArray().size(), before.value("streams").toArray().size());
    EXPECT_NEAR(after.value("format").toObject().value("duration").toString().toDouble(),
                before.value("format").toObject().value("duration").toString().toDouble(), 0.05);
}

TEST(XmpImport, AFailedOrDamagedReplacementLeavesTheSourceByteIdentical)
{
    REQUIRE_CORPUS();
    QTemporaryDir home;
    const QString good = home.filePath("clip.mov");
    ASSERT_TRUE(QFile::copy(testsupport::corpus(QStringLiteral("video/with-gps.mov")), good));
    // A damaged copy: cut in half.
    const QString damaged = home.filePath("damaged.mov");
    ASSERT_TRUE(QFile::copy(good, damaged));
    QFile(damaged).resize(QFileInfo(good).size() / 2);
    SidecarValues values;
    values.title = QStringLiteral("T");
    EXPECT_FALSE(VerifiedSidecarWriter::verify(good, damaged, values).isEmpty());
    // verify() returns a text saying what is wrong, empty when all is well. Comparing the intact
    // file with itself must still fail, because values asks for the title "T": a sound copy is not
    // enough if the values did not arrive.
    EXPECT_FALSE(VerifiedSidecarWriter::verify(good, good, values).isEmpty()) << "the title is not in it";

    // A "video" the export cannot read: it fails, and nothing changes.
    const QString broken = home.filePath("broken.mov");
    // 4096 equal bytes under a .mov name get past any check of the name alone, so the failure has
    // to come from reading the content.
    touch(broken, QByteArray(4096, '\x17'));
    const QByteArray sum = digest(broken);
    PosixFileDates dates;
    VerifiedSidecarWriter writer(dates);
    EXPECT_FALSE(writer.replaceWithValues(broken, values, nullptr).isEmpty());
    // The digest was taken before the attempt, so equal sums show that the failed run left every
    // byte of the source alone; the next check shows that no hidden work file stayed behind.
    EXPECT_EQ(digest(broken), sum);
    EXPECT_TRUE(leftovers(home.path()).isEmpty());
}

} // namespace
