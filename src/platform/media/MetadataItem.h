#pragma once
// One metadata item of a media file, as the readers match it: identifier
// "<keySpace>/<key>" with key spaces of our own:
//   itsk  iTunes list items (moov/udta/meta/ilst), © escaped as %A9: "itsk/%A9nam", "itsk/covr", "itsk/trkn"
//   udta  QuickTime user-data atoms: "udta/%A9xyz", "udta/date"
//   uiso  3GPP boxes: "uiso/loci" (value ISO 6709 text), "uiso/date", "uiso/dscp", "uiso/kywd"
//   mdta  QuickTime metadata keys: "mdta/com.apple.quicktime.make"
//   id3   ID3v2 frames under their v2.3 names: "id3/TIT2", "id3/APIC" (dictionary with "data")
//   caaf  AIFF text chunks / information dictionary: "caaf/info-title", "caaf/info-track%20number"
//   comn  common key space for items to write (see kCommonKeySpace); readers never see it

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

namespace tagmoor::media {

inline const QString kKeySpaceiTunes = QStringLiteral("itsk");
inline const QString kKeySpaceQuickTimeUserData = QStringLiteral("udta");
inline const QString kKeySpaceISOUserData = QStringLiteral("uiso");
inline const QString kKeySpaceQuickTimeMetadata = QStringLiteral("mdta");
inline const QString kKeySpaceID3 = QStringLiteral("id3");
inline const QString kKeySpaceAudioFile = QStringLiteral("caaf");
inline const QString kKeySpaceCommon = QStringLiteral("comn");

// Data types of items (kCMMetadataBaseDataType_... and well-known types).
inline const QString kDataTypeUTF8 = QStringLiteral("com.apple.metadata.datatype.UTF-8");
inline const QString kDataTypeUTF16 = QStringLiteral("com.apple.metadata.datatype.UTF-16");
inline const QString kDataTypeRawData = QStringLiteral("com.apple.metadata.datatype.raw-data");
inline const QString kDataTypeJPEG = QStringLiteral("public.jpeg");
inline const QString kDataTypePNG = QStringLiteral("public.png");
inline const QString kDataTypeBMP = QStringLiteral("com.microsoft.bmp");
inline const QString kDataTypeSInt = QStringLiteral("com.apple.metadata.datatype.int");
inline const QString kDataTypeFloat = QStringLiteral("com.apple.metadata.datatype.float");
inline const QString kDataTypeISO6709 = QStringLiteral("com.apple.metadata.datatype.ISO-6709");
inline const QString kDataTypeDate = QStringLiteral("com.apple.metadata.datatype.date");

struct MetadataItem {
    QString keySpace;
    QString key;
    // Text (QString), number (qint64 or double), date (QDateTime), data (QByteArray)
    // or dictionary (QVariantMap).
    QVariant value;
    QString dataType;             // one of kDataType..., may be empty
    QString extendedLanguageTag;  // e.g. "en-US", may be empty
    // Read side only: the description of an ID3 TXXX/COMM/USLT/APIC frame or the
    // name of a tag without a fixed identifier ("replaygain_track_gain"); may be empty.
    QString description;

    QString identifier() const { return keySpace + QLatin1Char('/') + key; }
    QString stringValue() const;  // text, or a number/date as text; empty for data
    QByteArray dataValue() const; // data bytes; for a dictionary its "data" entry
    bool isText() const { return value.typeId() == QMetaType::QString; }
};

using MetadataItemList = QList<MetadataItem>;

// "%A9nam" for the atom type "\xA9nam"; printable ASCII stays, other bytes become %XX.
QString escapeFourCC(const QByteArray &type);
// Inverse of escapeFourCC; empty on a malformed escape.
QByteArray unescapeFourCC(const QString &key);

} // namespace tagmoor::media
