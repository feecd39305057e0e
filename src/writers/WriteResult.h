#pragma once
// The result of one file's write, and the one place where a result takes
// effect: a written output (checked by its writer before it took its name)
// gets its file dates, notes and reveal, a failed one is recorded with its
// reason, and the tracker stops counting the write.

#include "writers/OutputDateRule.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace tagmoor::writers {

struct WriterEnvironment;

struct WriteResult {
    QString failure;    // why nothing was written; empty once the output stands
    FileDatePair dates; // the written output's file dates
    QStringList notes;     // a written output: what it could not carry of the source, for the user

    bool written() const { return failure.isEmpty(); }
    static WriteResult writtenWith(const FileDatePair &dates, const QStringList &notes = {})
    {
        return {QString(), dates, notes};
    }
    // A reason is never empty: a failure without one gets fallback.
    static WriteResult failed(const QString &reason, const QString &fallback = QStringLiteral("the file could not be written"))
    {
        return {reason.isEmpty() ? fallback : reason, {}, {}};
    }
};

// Called exactly once with the file's result, on whichever thread the write finished.
using WriteDone = std::function<void(const WriteResult &)>;

// Counts a write of source into output as running; the callback returned
// settles it (dates and reveal, or the failure) and ends the count.
WriteDone beginWrite(WriterEnvironment &env, const QString &source, const QString &output);

} // namespace tagmoor::writers
