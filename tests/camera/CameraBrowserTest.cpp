// The camera browser over the Directory Browse driver: listing, thumbnails,
// downloads, deletes and view EXIF, through the controller's commands.
#include "CameraFixture.h"

#include "platform/image/ImageSource.h"
#include "support/ImageCompare.h"

#include <QFileInfo>
#include <QImageReader>

namespace tagmoor {
namespace {

using ::testing::ElementsAre;

// Compares the listing with a fixed table of paths, going from each displayed record through
// itemOf to the camera item behind it. The type, size and device come from the camera item, the
// kind and file name from the record.
TEST_F(CameraFixture, ListsPhotosRawsAndMoviesWithTheirTypesAndDevice)
{
    openCard();
    CameraBrowser &browser = app->cameraBrowser();
    // The device id is read through this pointer in the loop, so the test has to stop here when
    // there is none.
    ASSERT_TRUE(browser.currentDevice());
    EXPECT_EQ(browser.deviceLabel(), QStringLiteral("Directory Browse"));
    EXPECT_TRUE(services.alerts.alerts().isEmpty());

    struct Expected {
        const char *path, *mimeType, *kind;
    };
    // IMG_0001.JPG is in both folders, so an entry is only identified by its full path.
    const Expected expected[] = {
        {"/DCIM/100TEST/IMG_0001.JPG", "image/jpeg", "Image"},
        {"/DCIM/100TEST/IMG_0002.JPG", "image/jpeg", "Image"},
        {"/DCIM/100TEST/MVI_0003.MOV", "video/quicktime", "Movie"},
        {"/DCIM/100TEST/IMG_0004.DNG", "image/x-raw", "Image"}, // a raw type, not only exact image types
        {"/DCIM/101TEST/IMG_0001.JPG", "image/jpeg", "Image"},
    };
    // The paths in the table are all different, so an equal count together with finding each one
    // proves that nothing else is listed.
    ASSERT_EQ(browser.items().size(), std::size(expected));
    for (const Expected &e : expected) {
        SCOPED_TRACE(e.path);
        // The row is looked up by path, so the test does not depend on the order in which the
        // device lists its files.
        const int index = indexOf(QString::fromLatin1(e.path));
        ASSERT_GE(index, 0);
        const IKImageItemPtr &record = browser.items()[index];
        const CameraDeviceItem *item = browser.itemOf(record);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->file().mimeType, QString::fromLatin1(e.mimeType));
        // mid(1) drops the leading slash, turning the device path "/DCIM/..." into one relative to
        // the card's folder on disk.
        EXPECT_EQ(item->file().size, QFileInfo(card(QString::fromLatin1(e.path).mid(1))).size());
        EXPECT_EQ(item->device(), browser.currentDevice()->id());
        EXPECT_EQ(record->fileType(), QString::fromLatin1(e.kind));
        EXPECT_EQ(record->fileName(), QFileInfo(QString::fromLatin1(e.path)).fileName());
    }
    // Buttons that need an open device are on.
    EXPECT_TRUE(app->windowState().downloadPhotoEnabled);
    EXPECT_TRUE(app->windowState().deletePhotoEnabled);
    EXPECT_TRUE(app->windowState().viewExifEnabled);
    EXPECT_TRUE(app->windowState().deviceModeMenuEnabled);
}

// Follows the thumbnails from the files in the browser's folder to the images in the records, then
// destroys the application to see the folder go.
TEST_F(CameraFixture, ThumbnailsAreMadeForItemsWithoutOneInAPrivateFolderRemovedAtExit)
{
    openCard();
    CameraBrowser &browser = app->cameraBrowser();
    const QString folder = browser.thumbnailFolder();
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_TRUE(folder.startsWith(QDir::tempPath() + QStringLiteral("/tagmoor-camera-")));
    // Masks out the read and write bits of group and others and expects none of them to be set.
    // The owner's bits are not looked at.
    EXPECT_EQ(QFileInfo(folder).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup |
                                                 QFile::WriteGroup),
              QFileDevice::Permissions());

    // The device's EXIF thumbnail, one made from a JPEG without one, and a movie's first frame.
    for (const char *path : {"/DCIM/100TEST/IMG_0001.JPG", "/DCIM/100TEST/IMG_0002.JPG", "/DCIM/100TEST/MVI_0003.MOV",
                             "/DCIM/101TEST/IMG_0001.JPG"}) {
        // The DNG is not in this list. It is held only to the looser check further down, that some
        // picture is shown for it.
        SCOPED_TRACE(path);
        const IKImageItemPtr &record = browser.items()[indexOf(QString::fromLatin1(path))];
        const CameraDeviceItem *item = browser.itemOf(record);
        // The file is named after the item's index and not after the photo, so the two
        // IMG_0001.JPG do not compete for one name.
        EXPECT_EQ(record->filePath(), folder + QStringLiteral("/%1.tiff").arg(item->index()));
        QImageReader reader(record->filePath());
        EXPECT_EQ(reader.format(), QByteArray("tiff"));
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull());
        // The limit applies to the longer side, so portrait and landscape pictures are held to the
        // same bound.
        EXPECT_LE(std::max(image.width(), image.height()), CameraThumbnails::kSide);
        EXPECT_EQ(record->fileImage().size(), image.size());
    }
    // The no-EXIF JPEG's thumbnail is its own picture scaled down, not the placeholder.
    const QImage made(browser.items()[indexOf(QStringLiteral("/DCIM/100TEST/IMG_0002.JPG"))]->filePath());
    const QImage original(card(QStringLiteral("DCIM/100TEST/IMG_0002.JPG")));
    // The comparison is pixel by pixel, so the original is scaled to exactly the thumbnail's size,
    // ignoring the aspect ratio in case rounding moved a side by a pixel, and both are brought to
    // the same format. The threshold leaves room for differences in scaling and compression.
    EXPECT_LT(testsupport::meanPixelDifference(made.convertToFormat(QImage::Format_RGB32),
                                               original.scaled(made.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                                   .convertToFormat(QImage::Format_RGB32)),
              8.0);
    // Every item is listed with a picture, whether or not one could be made; nothing but TIFFs is left.
    for (const IKImageItemPtr &record : browser.items()) {
        EXPECT_FALSE(record->fileImage().isNull()) << record->fileName().toStdString();
        EXPECT_TRUE(QFileInfo(record->filePath()).isFile()) << record->fileName().toStdString();
    }
    EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("*.data")}, QDir::Files).isEmpty());

    // The browser reference must not be used after this. The folder path is the test's own copy
    // and stays usable.
    app.reset();
    EXPECT_FALSE(QFileInfo::exists(folder));
}

// Downloads the same file name from two folders, then again with a name the user has already
// taken, and checks by hash and content which file got which name.
TEST_F(CameraFixture, SameNamesFromTwoFoldersAreNumberedAndNothingIsReplaced)
{
    openCard();
    // The order matters: the first photo takes the plain name and the second gets the number.
    const QList<int> both{indexOf(QStringLiteral("/DCIM/100TEST/IMG_0001.JPG")),
                          indexOf(QStringLiteral("/DCIM/101TEST/IMG_0001.JPG"))};
    app->DownloadPhotoAction(both);
    // Downloads finish after the command has returned, so the storage folder can only be checked
    // once the browser is idle.
    ASSERT_TRUE(waitIdle());
    // ElementsAre also checks the order. The numbered name comes first because a space sorts
    // before a dot.
    EXPECT_THAT(storageFiles(), ElementsAre(QStringLiteral("IMG_0001 2.JPG"), QStringLiteral("IMG_0001.JPG")));
    // The names alone do not show which photo is behind them. The hashes tie the plain name to
    // 100TEST and the numbered one to 101TEST.
    EXPECT_EQ(testsupport::sha256(storage() + QStringLiteral("/IMG_0001.JPG")),
              testsupport::sha256(card(QStringLiteral("DCIM/100TEST/IMG_0001.JPG"))));
    EXPECT_EQ(testsupport::sha256(storage() + QStringLiteral("/IMG_0001 2.JPG")),
              testsupport::sha256(card(QStringLiteral("DCIM/101TEST/IMG_0001.JPG"))));
    // Each file is revealed under the name it was finally stored as, in the order of the
    // selection.
    EXPECT_THAT(services.viewer.requests(),
                ElementsAre(QStringLiteral("reveal: ") + storage() + QStringLiteral("/IMG_0001.JPG"),
                            QStringLiteral("reveal: ") + storage() + QStringLiteral("/IMG_0001 2.JPG")));
    EXPECT_TRUE(app->localPhotoItemArray().empty()); // a plain download adds nothing

    // A file the user put in the storage folder is never written over.
    QFile mine(storage() + QStringLiteral("/IMG_0002.JPG"));
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.write("mine");
    mine.close();
    // The user's file holds IMG_0002.JPG, so the download becomes "IMG_0002 2.JPG". The other
    // photo is fetched a second time, finds the plain name and number 2 taken, and becomes
    // "IMG_0001 3.JPG".
    app->DownloadPhotoAction({indexOf(QStringLiteral("/DCIM/100TEST/IMG_0002.JPG")), both[0]});
    ASSERT_TRUE(waitIdle());
    EXPECT_THAT(storageFiles(), ElementsAre(QStringLiteral("IMG_0001 2.JPG"), QStringLiteral("IMG_0001 3.JPG"),
                                            QStringLiteral("IMG_0001.JPG"), QStringLiteral("IMG_0002 2.JPG"),
                                            QStringLiteral("IMG_0002.JPG")));
    // The same QFile is opened again for reading. It was closed after the write, so the text had
    // reached the disk before the download began.
    ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
    EXPECT_EQ(mine.readAll(), QByteArray("mine"));
    EXPECT_TRUE(services.alerts.alerts().isEmpty());
}

// Starts one download for editing and one plain download together, and expects only the first to
// reach the local photo list.
TEST_F(CameraFixture, EditFlagBelongsToEachDownload)
{
    openCard();
    const int edited = indexOf(QStringLiteral("/DCIM/100TEST/IMG_0001.JPG"));
    const int plain = indexOf(QStringLiteral("/DCIM/100TEST/MVI_0003.MOV"));
    // Both in flight at once: the later plain download must not turn the first into one.
    app->DownloadImportEditePhotoAction({edited});
    // There must be no wait between the two commands, or the downloads would run one after the
    // other and never overlap.
    app->DownloadPhotoAction({plain});
    ASSERT_TRUE(waitIdle());
    // The assert also guards front(), which must not be called on an empty list.
    ASSERT_EQ(app->localPhotoItemArray().size(), 1u);
    const ItemPtr &record = app->localPhotoItemArray().front();
    EXPECT_EQ(record->filePath(), storage() + QStringLiteral("/IMG_0001.JPG"));
    EXPECT_EQ(record->fileName(), QStringLiteral("IMG_0001.JPG"));
    EXPECT_EQ(record->fileType(), QStringLiteral("Image"));
    // The plain download did run. It is missing from the local list because of its kind, not
    // because it failed.
    EXPECT_TRUE(QFileInfo(storage() + QStringLiteral("/MVI_0003.MOV")).isFile());
}

TEST_F(CameraFixture, AFailedDownloadIsReportedAndNeitherListedNorRevealed)
{
    openCard();
    const int index = indexOf(QStringLiteral("/DCIM/100TEST/IMG_0002.JPG"));
    // The file is removed after the listing, so the index is still valid and the failure only
    // comes when the device is asked for the data.
    ASSERT_TRUE(QFile::remove(card(QStringLiteral("DCIM/100TEST/IMG_0002.JPG")))); // gone underneath
    app->DownloadImportEditePhotoAction({index});
    ASSERT_TRUE(waitIdle());
    // Exactly one alert is expected, and the assert makes sure the [0] below exists.
    ASSERT_EQ(services.alerts.alerts().size(), 1);
    EXPECT_EQ(services.alerts.alerts()[0].title, QStringLiteral("The download of \"IMG_0002.JPG\" failed."));
    EXPECT_FALSE(services.alerts.alerts()[0].informativeText.isEmpty());
    EXPECT_TRUE(storageFiles().isEmpty()); // no partial file, no temporary left
    // The command for editing would list the photo, but neither that nor a reveal may happen for a
    // file that never arrived.
    EXPECT_TRUE(services.viewer.requests().isEmpty());
    EXPECT_TRUE(app->localPhotoItemArray().empty());
}

TEST_F(CameraFixture, DeleteAsksThenRemovesExactlyThatFileOnceTheDeviceConfirmed)
{
    openCard();
    const QString target = QStringLiteral("/DCIM/101TEST/IMG_0001.JPG");
    // The answer is the index into the question's buttons, 0 for " Delete " and 1 for "Cancel". It
    // has to be queued before the command that asks.
    services.alerts.queueAnswer(1); // "Cancel"
    app->DeletePhotoAction({indexOf(target)});
    ASSERT_TRUE(waitIdle());
    ASSERT_EQ(services.alerts.alerts().size(), 1);
    const AlertRequest &question = services.alerts.alerts()[0];
    EXPECT_EQ(question.title, QStringLiteral("Are you sure you want to delete the selected photo ?"));
    EXPECT_THAT(question.buttons, ElementsAre(QStringLiteral(" Delete "), QStringLiteral("Cancel")));
    // After a cancel both sides are unchanged: the file is on the card and all five items are
    // listed.
    EXPECT_TRUE(QFileInfo::exists(card(target.mid(1))));
    EXPECT_EQ(listedPaths().size(), 5);

    services.alerts.queueAnswer(0); // " Delete "
    app->DeletePhotoAction({indexOf(target)});
    // This has to be checked before waitIdle. The item may only go once the device has confirmed,
    // so directly after the command it must still be there.
    EXPECT_GE(indexOf(target), 0) << "left the list before the device answered";
    ASSERT_TRUE(waitIdle());
    EXPECT_FALSE(QFileInfo::exists(card(target.mid(1))));
    // The photo of the same name in the other folder must survive, and 100TEST must still hold its
    // four files, which shows that the delete went by full path.
    EXPECT_TRUE(QFileInfo::exists(card(QStringLiteral("DCIM/100TEST/IMG_0001.JPG"))));
    EXPECT_EQ(QDir(card(QStringLiteral("DCIM/100TEST"))).entryList(QDir::Files).size(), 4);
    // indexOf gives -1 for a path that is no longer listed.
    EXPECT_EQ(indexOf(target), -1);
    EXPECT_EQ(listedPaths().size(), 4);

    // A delete the device refuses keeps the item, and says why.
    const QString other = QStringLiteral("/DCIM/100TEST/IMG_0004.DNG");
    // With the file gone from the card while still listed, the device has nothing to delete and
    // the request fails.
    ASSERT_TRUE(QFile::remove(card(other.mid(1))));
    services.alerts.queueAnswer(0);
    app->DeletePhotoAction({indexOf(other)});
    ASSERT_TRUE(waitIdle());
    EXPECT_GE(indexOf(other), 0);
    ASSERT_EQ(services.alerts.alerts().size(), 4); // two answered questions, this one, its failure
    // Alerts are kept in order, so the failure comes after the three questions, at index 3.
    EXPECT_EQ(services.alerts.alerts()[3].title, QStringLiteral("\"IMG_0004.DNG\" could not be deleted from the device."));
}

// Opens a second device that has the same path as the first, then takes both away one by one. Each
// item must follow its own device throughout, whichever one is current.
TEST_F(CameraFixture, ItemsKeepTheirDeviceAndGoWithIt)
{
    openCard();
    CameraBrowser &browser = app->cameraBrowser();
    // The id is kept as a copy because currentDevice will point to the second device later on.
    const CameraDeviceId first = browser.currentDevice()->id();
    // Reopening lists nothing twice; a file added meanwhile appears once.
    ASSERT_TRUE(QFile::copy(testsupport::corpus(QStringLiteral("photo/GPS.jpg")), card(QStringLiteral("DCIM/100TEST/IMG_0005.JPG"))));
    app->OpenDeviceAction();
    ASSERT_TRUE(waitIdle());
    // The five files of the first listing plus the new one make six. Listing the known ones again
    // would give eleven.
    EXPECT_EQ(listedPaths().size(), 6);
    EXPECT_EQ(listedPaths().count(QStringLiteral("/DCIM/100TEST/IMG_0005.JPG")), 1);

    // A second device becomes current; the first one's items stay with the first.
    const QString second = home.path() + QStringLiteral("/second");
    QDir().mkpath(second + QStringLiteral("/DCIM/100TEST"));
    ASSERT_TRUE(QFile::copy(testsupport::corpus(QStringLiteral("photo/Canon_40D.jpg")),
                            second + QStringLiteral("/DCIM/100TEST/IMG_0001.JPG")));
    addAndOpen(second);
    const CameraDeviceId other = browser.currentDevice()->id();
    ASSERT_NE(other, first);
    // Six items from the first device and one from the second.
    EXPECT_EQ(browser.items().size(), 7u);
    // Both devices have /DCIM/100TEST/IMG_0001.JPG, so a search by path alone is ambiguous. The
    // lambda also compares the device to find the first one's item.
    const int firstsItem = [&] {
        for (int i = 0; i < int(browser.items().size()); ++i)
            if (browser.itemOf(browser.items()[i])->device() == first &&
                browser.itemOf(browser.items()[i])->file().devicePath() == QStringLiteral("/DCIM/100TEST/IMG_0001.JPG"))
                return i;
        return -1;
    }();
    ASSERT_GE(firstsItem, 0);
    services.alerts.queueAnswer(0);
    app->DeletePhotoAction({firstsItem});
    ASSERT_TRUE(waitIdle());
    // The second device is current, yet the delete has to go to the device the item came from. The
    // file at the same path on the second card stays.
    EXPECT_FALSE(QFileInfo::exists(card(QStringLiteral("DCIM/100TEST/IMG_0001.JPG"))));
    EXPECT_TRUE(QFileInfo::exists(second + QStringLiteral("/DCIM/100TEST/IMG_0001.JPG")));

    // The current device goes away: its items go, and no device is current.
    devices->removeDevice(other);
    // The removal takes effect later, through the device's report, so the test waits for the
    // camera list to shrink before it looks at the items.
    ASSERT_TRUE(waitFor([&] { return app->cameraState().mCameras.size() == 1; }));
    EXPECT_FALSE(browser.currentDevice());
    // Of the seven items one was deleted and one went with the second device, which leaves five.
    EXPECT_EQ(browser.items().size(), 5u);
    for (const IKImageItemPtr &record : browser.items())
        EXPECT_EQ(browser.itemOf(record)->device(), first);
    // With no current device the command must not start any work, so the browser is idle without
    // waiting.
    app->OpenDeviceAction(); // nothing to open
    EXPECT_TRUE(browser.isIdle());

    // The last device goes: the list empties and the window closes.
    browser.setWindowVisible(true);
    devices->removeDevice(first);
    ASSERT_TRUE(waitFor([&] { return app->cameraState().mCameras.empty(); }));
    EXPECT_TRUE(browser.items().empty());
    EXPECT_FALSE(browser.windowVisible());
    EXPECT_FALSE(app->windowState().downloadPhotoEnabled);
}

TEST_F(CameraFixture, PollingKeepsDevicesGivenByModelAndPort)
{
    // The USB search finds nothing here; the card given by model and port must survive every look.
    GphotoCameraDevices devices;
    // Keeps every report in order, so a card that vanished in one look and came back in the next
    // would still be noticed.
    QList<QList<CameraDeviceId>> reports;
    QObject::connect(&devices, &CameraDevices::devicesChanged, &devices,
                     [&](const QList<CameraDeviceId> &present) { reports << present; });
    devices.addDevice(directory(card()));
    devices.startDiscovery(10);
    // Waits for several reports, because a card that was dropped might only go missing on a later
    // look.
    ASSERT_TRUE(waitFor([&] { return reports.size() >= 4; }));
    // Discovery stops before the reports are checked and the card is removed, so no new looks are
    // started in between.
    devices.stopDiscovery();
    for (const QList<CameraDeviceId> &present : reports)
        EXPECT_TRUE(present.contains(directory(card())));
    // A poll already under way may still report it once; the removal's own report drops it.
    devices.removeDevice(directory(card()));
    // Counted after the removal call, so the wait below needs a report that arrives later and
    // lacks the card. An earlier report cannot satisfy it.
    const qsizetype before = reports.size();
    EXPECT_TRUE(waitFor([&] { return reports.size() > before && !reports.last().contains(directory(card())); }));
}

// Fills the queue with thumbnail requests, asks for a download last, and uses the order of the
// answers to see which was served first.
TEST_F(CameraFixture, ADownloadGoesBeforeThumbnailsStillWaiting)
{
    GphotoCameraDevices devices;
    // The local name hides the fixture's card() method, which is why the method is called through
    // this-> here and at the end.
    const CameraDeviceId card = directory(this->card());
    const CameraFile photo{QStringLiteral("/DCIM/100TEST"), QStringLiteral("IMG_0001.JPG"), {}, -1};
    // Both signals append to one list, so its order is the order in which the answers arrived.
    QStringList answers;
    QObject::connect(&devices, &CameraDevices::thumbnailFetched, &devices,
                     [&](const CameraDeviceId &, const CameraFile &, const QByteArray &) { answers << QStringLiteral("thumbnail"); });
    QObject::connect(&devices, &CameraDevices::downloaded, &devices,
                     [&](quint64, const QString &) { answers << QStringLiteral("download"); });
    constexpr int kThumbnails = 40;
    for (int i = 0; i < kThumbnails; ++i)
        devices.fetchThumbnail(card, photo);
    const QString target = home.path() + QStringLiteral("/download.jpg");
    // Creates an empty target for the download to fill. The temporary QFile closes it again at the
    // end of the statement.
    QFile(target).open(QIODevice::WriteOnly);
    devices.download(card, photo, target, 1);
    ASSERT_TRUE(waitFor([&] { return answers.size() == kThumbnails + 1; }));
    // The download was requested after all forty thumbnails, so first come, first served would put
    // it at position 40. It must come before position 20, which still allows for thumbnails that
    // were already under way.
    EXPECT_LT(answers.indexOf(QStringLiteral("download")), kThumbnails / 2);
    EXPECT_EQ(testsupport::sha256(target), testsupport::sha256(this->card(QStringLiteral("DCIM/100TEST/IMG_0001.JPG"))));
}

// Selects two photos of the same name with a movie between them, and follows the command from its
// immediate return to the EXIF shown at the end.
TEST_F(CameraFixture, ViewExifDownloadsPhotosInTheBackgroundAndSkipsMovies)
{
    openCard();
    const QList<int> selection{indexOf(QStringLiteral("/DCIM/100TEST/IMG_0001.JPG")),
                               indexOf(QStringLiteral("/DCIM/100TEST/MVI_0003.MOV")),
                               indexOf(QStringLiteral("/DCIM/101TEST/IMG_0001.JPG"))};
    // There is deliberately no wait before the next checks. They only hold while the downloads are
    // still running.
    app->ViewExifData(selection);
    // The command returned at once: nothing is shown yet.
    EXPECT_TRUE(app->cameraBrowser().isBusy());
    EXPECT_FALSE(app->photoState().currentChooseFilePath.has_value());
    ASSERT_TRUE(waitIdle());

    // The movie is not even downloaded, and the photos are numbered as in a plain download.
    EXPECT_THAT(storageFiles(), ElementsAre(QStringLiteral("IMG_0001 2.JPG"), QStringLiteral("IMG_0001.JPG")));
    // Unlike a plain download, viewing EXIF does not reveal the stored files.
    EXPECT_TRUE(services.viewer.requests().isEmpty());
    const PhotoState &photo = app->photoState();
    ASSERT_TRUE(photo.currentChooseFilePath.has_value());
    // With several photos selected the last one ends up shown. Here that is the one from 101TEST,
    // stored under the numbered name.
    EXPECT_EQ(*photo.currentChooseFilePath, storage() + QStringLiteral("/IMG_0001 2.JPG"));
    EXPECT_EQ(photo.currentFileName, QStringLiteral("IMG_0001 2.JPG"));
    // The properties are those of the photo itself.
    const auto source = image::ImageSource::createWithFile(testsupport::corpus(QStringLiteral("photo/DSCN0010.jpg")));
    ASSERT_TRUE(source);
    EXPECT_EQ(photo.currentExifDictionary, image::toVariantMap(source->copyPropertiesAtIndex(0)));
    // Two empty dictionaries would also be equal, so this makes sure that real EXIF data was
    // compared.
    EXPECT_TRUE(photo.currentExifDictionary.contains(QStringLiteral("{Exif}")));
}

} // namespace
} // namespace tagmoor
