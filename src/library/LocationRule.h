#pragma once
// Location rule: an ISO 6709 text (+37.3349-122.0090+010.000/) into the
// record's sign and magnitude fields.

#include "model/IKImageItem.h"

#include <QString>
#include <optional>

namespace tagmoor::library {

// What a scan of an ISO 6709 text found; parts the text ends before stay unset.
struct Iso6709Scan {
    QString latitudeSign;             // first sign
    std::optional<double> latitude;   // between the first and the second sign
    QString longitudeSign;            // second sign
    std::optional<double> longitude;  // between the second and the third sign
    QString altitudeSign;             // third sign
    std::optional<double> altitude;   // leading number after the third sign
};

// Scans text character by character; the magnitudes carry no sign.
Iso6709Scan scanIso6709(const QString &text);

// Applies a scan to the record: an empty text changes nothing; otherwise each
// part found replaces its field (a two-part text sets both signs, no longitude).
void applyLocationRule(IKImageItem &record, const QString &text);

// The leading decimal number of text (like a C number without sign), 0 when none.
double leadingDecimal(QStringView text);

} // namespace tagmoor::library
