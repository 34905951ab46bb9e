#include "app/ActionCatalogue.h"

#include <algorithm>

namespace {

TActionRow Row(const std::string& name, TActionKind kind, const std::string& category, const std::string& caption,
               const std::string& hint, int image = -1, const std::string& shortcut = {}) {
  TActionRow row;
  row.name = name;
  row.kind = kind;
  row.category = category;
  row.caption = caption;
  row.hint = hint;
  row.image = image;
  row.shortcut = shortcut;
  return row;
}

std::vector<TActionRow> MakeCatalogue() {
  const std::string file = "Файл";
  using K = TActionKind;
  std::vector<TActionRow> rows{
      Row("Action1", K::Command, file, "Новый проект", "Новый проект", 35),
      Row("FileSaveAs1", K::FileSaveAs, file, "Сохранить как", "Сохранить как|Сохранить проект под другим именеи",
          109),
      Row("FileOpen1", K::FileOpen, file, "Загрузить", "Загрузить|Загрузить имеющийся проект", 3, "Ctrl+O"),
      Row("SaveDelone", K::FileSaveAs, file, "Сохранить расчётную карту", "Сохранить расчётную карту"),
      Row("LoadDelone", K::FileOpen, file, "Открыть расчётную карту", "Открыть расчётную карту", -1, "Ctrl+O"),
      Row("SaveProject", K::Command, file, "Сохранить", "Сохранить|Сохранить проект", 0),
      Row("ShowAutoSaveParams", K::Command, file, "Параметры автосохранения", ""),
      Row("GISReader", K::Command, "Вид", "&GISReader", "", 9),
      Row("ExportTo", K::Command, file, "Экспорт", "Экспорт в другой проект", 71),
      Row("ReopenFile", K::Command, kRecentFilesMenu, kRecentFilesEmpty, ""),
  };
  for (int slot = 0; slot < kReopenActionCount; ++slot) {
    rows.push_back(Row(ReopenActionName(slot), K::Command, "", ReopenActionName(slot), ""));
  }
  return rows;
}

}  // namespace

std::string ReopenActionName(int slot) {
  return "Action" + std::to_string(kFirstReopenAction + slot);
}

const std::vector<TActionRow>& ActionCatalogue() {
  static const std::vector<TActionRow> rows = MakeCatalogue();
  return rows;
}

const TActionRow* FindActionRow(const std::string& name) {
  const auto& rows = ActionCatalogue();
  const auto it = std::find_if(rows.begin(), rows.end(), [&](const TActionRow& r) { return r.name == name; });
  return it == rows.end() ? nullptr : &*it;
}

namespace {

TMenuEntry Entry(const std::string& action, int image = -1) {
  TMenuEntry entry;
  entry.name = action;
  entry.image = image;
  return entry;
}

TMenuEntry Submenu(const std::string& caption, std::vector<std::string> items) {
  TMenuEntry entry;
  entry.kind = TMenuEntry::Kind::Submenu;
  entry.name = caption;
  entry.items = std::move(items);
  return entry;
}

}  // namespace

const std::vector<TMenuRow>& MainMenuRows() {
  static const std::vector<TMenuRow> menus{
      {"Файл",
       {Entry("Action1", 35), Entry("FileOpen1", 3), Submenu(kRecentFilesMenu, {"ReopenFile"}),
        Entry("SaveProject", 0), Entry("FileSaveAs1", 109), Entry("ExportTo", 71), Entry("ShowAutoSaveParams")}},
  };
  return menus;
}

const std::vector<TMenuEntry>& MainToolBarRow() {
  static const std::vector<TMenuEntry> bar{Entry("Action1", 35), Entry("SaveProject", 0), Entry("FileSaveAs1", 109),
                                           Entry("FileOpen1", 3)};
  return bar;
}

std::string ShortHint(const std::string& hint) {
  return hint.substr(0, hint.find('|'));
}

std::string LongHint(const std::string& hint) {
  const auto bar = hint.find('|');
  return bar == std::string::npos ? hint : hint.substr(bar + 1);
}
