/*
 * Pins the program's fixed tables of actions, menus and tool tabs to exact counts, names and
 * texts, so that a row lost, doubled or renamed fails here. The tests read what ActionCatalogue,
 * MainMenuRows and ToolTabRows return and reach single rows by name through FindActionRow; that
 * name is also what ties a menu entry to its action. They change none of the tables, so the tests
 * can run in any order.
 */
#include "app/ActionCatalogue.h"
#include "views/kit/WindowKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace {

TEST(ActionCatalogue, EveryRowOfEveryCategoryOnceWithTheReopenSlots) {
  // The main window and the subsystems together register every row of the action manager.
  const auto& rows = ActionCatalogue();
  // The named categories below hold 173 rows and the empty one 3 more, which makes 176; the reopen
  // slots come on top. A new action therefore changes this total and its category's count
  // together.
  ASSERT_EQ(rows.size(), 176u + kReopenActionCount);
  std::map<std::string, int> categories;
  for (const auto& row : rows) ++categories[row.category];
  EXPECT_EQ(categories, (std::map<std::string, int>{{"Файл", 11},
                                                    {"Редактор", 23},
                                                    {"Вид", 11},
                                                    {"Сцена", 20},
                                                    {"Помещения", 14},
                                                    {"Шум", 47},
                                                    {"Действия", 21},
                                                    {"Справка", 7},
                                                    {"Последние открытые", 1},
                                                    {"ОНД86", 6},
                                                    {"ЭМИ", 5},
                                                    {"Инсоляция", 7},
                                                    {"", 3 + kReopenActionCount}}));
  // Slot 0 is Action8, slot 1 is Action9 and so on without a gap. Their empty category is why the
  // slots are counted with the 3 rows under "" above.
  for (int slot = 0; slot < kReopenActionCount; ++slot) {
    const TActionRow* row = FindActionRow("Action" + std::to_string(8 + slot));
    ASSERT_NE(row, nullptr) << slot;
    EXPECT_EQ(row->caption, row->name);
    EXPECT_EQ(row->category, "");
  }
  // insert reports false for a name already in the set, so a repeated name is told by itself.
  // Names must be unique because FindActionRow is given nothing else to go by.
  std::set<std::string> names;
  for (const auto& row : rows) EXPECT_TRUE(names.insert(row.name).second) << row.name;
  // The file dialog of the project comes before the field's: it keeps Ctrl+O.
  EXPECT_EQ(rows.front().name, "Action1");
  // Gives the position of a row in the catalogue; a name not found gives rows.end(), which lies
  // behind every row.
  const auto at = [&](const char* name) {
    return std::find_if(rows.begin(), rows.end(), [&](const TActionRow& r) { return r.name == name; });
  };
  EXPECT_LT(at("FileOpen1"), at("LoadDelone"));
}

TEST(ActionCatalogue, CaptionsAndHintsAsTheProgramShowsThem) {
  struct Case {
    const char* name;
    const char* caption;
    const char* hint;
  };
  // The rows cover the forms a text can take: an ampersand in the caption that the hint lacks
  // (LoadDXF), a hint in two parts split by a bar (FileSaveAs1), a hint worded unlike its caption
  // (SetMicrofsGrid) and no hint at all (NewMirrorAction).
  const Case cases[] = {
      {"ClearSelection", "Очистить выделение", "Очистить выделение"},
      {"HideAllGroupItems", "Скрыть все элементы группы", "Скрыть все элементы группы"},
      {"SetMicrofsGrid", "Настроить окна с РТ",
       "Настраивает сетку окон на фасаде для создания на их основе  РТ шума"},
      {"FileSaveAs1", "Сохранить как", "Сохранить как|Сохранить проект под другим именем"},
      {"LoadDXF", "Загрузить .&DXF файл", "Загрузить .DXF файл"},
      {"GISReader", "Импорт слоя &ГИС", "Импорт слоя ГИС"},
      {"SolarDiagramm", "Солнечная диаграмма участка", "Солнечная диаграмма участка"},
      {"NewMirrorAction", "Новое зеркало", ""},
      {"ReopenFile", "(список пуст)", ""},
      {"DoSimpleRelief", "Рельеф по умолчанию", "Вернуться к рельефу по умолчанию"},
      {"SimplifyVerts", "Сгладить вершины", "Сгладить вершины|Удаление смежных вершин рельефа с одинаковой высотой"},
      {"SetBlueStyle", "Голубой стиль", ""},
      {"ManualCheckUodates", "Проверить обновления", "Проверить обновления"},
  };
  for (const Case& c : cases) {
    const TActionRow* row = FindActionRow(c.name);
    // Stops the test at a missing name, since the row is dereferenced right after.
    ASSERT_NE(row, nullptr) << c.name;
    EXPECT_EQ(row->caption, c.caption) << c.name;
    EXPECT_EQ(row->hint, c.hint) << c.name;
  }
  EXPECT_EQ(PlainCaption("Загрузить .&DXF файл"), "Загрузить .DXF файл");
  EXPECT_EQ(windowkit::ShortHint("Сохранить|Сохранить проект"), "Сохранить");
  // The part before the bar is the short hint and the part after it the long one; without a bar
  // the whole text serves as the long hint.
  EXPECT_EQ(windowkit::LongHint("Сохранить|Сохранить проект"), "Сохранить проект");
  EXPECT_EQ(windowkit::LongHint("Сохранить"), "Сохранить");
}

TEST(ActionCatalogue, StatesRadioGroupsAndTheKeyOfTheProjectDialog) {
  std::set<std::string> invisible;
  std::set<std::string> disabled;
  std::set<std::string> ticked;
  std::map<int, int> members;
  for (const auto& row : ActionCatalogue()) {
    if (!row.visible) invisible.insert(row.name);
    if (!row.enabled) disabled.insert(row.name);
    if (row.checked) ticked.insert(row.name);
    // Group index 0 stands for no group and is left out of the count.
    if (row.groupIndex != 0) ++members[row.groupIndex];
  }
  // Whole sets are compared, so a row that newly becomes invisible fails just as one that no
  // longer is; the same goes for the disabled and the ticked rows.
  EXPECT_EQ(invisible, (std::set<std::string>{"SetMoveCalcPoint", "AssociateHGFiles", "Action7", "OpenTestsForm",
                                              "LoadStyle"}));
  EXPECT_EQ(disabled, std::set<std::string>{"HelpContents1"});
  EXPECT_EQ(ticked, (std::set<std::string>{"Set3DScene", "SetDefaultStyle", "CheckCheckUpdates"}));
  EXPECT_EQ(members, (std::map<int, int>{{1, 21}, {10, 2}, {11, 8}, {112, 5}}));
  // Being in a group does not imply autoCheck: these four have a group index and still leave it
  // off.
  for (const char* notAuto : {"SetMoveCalcPoint", "AddSolarDiagramm", "AddMicrofsLine", "MakePrintImage"}) {
    EXPECT_FALSE(FindActionRow(notAuto)->autoCheck) << notAuto;
    EXPECT_NE(FindActionRow(notAuto)->groupIndex, 0) << notAuto;
  }
  EXPECT_TRUE(FindActionRow("SetPointer")->autoCheck);
  EXPECT_TRUE(FindActionRow("CheckCheckUpdates")->autoCheck);
  EXPECT_EQ(FindActionRow("FileOpen1")->shortcut, "Ctrl+O");
  // The key is given twice on purpose of the table, so only the order of the two rows, checked in
  // the first test, sets them apart.
  EXPECT_EQ(FindActionRow("LoadDelone")->shortcut, "Ctrl+O");
  EXPECT_EQ(FindActionRow("FileOpen1")->kind, TActionKind::FileOpen);
  EXPECT_EQ(FindActionRow("HelpContents1")->kind, TActionKind::HelpContents);
}

TEST(ActionCatalogue, FourMenusWithTheirPicturesAndSevenTabs) {
  const auto& menus = MainMenuRows();
  ASSERT_EQ(menus.size(), 4u);
  EXPECT_EQ(menus[0].caption, "Файл");
  EXPECT_EQ(menus[1].caption, "Редактор");
  EXPECT_EQ(menus[2].caption, "Вид");
  EXPECT_EQ(menus[3].caption, "Справка");
  EXPECT_EQ(menus[1].entries.size(), 12u);
  EXPECT_EQ(menus[1].entries[7].name, "NewMirrorAction");
  EXPECT_EQ(menus[1].entries[7].image, 6);
  EXPECT_EQ(menus[2].entries[0].name, "ShowGuide");
  EXPECT_EQ(menus[2].entries[0].image, 34);
  EXPECT_EQ(menus[3].entries[3].name, "CheckCheckUpdates");
  EXPECT_EQ(menus[3].entries[3].image, 58);
  // Only entries of the Action kind have to lead to a catalogue row; other kinds are passed over.
  for (const auto& menu : menus)
    for (const auto& entry : menu.entries)
      if (entry.kind == TMenuEntry::Kind::Action) EXPECT_NE(FindActionRow(entry.name), nullptr) << entry.name;

  const auto& tabs = ToolTabRows();
  // Must stop the test when it fails: the loop below runs to tabs.size() and indexes captions,
  // which has exactly seven texts.
  ASSERT_EQ(tabs.size(), 7u);
  const char* captions[] = {"Объекты сцены", "Помещения", "Шум", "Действия", "ОНД-86", "ЭМИ", "Инсоляция и КЕО"};
  for (std::size_t i = 0; i < tabs.size(); ++i) EXPECT_EQ(tabs[i].caption, captions[i]);
  // OpenTestsForm is invisible in its catalogue row as well, while the row of Action2 is visible,
  // so only this list hides it.
  EXPECT_EQ(StartUpHiddenActions(), (std::vector<std::string>{"OpenTestsForm", "Action2"}));
  EXPECT_EQ(menus[2].entries[1].name, "ShowTools") << "the tools palette beside the object tree";
}

}  // namespace
