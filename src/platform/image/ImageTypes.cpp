/*
 * Sorts container types by identifier and derives an identifier where a file's outer format alone
 * does not settle it. The three predicates only compare strings, so they judge the identifier they
 * are given and not the file. The two derivations read evidence instead: the camera make for a raw
 * file, the brands of the ftyp box for an ISO base media file. No state is kept between calls.
 */
#include "platform/image/ImageTypes.h"

#include <QList>
#include <QtEndian>

namespace tagmoor::image {

bool isRawType(const QString &type)
{
    // The suffix covers every raw identifier in ImageTypes.h, the generic one included; a new raw
    // type without it needs its own comparison.
    return type == ImageType::Dng || type.endsWith(QLatin1String("raw-image"));
}

bool isWritableType(const QString &type)
{
    // Exiv2 rewrites these keeping every image's data; the other raw families,
    // HEIF, GIF and BMP are read-only (or lose data) there.
    return type == ImageType::Jpeg || type == ImageType::Png || type == ImageType::Tiff
        || type == ImageType::WebP || type == ImageType::Dng || type == ImageType::CanonCr2
        || type == ImageType::OlympusOrf || type == ImageType::Psd;
}

bool isBmffType(const QString &type)
{
    return type == ImageType::Heic || type == ImageType::Heif || type == ImageType::Avif
        || type == ImageType::CanonCr3;
}

QString rawTypeForMake(const QString &make)
{
    // Makes vary in case and padding, so "Nikon Corporation " must match like "NIKON"; only the
    // start is compared.
    const QString m = make.trimmed().toUpper();
    if (m.startsWith(QLatin1String("NIKON")))
        return ImageType::NikonNef;
    if (m.startsWith(QLatin1String("SONY")))
        return ImageType::SonyArw;
    if (m.startsWith(QLatin1String("PENTAX")) || m.startsWith(QLatin1String("RICOH")))
        return ImageType::PentaxPef;
    if (m.startsWith(QLatin1String("SAMSUNG")))
        return ImageType::SamsungSrw;
    if (m.startsWith(QLatin1String("PHASE ONE")) || m.startsWith(QLatin1String("LEAF")))
        return ImageType::PhaseOneIiq;
    if (m.startsWith(QLatin1String("CANON")))
        return ImageType::CanonCr2;
    if (m.startsWith(QLatin1String("OLYMPUS")) || m.startsWith(QLatin1String("OM DIGITAL")))
        return ImageType::OlympusOrf;
    return ImageType::CameraRaw;
}

QString bmffTypeFromBytes(const QByteArray &bytes)
{
    // ftyp box: size, "ftyp", major brand, minor version, compatible brands.
    if (bytes.size() < 16 || bytes.mid(4, 4) != "ftyp")
        return {};
    const quint32 size = qFromBigEndian<quint32>(bytes.constData());
    // A declared size below 16 leaves just the major brand to judge by. Size 24 reads two
    // compatible brands, at 16 and 20.
    const qsizetype end = qMin<qsizetype>(bytes.size(), size >= 16 ? qsizetype(size) : 16);
    QList<QByteArray> brands{bytes.mid(8, 4)};
    for (qsizetype at = 16; at + 4 <= end; at += 4)
        brands << bytes.mid(at, 4);
    // Specific brands go before general ones: a file with major brand "mif1" and compatible brand
    // "heic" is HEIC.
    if (brands.contains("crx "))
        return ImageType::CanonCr3;
    for (const QByteArray &brand : brands) {
        if (brand == "heic" || brand == "heix" || brand == "heim" || brand == "heis" || brand == "hevc")
            return ImageType::Heic;
    }
    if (brands.contains("avif") || brands.contains("avis"))
        return ImageType::Avif;
    if (brands.contains("mif1") || brands.contains("msf1"))
        return ImageType::Heif;
    return {};
}

} // namespace tagmoor::image
