#pragma once
// A shared library opened with dlopen on first use instead of at start-up, and
// the functions taken from it. It stays loaded until the process ends.

#include <QString>

#include <utility>
#include <vector>

namespace tagmoor {

// One function to take: its name and the pointer to fill.
using SharedSymbol = std::pair<const char *, void **>;

// Opens soname and fills every pointer; false with the reason in *error when
// the library or one of the names is missing (the pointers are then unusable).
bool loadSharedLibrary(const char *soname, const std::vector<SharedSymbol> &symbols, QString *error);

// A struct of function pointers filled once, on the first call, from soname;
// symbolsOf(functions) names each member. Null (reason in *error) when loading failed.
template <class Functions, class SymbolsOf>
const Functions *sharedFunctions(const char *soname, SymbolsOf symbolsOf, QString *error)
{
    struct Loaded {
        Functions functions;
        QString error;
        bool ok = false;
    };
    static const Loaded loaded = [&] {
        Loaded l;
        l.ok = loadSharedLibrary(soname, symbolsOf(l.functions), &l.error);
        return l;
    }();
    if (!loaded.ok && error)
        *error = loaded.error;
    return loaded.ok ? &loaded.functions : nullptr;
}

} // namespace tagmoor
