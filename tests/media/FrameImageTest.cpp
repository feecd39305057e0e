// Decoded frames into QImages: row lengths that are no multiple of the
// scaler's block size (568 pixels of a phone video) must neither overrun the
// image (ASan catches it) nor shift the pixels.
#include "platform/media/FrameImage.h"

#include <gtest/gtest.h>
#include <memory>

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

using namespace tagmoor::media;

namespace {
struct FrameFreer {
    // av_frame_free takes the address of a pointer and nulls it; here that is only the parameter's
    // copy.
    void operator()(AVFrame *f) const { av_frame_free(&f); }
};
struct ScaleFreer {
    void operator()(SwsContext *s) const { sws_freeContext(s); }
};

// A grey yuv420p frame with a white first column.
std::unique_ptr<AVFrame, FrameFreer> greyFrame(int width, int height)
{
    std::unique_ptr<AVFrame, FrameFreer> f(av_frame_alloc());
    f->format = AV_PIX_FMT_YUV420P;
    f->width = width;
    f->height = height;
    // The buffer is sized from format, width and height, so these must be set first.
    if (av_frame_get_buffer(f.get(), 0) < 0)
        return nullptr;
    for (int plane = 0; plane < 3; ++plane) {
        // Chroma planes have half the rows, rounded up: 33 rows of luma need 17.
        const int rows = plane == 0 ? height : (height + 1) / 2;
        for (int y = 0; y < rows; ++y)
            memset(f->data[plane] + y * f->linesize[plane], plane == 0 ? 128 : 128, size_t(f->linesize[plane]));
    }
    // 235 is white in limited-range luma; only the first column gets it, so a sideways shift is
    // visible.
    for (int y = 0; y < height; ++y)
        f->data[0][y * f->linesize[0]] = 235;
    return f;
}
} // namespace

TEST(FrameImage, OddRowLengthsStayInsideTheImage)
{
    const struct {
        QImage::Format format;
        AVPixelFormat pixels;
    } formats[] = {{QImage::Format_RGB32, AV_PIX_FMT_RGB32}, {QImage::Format_RGB888, AV_PIX_FMT_RGB24}};
    for (const auto &fmt : formats) {
        for (const int width : {1, 3, 70, 568, 1366}) {
            SCOPED_TRACE(testing::Message() << "width " << width << " format " << fmt.format);
            const int height = 33;
            auto frame = greyFrame(width, height);
            ASSERT_TRUE(frame);
            // Source and target sizes are equal, so only the pixel format changes.
            std::unique_ptr<SwsContext, ScaleFreer> sws(sws_getContext(width, height, AV_PIX_FMT_YUV420P, width, height,
                                                                       fmt.pixels, SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT,
                                                                       nullptr, nullptr, nullptr));
            ASSERT_TRUE(sws);
            const QImage image = scaleFrameToImage(sws.get(), frame.get(), width, height, fmt.format);
            ASSERT_EQ(image.size(), QSize(width, height));
            EXPECT_EQ(image.format(), fmt.format);
            // The last row is checked because an error in the row length adds up from row to row.
            EXPECT_GT(qGray(image.pixel(0, height - 1)), 200);
            // At width 1 the last pixel is the white column itself.
            if (width > 2) {
                // Limited-range grey 128 becomes (128 - 16) * 255 / 219 = 130 in RGB.
                EXPECT_NEAR(qGray(image.pixel(width - 1, height - 1)), 130, 8);
                EXPECT_NEAR(qGray(image.pixel(width / 2, 0)), 130, 8);
            }
        }
    }
    // Without a scaler and a frame the result is a null image.
    EXPECT_TRUE(scaleFrameToImage(nullptr, nullptr, 4, 4, QImage::Format_RGB32).isNull());
}
