#pragma once
// The result of one file's write, and the one place where a result takes
// effect: a retagged copy is checked against its source (a mismatch removes
// it and fails), a written output gets its file dates and is revealed, a
// failed one is recorded with its reason, and the tracker stops counting the write.

#include "writers/OutputDateRule.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace tagmoor::writers {

struct WriterEnvironment;

struct WriteResult {
    QString failure;    // why nothing was written; empty once the output stands
    FileDatePair dates; // the written output's file dates
    bool retagged = false; // a copy whose tags a tag library rewrote: its streams are not checked yet
    QStringList notes;     // a written output: what it could not carry of the source, for the user

    bool written() const { return failure.isEmpty(); }
    static WriteResult writtenWith(const FileDatePair &dates, const QStringList &notes = {})
    {
        return {QString(), dates, false, notes};
    }
    static WriteResult retaggedWith(const FileDatePair &dates) { return {QString(), dates, true, {}}; }
    // A reason is never empty: a failure without one gets fallback.
    static WriteResult failed(const QString &reason, const QString &fallback = QStringLiteral("the file could not be written"))
    {
        return {reason.isEmpty() ? fallback : reason, {}, false, {}};
    }
};

// Called exactly once with the file's result, on whichever thread the write finished.
using WriteDone = std::function<void(const WriteResult &)>;

// Counts a write of source into output as running; the callback returned
// settles it (dates and reveal, or the failure) and ends the count.
WriteDone beginWrite(WriterEnvironment &env, const QString &source, const QString &output);

} // namespace tagmoor::writers
