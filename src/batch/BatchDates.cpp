/*
 * Computes a DatePlan for a list of items without writing to the files. Both planners choose
 * between set mode and shift mode by whether the set text is blank, and the photo planner puts a
 * chosen sample ahead of both. Bad window input is found before the item loop and makes the whole
 * plan invalid, while a problem with one file is recorded in its assignment and the others go on.
 * Creation dates come through the lookup, which may be empty; it then counts as giving no date.
 */
#include "batch/BatchDates.h"

#include "batch/DateArithmetic.h"
#include "batch/DateDetector.h"
#include "model/DateText.h"

namespace tagmoor::batch {

namespace {

constexpr qint64 kStepLimit = 1000000;

// The titles are matched exactly, including case. An unknown title makes a set plan invalid even
// when stepping is off.
std::optional<qint64> unitSeconds(const QString &title)
{
    if (title == QLatin1String("Second"))
        return 1;
    if (title == QLatin1String("Minute"))
        return 60;
    if (title == QLatin1String("Hour"))
        return 3600;
    return std::nullopt;
}

bool isSetMode(const MultiDateInputs &inputs) { return !inputs.setText.trimmed().isEmpty(); }

// Set mode: the typed date plus k steps for the k-th file; false when invalid.
bool planSet(const QList<IKImageItemPtr> &items, const MultiDateInputs &inputs, const CreationDateLookup &creationDate,
             DatePlan *plan, bool photos)
{
    const auto typed = parseDateText(inputs.setText.trimmed());
    // Without stepping the size is 0, so every file gets the typed date itself. An empty size text
    // also reads as 0.
    const auto size = inputs.step ? wholeNumber(inputs.stepSize, kStepLimit) : std::optional<qint64>(0);
    const auto unit = unitSeconds(inputs.stepUnit);
    if (!typed || !size || !unit)
        return false;
    qint64 k = 0;
    for (const IKImageItemPtr &item : items) {
        // The first file has k = 0 and keeps the typed date. With 10:00:00, size 5 and "Minute",
        // the third file gets 2 * 5 * 60 = 600 seconds more, 10:10:00.
        const QDateTime date = typed->addSecs(k++ * *size * *unit);
        const QString from = photos ? fileDateText(creationDate ? creationDate(item->filePath()) : QDateTime())
                                    : currentDateText(*item, creationDate);
        plan->items << DateAssignment{item, item->filePath(), from, formatDateText(date), date, {}};
    }
    return true;
}

// Shift mode over each item's own date text.
bool planShift(const QList<IKImageItemPtr> &items, const MultiDateInputs &inputs,
               const std::function<QString(const IKImageItem &)> &dateTextOf, DatePlan *plan)
{
    const auto shift = parseDateShift(inputs.amounts);
    if (!shift)
        return false;
    for (const IKImageItemPtr &item : items) {
        DateAssignment a{item, item->filePath(), dateTextOf(*item), {}, {}, {}};
        const auto current = readAnyDate(a.from);
        const auto shifted = current ? shiftWallTime(*current, *shift, inputs.add) : std::nullopt;
        if (!current)
            a.error = QStringLiteral("no date to shift");
        else if (!shifted)
            a.error = QStringLiteral("the shifted date is out of range");
        else {
            // The shifted value is a wall time labelled UTC, so it is written as text and the date
            // is read back from that text instead of being taken over directly.
            a.to = shiftedDateText(*shifted);
            a.date = parseDateText(a.to).value_or(QDateTime());
        }
        plan->items << a;
    }
    return true;
}

} // namespace

QString currentDateText(const IKImageItem &item, const CreationDateLookup &creationDate)
{
    // A shoot date text that is not empty wins even if it cannot be read as a date; there is no
    // second try with the file date.
    if (!item.shootDateStr().isEmpty())
        return item.shootDateStr();
    return fileDateText(creationDate ? creationDate(item.filePath()) : QDateTime());
}

std::optional<QDateTime> readAnyDate(const QString &text)
{
    // The fixed forms are tried before the detector, which searches inside free text and would
    // accept looser matches.
    if (const auto date = parseDateText(text))
        return date;
    if (const auto date = parseIsoDateText(text))
        return date;
    return lastDetectedDate(text);
}

DatePlan planMediaDates(const QList<IKImageItemPtr> &items, const MultiDateInputs &inputs,
                        const CreationDateLookup &creationDate)
{
    DatePlan plan;
    const bool valid = isSetMode(inputs)
                           ? planSet(items, inputs, creationDate, &plan, false)
                           : planShift(items, inputs,
                                       [&](const IKImageItem &item) { return currentDateText(item, creationDate); },
                                       &plan);
    if (!valid)
        return {true, {}};
    return plan;
}

std::optional<qint64> sampleShiftSeconds(const SamplePhoto &sample)
{
    const auto before = parseDateText(sample.beforeOriginal.trimmed());
    const auto after = parseDateText(sample.afterOriginal.trimmed());
    if (!before || !after)
        return std::nullopt;
    // The result is signed: an original of 10:00:00 corrected to 09:30:00 gives -1800. The
    // digitized dates play no part.
    return before->secsTo(*after);
}

DatePlan planPhotoDates(const QList<IKImageItemPtr> &items, const MultiDateInputs &inputs,
                        const std::optional<SamplePhoto> &sample, const CreationDateLookup &creationDate)
{
    const auto fileDate = [&](const IKImageItem &item) {
        return fileDateText(creationDate ? creationDate(item.filePath()) : QDateTime());
    };
    DatePlan plan;
    // While a sample is given, the typed date and the amounts are not looked at, so bad text there
    // cannot make the plan invalid.
    if (sample) {
        const auto seconds = sampleShiftSeconds(*sample);
        if (!seconds)
            return {true, {}};
        for (const IKImageItemPtr &item : items) {
            DateAssignment a{item, item->filePath(), fileDate(*item), {}, {}, {}};
            const QDateTime created = creationDate ? creationDate(item->filePath()) : QDateTime();
            if (!created.isValid()) {
                a.error = QStringLiteral("the file's creation date cannot be read");
            } else {
                // The same number of elapsed seconds is added to each file, unlike shift mode,
                // which moves months and days on the calendar.
                a.date = created.addSecs(*seconds);
                a.to = formatDateText(a.date);
            }
            plan.items << a;
        }
        return plan;
    }
    const bool valid = isSetMode(inputs) ? planSet(items, inputs, creationDate, &plan, true)
                                         : planShift(items, inputs, fileDate, &plan);
    if (!valid)
        return {true, {}};
    return plan;
}

} // namespace tagmoor::batch
