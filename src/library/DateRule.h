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

// "T" becomes " "; an offset after "+" is dropped; a text that fits neither
// metadata pattern is rebuilt from its first six pieces with the seconds cut
// to two characters (2019-05-04T10:20:30Z gives 2019-05-04 10:20:30).
DateRuleResult evaluateDateRule(const QString &value);

// Applies the rule to the record (shootDate is kept when nothing parses).
void applyDateRule(IKImageItem &record, const QString &value);

} // namespace tagmoor::library
