#pragma once
// Encoding pixels into image files: JPEG at a quality, PNG with a gamma chunk, TIFF.
// Each returns the encoded bytes, or empty bytes on failure.

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

namespace tagmoor::image {

// JPEG, baseline (not progressive); quality from 0.0 (smallest) to 1.0 (best).
QByteArray encodeJpeg(const QImage &image, double quality);
// PNG through libpng, not interlaced; gamma, when given, is written as the gAMA chunk's
// file gamma (png_set_gAMA).
QByteArray encodePng(const QImage &image, std::optional<double> gamma = std::nullopt);
// TIFF (one page, LZW-compressed by Qt).
QByteArray encodeTiff(const QImage &image);
// Encodes into the type identifier's format (JPEG, PNG, TIFF); empty for other types.
QByteArray encodeAs(const QImage &image, const QString &type, double quality = 0.9);

// Writes bytes to path through a temporary file in its folder renamed into place.
bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *error = nullptr);

} // namespace tagmoor::image
