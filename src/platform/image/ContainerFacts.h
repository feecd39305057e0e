#pragma once
// Facts that Exiv2 does not give, read straight from the container bytes with
// bounds checks: JPEG frame and JFIF header, PNG header chunks, GIF frames, TIFF pages.

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <functional>
#include <optional>

namespace tagmoor::image {

struct JpegFacts {
    int width = 0;
    int height = 0;
    int components = 0;
    int bitsPerSample = 8;
    bool progressive = false;
    bool hasJfif = false;
    int jfifMajor = 1;
    int jfifMinor = 1;
    int densityUnit = 0; // 0 none, 1 dots per inch, 2 dots per cm
    int xDensity = 0;
    int yDensity = 0;
    qsizetype scanOffset = -1; // offset of the first SOS marker, -1 if none
};
std::optional<JpegFacts> readJpegFacts(const QByteArray &bytes);

struct PngFacts {
    int width = 0;
    int height = 0;
    int bitDepth = 0;
    int colorType = 0;
    int interlace = 0;
    bool hasTransparency = false;
    std::optional<double> gamma;
    std::optional<int> srgbIntent;
    std::optional<std::uint32_t> xPixelsPerMeter;
    std::optional<std::uint32_t> yPixelsPerMeter;
    std::optional<int> physUnit;
};
std::optional<PngFacts> readPngFacts(const QByteArray &bytes);

struct GifFacts {
    int width = 0;
    int height = 0;
    int frames = 0;
    bool hasGlobalColorMap = false;
    std::optional<int> loopCount;
    std::optional<double> firstDelay; // seconds
};
std::optional<GifFacts> readGifFacts(const QByteArray &bytes);

// Number of full-resolution pages in a TIFF's IFD chain (reduced-resolution IFDs
// excluded), at least 1 for a valid header; 0 if the bytes are no TIFF.
int tiffPageCount(const QByteArray &bytes);

// Calls visit(marker, offset, size) for each JPEG segment before the first scan;
// returns the offset of the first scan's SOS marker, or -1 for a malformed JPEG.
qsizetype forEachJpegSegment(const QByteArray &bytes, const std::function<void(quint8, qsizetype, qsizetype)> &visit);

// Bytes from the first JPEG scan to the end (the compressed pixels), empty if none.
QByteArrayView jpegScanView(const QByteArray &bytes);
// The JPEG without its JFIF APP0 segment (unchanged when it has none).
QByteArray removeJfifSegment(const QByteArray &bytes);

} // namespace tagmoor::image
