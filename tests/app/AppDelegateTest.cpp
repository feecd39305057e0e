/*
 * Checks the controller's life cycle without a window: construction, start-up, the close button
 * and the storage folder shared with workers. Each test builds an AppDelegate on
 * RecordingServices, which answers alerts from a queue and records alerts and quits for the
 * checks. Start-up goes through awakeFromNib() and then applicationDidFinishLaunching(), and the
 * tests look at the state after each step.
 */
#include "app/AppDelegate.h"
#include "app/RecordingServices.h"

#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

using namespace tagmoor;

namespace {

class AppDelegateTest : public ::testing::Test
{
protected:
    // Declared before services, which is built from its path; members are constructed in this
    // order and destroyed in reverse, so the folder outlives the services.
    QTemporaryDir home;
    RecordingServices services{home.path()};
};

} // namespace

TEST_F(AppDelegateTest, InitResetsStateAndBecomesTheInstance)
{
    EXPECT_EQ(AppDelegate::GetAppDelegater(), nullptr);
    {
        AppDelegate app(services.services());
        EXPECT_EQ(AppDelegate::GetAppDelegater(), &app);
        EXPECT_FALSE(app.editState().basicInfoChange || app.editState().cameraInfoChange
                     || app.editState().gpsInfoChange);
        EXPECT_TRUE(app.editState().oldMovieKeywords.isEmpty());
        EXPECT_TRUE(app.photoState().currentExifDictionary.isEmpty());
        EXPECT_FALSE(app.photoState().currentChooseFilePath.has_value());
        EXPECT_TRUE(app.importState().blocalMode);
        EXPECT_FALSE(app.importState().bImportLocalFolder);
        EXPECT_TRUE(app.importState().bImportLocalPath.isEmpty());
        EXPECT_TRUE(app.cameraState().mCameras.empty());
        EXPECT_TRUE(app.notifications().observedNames().contains(notification::closeButtonMouseDown));
    }
    // The block above has ended, so the destructor must have cleared the instance pointer.
    EXPECT_EQ(AppDelegate::GetAppDelegater(), nullptr);
}

TEST_F(AppDelegateTest, StartUpSetsWindowStateAndTitleBarBySystemVersion)
{
    struct Case {
        std::optional<quint32> packed;
        qint32 minor;
        const char *closeImage;
    };
    const Case cases[] = {
        {0x1039, 3, "titlebarred.png"},
        {0x1049, 4, "titlebarred.png"}, // parts asked separately and failing: 10.0.0
        {std::nullopt, 0, "titlebarred.png"},
    };
    for (const Case &c : cases) {
        RecordingServices s(home.path());
        // The version is set before the controller is built, as the controller gets its services
        // in the constructor.
        s.version = FixedVersionSource(c.packed);
        AppDelegate app(s.services());
        app.awakeFromNib();
        qint32 major = -1, minor = -1, bugFix = -1;
        // A null pointer marks a part the caller doesn't want; two calls with different gaps
        // together fill all three parts.
        app.getSystemVersion(&major, nullptr, &bugFix);
        app.getSystemVersion(nullptr, &minor, nullptr);
        // Only packed values below 0x1040 are expected to decode: 0x1039 does, while 0x1049 and an
        // absent value both lead to the fallback version.
        const SystemVersion expected = c.packed && *c.packed < 0x1040 ? *decodePackedVersion(*c.packed)
                                                                      : kFallbackSystemVersion;
        EXPECT_EQ((SystemVersion{major, minor, bugFix}), expected);
        EXPECT_EQ(app.macOsVer(), expected.minor);
        EXPECT_FALSE(app.windowState().deletePhotoEnabled);
        EXPECT_FALSE(app.windowState().deviceModeMenuEnabled);
        EXPECT_EQ(app.windowState().renameDateFormat.selectedTitle(), QStringLiteral("Please Choose Date format"));
        EXPECT_EQ(app.windowState().renameTag.selectedTitle(), QStringLiteral("Insert media metadata tag(s)"));
        EXPECT_EQ(app.windowState().dateShiftUnit.titles, (QStringList{"Second", "Minute", "Hour"}));
        EXPECT_TRUE(app.windowState().renameDateFormat.enabled);

        // The record is there so that the empty array after launching proves a clearing, not just
        // an array that was never filled.
        app.localPhotoItemArray().push_back(std::make_shared<IKImageItem>());
        app.applicationDidFinishLaunching();
        EXPECT_TRUE(app.localPhotoItemArray().empty());
        EXPECT_FALSE(app.windowState().renameDateFormat.enabled);
        EXPECT_EQ(app.windowState().closeButtonImage, QString::fromLatin1(c.closeImage));
    }
    // Every case above ends with the older red image, so the change of image set between 9 and 10
    // is checked directly.
    EXPECT_EQ(titleBarImagesFor(10).close, QStringLiteral("Close_Nom.png"));
    EXPECT_EQ(titleBarImagesFor(10).closePressed, QStringLiteral("Close_Down.png"));
    EXPECT_EQ(titleBarImagesFor(9).minimise, QStringLiteral("titlebaryellow.png"));
}

TEST_F(AppDelegateTest, CloseButtonAsksBeforeQuittingOtherWaysDoNot)
{
    AppDelegate app(services.services());
    app.awakeFromNib();
    app.applicationDidFinishLaunching();
    const Notification press{notification::closeButtonMouseDown, QStringLiteral("closeButton"), {}};

    // The answer is a button index, 0 for " Exit " and 1 for "Cancel". It is queued first because
    // post() returns only after the question has been asked and answered.
    services.alerts.queueAnswer(1); // "Cancel"
    ASSERT_TRUE(app.notifications().post(press));
    ASSERT_EQ(services.alerts.alerts().size(), 1);
    const AlertRequest &asked = services.alerts.alerts().first();
    EXPECT_EQ(asked.title, QStringLiteral("Are you sure you want to Exit ?"));
    EXPECT_EQ(asked.informativeText, QString());
    EXPECT_EQ(asked.buttons, (QStringList{" Exit ", "Cancel"}));
    EXPECT_EQ(asked.role, AlertRole::Confirmation);
    EXPECT_EQ(services.quitCount, 0);
    EXPECT_EQ(app.windowState().closeButtonImage, app.windowState().titleBar.close);

    services.alerts.queueAnswer(0); // " Exit "
    app.notifications().post(press);
    EXPECT_EQ(services.quitCount, 1);

    // Closing the window goes straight to quitting: the count rises from 1 to 2 while the alerts
    // stay at the two asked above.
    app.windowShouldClose();
    EXPECT_EQ(services.quitCount, 2);
    EXPECT_EQ(services.alerts.alerts().size(), 2) << "no question when closed another way";

    // post() returns false for a name without an observer.
    EXPECT_FALSE(app.notifications().post({QStringLiteral("NoSuchNote"), {}, {}}));
}

TEST_F(AppDelegateTest, WorkersReadTheStorageFolderWhileTheMainThreadChangesIt)
{
    AppDelegate app(services.services());
    app.applicationDidFinishLaunching();
    std::atomic<bool> stop{false};
    std::atomic<int> badReads{0};
    QThread *reader = QThread::create([&] {
        while (!stop) {
            const QString path = app.storagelocation();
            // The two folders end differently and differ in length, so an empty or mixed string
            // matches neither ending and is counted.
            if (!path.endsWith(QStringLiteral("/x")) && !path.endsWith(QStringLiteral("/yy")))
                ++badReads;
        }
    });
    // Set before the reader starts, since an earlier folder would have neither ending and count as
    // a bad read.
    app.preferences().setStoragelocation(home.path() + QStringLiteral("/x"));
    reader->start();
    for (int i = 0; i < 5000; ++i)
        app.preferences().setStoragelocation(home.path() + (i % 2 ? QStringLiteral("/x") : QStringLiteral("/yy")));
    stop = true;
    // The reader uses app, stop and badReads by reference, so it must have ended before the count
    // is judged and these locals go away.
    reader->wait();
    delete reader;
    EXPECT_EQ(badReads, 0);
}
