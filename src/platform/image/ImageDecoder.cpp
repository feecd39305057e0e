/*
 * Turns image bytes into pixels or just a pixel size, choosing a decoder by the type string.
 * HEIF-like types go to libheif, raws (Canon CR3 is kept away from libheif) to LibRaw, and the
 * rest to QImageReader. The libheif functions share HeifContext, which ties the loaded library to
 * one context and frees it. LibRaw reads through BoundedRawStream, whose time and call limits
 * cover a whole open or decode, and rawFailure asks that stream why the work ended. Failures come
 * back as an error text, an invalid size or a count of 0.
 */
#include "platform/image/ImageDecoder.h"

#include "platform/Log.h"
#include "platform/image/HeifLibrary.h"
#include "platform/image/ImageTypes.h"

#include <QBuffer>
#include <QImageReader>

#include <libraw.h>

#include <algorithm>
#include <chrono>
#include <memory>

namespace tagmoor::image {

namespace {

// The checks use "greater than" on a 64-bit product: 20000 x 20000 is exactly 400,000,000 and
// passes, and large sides cannot overflow an int.
constexpr qint64 kMaxPixels = 400LL * 1000 * 1000; // refuse absurd sizes from headers

// A libheif context; heif null when the library cannot be loaded (why in error).
struct HeifContext {
    // The order of these members matters: initialisers run in declaration order, so error must
    // exist before heifLibrary writes to it, and heif must be set before ctx uses it.
    QString error;
    const HeifLibrary *heif = heifLibrary(&error);
    heif_context *ctx = heif ? heif->context_alloc() : nullptr;
    ~HeifContext()
    {
        if (ctx)
            heif->context_free(ctx);
    }
};

// Also covers a library that did not load, since ctx is null then. The context refers to bytes
// without copying them, so bytes must stay alive and unchanged as long as the context is used.
bool openHeif(HeifContext &context, const QByteArray &bytes)
{
    if (!context.ctx)
        return false;
    const heif_error err = context.heif->context_read_from_memory_without_copy(context.ctx, bytes.constData(),
                                                                               std::size_t(bytes.size()), nullptr);
    return err.code == heif_error_Ok;
}

DecodedImage decodeHeif(const QByteArray &bytes, int index)
{
    HeifContext context;
    if (!context.heif)
        return {{}, context.error};
    if (!openHeif(context, bytes))
        return {{}, QStringLiteral("libheif cannot read the file")};
    const HeifLibrary &heif = *context.heif;
    const int count = heif.context_get_number_of_top_level_images(context.ctx);
    // Checked before ids is indexed below; a file with no top-level images fails here even for
    // index 0.
    if (index < 0 || index >= count)
        return {{}, QStringLiteral("no image %1").arg(index)};
    std::vector<heif_item_id> ids(static_cast<std::size_t>(count));
    heif.context_get_list_of_top_level_image_IDs(context.ctx, ids.data(), count);
    heif_image_handle *handle = nullptr;
    if (heif.context_get_image_handle(context.ctx, ids[std::size_t(index)], &handle).code != heif_error_Ok)
        return {{}, QStringLiteral("libheif: no image handle")};
    // Both guards are declared after context, so the image and the handle are released before the
    // context is freed.
    std::unique_ptr<heif_image_handle, void (*)(const heif_image_handle *)> handleGuard(handle, heif.image_handle_release);
    heif_image *decoded = nullptr;
    if (heif.decode_image(handle, &decoded, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr).code != heif_error_Ok)
        return {{}, QStringLiteral("libheif cannot decode the image")};
    std::unique_ptr<heif_image, void (*)(const heif_image *)> imageGuard(decoded, heif.image_release);
    int stride = 0;
    const uint8_t *plane = heif.image_get_plane_readonly(decoded, heif_channel_interleaved, &stride);
    const int width = heif.image_get_width(decoded, heif_channel_interleaved);
    const int height = heif.image_get_height(decoded, heif_channel_interleaved);
    if (!plane || width <= 0 || height <= 0)
        return {{}, QStringLiteral("libheif gave no pixels")};
    QImage image(plane, width, height, stride, QImage::Format_RGBA8888);
    // The QImage above only wraps libheif's plane, which imageGuard releases on return; copy()
    // gives the result its own pixels.
    return {image.copy(), {}};
}

// LibRaw's parsers can spin for minutes on a damaged file. Its reads go
// through this stream, which stops the work past a time and a work bound;
// decoding is also stopped by the progress callback past the time bound.
class BoundedRawStream : public LibRaw_buffer_datastream
{
public:
    BoundedRawStream(const QByteArray &bytes, std::chrono::milliseconds limit)
        : LibRaw_buffer_datastream(const_cast<char *>(bytes.constData()), std::size_t(bytes.size()))
        , m_deadline(std::chrono::steady_clock::now() + limit)
        , m_callBudget(std::max<qint64>(qint64(1) << 20, qint64(bytes.size()) * 64))
    {
    }

    int read(void *ptr, size_t size, size_t count) override
    {
        spend();
        return LibRaw_buffer_datastream::read(ptr, size, count);
    }
    int seek(INT64 offset, int whence) override
    {
        spend();
        return LibRaw_buffer_datastream::seek(offset, whence);
    }
    int get_char() override
    {
        spend();
        return LibRaw_buffer_datastream::get_char();
    }
    char *gets(char *text, int size) override
    {
        spend();
        return LibRaw_buffer_datastream::gets(text, size);
    }
    int scanf_one(const char *format, void *value) override
    {
        spend();
        return LibRaw_buffer_datastream::scanf_one(format, value);
    }

    // Looks at the clock itself as well, because work that makes no reads never reaches spend().
    // m_stopped is needed for a budget that ran out before the deadline.
    bool overdue() const { return m_stopped || std::chrono::steady_clock::now() > m_deadline; }

private:
    // Runs before each overridden read. The budget is checked on each call but the clock just once
    // in 4096 calls, which keeps small reads cheap. The throw is what breaks out of a parser loop,
    // as a mere error return could be ignored.
    void spend()
    {
        if (--m_callBudget < 0 || ((++m_calls & 0xfff) == 0 && std::chrono::steady_clock::now() > m_deadline)) {
            m_stopped = true;
            throw LIBRAW_EXCEPTION_IO_CORRUPT;
        }
    }

    std::chrono::steady_clock::time_point m_deadline;
    qint64 m_callBudget;
    quint64 m_calls = 0;
    bool m_stopped = false;
};

// The short limit is for reading a size from the header, the long one for opening, unpacking and
// rendering together.
constexpr std::chrono::seconds kRawOpenLimit{5};
constexpr std::chrono::seconds kRawDecodeLimit{60};

// Opens bytes in raw (which reads through stream); LibRaw's code on failure.
int openRaw(LibRaw &raw, BoundedRawStream &stream)
{
    // The stream throws a LibRaw enum value, not a std::exception, so the handler in decodeImage
    // would not catch it; whatever leaves LibRaw here becomes an error code.
    try {
        return raw.open_datastream(&stream);
    } catch (...) {
        return LIBRAW_FILE_UNSUPPORTED;
    }
}

QString rawFailure(int rc, const BoundedRawStream &stream)
{
    // Asked first because rc does not tell a stopped read from an ordinary failure: an exception
    // in openRaw also gives LIBRAW_FILE_UNSUPPORTED.
    if (stream.overdue())
        return QStringLiteral("the raw file is damaged (reading it took too long)");
    return rc == LIBRAW_FILE_UNSUPPORTED ? QStringLiteral("unsupported camera or raw format")
                                         : QString::fromUtf8(libraw_strerror(rc));
}

// Runs LibRaw's steps in their required order: open, set parameters, unpack, process, then render
// to memory. Each step needs the one before it to have succeeded.
DecodedImage decodeRaw(const QByteArray &bytes)
{
    // Declared before raw so that it is destroyed after it: LibRaw holds pointers to the stream as
    // its data source and as the callback's argument.
    BoundedRawStream stream(bytes, kRawDecodeLimit);
    auto raw = std::make_unique<LibRaw>();
    raw->set_progress_handler([](void *data, LibRaw_progress, int, int) {
        // A non-zero return makes LibRaw cancel the current step.
        return static_cast<BoundedRawStream *>(data)->overdue() ? 1 : 0;
    }, &stream);
    int rc = openRaw(*raw, stream);
    if (rc != LIBRAW_SUCCESS)
        return {{}, rawFailure(rc, stream)};
    // The sizes are known once the file is open, so an oversized image is turned away before
    // unpack() allocates memory for it.
    if (qint64(raw->imgdata.sizes.width) * raw->imgdata.sizes.height > kMaxPixels)
        return {{}, QStringLiteral("raw image too large")};
    // These must be set before dcraw_process(), which reads them: 16 bits per sample and the white
    // balance stored by the camera.
    raw->imgdata.params.output_bps = 16;
    raw->imgdata.params.use_camera_wb = 1;
    try {
        if ((rc = raw->unpack()) == LIBRAW_SUCCESS)
            rc = raw->dcraw_process();
    } catch (...) {
        rc = LIBRAW_UNSPECIFIED_ERROR;
    }
    // A stop by the stream or the progress callback is reported as taking too long, whatever code
    // LibRaw returned for it.
    if (rc != LIBRAW_SUCCESS)
        return {{}, stream.overdue() ? rawFailure(rc, stream)
                                     : QStringLiteral("cannot decode raw data: %1").arg(QString::fromUtf8(libraw_strerror(rc)))};
    int err = 0;
    libraw_processed_image_t *processed = raw->dcraw_make_mem_image(&err);
    if (!processed)
        return {{}, QStringLiteral("cannot render raw data: %1").arg(QString::fromUtf8(libraw_strerror(err)))};
    // LibRaw allocated this block, so its own dcraw_clear_mem must free it, on the early returns
    // below too.
    std::unique_ptr<libraw_processed_image_t, void (*)(libraw_processed_image_t *)> guard(
        processed, [](libraw_processed_image_t *p) { LibRaw::dcraw_clear_mem(p); });
    // The copy loops below rely on this: three samples per pixel, each of 8 or 16 bits.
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
                // Source pixels are packed with no row padding. With width 100, the pixel at x 5,
                // y 2 starts at sample (2 * 100 + 5) * 3 = 615.
                const quint16 *p = src + (std::size_t(y) * width + x) * 3;
                line[x] = QRgba64::fromRgba64(p[0], p[1], p[2], 0xffff);
            }
        }
    } else {
        // Copied row by row because QImage pads its lines to 4 bytes: at width 5 a source row is
        // 15 bytes but a scan line takes 16.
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
    return context.heif->context_get_number_of_top_level_images(context.ctx);
}

// Reads no pixels, though a raw still has to be opened by LibRaw. An invalid size means the header
// could not be read or, with Qt, that the format does not tell its size.
QSize headerPixelSize(const QByteArray &bytes, const QString &type)
{
    if (isBmffType(type) && type != ImageType::CanonCr3) {
        HeifContext context;
        if (!openHeif(context, bytes))
            return {};
        heif_image_handle *handle = nullptr;
        const HeifLibrary &heif = *context.heif;
        if (heif.context_get_primary_image_handle(context.ctx, &handle).code != heif_error_Ok)
            return {};
        // The stored size (before rotation), as the orientation tag describes it.
        const QSize size(heif.image_handle_get_ispe_width(handle), heif.image_handle_get_ispe_height(handle));
        heif.image_handle_release(handle);
        return size;
    }
    if (isRawType(type)) {
        BoundedRawStream stream(bytes, kRawOpenLimit);
        auto raw = std::make_unique<LibRaw>();
        if (const int rc = openRaw(*raw, stream); rc != LIBRAW_SUCCESS) {
            qCWarning(lcImage) << "no pixel size from the raw data:" << rawFailure(rc, stream);
            return {};
        }
        const auto &sizes = raw->imgdata.sizes;
        // For these two flip values the sides are swapped: iwidth 4000 and iheight 6000 give 6000
        // x 4000.
        const bool turned = sizes.flip == 5 || sizes.flip == 6;
        return turned ? QSize(sizes.iheight, sizes.iwidth) : QSize(sizes.iwidth, sizes.iheight);
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return reader.size();
}

// index selects an image for libheif and Qt; a raw gives its one rendering whatever the index.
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
    // Keeps the pixels as stored, without applying the orientation tag.
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    // Checked before read() allocates the image. A format that reports no size in advance skips
    // this check.
    if (size.isValid() && qint64(size.width()) * size.height() > kMaxPixels)
        return {{}, QStringLiteral("image too large")};
    // Index 0 needs no jump, so formats without support for jumping still decode.
    if (index > 0 && !reader.jumpToImage(index))
        return {{}, QStringLiteral("no image %1").arg(index)};
    QImage image = reader.read();
    if (image.isNull())
        return {{}, reader.errorString()};
    return {image, {}};
}

} // namespace tagmoor::image
