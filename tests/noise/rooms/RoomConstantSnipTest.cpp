// The acoustic constant of a room by SNiP 23-03-2003, the k table, the method dispatch, the
// protocol rows and the room's acoustic-constant report.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "noise/model/SoundCommander.h"
#include "noise/rooms/RoomConstantSnip.h"
#include "noise/rooms/RoomsTestSupport.h"
#include "platform/DesktopShell.h"
#include "support/ReportFilesLeft.h"

using namespace roomstest;
using testsupport::BandTexts;
using testsupport::ExpectSymbolAt;

using RoomSnipConstant = RoomAcousticsTest;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// The tolerance is absolute, and a failure names the quantity and the band. Bands expected to be
// infinite are compared with EXPECT_EQ in the tests instead, where equal infinities match.
void ExpectAllBands(const TOktavArray& bands, double expected, const char* what) {
  for (int i = 0; i < kOktavCount; ++i) EXPECT_NEAR(bands[i], expected, 1e-9) << what << " band " << i;
}

// One copy of the text for each octave band, so a row compared with it must have the right number
// of band cells as well as the right text in them.
std::vector<std::string> Repeated(const std::string& text) {
  return std::vector<std::string>(kOktavCount, text);
}

}  // namespace

// The expected values are linear between the points (0, 1), (0.2, 1.25), (0.4, 1.6), (0.5, 2.0)
// and (0.6, 2.5): α 0.3 lies midway between 1.25 and 1.6 and gives 1.425. Outside that range k is
// held at its end values, 1 below zero and 2.5 above 0.6.
TEST(GetKdifByAlfaMean, FollowsTableFour) {
  const struct {
    double alfa, k;
  } cases[] = {{0.1, 1.125}, {0.2, 1.25}, {0.3, 1.425}, {0.45, 1.8}, {0.55, 2.25}, {0.6, 2.5},
               {0.9, 2.5},   {-0.1, 1.0}, {0, 1.0},     {0.4, 1.6},  {0.5, 2.0},  {1.5, 2.5}};
  for (const auto& c : cases) EXPECT_NEAR(GetKdifByAlfaMean(c.alfa), c.k, 1e-12) << "alfa " << c.alfa;
  // Not a number gives the upper end of the table, so k itself stays a finite number.
  EXPECT_EQ(GetKdifByAlfaMean(std::numeric_limits<double>::quiet_NaN()), 2.5);
  EXPECT_EQ(GetKdifByAlfaMean(kInf), 2.5);
}

// B = A / (1 - α): 34 / 0.8 = 42.5. At α = 1 the divisor is zero, and at α = 1.2 plain division
// would give 228 / -0.2 = -1140; both must come out as infinity.
TEST(RoomConstantOf, IsInfiniteOnceAllSoundIsAbsorbed) {
  EXPECT_DOUBLE_EQ(RoomConstantOf(34, 0.2), 42.5);
  EXPECT_EQ(RoomConstantOf(190, 1), kInf);
  EXPECT_EQ(RoomConstantOf(228, 1.2), kInf);
  EXPECT_DOUBLE_EQ(RoomConstantOf(0, 0), 0);
}

TEST_F(RoomSnipConstant, SnipConstantOfPlainSurfaces) {
  const TOktavArray B = CalcBpom(Commander(), *room);
  const TRoomSoundProps& props = room->SoundProps;
  const double alfa = 34.0 / 190;
  EXPECT_NEAR(props.Sogr, 190, 1e-9);
  ExpectAllBands(props.Asurf, 34, "A");
  ExpectAllBands(props.AlfaMean, alfa, "alfa");
  ExpectAllBands(props.Bpom, 34 / (1 - alfa), "B");
  // This is the first segment of the k table written out, and it holds only while α is at most
  // 0.2; here k = 1.224.
  ExpectAllBands(props.Kdiff, 1 + 0.25 * alfa / 0.2, "k");
  ExpectAllBands(props.AbsorbersSum, 0, "absorbers");
  EXPECT_EQ(B, props.Bpom);
}

// The opening takes its 3 m² out of the wall, so A rises from 34 to 35.2 m² while S stays 190 m²:
// the same surface is only divided differently.
TEST_F(RoomSnipConstant, AWindowCountsWithItsOwnCoefficientsAndTheWallWithItsNetArea) {
  AddGap(Wall(0, 0, 10, 0), 2, 1.5, 0.5);
  CalcBpom(Commander(), *room);
  // 3 m² at 0.5, the rest of the 30 m² wall and the other walls at 0.1, floor and ceiling.
  ExpectAllBands(room->SoundProps.Asurf, 1.5 + 27 * 0.1 + 60 * 0.1 + 10 + 15, "A");
  EXPECT_NEAR(room->SoundProps.Sogr, 190, 1e-9);
}

TEST_F(RoomSnipConstant, AFloorOpeningChangesNothing) {
  CalcBpom(Commander(), *room);
  // A copy, not a reference: the second calculation overwrites the room's own properties, and a
  // reference would compare them with themselves.
  const TRoomSoundProps before = room->SoundProps;
  TFloorGap* gap = room->RoomFloorWall->MakeGap({{1, 1, 0}, {3, 1, 0}, {3, 2, 0}, {1, 2, 0}});
  ASSERT_NE(gap, nullptr);
  // Were the 2 m² opening counted like a window, A would grow by 2·(0.9 - 0.2) = 1.4 m², far more
  // than the exact comparisons below let through.
  gap->Props.SoundProps.Absorption = Absorbing(0.9);
  CalcBpom(Commander(), *room);
  EXPECT_EQ(room->SoundProps.Asurf, before.Asurf);
  EXPECT_EQ(room->SoundProps.Sogr, before.Sogr);
  EXPECT_EQ(room->SoundProps.Bpom, before.Bpom);
}

TEST_F(RoomSnipConstant, PieceAbsorbersAddTheirAreaTimesTheirCount) {
  TSoundAbsorber chairs;
  chairs.Name = "кресла";
  chairs.ASurface = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9};
  chairs.Count = 10;
  TSoundAbsorber stored;
  stored.Name = "на складе";
  stored.ASurface.fill(5);
  // A count of zero must cancel the area of 5 m² altogether. The first band then gets 0.1·10 = 1
  // m² from the chairs alone, so A = 35 m² there.
  stored.Count = 0;
  room->SoundProps.Absorbers = {chairs, stored};
  CalcBpom(Commander(), *room);
  for (int i = 0; i < kOktavCount; ++i) {
    EXPECT_NEAR(room->SoundProps.AbsorbersSum[i], chairs.ASurface[i] * 10, 1e-9);
    EXPECT_NEAR(room->SoundProps.Asurf[i], 34 + chairs.ASurface[i] * 10, 1e-9);
  }
}

// With no height and no floor area S is 0, and α = A / S would divide by zero. α is taken as 0
// instead, which leaves B = A = 2·2 = 4 m² and k at its lowest value, 1.
TEST_F(RoomSnipConstant, ARoomWithoutSurfacesHasItsAbsorbersAsConstant) {
  room->RoomHeight = 0;
  room->RoomSurface = 0;
  TSoundAbsorber people;
  people.ASurface.fill(2);
  people.Count = 2;
  room->SoundProps.Absorbers = {people};
  CalcBpom(Commander(), *room);
  EXPECT_EQ(room->SoundProps.Sogr, 0);
  ExpectAllBands(room->SoundProps.AlfaMean, 0, "alfa");
  ExpectAllBands(room->SoundProps.Bpom, 4, "B");
  ExpectAllBands(room->SoundProps.Kdiff, 1, "k");
}

// The wall has 15 m² and its openings 2·20 = 40 m², a net area of -25 m². It has to be held at 0:
// A loses the wall's own 1.5 m² and gains 40·0.2 = 8 m², making 40.5 m². A negative net area would
// take off another 2.5 m².
TEST_F(RoomSnipConstant, OpeningsLargerThanTheirWallLeaveNoNegativeWall) {
  TRoomWall& wall = Wall(10, 0, 10, 5);  // 15 m²
  AddGap(wall, 4, 5, 0.2);
  AddGap(wall, 4, 5, 0.2);
  platform::Worksheet& sheet = StartProtocol();
  CalcBpom(Commander(), *room);
  // 40 m² of openings at 0.2 and nothing of the wall; the room's S keeps the wall whole.
  ExpectAllBands(room->SoundProps.Asurf, 34 - 1.5 + 8, "A");
  EXPECT_NEAR(room->SoundProps.Sogr, 190, 1e-9);
  bool found = false;
  // The wall's place in the room's order is not assumed, so the protocol is searched for a wall
  // row that shows a net area of 0.
  for (int row = 1; row <= CurRow(); ++row) {
    if (sheet.Text(row, 1).rfind("Стена #", 0) == 0 && sheet.Text(row, 1).find("(S=0 м2)") != std::string::npos)
      found = true;
  }
  EXPECT_TRUE(found) << "the wall row shows the net area used, 0";
}

TEST_F(RoomSnipConstant, FullAbsorptionGivesAnInfiniteConstantNeverANegativeOne) {
  for (const auto& wall : room->RoomWalls) wall->Props.SoundProps.Absorption = Absorbing(1);
  room->RoomFloorWall->Props.SoundProps.Absorption = Absorbing(1);
  room->RoomUpWall->Props.SoundProps.Absorption = Absorbing(1);
  CalcBpom(Commander(), *room);
  ExpectAllBands(room->SoundProps.AlfaMean, 1, "alfa");
  // Compared exactly: a very large finite constant would not do.
  for (double b : room->SoundProps.Bpom) EXPECT_EQ(b, kInf);

  // Absorbers make A exceed S: α 1.2, still no negative constant.
  TSoundAbsorber panels;
  // One panel of 38 m² on top of A = S = 190 m² makes A = 228 m² and α = 1.2, which is
  // deliberately not cut down to 1 in the stored mean.
  panels.ASurface.fill(38);
  panels.Count = 1;
  room->SoundProps.Absorbers = {panels};
  platform::Worksheet& sheet = StartProtocol();
  CalcBpom(Commander(), *room);
  ExpectAllBands(room->SoundProps.AlfaMean, 1.2, "alfa");
  for (double b : room->SoundProps.Bpom) EXPECT_EQ(b, kInf);
  ExpectAllBands(room->SoundProps.Kdiff, 2.5, "k");
  int row = 1;
  while (row <= CurRow() && sheet.Text(row, 1) != "Акустическая постоянная помещения B, м2") ++row;
  // The search stops one past the last row when the caption is missing, so this check must come
  // before the row is read.
  ASSERT_LE(row, CurRow());
  EXPECT_EQ(BandTexts(sheet, row), Repeated("INF"));
}

TEST_F(RoomSnipConstant, EveryMethodButOneIsSnip) {
  // Each of these values has to select the SNiP calculation; only 1 selects the other method.
  for (int method : {0, 2, -1, 7}) {
    room->SoundProps.CalcMethod = method;
    // -5 is a marker no absorption or path length can have. Finding it again after the calculation
    // shows that the field was not written.
    room->SoundProps.AlfaMean0.fill(-5);
    room->SoundProps.avgRayLength = -5;
    CalcBpom(Commander(), *room);
    ExpectAllBands(room->SoundProps.Asurf, 34, "A");
    // The SP 254 fields stay as they were.
    ExpectAllBands(room->SoundProps.AlfaMean0, -5, "alfa0");
    EXPECT_EQ(room->SoundProps.avgRayLength, -5);
  }
  room->SoundProps.CalcMethod = 1;
  CalcBpom(Commander(), *room);
  // The counterpart of the loop: method 1 does write the mean free path, so the marker would have
  // shown a write there too.
  EXPECT_NE(room->SoundProps.avgRayLength, -5);
}

TEST_F(RoomSnipConstant, TheConstantIsComputedByTheRoomsMethodAndKeptByTheRoom) {
  TSoundCommander& commander = Commander();
  const TOktavArray B = CalcBpom(commander, *room);
  EXPECT_NEAR(B[0], 34 / (1 - 34.0 / 190), 1e-9);
  EXPECT_EQ(room->SoundProps.Bpom, B);
}

// ---- Protocol rows ----

class SnipConstantRows : public RoomAcousticsTest {
 protected:
  // All tests of this class have a 2 x 1.5 m window at 0.5 in the first long wall, so their A is
  // 35.2 m² and not 34.
  SnipConstantRows() { AddGap(Wall(0, 0, 10, 0), 2, 1.5, 0.5); }
  // The first row whose column-1 text begins with the prefix; 0 when none.
  int RowStarting(const std::string& prefix) {
    // Sheet rows count from 1, which leaves 0 free to mean "not found". rfind with position 0
    // matches only at the start of the text.
    for (int row = 1; row <= CurRow(); ++row) {
      if (Sheet().Text(row, 1).rfind(prefix, 0) == 0) return row;
    }
    return 0;
  }
  // The sum is 4·0.5 + 0·1 = 2 m²; the second absorber is there to show that a zero count still
  // gets its row.
  void WithAbsorbers() {
    TSoundAbsorber chairs;
    chairs.Name = "кресла";
    chairs.ASurface.fill(0.5);
    chairs.Count = 4;
    TSoundAbsorber none;
    none.Name = "пусто";
    none.ASurface.fill(1);
    none.Count = 0;
    room->SoundProps.Absorbers = {chairs, none};
  }
};

TEST_F(SnipConstantRows, RowsOfARoomWithoutSourcesOrAbsorbers) {
  platform::Worksheet& sheet = StartProtocol();
  CalcBpom(Commander(), *room);
  // The wall order of the room: the walls along (0,0)-(10,0), then on counter-clockwise.
  std::vector<std::string> walls;
  for (std::size_t w = 0; w < room->RoomWalls.size(); ++w) {
    const TRoomWall& wall = *room->RoomWalls[w];
    // The wall row shows the net area: the long wall with the window has 30 - 3 = 27 m². Only one
    // wall has an opening, so the fixed 3 is enough.
    const double net = wall.GetSurface() - (wall.Gaps.empty() ? 0 : 3);
    walls.push_back("Стена #" + std::to_string(w + 1) + " (S=" + FormatFloat("0.#", net) + " м2)");
    if (!wall.Gaps.empty()) walls.push_back("Проём #1 (S=3 м2)");
  }
  std::vector<std::string> expected = {"Характеристики помещения (Цех)",
                                       "Коэффициенты поглощения и характеристики ограждающих поверхностей помещения:"};
  expected.insert(expected.end(), walls.begin(), walls.end());
  const std::vector<std::string> tail = {
      "Пол (S=50 м2)",
      "Потолок (S=50 м2)",
      "Эквивалентная площадь звукопоглощения A, м2",
      "Средний коэффициент звукопоглощения aср",
      "Акустическая постоянная помещения B, м2",
      "10Lg(В), дБ",
      "Коэффициент нарушения диффузности звукового поля в помещении k",
      "10Lg(k), дБ"};
  expected.insert(expected.end(), tail.begin(), tail.end());
  ASSERT_EQ(Captions(), expected);
  // Two headings, four walls with one opening, floor and ceiling make nine rows; the six result
  // rows complete the fifteen.
  ASSERT_EQ(CurRow(), 15);

  EXPECT_EQ(sheet.MergeAreaOf(1, 1), (platform::TCellRange{1, 1, 1, 15}));
  EXPECT_EQ(sheet.MergeAreaOf(2, 1), (platform::TCellRange{2, 1, 2, 15}));
  // Surface rows: 40 points, the material in 2-3, the citation in 4, coefficients "#0.00".
  const struct {
    int row;
    std::string material, bands;
  } surfaces[] = {{3, "Материал: штукатурка", "0.10"},
                  {RowStarting("Проём #1"), "Материал: стекло", "0.50"},
                  {8, "Материал: линолеум", "0.20"},
                  {9, "Материал: плита", "0.30"}};
  EXPECT_EQ(sheet.Text(RowStarting("Проём #1") - 1, 1).rfind("Стена #", 0), 0u) << "an opening follows its wall";
  for (const auto& s : surfaces) {
    EXPECT_EQ(sheet.RowHeight(s.row), 40) << s.row;
    EXPECT_EQ(sheet.MergeAreaOf(s.row, 2), (platform::TCellRange{s.row, 2, s.row, 3})) << s.row;
    EXPECT_EQ(sheet.Text(s.row, 2), s.material) << s.row;
    EXPECT_EQ(sheet.Text(s.row, 4), "Исходные данные") << s.row;
    EXPECT_EQ(BandTexts(sheet, s.row), Repeated(s.bands)) << s.row;
  }
  // A = 35.2 m², S = 190 m², α = 0.185..., B = 43.2 m², k = 1.23.
  EXPECT_EQ(sheet.MergeAreaOf(10, 1), (platform::TCellRange{10, 1, 10, 3}));
  EXPECT_EQ(sheet.Text(10, 4), "ф-ла (3) [1]");
  EXPECT_EQ(BandTexts(sheet, 10), Repeated("35.2"));
  EXPECT_EQ(sheet.MergeAreaOf(11, 1), (platform::TCellRange{11, 1, 11, 2}));
  EXPECT_EQ(sheet.Text(11, 3), "Sогр. = 190.0 м2");
  EXPECT_EQ(sheet.Text(11, 4), "ф-ла (4) [1]");
  EXPECT_EQ(BandTexts(sheet, 11), Repeated("0.19"));
  // Positions count characters from 1, not bytes: the symbol is the 37th character of the caption
  // and its two index letters are the 38th and 39th.
  ExpectSymbolAt(sheet, 11, 1, 37, "a");
  EXPECT_EQ(Subscripts(sheet, 11, 1), (std::vector<int>{38, 39}));
  EXPECT_EQ(sheet.Text(12, 4), "ф-ла (2) [1]");
  EXPECT_EQ(BandTexts(sheet, 12), Repeated("43.2"));
  EXPECT_EQ(sheet.Text(13, 4), "");
  // 10·lg 43.2 = 16.36, shown with one decimal.
  EXPECT_EQ(BandTexts(sheet, 13), Repeated("16.4"));
  EXPECT_EQ(sheet.Text(14, 4), "Табл. 4 [1]");
  EXPECT_EQ(BandTexts(sheet, 14), Repeated("1.23"));
  EXPECT_EQ(sheet.Text(15, 4), "Табл. 4 [1]");
  // k = 1 + 0.25·0.185 / 0.2 = 1.2316, and 10·lg of the unrounded k is 0.905, shown as 0.90.
  EXPECT_EQ(BandTexts(sheet, 15), Repeated("0.90"));
  for (int row = 10; row <= 15; ++row) EXPECT_TRUE(sheet.MergeAreaOf(row, 1)) << row;
  testsupport::ExpectGreekStandInsOnly(sheet);
}

TEST_F(SnipConstantRows, ARoomWithVisibleSourcesAndAbsorbers) {
  WithAbsorbers();
  TSoundObj* hidden = interiortest::AddPointSound(World(), {5, 2, 1});
  hidden->Visible = false;
  room->Sounds.push_back(hidden);
  // Each protocol starts a new workbook: the sheet of the first is gone with it.
  const platform::Worksheet* sheet = &StartProtocol();
  CalcBpom(Commander(), *room);
  EXPECT_EQ(sheet->Text(1, 1), "Характеристики помещения (Цех)") << "a hidden source does not count";

  TSoundObj* shown = interiortest::AddPointSound(World(), {5, 3, 1});
  shown->Visible = true;
  room->Sounds.push_back(shown);
  sheet = &StartProtocol();
  CalcBpom(Commander(), *room);
  const std::vector<std::string> captions = Captions();
  // The fifteen rows of the plain protocol plus four for the absorbers: a heading, two items and
  // their sum. Captions count from 0 and sheet rows from 1, so captions[9] is row 10.
  ASSERT_EQ(captions.size(), 19u);
  EXPECT_EQ(captions[0], "Характеристики помещения с источниками шума (Цех)");
  EXPECT_EQ(captions[9], "Эквивалентная площадь, м2 штучных звукопоглотителей в помещении:");
  EXPECT_EQ(captions[10], "кресла");
  EXPECT_EQ(captions[11], "пусто");
  EXPECT_EQ(captions[12], "Суммарная эквивалентная площадь штучных звукопоглотителей, м2");
  EXPECT_EQ(captions[15], "Акустическая постоянная помещения с источниками шума Bш, м2");
  EXPECT_EQ(captions[16], "10Lg(Bш), дБ");
  EXPECT_EQ(captions[17], "Коэффициент нарушения диффузности звукового поля в помещении с источниками шума kш");
  EXPECT_EQ(captions[18], "10Lg(kш), дБ");
  EXPECT_EQ(sheet->MergeAreaOf(10, 1), (platform::TCellRange{10, 1, 10, 15}));
  EXPECT_EQ(sheet->MergeAreaOf(11, 1), (platform::TCellRange{11, 1, 11, 2}));
  EXPECT_EQ(sheet->Text(11, 3), "кол-во (n): 4");
  EXPECT_EQ(sheet->Text(12, 3), "кол-во (n): 0");
  EXPECT_EQ(BandTexts(*sheet, 11), Repeated("0.50"));
  EXPECT_EQ(BandTexts(*sheet, 12), Repeated("1.00"));
  EXPECT_EQ(sheet->Text(13, 4), "Сумм(A*n)");
  EXPECT_EQ(BandTexts(*sheet, 13), Repeated("2.00"));
}

TEST_F(SnipConstantRows, NothingIsWrittenWithEitherSwitchOffAndTheValuesAreTheSame) {
  WithAbsorbers();
  StartProtocol(true, true);
  // The run with both switches on is the reference for the three runs below, which must give
  // exactly the same bands.
  const TOktavArray withRows = CalcBpom(Commander(), *room);
  const TRoomSoundProps stored = room->SoundProps;
  for (const auto& [on, detail] : {std::pair{false, false}, std::pair{true, false}, std::pair{false, true}}) {
    StartProtocol(on, detail);
    EXPECT_EQ(CalcBpom(Commander(), *room), withRows);
    EXPECT_EQ(CurRow(), 0) << on << detail;
    EXPECT_EQ(room->SoundProps.Bpom, stored.Bpom);
    EXPECT_EQ(room->SoundProps.Kdiff, stored.Kdiff);
  }
}

TEST_F(SnipConstantRows, AReportWithoutASheetKeepsTheStoredValuesAndTheFailureReachesTheCaller) {
  // The constant is whole before its rows are written; a protocol that lost them is told.
  SetExcelProtocol(true);
  Report().Quit();
  EXPECT_THROW(CalcBpom(Commander(), *room), EExcelReportError);
  // The exception leaves the finished constant in the room: 35.2 / 0.815 = 43.2 m².
  EXPECT_NEAR(room->SoundProps.Bpom[0], 35.2 / (1 - 35.2 / 190), 1e-9);
}

// ---- The acoustic-constant report ----

TEST_F(RoomSnipConstant, DoCalcBpomShowsTheConstantOnItsOwnSheetAndPutsTheSwitchesBack) {
  // The reports it shows are taken away after it.
  const testsupport::ReportFilesCleanup reports;
  for (const auto& [on, detail] : {std::pair{false, false}, std::pair{true, false}, std::pair{true, true}}) {
    auto shell = std::make_unique<platform::RecordingDesktopShell>();
    // The reference is taken before the pointer is moved into the scope, since the pointer is
    // empty afterwards. A new recorder in each pass keeps the count of opened reports at one.
    platform::RecordingDesktopShell& desktop = *shell;
    platform::ScopedDesktopShell scope(std::move(shell));
    // Set in each pass to give the call a known state to restore. The report must be written in
    // full even when both switches start off.
    ExcelProtocolOn = on;
    ExcelProtocolDetail = detail;
    EXPECT_TRUE(DoCalcBpom(*room).Steps.empty()) << "written and opened without a word";
    EXPECT_EQ(ExcelProtocolOn.load(), on);
    EXPECT_EQ(ExcelProtocolDetail.load(), detail);
    ASSERT_EQ(Report().Sheets.size(), 1u);
    const platform::Worksheet& sheet = *Report().Sheets.front();
    EXPECT_EQ(sheet.Name(), "Bpom");
    EXPECT_EQ(sheet.Text(1, 1), "Постоянная помещения");
    const int first = Report().HeaderRow + 1;
    EXPECT_EQ(sheet.Text(first, 1), "Характеристики помещения (Цех)");
    EXPECT_EQ(sheet.Text(Report().CurRow, 1), "10Lg(k), дБ");
    // This room has no window, so there is one row fewer than the fifteen of the protocol tests.
    EXPECT_EQ(Report().CurRow - first + 1, 14);
    EXPECT_EQ(desktop.Opened().size(), 1u);
    EXPECT_NEAR(room->SoundProps.Asurf[0], 34, 1e-9);
  }
}
