// The insulation rows of composite sources: a window, door or slab opening alone or with its whole
// construction, a wall or slab, a sound channel, and the choice among them.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/NumberText.h"
#include "noise/model/SoundCommander.h"
#include "noise/rooms/InsulationRows.h"
#include "noise/rooms/RoomsTestSupport.h"
#include "world/bodies/FloorGap.h"
#include "world/bodies/RoomFloorWall.h"

using namespace roomstest;
using testsupport::BandTexts;

namespace {

// Gives the same R in each octave band and marks the data as octave values, so an expected row is
// one text repeated. The name comes back in the sheet after "Материал:".
TSoundWallIsolation Insulating(double R, const std::string& name) {
  TSoundWallIsolation isolation;
  isolation.Name = name;
  isolation.Koef.isOktav = true;
  isolation.Koef.OktavVals.fill(R);
  return isolation;
}

// One copy per octave band, the shape that BandTexts is compared with when a row holds the same
// value throughout.
std::vector<std::string> Repeated(const std::string& text) {
  return std::vector<std::string>(kOktavCount, text);
}

// Uses one decimal, as the dB rows do, so a row can be compared as text with a result taken from
// the model instead of one worked out by hand.
std::vector<std::string> Formatted(const TOktavArray& values) {
  std::vector<std::string> texts;
  for (double v : values) texts.push_back(FormatFloat("#0.0", v));
  return texts;
}

// The wall insulates at 50 dB and its windows at 30 dB, under different material names, so the
// numbers and texts of a row show which construction it was taken from.
class InsulationRows : public RoomAcousticsTest {
 protected:
  InsulationRows() {
    // The wall x = 10 of the room: 5 m long, 15 m².
    wall = &Wall(10, 0, 10, 5);
    wall->Props.SoundProps.Isolation = Insulating(50, "кирпич");
  }
  // The vent is an area in m² taken out of the window's own: 1 x 2 m with a vent of 0.25 leaves
  // 1.75 m² of glazing. Zero means that the window has no vent.
  TGap& Window(double width, double height, double vent) {
    TGap& gap = AddGap(*wall, width, height, 0.1);
    gap.Props.SoundProps.Isolation = Insulating(30, "стеклопакет");
    gap.Props.FortochkaS = vent;
    return gap;
  }
  // Each call adds another source to the world. The test then sets the links to constructions and
  // ComplexSurface, which must be done before IsolationToExcel reads them.
  TSoundObj& CompositeSource() {
    TSoundObj* snd = interiortest::AddComplexSound(World(), *room, {10, 2, 1.5});
    return *snd;
  }

  TRoomWall* wall = nullptr;
};

}  // namespace

// The vent splits the window into two parts, so the rows run glazing, vent, total and area
// correction.
TEST_F(InsulationRows, AWindowWithAnOpenVentAlone) {
  TGap& window = Window(1, 2, 0.25);
  platform::Worksheet& sheet = StartProtocol();
  WriteGapIsolationRows(Report(), window);
  // Asserted first because the checks below address the rows by number.
  ASSERT_EQ(CurRow(), 4);
  EXPECT_EQ(sheet.Text(1, 1), "Изоляция ограждающей конструкции Rо, дБ");
  EXPECT_EQ(sheet.RowHeight(1), 40);
  EXPECT_EQ(sheet.MergeAreaOf(1, 2), (platform::TCellRange{1, 2, 1, 3}));
  EXPECT_EQ(sheet.Text(1, 2), "S=1.75 м2. Материал: стеклопакет");
  EXPECT_EQ(BandTexts(sheet, 1), Repeated("30.0"));
  EXPECT_EQ(sheet.Text(2, 1), "Изоляция форточки Rф, дБ");
  EXPECT_EQ(sheet.Text(2, 2), "S=0.25 м2");
  EXPECT_EQ(sheet.Text(2, 4), "исходные данные");
  // An open vent without a valve insulates nothing, hence 0 dB in the bands.
  EXPECT_EQ(BandTexts(sheet, 2), Repeated("0.0"));
  EXPECT_EQ(sheet.Text(3, 1), "Общая изоляция ограждающей конструкции R, дБ");
  EXPECT_EQ(sheet.Text(3, 2), "S=2 м2");
  EXPECT_EQ(sheet.Text(3, 4), "(15)[1]");
  EXPECT_EQ(BandTexts(sheet, 3), Formatted(window.GetGapIsolation()));
  EXPECT_EQ(sheet.Text(4, 1), "Поправка на площадь ограждающей конструкции");
  EXPECT_EQ(sheet.MergeAreaOf(4, 1), (platform::TCellRange{4, 1, 4, 2}));
  EXPECT_EQ(sheet.Text(4, 3), "S=2 м2");
  EXPECT_EQ(sheet.Text(4, 4), "10Lg(S)");
  // 10·lg 2 = 3.01, written as 3.0. The correction takes the whole window of 2 m², not the 1.75 m²
  // of glazing.
  EXPECT_EQ(BandTexts(sheet, 4), Repeated("3.0"));
  for (int row = 1; row <= 4; ++row) {
    EXPECT_EQ(sheet.Text(row, 14), "") << row;
    EXPECT_EQ(sheet.Text(row, 15), "") << row;
  }
}

// Areas are rounded in the text to two decimals: 1.256 - 0.2 = 1.056 is written as 1.06, and the
// whole window as 1.26. A valve changes the caption of the vent row and brings its own insulation
// in place of 0 dB.
TEST_F(InsulationRows, AWindowWithAValveOrWithoutAVent) {
  TGap& window = Window(1.256, 1, 0.2);
  window.Props.KlapanExists = true;
  window.Props.KlapanIsolation.fill(25);
  platform::Worksheet& sheet = StartProtocol();
  WriteGapIsolationRows(Report(), window);
  ASSERT_EQ(CurRow(), 4);
  EXPECT_EQ(sheet.Text(1, 2), "S=1.06 м2. Материал: стеклопакет");
  EXPECT_EQ(sheet.Text(2, 1), "Изоляция вентиляционного клапана Rк, дБ");
  EXPECT_EQ(BandTexts(sheet, 2), Repeated("25.0"));
  EXPECT_EQ(sheet.Text(3, 2), "S=1.26 м2");

  // The vent's area decides, not the valve: KlapanExists is still true here, yet the vent row
  // goes. The total row goes with it, as a single part needs no sum.
  window.Props.FortochkaS = 0;
  platform::Worksheet& withoutVent = StartProtocol();
  WriteGapIsolationRows(Report(), window);
  ASSERT_EQ(CurRow(), 2);
  EXPECT_EQ(withoutVent.Text(1, 1), "Изоляция ограждающей конструкции Rо, дБ");
  EXPECT_EQ(withoutVent.Text(1, 2), "S=1.26 м2. Материал: стеклопакет");
  EXPECT_EQ(withoutVent.Text(2, 1), "Поправка на площадь ограждающей конструкции");
}

// UseFullIsolation on the wall makes a window stand for the whole wall, so either window gives the
// same six rows. Openings are numbered in the order they were added, and the vent row appears for
// the second one alone.
TEST_F(InsulationRows, TheWholeWallWhenItsCompositeInsulationIsUsed) {
  TGap& first = Window(1, 2, 0);
  TGap& second = Window(1, 2, 0.5);
  wall->Props.SoundProps.UseFullIsolation = true;
  for (const TGap* shown : {&first, &second}) {
    platform::Worksheet& sheet = StartProtocol();
    WriteGapIsolationRows(Report(), *shown);
    EXPECT_EQ(Captions(), (std::vector<std::string>{
                              "Изоляция проёма #1 Rо, дБ",
                              "Изоляция проёма #2 Rо, дБ",
                              "Изоляция форточки проёма #2 Rф, дБ",
                              "Изоляция стены Rw, дБ",
                              "Общая изоляция ограждающей конструкции R, дБ",
                              "Поправка на площадь ограждающей конструкции",
                          }));
    EXPECT_EQ(sheet.Text(1, 2), "S=2 м2. Материал: стеклопакет");
    EXPECT_EQ(sheet.Text(2, 2), "S=1.5 м2. Материал: стеклопакет");
    EXPECT_EQ(sheet.Text(3, 2), "S=0.5 м2");
    // What is left of the wall: 15 - 2 - 2 = 11 m². The vent lies within the second window, so it
    // is not subtracted again.
    EXPECT_EQ(sheet.Text(4, 2), "S=11 м2. Материал: кирпич");
    EXPECT_EQ(BandTexts(sheet, 4), Repeated("50.0"));
    EXPECT_EQ(sheet.RowHeight(5), 40);
    EXPECT_EQ(sheet.Text(5, 2), "Площадь ограждающей конструкции = 15 м2");
    EXPECT_EQ(sheet.Text(5, 4), "(14)[1]");
    EXPECT_EQ(BandTexts(sheet, 5), Formatted(wall->GetWallIsolation()));
    EXPECT_EQ(sheet.Text(6, 3), "S=15 м2");
    // 10·lg 15 = 11.76: the correction now takes the wall's area instead of the window's 2 m².
    EXPECT_EQ(BandTexts(sheet, 6), Repeated("11.8"));
  }
}

TEST_F(InsulationRows, ASlabOpeningGivesTheSameRowsFromTheSlab) {
  TRoomFloorWall& slab = *room->RoomFloorWall;
  slab.Props.SoundProps.Isolation = Insulating(45, "плита");
  // The slab owns the opening through a unique_ptr, so the reference below stays valid while the
  // opening remains in Gaps.
  slab.Gaps.push_back(std::make_unique<TFloorGap>(&slab));
  TFloorGap& hatch = *slab.Gaps.back();
  hatch.Points = {{1, 1, 0}, {2, 1, 0}, {2, 3, 0}, {1, 3, 0}};
  hatch.Props.SoundProps.Isolation = Insulating(20, "люк");
  ASSERT_DOUBLE_EQ(hatch.GapSurface(), 2);
  platform::Worksheet& sheet = StartProtocol();
  WriteFloorGapIsolationRows(Report(), hatch);
  ASSERT_EQ(CurRow(), 2);
  EXPECT_EQ(sheet.Text(1, 2), "S=2 м2. Материал: люк");
  EXPECT_EQ(BandTexts(sheet, 2), Repeated("3.0"));

  // The same switch as on a wall, set on the slab. The 10 x 5 m slab keeps 50 - 2 = 48 m² beside
  // the hatch, under the caption also used for walls.
  slab.Props.SoundProps.UseFullIsolation = true;
  platform::Worksheet& wholeSlab = StartProtocol();
  WriteFloorGapIsolationRows(Report(), hatch);
  EXPECT_EQ(Captions(), (std::vector<std::string>{
                            "Изоляция проёма #1 Rо, дБ",
                            "Изоляция стены Rw, дБ",
                            "Общая изоляция ограждающей конструкции R, дБ",
                            "Поправка на площадь ограждающей конструкции",
                        }));
  EXPECT_EQ(wholeSlab.Text(2, 2), "S=48 м2. Материал: плита");
  EXPECT_EQ(wholeSlab.Text(3, 2), "Площадь ограждающей конструкции = 50 м2");
}

// Several cases set more than one link, which fixes the order of choice: the sound channel comes
// before everything, then the opening, then the slab, then the wall. A source with no link writes
// nothing.
TEST_F(InsulationRows, TheCompositeSourceChoosesItsConstructionsRows) {
  TGap& window = Window(1, 2, 0);
  room->RoomFloorWall->Props.SoundProps.Isolation = Insulating(45, "плита");
  const struct {
    const char* name;
    bool channel;
    double surface;
    TGap* gap;
    bool slab;
    bool wall;
    std::vector<std::string> captions;
  } cases[] = {
      {"channel of 2 m²", true, 2, nullptr, false, true, {"Поправка на площадь звукового канала"}},
      {"channel of 0 m²", true, 0, nullptr, false, true, {}},
      {"window", false, 2, &window, false, true,
       {"Изоляция ограждающей конструкции Rо, дБ", "Поправка на площадь ограждающей конструкции"}},
      {"slab and wall", false, 50, nullptr, true, true,
       {"Изоляция ограждающей конструкции R, дБ", "Поправка на площадь ограждающей конструкции"}},
      {"wall", false, 15, nullptr, false, true,
       {"Изоляция ограждающей конструкции R, дБ", "Поправка на площадь ограждающей конструкции"}},
      {"no link", false, 15, nullptr, false, false, {}},
  };
  for (const auto& c : cases) {
    TSoundObj& snd = CompositeSource();
    snd.isSoundChannel = c.channel;
    snd.ComplexSurface = c.surface;
    snd.ParentRWGap = c.gap;
    snd.ParentRoomFloorWall = c.slab ? room->RoomFloorWall.get() : nullptr;
    snd.ParentRoomWall = c.wall ? wall : nullptr;
    platform::Worksheet& sheet = StartProtocol();
    IsolationToExcel(Commander(), snd);
    EXPECT_EQ(Captions(), c.captions) << c.name;
    if (c.channel && c.surface > 0) {
      EXPECT_EQ(sheet.Text(1, 3), "S=2 м2");
      EXPECT_EQ(BandTexts(sheet, 1), Repeated("3.0"));
    }
    // The slab's material and area prove that it was taken although the wall is linked as well;
    // the captions of the two cases are the same.
    if (c.slab) EXPECT_EQ(sheet.Text(1, 2), "S=50 м2. Материал: плита") << c.name;
    if (std::string(c.name) == "wall") {
      EXPECT_EQ(sheet.RowHeight(1), 40);
      // The 40 point height belongs to the row with the material text; the area row keeps the
      // default height.
      EXPECT_FALSE(sheet.HasRowHeight(2));
      EXPECT_EQ(sheet.Text(1, 2), "S=15 м2. Материал: кирпич");
      EXPECT_EQ(BandTexts(sheet, 1), Repeated("50.0"));
      EXPECT_EQ(BandTexts(sheet, 2), Repeated("11.8"));
      for (int row = 1; row <= 2; ++row) EXPECT_EQ(sheet.Text(row, 14) + sheet.Text(row, 15), "");
    }
  }
}

// lg 0 has no finite value, so the bands stay empty while the caption, area and formula are still
// written. A channel of 0 m², by contrast, gets no row at all.
TEST_F(InsulationRows, AConstructionWithoutAreaEndsWithTheTextsOfItsAreaRow) {
  TSoundObj& snd = CompositeSource();
  snd.ParentRoomWall = wall;
  snd.ComplexSurface = 0;
  platform::Worksheet& sheet = StartProtocol();
  IsolationToExcel(Commander(), snd);
  // The area row must count as used even without numbers, or the caller's next row would overwrite
  // its texts.
  ASSERT_EQ(CurRow(), 2);
  EXPECT_EQ(BandTexts(sheet, 1), Repeated("50.0"));
  EXPECT_EQ(sheet.Text(2, 1), "Поправка на площадь ограждающей конструкции");
  EXPECT_EQ(sheet.Text(2, 3), "S=0 м2");
  EXPECT_EQ(sheet.Text(2, 4), "10Lg(S)");
  EXPECT_EQ(BandTexts(sheet, 2), Repeated(""));
  // The rows of the caller follow below.
  Report().NextRow().Text(1, "дальше");
  EXPECT_EQ(sheet.Text(3, 1), "дальше");
}

TEST_F(InsulationRows, WithoutASheetTheFailureReachesTheCaller) {
  // A protocol without its insulation rows would be signed as complete.
  TSoundObj& snd = CompositeSource();
  snd.ParentRoomWall = wall;
  snd.ComplexSurface = 15;
  StartProtocol();
  // Cleared after StartProtocol, which prepares the report. The source itself is complete, so the
  // missing sheet is the one reason for the exception.
  Report().CurSheet = nullptr;
  EXPECT_THROW(IsolationToExcel(Commander(), snd), EExcelReportError);
}
