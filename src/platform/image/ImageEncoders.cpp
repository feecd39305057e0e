/*
 * Encodes a QImage into file bytes held in memory. JPEG and TIFF share one path through Qt's image
 * writer, while PNG drives libpng directly, with callbacks that append to a byte array and report
 * errors by a long jump back into the encoder. A type identifier can pick the encoder, and writing
 * to disk is handed on to writeSplicedFile. Null images and failed encodings both come back as
 * empty bytes.
 */
#include "platform/image/ImageEncoders.h"

#include "platform/Log.h"
#include "platform/image/ImageTypes.h"
#include "platform/image/SplicedFile.h"

#include <QBuffer>
#include <QImageWriter>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <png.h>

#include <cmath>
#include <csetjmp>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace tagmoor::image {

namespace {

// A negative quality leaves the writer's default in place, as encodeTiff relies on. The format
// must be the lower-case "tiff" to get the compression.
QByteArray writeWithQt(const QImage &image, const char *format, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (quality >= 0)
        writer.setQuality(quality);
    if (qstrcmp(format, "tiff") == 0)
        writer.setCompression(1); // LZW
    // Text keys of the image would end up as comments: write pixels only.
    QImage plain = image;
    // textKeys() returns its own list, so changing the texts does not disturb the loop, and plain
    // detaches on the first change, so the caller's image keeps its texts.
    for (const QString &key : plain.textKeys())
        plain.setText(key, QString());
    if (!writer.write(plain)) {
        qCWarning(lcImage) << "encoding" << format << "failed:" << writer.errorString();
        return {};
    }
    return bytes;
}

// The io pointer is the byte array encodePng registered with png_set_write_fn, so it must outlive
// the write struct's last call.
void pngWrite(png_structp png, png_bytep data, png_size_t length)
{
    auto *out = static_cast<QByteArray *>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char *>(data), qsizetype(length));
}

// Memory needs no flushing, but a null pointer would make libpng install its default, which treats
// the io pointer as a FILE.
void pngFlush(png_structp) {}

// libpng requires that an error handler does not return; the jump lands in encodePng's setjmp
// branch.
void pngError(png_structp png, png_const_charp message)
{
    qCWarning(lcImage) << "libpng:" << message;
    png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp message)
{
    qCDebug(lcImage) << "libpng:" << message;
}

} // namespace

QByteArray encodeJpeg(const QImage &image, double quality)
{
    if (image.isNull())
        return {};
    // Clamped first, then scaled to Qt's range: 0.9 gives 90, and 1.7 gives 100.
    const int q = int(std::lround(std::clamp(quality, 0.0, 1.0) * 100.0));
    QImage rgb = image.hasAlphaChannel() ? image.convertToFormat(QImage::Format_RGB32) : image;
    return writeWithQt(rgb, "jpeg", q);
}

QByteArray encodeTiff(const QImage &image)
{
    if (image.isNull())
        return {};
    return writeWithQt(image, "tiff", -1);
}

QByteArray encodePng(const QImage &image, std::optional<double> gamma)
{
    if (image.isNull())
        return {};
    const bool alpha = image.hasAlphaChannel();
    // Both layouts hold 8 bits per channel, matching the depth and colour type passed to
    // png_set_IHDR below.
    const QImage rgba = image.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    QByteArray out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    if (!png)
        return {};
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return {};
    }
    // Errors raised later return here. png and info were assigned before setjmp and are unchanged
    // since, so both are still valid to destroy, and the partial output is dropped.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, pngWrite, pngFlush);
    png_set_IHDR(png, info, png_uint_32(rgba.width()), png_uint_32(rgba.height()), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Zero, negative, infinite and NaN gammas leave the chunk out. It must be set before
    // png_write_info, which writes it.
    if (gamma && *gamma > 0 && std::isfinite(*gamma))
        png_set_gAMA(png, info, *gamma);
    png_write_info(png, info);
    // Rows are fetched one by one because QImage pads them to 4 bytes: 5 RGB pixels take 15 bytes
    // in a 16-byte line.
    for (int y = 0; y < rgba.height(); ++y)
        png_write_row(png, const_cast<png_bytep>(rgba.constScanLine(y)));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Quality reaches only the JPEG encoder. An unsupported type returns empty bytes, just as a failed
// encoding does.
QByteArray encodeAs(const QImage &image, const QString &type, double quality)
{
    if (type == ImageType::Jpeg)
        return encodeJpeg(image, quality);
    if (type == ImageType::Png)
        return encodePng(image);
    if (type == ImageType::Tiff)
        return encodeTiff(image);
    return {};
}

bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    return writeSplicedFile(path, bytes, {}, nullptr, error);
}

} // namespace tagmoor::image
