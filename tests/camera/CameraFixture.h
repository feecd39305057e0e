#pragma once
// A launched controller whose camera is the "Directory Browse" driver over a
// folder laid out like a camera card: corpus photos and a movie in DCIM folders.

#include "app/AppDelegate.h"
#include "app/RecordingServices.h"
#include "photos/CameraBrowser.h"
#include "platform/GphotoCameraDevices.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace tagmoor {

// The card: device path -> corpus file.
struct CardFile {
    const char *devicePath;
    const char *corpus;
};
inline constexpr CardFile kCard[] = {
    {"DCIM/100TEST/IMG_0001.JPG", "photo/Canon_40D.jpg"},    // with an EXIF thumbnail
    {"DCIM/100TEST/IMG_0002.JPG", "photo/no_exif.jpg"},      // no thumbnail on the device
    {"DCIM/100TEST/MVI_0003.MOV", "video/sample_640x360.mov"},
    {"DCIM/100TEST/IMG_0004.DNG", "raw/DNG.dng"},
    {"DCIM/101TEST/IMG_0001.JPG", "photo/DSCN0010.jpg"},     // same name, other folder
};

class CameraFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        REQUIRE_CORPUS();
        for (const CardFile &file : kCard) {
            const QString target = card(QString::fromLatin1(file.devicePath));
            QDir().mkpath(QFileInfo(target).path());
            ASSERT_TRUE(QFile::copy(testsupport::corpus(QString::fromLatin1(file.corpus)), target));
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        }
    }

    QString card(const QString &devicePath = {}) const
    {
        return devicePath.isEmpty() ? home.path() + QStringLiteral("/card")
                                    : home.path() + QStringLiteral("/card/") + devicePath;
    }
    QString storage() const { return home.path() + QStringLiteral("/out"); }
    static CameraDeviceId directory(const QString &folder)
    {
        return {QStringLiteral("Directory Browse"), QStringLiteral("disk:") + folder};
    }

    // A launched controller over real libgphoto2 devices (devices() reaches them).
    void launch()
    {
        app = std::make_unique<AppDelegate>(services.services());
        app->setStorageOverride(storage());
        app->awakeFromNib();
        app->applicationDidFinishLaunching();
        auto real = std::make_unique<GphotoCameraDevices>();
        devices = real.get();
        app->setCameraDevices(std::move(real));
    }

    // Launches, adds the card as a device, opens it and waits for its items and thumbnails.
    void openCard()
    {
        launch();
        addAndOpen(card());
    }

    void addAndOpen(const QString &folder)
    {
        CameraBrowser &browser = app->cameraBrowser();
        bool reported = false;
        const QMetaObject::Connection connection =
            QObject::connect(&browser, &CameraBrowser::devicesReported, &browser, [&] { reported = true; });
        browser.addDevice(directory(folder));
        const bool announced = waitFor([&] { return reported; });
        QObject::disconnect(connection);
        ASSERT_TRUE(announced);
        app->OpenDeviceAction();
        ASSERT_TRUE(waitFor([&] { return browser.isIdle(); }));
    }

    // Serves the event loop until done() holds; false after the timeout.
    bool waitFor(const std::function<bool()> &done, int timeoutMs = 30000)
    {
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (done())
                loop.quit();
        });
        bool timedOut = false;
        QTimer::singleShot(timeoutMs, &loop, [&] {
            timedOut = true;
            loop.quit();
        });
        if (done())
            return true;
        poll.start(5);
        loop.exec();
        return !timedOut;
    }
    bool waitIdle() { return waitFor([this] { return app->cameraBrowser().isIdle(); }); }

    // The index of the item at device path "/FOLDER/NAME", -1 when not listed.
    int indexOf(const QString &devicePath) { return app->cameraBrowser().indexOfDevicePath(devicePath); }
    QStringList listedPaths()
    {
        QStringList paths;
        for (const IKImageItemPtr &record : app->cameraBrowser().items())
            if (const CameraDeviceItem *item = app->cameraBrowser().itemOf(record))
                paths << item->file().devicePath();
        return paths;
    }
    QStringList storageFiles() const
    {
        return QDir(storage()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }

    QTemporaryDir home;
    RecordingServices services{home.path()};
    std::unique_ptr<AppDelegate> app;
    GphotoCameraDevices *devices = nullptr;
};

} // namespace tagmoor
