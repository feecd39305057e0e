#pragma once
// Exiv2 set-up and guarded access: the library is initialised once (BMFF support,
// XMP toolkit, log routed to lcImage) and every call into it catches all exceptions.

#include <QByteArray>
#include <QString>

#include <exiv2/exiv2.hpp>
#include <exiv2/webpimage.hpp>

#include <memory>

namespace tagmoor::image {

// Initialises Exiv2 once per process; safe to call from any thread.
void ensureExiv2();

// Opens bytes as an Exiv2 image with its metadata read, or nullptr (logged) when
// Exiv2 cannot parse them. The image reads the bytes in place (copying them on its
// first write): they must stay alive and unchanged while the image lives.
std::unique_ptr<Exiv2::Image> openExiv2(const QByteArray &bytes, QString *error = nullptr);

// Parses an XMP packet into the image's XMP data (replacing it); false if malformed.
bool decodeXmpInto(Exiv2::Image &image, const QByteArray &packet);

// The whole content of the image's I/O after writeMetadata.
QByteArray exiv2Bytes(Exiv2::Image &image);

QString fromStd(const std::string &text);

} // namespace tagmoor::image
