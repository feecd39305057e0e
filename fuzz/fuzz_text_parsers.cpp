// libFuzzer target: the record's text parsers (size texts back to bytes, date
// texts in both forms). A parsed date formats to a text that parses again.

#include "model/DateText.h"
#include "model/ValueFormat.h"

#include <QString>
#include <cstddef>
#include <cstdint>

using namespace tagmoor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const uint64_t bytes = sizeFormString(text);
    (void)sizeFormString(size_to_unit(bytes));
    (void)CheckDateFormatWithDateString(text);
    for (DateTextForm form : {DateTextForm::Colon, DateTextForm::Dash}) {
        const std::optional<QDateTime> date = parseDateText(text, form);
        if (!date)
            continue;
        if (!date->isValid())
            __builtin_trap();
        const QString again = formatDateText(*date);
        if (again.isNull() || !parseDateText(again, DateTextForm::Colon))
            __builtin_trap();
    }
    (void)parseDateText(text);
    return 0;
}
