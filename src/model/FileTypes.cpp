/*
 * Classifies files by their extension alone; the contents are not read. A path goes through
 * pathExtension, and the result is searched for in one of four constant tables, where a hit gives
 * the entry's index and a miss gives -1. The pointer and QString overloads of lookup both end in
 * the string_view one, so matching rules live in a single place. The is...File functions and
 * mediaKindOfPath reduce that index to a yes or no, or to a media kind.
 */
#include "model/FileTypes.h"

#include <array>

namespace tagmoor {

namespace {

using namespace std::string_view_literals;

// Each entry here is also in kImage, so a raw photo passes both isRawImageFile and isImageFile. In
// all four tables new entries must be upper case, because lookup folds only the searched
// extension, and inserting one shifts the indexes returned for those after it.
constexpr std::array kRawImage = {
    "DNG"sv, "CR2"sv, "MOS"sv, "3FR"sv, "RW2"sv, "RAW"sv, "MRW"sv, "RAF"sv, "ORF"sv,
};

// "CDR" and "DCR" stand twice.
constexpr std::array kImage = {
    "HEIC"sv, "HEIF"sv, "3DM"sv, "3DMF"sv, "3DS"sv, "3FR"sv, "ABM"sv, "AFX"sv, "AI"sv, "ANI"sv,
    "ART"sv, "ARW"sv, "BLD"sv, "BLEND"sv, "BMP"sv, "BOO"sv, "BR5"sv, "CDR"sv, "CDR"sv, "CDT"sv,
    "CGM"sv, "CIFF"sv, "CLP"sv, "CMX"sv, "CONT"sv, "CPT"sv, "CR2"sv, "CRW"sv, "CUR"sv, "CVX"sv,
    "DCM"sv, "DCR"sv, "DCR"sv, "DIB"sv, "DNG"sv, "DRW"sv, "DS4"sv, "DSC"sv, "DT2"sv, "DWF"sv,
    "DWG"sv, "EMF"sv, "EMZ"sv, "ERF"sv, "FH8"sv, "FLC"sv, "FOV"sv, "FPF"sv, "FPX"sv, "FUJI"sv,
    "FXG"sv, "GIF"sv, "HDP"sv, "HPI"sv, "ICNS"sv, "ICO"sv, "IDML"sv, "IFF"sv, "IMG"sv, "INX"sv,
    "IPX"sv, "ISD"sv, "ITC2"sv, "IV"sv, "JP2"sv, "JPEG"sv, "JPG"sv, "JPX"sv, "K25"sv, "KDC"sv,
    "LBM"sv, "MA"sv, "MAX"sv, "MB"sv, "MDI"sv, "MDL"sv, "MDX"sv, "MINO"sv, "MNG"sv, "MOS"sv,
    "MRW"sv, "MSP"sv, "NCR"sv, "NEF"sv, "OBJ"sv, "ORF"sv, "PAL"sv, "PAT"sv, "PBM"sv, "PCS"sv,
    "PCT"sv, "PCX"sv, "PEF"sv, "PGM"sv, "PIC"sv, "PICT"sv, "PICTCLIPPING"sv, "PNG"sv, "PPM"sv, "PSD"sv,
    "PSP"sv, "PSPIMGE"sv, "PTX"sv, "PXN"sv, "QXD"sv, "RAF"sv, "RAS"sv, "RAW"sv, "RELS"sv, "RGB"sv,
    "RLE"sv, "RTD"sv, "RW2"sv, "SCT"sv, "SHP"sv, "SKF"sv, "SKP"sv, "SR2"sv, "SRF"sv, "STP"sv,
    "SVG"sv, "SVGZ"sv, "TEX"sv, "TGA"sv, "THM"sv, "TIF"sv, "TIFF"sv, "VWX"sv, "WB1"sv, "WBC"sv,
    "WBD"sv, "WBMP"sv, "WBZ"sv, "WEBP"sv, "WMF"sv, "WP"sv, "WPG"sv, "X3F"sv, "XBM"sv, "XCF"sv,
    "XPM"sv, "XPS"sv,
};

constexpr std::array kAudio = {
    "OPUS"sv, "AMR"sv, "RAM"sv, "RFL"sv, "RMI"sv, "RNS"sv, "RPS"sv, "SIB"sv, "SND"sv, "VPM"sv,
    "WAV"sv, "WMA"sv, "AA3"sv, "AAC"sv, "AC3"sv, "AFC"sv, "AIF"sv, "AIFF"sv, "AM"sv, "AT3"sv,
    "AU"sv, "AUD"sv, "CAF"sv, "CDA"sv, "CPF"sv, "DMSA"sv, "DMSE"sv, "DSS"sv, "EMP"sv, "EMX"sv,
    "FLAC"sv, "KPI"sv, "M3D"sv, "M4A"sv, "M4B"sv, "M4R"sv, "MID"sv, "MIDI"sv, "MP3"sv, "OGG"sv,
    "OMF"sv, "PTF"sv, "OGA"sv,
};

constexpr std::array kVideo = {
    "HEVC"sv, "3G2"sv, "3GP"sv, "ANM"sv, "ASF"sv, "ASX"sv, "AVI"sv, "AVS"sv, "CLK"sv, "CPI"sv,
    "DIVX"sv, "DMSM"sv, "DREAM"sv, "DVDMEDIA"sv, "DVM"sv, "DVR-MS"sv, "DXR"sv, "F4V"sv, "FBR"sv, "FLA"sv,
    "FLV"sv, "HDMOV"sv, "M2P"sv, "M2TS"sv, "M4P"sv, "M4V"sv, "MKV"sv, "MOD"sv, "MOI"sv, "MOV"sv,
    "MP4"sv, "MPE"sv, "MPEG"sv, "MPG"sv, "MXF"sv, "OGM"sv, "PSH"sv, "QT"sv, "QTM"sv, "RCPROJECT"sv,
    "RM"sv, "RMVB"sv, "SCM"sv, "SMIL"sv, "SMJPEG"sv, "SRT"sv, "STX"sv, "SWF"sv, "TIX"sv, "TS"sv,
    "VOB"sv, "VRO"sv, "WMV"sv, "WTV"sv, "XVID"sv, "YUV"sv, "WEBM"sv,
};

// Pins the table sizes: an entry lost or added by accident stops the build, and a deliberate
// change must update the number too.
static_assert(kRawImage.size() == 9);
static_assert(kImage.size() == 142);
static_assert(kAudio.size() == 43);
static_assert(kVideo.size() == 57);

// Independent of the process locale; digits and signs pass unchanged, which "3GP" and "DVR-MS"
// rely on.
constexpr char asciiUpper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

// Linear search that returns the first match, so a repeated entry is reported by its lower index.
int lookup(std::span<const std::string_view> table, std::string_view ext)
{
    if (ext.empty())
        return -1;
    for (size_t i = 0; i < table.size(); ++i) {
        const std::string_view entry = table[i];
        // Besides saving work, the equal length is what keeps entry[k] in range below.
        if (entry.size() != ext.size())
            continue;
        bool equal = true;
        for (size_t k = 0; k < ext.size() && equal; ++k)
            equal = asciiUpper(ext[k]) == entry[k];
        if (equal)
            return int(i);
    }
    return -1;
}

int lookup(std::span<const std::string_view> table, const char* ext)
{
    // A string_view must not be built from a null pointer, so null is answered before the
    // conversion.
    return ext ? lookup(table, std::string_view(ext)) : -1;
}

// Non-ASCII letters never equal a table entry, so their UTF-8 bytes may be compared as they are.
int lookup(std::span<const std::string_view> table, const QString& ext)
{
    if (ext.isEmpty())
        return -1;
    // The view points into this array, so it needs a name to stay alive during the search.
    const QByteArray bytes = ext.toUtf8();
    return lookup(table, std::string_view(bytes.constData(), size_t(bytes.size())));
}

} // namespace

// The spans look into constant arrays of static lifetime, so callers may keep them.
std::span<const std::string_view> rawImageExtensions() { return kRawImage; }
std::span<const std::string_view> imageExtensions() { return kImage; }
std::span<const std::string_view> audioExtensions() { return kAudio; }
std::span<const std::string_view> videoExtensions() { return kVideo; }

// Index 0 is a hit ("DNG" here), so results must be tested with >= 0 and not as a truth value.
int GetImageType(const char* extension) { return lookup(kRawImage, extension); }
int GetDragImageType(const char* extension) { return lookup(kImage, extension); }
int GetAudioType(const char* extension) { return lookup(kAudio, extension); }
int GetViedoType(const char* extension) { return lookup(kVideo, extension); }
int GetImageType(const QString& extension) { return lookup(kRawImage, extension); }
int GetDragImageType(const QString& extension) { return lookup(kImage, extension); }
int GetAudioType(const QString& extension) { return lookup(kAudio, extension); }
int GetViedoType(const QString& extension) { return lookup(kVideo, extension); }

// Works on the text only, without asking the file system. "/a/b.jpg" has its dot at 4 and end at
// 8, so 3 characters from position 5 are returned.
QString pathExtension(const QString& path)
{
    qsizetype end = path.size();
    // end is moved back in place of cutting the path, so "/a/b.app/" still yields "app"; a path of
    // slashes only ends at 0.
    while (end > 0 && path[end - 1] == QLatin1Char('/'))
        --end;
    if (end == 0)
        return QString();
    // Without a slash lastIndexOf gives -1, and the +1 puts the start of the name at 0.
    const qsizetype nameStart = path.lastIndexOf(QLatin1Char('/'), end - 1) + 1;
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'), end - 1);
    // The dot was searched in the whole path. The first test covers no dot (-1), a dot in a folder
    // name as in "/a.b/c", and a leading dot; the second covers a name ending in one.
    if (dot <= nameStart || dot + 1 >= end)
        return QString();
    return path.mid(dot + 1, end - dot - 1);
}

bool isRawImageFile(const QString& path) { return GetImageType(pathExtension(path)) >= 0; }
bool isImageFile(const QString& path) { return GetDragImageType(pathExtension(path)) >= 0; }
bool isAudioFile(const QString& path) { return GetAudioType(pathExtension(path)) >= 0; }
bool isVideoFile(const QString& path) { return GetViedoType(pathExtension(path)) >= 0; }

MediaKind mediaKindOfPath(const QString& path)
{
    const QString ext = pathExtension(path);
    // The two tables share no entry at present, so the order would matter only if one were added
    // to both.
    if (GetAudioType(ext) >= 0)
        return MediaKind::Audio;
    if (GetViedoType(ext) >= 0)
        return MediaKind::Video;
    // Pictures end up here too: the image tables are not asked, so "a.jpg" is Other.
    return MediaKind::Other;
}

} // namespace tagmoor
