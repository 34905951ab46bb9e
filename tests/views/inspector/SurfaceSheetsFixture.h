#pragma once
// The sheets of the project settings, bodies, walls, slabs and openings over the fake editor: a
// world with a building, the daylight name tables filled with a few materials (put back after),
// and rows found by their path of captions, since the sheets repeat captions in many groups.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "views/inspector/FactorSheetFixture.h"
#include "world/bodies/InteriorFixtures.h"
#include "world/bodies/PropertyRecords.h"

namespace surfacesheettest {

inline TRealNameTable NameTable(std::initializer_list<TRealNameValue> rows) {
  TRealNameTable table;
  table.Rows = rows;
  return table;
}

class SurfaceSheetFixture : public factorsheets::SheetFixture {
 protected:
  SurfaceSheetFixture() : savedTables(KEONameTables()) {
    TKEONameTables& tables = KEONameTables();
    // Facade materials: the facade coefficient, then the material's.
    tables.FasadMaterials = NameTable({{"Кирпич", {0.3, 0.4}}, {"Штукатурка", {0.6, 0.7}}});
    tables.Tau1 = NameTable({{"Стекло", {0.9}}, {"Стеклопакет", {0.8}}});
    tables.Tau2 = NameTable({{"Дерево", {0.75}}});
    tables.Tau3 = NameTable({{"Ж/б", {0.85}}});
    tables.Tau4 = NameTable({{"Жалюзи", {0.6}}});
  }
  ~SurfaceSheetFixture() override { KEONameTables() = savedTables; }

  using TPath = std::vector<std::string>;

  // The row reached from the top level through the captions of its groups; null when none.
  TProxyItem* Find(const TPath& path) const {
    const TProxyItem* parent = nullptr;
    TProxyItem* found = nullptr;
    for (const std::string& key : path) {
      found = nullptr;
      for (const auto& row : engine.ProxyItems) {
        if (row->Parent == parent && row->Key == key) {
          found = row.get();
          break;
        }
      }
      if (found == nullptr) return nullptr;
      parent = found;
    }
    return found;
  }
  TProxyItem& At(const TPath& path) const {
    if (TProxyItem* row = Find(path)) return *row;
    std::string text;
    for (const std::string& key : path) text += "/" + key;
    ADD_FAILURE() << text << " is not on the sheet";
    static TProxyItem none(nullptr, ppkText, pptString);
    return none;
  }
  bool Has(const TPath& path) const { return Find(path) != nullptr; }
  // The captions of the rows directly under a group (the top level for an empty path).
  std::vector<std::string> Children(const TPath& path) const {
    const TProxyItem* parent = path.empty() ? nullptr : &At(path);
    std::vector<std::string> keys;
    for (const auto& row : engine.ProxyItems)
      if (row->Parent == parent) keys.push_back(row->Key);
    return keys;
  }
  // Every group opened, as a person who unfolds the whole sheet.
  void ShowAll() {
    for (const auto& row : engine.ProxyItems)
      if (IsGroupKind(row->Kind)) row->Expanded = true;
    engine.FillValuesList();
  }
  int LineAt(const TPath& path) {
    ShowAll();
    const TProxyItem* row = Find(path);
    return row != nullptr ? row->RowIndex : -1;
  }
  // Types the text into the row's value cell and presses Enter.
  void EditAt(const TPath& path, const std::string& text) {
    const int line = LineAt(path);
    ASSERT_GE(line, 0);
    editor.Type(line, text);
    int enter = kKeyEnter;
    engine.OnKeyDown(enter, {});
  }
  // Clicks the check box of the row.
  void ToggleAt(const TPath& path) {
    const int line = LineAt(path);
    ASSERT_GE(line, 0);
    engine.MouseDown(TMouseButton::Left, {}, editor.CellX(1, 5), editor.CellY(line));
  }
  // The path of a group with one more caption at its end.
  static TPath Under(TPath group, std::string key) {
    group.push_back(std::move(key));
    return group;
  }
  // What the editor shows in the row's value cell.
  std::string Shown(const TPath& path) {
    const int line = LineAt(path);
    return line >= 0 ? editor.Lines[static_cast<std::size_t>(line)].Value : "<hidden>";
  }

  TKEONameTables savedTables;
};

}  // namespace surfacesheettest
