// The model side of the insolation commands: a window's insolation point, a site point placed by
// the mouse, the view out of a window, the readout of a manual point and the sun's day table.

#include <gtest/gtest.h>

#include <cmath>

#include "factors/InsolationCommands.h"
#include "factors/InsolationFixtures.h"
#include "platform/Workbook.h"
#include "world/selection/WorldSelection.h"

using namespace insolationtest;

namespace {

// The refusal text and the adding go together: with an empty text the point is made, cast and
// selected, and with a reason in it adding returns null and changes nothing.
TEST(InsolationCommands, AWindowGetsOneInsolationPoint) {
  bodytest::RecordedMessages messages;
  SouthWindow site;
  TWorld& world = site.world();
  EXPECT_EQ(GapInsolationRefusal(world), "Предварительно необходимо выбрать светопроём!");
  EXPECT_EQ(AddGapInsolation(world), nullptr);
  // A free point has no window, so it does not keep the window from getting its own. It does count
  // for the number in the name, hence #2 at index 1.
  AddDiagramm(world, MakeXYZ(40, -10, 1));
  // The body is selected along with the window to show that the window is found in a mixed
  // selection.
  AddToSelection(world, site.building.body, false, true);
  AddToSelection(world, site.window, false, true);
  // Raised by hand, so that the false checked below can come from the command alone.
  world.Saved = true;
  EXPECT_EQ(GapInsolationRefusal(world), "");
  TMeanSolarDiagramm* d = AddGapInsolation(world);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->Name, "Точка #2");
  EXPECT_EQ(d->GapObj, site.window);
  EXPECT_TRUE(d->Visible);
  EXPECT_EQ(world.SolarManager->GetDiagramm(1), d);
  EXPECT_GT(d->InsolationTime(), 0) << "cast";
  EXPECT_NEAR(d->SolarPoint.x, 2.95, 1e-9) << "cast from its window";
  EXPECT_EQ(world.LastSelected, d);
  ASSERT_EQ(world.Selection.size(), 1u) << "selected alone";
  EXPECT_FALSE(world.Saved);

  AddToSelection(world, site.window, false, true);
  // Raised again to show that a refused call does not mark the project as changed.
  world.Saved = true;
  EXPECT_EQ(GapInsolationRefusal(world), "Для этого окна уже есть точка инсоляции!");
  EXPECT_EQ(AddGapInsolation(world), nullptr);
  EXPECT_EQ(world.SolarManager->DiagrammsCount(), 2);
  EXPECT_TRUE(world.Saved);
  EXPECT_TRUE(messages.Messages().empty()) << "the command tells";
}

TEST(InsolationCommands, TheNewWindowPointTakesTheManagersSettings) {
  bodytest::RecordedMessages messages;
  SouthWindow site;
  AddToSelection(site.world(), site.window, false, true);
  // The manager is set up before the point exists. The point must take these settings before it is
  // cast, since the cast is what picks the line colour.
  site.world().SolarManager->SetUseNormativColors(true);
  site.world().SolarManager->SetGoodNormativColor(0x00AA00);
  TMeanSolarDiagramm* d = AddGapInsolation(site.world());
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->UseNormativColors) << "the manager's settings";
  EXPECT_TRUE(d->inNormativ());
  EXPECT_EQ(d->LineColor, 0x00AA00) << "coloured by the norm in its cast";
  EXPECT_EQ(d->GapDownCenterInnerPoint, MakeXYZ(2.95, 0.2, 0.9));
}

TEST(InsolationCommands, APointPlacedByTheMouseStandsAMetreAboveTheClick) {
  OpenWorld site;
  site.world.SolarManager->SetDiagDay(172);
  TMeanSolarDiagramm* first = AddSolarDiagrammAt(site.world, MakeXYZ(10, 20, 3));
  TMeanSolarDiagramm* second = AddSolarDiagrammAt(site.world, MakeXYZ(-10, 5, 0));
  EXPECT_EQ(first->Name, "Точка #1");
  EXPECT_EQ(second->Name, "Точка #2");
  // The click's height is raised by one: z = 3 + 1 = 4.
  EXPECT_EQ(first->SolarPoint, MakeXYZ(10, 20, 4));
  EXPECT_EQ(first->GapObj, nullptr);
  EXPECT_EQ(first->DiagDay(), 172);
  // 709 minutes is the whole counted day in the open on day 111, so a larger time shows that the
  // cast used the manager's day 172.
  EXPECT_GT(first->InsolationTime(), 709) << "cast at once, for the longest day";
  EXPECT_EQ(site.world.LastSelected, second);
  EXPECT_EQ(site.world.Selection.size(), 1u);
  EXPECT_FALSE(site.world.Saved);
}

TEST(InsolationCommands, TheViewOutOfTheWindow) {
  SouthWindow site;
  TMeanSolarDiagramm* window = AddDiagramm(site.world(), MakeXYZ(0, 0, 0), site.window);
  window->DoRayCast();
  EXPECT_EQ(InsolationWindowViewDirection(*window), MakeXYZ(0, -1, 0)) << "out of the south facade";
  TMeanSolarDiagramm* free = AddDiagramm(site.world(), MakeXYZ(5, 5, 1));
  // A point without a window has no facade to look out of and gets south as its direction.
  EXPECT_EQ(InsolationWindowViewDirection(*free), MakeXYZ(0, -1, 0));
  // The target lies 500 along the view at the point's own height: y = 5 - 500 = -495.
  EXPECT_EQ(InsolationWindowViewTarget(*free), MakeXYZ(5, -495, 1));
  // The east wall of the room runs north: its window looks east.
  TGap* east = site.room->RoomWalls[1]->MakeGap(1, 1, 1, 1);
  TMeanSolarDiagramm* eastDiagram = AddDiagramm(site.world(), MakeXYZ(0, 0, 0), east);
  // This diagram has not been cast, so the direction must follow from the window's wall and not
  // from the results of a cast.
  const TXYZ dir = InsolationWindowViewDirection(*eastDiagram);
  EXPECT_NEAR(dir.x, 1, 1e-12);
  EXPECT_NEAR(dir.y, 0, 1e-12);
}

// The readout needs a selected diagram that is both manual and tied to a window. The test breaks
// one condition at a time and expects an empty text each time.
TEST(InsolationCommands, TheReadoutOfAManualPoint) {
  SouthWindow site;
  TMeanSolarDiagramm* d = AddDiagramm(site.world(), MakeXYZ(0, 0, 0), site.window);
  d->DoRayCast();
  AddToSelection(site.world(), d, false, true);
  EXPECT_EQ(InsolationReadoutLines(site.world()), "") << "an automatic point";
  d->SetUseManualSolarPoint(true);
  // Cast again in manual mode, so that the time in the text belongs to the present setting.
  d->DoRayCast();
  EXPECT_EQ(InsolationReadoutLines(site.world()),
            "\n\rВысота РТ над подоконником = 0.75 м\n\rВремя инсоляции: " + d->InsolationHourMin());
  TMeanSolarDiagramm* free = AddDiagramm(site.world(), MakeXYZ(30, -5, 1));
  free->SetUseManualSolarPoint(true);
  AddToSelection(site.world(), free, false, true);
  EXPECT_EQ(InsolationReadoutLines(site.world()), "") << "a site point";
}

// Below the header there is a row for every 6 minutes from midnight to the next midnight: 1440 / 6
// + 1 = 241 rows, numbered 2 to 242. Value i of the array goes to column 3 + i, and column 31
// holds the minute of the day without a header.
TEST(InsolationCommands, TheSunsDayTableInASheet) {
  platform::Workbook book;
  platform::Worksheet& sheet = book.AddSheet();
  const double date = DateTimeOfDate(2015, 6, 22);
  WriteSolarCalcDayTable(sheet, 75, 30, 3, date);
  EXPECT_EQ(sheet.Text(1, 1), "Date");
  EXPECT_EQ(sheet.Text(1, 2), "Time");
  EXPECT_EQ(sheet.Text(1, 3), "result[0]");
  EXPECT_EQ(sheet.Text(1, 30), "result[27]");
  EXPECT_EQ(sheet.Value(1, 31).kind, platform::TCellValue::Kind::Empty);
  for (int row : {2, 3, 122, 242}) {
    SCOPED_TRACE(row);
    // Row 122 is 120 steps after midnight: 120 x 6 = 720 minutes, or 0.5 of a day.
    const double t = date + (row - 2) * 6 / 1440.0;
    EXPECT_NEAR(sheet.Value(row, 1).number, t, 1e-9);
    EXPECT_NEAR(sheet.Value(row, 2).number, (row - 2) * 6 / 1440.0, 1e-12);
    // The expected values are computed from the date read back from the cell and not from t, since
    // a tiny rounding difference between the two could upset the nearly exact comparison below.
    const TSolarCalcArray values = CalcSolarArray(75, 30, sheet.Value(row, 1).number, 3);
    EXPECT_DOUBLE_EQ(sheet.Value(row, 3 + 26).number, values[26]);
    EXPECT_DOUBLE_EQ(sheet.Value(row, 3 + 27).number, values[27]);
    EXPECT_EQ(sheet.Value(row, 31).number, (row - 2) * 6);
    // A polar day: no sunrise, sunset or day length to write.
    EXPECT_EQ(sheet.Value(row, 3 + 16).kind, platform::TCellValue::Kind::Empty);
    // A value left out does not shift the ones after it: number 17 stays in its own column.
    EXPECT_EQ(sheet.Value(row, 3 + 17).kind, platform::TCellValue::Kind::Number);
  }
  EXPECT_EQ(sheet.Value(243, 1).kind, platform::TCellValue::Kind::Empty) << "241 rows";
}

}  // namespace
