#pragma once
// Container type identifiers of image sources and destinations, and what each
// type allows.

#include <QByteArray>
#include <QString>

namespace tagmoor::image {

namespace ImageType {
inline const QString Jpeg = QStringLiteral("public.jpeg");
inline const QString Png = QStringLiteral("public.png");
inline const QString Tiff = QStringLiteral("public.tiff");
inline const QString Heic = QStringLiteral("public.heic");
inline const QString Heif = QStringLiteral("public.heif");
inline const QString Avif = QStringLiteral("public.avif");
inline const QString WebP = QStringLiteral("org.webmproject.webp");
inline const QString Gif = QStringLiteral("com.compuserve.gif");
inline const QString Bmp = QStringLiteral("com.microsoft.bmp");
inline const QString Jpeg2000 = QStringLiteral("public.jpeg-2000");
inline const QString Psd = QStringLiteral("com.adobe.photoshop-image");
inline const QString Tga = QStringLiteral("com.truevision.tga-image");
inline const QString Dng = QStringLiteral("com.adobe.raw-image");
inline const QString CanonCr2 = QStringLiteral("com.canon.cr2-raw-image");
inline const QString CanonCr3 = QStringLiteral("com.canon.cr3-raw-image");
inline const QString CanonCrw = QStringLiteral("com.canon.crw-raw-image");
inline const QString NikonNef = QStringLiteral("com.nikon.raw-image");
inline const QString SonyArw = QStringLiteral("com.sony.arw-raw-image");
inline const QString OlympusOrf = QStringLiteral("com.olympus.raw-image");
inline const QString PentaxPef = QStringLiteral("com.pentax.raw-image");
inline const QString FujiRaf = QStringLiteral("com.fuji.raw-image");
inline const QString PanasonicRw2 = QStringLiteral("com.panasonic.rw2-raw-image");
inline const QString MinoltaMrw = QStringLiteral("com.konicaminolta.raw-image");
inline const QString SamsungSrw = QStringLiteral("com.samsung.raw-image");
inline const QString PhaseOneIiq = QStringLiteral("com.phaseone.raw-image");
inline const QString SigmaX3f = QStringLiteral("com.sigma.raw-image");
inline const QString CameraRaw = QStringLiteral("public.camera-raw-image");
} // namespace ImageType

// True for the camera raw types (DNG included).
bool isRawType(const QString &type);
// True when metadata of this type can be rewritten in place, pixels untouched.
bool isWritableType(const QString &type);
// True when the type holds an ISO base media file (HEIC, HEIF, AVIF, CR3).
bool isBmffType(const QString &type);
// The raw family of a TIFF-based raw by its camera make ("NIKON CORPORATION" -> NEF).
QString rawTypeForMake(const QString &make);
// The type of an ISO base media file from its brands, empty if it is no still image.
QString bmffTypeFromBytes(const QByteArray &bytes);

} // namespace tagmoor::image
