/*
 * Opens a library and resolves its symbols in list order, stopping at the first failure.
 */
#include "platform/SharedLibrary.h"

#include <dlfcn.h>

namespace tagmoor {

bool loadSharedLibrary(const char *soname, const std::vector<SharedSymbol> &symbols, QString *error)
{
    // RTLD_NOW makes unresolved functions fail here instead of at a later call; RTLD_LOCAL keeps
    // the library's names out of other libraries' lookups.
    void *handle = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        *error = QStringLiteral("%1 cannot be loaded: %2").arg(QLatin1String(soname), QString::fromLocal8Bit(::dlerror()));
        return false;
    }
    for (const auto &[name, slot] : symbols) {
        *slot = ::dlsym(handle, name);
        if (!*slot) {
            *error = QStringLiteral("%1 has no %2").arg(QLatin1String(soname), QLatin1String(name));
            return false;
        }
    }
    return true;
}

} // namespace tagmoor
