// Reading a worksheet through GDAL's spreadsheet drivers: every sheet is a layer, every row a
// feature and every column a field, with the first row not taken as headers.

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "exchange/Worksheet.h"
#include "platform/Gdal.h"
#include "project/StoredPaths.h"

namespace {

using platform::Gdal;

std::string LowerExtension(const std::string& fileName) {
  const auto dot = fileName.rfind('.');
  std::string ext = dot == std::string::npos ? std::string() : fileName.substr(dot + 1);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

// The spreadsheet drivers of this GDAL take the first row for headers despite the open option
// HEADERS=DISABLE when its texts stand over numbers; their configuration options do hold. Set
// on this thread while a sheet is read.
class TNoHeaders {
 public:
  TNoHeaders() { Set("DISABLE"); }
  ~TNoHeaders() { Set(nullptr); }
  TNoHeaders(const TNoHeaders&) = delete;
  TNoHeaders& operator=(const TNoHeaders&) = delete;

 private:
  static void Set(const char* value) {
    for (const char* option : {"OGR_XLSX_HEADERS", "OGR_ODS_HEADERS"}) Gdal().SetThreadLocalConfigOption(option, value);
  }
};

std::vector<std::vector<std::string>> ReadRows(OGRLayerH layer) {
  const auto& gdal = Gdal();
  std::vector<std::vector<std::string>> rows;
  gdal.L_ResetReading(layer);
  while (platform::TGdalFeature feature{gdal.L_GetNextFeature(layer)}) {
    std::vector<std::string> row;
    const int fields = gdal.F_GetFieldCount(feature.get());
    for (int f = 0; f < fields; ++f) {
      row.emplace_back(gdal.F_IsFieldSetAndNotNull(feature.get(), f) != 0 ? gdal.F_GetFieldAsString(feature.get(), f)
                                                                          : "");
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace

TWorksheetRange ReadWorksheet(const std::string& fileName, int sheetIndex) {
  try {
    const auto& gdal = Gdal();
    const std::string ext = LowerExtension(fileName);
    std::vector<const char*> options;
    if (ext == "csv") {
      options = {"HEADERS=NO", "AUTODETECT_TYPE=NO"};
    } else {
      options = {"HEADERS=DISABLE", "FIELD_TYPES=STRING"};
    }
    options.push_back(nullptr);
    gdal.ErrorReset();
    const TNoHeaders noHeaders;
    platform::TGdalDataset dataset(gdal.OpenEx(fileName.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr,
                                               options.data(), nullptr));
    if (dataset == nullptr) throw EWorksheetError(gdal.LastError("Не удалось открыть файл " + BareFileName(fileName)));
    const int sheets = gdal.DatasetGetLayerCount(dataset.get());
    if (sheetIndex < 1 || sheetIndex > sheets) {
      throw EWorksheetError("В файле " + BareFileName(fileName) + " нет листа " + std::to_string(sheetIndex));
    }
    OGRLayerH layer = gdal.DatasetGetLayer(dataset.get(), sheetIndex - 1);
    if (layer == nullptr) throw EWorksheetError(gdal.LastError("Не удалось прочитать лист " + std::to_string(sheetIndex)));
    return UsedRange(ReadRows(layer), sheets);
  } catch (const platform::EGdalError& error) {
    throw EWorksheetError(error.what());
  }
}
