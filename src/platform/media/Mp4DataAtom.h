#pragma once
// Decoding of the 'data' atom that carries one value of an iTunes list item
// or a QuickTime metadata key: type indicator, locale, value bytes.

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace tagmoor::media {

struct DecodedValue {
    QVariant value;       // QString, qint64, double or QByteArray
    QString dataType;     // kDataType...
};

// Decodes the payload of a 'data' box (after its box header). itemType is the
// item's atom type (for the well-known binary items trkn, disk, gnre).
DecodedValue decodeDataAtom(const QByteArray &payload, const QByteArray &itemType);

} // namespace tagmoor::media
