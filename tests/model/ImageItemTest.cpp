/*
 * Checks the record kept for one media file: its defaults, its accessors, and the values it
 * derives for an image browser. The isAbsent overloads define what unset means for each field
 * type, and the first test applies them to the field list through a macro. The representation type
 * follows fileType, while the browser's identity follows filePath. Records are handed around as
 * shared pointers, so an edit through one list shows in another.
 */
#include "model/IKImageItem.h"

#include <gtest/gtest.h>

using namespace tagmoor;

namespace {

// A fresh record's value of one field is absent, or 0 for numbers.
::testing::AssertionResult isAbsent(const char* name, const QString& v)
{
    // This text field starts out set, to "Image", so null would be wrong for it.
    if (name == QLatin1String("fileType"))
        return v == QLatin1String("Image") ? ::testing::AssertionSuccess()
                                           : ::testing::AssertionFailure() << "fileType is " << v.toStdString();
    // The test is isNull, not isEmpty: an empty text counts as set.
    return v.isNull() ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << name << " is set";
}
::testing::AssertionResult isAbsent(const char* name, const QDateTime& v)
{
    return v.isValid() ? ::testing::AssertionFailure() << name << " is set" : ::testing::AssertionSuccess();
}
::testing::AssertionResult isAbsent(const char* name, const QImage& v)
{
    return v.isNull() ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << name << " is set";
}
::testing::AssertionResult isAbsent(const char* name, CameraDeviceItem* v)
{
    return v ? ::testing::AssertionFailure() << name << " is set" : ::testing::AssertionSuccess();
}
::testing::AssertionResult isAbsent(const char* name, double v)
{
    return v == 0 ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << name << " is " << v;
}
::testing::AssertionResult isAbsent(const char* name, int v)
{
    return v == 0 ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << name << " is " << v;
}

} // namespace

TEST(ImageItem, FreshRecordHasOnlyTheImageKind)
{
    const IKImageItem item;
// The field list macro expands this once per field. #name supplies the text isAbsent needs for its
// fileType exception and messages, while the getter's return type picks the overload: a field
// called fileTitle would become EXPECT_TRUE(isAbsent("fileTitle", item.fileTitle())). The setter
// argument is unused here.
#define CHECK_FIELD(Type, name, setter) EXPECT_TRUE(isAbsent(#name, item.name()));
    TAGMOOR_IKIMAGEITEM_FIELDS(CHECK_FIELD)
#undef CHECK_FIELD
    EXPECT_EQ(item.imageRepresentationType(), IKImageBrowserPathRepresentationType);
}

TEST(ImageItem, AbsentAndEmptyTextsDiffer)
{
    IKImageItem item;
    // QLatin1String("") converts to an empty but non-null QString, whereas QString() is null.
    item.setFileTitle(QLatin1String(""));
    EXPECT_FALSE(item.fileTitle().isNull());
    EXPECT_TRUE(item.fileTitle().isEmpty());
    item.setFileTitle(QString());
    EXPECT_TRUE(item.fileTitle().isNull());
}

// A setter is named set plus the field name with its first letter in upper case; the getter is the
// field name itself, so AtitudeFormat keeps its capital there.
TEST(ImageItem, AccessorsFollowTheNamingRule)
{
    IKImageItem item;
    item.setFileAblumName(QStringLiteral("Album"));
    item.setFilepixHeigh(1080);
    item.setAtitudeFormat(QStringLiteral("-"));
    item.setFileduration(12.5);
    const QDateTime when(QDate(2019, 5, 4), QTime(10, 20, 30));
    item.setShootDate(when);
    QImage art(4, 4, QImage::Format_RGB32);
    item.setFileImage(art);
    // This is the address of a stack object, so the record must not take ownership of the pointer.
    auto* camera = reinterpret_cast<CameraDeviceItem*>(&item); // never dereferenced
    item.setCameraItem(camera);

    EXPECT_EQ(item.fileAblumName(), QStringLiteral("Album"));
    EXPECT_EQ(item.filepixHeigh(), 1080);
    EXPECT_EQ(item.AtitudeFormat(), QStringLiteral("-"));
    EXPECT_DOUBLE_EQ(item.fileduration(), 12.5);
    EXPECT_EQ(item.shootDate(), when);
    EXPECT_EQ(item.fileImage().size(), QSize(4, 4));
    EXPECT_EQ(item.cameraItem(), camera);
}

TEST(ImageItem, RepresentationTypeFollowsTheKindText)
{
    struct Case {
        const char* fileType;
        ImageRepresentationType expected;
    };
    // The kind text is matched whole and with case: "movie" gets the same type as an unknown or
    // empty text.
    const Case cases[] = {
        {"Image", IKImageBrowserPathRepresentationType},
        {"Movie", IKImageBrowserQTMoviePathRepresentationType},
        {"Audio", IKImageBrowserQuickLookPathRepresentationType},
        // An index kind text replaces "Movie": the preview type, not the movie one.
        {"MPEG-4 video", IKImageBrowserQuickLookPathRepresentationType},
        {"movie", IKImageBrowserQuickLookPathRepresentationType},
        {"", IKImageBrowserQuickLookPathRepresentationType},
    };
    for (const Case& c : cases) {
        IKImageItem item;
        item.setFileType(QString::fromUtf8(c.fileType));
        EXPECT_EQ(item.imageRepresentationType(), c.expected) << c.fileType;
    }
}

TEST(ImageItem, BrowserIdentityIsThePath)
{
    IKImageItem a, b;
    a.setFilePath(QStringLiteral("/media/clip.mov"));
    a.setFileName(QStringLiteral("clip.mov"));
    b.setFilePath(QStringLiteral("/media/clip.mov"));
    b.setFileName(QStringLiteral("other name"));
    EXPECT_EQ(a.imageUID(), b.imageUID());
    EXPECT_EQ(a.imageRepresentation(), QStringLiteral("/media/clip.mov"));
    EXPECT_EQ(a.imageTitle(), QStringLiteral("clip.mov"));
    EXPECT_EQ(b.imageTitle(), QStringLiteral("other name"));
}

TEST(ImageItem, SharedRecordIsSeenByEveryList)
{
    const IKImageItemPtr item = makeImageItem();
    // Both vectors copy the pointer, not the record it refers to.
    std::vector<IKImageItemPtr> itemList{item}, mediaList{item};
    mediaList.front()->setFileTitle(QStringLiteral("Edited"));
    EXPECT_EQ(itemList.front()->fileTitle(), QStringLiteral("Edited"));
}
