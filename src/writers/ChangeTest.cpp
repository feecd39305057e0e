#include "writers/ChangeTest.h"

namespace tagmoor::writers {

bool textDiffers(const QString &text, const QString &old)
{
    // QString treats null and empty as equal; an absent old value must not.
    if (old.isNull())
        return true;
    return text != old;
}

bool passesChangeTest(bool groupFlag, const QString &text, const QString &old)
{
    return groupFlag && textDiffers(text, old);
}

} // namespace tagmoor::writers
