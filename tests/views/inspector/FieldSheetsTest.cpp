// The calculated field's sheet, edited as a person does: its rows, the stored calculation
// parameters it shows, the rows that recolour the field, and its buttons and icons.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Delone.h"
#include "noise/model/SoundCalcParams.h"
#include "noise/model/SoundCommander.h"
#include "platform/ShellServices.h"
#include "views/inspector/SoundSheetsFixture.h"
#include "world/FieldTestSupport.h"
#include "world/fields/DeloneGroup.h"

namespace {

// Checks the sheet of one calculated field from both ends: what its rows show, and what an edit or
// click does to the field. The fixture adds a field to the first field group and makes it the
// active one. Each test sets the field directly, fills the sheet with AddDeloneToProxy, then reads
// or edits rows by their captions. Filling comes after the direct changes, because the tests
// expect the sheet to show the state at that moment. Effects outside the field are read from two
// records that grow during a test: the repaints kept by scene and the commands kept by the main
// window.
class FieldSheetTest : public soundsheettest::SoundSheetFixture {
 protected:
  FieldSheetTest() : scene(world) {
    field = fieldtest::AddField(world, *world.DeloneGroups[0], "Карта", 3);
    world.ActiveDelone = field;
  }

  // Keeps the order of ProxyItems, so comparing the result with a list checks the order of the
  // rows as well as their presence.
  std::vector<std::string> TopKeys() const {
    std::vector<std::string> keys;
    for (const auto& row : engine.ProxyItems)
      if (row->Parent == nullptr) keys.push_back(row->Key);
    return keys;
  }
  // Every row below the group, at any depth.
  std::vector<TProxyItem*> RowsBelow(const std::string& group) const {
    // The pointers are borrowed from engine.ProxyItems and must not be used after the sheet is
    // filled again.
    std::vector<TProxyItem*> rows;
    const TProxyItem* top = &Row(group);
    // The walk starts at the row's parent, so the group's own row is left out. The break after a
    // match keeps a row from being climbed further once it is known to lie below the group.
    for (const auto& row : engine.ProxyItems)
      for (const TProxyItem* up = row->Parent; up != nullptr; up = up->Parent)
        if (up == top) {
          rows.push_back(row.get());
          break;
        }
    return rows;
  }
  // The captions come in the order of ValueActions, so a position in this list is the index that
  // ClickValueIcon expects.
  std::vector<std::string> ValueIconCaptions(const std::string& key) {
    std::vector<std::string> captions;
    for (IProxyAction* action : Row(key).ValueActions) captions.push_back(action->Caption());
    return captions;
  }
  // Clicks an icon by its place on screen, so the row must be visible and not inside a closed
  // group. A failed assertion here leaves just this helper; the calling test goes on.
  void ClickValueIcon(const std::string& key, int index) {
    const int line = editor.LineOf(key);
    ASSERT_GE(line, 0) << key;
    // IconLeft works from the cell's right edge and the number of icons, so the count has to come
    // from the same row that is clicked.
    const int count = static_cast<int>(engine.GetItemByRow(line)->ValueActions.size());
    const int right = editor.CellRect(1, line).Right;
    // The extra 8 moves the click from the icon's left edge to a point inside it.
    engine.MouseDown(TMouseButton::Left, {}, TProxyProperties::IconLeft(right, count, index) + 8, editor.CellY(line));
  }
  const std::vector<std::string>& Executed() const { return services->MainWindow->ExecutedActions(); }
  // The repaints of the scene that showed the field marked for recolouring.
  int Recolourings() const {
    int count = 0;
    // Adds at most one per repaint, however often the field's name stands in that repaint's list.
    // The field is matched by its current name, so renaming it would lose the repaints recorded
    // before.
    for (const auto& marked : scene.repaintsMarked)
      count += std::find(marked.begin(), marked.end(), field->Name) != marked.end();
    return count;
  }

  fieldtest::RedrawRecorder scene;
  // Not owned: the world deletes the field, and a test that has it deleted must clear this
  // pointer.
  TDelone* field = nullptr;
};

TEST_F(FieldSheetTest, RowsStandInTheirOrderAndOnlyANoiseFieldShowsItsCalculationParameters) {
  const std::vector<std::string> common = {
      "Название",         "Действия",          "Пересчитать поле",        "Изолинии",
      "Заливка",          "Треугольники",      "Цветные узлы",            "Размер узла",
      "Всего точек",      "Всего треугольников", "Минимум", "Максимум",
      "Начальный шаг сетки, м", "Длительность последнего расчёта", "Цветовая схема", "Параметры изолиний",
      "Высота подписей изолиний", "Макет для печати", "Прозрачность",   "Показывать легенду",
      "Положение легенды"};
  // One field is reused for the four types, so the step from type 0 to type 1 also shows that the
  // parameter group disappears on a refill: 22 top rows become 21.
  for (int type : {0, 1, 2, 3}) {
    SCOPED_TRACE(type);
    field->DataFieldType = type;
    engine.AddDeloneToProxy(field);
    std::vector<std::string> expected = common;
    if (type == 0) expected.push_back("Параметры расчёта");
    EXPECT_EQ(TopKeys(), expected);
  }
  EXPECT_EQ(engine.CurProc.Name, "AddDeloneToProxy");
  EXPECT_EQ(engine.CurObject, field);
}

TEST_F(FieldSheetTest, TheCalculationParametersAreTheFieldsOwnAndCannotBeChanged) {
  // The two switches and the depth get values opposite to or different from the world's current
  // parameters below. A sheet that read the wrong set would show 2 instead of 7 and both switches
  // reversed.
  TSoundCalcParams& own = FieldSoundParams(*field);
  own.UseGOST56234 = true;
  own.UseStrictGOST56234 = false;
  own.ReflectionDepth = 7;
  own.TerrFon.Day.La = 41.5;
  TSoundCalcParams& current = world.SoundCommander->SoundParams;
  current.UseGOST56234 = false;
  current.UseStrictGOST56234 = true;
  current.ReflectionDepth = 2;
  engine.AddDeloneToProxy(field);
  // The group starts closed, yet the checks below reach its rows, because Row does not need a row
  // to be visible.
  EXPECT_FALSE(Row("Параметры расчёта").Expanded);
  EXPECT_TRUE(Row("Параметры расчёта").NeedExpandValue);
  EXPECT_TRUE(Row("С коррекциями по ГОСТ 56234.3").BoolValue());
  EXPECT_FALSE(Row("Строго по ГОСТ 56234.3").BoolValue());
  EXPECT_EQ(Row("Глубина отражений").Value, "7");
  EXPECT_EQ(ChildKeys("Фон по умолчанию"),
            (std::vector<std::string>{"Учитывать фон", "Дневной фон для территории", "Ночной фон для территории",
                                      "Дневной фон для помещений", "Ночной фон для помещений"}));
  EXPECT_EQ(ChildKeys("Дневной фон для территории").size(), 10u);
  EXPECT_EQ(ChildKeys("Дневной фон для территории").back(), "Эквивалентный, дБА");
  const auto below = RowsBelow("Параметры расчёта");
  // The sum is 61. The part 4 * 11 is the four background groups, each counted as its heading plus
  // ten value rows.
  EXPECT_EQ(below.size(), 10u + 1 + 1 + 4 * 11 + 5);
  for (const TProxyItem* row : below) {
    // Headings hold no value of their own, so the read-only rule is checked on the value rows.
    if (IsGroupKind(row->Kind)) continue;
    EXPECT_TRUE(row->ReadOnly) << row->Key;
    if (row->Kind == ppkBoolean) EXPECT_TRUE(row->Locked) << row->Key;
  }
  // A click on a shown switch changes nothing.
  ExpandAll();
  // These clicks need visible rows, which is why everything is expanded first.
  ClickCheckBox("Строго по ГОСТ 56234.3");
  ClickCheckBox("Учитывать отраженный звук");
  EXPECT_FALSE(own.UseStrictGOST56234);
  // The test did not set this switch, so the expected value is the one a freshly made parameter
  // set has.
  EXPECT_EQ(own.UseReflection, TSoundCalcParams{}.UseReflection);
  EXPECT_TRUE(current.UseStrictGOST56234) << "the world's parameters are not the field's";
}

TEST_F(FieldSheetTest, TheLastCalculationTakesTwoDigitsForHoursMinutesAndSeconds) {
  const struct {
    double seconds;
    const char* shown;
  } cases[] = {{3725, "01:02:05"}, {0, "00:00:00"}, {59.6, "00:00:59"}, {36000 + 59 * 60 + 59, "10:59:59"}};
  for (const auto& c : cases) {
    // The time is stored as a fraction of a day, hence the division by 86400. For example 3725 s
    // is 1 h, 2 min and 5 s, while 59.6 s shows as 00:00:59 because the part of a second is cut
    // off, not rounded up.
    field->LastCalcTime = c.seconds / 86400.0;
    engine.AddDeloneToProxy(field);
    EXPECT_EQ(editor.ValueOf("Длительность последнего расчёта"), c.shown) << c.seconds;
    EXPECT_TRUE(ReadOnly("Длительность последнего расчёта"));
  }
}

TEST_F(FieldSheetTest, LegendPositionsStoreTheirNumbers) {
  engine.AddDeloneToProxy(field);
  // Entries have the form caption=number. The person picks the caption alone and the field stores
  // the number, so "верт. право-низ" gives 9, the last of ten numbers that start at 0.
  const auto& picks = Row("Положение легенды").PickList;
  ASSERT_EQ(picks.size(), 10u);
  EXPECT_EQ(picks.front(), "гориз. лево-верх=0");
  EXPECT_EQ(picks[5], "гориз. право-низ=5");
  Edit("Положение легенды", "верт. право-низ");
  EXPECT_EQ(field->LegendLayout, 9);
  Edit("Положение легенды", "гориз. центр-верх");
  EXPECT_EQ(field->LegendLayout, 1);
  EXPECT_EQ(Row("Прозрачность").PickList, OpacityPickList());
}

TEST_F(FieldSheetTest, OnlyTheDisplayRowsRecolourTheFieldAndRepaintTheScenes) {
  const struct {
    const char* key;
    const char* typed;  // none: a click on the check box
    bool recolours;
  } cases[] = {{"Изолинии", nullptr, true},
               {"Заливка", nullptr, true},
               {"Треугольники", nullptr, false},
               {"Цветные узлы", nullptr, false},
               {"Размер узла", "9", false},
               {"Высота подписей изолиний", "2.5", true},
               {"Прозрачность", "0.4", true},
               {"Показывать легенду", nullptr, true},
               {"Положение легенды", "верт. лево-низ", true}};
  engine.AddDeloneToProxy(field);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // The record keeps growing, so each case compares with the count taken just before its own
    // edit.
    const int before = Recolourings();
    if (c.typed == nullptr)
      ClickCheckBox(c.key);
    else
      Edit(c.key, c.typed);
    EXPECT_EQ(Recolourings() - before, c.recolours ? 1 : 0);
  }
  // The edits all went to one sheet and are checked together here. Each of the five switches was
  // clicked once, so they end up on only if a new field starts with them off.
  EXPECT_TRUE(field->ShowIsolines && field->ShowColorField && field->ShowTriangs && field->ShowColorPoints &&
              field->ShowLegend);
  EXPECT_EQ(field->ColorPointsIntSize, 9);
  EXPECT_DOUBLE_EQ(field->IsolinesTextHeight, 2.5);
  EXPECT_DOUBLE_EQ(field->AlfaBlend, 0.4);
  EXPECT_EQ(field->LegendLayout, 7);
}

TEST_F(FieldSheetTest, StatisticsAreShownAndCannotBeEdited) {
  field->MinVal = 31.5;
  field->MaxVal = 72.25;
  engine.AddDeloneToProxy(field);
  // Without nodes the comparison below would pass on a plain "0", so the field must really hold
  // some.
  ASSERT_GT(field->NodesList.Count(), 0);
  EXPECT_EQ(editor.ValueOf("Всего точек"), std::to_string(field->NodesList.Count()));
  EXPECT_EQ(editor.ValueOf("Всего треугольников"), std::to_string(field->TrianglesList.Count()));
  // Rows that carry buttons or icons are in this list too: read-only stops typing into them, not
  // their commands.
  for (const char* key : {"Минимум", "Максимум", "Всего точек", "Всего треугольников", "Начальный шаг сетки, м", "Действия",
                          "Пересчитать поле", "Цветовая схема", "Параметры изолиний", "Макет для печати"})
    EXPECT_TRUE(ReadOnly(key)) << key;
  for (const char* key : {"Название", "Размер узла", "Высота подписей изолиний"}) EXPECT_FALSE(ReadOnly(key)) << key;
}

TEST_F(FieldSheetTest, TheSchemeRowNamesTheSchemeOrShowsNothingOutsideTheList) {
  // Ten schemes make 0 to 9 the valid indexes. The cases 9 and 10 stand on either side of the
  // upper end, 0 and -1 on either side of the lower one.
  platform::ScopedShellServices scope(inspectortest::ShellWithNamedSchemes(10));
  const struct {
    int index;
    const char* shown;
  } cases[] = {{3, "Схема 3"}, {0, "Схема 0"}, {9, "Схема 9"}, {10, ""}, {99, ""}, {-1, ""}};
  for (const auto& c : cases) {
    field->ColorShemeIDX = c.index;
    engine.AddDeloneToProxy(field);
    EXPECT_EQ(editor.ValueOf("Цветовая схема"), c.shown) << c.index;
  }
}

TEST_F(FieldSheetTest, ButtonsAndIconsRunTheMainWindowsCommands) {
  engine.AddDeloneToProxy(field);
  EXPECT_EQ(ValueIconCaptions("Действия"),
            (std::vector<std::string>{"Сохранить расчётную карту", "Экспорт результатов в текстовый файл",
                                      "Экспорт результатов в Excel", "Экспорт изолиний в DXF", "Вычислить ряд"}));
  EXPECT_EQ(ValueIconCaptions("Пересчитать поле"), std::vector<std::string>{"Пересчитать выделенное поле"});
  EXPECT_EQ(editor.ValueOf("Макет для печати"), "-->");
  EXPECT_EQ(editor.ValueOf("Параметры изолиний"), "-->");
  // Index 3 is the fourth caption above, the DXF export, and gives the first command expected
  // below.
  ClickValueIcon("Действия", 3);
  ClickValueIcon("Пересчитать поле", 0);
  ClickEllipsis("Макет для печати");
  ClickEllipsis("Параметры изолиний");
  // Taken after the four earlier clicks, so that the difference belongs to the scheme button
  // alone.
  const int before = Recolourings();
  ClickEllipsis("Цветовая схема");
  EXPECT_EQ(Recolourings() - before, 1) << "the chosen scheme recolours the field";
  // The commands are compared in the order of the clicks. The list is not cleared afterwards, so
  // the rename below looks just at its last entry.
  EXPECT_EQ(Executed(), (std::vector<std::string>{"DXFSaveAs", "RecalcActiveDelone", "PrintDelone",
                                                  "ShowIsolinesForDelone", "ShowColorShemeForDelone"}));
  // A renamed field refills the tree.
  Edit("Название", "Карта дня");
  EXPECT_EQ(field->Name, "Карта дня");
  EXPECT_EQ(Executed().back(), "RefreshGuide");
}

TEST_F(FieldSheetTest, AFreedFieldLeavesTheEmptySheet) {
  engine.AddDeloneToProxy(field);
  ASSERT_GT(editor.RowCount(), 0);
  // Nothing refills the sheet after the deletion, so the engine has to drop the rows by itself
  // when the field goes.
  ASSERT_TRUE(world.DeleteDelone(field));
  field = nullptr;
  EXPECT_EQ(editor.RowCount(), 0);
}

}  // namespace
