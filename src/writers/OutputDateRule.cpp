/*
 * Chooses the file dates for an output and applies them: a changed, parsable date text gives both
 * dates, anything else leaves the source's. Unknown dates travel as invalid QDateTime values from
 * reading to applying, where they are skipped.
 */
#include "writers/OutputDateRule.h"

#include "model/DateText.h"
#include "platform/FileDates.h"
#include "platform/Log.h"
#include "writers/ChangeTest.h"

namespace tagmoor::writers {

FileDatePair datesFromText(const QString &text, const FileDatePair &source)
{
    if (const auto parsed = parseDateText(text))
        return {*parsed, *parsed};
    return source;
}

FileDatePair outputDates(const QString &fieldText, const QString &oldValue, const FileDatePair &source)
{
    if (!textDiffers(fieldText, oldValue))
        return source;
    return datesFromText(fieldText, source);
}

FileDatePair readFileDates(const FileDates &dates, const QString &path)
{
    return {dates.creationDate(path).value_or(QDateTime()), dates.modificationDate(path).value_or(QDateTime())};
}

bool applyFileDates(FileDates &dates, const QString &path, const FileDatePair &pair)
{
    bool ok = true;
    if (pair.creation.isValid())
        ok = dates.setCreationDate(path, pair.creation) && ok;
    if (pair.modification.isValid())
        ok = dates.setModificationDate(path, pair.modification) && ok;
    if (!ok)
        qCWarning(lcWriter) << "could not set the dates of" << path;
    return ok;
}

} // namespace tagmoor::writers
