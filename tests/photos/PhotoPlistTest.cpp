// The photo property lists and templates: every export imported onto a photo
// without metadata gives the same values; templates change only what they set;
// hostile lists are checked value by value; sources never change. Judged by
// exiftool -a -G1.
#include "PhotoFixture.h"

#include "photos/PhotoPlistLists.h"
#include "photos/PropertyPlist.h"
#include "platform/image/ImageProperties.h"

#include <QFileInfo>
#include <QJsonDocument>

#include <plist/plist.h>

namespace tagmoor {
namespace {

using photos::PhotoField;
using namespace image;

// Runs the property-list exports, imports and templates through the app delegate and reads the
// written photos back with exiftool. A test selects photos, calls an export or one of the
// openPanelDidEnd handlers, then checks the returned paths, the output's tags and often the last
// alert. Outputs land in the storage folder that output() points into, while most lists and
// stripped photos are kept under home so that they take no output name. Selection, failures and
// alerts are shared through the fixture, so a test with several cases selects its photos again
// before each one.
class PhotoPlistTest : public PhotoFixture
{
protected:
    // A copy of a corpus photo with every metadata tag stripped, in "bare".
    QString barePhoto(const QString &relative, const QString &name)
    {
        // A folder of its own lets the stripped copy keep the file name of the photo it came from,
        // so an import can still find that photo's entry by name.
        const QString folder = home.path() + QStringLiteral("/bare");
        QDir().mkpath(folder);
        const QString path = folder + QLatin1Char('/') + name;
        QFile::copy(testsupport::corpus(relative), path);
        // QFile::copy also copies the permissions, so a read-only corpus file would give a copy
        // that cannot be opened for writing.
        QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // EXPECT rather than ASSERT because gtest's ASSERT macros return without a value and so do
        // not compile in a function that returns one. A failed strip is recorded, and the test
        // goes on with the path.
        EXPECT_TRUE(testsupport::exiftoolWrite(path, {QStringLiteral("-all=")}));
        return path;
    }
    QString writeList(const QString &name, const PropertyDictionary &root)
    {
        // Written beside the storage folder, not into it: a list inside would occupy a name there
        // and could change the name an output gets.
        const QString path = home.path() + QLatin1Char('/') + name;
        testsupport::writeBytes(path, photos::propertyPlistXml(root));
        return path;
    }
    void select(const QStringList &paths)
    {
        // Without clearing first, photos of an earlier step would stay in the list and the next
        // action could handle them too. Clearing also leaves no current photo until the new paths
        // are added.
        app->ClearLeftPhotos();
        addAndSelectAll(paths);
    }
    // Tags of the given exiftool groups.
    static QJsonObject groupTags(const QString &path, const QStringList &groups)
    {
        QJsonObject tags;
        const QJsonObject all = metadataTags(path);
        // The part before the first colon must equal a group exactly: asking for "IFD0" takes
        // "IFD0:Make" but not "IFD1:ThumbnailOffset".
        for (const QString &key : all.keys())
            if (groups.contains(key.section(QLatin1Char(':'), 0, 0)))
                tags.insert(key, all.value(key));
        return tags;
    }
    void expectAlert(const char *title)
    {
        // Guards last(), which must not be called on an empty list. The ASSERT leaves only this
        // helper, not the calling test. Only the newest alert is compared, so earlier ones do not
        // matter.
        ASSERT_FALSE(services.alerts.alerts().isEmpty());
        EXPECT_EQ(services.alerts.alerts().last().title, QLatin1String(title));
    }
};

using Export = QString (AppDelegate::*)();
using Import = QStringList (AppDelegate::*)(const QString &);

TEST_F(PhotoPlistTest, EachExportImportedOntoABarePhotoGivesTheSameValues)
{
    REQUIRE_CORPUS();
    const QString source = sample(QStringLiteral("photo/DSCN0010.jpg"));
    const QString sourceHash = testsupport::sha256(source);
    // Tags no list carries: the picture's own layout and size, which stay the
    // target's; the version tag the writer adds to every GPS group; two texts the
    // reader shows trimmed of their padding blanks.
    const QStringList notCarried{
        QStringLiteral("IFD0:Orientation"),      QStringLiteral("IFD0:XResolution"),  QStringLiteral("IFD0:YResolution"),
        QStringLiteral("IFD0:ResolutionUnit"),   QStringLiteral("IFD0:YCbCrPositioning"),
        QStringLiteral("ExifIFD:ExifImageWidth"), QStringLiteral("ExifIFD:ExifImageHeight"),
        QStringLiteral("GPS:GPSVersionID"),      QStringLiteral("IFD0:ImageDescription"), QStringLiteral("GPS:GPSMapDatum"),
    };
    // Pairs each export with the import that reads its list and the exiftool groups expected to
    // survive the trip. The last two rows share an import and their groups; they differ in the
    // export, one writing under a fixed name and the other under the photo's own.
    const struct {
        const char *name;
        Export exportList;
        Import import;
        QStringList groups;
    } lists[] = {
        {"ExportTiffInfo.plist", &AppDelegate::ExportTIFFtoPlistAction, &AppDelegate::openPanelDidEnd10, {"IFD0"}},
        {"ExportExifInfo.plist", &AppDelegate::ExportExiftoPlistAction, &AppDelegate::openPanelDidEnd11, {"ExifIFD"}},
        {"ExportExifandTiffInfo.plist", &AppDelegate::ExportExifAndIiFFDataToPlist, &AppDelegate::openPanelDidEnd12,
         {"IFD0", "ExifIFD"}},
        {"ExportExifandGPSInfo.plist", &AppDelegate::ExportExifAndGPSDataToPlist, &AppDelegate::openPanelDidEnd15,
         {"ExifIFD", "GPS"}},
        {"ExportAllMetadataInfo.plist", &AppDelegate::WriteExifDataToPlist, &AppDelegate::openPanelDidEnd14,
         {"IFD0", "ExifIFD", "GPS", "IPTC"}},
        {"DSCN0010.plist", &AppDelegate::WriteSelectedItemsExifDataToPlist, &AppDelegate::openPanelDidEnd14,
         {"IFD0", "ExifIFD", "GPS", "IPTC"}},
    };
    // Made once and selected again in each round. Since imports write to the storage folder and
    // leave this file alone, each round starts from a photo without metadata, and its hash can
    // still be compared after the last one.
    const QString bare = barePhoto(QStringLiteral("photo/DSCN0010.jpg"), QStringLiteral("DSCN0010.jpg"));
    const QString bareHash = testsupport::sha256(bare);
    for (const auto &list : lists) {
        SCOPED_TRACE(list.name);
        select({source});
        const QString plist = (app.get()->*list.exportList)();
        ASSERT_EQ(plist, output(QLatin1String(list.name)));
        // Away from the storage folder, where the import's copy lands.
        const QString moved = home.path() + QStringLiteral("/") + QLatin1String(list.name);
        // QFile::rename refuses to replace an existing file, so a leftover of that name has to go
        // first.
        QFile::remove(moved);
        ASSERT_TRUE(QFile::rename(plist, moved));
        select({bare});
        const QStringList outputs = (app.get()->*list.import)(moved);
        // The loop does not remove the previous round's output, yet the plain name is expected
        // each time: repeated imports of the same photo must reuse the name instead of numbering
        // it.
        ASSERT_EQ(outputs, QStringList{output(QStringLiteral("DSCN0010.jpg"))}) << app->photoFailures().join(' ').toStdString();
        QJsonObject expected = groupTags(source, list.groups);
        QJsonObject got = groupTags(outputs.first(), list.groups);
        // Removed from both sides, because such a tag may be present on just one of them: the
        // writer can add GPSVersionID to the output, while the source may have an orientation that
        // the bare photo lacks.
        for (const QString &key : notCarried) {
            expected.remove(key);
            got.remove(key);
        }
        // Keeps the comparison below from passing on two empty objects. The TIFF-only row sets the
        // floor, as few of its tags are left once those above are removed.
        EXPECT_GE(expected.size(), 4); // TIFF: make, model, software, date
        EXPECT_EQ(got, expected) << QJsonDocument(got).toJson().toStdString();
        // An import may change metadata only, so the decoded picture has to match the target's.
        EXPECT_EQ(pixelHash(outputs.first()), pixelHash(bare));
    }
    EXPECT_EQ(testsupport::sha256(source), sourceHash);
    EXPECT_EQ(testsupport::sha256(bare), bareHash);
}

TEST_F(PhotoPlistTest, AllMetadataKeepsThePhotosOwnOrientationAndSize)
{
    REQUIRE_CORPUS();
    const QString turned = sample(QStringLiteral("photo/landscape_6.jpg"));
    select({turned});
    const QString plist = app->WriteExifDataToPlist();
    ASSERT_FALSE(plist.isEmpty());
    const QString target = sample(QStringLiteral("photo/Canon_40D.jpg"));
    const QJsonObject before = metadataTags(target);
    select({target});
    // The list's only entry is named after the turned photo, not after the target, so this import
    // relies on falling back to the first entry.
    const QStringList outputs = app->openPanelDidEnd14(plist);
    ASSERT_EQ(outputs.size(), 1);
    const QJsonObject after = metadataTags(outputs.first());
    // value() gives an undefined value for a missing key, so a tag the target never had must also
    // be missing afterwards; one brought in from the turned photo fails here.
    for (const char *key : {"IFD0:Orientation", "ExifIFD:ExifImageWidth", "ExifIFD:ExifImageHeight", "IFD0:XResolution"})
        EXPECT_EQ(after.value(QLatin1String(key)), before.value(QLatin1String(key))) << key;
    // The groups themselves are the list's: the Canon's make is gone.
    EXPECT_EQ(after.value(QStringLiteral("IFD0:Make")), metadataTags(turned).value(QStringLiteral("IFD0:Make")));
}

TEST_F(PhotoPlistTest, ExportsKeyEachPhotoByNameAndLeaveOutWhatCannotBeRead)
{
    REQUIRE_CORPUS();
    const QString a = sample(QStringLiteral("photo/DSCN0010.jpg"));
    // Stripped of its tags, this photo is readable but has no TIFF group, which sets it apart from
    // the broken file below that cannot be read at all.
    const QString b = barePhoto(QStringLiteral("photo/Canon_40D.jpg"), QStringLiteral("b.jpg"));
    const QString broken = in() + QStringLiteral("/broken.jpg");
    testsupport::writeBytes(broken, QByteArray("not a picture"));
    select({a, b, broken});
    const QString plist = app->ExportTIFFtoPlistAction();
    QString error;
    const auto list = photos::readPropertyPlist(plist, &error);
    ASSERT_TRUE(list) << error.toStdString();
    // Three photos were selected. The unreadable one is left out without stopping the export of
    // the other two.
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ(find(list->at(QStringLiteral("DSCN0010.jpg")).dictionary(), kCGImagePropertyTIFFMake)->text(),
              QStringLiteral("NIKON"));
    // A photo without a TIFF group has an empty entry; the unreadable one none, and is named.
    EXPECT_TRUE(list->at(QStringLiteral("b.jpg")).dictionary().empty());
    ASSERT_EQ(app->photoFailures().size(), 1);
    EXPECT_TRUE(app->photoFailures().first().startsWith(QStringLiteral("broken.jpg: ")));

    // Nothing readable: nothing written, and the user is told.
    QFile::remove(plist);
    select({broken});
    // Uses a different export from the one above, so its file name has not been written in this
    // test and the check that no file exists means something.
    EXPECT_TRUE(app->ExportExiftoPlistAction().isEmpty());
    expectAlert("Nothing to export");
    EXPECT_FALSE(QFile::exists(output(QStringLiteral("ExportExifInfo.plist"))));
}

TEST_F(PhotoPlistTest, CurrentPhotoListNeverTakesAnotherListsName)
{
    REQUIRE_CORPUS();
    // A photo named like the media side's list.
    const QString photo = in() + QStringLiteral("/metadata.jpg");
    QFile::copy(testsupport::corpus(QStringLiteral("photo/GPS.jpg")), photo);
    testsupport::writeBytes(output(QStringLiteral("metadata.plist")), QByteArray("media list"));
    select({photo});
    // The photo's base name gives "metadata.plist", which is taken by a file this export did not
    // write, so a number goes in before the extension.
    EXPECT_EQ(app->WriteSelectedItemsExifDataToPlist(), output(QStringLiteral("metadata 2.plist")));
    EXPECT_EQ(testsupport::fileBytes(output(QStringLiteral("metadata.plist"))), QByteArray("media list"));
    QString error;
    const auto list = photos::readPropertyPlist(output(QStringLiteral("metadata 2.plist")), &error);
    ASSERT_TRUE(list);
    EXPECT_TRUE(group(*list, kCGImagePropertyGPSDictionary));

    // A name with folders (a camera item's name comes from the device) stays in the storage folder.
    app->photoState().currentFileName = QStringLiteral("../../escape.jpg");
    // Of "../../escape.jpg" only the last component is used, with its extension replaced, so the
    // list cannot land outside the storage folder.
    EXPECT_EQ(app->WriteSelectedItemsExifDataToPlist(), output(QStringLiteral("escape.plist")));

    // No name: refused.
    app->ClearLeftPhotos();
    EXPECT_TRUE(app->WriteSelectedItemsExifDataToPlist().isEmpty());
    expectAlert("No current photo");
}

TEST_F(PhotoPlistTest, EntryNamedAfterThePhotoElseTheFirstByName)
{
    REQUIRE_CORPUS();
    const QString photo = sample(QStringLiteral("photo/Canon_40D.jpg"));
    // The entries differ only in their artist, so the artist found in the output tells which entry
    // the import chose.
    const auto tiff = [](const char *artist) {
        return PropertyValue(PropertyDictionary{{kCGImagePropertyTIFFArtist, artist}, {kCGImagePropertyTIFFMake, "Canon"}});
    };
    // In the first case the photo's own entry wins although "a.jpg" sorts before it. In the second
    // no entry matches, and "a.jpg" is taken although it is written last. In the third the
    // matching entry is plain text, so the choice falls to "c.jpg".
    const struct {
        PropertyDictionary list;
        const char *artist;
    } cases[] = {
        {{{"b.jpg", tiff("B")}, {"Canon_40D.jpg", tiff("Own")}, {"a.jpg", tiff("A")}}, "Own"},
        {{{"zz.jpg", tiff("Z")}, {"b.jpg", tiff("B")}, {"a.jpg", tiff("A")}}, "A"},
        // An entry that is no dictionary is passed over.
        {{{"Canon_40D.jpg", "text"}, {"c.jpg", tiff("C")}}, "C"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.artist);
        select({photo});
        const QStringList outputs = app->openPanelDidEnd10(writeList(QStringLiteral("list.plist"), c.list));
        ASSERT_EQ(outputs.size(), 1);
        EXPECT_EQ(metadataTags(outputs.first()).value(QStringLiteral("IFD0:Artist")).toString(), QLatin1String(c.artist));
    }
}

TEST_F(PhotoPlistTest, HostileListsAreCheckedValueByValue)
{
    REQUIRE_CORPUS();
    const QString photo = sample(QStringLiteral("photo/Canon_40D.jpg"));
    const QString hash = testsupport::sha256(photo);
    const QJsonObject before = metadataTags(photo);
    // Wrong types are skipped, dates normalised or skipped, one coordinate alone dropped.
    const PropertyDictionary entry{
        {kCGImagePropertyExifDictionary,
         PropertyDictionary{{kCGImagePropertyExifDateTimeOriginal, "2019-05-04 10:00:00"},
                            {kCGImagePropertyExifDateTimeDigitized, "yesterday"},
                            {kCGImagePropertyExifUserComment, 42},
                            {QStringLiteral("ISOSpeedRatings"), PropertyDictionary{{"nested", 1}}},
                            {QStringLiteral("FNumber"), 2.8}}},
        {kCGImagePropertyGPSDictionary, PropertyDictionary{{kCGImagePropertyGPSLatitude, 10.0}}},
        {kCGImagePropertyTIFFDictionary, "no group"},
    };
    select({photo});
    QStringList outputs = app->openPanelDidEnd15(writeList(QStringLiteral("hostile.plist"), {{"Canon_40D.jpg", entry}}));
    ASSERT_EQ(outputs.size(), 1);
    QJsonObject after = metadataTags(outputs.first());
    // The dashes in the list's date become the colons EXIF uses: "2019-05-04" is written as
    // "2019:05:04".
    EXPECT_EQ(after.value(QStringLiteral("ExifIFD:DateTimeOriginal")).toString(), QStringLiteral("2019:05:04 10:00:00"));
    // "yesterday" is no date and the ISO value is a dictionary, so both are skipped. The tags must
    // then be absent altogether, even if the photo had them before.
    EXPECT_FALSE(after.contains(QStringLiteral("ExifIFD:CreateDate")));
    EXPECT_FALSE(after.contains(QStringLiteral("ExifIFD:ISO")));
    EXPECT_EQ(after.value(QStringLiteral("ExifIFD:FNumber")).toDouble(), 2.8);
    // A latitude of 10.0 without a longitude must neither move the photo nor clear a position it
    // already has.
    EXPECT_EQ(after.value(QStringLiteral("GPS:GPSLatitude")), before.value(QStringLiteral("GPS:GPSLatitude")));
    // The TIFF entry is a text instead of a dictionary, and the Exif and GPS import has to leave
    // the photo's TIFF values alone in any case.
    EXPECT_EQ(after.value(QStringLiteral("IFD0:Make")), before.value(QStringLiteral("IFD0:Make")));

    // The binary form reads the same.
    plist_t xml = nullptr;
    // propertyPlistXml produces XML, so libplist parses that and writes it out again in binary
    // form.
    const QByteArray xmlBytes = photos::propertyPlistXml({{"x.jpg", PropertyDictionary{{kCGImagePropertyTIFFArtist, "Binary"}}}});
    plist_from_xml(xmlBytes.constData(), uint32_t(xmlBytes.size()), &xml);
    char *bin = nullptr;
    uint32_t length = 0;
    plist_to_bin(xml, &bin, &length);
    const QString binary = home.path() + QStringLiteral("/binary.plist");
    // The length is passed explicitly because binary property lists contain zero bytes, at which a
    // plain C string would end. QByteArray copies the buffer, so it can be freed right afterwards.
    testsupport::writeBytes(binary, QByteArray(bin, qsizetype(length)));
    free(bin);
    plist_free(xml);
    select({photo});
    outputs = app->openPanelDidEnd10(binary);
    ASSERT_EQ(outputs.size(), 1);
    EXPECT_EQ(metadataTags(outputs.first()).value(QStringLiteral("IFD0:Artist")).toString(), QStringLiteral("Binary"));

    // Unreadable, empty, or without a usable entry: nothing written, the user told.
    QFile::remove(outputs.first());
    const QString garbage = home.path() + QStringLiteral("/garbage.plist");
    // Cut off in the middle: the key has no value and the dictionary is never closed.
    testsupport::writeBytes(garbage, QByteArray("<plist><dict><key>a</key>"));
    QByteArray deep("<plist><dict>");
    for (int level = 0; level < 40; ++level)
        deep += "<key>k</key><dict>";
    // The outer dictionary and the 40 nested ones make 41 to close. The document is therefore well
    // formed, and the refusal must come from its depth, not from its syntax.
    deep += QByteArray("</dict>").repeated(41) + "</plist>";
    const QString nested = home.path() + QStringLiteral("/nested.plist");
    testsupport::writeBytes(nested, deep);
    // The rows fail at successive stages. The first two cannot be read, the third reads but has no
    // entries, and the fourth has an entry that is no dictionary, which only shows once a photo is
    // to be written, hence the alert about photos.
    const struct {
        QString path;
        const char *alert;
    } refused[] = {
        {garbage, "The property list could not be read"},
        {nested, "The property list could not be read"},
        {writeList(QStringLiteral("empty.plist"), {}), "Nothing to import"},
        {writeList(QStringLiteral("texts.plist"), {{"Canon_40D.jpg", "text"}}), "Some photos could not be written"},
    };
    for (const auto &r : refused) {
        SCOPED_TRACE(r.alert);
        select({photo});
        EXPECT_TRUE(app->openPanelDidEnd11(r.path).isEmpty());
        expectAlert(r.alert);
    }
    // The file left by the binary import was removed before the loop, so one found here could only
    // come from a refused list.
    EXPECT_FALSE(QFile::exists(output(QStringLiteral("Canon_40D.jpg"))));
    EXPECT_EQ(testsupport::sha256(photo), hash);
}

TEST_F(PhotoPlistTest, TemplateWritesOnlyItsNonEmptyValues)
{
    REQUIRE_CORPUS();
    const QString photo = sample(QStringLiteral("photo/Canon_40D.jpg"));
    const QString hash = testsupport::sha256(photo);
    const QJsonObject before = metadataTags(photo);
    // The panel's texts as a template: the title, make and camera date set, the rest empty.
    select({photo});
    app->StartEditViewAction();
    // A reference into the pane's own state: the texts set below are what the template export
    // reads, with no separate step to hand them over.
    photos::PhotoFields &fields = app->photoPane().fields;
    for (const photos::PhotoFieldInfo &info : photos::photoFieldTable())
        if (info.editable)
            fields[info.field].clear();
    fields[PhotoField::Title] = QStringLiteral("Harbour");
    fields[PhotoField::CameraMake] = QStringLiteral("Acme");
    fields[PhotoField::CameraDate] = QStringLiteral("2019-05-04 10:00:00");
    const QString plist = app->ExportTemplateDataToPlist();
    ASSERT_EQ(plist, output(QStringLiteral("templatefile.plist")));
    QString error;
    const auto tmpl = photos::readPropertyPlist(plist, &error);
    ASSERT_TRUE(tmpl);
    // The panel's text had dashes; the export already stores the date in EXIF form.
    EXPECT_EQ(tmpl->at(QStringLiteral("DateTimeDigitized")).text(), QStringLiteral("2019:05:04 10:00:00"));
    // A cleared field is exported as an empty text, while LensMake has no key at all. The import
    // has to treat both as nothing to write.
    EXPECT_EQ(tmpl->at(QStringLiteral("Artist")).text(), QString());
    EXPECT_FALSE(tmpl->count(QStringLiteral("LensMake")));

    const QString moved = home.path() + QStringLiteral("/templatefile.plist");
    ASSERT_TRUE(QFile::rename(plist, moved));
    select({photo});
    const QStringList outputs = app->openPanelDidEnd13(moved);
    ASSERT_EQ(outputs, QStringList{output(QStringLiteral("Canon_40D.jpg"))});
    const QJsonObject after = metadataTags(outputs.first());
    EXPECT_EQ(after.value(QStringLiteral("IFD0:Make")).toString(), QStringLiteral("Acme"));
    EXPECT_EQ(after.value(QStringLiteral("ExifIFD:CreateDate")).toString(), QStringLiteral("2019:05:04 10:00:00"));
    QStringList changed = changedTags(before, after);
    // Side effects of writing, not template values: the thumbnail's offset moves when the metadata
    // before it changes size, and the character set marker goes with the IPTC title.
    changed.removeAll(QStringLiteral("IFD1:ThumbnailOffset"));
    changed.removeAll(QStringLiteral("IPTC:CodedCharacterSet"));
    // Make in TIFF only; no position begun; the empty artist and comment leave the photo's.
    EXPECT_EQ(changed, (QStringList{QStringLiteral("ExifIFD:CreateDate"), QStringLiteral("IFD0:Make"),
                                    QStringLiteral("IPTC:ObjectName")}));
    // The output takes over the photo's modification time instead of showing the time of the
    // import.
    EXPECT_EQ(QFileInfo(outputs.first()).lastModified(), QFileInfo(photo).lastModified());
    EXPECT_EQ(testsupport::sha256(photo), hash);
}

TEST_F(PhotoPlistTest, TemplatePositionsAndDatesAreChecked)
{
    REQUIRE_CORPUS();
    const QString photo = sample(QStringLiteral("photo/Canon_40D.jpg"));
    // In the first case -33.9 with "S" must not be negated twice: exiftool shows 33.9 and "S". The
    // third still writes its artist, so dropping the position does not refuse the template. The
    // last differs from a photo list, where an unreadable date is skipped: here it stops the whole
    // import.
    const struct {
        PropertyDictionary tmpl;
        const char *alert; // null: written
        double latitude;   // of the output, 0: no position
        const char *ref;
    } cases[] = {
        {{{"Latitude", -33.9}, {"Longitude", 151.2}, {"LatitudeRef", "S"}}, nullptr, 33.9, "S"},
        // A magnitude beside its southern reference.
        {{{"Latitude", 33.9}, {"LatitudeRef", "S"}, {"Longitude", 151.2}}, nullptr, 33.9, "S"},
        // One coordinate, or an empty one, is no position: nothing moves to 0,0.
        {{{"Latitude", 10.0}, {"Longitude", ""}, {"Artist", "Someone"}}, nullptr, 0, nullptr},
        // Wrong types are skipped; with nothing left there is nothing to do.
        {{{"Latitude", "abc"}, {"Artist", 7}}, "Nothing to import", 0, nullptr},
        {{{"DateTimeDigitized", "04.05.2019"}}, "Invalid date format", 0, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.alert ? c.alert : "written");
        QFile::remove(output(QStringLiteral("Canon_40D.jpg")));
        select({photo});
        const QStringList outputs = app->openPanelDidEnd13(writeList(QStringLiteral("t.plist"), c.tmpl));
        if (c.alert) {
            EXPECT_TRUE(outputs.isEmpty());
            expectAlert(c.alert);
            continue;
        }
        ASSERT_EQ(outputs.size(), 1);
        const QJsonObject tags = testsupport::exiftool(outputs.first(), {QStringLiteral("-n")});
        if (c.ref) {
            EXPECT_NEAR(tags.value(QStringLiteral("GPS:GPSLatitude")).toDouble(), c.latitude, 1e-5);
            EXPECT_EQ(tags.value(QStringLiteral("GPS:GPSLatitudeRef")).toString(), QLatin1String(c.ref));
        } else {
            EXPECT_FALSE(tags.contains(QStringLiteral("GPS:GPSLatitude")));
        }
    }
}

TEST_F(PhotoPlistTest, TemplateFillsTheEditPanelAndApplyWritesItToEveryPhoto)
{
    REQUIRE_CORPUS();
    const QString first = sample(QStringLiteral("photo/DSCN0010.jpg"));
    const QString second = sample(QStringLiteral("photo/Canon_40D.jpg"));
    select({first, second});
    app->StartEditViewAction();
    // The make equals the first photo's own: still written to the second.
    services.alerts.queueChoice({writeList(QStringLiteral("t.plist"),
                                           {{"Make", "NIKON"}, {"Artist", "Ann"}, {"Copyright", ""}})});
    // Takes the path queued above in place of a user's choice, so the queue must be filled before
    // this call.
    ASSERT_TRUE(app->ChooseTemplateForEditPanel());
    EXPECT_EQ(services.alerts.panels().last().title, QStringLiteral("Please select plist to import."));
    EXPECT_EQ(app->photoPane().fields[PhotoField::Artist], QStringLiteral("Ann"));
    const QStringList outputs = app->ClickApplyChangeAction();
    ASSERT_EQ(outputs.size(), 2);
    const QJsonObject after = metadataTags(outputs[1]);
    // If apply wrote only the fields that differ from the first photo, "NIKON" would be left out
    // and the second photo would keep its own make.
    EXPECT_EQ(after.value(QStringLiteral("IFD0:Make")).toString(), QStringLiteral("NIKON"));
    EXPECT_EQ(after.value(QStringLiteral("IFD0:Artist")).toString(), QStringLiteral("Ann"));
    EXPECT_FALSE(after.contains(QStringLiteral("IFD0:Copyright")));
}

TEST_F(PhotoPlistTest, UnwritableTypesWriteNothingAndARawBecomesATiff)
{
    REQUIRE_CORPUS();
    const QString heic = sample(QStringLiteral("photo/IMG_5195.HEIC"));
    const QString raw = sample(QStringLiteral("raw/Panasonic.rw2"));
    const QString list = writeList(QStringLiteral("t.plist"), {{"a", PropertyDictionary{{"Artist", "A"}}}});
    select({heic, raw});
    const QStringList outputs = app->openPanelDidEnd10(list);
    // Whether the raw fails as well depends on the decoder, so the number of failures is left open
    // and only the first, from the photo selected first, is examined.
    ASSERT_FALSE(app->photoFailures().isEmpty());
    EXPECT_TRUE(app->photoFailures().first().startsWith(QStringLiteral("IMG_5195.HEIC: ")));
    EXPECT_FALSE(QFile::exists(output(QStringLiteral("IMG_5195.HEIC"))));
    // Holds whether or not the raw could be decoded: nothing may be written under its own
    // extension.
    EXPECT_FALSE(QFile::exists(output(QStringLiteral("Panasonic.rw2"))));
    // The raw, when LibRaw decodes it, as a TIFF under a TIFF name holding the artist.
    if (!outputs.isEmpty()) {
        ASSERT_EQ(outputs, QStringList{output(QStringLiteral("Panasonic.tif"))});
        const QJsonObject tags = testsupport::exiftool(outputs.first());
        EXPECT_EQ(tags.value(QStringLiteral("File:FileType")).toString(), QStringLiteral("TIFF"));
        EXPECT_EQ(tags.value(QStringLiteral("IFD0:Artist")).toString(), QStringLiteral("A"));
    }
}

TEST_F(PhotoPlistTest, AnImportNeverWritesOverItsSourcesOrItsList)
{
    REQUIRE_CORPUS();
    // The photo and the list both in the storage folder, the list named like the photo's copy.
    const QString photo = output(QStringLiteral("Canon_40D.jpg"));
    QFile::copy(testsupport::corpus(QStringLiteral("photo/Canon_40D.jpg")), photo);
    const QString hash = testsupport::sha256(photo);
    const QString list = output(QStringLiteral("Canon_40D 2.jpg"));
    testsupport::writeBytes(list, photos::propertyPlistXml({{"x", PropertyDictionary{{"Artist", "A"}}}}));
    const QByteArray listBytes = testsupport::fileBytes(list);
    select({photo});
    const QStringList outputs = app->openPanelDidEnd10(list);
    // The photo holds the plain name and the list holds the first numbered one, so the output
    // moves on to 3. Reusing either name would destroy something the import reads.
    EXPECT_EQ(outputs, QStringList{output(QStringLiteral("Canon_40D 3.jpg"))});
    EXPECT_EQ(testsupport::sha256(photo), hash);
    EXPECT_EQ(testsupport::fileBytes(list), listBytes);
}

} // namespace
} // namespace tagmoor
