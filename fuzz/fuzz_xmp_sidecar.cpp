// libFuzzer target: the XMP sidecar reader. Whatever the bytes, a read ends,
// and the values it accepts are in range (signed degrees, valid dates).

#include "batch/XmpSidecar.h"

#include <QByteArray>
#include <cmath>
#include <cstddef>
#include <cstdint>

using namespace tagmoor::batch;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const SidecarRead read = readXmpSidecar(bytes);
    if (read.ok()) {
        const SidecarValues &values = read.values;
        if (values.latitude && !(std::fabs(*values.latitude) <= 90.0))
            __builtin_trap();
        if (values.longitude && !(std::fabs(*values.longitude) <= 180.0))
            __builtin_trap();
        if (values.altitude && !std::isfinite(*values.altitude))
            __builtin_trap();
        if (values.date && !values.date->when.isValid())
            __builtin_trap();
    }
    // The value parsers alone, on the same text.
    const QString text = QString::fromUtf8(bytes.left(256));
    if (const auto coordinate = parseXmpCoordinate(text); coordinate && !std::isfinite(*coordinate))
        __builtin_trap();
    (void)parseXmpRational(text);
    if (const auto date = parseXmpDate(text); date && !date->when.isValid())
        __builtin_trap();
    return 0;
}
