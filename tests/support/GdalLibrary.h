#pragma once
// GDAL for the tests' own readers and writers (spreadsheets, DXF files, GIS layers), loaded when a
// test first needs it: linked into the test programs, its many shared libraries would be loaded
// by every test process, most of which never touch it.

#include <dlfcn.h>

#include <stdexcept>
#include <string>

namespace testsupport {

// The library, loaded once with every driver registered and never closed (GDAL's drivers stay
// registered for the rest of the process); throws when it cannot be loaded.
void* GdalLibrary();

// One of GDAL's functions by name; throws when GDAL has none.
template <typename Function>
void BindGdal(Function& function, const char* name) {
  function = reinterpret_cast<Function>(dlsym(GdalLibrary(), name));
  if (function == nullptr) throw std::runtime_error(std::string("GDAL has no ") + name);
}

}  // namespace testsupport
