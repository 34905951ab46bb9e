/*
 * Loads GDAL with dlopen and fills a table with the addresses of its C functions. The first call
 * of Gdal() makes the one loader object, which binds the table, registers the drivers and keeps
 * either a usable table or the text of the first failure. Later calls give the same table or throw
 * the same text. The deleters and TakeGdalText reach GDAL through Gdal() as well, and only for a
 * non-null pointer.
 */
#include "platform/Gdal.h"

#include <dlfcn.h>

namespace platform {
namespace {

// The library's file name: its soname found when the program was built, so that a machine with
// GDAL's run-time package alone (no unversioned link of the development package) loads it too.
constexpr const char* kGdalLibrary = HG_GDAL_SONAME;

class TGdalLoader {
 public:
  // RTLD_NOW resolves the library's own dependencies here, so a broken installation is reported as
  // a load error instead of ending the program in a later call. RTLD_LOCAL keeps GDAL's symbols
  // from being used to resolve libraries loaded afterwards.
  TGdalLoader() : library_(dlopen(kGdalLibrary, RTLD_NOW | RTLD_LOCAL)) {
    if (library_ == nullptr) {
      // dlerror clears its message when read and may return null, so it is called once and tested
      // before it is joined to the text.
      const char* reason = dlerror();
      error_ = std::string("Не удалось загрузить библиотеку GDAL (") + kGdalLibrary + "): " +
               (reason != nullptr ? reason : "причина неизвестна");
      return;
    }
    BindAll();
    // Drivers are registered only when the whole table was bound; without them GDALOpenEx would
    // recognise no format. The function is needed just once, so its pointer is a local and not
    // part of TGdalApi.
    if (error_.empty()) {
      decltype(&GDALAllRegister) allRegister = nullptr;
      Bind(allRegister, "GDALAllRegister");
      if (allRegister != nullptr) allRegister();
    }
  }
  // The library stays loaded to the end of the run: GDAL's drivers keep global state.
  TGdalLoader(const TGdalLoader&) = delete;
  TGdalLoader& operator=(const TGdalLoader&) = delete;

  // The failure is thrown here and not in the constructor: a constructor that throws would leave
  // the static in Gdal() unmade, and each later call would try to load the library again.
  const TGdalApi& Api() const {
    if (!error_.empty()) throw EGdalError(error_);
    return api_;
  }

 private:
  // The cast is unchecked: the name must be that of the function whose type the field was declared
  // with. Only the first missing name is kept, so the error points at one function even when
  // several are absent.
  template <typename F>
  void Bind(F& function, const char* name) {
    function = reinterpret_cast<F>(dlsym(library_, name));
    if (function == nullptr && error_.empty()) {
      error_ = std::string("В библиотеке GDAL нет функции ") + name;
    }
  }

  // A field added to TGdalApi needs a line here; without one it stays null, no error is set, and
  // the first call through it crashes.
  void BindAll() {
    Bind(api_.OpenEx, "GDALOpenEx");
    Bind(api_.Close, "GDALClose");
    Bind(api_.DatasetGetLayerCount, "GDALDatasetGetLayerCount");
    Bind(api_.DatasetGetLayer, "GDALDatasetGetLayer");
    Bind(api_.GetDatasetDriver, "GDALGetDatasetDriver");
    Bind(api_.GetDriverShortName, "GDALGetDriverShortName");
    Bind(api_.GetLastErrorMsg, "CPLGetLastErrorMsg");
    Bind(api_.ErrorReset, "CPLErrorReset");
    Bind(api_.GetLastErrorType, "CPLGetLastErrorType");
    Bind(api_.Free, "VSIFree");
    Bind(api_.IngestFile, "VSIIngestFile");
    Bind(api_.SetThreadLocalConfigOption, "CPLSetThreadLocalConfigOption");
    Bind(api_.L_GetGeomType, "OGR_L_GetGeomType");
    Bind(api_.L_GetExtent, "OGR_L_GetExtent");
    Bind(api_.L_GetSpatialRef, "OGR_L_GetSpatialRef");
    Bind(api_.L_GetLayerDefn, "OGR_L_GetLayerDefn");
    Bind(api_.L_ResetReading, "OGR_L_ResetReading");
    Bind(api_.L_GetNextFeature, "OGR_L_GetNextFeature");
    Bind(api_.FD_GetFieldCount, "OGR_FD_GetFieldCount");
    Bind(api_.FD_GetFieldDefn, "OGR_FD_GetFieldDefn");
    Bind(api_.Fld_GetNameRef, "OGR_Fld_GetNameRef");
    Bind(api_.F_Destroy, "OGR_F_Destroy");
    Bind(api_.F_GetFieldAsString, "OGR_F_GetFieldAsString");
    Bind(api_.F_GetFieldCount, "OGR_F_GetFieldCount");
    Bind(api_.F_IsFieldSetAndNotNull, "OGR_F_IsFieldSetAndNotNull");
    Bind(api_.F_GetGeometryRef, "OGR_F_GetGeometryRef");
    Bind(api_.G_GetGeometryType, "OGR_G_GetGeometryType");
    Bind(api_.G_GetGeometryCount, "OGR_G_GetGeometryCount");
    Bind(api_.G_GetGeometryRef, "OGR_G_GetGeometryRef");
    Bind(api_.G_GetPointCount, "OGR_G_GetPointCount");
    Bind(api_.G_GetPoint, "OGR_G_GetPoint");
    Bind(api_.G_IsEmpty, "OGR_G_IsEmpty");
    Bind(api_.G_ExportToIsoWkt, "OGR_G_ExportToIsoWkt");
    Bind(api_.G_GetLinearGeometry, "OGR_G_GetLinearGeometry");
    Bind(api_.G_DestroyGeometry, "OGR_G_DestroyGeometry");
    Bind(api_.GT_Flatten, "OGR_GT_Flatten");
    Bind(api_.GT_HasZ, "OGR_GT_HasZ");
    Bind(api_.GT_HasM, "OGR_GT_HasM");
    Bind(api_.GT_GetLinear, "OGR_GT_GetLinear");
    Bind(api_.SRS_ExportToWkt, "OSRExportToWkt");
    Bind(api_.SRS_IsGeographic, "OSRIsGeographic");
    Bind(api_.SRS_GetName, "OSRGetName");
  }

  void* library_;
  std::string error_;
  TGdalApi api_{};
};

}  // namespace

// The size comes from GDAL and not from a terminating zero, since the contents may be binary. GDAL
// allocates the buffer, so it goes back through Free. On failure bytes is left as it was.
bool TGdalApi::ReadVirtualFile(const std::string& path, std::string& bytes) const {
  GByte* data = nullptr;
  vsi_l_offset size = 0;
  if (IngestFile(nullptr, path.c_str(), &data, &size, -1) == 0) return false;
  bytes.assign(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size));
  Free(data);
  return true;
}

// GDAL keeps its last message until it is reset or replaced, so the text may belong to an earlier
// call unless ErrorReset came before the one that failed.
std::string TGdalApi::LastError(const std::string& fallback) const {
  const char* message = GetLastErrorMsg();
  if (message == nullptr || *message == '\0') return fallback;
  return fallback + ": " + message;
}

// The language makes a local static once even when several threads arrive together; the others
// wait until loading ends.
const TGdalApi& Gdal() {
  static const TGdalLoader loader;
  return loader.Api();
}

void TGdalDatasetCloser::operator()(void* dataset) const {
  if (dataset != nullptr) Gdal().Close(dataset);
}

void TGdalFeatureDestroyer::operator()(OGRFeatureH feature) const {
  if (feature != nullptr) Gdal().F_Destroy(feature);
}

void TGdalGeometryDestroyer::operator()(OGRGeometryH geometry) const {
  if (geometry != nullptr) Gdal().G_DestroyGeometry(geometry);
}

// Takes over the text: the pointer is dead after the call, so the copy is made before Free.
std::string TakeGdalText(char* text) {
  if (text == nullptr) return {};
  std::string copy(text);
  Gdal().Free(text);
  return copy;
}

}  // namespace platform
