// Rules of the camera browser that the Directory Browse driver cannot show.
#include "photos/CameraDevice.h"
#include "photos/CameraDownloadName.h"
#include "platform/GphotoCameraDevices.h"

#include <gphoto2/gphoto2-port-result.h>
#include <gphoto2/gphoto2-result.h>

#include <gtest/gtest.h>

namespace tagmoor {
namespace {

// Checks three plain functions on hand-made values, with no device or driver behind them: which
// device names may become local file names, which files are listed and as what, and how a driver
// result is worded. The first two walk tables in which each row is independent of the others. The
// last feeds libgphoto2 result codes straight to the function that describes them.
TEST(CameraDownloadName, OnlyAPlainFileNameIsTaken)
{
    // An expected value of nullopt means that the name is refused and no replacement is made up
    // for it.
    struct Case {
        QString deviceName;
        std::optional<QString> expected;
    };
    // A name with a path separator is refused whole, not cut down to its last part:
    // "DCIM/IMG_0001.JPG" gives nothing, not "IMG_0001.JPG". Leading dots are fine as long as the
    // name isn't just "." or "..", and an embedded null character is refused too.
    const Case cases[] = {
        {QStringLiteral("IMG_0001.JPG"), QStringLiteral("IMG_0001.JPG")},
        {QStringLiteral(".hidden"), QStringLiteral(".hidden")},
        {QStringLiteral("café 東京.jpg"), QStringLiteral("café 東京.jpg")},
        {QString(), std::nullopt},
        {QStringLiteral("."), std::nullopt},
        {QStringLiteral(".."), std::nullopt},
        {QStringLiteral("../../.bashrc"), std::nullopt},
        {QStringLiteral("/etc/passwd"), std::nullopt},
        {QStringLiteral("DCIM/IMG_0001.JPG"), std::nullopt},
        {QStringLiteral("a") + QChar(0) + QStringLiteral("b"), std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(downloadFileName(c.deviceName), c.expected) << c.deviceName.toStdString();
}

TEST(CameraFileTypes, ListedByMimeTypeElseByExtension)
{
    struct Case {
        const char *name, *mimeType;
        bool listed, movie;
    };
    // A telling MIME type decides by itself. An empty, unknown or general binary type falls back
    // to the extension, so M2TS sent as application/octet-stream is still a movie, while BIN
    // without a type stays unlisted.
    const Case cases[] = {
        {"IMG_0001.JPG", "image/jpeg", true, false},
        {"IMG_0001.CR3", "image/x-canon-cr3", true, false}, // raws by their own types
        {"IMG_0001.DNG", "image/x-raw", true, false},
        {"IMG_0001.HEIC", "image/heif", true, false},
        {"MVI_0001.MP4", "video/mp4", true, true},
        {"MVI_0001.MOV", "", true, true},           // no type: the tables decide
        {"IMG_0001.JPG", "unknown/unknown", true, false},
        {"IMG_0001.HEIC", "application/x-unknown", true, false}, // a format the driver has no type for
        {"CLIP0001.M2TS", "application/octet-stream", true, true},
        {"VOICE001.WAV", "audio/x-wav", false, false},
        {"MISC.TXT", "text/plain", false, false},
        {"DATA.BIN", "", false, false},
    };
    for (const Case &c : cases) {
        // Only the name and type vary between rows; the folder and the size of 1 are fillers.
        const CameraFile file{QStringLiteral("/DCIM"), QString::fromLatin1(c.name), QString::fromLatin1(c.mimeType), 1};
        EXPECT_EQ(isListedCameraFile(file), c.listed) << c.name << " " << c.mimeType;
        // The movie question is asked only of listed files, so the movie column of the unlisted
        // rows has no effect.
        if (c.listed) {
            EXPECT_EQ(isMovieCameraFile(file), c.movie) << c.name << " " << c.mimeType;
        }
    }
}

TEST(CameraErrors, ADeviceHeldByAnotherProgramSaysSo)
{
    // Three different results can mean that another program holds the device, and each text has to
    // name gvfs so that the user knows where to look.
    for (int result : {GP_ERROR_IO_USB_CLAIM, GP_ERROR_IO_LOCK, GP_ERROR_CAMERA_BUSY})
        EXPECT_TRUE(GphotoCameraDevices::describeResult(result).contains(QStringLiteral("gvfs"))) << result;
    const QString context = QStringLiteral("Could not claim interface 0 (Device or resource busy).");
    // The driver's own context is kept word for word at the end, after the general explanation.
    EXPECT_TRUE(GphotoCameraDevices::describeResult(GP_ERROR_IO_USB_CLAIM, context).endsWith(context));
    // An unrelated failure must not carry the gvfs hint, which would send the user after the wrong
    // cause.
    EXPECT_FALSE(GphotoCameraDevices::describeResult(GP_ERROR_FILE_NOT_FOUND).contains(QStringLiteral("gvfs")));
}

} // namespace
} // namespace tagmoor
