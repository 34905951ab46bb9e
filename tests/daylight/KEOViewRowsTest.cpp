// The sectors grid of the room daylight window without the window: its rows for the box room and
// for a hand-made window record, and the ticks against the world's ray selection.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "daylight/DaylightResults.h"
#include "daylight/RoomDaylight.h"
#include "daylight/BoxRoomFixture.h"
#include "daylight/KEOViewRows.h"
#include "world/Architect.h"
#include "world/bodies/Room.h"

namespace {

using Row = TKEOSectorsGrid::TRow;

// The constructor runs DoKEOCalc, so a test starts with the room's results in place. A test that
// changes the room, such as by deleting its window, must run the calculation again before it fills
// the grid.
struct SectorsGrid : ::testing::Test, daylighttest::BoxRoomModel {
  SectorsGrid() { DoKEOCalc(*room); }
  // The selection is kept for the world, not in the grid, so it can hold entries this grid did not
  // make and it outlives a refill.
  TGapRaysSelection& Selection() { return RaysSelection(building.world); }

  // A window record of the box room with a dead facade, a live one with a sky part between two
  // visible parts, and two sky sectors.
  TGapRays HandMade() {
    TGapRays rays;
    rays.Room = room;
    rays.Gap = window;
    rays.KeoVal = 0.5;
    const auto part = [](const std::string& name, bool sky, double n1) {
      // N2 = 2 and a factor of 0.0004 exercise the number format: three decimals at most and no
      // trailing zeros, so they show as "2" and "0".
      TSubSector s;
      s.SubSecName = name;
      s.SubSecIDXName = name + "#";
      s.isSpace = sky;
      s.N1val = n1;
      s.N2val = 2;
      s.Egeom = 0.0004;
      return s;
    };
    TSector dead;
    // The dead facade has index 0, so the live one keeps BodyIDX 1 although it gives the first
    // sector row.
    dead.isDead = true;
    dead.SubSectors = {part("мёртвый", false, 1)};
    TSector live;
    // The sky part takes index 1, so B must keep SecIDX 2: its place in SubSectors, not its place
    // among the rows shown.
    live.SubSectors = {part("A", false, 1.23456), part("небо", true, 9), part("B", false, 0)};
    rays.SecBodies = {dead, live};
    for (const char* name : {"Сектор неба №1", "Сектор неба №2"}) {
      TSector sky;
      sky.SecName = name;
      sky.SecIDXName = "s";
      sky.N1val = 3;
      rays.SecSpace.push_back(sky);
    }
    return rays;
  }

  TKEOSectorsGrid grid;
};

TEST_F(SectorsGrid, TheBoxRoomGivesItsHeaderRoomWindowAndSkyRows) {
  grid.Fill(*room);
  ASSERT_EQ(grid.RowCount(), 4);
  ASSERT_EQ(grid.SectorsGridInfo.size(), 4u);
  EXPECT_EQ(grid.Cells[0], (Row{"Объект", "Индекс", "N1", "N2", "e", ""}));
  EXPECT_EQ(grid.Cells[1], (Row{"КЕО помещения = 1.27%", "", "", "", "", ""}));
  EXPECT_EQ(grid.Cells[2], (Row{"Светопроём  №1, KEO = 1.27%", "", "", "", "", ""}));
  // The e column is N1 * N2 / 100: 6.526 * 26.482 / 100 = 1.728.
  EXPECT_EQ(grid.Cells[3], (Row{"Сектор неба №1", Rays().SecSpace[0].SecIDXName, "6.526", "26.482", "1.728", ""}));

  const auto& info = grid.SectorsGridInfo;
  EXPECT_EQ(info[0].BackgroundColor, kclBtnFace);
  EXPECT_FALSE(info[0].boldName);
  EXPECT_TRUE(info[1].boldName);
  EXPECT_EQ(info[1].NamesColor, KEORgb(0, 128, 0));
  EXPECT_EQ(info[1].BackgroundColor, kclInfoBk);
  EXPECT_TRUE(info[2].boldName);
  EXPECT_EQ(info[2].NamesColor, KEORgb(0, 0, 0));
  EXPECT_EQ(info[2].ValsColor, KEORgb(0, 128, 0));
  EXPECT_EQ(info[2].gr.Gap, window);
  EXPECT_EQ(info[3].NamesColor, KEORgb(0, 0, 255));
  EXPECT_EQ(info[3].BackgroundColor, KEORgb(232, 252, 255));
  for (int r = 0; r < 3; ++r) EXPECT_FALSE(info[r].isray) << r;
  EXPECT_TRUE(info[3].isray);
  // A BodyIDX of -1 marks a sector of SecSpace, with SecIDX its index there; otherwise BodyIDX is
  // the index of a facade in SecBodies.
  EXPECT_EQ(info[3].BodyIDX, -1);
  EXPECT_EQ(info[3].SecIDX, 0);

  ASSERT_EQ(grid.GridButtons.size(), 2u);
  TGridButton button;
  // BtnInCell takes the column before the row and hands the button back through its last argument.
  // Both buttons sit on the window's row, in columns 2 and 3.
  ASSERT_TRUE(grid.BtnInCell(3, 2, button));
  EXPECT_EQ(button.Caption, "План");
  EXPECT_TRUE(button.isPlane);
  EXPECT_EQ(button.Gap, window);
  ASSERT_TRUE(grid.BtnInCell(2, 2, button));
  EXPECT_EQ(button.Caption, "Разрез");
  EXPECT_FALSE(button.isPlane);
  EXPECT_FALSE(grid.BtnInCell(4, 2, button));
  EXPECT_FALSE(grid.BtnInCell(3, 1, button));
}

TEST_F(SectorsGrid, ARoomWithoutWindowsShowsANoughtFactor) {
  wall->DeleteGap(window);
  // The results must follow the deletion before the grid is filled; then just the two title rows
  // are left, and the buttons go with the window's row.
  DoKEOCalc(*room);
  grid.Fill(*room);
  ASSERT_EQ(grid.RowCount(), 2);
  EXPECT_EQ(grid.Cells[1][0], "КЕО помещения = 0%");
  EXPECT_TRUE(grid.GridButtons.empty());
}

TEST_F(SectorsGrid, DeadFacadesAndTheSkyPartsOfFacadesGiveNoRows) {
  grid.FillTitle(*room);
  // FillRay appends below the two rows of FillTitle. The number text goes into the caption as
  // given, so its leading space shows up as a second space in the cell.
  grid.FillRay(HandMade(), " №7");
  ASSERT_EQ(grid.RowCount(), 7);
  EXPECT_EQ(grid.Cells[2][0], "Светопроём  №7, KEO = 0.5%");
  EXPECT_EQ(grid.Cells[3], (Row{"A", "A#", "1.235", "2", "0", ""}));
  EXPECT_EQ(grid.Cells[4], (Row{"B", "B#", "0", "2", "0", ""}));
  EXPECT_EQ(grid.Cells[5][0], "Сектор неба №1");
  EXPECT_EQ(grid.Cells[6][0], "Сектор неба №2");
  const struct {
    int row, body, sec;
  } indexes[] = {{3, 1, 0}, {4, 1, 2}, {5, -1, 0}, {6, -1, 1}};
  for (const auto& c : indexes) {
    EXPECT_EQ(grid.SectorsGridInfo[c.row].BodyIDX, c.body) << c.row;
    EXPECT_EQ(grid.SectorsGridInfo[c.row].SecIDX, c.sec) << c.row;
    EXPECT_TRUE(grid.SectorsGridInfo[c.row].isray) << c.row;
  }
  EXPECT_EQ(grid.SectorsGridInfo[3].BackgroundColor, KEORgb(255, 244, 234));
  EXPECT_EQ(grid.SectorsGridInfo[3].NamesColor, KEORgb(0, 0, 255));
}

TEST_F(SectorsGrid, TicksAddAndRemoveOneSelectionEntryOnlyOnSectorRowsInTheTickColumn) {
  grid.FillTitle(*room);
  grid.FillRay(HandMade(), " №1");
  EXPECT_TRUE(grid.ToggleTick(5, 3));
  ASSERT_EQ(Selection().RaysArray.size(), 1u);
  EXPECT_EQ(Selection().RaysArray[0].bidx, 1);
  EXPECT_EQ(Selection().RaysArray[0].sidx, 0);
  EXPECT_TRUE(grid.SectorsGridInfo[3].Checked);

  // Rows 0 to 2 are the header, the room and the window, 7 is one past the last row and -1 lies
  // before the first: none is a sector, so nothing may be toggled.
  for (int row : {0, 1, 2, 7, -1}) EXPECT_FALSE(grid.ToggleTick(5, row)) << row;
  EXPECT_FALSE(grid.ToggleTick(4, 4));
  EXPECT_EQ(Selection().RaysArray.size(), 1u);

  // A sector already in the selection (ticked elsewhere) is not added twice.
  Selection().Add(grid.SectorsGridInfo[5].gr, -1, 0);
  // The tick still succeeds; the count of 2 is the entry of row 3 plus the one added by hand.
  EXPECT_TRUE(grid.ToggleTick(5, 5));
  EXPECT_EQ(Selection().RaysArray.size(), 2u);

  EXPECT_TRUE(grid.ToggleTick(5, 3));
  EXPECT_FALSE(grid.SectorsGridInfo[3].Checked);
  ASSERT_EQ(Selection().RaysArray.size(), 1u);
  EXPECT_EQ(Selection().RaysArray[0].bidx, -1);
}

TEST_F(SectorsGrid, ARefillClearsEveryTickAndTakesThoseSectorsOutOfTheSelection) {
  TGapRays other = Rays();
  // This entry gets the same indexes, -1 and 0, as row 3 ticked below, so the refill has to
  // compare the Gap as well to remove the right one.
  other.Gap = nullptr;
  Selection().Add(other, -1, 0);  // a sector ticked by another window stays
  grid.Fill(*room);
  ASSERT_TRUE(grid.ToggleTick(5, 3));
  ASSERT_EQ(Selection().RaysArray.size(), 2u);
  grid.Fill(*room);
  ASSERT_EQ(grid.RowCount(), 4);
  for (const TKEOGridInfo& info : grid.SectorsGridInfo) EXPECT_FALSE(info.Checked);
  ASSERT_EQ(Selection().RaysArray.size(), 1u);
  EXPECT_EQ(Selection().RaysArray[0].Rays.Gap, nullptr);
}

}  // namespace
