#pragma once
// A shared library opened with dlopen on first use instead of at start-up, and
// the functions taken from it. It stays loaded until the process ends.

#include <QString>

#include <initializer_list>
#include <utility>

namespace tagmoor {

// One function to take: its name and the pointer to fill.
using SharedSymbol = std::pair<const char *, void **>;

// Opens soname and fills every pointer; false with the reason in *error when
// the library or one of the names is missing (the pointers are then unusable).
bool loadSharedLibrary(const char *soname, std::initializer_list<SharedSymbol> symbols, QString *error);

} // namespace tagmoor
