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

// GDAL's spreadsheet drivers give up on parts of a sheet they do not take (rows after a long
// run of empty ones, columns far to the right), say so through the error state and go on with
// what is left, rows moved up or columns gone. A sheet read so is refused, saying why.
void RefuseOnGdalError(const std::string& sheet) {
  const auto& gdal = Gdal();
  if (gdal.GetLastErrorType() < CE_Warning) return;
  const char* message = gdal.GetLastErrorMsg();
  throw EWorksheetError(SheetReadFailure(sheet, message != nullptr ? message : ""));
}

// The merged cells of sheet sheetIndex of an .xlsx workbook, read from its package; none when
// the package does not give them.
std::vector<TMergedCells> XlsxMergedCells(const std::string& fileName, int sheetIndex) {
  const auto& gdal = Gdal();
  const std::string package = "/vsizip/{" + fileName + "}/";
  std::string workbook;
  std::string relationships;
  std::string sheet;
  if (!gdal.ReadVirtualFile(package + "xl/workbook.xml", workbook) ||
      !gdal.ReadVirtualFile(package + "xl/_rels/workbook.xml.rels", relationships)) {
    return {};
  }
  const std::string part = SheetPartOfWorkbook(workbook, relationships, sheetIndex);
  if (part.empty() || !gdal.ReadVirtualFile(package + part, sheet)) return {};
  return MergedCellsOfSheetXml(sheet);
}

std::vector<std::vector<std::string>> ReadRows(OGRLayerH layer, const std::string& sheet) {
  const auto& gdal = Gdal();
  std::vector<std::vector<std::string>> rows;
  gdal.L_ResetReading(layer);
  RefuseOnGdalError(sheet);
  while (platform::TGdalFeature feature{gdal.L_GetNextFeature(layer)}) {
    RefuseOnGdalError(sheet);
    std::vector<std::string> row;
    const int fields = gdal.F_GetFieldCount(feature.get());
    for (int f = 0; f < fields; ++f) {
      row.emplace_back(gdal.F_IsFieldSetAndNotNull(feature.get(), f) != 0 ? gdal.F_GetFieldAsString(feature.get(), f)
                                                                          : "");
    }
    rows.push_back(std::move(row));
  }
  RefuseOnGdalError(sheet);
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
    const std::string sheet = "Лист " + std::to_string(sheetIndex) + " файла " + BareFileName(fileName);
    RefuseOnGdalError(sheet);
    std::vector<std::vector<std::string>> rows = ReadRows(layer, sheet);
    return UsedRange(rows, sheets,
                     ext == "xlsx" ? XlsxMergedCells(fileName, sheetIndex) : std::vector<TMergedCells>{});
  } catch (const platform::EGdalError& error) {
    throw EWorksheetError(error.what());
  }
}
