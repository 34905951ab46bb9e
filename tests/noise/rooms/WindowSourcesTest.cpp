// The window sources of a room: which openings get one, their power from the room's power,
// constant, diffuseness, area and insulation, their names and links, the protocol rows, and the
// room's own lists left as they were.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/NumberText.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/rooms/RoomsTestSupport.h"
#include "noise/rooms/WindowSources.h"

using namespace roomstest;

namespace {

const char* const kBpomMarker = "<CalcBpom>";
const double k3dB = 10 * std::log10(2.0);

// Levels with the sound at 500 and 1000 Hz, none at 31.5 Hz, and MaxLa 5 dB above La.
TDayNightVals Level(double band1k) {
  TDayNightVals level;
  level.Clear();
  for (TSoundVals* period : {&level.Day, &level.Night}) {
    period->Okt[5] = band1k;
    period->Okt[3] = band1k - 10;
    period->isempty = false;
  }
  level.CalcLa();
  level.Day.MaxLa = level.Day.La + 5;
  level.Night.MaxLa = level.Night.La + 5;
  return level;
}

class WindowSources : public RoomAcousticsTest {
 protected:
  WindowSources() {
    // B = 10 (LB 10 dB) and k = 2 (LK 3 dB) in every band.
    answers.RoomConstant = [this](TSoundCommander&, TRoom& r) {
      ++bpomCalls;
      r.SoundProps.Bpom.fill(10);
      r.SoundProps.Kdiff.fill(2);
      if (ExcelProtocolWithDetail()) Report().NextRow().Text(1, kBpomMarker);
      return r.SoundProps.Bpom;
    };
    Commander().SoundPower = [this](TInitialSoundVals& data, bool) { return powers[data.Owner]; };
  }
  TSoundObj& Source(const TDayNightVals& power) {
    TSoundObj* snd = interiortest::AddPointSound(World(), {2, 2, 1});
    snd->ParentRoom = room;
    room->Sounds.push_back(snd);
    powers[snd] = power;
    return *snd;
  }
  // A window of the wall with insulation R in every band.
  TGap& Window(TRoomWall& wall, double xShift, double width, double height, double R) {
    TGap& gap = AddGap(wall, width, height, 0.1);
    gap.XShift = xShift;
    gap.ZShift = 1;
    gap.Props.SoundProps.Isolation.Name = "стеклопакет";
    gap.Props.SoundProps.Isolation.Koef.OktavVals.fill(R);
    return gap;
  }
  std::string Place() {
    return " (пом.: Цех; этаж: " + floor->Name + "; здание: " + building.body->Name + ")";
  }

  int bpomCalls = 0;
  // The room's constant the operations ask: the test's.
  TRoomAnswers answers;
  std::map<const TSoundObj*, TDayNightVals> powers;
  std::vector<std::unique_ptr<TSoundObj>> made;
};

}  // namespace

TEST_F(WindowSources, ARoomWithoutAVisibleSourceDoesNothing) {
  Source(Level(80)).Visible = false;
  Window(Wall(0, 0, 10, 0), 1, 2, 1, 20);
  StartProtocol();
  PrepareSoundRoom(Commander(), *room, &made, answers);
  EXPECT_EQ(CurRow(), 0);
  EXPECT_EQ(bpomCalls, 0);
  EXPECT_TRUE(made.empty());
}

TEST_F(WindowSources, OneOutwardSourcePerWindowFacingOutside) {
  Source(Level(80)).InitialData.isPulse = true;
  TRoomWall& facade = Wall(0, 0, 10, 0);
  const double W = facade.Props.Width;
  Window(facade, 4, 2, 1.5, 20);
  Window(Wall(10, 0, 10, 5), 1, 1, 1, 20);  // an inner wall: opens into the building
  Window(Wall(0, 5, 0, 0), 1, 1, 1, 20);     // the other facade
  StartProtocol();
  PrepareSoundRoom(Commander(), *room, &made, answers);
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(made[0]->Name, "ИШк-1" + Place());
  EXPECT_EQ(made[1]->Name, "ИШк-2" + Place());
  const TSoundObj& first = *made[0];
  EXPECT_TRUE(first.isComplexSound);
  const TXYZ P{5, -W, 1.75};
  EXPECT_NEAR(first.ParentPoint.x, P.x, 1e-9);
  EXPECT_NEAR(first.ParentPoint.y, P.y, 1e-9);
  EXPECT_NEAR(first.ParentPoint.z, P.z, 1e-9);
  EXPECT_EQ(first.ParentNormal.y, -1);
  EXPECT_EQ(first.Direction.y, -1);
  ASSERT_NE(first.PointGeometry(), nullptr);
  EXPECT_NEAR(first.PointGeometry()->pnt.y, -W - 0.1, 1e-9);
  EXPECT_EQ(first.ParentRoom, room);
  EXPECT_EQ(first.ParentFloor, floor);
  EXPECT_EQ(first.ParentBody, building.body);
  EXPECT_EQ(first.ComplexRoom, nullptr);
  EXPECT_DOUBLE_EQ(first.InitialData.Teta, 6.28);
  EXPECT_TRUE(first.InitialData.isPulse);
  EXPECT_EQ(first.InitialData.InitialVariant, 0);
  EXPECT_NEAR(first.HeightToGround, 1.75, 1e-9);
  // In no list of the commander or the room.
  EXPECT_EQ(Commander().Sounds.size(), 1u);
  EXPECT_TRUE(room->ComplexSounds.empty());
  // One counted source: no rows S.
  const std::string a = ", образованный в результате прохождения шума через преграду: Окно_";
  EXPECT_EQ(Sheet().Text(1, 1), "Расчёт уровней звуковой мощности источников шума в помещении Цех (этаж: " +
                                    floor->Name + "; здание: " + building.body->Name + ")");
  EXPECT_EQ(Sheet().RowHeight(1), 40);
  EXPECT_TRUE(Sheet().CharacterFont(1, 1, 1).Bold);
  EXPECT_EQ(Sheet().MergeAreaOf(1, 1), (platform::TCellRange{1, 1, 1, 15}));
  for (int row = 1; row <= CurRow(); ++row) EXPECT_EQ(Sheet().Text(row, 1).rfind("Суммарные", 0), std::string::npos);
  const int e = [&] {
    for (int row = 1; row <= CurRow(); ++row)
      if (Sheet().Text(row, 1) == "Определение внешних комплексных источников шума от помещения") return row;
    return 0;
  }();
  ASSERT_GT(e, 0);
  EXPECT_EQ(Sheet().Text(e - 1, 1), kBpomMarker);
  EXPECT_EQ(Sheet().MergeAreaOf(e, 1), (platform::TCellRange{e, 1, e, 15}));
  EXPECT_EQ(Sheet().Text(e + 1, 1), "Источник шума ИШк-1" + Place() + a + "1_1");
  EXPECT_EQ(Sheet().Text(e + 2, 1), "Изоляция преградой R, дБ (S=3 м2)");
  EXPECT_EQ(Sheet().Text(e + 2, 2), "Материал: стеклопакет");
  EXPECT_EQ(Sheet().Text(e + 2, 5), "20.00");
  EXPECT_EQ(Sheet().Text(e + 3, 1), "Уровни звуковой мощности источника ИШк-1" + Place() + " днём");
  EXPECT_EQ(Sheet().Text(e + 3, 4), "ф-ла (18) [1]");
  EXPECT_EQ(Sheet().Text(e + 4, 1), "Уровни звуковой мощности комплексного источника ИШк-1" + Place() + " ночью");
  EXPECT_EQ(Sheet().Text(e + 5, 1), "Источник шума ИШк-2" + Place() + a + "4_1");
  EXPECT_EQ(CurRow(), e + 8);
  for (int row : {e + 3, e + 4}) EXPECT_TRUE(Sheet().CharacterFont(row, 1, 1).Bold);
}

TEST_F(WindowSources, ThePowerThroughAnOpening) {
  struct Case {
    const char* name;
    double width;  // window 1 m high
    double band1k, band31;
  };
  // Room total: 1000 Hz 80 dB, 500 Hz 70 dB, 31.5 Hz 0; LB 10, LK 3, R 20 (1 at 31.5 Hz).
  const Case cases[] = {
      {"2 m²", 2, 80 - 10 - k3dB + k3dB - 20, k3dB - 1},
      {"0 m²: no area term", 0, 80 - 10 - k3dB - 20, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    made.clear();
    for (auto& wall : room->RoomWalls) wall->Gaps.clear();
    if (room->Sounds.empty()) Source(Level(80));
    Window(Wall(0, 0, 10, 0), 1, c.width, 1, 20).Props.SoundProps.Isolation.Koef.OktavVals[0] = 1;
    StartProtocol(false, false);
    PrepareSoundRoom(Commander(), *room, &made, answers);
    ASSERT_EQ(made.size(), 1u);
    const TSoundVals& day = made[0]->Lw.Day;
    EXPECT_NEAR(day.Okt[5], c.band1k, 1e-9);
    EXPECT_NEAR(day.Okt[3], c.band1k - 10, 1e-9);
    // A band without sound in the room: not lowered by LB and LK, only the area term and then R
    // while above 0.
    EXPECT_NEAR(day.Okt[0], c.band31, 1e-9);
    TSoundVals expected = day;
    expected.CalcLa();
    EXPECT_NEAR(day.La, expected.La, 1e-9);
    EXPECT_NEAR(day.MaxLa, day.La + 5, 1e-9);  // the room's MaxLa - La kept
    EXPECT_NEAR(made[0]->Lw.Night.MaxLa, made[0]->Lw.Night.La + 5, 1e-9);
  }
}

TEST_F(WindowSources, TotalRowsOnlyForSeveralSourcesAndRowEWithoutWindows) {
  struct Case {
    const char* name;
    int method;
    std::string origin;
  };
  const Case cases[] = {{"SNiP", 0, "ф-ла (19) [1]"}, {"SP 254", 1, "ф-ла (17) [21]"}};
  Source(Level(80));
  Source(Level(80));
  Source(Level(90)).BadGeometry = true;  // not counted
  Commander().SoundPower = [](TInitialSoundVals&, bool) { return Level(80); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    room->SoundProps.CalcMethod = c.method;
    StartProtocol();
    PrepareSoundRoom(Commander(), *room, nullptr, answers);
    int s = 0;
    for (int row = 1; row <= CurRow(); ++row)
      if (Sheet().Text(row, 1).rfind("Суммарные уровни звуковой мощности от всех источников", 0) == 0 && s == 0) s = row;
    ASSERT_GT(s, 0);
    EXPECT_EQ(Sheet().Text(s, 4), c.origin);
    EXPECT_EQ(Sheet().Text(s, 6 + 4), FormatFloat("#0.00", 80 + k3dB));
    EXPECT_EQ(Sheet().Text(s + 1, 1),
              "Суммарные уровни звуковой мощности от всех источников шума в помещении ночью, Lw_сумм.");
    EXPECT_EQ(Sheet().Text(s + 2, 1), kBpomMarker);
    EXPECT_EQ(Sheet().Text(CurRow(), 1), "Определение внешних комплексных источников шума от помещения");
  }
}

// The room's own composite sources keep their room: the preparation goes on passing its sound
// through them.
TEST_F(WindowSources, TheRoomsCompositeSourcesStayInItsListsAndSourcesWithoutAListAreFreed) {
  Source(Level(80));
  TSoundObj* outward = interiortest::AddComplexSound(World(), *room, {5, -1, 1.5});
  Window(Wall(0, 0, 10, 0), 1, 2, 1, 20);
  StartProtocol();
  PrepareSoundRoom(Commander(), *room, nullptr, answers);
  EXPECT_EQ(room->ComplexSounds, std::vector<TSoundObj*>{outward});
  EXPECT_EQ(outward->ParentRoom, room);
  EXPECT_EQ(Commander().Sounds.size(), 2u);
  EXPECT_GT(CurRow(), 0);
}
