// The in-place Exif editor on hostile TIFF layouts (found by fuzz_jpeg_head): a text
// whose bytes another tag or table also reads goes into a copy of its IFD, and a
// pointer readers would not follow leaves the edit to the Exiv2 rewrite. exiftool
// judges the edited heads.

#include "ImageTestUtil.h"

#include "platform/image/ExifInPlace.h"
#include "platform/image/JpegHead.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace tagmoor::image;

const QByteArray kOldDate("2001:01:01 00:00:00\0", 20);
const QByteArray kNewDate("2019:05:04 10:00:00\0", 20);

// A little-endian TIFF block of size bytes, header naming IFD0 at 8.
struct Tiff {
    QByteArray b;
    explicit Tiff(int size) : b(size, '\0') { b.replace(0, 8, QByteArray("II*\0\x08\0\0\0", 8)); }
    void put16(int at, quint16 v) { b[at] = char(v), b[at + 1] = char(v >> 8); }
    void put32(int at, quint32 v) { put16(at, quint16(v)), put16(at + 2, quint16(v >> 16)); }
    void entry(int at, quint16 tag, quint16 type, quint32 count, quint32 value)
    {
        put16(at, tag), put16(at + 2, type), put32(at + 4, count), put32(at + 8, value);
    }
    QByteArray head() const // SOI and the Exif APP1
    {
        QByteArray segment = QByteArray("\xFF\xE1\0\0Exif\0\0", 10) + b;
        segment[2] = char((segment.size() - 2) >> 8);
        segment[3] = char(segment.size() - 2);
        return QByteArray("\xFF\xD8", 2) + segment;
    }
};

// IFD0 at 8 with the Exif pointer (of pointerType) to an Exif IFD at 26 holding
// DateTimeOriginal; its value at dateAt (44 when it has a place of its own).
Tiff exifDate(quint16 pointerType, quint32 dateAt)
{
    Tiff t(64);
    t.put16(8, 1);
    t.entry(10, 0x8769, pointerType, 1, 26);
    t.put16(26, 1);
    t.entry(28, 0x9003, 2, 20, dateAt);
    t.b.replace(44, 20, kOldDate);
    return t;
}

// IFD0's DateTime and the Exif IFD's DateTimeOriginal stored in the same 20 bytes.
Tiff sharedValue()
{
    Tiff t(76);
    t.put16(8, 2);
    t.entry(10, 0x0132, 2, 20, 56);
    t.entry(22, 0x8769, 4, 1, 38);
    t.put16(38, 1);
    t.entry(40, 0x9003, 2, 20, 56);
    t.b.replace(56, 20, kOldDate);
    return t;
}

TEST(ExifInPlace, SameLengthDateIsWrittenOverTheOld)
{
    QByteArray head = exifDate(4, 44).head();
    const QByteArray before = head;
    ASSERT_TRUE(applyExifTextEdits(head, {{1, 0x9003, kNewDate}}));
    EXPECT_EQ(head.size(), before.size());
    EXPECT_EQ(head.mid(12 + 44, 20), kNewDate);
    EXPECT_EQ(head.left(12 + 44), before.left(12 + 44));
}

TEST(ExifInPlace, PointerReadersDoNotFollowLeavesTheEdit)
{
    QByteArray head = exifDate(68, 44).head(); // an Exif pointer of unknown type 68
    const QByteArray before = head;
    EXPECT_FALSE(applyExifTextEdits(head, {{1, 0x9003, kNewDate}}));
    EXPECT_EQ(head, before);
}

TEST(ExifInPlace, SharedBytesAreNotWrittenInPlace)
{
    const struct {
        const char *name;
        Tiff tiff;
        const char *modifyDate; // IFD0's DateTime as exiftool reads it, if any
    } cases[] = {
        // Writing the date in place would change DateTime too.
        {"value shared by two tags", sharedValue(), "2001:01:01 00:00:00"},
        // The date's bytes are IFD0's table: writing them would drop the Exif pointer.
        {"value inside IFD0's table", exifDate(4, 8), nullptr},
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray head = c.tiff.head();
        ASSERT_TRUE(applyExifTextEdits(head, {{1, 0x9003, kNewDate}}));
        const QString path = dir.filePath(QString::fromUtf8(c.name) + QStringLiteral(".jpg"));
        ASSERT_TRUE(imagetest::writeFile(path, head + jpegStandInScan()));
        const QJsonObject tags = imagetest::exiftoolNumeric({path}).value(path);
        EXPECT_EQ(tags.value(QStringLiteral("ExifIFD:DateTimeOriginal")).toString(), QStringLiteral("2019:05:04 10:00:00"));
        if (c.modifyDate) {
            EXPECT_EQ(tags.value(QStringLiteral("IFD0:ModifyDate")).toString(), QString::fromUtf8(c.modifyDate));
        }
        EXPECT_FALSE(tags.contains(QStringLiteral("ExifTool:Warning"))) << tags.value(QStringLiteral("ExifTool:Warning")).toString().toStdString();
    }
}

} // namespace
