// The photo sub-commands of the built program, end to end.
#include "support/CliRunner.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs the program with real argument lists on corpus photos copied into a temporary folder, then
// judges the exit code, the printed text or JSON, and the tags exiftool reads from the written
// files. Results land in a separate storage folder under the input's name, so later runs in a test
// meet the outputs of earlier ones. The cases expect 0 for success, 1 for a refused command line,
// 2 for a value or property list that cannot be read, and 4 when one photo of several fails.
class PhotoCli : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // GoogleTest builds a new fixture for each test, so both folders start empty and no output
        // of another test can satisfy a check.
        QDir().mkpath(in());
        QDir().mkpath(out());
    }
    QString in() const { return home.path() + QStringLiteral("/in"); }
    QString out() const { return home.path() + QStringLiteral("/out"); }
    // Puts the storage option in front of the sub-command. The folder is prepended first and the
    // option name second, so {photo, tree, p} becomes {--storage, <home>/out, photo, tree, p};
    // swapping the two lines would put the value before its option.
    testsupport::CliRun cli(QStringList arguments)
    {
        arguments.prepend(out());
        arguments.prepend(QStringLiteral("--storage"));
        return testsupport::runCli(home, arguments);
    }
    // Deletes the whole folder when the fixture is destroyed, inputs and outputs alike.
    QTemporaryDir home;
};

TEST_F(PhotoCli, FieldsTreeAndInfoShowThePhoto)
{
    REQUIRE_CORPUS();
    const QString photo = testsupport::copyCorpus(QStringLiteral("photo/DSCN0010.jpg"), in());
    auto run = cli({QStringLiteral("--json"), QStringLiteral("photo"), QStringLiteral("fields"), photo});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    // The output is an array even for a single photo. Broken or empty output does not crash here:
    // it turns into an empty object, and the checks below fail.
    const QJsonObject entry = QJsonDocument::fromJson(run.out).array().at(0).toObject();
    const QJsonObject fields = entry.value(QStringLiteral("fields")).toObject();
    // Counts the whole set, so adding or dropping a field in the program needs a change here.
    EXPECT_EQ(fields.size(), 20);
    EXPECT_EQ(fields.value(QStringLiteral("make")).toString(), QStringLiteral("NIKON"));
    EXPECT_EQ(fields.value(QStringLiteral("pixelSize")).toString(), QStringLiteral("640 x 480"));
    EXPECT_TRUE(entry.value(QStringLiteral("map")).toBool());
    EXPECT_NEAR(entry.value(QStringLiteral("latitude")).toDouble(), 43.4674483, 1e-6);

    run = cli({QStringLiteral("--json"), QStringLiteral("photo"), QStringLiteral("tree"), photo});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    // Maker note data shows as its size.
    QString shotInfo;
    // Looks two levels deep, first for the maker group and then for its child. If either is
    // missing, shotInfo stays null and the comparison below fails.
    for (const QJsonValue &node : QJsonDocument::fromJson(run.out).array())
        if (node[QStringLiteral("key")] == QStringLiteral("{MakerNikon}"))
            for (const QJsonValue &child : node[QStringLiteral("children")].toArray())
                if (child[QStringLiteral("key")] == QStringLiteral("ShotInfo"))
                    shotInfo = child[QStringLiteral("val")].toString();
    EXPECT_EQ(shotInfo, QStringLiteral("<18 bytes>"));

    // This command stands outside the photo group, and its record holds name and make directly
    // instead of under "fields".
    run = cli({QStringLiteral("--json"), QStringLiteral("info"), photo});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    const QJsonObject record = QJsonDocument::fromJson(run.out).array().at(0).toObject();
    EXPECT_EQ(record.value(QStringLiteral("name")).toString(), QStringLiteral("DSCN0010.jpg"));
    EXPECT_EQ(record.value(QStringLiteral("make")).toString(), QStringLiteral("NIKON"));
}

TEST_F(PhotoCli, WritesReportOutputsAndFailures)
{
    REQUIRE_CORPUS();
    const QString photo = testsupport::copyCorpus(QStringLiteral("photo/DSCN0010.jpg"), in());
    const QString heic = testsupport::copyCorpus(QStringLiteral("photo/IMG_5195.HEIC"), in());
    // One photo can be written and the other cannot. The run must still deliver the JPEG, name the
    // HEIC on the error stream and leave no output file for it.
    auto run = cli({QStringLiteral("photo"), QStringLiteral("remove"), QStringLiteral("gps"), photo, heic});
    EXPECT_EQ(run.code, 4);
    EXPECT_TRUE(run.err.contains(QStringLiteral("IMG_5195.HEIC"))) << run.err.toStdString();
    EXPECT_TRUE(run.outText().contains(out() + QStringLiteral("/DSCN0010.jpg")));
    EXPECT_FALSE(QFile::exists(out() + QStringLiteral("/IMG_5195.HEIC")));

    // A latitude that is no number gives 2, not the 1 of a refused command line. The message is
    // matched letter for letter, so its wording cannot change in the program alone.
    run = cli({QStringLiteral("photo"), QStringLiteral("gps"), QStringLiteral("set"), QStringLiteral("--lat"),
               QStringLiteral("abc"), QStringLiteral("--lon"), QStringLiteral("1"), photo});
    EXPECT_EQ(run.code, 2);
    EXPECT_TRUE(run.err.contains(QStringLiteral("Vaule Error")));

    // The latitude starts with a dash and must still be read as the value of --lat, not as another
    // option. The input is the untouched copy, while the output replaces the file the GPS removal
    // wrote above.
    run = cli({QStringLiteral("photo"), QStringLiteral("gps"), QStringLiteral("set"), QStringLiteral("--lat"),
               QStringLiteral("-33.8688"), QStringLiteral("--lon"), QStringLiteral("151.2093"), photo});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    // With -n exiftool gives the stored letter S; without it the reference would read as a word.
    const QJsonObject tags = testsupport::exiftool(out() + QStringLiteral("/DSCN0010.jpg"), {QStringLiteral("-n")});
    EXPECT_EQ(tags.value(QStringLiteral("GPS:GPSLatitudeRef")).toString(), QStringLiteral("S"));
    // The command names no date, so this one is the photo's own GPS date, kept while the position
    // changes.
    EXPECT_EQ(tags.value(QStringLiteral("GPS:GPSDateStamp")).toString(), QStringLiteral("2008:10:23"));

    run = cli({QStringLiteral("photo"), QStringLiteral("dates"), QStringLiteral("set"), QStringLiteral("--original"),
               QStringLiteral("2019-05-04 10:00:00"), photo});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    // The date is typed with dashes and stored with the colons Exif uses.
    EXPECT_EQ(testsupport::exiftool(out() + QStringLiteral("/DSCN0010.jpg")).value(QStringLiteral("ExifIFD:DateTimeOriginal")),
              QStringLiteral("2019:05:04 10:00:00"));

    // An unknown group to remove is a command line error, hence 1.
    run = cli({QStringLiteral("photo"), QStringLiteral("remove"), QStringLiteral("everything"), photo});
    EXPECT_EQ(run.code, 1);
}

TEST_F(PhotoCli, ApplyWritesEachSetFieldToEveryPhoto)
{
    REQUIRE_CORPUS();
    const QString first = testsupport::copyCorpus(QStringLiteral("photo/DSCN0010.jpg"), in());
    const QString second = testsupport::copyCorpus(QStringLiteral("photo/Canon_40D.jpg"), in());
    // Taken before the run, so the comparison below can prove that the input file was not changed.
    const QString firstHash = testsupport::sha256(first);
    // NIKON is the first photo's own make: --set still writes it to both.
    auto run = cli({QStringLiteral("photo"), QStringLiteral("apply"), QStringLiteral("--set"), QStringLiteral("make=NIKON"),
                    QStringLiteral("--set"), QStringLiteral("camera-date=2019-05-04 10:00:00"), QStringLiteral("--set"),
                    QStringLiteral("keywords=harbour"), first, second});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    // Judged on the Canon photo, because the first one would show NIKON even if nothing had been
    // written.
    const QJsonObject tags = testsupport::exiftool(out() + QStringLiteral("/Canon_40D.jpg"));
    EXPECT_EQ(tags.value(QStringLiteral("IFD0:Make")).toString(), QStringLiteral("NIKON"));
    EXPECT_EQ(tags.value(QStringLiteral("ExifIFD:DateTimeOriginal")).toString(), QStringLiteral("2019:05:04 10:00:00"));
    EXPECT_EQ(tags.value(QStringLiteral("IPTC:Keywords")).toString(), QStringLiteral("harbour"));
    EXPECT_TRUE(QFile::exists(out() + QStringLiteral("/DSCN0010.jpg")));
    EXPECT_EQ(testsupport::sha256(first), firstHash);

    // A name that cannot be set, or no --set at all, gives 1; a settable field with an unreadable
    // value gives 2. The name shows up in the info record but cannot be set here.
    const struct {
        QStringList arguments;
        int code;
    } refused[] = {
        {{QStringLiteral("--set"), QStringLiteral("lens=X"), first}, 1},
        {{QStringLiteral("--set"), QStringLiteral("name=X"), first}, 1},
        {{first}, 1},
        {{QStringLiteral("--set"), QStringLiteral("camera-date=yesterday"), first}, 2},
    };
    for (const auto &c : refused) {
        run = cli(QStringList{QStringLiteral("photo"), QStringLiteral("apply")} + c.arguments);
        EXPECT_EQ(run.code, c.code) << c.arguments.join(QLatin1Char(' ')).toStdString();
    }
}

TEST_F(PhotoCli, ExportAndImportPropertyListsAndTemplates)
{
    REQUIRE_CORPUS();
    const QString source = testsupport::copyCorpus(QStringLiteral("photo/DSCN0010.jpg"), in());
    const QString target = testsupport::copyCorpus(QStringLiteral("photo/Canon_40D.jpg"), in());
    const QString heic = testsupport::copyCorpus(QStringLiteral("photo/IMG_5195.HEIC"), in());
    auto run = cli({QStringLiteral("photo"), QStringLiteral("export"), QStringLiteral("exif-gps"), source});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    // The export picks this fixed name itself and prints the full path.
    const QString list = out() + QStringLiteral("/ExportExifandGPSInfo.plist");
    EXPECT_TRUE(run.outText().contains(list));
    const QString moved = home.path() + QStringLiteral("/list.plist");
    // The rename proves that the list exists, and the import then has to read it from another
    // folder under another name.
    ASSERT_TRUE(QFile::rename(list, moved));
    run = cli({QStringLiteral("photo"), QStringLiteral("import"), QStringLiteral("exif-gps"), QStringLiteral("--plist"),
               moved, target, heic});
    EXPECT_EQ(run.code, 4) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("IMG_5195.HEIC"))) << run.err.toStdString();
    // Canon_40D has no coordinates of its own, so this latitude can only come from the list. The
    // make stays Canon because this kind of list does not carry it over.
    QJsonObject tags = testsupport::exiftool(out() + QStringLiteral("/Canon_40D.jpg"), {QStringLiteral("-n")});
    EXPECT_NEAR(tags.value(QStringLiteral("GPS:GPSLatitude")).toDouble(), 43.4674483, 1e-6);
    EXPECT_EQ(tags.value(QStringLiteral("IFD0:Make")).toString(), QStringLiteral("Canon"));

    // The template starts from the source photo's values, and --set changes single ones: artist
    // becomes Ann, the make is emptied, and the model stays as the source has it.
    run = cli({QStringLiteral("photo"), QStringLiteral("export"), QStringLiteral("template"), QStringLiteral("--set"),
               QStringLiteral("artist=Ann"), QStringLiteral("--set"), QStringLiteral("make="), source});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    const QString tmpl = home.path() + QStringLiteral("/template.plist");
    ASSERT_TRUE(QFile::rename(out() + QStringLiteral("/templatefile.plist"), tmpl));
    // Removes the result of the first import, so the tags read below must come from the template.
    QFile::remove(out() + QStringLiteral("/Canon_40D.jpg"));
    run = cli({QStringLiteral("photo"), QStringLiteral("import"), QStringLiteral("template"), QStringLiteral("--plist"),
               tmpl, target});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    tags = testsupport::exiftool(out() + QStringLiteral("/Canon_40D.jpg"));
    EXPECT_EQ(tags.value(QStringLiteral("IFD0:Artist")).toString(), QStringLiteral("Ann"));
    EXPECT_EQ(tags.value(QStringLiteral("IFD0:Model")).toString(), QStringLiteral("COOLPIX P6000"));
    EXPECT_EQ(tags.value(QStringLiteral("IFD0:Make")).toString(), QStringLiteral("Canon")); // the empty make left it

    const QString garbage = home.path() + QStringLiteral("/garbage.plist");
    // The text begins like a binary property list, so a look at the header alone would accept it;
    // the refusal has to come from reading the rest.
    testsupport::writeBytes(garbage, QByteArray("bplist00 broken"));
    // Only the broken list gives 2. The other rows name existing files but form a command that is
    // refused: no --plist, a kind that cannot be imported or exported, --set on a plain export, or
    // two photos for "current".
    const struct {
        QStringList arguments;
        int code;
    } refused[] = {
        {{QStringLiteral("import"), QStringLiteral("tiff"), QStringLiteral("--plist"), garbage, target}, 2},
        {{QStringLiteral("import"), QStringLiteral("tiff"), target}, 1},
        {{QStringLiteral("import"), QStringLiteral("current"), QStringLiteral("--plist"), tmpl, target}, 1},
        {{QStringLiteral("export"), QStringLiteral("gps"), target}, 1},
        {{QStringLiteral("export"), QStringLiteral("tiff"), QStringLiteral("--set"), QStringLiteral("artist=A"), target}, 1},
        {{QStringLiteral("export"), QStringLiteral("current"), target, source}, 1},
    };
    for (const auto &c : refused) {
        run = cli(QStringList{QStringLiteral("photo")} + c.arguments);
        EXPECT_EQ(run.code, c.code) << c.arguments.join(QLatin1Char(' ')).toStdString();
    }
}

} // namespace
