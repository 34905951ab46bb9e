// The settings sheet of the spreadsheet import window.

#include "views/inspector/ExcelImportSheet.h"

#include <string>

#include "exchange/ExcelImport.h"
#include "noise/model/OktavCaptions.h"
#include "views/kit/ProxyProperties.h"

namespace {

// Fills the import window's sheet with rows over one importer. File, sheet, kind and first row are
// reached as named properties, while the column numbers bind straight to the importer's fields.
// Changing the kind, the first row or either of the first two band columns reads the list again
// through ReAddValuseList. The handlers keep references to the engine and the importer, so both
// must outlive the rows.
void ImportRows(TProxyProperties& engine, TExcelImporter& importer) {
  const auto property = [&](TPPKind kind, const char* caption, const char* name) {
    return engine.AddPropertyRow(nullptr, kind, caption, importer, name);
  };
  property(ppkText, "Файл", "FileName");
  auto sheet = property(ppkDropDownList, "Номер листа", "SheetIndex");
  sheet->PickList.clear();
  // Sheets count from 1 and each caption equals its value: three sheets give "1=1", "2=2", "3=3",
  // and none leave the list empty.
  for (int k = 1; k <= importer.sheetsCount; ++k) sheet->PickList.push_back(std::to_string(k) + "=" + std::to_string(k));
  // The kind and the first row change which rows are offered.
  auto kind = property(ppkDropDownList, "Что импортируем", "ConvertType");
  kind->PickList = {"Источники шума=0", "Расчётные точки=1"};
  kind->OnAfterChangeProc = [&engine] { engine.ReAddValuseList(); };
  property(ppkInteger, "Начать со строки", "StartRow")->OnAfterChangeProc = [&engine] { engine.ReAddValuseList(); };
  const auto column = [&](const char* caption, int& field) {
    auto row = engine.AddRow(nullptr, ppkInteger, pptInteger, caption);
    row->Bind(field);
    return row;
  };
  column("X координата", importer.xCol);
  column("Y координата", importer.yCol);
  column("Z координата", importer.zCol);
  column("Название", importer.nameCol);
  // Calculation points (kind 1) stop here; the angle and the octave bands belong to noise sources.
  if (importer.ConvertType() != 0) return;
  column("Пространственный угол", importer.TetaCol);
  for (std::size_t band = 0; band < importer.oktavCols.size(); ++band) {
    auto row = column(OktavCaptions[band], importer.oktavCols[band]);
    // Set31 runs before the list is read again, so the refresh sees its result.
    if (band == 0) row->OnAfterChangeProc = [&engine, &importer] {
      importer.Set31();
      engine.ReAddValuseList();
    };
    if (band == 1) row->OnAfterChangeProc = [&engine, &importer] {
      importer.Set63();
      engine.ReAddValuseList();
    };
  }
}

}  // namespace

void AddExcelImportToProxy(TProxyProperties& engine, TExcelImporter* Obj) {
  engine.BuildSheet(Obj, {"AddExcelImportToProxy", [&engine, Obj] { AddExcelImportToProxy(engine, Obj); }}, {nullptr, {Obj}},
                    [&engine, Obj] { ImportRows(engine, *Obj); }, true);
}
