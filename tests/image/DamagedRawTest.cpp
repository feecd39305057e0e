#include "cli/PhotoPropertiesCommand.h"
#include "platform/image/ImageDecoder.h"
#include "platform/image/ImageTypes.h"

#include "support/TestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The trimmed Phase One sample with two bytes cleared: LibRaw's parser then
// loops (minutes) while looking for the pixel size.
QByteArray spinningPhaseOne()
{
    QFile file(testsupport::corpus(QStringLiteral("raw/PhaseOne.iiq")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    bytes[313] = 0;
    bytes[2416] = 0;
    return bytes;
}

TEST(DamagedRaw, APhaseOneParserLoopFailsTheFileWithAMessage)
{
    REQUIRE_CORPUS();
    const QByteArray bytes = spinningPhaseOne();
    ASSERT_EQ(bytes.size(), 3364);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("damaged.iiq"));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();

    // No time is asserted: a loop that is not stopped hangs the test instead.
    using tagmoor::image::decodeImage;
    EXPECT_FALSE(tagmoor::image::headerPixelSize(bytes, tagmoor::image::ImageType::PhaseOneIiq).isValid());
    const auto decoded = decodeImage(bytes, tagmoor::image::ImageType::PhaseOneIiq);
    EXPECT_TRUE(decoded.image.isNull());
    EXPECT_FALSE(decoded.error.isEmpty());

    // The command shows what the metadata layer has and goes on to the next file.
    QString text, errors;
    QTextStream stdOut(&text), stdErr(&errors);
    const QString good = testsupport::corpus(QStringLiteral("photo/DSCN0010.jpg"));
    tagmoor::cli::runPhotoPropertiesCommand({path, good}, false, stdOut, stdErr);
    stdOut.flush();
    EXPECT_TRUE(text.contains(QLatin1String("type: com.phaseone.raw-image"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("type: public.jpeg"))) << text.toStdString();

    // The intact sample still gives its size.
    QFile intact(testsupport::corpus(QStringLiteral("raw/PhaseOne.iiq")));
    ASSERT_TRUE(intact.open(QIODevice::ReadOnly));
    EXPECT_EQ(tagmoor::image::headerPixelSize(intact.readAll(), tagmoor::image::ImageType::PhaseOneIiq),
              QSize(7320, 5484));
}

} // namespace
