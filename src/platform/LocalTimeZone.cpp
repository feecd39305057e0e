#include "platform/LocalTimeZone.h"

#include <cstdlib>

namespace tagmoor {

void pinLocalTimeZone()
{
    // ":/etc/localtime" is what an unset TZ means to the C library and to Qt.
    if (!std::getenv("TZ"))
        ::setenv("TZ", ":/etc/localtime", 0);
}

} // namespace tagmoor
