/*
 * Opens GDAL with dlopen and registers its drivers, once per process, on the first call.
 */
#include "support/GdalLibrary.h"

namespace testsupport {
namespace {

void* LoadGdal() {
  void* library = dlopen(HG_GDAL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) throw std::runtime_error(std::string("cannot load GDAL: ") + dlerror());
  auto allRegister = reinterpret_cast<void (*)()>(dlsym(library, "GDALAllRegister"));
  if (allRegister == nullptr) throw std::runtime_error("GDAL has no GDALAllRegister");
  allRegister();
  return library;
}

}  // namespace

void* GdalLibrary() {
  // If the load throws, the static stays uninitialised and the next call tries again.
  static void* const library = LoadGdal();
  return library;
}

}  // namespace testsupport
