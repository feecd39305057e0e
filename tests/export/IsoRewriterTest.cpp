#include "export/ExportTestSupport.h"
#include "platform/export/IsoRewriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tagmoor::media;
using namespace exporttest;

namespace {

MetadataItem item(const QString &space, const QString &key, const QVariant &value, const QString &dataType = {})
{
    MetadataItem i;
    i.keySpace = space;
    i.key = key;
    i.value = value;
    i.dataType = dataType;
    return i;
}

QString touch(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    return path;
}

} // namespace

TEST(IsoRewriter, WritesTitleAndKeepsStreams)
{
    QTemporaryDir dir;
    const QString src = testsupport::makeClip(dir.filePath("src.mp4"));
    ASSERT_FALSE(src.isEmpty());
    const QString out = touch(dir.filePath("out.mov"));
    IsoRewriteOptions o;
    o.type = OutputFileType::QuickTimeMovie;
    o.metadata = {item("itsk", "%A9nam", QStringLiteral("Café – 東京"))};
    const IsoRewriteResult r = rewriteIsoFile(src, out, o);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(streamChecksums(src), streamChecksums(out));
    const QJsonObject tags = testsupport::exiftool(out);
    EXPECT_EQ(exifValue(tags, "Title"), QStringLiteral("Café – 東京"));
    EXPECT_EQ(exifValue(tags, "MajorBrand"), QStringLiteral("Apple QuickTime (.MOV/QT)"));
}
