// The sheets of the insolation manager and of insolation diagrams, edited as a person does.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "factors/InsolationFixtures.h"
#include "factors/InsolationLib.h"
#include "views/inspector/FactorSheetFixture.h"
#include "views/inspector/InsolationSheets.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/Gap.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomWall.h"

namespace {

using Captions_t = std::vector<std::string>;

// Builds the property sheets of an insolation manager and of two diagrams, edits their rows
// through a fake editor, then checks the rows shown, the model objects and the logged commands.
// The constructor sets up one building with a south window, a second opening in the same wall, a
// diagram at a free site point and a diagram tied to the window. A sheet has to be put into the
// engine first, because rows are found by caption among the lines then shown. Changes made
// straight on a diagram reach the sheet after ReAddValuseList.
class InsolationSheetTest : public factorsheets::SheetFixture {
 protected:
  InsolationSheetTest() {
    south.building.body->Name = "Корпус 1";
    south.floor->Name = "1-й этаж";
    south.room->Name = "Кв. 5";
    // Becomes Gaps[1] beside south.window, so that a diagram can be moved to another opening of
    // the same wall. The numbers are width 1, height 1.5, shift along the wall 3.8 and sill height
    // 0.9.
    secondWindow = south.wall->MakeGap(1, 1.5, 3.8, 0.9);
    manager = world().SolarManager.get();
    sitePoint = insolationtest::AddDiagramm(world(), TXYZ{5, -6, 1.5});
    sitePoint->Name = "Т-1";
    windowPoint = insolationtest::AddDiagramm(world(), TXYZ{}, south.window);
    windowPoint->Name = "Окно";
  }
  TWorld& world() { return south.world(); }

  insolationtest::SouthWindow south;
  TInsolationManager* manager = nullptr;
  TMeanSolarDiagramm* sitePoint = nullptr;
  TMeanSolarDiagramm* windowPoint = nullptr;
  TGap* secondWindow = nullptr;
};

// The whole caption list is compared in order, so an extra, lost or moved row fails the test. The
// switch trades one colour row for two at the same place, between the common rows and the tail.
TEST_F(InsolationSheetTest, TheManagerOffersTheNormColoursOrTheLineColour) {
  insolationsheets::AddInsolationManagerToProxy(engine, manager);
  const Captions_t common{"Кол-во", "Широта °", "Дата расчёта", "Декретые часы", "Длина отрезка, м",
                          "Цвета по нормативу"};
  const Captions_t tail{"Толщина линии, м", "Цвет текста", "Высота текста, м", "Пересчитать все точки"};
  Captions_t lineColour = common;
  lineColour.push_back("Цвет линии");
  lineColour.insert(lineColour.end(), tail.begin(), tail.end());
  EXPECT_EQ(Captions(), lineColour);
  EXPECT_EQ(editor.ValueOf("Кол-во"), "2");
  EXPECT_TRUE(ReadOnly("Кол-во"));
  EXPECT_TRUE(ReadOnly("Дата расчёта"));
  EXPECT_EQ(editor.ValueOf("Дата расчёта"), "22 апреля");

  Toggle("Цвета по нормативу");
  EXPECT_TRUE(manager->UseNormativColors());
  EXPECT_TRUE(sitePoint->UseNormativColors) << "the setter passes the value to every diagram";
  Captions_t normColours = common;
  normColours.push_back("Цвет линии, если выше норматива");
  normColours.push_back("Цвет линии, если ниже норматива");
  normColours.insert(normColours.end(), tail.begin(), tail.end());
  EXPECT_EQ(Captions(), normColours);
  // Read before the second toggle, so the count stands for one switch and one repaint.
  EXPECT_EQ(Logged("command:RepaintCurWorld"), 1);

  Toggle("Цвета по нормативу");
  EXPECT_EQ(Captions(), lineColour);
}

TEST_F(InsolationSheetTest, ManagerEditsReachEveryDiagram) {
  insolationsheets::AddInsolationManagerToProxy(engine, manager);
  Edit("Широта °", "55");
  EXPECT_DOUBLE_EQ(manager->Lat(), 55);
  EXPECT_DOUBLE_EQ(sitePoint->Lat(), 55);
  EXPECT_DOUBLE_EQ(windowPoint->Lat(), 55);
  Edit("Высота текста, м", "2.5");
  EXPECT_DOUBLE_EQ(windowPoint->TextHeight, 2.5);
  // The refused text must also leave the cell: the row goes back to the value the manager still
  // holds.
  Edit("Декретые часы", "abc");
  EXPECT_EQ(manager->DecretHours(), 0) << "a text that is no number changes nothing";
  EXPECT_EQ(editor.ValueOf("Декретые часы"), "0");
  // The edits above may have logged repaints of their own, so the button is measured against the
  // count so far.
  const long repaints = Logged("command:RepaintCurWorld");
  ClickEllipsis("Пересчитать все точки");
  EXPECT_EQ(Logged("command:RepaintCurWorld"), repaints + 1);
  // The date row takes no typing; its button is the way in, and here the command's name in the log
  // is the proof.
  ClickEllipsis("Дата расчёта");
  EXPECT_EQ(Logged("command:OpenInsolationDateDlg"), 1);
}

TEST_F(InsolationSheetTest, ASitePointHasNoWindowRowsAndAnEditablePoint) {
  insolationsheets::AddMeanSolarDiagrammToProxy(engine, sitePoint);
  EXPECT_EQ(Captions(), (Captions_t{"Название", "Широта °", "Дата расчёта", "Декретые часы", "Восход", "Закат",
                                    "Инсоляция, чч:мм", "Координаты", "Оформление"}));
  EXPECT_EQ(engine.ProxyItems.front()->NameActions.size(), 1U) << "no room scheme without a window";
  EXPECT_EQ(engine.ProxyItems.front()->NameActions.front()->Caption(), "Отчет в Excel");
  // X and Y have no lines while the group is closed, and ValueOf would then return "<hidden>".
  Expand("Координаты");
  EXPECT_EQ(editor.ValueOf("X"), "5");
  EXPECT_EQ(editor.ValueOf("Y"), "-6");
  EXPECT_FALSE(ReadOnly("X"));
  // Moving the point makes its old result stale, so the edit has to ask for a ray cast as well as
  // store the coordinate.
  Edit("Y", "7.25");
  EXPECT_DOUBLE_EQ(sitePoint->SolarPoint.y, 7.25);
  EXPECT_EQ(Logged("command:DoRayCastSolarDiagramm"), 1);
  Edit("Название", "Т-2");
  EXPECT_EQ(sitePoint->Name, "Т-2");
  EXPECT_EQ(Logged("command:RefreshGuide"), 1);
}

TEST_F(InsolationSheetTest, SunriseAndSunsetFollowTheCivilTimeShiftAfterARebuild) {
  insolationsheets::AddMeanSolarDiagrammToProxy(engine, sitePoint);
  const std::string sunrise = editor.ValueOf("Восход");
  const std::string sunset = editor.ValueOf("Закат");
  EXPECT_EQ(sunrise, sitePoint->SolarMinuteToString(sitePoint->SunriseMinute(), false));
  EXPECT_TRUE(ReadOnly("Восход"));
  Edit("Декретые часы", "1");
  EXPECT_EQ(sitePoint->DecretHours, 1);
  EXPECT_EQ(editor.ValueOf("Восход"), sunrise) << "written when the sheet was built";
  // Builds the rows again from the diagram, which is when the sunrise and sunset texts are
  // written.
  engine.ReAddValuseList();
  // SunriseMinute does not contain the civil shift: one hour typed above means 60 minutes added to
  // the number before it becomes text.
  EXPECT_EQ(editor.ValueOf("Восход"), sitePoint->SolarMinuteToString(sitePoint->SunriseMinute() + 60, false));
  EXPECT_EQ(editor.ValueOf("Закат"), sitePoint->SolarMinuteToString(sitePoint->SunsetMinute() + 60, false));
  // Guards against a sheet that shows the same text before and after the shift.
  EXPECT_NE(editor.ValueOf("Закат"), sunset);
}

TEST_F(InsolationSheetTest, AWindowDiagramShowsItsRoomAndTheManualShiftsOnlyWhenManual) {
  insolationsheets::AddMeanSolarDiagrammToProxy(engine, windowPoint);
  const Captions_t automatic{"Название", "Широта °", "Дата расчёта", "Декретые часы", "Восход", "Закат",
                             "Инсоляция, чч:мм", "Задавать РТ вручную", "Учитывать стену слева",
                             "Учитывать стену справа", "Помещение", "Координаты", "Оформление"};
  EXPECT_EQ(Captions(), automatic);
  EXPECT_EQ(editor.ValueOf("Помещение"), "Корпус 1|1-й этаж|Кв. 5|Проем #0");
  EXPECT_EQ(engine.ProxyItems.front()->NameActions.size(), 2U);
  EXPECT_EQ(engine.ProxyItems.front()->NameActions.back()->Caption(), "Схема помещения");
  Expand("Координаты");
  EXPECT_TRUE(ReadOnly("Z")) << "a window's point follows the window";
  // The group opened stays open as the sheet is built again.
  const Captions_t opened = Captions();

  ASSERT_NE(secondWindow, nullptr);
  ASSERT_EQ(south.wall->Gaps.size(), 2U);
  // Set behind the sheet's back, so the room path changes after the rebuild. The number after "#"
  // is the index in Gaps, counted from zero, hence "#1" for the second opening.
  windowPoint->GapObj = south.wall->Gaps[1].get();
  engine.ReAddValuseList();
  EXPECT_EQ(editor.ValueOf("Помещение"), "Корпус 1|1-й этаж|Кв. 5|Проем #1");

  windowPoint->SetUseManualSolarPoint(true);
  engine.ReAddValuseList();
  Captions_t manual = opened;
  // Indexes 0 to 7 run from "Название" to "Задавать РТ вручную", so position 8 puts the two shifts
  // right below their switch. The opened coordinate rows stand further down and do not move that
  // position.
  manual.insert(manual.begin() + 8, {"  Вылет от светопроёма, м", "  Сдиг от центра светопроёма, м"});
  EXPECT_EQ(Captions(), manual);
  // No ReAddValuseList follows here, unlike after the direct setter call above: the row itself has
  // to rebuild the sheet.
  Toggle("Задавать РТ вручную");
  EXPECT_FALSE(windowPoint->UseManualSolarPoint());
  EXPECT_EQ(Captions(), opened) << "switching it rebuilds at once";
}

TEST_F(InsolationSheetTest, NormColoursRecastFirstAndDropTheLineColourAfter) {
  insolationsheets::AddMeanSolarDiagrammToProxy(engine, sitePoint);
  Expand("Оформление");
  // LineOf gives -1 for a caption that is not shown, so zero or more means the row is there.
  EXPECT_GE(editor.LineOf("Цвет линии"), 0);
  Toggle("Цвета по нормативу");
  EXPECT_TRUE(sitePoint->UseNormativColors);
  EXPECT_EQ(Logged("command:DoRayCastSolarDiagramm"), 1);
  // The row could also vanish because its group closed. The last check rules that out: the colour
  // row comes back without a second Expand.
  EXPECT_LT(editor.LineOf("Цвет линии"), 0);
  Toggle("Цвета по нормативу");
  EXPECT_GE(editor.LineOf("Цвет линии"), 0);
}

}  // namespace

namespace {

// Yes/no properties read «Да» and «Нет», as every other yes/no row does, in their rows and in the
// summary of their closed group; a click on the check box turns the text with the value.
TEST_F(InsolationSheetTest, YesNoRowsAndTheLookSummaryReadDaOrNet) {
  insolationsheets::AddInsolationManagerToProxy(engine, manager);
  EXPECT_EQ(editor.ValueOf("Цвета по нормативу"), "Нет");
  Toggle("Цвета по нормативу");
  EXPECT_EQ(editor.ValueOf("Цвета по нормативу"), "Да");

  // The manager's switch was passed on to the diagrams, so this one now uses the norm colours and
  // its look summary has a "Да" to show.
  insolationsheets::AddMeanSolarDiagrammToProxy(engine, windowPoint);
  for (const char* row : {"Задавать РТ вручную", "Учитывать стену слева", "Учитывать стену справа"}) {
    const std::string value = editor.ValueOf(row);
    EXPECT_TRUE(value == "Да" || value == "Нет") << row << ": " << value;
  }
  // The summary joins the values of the closed group into one text, so the words are searched for
  // and not compared whole.
  const std::string look = editor.ValueOf("Оформление");
  EXPECT_NE(look.find("Да"), std::string::npos) << look;
  EXPECT_EQ(look.find("True"), std::string::npos) << look;
  EXPECT_EQ(look.find("False"), std::string::npos) << look;
}

}  // namespace
