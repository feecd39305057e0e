#pragma once
// Date rule: a metadata date text into shootDateStr and shootDate.

#include "model/IKImageItem.h"

#include <QDateTime>
#include <QString>

namespace tagmoor::library {

struct DateRuleResult {
    bool setText = false;  // whether shootDateStr is replaced
    QString text;          // the normalised text
    QDateTime date;        // valid when parsed (replaces shootDate)
};

// A text with "Z" or an offset names an instant: the text becomes its local
// wall time "yyyy-MM-dd HH:mm:ss" (2019-07-24T11:25:40+0300 is 10:25:40 in
// Berlin summer time). Otherwise "T" becomes " "; what follows a "+" is
// dropped; a text that fits neither metadata pattern is rebuilt from its
// first six pieces with the seconds cut to two characters.
DateRuleResult evaluateDateRule(const QString &value);

// Applies the rule to the record (shootDate is kept when nothing parses).
void applyDateRule(IKImageItem &record, const QString &value);

} // namespace tagmoor::library
