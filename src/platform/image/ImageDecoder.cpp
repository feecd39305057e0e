#include "platform/image/ImageDecoder.h"

#include "platform/Log.h"
#include "platform/image/ImageTypes.h"

#include <QBuffer>
#include <QImageReader>

#include <libheif/heif.h>
#include <libraw.h>

#include <memory>

namespace tagmoor::image {

namespace {

constexpr qint64 kMaxPixels = 400LL * 1000 * 1000; // refuse absurd sizes from headers

struct HeifContext {
    heif_context *ctx = heif_context_alloc();
    ~HeifContext() { heif_context_free(ctx); }
};

bool openHeif(HeifContext &context, const QByteArray &bytes)
{
    if (!context.ctx)
        return false;
    const heif_error err = heif_context_read_from_memory_without_copy(context.ctx, bytes.constData(),
                                                                      std::size_t(bytes.size()), nullptr);
    return err.code == heif_error_Ok;
}

DecodedImage decodeHeif(const QByteArray &bytes, int index)
{
    HeifContext context;
    if (!openHeif(context, bytes))
        return {{}, QStringLiteral("libheif cannot read the file")};
    const int count = heif_context_get_number_of_top_level_images(context.ctx);
    if (index < 0 || index >= count)
        return {{}, QStringLiteral("no image %1").arg(index)};
    std::vector<heif_item_id> ids(static_cast<std::size_t>(count));
    heif_context_get_list_of_top_level_image_IDs(context.ctx, ids.data(), count);
    heif_image_handle *handle = nullptr;
    if (heif_context_get_image_handle(context.ctx, ids[std::size_t(index)], &handle).code != heif_error_Ok)
        return {{}, QStringLiteral("libheif: no image handle")};
    std::unique_ptr<heif_image_handle, void (*)(const heif_image_handle *)> handleGuard(handle, heif_image_handle_release);
    heif_image *decoded = nullptr;
    if (heif_decode_image(handle, &decoded, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr).code != heif_error_Ok)
        return {{}, QStringLiteral("libheif cannot decode the image")};
    std::unique_ptr<heif_image, void (*)(const heif_image *)> imageGuard(decoded, heif_image_release);
    int stride = 0;
    const uint8_t *plane = heif_image_get_plane_readonly(decoded, heif_channel_interleaved, &stride);
    const int width = heif_image_get_width(decoded, heif_channel_interleaved);
    const int height = heif_image_get_height(decoded, heif_channel_interleaved);
    if (!plane || width <= 0 || height <= 0)
        return {{}, QStringLiteral("libheif gave no pixels")};
    QImage image(plane, width, height, stride, QImage::Format_RGBA8888);
    return {image.copy(), {}};
}

DecodedImage decodeRaw(const QByteArray &bytes)
{
    auto raw = std::make_unique<LibRaw>();
    int rc = raw->open_buffer(const_cast<char *>(bytes.constData()), std::size_t(bytes.size()));
    if (rc != LIBRAW_SUCCESS) {
        const QString reason = rc == LIBRAW_FILE_UNSUPPORTED ? QStringLiteral("unsupported camera or raw format")
                                                              : QString::fromUtf8(libraw_strerror(rc));
        return {{}, reason};
    }
    if (qint64(raw->imgdata.sizes.width) * raw->imgdata.sizes.height > kMaxPixels)
        return {{}, QStringLiteral("raw image too large")};
    raw->imgdata.params.output_bps = 16;
    raw->imgdata.params.use_camera_wb = 1;
    if ((rc = raw->unpack()) != LIBRAW_SUCCESS || (rc = raw->dcraw_process()) != LIBRAW_SUCCESS)
        return {{}, QStringLiteral("cannot decode raw data: %1").arg(QString::fromUtf8(libraw_strerror(rc)))};
    int err = 0;
    libraw_processed_image_t *processed = raw->dcraw_make_mem_image(&err);
    if (!processed)
        return {{}, QStringLiteral("cannot render raw data: %1").arg(QString::fromUtf8(libraw_strerror(err)))};
    std::unique_ptr<libraw_processed_image_t, void (*)(libraw_processed_image_t *)> guard(
        processed, [](libraw_processed_image_t *p) { LibRaw::dcraw_clear_mem(p); });
    if (processed->type != LIBRAW_IMAGE_BITMAP || processed->colors != 3
        || (processed->bits != 16 && processed->bits != 8))
        return {{}, QStringLiteral("unexpected raw rendering")};
    const int width = processed->width, height = processed->height;
    QImage image(width, height, processed->bits == 16 ? QImage::Format_RGBX64 : QImage::Format_RGB888);
    if (image.isNull())
        return {{}, QStringLiteral("out of memory")};
    if (processed->bits == 16) {
        const auto *src = reinterpret_cast<const quint16 *>(processed->data);
        for (int y = 0; y < height; ++y) {
            auto *line = reinterpret_cast<QRgba64 *>(image.scanLine(y));
            for (int x = 0; x < width; ++x) {
                const quint16 *p = src + (std::size_t(y) * width + x) * 3;
                line[x] = QRgba64::fromRgba64(p[0], p[1], p[2], 0xffff);
            }
        }
    } else {
        for (int y = 0; y < height; ++y)
            memcpy(image.scanLine(y), processed->data + std::size_t(y) * width * 3, std::size_t(width) * 3);
    }
    return {image, {}};
}

} // namespace

int heifImageCount(const QByteArray &bytes)
{
    HeifContext context;
    if (!openHeif(context, bytes))
        return 0;
    return heif_context_get_number_of_top_level_images(context.ctx);
}

QSize headerPixelSize(const QByteArray &bytes, const QString &type)
{
    if (isBmffType(type) && type != ImageType::CanonCr3) {
        HeifContext context;
        if (!openHeif(context, bytes))
            return {};
        heif_image_handle *handle = nullptr;
        if (heif_context_get_primary_image_handle(context.ctx, &handle).code != heif_error_Ok)
            return {};
        // The stored size (before rotation), as the orientation tag describes it.
        const QSize size(heif_image_handle_get_ispe_width(handle), heif_image_handle_get_ispe_height(handle));
        heif_image_handle_release(handle);
        return size;
    }
    if (isRawType(type)) {
        auto raw = std::make_unique<LibRaw>();
        if (raw->open_buffer(const_cast<char *>(bytes.constData()), std::size_t(bytes.size())) != LIBRAW_SUCCESS)
            return {};
        const auto &sizes = raw->imgdata.sizes;
        const bool turned = sizes.flip == 5 || sizes.flip == 6;
        return turned ? QSize(sizes.iheight, sizes.iwidth) : QSize(sizes.iwidth, sizes.iheight);
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return reader.size();
}

DecodedImage decodeImage(const QByteArray &bytes, const QString &type, int index)
{
    try {
        if (isBmffType(type) && type != ImageType::CanonCr3)
            return decodeHeif(bytes, index);
        if (isRawType(type))
            return decodeRaw(bytes);
    } catch (const std::exception &e) {
        return {{}, QString::fromUtf8(e.what())};
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > kMaxPixels)
        return {{}, QStringLiteral("image too large")};
    if (index > 0 && !reader.jumpToImage(index))
        return {{}, QStringLiteral("no image %1").arg(index)};
    QImage image = reader.read();
    if (image.isNull())
        return {{}, reader.errorString()};
    return {image, {}};
}

} // namespace tagmoor::image
