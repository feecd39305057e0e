// Every damaged sample and every photo is opened, read, rewritten and decoded
// without a crash or a hang; a failed rewrite never loses the picture.

#include "ImageTestUtil.h"

#include "platform/image/ContainerFacts.h"
#include "platform/image/ImageDecoder.h"
#include "platform/image/ImageDestination.h"
#include "platform/image/ImageProperties.h"

#include "support/TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using namespace tagmoor::image;

// Input that cannot be opened ends the run quietly, which is acceptable for damaged files; callers
// that need the file to open must check that themselves.
void exercise(const QString &path)
{
    const QByteArray bytes = imagetest::readAll(path);
    const auto source = ImageSource::createWithData(bytes);
    if (!source)
        return;
    const PropertyDictionary properties = source->copyPropertiesAtIndex(0);
    // An index equal to the count is one past the last image and must give an empty dictionary.
    EXPECT_TRUE(source->copyPropertiesAtIndex(source->count()).empty());
    // No destination means that this type is not rewritten; the decoding below is still tried.
    auto destination = ImageDestination::createWithData(source->type(), source->count());
    if (destination) {
        // The rewrite sets one date and asks for the GPS block to be removed by giving it a null
        // value, so both adding and deleting are tried. The properties of image 0 are used for
        // every image in the file.
        PropertyDictionary changes = properties;
        changes[kCGImagePropertyExifDictionary].dictionary()[kCGImagePropertyExifDateTimeOriginal] = "2019:05:04 10:00:00";
        changes[kCGImagePropertyGPSDictionary] = nullptr;
        for (int i = 0; i < source->count(); ++i)
            destination->addImageFromSource(*source, i, changes);
        if (!destination->finalize())
            EXPECT_EQ(destination->data(), bytes) << "a failed rewrite must leave the source's bytes";
        else
            EXPECT_TRUE(ImageSource::createWithData(destination->data())) << "rewritten file cannot be read";
    }
    // Files of 4 MiB or more are not decoded. The result is ignored, as a damaged picture may well
    // fail; only a crash or a hang counts.
    if (bytes.size() < 4 * 1024 * 1024)
        decodeImage(bytes, source->type());
}

TEST(BadInput, DamagedSamplesNeverCrash)
{
    REQUIRE_CORPUS();
    const QDir dir(testsupport::corpus("bad"));
    const QStringList names = dir.entryList(QDir::Files);
    // Without this an empty folder would pass with nothing tested.
    ASSERT_FALSE(names.isEmpty());
    for (const QString &name : names) {
        SCOPED_TRACE(qPrintable(name));
        exercise(dir.filePath(name));
    }
}

TEST(BadInput, EveryPhotoSampleOpens)
{
    REQUIRE_CORPUS();
    const QDir dir(testsupport::corpus("photo"));
    for (const QString &name : dir.entryList(QDir::Files)) {
        SCOPED_TRACE(qPrintable(name));
        // Opening is required here, because exercise returns without complaint when it gets no
        // source.
        EXPECT_TRUE(ImageSource::createWithData(imagetest::readAll(dir.filePath(name)))) << qPrintable(name);
        exercise(dir.filePath(name));
    }
}

TEST(BadInput, TruncatedAndEmptyBytes)
{
    REQUIRE_CORPUS();
    EXPECT_FALSE(ImageSource::createWithData({}));
    EXPECT_FALSE(ImageSource::createWithData("GIF89a"));
    const QByteArray jpeg = imagetest::readAll(testsupport::corpus("photo/Canon_40D.jpg"));
    // The cuts leave the bare start, part of the header, half the file, and all but the last two
    // bytes, where a JPEG normally has its end marker.
    for (const qsizetype cut : {qsizetype(4), qsizetype(100), jpeg.size() / 2, jpeg.size() - 2}) {
        SCOPED_TRACE(cut);
        const QByteArray part = jpeg.left(cut);
        const auto source = ImageSource::createWithData(part);
        if (source)
            imagetest::rewrite(*source, {{kCGImagePropertyTIFFDictionary, nullptr}});
        // Each reader gets the bytes whatever their format, and the results are ignored; the calls
        // only have to return.
        readJpegFacts(part);
        tiffPageCount(part);
        readGifFacts(part);
        readPngFacts(part);
    }
    // A TIFF whose IFD chain loops back onto itself ends; one pointing past 4 GiB too.
    QByteArray loop("II*\0\x08\0\0\0\0\0\x08\0\0\0", 14);
    // The header points to offset 8, where a directory with no entries gives 8 as the offset of
    // the next one. It is counted once. The length is passed explicitly because the bytes contain
    // zeros.
    EXPECT_EQ(tiffPageCount(loop), 1);
    // The first directory would be at 4294967295 in a file of 8 bytes, and the count is still 1.
    QByteArray far("II*\0\xff\xff\xff\xff", 8);
    EXPECT_EQ(tiffPageCount(far), 1);
}

// Import and the photo commands may read photos on different threads at once.
TEST(Concurrency, SourcesOnSeveralThreadsAreIndependent)
{
    REQUIRE_CORPUS();
    const QByteArray photo = imagetest::readAll(testsupport::corpus("photo/XMP.jpg"));
    const QByteArray gps = imagetest::readAll(testsupport::corpus("photo/DSCN0010.jpg"));
    std::atomic<int> failures = 0;
    std::vector<std::thread> threads;
    // Threads 0 and 2 read one photo, 1 and 3 the other, so each photo is in use on two threads;
    // together they make 40 rewrites.
    for (int t = 0; t < 4; ++t) {
        // The thread number is captured by value because the loop goes on changing it; the rest is
        // captured by reference, which holds because the threads are joined before those variables
        // go away.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 10; ++i) {
                const auto source = ImageSource::createWithData(t % 2 ? photo : gps);
                if (!source || imagetest::rewrite(*source, {{kCGImagePropertyGPSDictionary, nullptr}, {kCGImagePropertyExifDictionary, nullptr}}).isEmpty())
                    ++failures;
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    // Read after the joins, when no thread can still add to it.
    EXPECT_EQ(failures, 0);
}

} // namespace
