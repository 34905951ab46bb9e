// The sound-power protocol of one room, full and short: which rows are written when, their texts,
// values, merges, heights and fonts.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/rooms/RoomPowerProtocol.h"
#include "noise/rooms/RoomsTestSupport.h"
#include "world/bodies/PolygonBody.h"

using namespace roomstest;
using testsupport::BandTexts;

namespace {

const char* const kBpomMarker = "<CalcBpom>";

// Gives day and night the same levels. The bands, La and MaxLa get three different numbers, and La
// is not derived from the bands, so a printed value shows which of them a column was filled from.
TDayNightVals Power(double band, double la, double maxLa) {
  TDayNightVals power;
  power.Clear();
  for (TSoundVals* period : {&power.Day, &power.Night}) {
    period->Okt.fill(band);
    period->Okt[0] = 0;  // a band without sound
    period->La = la;
    period->MaxLa = maxLa;
    period->isempty = false;
  }
  return power;
}

// Fixture for both forms of the protocol. Its constructor replaces the two calculations the
// protocol asks for, the room constant and the power of ordinary sources, with fixed answers. A
// test then adds sources, calls StartProtocol, runs one form and reads the sheet back by row and
// column.
class RoomPowerProtocol : public RoomAcousticsTest {
 protected:
  RoomPowerProtocol() {
    // Counts the call even when no protocol is kept, but writes its marker row only when the
    // detailed protocol is on. This lets a test tell "computed" from "written".
    answers.RoomConstant = [this](TSoundCommander&, TRoom& r) {
      EXPECT_EQ(&r, room);
      ++bpomCalls;
      if (ExcelProtocolWithDetail()) Report().NextRow().Text(1, kBpomMarker);
      return TOktavArray{};
    };
    Commander().SoundPower = [](TInitialSoundVals&, bool) { return Power(60, 65, 70); };
    // No ParentRoom is set here, unlike the points named inside in the tests, so the full form
    // goes on to its outward part for this point.
    outside.Coord = {50, 50, 1};
  }

  // An outward composite source of the room, through nothing the insulation rows know.
  TSoundObj& Outgoing(const std::string& name) {
    // The helper also enters the source in the room's ComplexSounds, which is why clean-up between
    // cases has to empty that list too.
    TSoundObj* snd = interiortest::AddComplexSound(World(), *room, {5, -0.5, 1.5});
    snd->Name = name;
    snd->ParentFloor = floor;
    // Power and pressure differ by 20 dB, so for a point source the printed number shows which of
    // the two was used.
    snd->Lw = Power(50, 55, 60);
    snd->ComplexLp = Power(70, 75, 80);
    return *snd;
  }
  // Links the source both ways, to its room and into the room's Sounds. Its power is not set here;
  // it comes from the fixture's SoundPower answer, 60 in the bands above the first.
  TSoundObj& OwnSource() {
    TSoundObj* snd = interiortest::AddPointSound(World(), {2, 2, 1});
    snd->Name = "Станок";
    snd->ParentRoom = room;
    room->Sounds.push_back(snd);
    return *snd;
  }
  // The first row from `from` on whose column 1 starts with the text; 0 when none.
  int RowStarting(const std::string& text, int from = 1) {
    for (int row = from; row <= CurRow(); ++row) {
      // A backward search limited to position 0 can match only at the start of the text, so this
      // is a prefix test.
      if (Sheet().Text(row, 1).rfind(text, 0) == 0) return row;
    }
    return 0;
  }
  std::string Label() { return "Цех (этаж: " + floor->Name + "; здание: " + building.body->Name + ")"; }

  int bpomCalls = 0;
  // The room's constant the operations ask: the test's.
  TRoomAnswers answers;
  TMicrofObj outside{nullptr};
};

}  // namespace

// With the protocol off the constant must still be computed, since it is a result and not just a
// printed row. The call count proves the first and the unchanged row number the second.
TEST_F(RoomPowerProtocol, WithTheSwitchesOffOnlyTheRoomConstantIsComputed) {
  Outgoing("кИШ-1");
  StartProtocol(true, false);
  SoundRoomToExcel(Commander(), *room, outside, answers);
  EXPECT_EQ(bpomCalls, 1);
  EXPECT_EQ(CurRow(), 0);
  // The short form does nothing at all for a room without a visible source.
  SimpleSoundRoomToExcel(Commander(), *room, answers);
  EXPECT_EQ(bpomCalls, 1);
  // The composite source added earlier did not count as a source for the short form; an ordinary
  // one in the room does, and the constant is asked for once more.
  OwnSource();
  SimpleSoundRoomToExcel(Commander(), *room, answers);
  EXPECT_EQ(bpomCalls, 2);
  EXPECT_EQ(CurRow(), 0);
}

TEST_F(RoomPowerProtocol, APointInTheRoomStopsTheFullFormBeforeTheOutwardPart) {
  Outgoing("кИШ-1");
  TMicrofObj inside(nullptr);
  inside.ParentRoom = room;
  StartProtocol();
  SoundRoomToExcel(Commander(), *room, inside, answers);
  // The whole list is compared, so a single row about the outward source кИШ-1 would fail the test
  // although that source exists.
  EXPECT_EQ(Captions(), (std::vector<std::string>{
                            "Расчёт уровней звуковой мощности источников шума в помещении " + Label(), kBpomMarker}));
  EXPECT_EQ(Sheet().RowHeight(1), 50);
  // The title spans columns 1 to 15, and 15 is the column where the level rows print MaxLa.
  EXPECT_EQ(Sheet().MergeAreaOf(1, 1), (platform::TCellRange{1, 1, 1, 15}));
  EXPECT_TRUE(Sheet().CharacterFont(1, 1, 1).Bold);
  EXPECT_EQ(Sheet().CharacterFont(1, 1, 1).Size, 12);

  // Starting again brings the row numbers back to 1. With the title in row 1 and the marker in row
  // 2, the outward heading is expected in row 3.
  StartProtocol();
  SoundRoomToExcel(Commander(), *room, outside, answers);
  EXPECT_EQ(Sheet().Text(3, 1),
            "Определение уровней звуковой мощности, излучаемой через ограждающие конструкции помещения с "
            "источниками шума (Цех)");
  EXPECT_GT(RowStarting("Источник шума кИШ-1"), 3);
}

TEST_F(RoomPowerProtocol, TheOutwardRowsOfAnAreaSourceUnderTheBuildingCode) {
  TSoundObj& c = Outgoing("кИШ-7");
  // 10 x 10 m in front of the facade.
  TPolygonBody* area = World().AddPolygonBody(
      {{0, -0.5, 0}, {10, -0.5, 0}, {10, -0.5, 10}, {0, -0.5, 10}, {0, -0.5, 0}}, kPolygonSoundSurface, {0, -1, 0});
  ASSERT_NE(area, nullptr);
  // An area of 100 m2 makes 10Lg(S) exactly 20 dB, which is the difference between the total and
  // the specific power rows checked below.
  ASSERT_NEAR(area->Surface, 100, 1e-9);
  c.Geometry = area;
  // The specific power rows depend on the source being an area; the point and line cases of the
  // next test expect none.
  c.GeomTip = kSoundArea;
  StartProtocol();
  SoundRoomToExcel(Commander(), *room, outside, answers);
  const int title = RowStarting("Источник шума кИШ-7");
  ASSERT_GT(title, 0);
  // No wall, floor or opening is linked to this source, so nothing follows the colon.
  EXPECT_EQ(Sheet().Text(title, 1), "Источник шума кИШ-7, образованный в результате прохождения шума через преграду: ");
  // Row C: "Источник шума " and the name bold, the rest not.
  EXPECT_TRUE(Sheet().CharacterFont(title, 1, 1).Bold);
  // Characters count from 1: "Источник шума " takes 1 to 14 and "кИШ-7" 15 to 19, so the comma at
  // 20 is the first plain one.
  EXPECT_TRUE(Sheet().CharacterFont(title, 1, 19).Bold);
  EXPECT_FALSE(Sheet().CharacterFont(title, 1, 20).Bold);
  // Rows L, K, W and U.
  EXPECT_EQ(Sheet().Text(title + 1, 1),
            "Уровни звукового давления в помещении, в 2 м от ограждающей конструкции для источника кИШ-7 днём");
  EXPECT_EQ(Sheet().Text(title + 1, 4), "ф-ла (9) [1]");
  // This is the La of ComplexLp, not that of Lw, which is 55.
  EXPECT_EQ(Sheet().Text(title + 1, 14), "75.0");
  EXPECT_EQ(Sheet().Text(title + 2, 1),
            "Уровни звукового давления в помещении, в 2 м от ограждающей конструкции для источника кИШ-7 ночью");
  const int k = title + 3;
  EXPECT_EQ(Sheet().Text(k, 1), "Поправка dд при падении шума на ограждающую конструкцию из помещения, дБ");
  EXPECT_EQ(Sheet().Text(k, 4), "[5]");
  // The correction is the same 6.0 in every band, even the first one, where the source has no
  // sound. Being a correction and not a level, it leaves the La column empty.
  EXPECT_EQ(BandTexts(Sheet(), k), std::vector<std::string>(kOktavCount, "6.0"));
  EXPECT_EQ(Sheet().Text(k, 14), "");
  // Character 10 is the Latin "d" of "dд", which the Symbol font draws as a Greek delta; the "д"
  // after it, character 11, is the subscript.
  EXPECT_EQ(Sheet().CharacterFont(k, 1, 10).Name, "Symbol");
  EXPECT_NE(Sheet().CharacterFont(k, 1, 9).Name, "Symbol");
  EXPECT_EQ(Subscripts(Sheet(), k, 1), std::vector<int>{11});
  const int w = k + 1;
  EXPECT_EQ(Sheet().Text(w, 1), "Уровни звуковой мощности комплексного источника кИШ-7 днём");
  EXPECT_EQ(Sheet().Text(w, 4), "ф-ла (16.28) [5]");
  EXPECT_EQ(Sheet().Text(w, 5), "—");  // a band without sound reads so
  EXPECT_EQ(Sheet().Text(w, 6), "70.0");
  EXPECT_EQ(Sheet().Text(w, 14), "75.0");
  EXPECT_EQ(Sheet().Text(w, 15), "80.0");
  EXPECT_EQ(Sheet().Text(w + 1, 1), "Уровни звуковой мощности комплексного источника кИШ-7 ночью");
  EXPECT_EQ(Sheet().Text(w + 1, 15), "80.0");
  EXPECT_TRUE(Sheet().CharacterFont(w, 1, 1).Bold);
  EXPECT_EQ(Sheet().RowHeight(w), 40);
  const int u = w + 2;
  EXPECT_EQ(Sheet().Text(u, 1), "Уровни удельной (на 1м2) звуковой мощности комплексного источника кИШ-7 днём");
  EXPECT_EQ(Sheet().Text(u, 4), "Lw - 10Lg(S)");
  // 70.0 in the row of total power less 20 dB for 100 m2 gives 50.0; La goes from 75.0 to 55.0 in
  // the same way.
  EXPECT_EQ(Sheet().Text(u, 6), "50.0");
  EXPECT_EQ(Sheet().Text(u, 14), "55.0");
  // Character 23 is the "2" of "1м2", raised to read as square metres.
  EXPECT_EQ(Superscripts(Sheet(), u, 1), std::vector<int>{23});
  EXPECT_EQ(Sheet().Text(u + 1, 1),
            "Уровни удельной (на 1м2) звуковой мощности комплексного источника кИШ-7 ночью");
  // The night row of the specific power closes the protocol; nothing may follow it.
  EXPECT_EQ(CurRow(), u + 1);
  // The stored power is not changed by the rows.
  EXPECT_EQ(c.Lw.Day.La, 55);
}

TEST_F(RoomPowerProtocol, WhatTheMethodAndTheKindOfSourceChange) {
  struct Case {
    const char* name;
    int method;
    bool channel;
    std::uint8_t geom;
    std::vector<std::string> captions;  // of the rows after row C
    // Empty when the case expects no power rows, as for the line source; the check of column 4 is
    // then skipped.
    std::string origin;                 // of the power rows
  };
  const std::string L = "Уровни звукового давления в помещении, в 2 м от ограждающей конструкции для источника кИШ-1";
  const std::string K = "Поправка dд при падении шума на ограждающую конструкцию из помещения, дБ";
  const std::string W = "Уровни звуковой мощности комплексного источника кИШ-1";
  const std::string duct = "Суммарное снижение звуковой мощности, DLpсети, дБ";
  // The pressure rows and the correction appear under the building code, method 0, and not under
  // method 1. A channel has the network's reduction in front of its power rows instead.
  const Case cases[] = {
      {"SP 254 point", 1, false, kSoundPoint, {W + " днём", W + " ночью"}, "ф-ла (18) [21]"},
      {"building code line", 0, false, kSoundLine, {L + " днём", L + " ночью", K}, ""},
      {"SP 254 channel", 1, true, kSoundPoint, {duct, W + " днём", W + " ночью"}, "Lw = Lp + 10lg(S) - ∆Lpсети"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    room->SoundProps.CalcMethod = c.method;
    TSoundObj& snd = Outgoing("кИШ-1");
    snd.GeomTip = c.geom;
    snd.isSoundChannel = c.channel;
    if (c.channel) {
      TNRazvetvlenie branching;
      // The numbers fit together: F1 + F2 equals Fm, about 15.85, and 10·lg(Fm / F1) is 12.
      branching.Fm = std::pow(10, 1.2);
      branching.F1 = 1;
      branching.F2 = std::pow(10, 1.2) - 1;
      snd.InitialData.Vent.Razvetvlenie.push_back(branching);
    }
    StartProtocol();
    SoundRoomToExcel(Commander(), *room, outside, answers);
    const int title = RowStarting("Источник шума кИШ-1");
    ASSERT_GT(title, 0);
    if (c.channel) {
      EXPECT_EQ(Sheet().Text(title, 1),
                "Источник шума кИШ-1, образованный в результате прохождения шума через звуковой канал.");
    }
    std::vector<std::string> after;
    for (int row = title + 1; row <= CurRow(); ++row) {
      const std::string text = Sheet().Text(row, 1);
      // A channel also writes other rows, which this test leaves out by keeping two kinds of
      // caption. For the other cases each row is kept, so an unexpected one fails the comparison.
      if (!c.channel || text.rfind("Суммарное", 0) == 0 || text.rfind("Уровни", 0) == 0) after.push_back(text);
    }
    EXPECT_EQ(after, c.captions);
    const int w = RowStarting(W);
    if (!c.origin.empty()) {
      ASSERT_GT(w, 0);
      EXPECT_EQ(Sheet().Text(w, 4), c.origin);
    }
    // Each case uses the same source name, and RowStarting returns the first match. A source left
    // in either list could be read in place of the next case's own.
    Commander().Sounds.clear();
    room->ComplexSounds.clear();
  }
}

TEST_F(RoomPowerProtocol, ThePassageTextNamesTheConstruction) {
  // The third wall of the room and its second opening.
  TRoomWall& third = *room->RoomWalls[2];
  // This opening exists so that the next one is the second of its wall. Numbers in the text count
  // from 1: wall index 2 and the second opening give "3_2".
  AddGap(third, 1, 1, 0.1);
  TGap& second = AddGap(third, 1, 1, 0.1);
  TRoomFloorWall& floorSlab = *room->RoomFloorWall;
  floorSlab.Gaps.push_back(std::make_unique<TFloorGap>(&floorSlab));
  struct Case {
    const char* name;
    std::function<void(TSoundObj&)> link;
    std::string ending;
  };
  // Where both a wall and its opening are linked, the opening is named; the same holds for the
  // floor. Floor and ceiling share one link field and are told apart by the slab it points to.
  const Case cases[] = {
      {"window", [&](TSoundObj& s) { s.ParentRoomWall = &third; s.ParentRWGap = &second; }, ":  Проём_3_2"},
      {"wall", [&](TSoundObj& s) { s.ParentRoomWall = &third; }, ":  Стена_3"},
      {"floor opening",
       [&](TSoundObj& s) {
         s.ParentRoomFloorWall = &floorSlab;
         s.ParentFloorGap = floorSlab.Gaps[0].get();
       },
       ":  Проём_1(пол)"},
      {"floor", [&](TSoundObj& s) { s.ParentRoomFloorWall = &floorSlab; }, ":  пол помещения"},
      {"ceiling", [&](TSoundObj& s) { s.ParentRoomFloorWall = room->RoomUpWall.get(); }, ":  потолок помещения"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TSoundObj& snd = Outgoing("кИШ-2");
    c.link(snd);
    StartProtocol();
    SoundRoomToExcel(Commander(), *room, outside, answers);
    const std::string text = Sheet().Text(RowStarting("Источник шума кИШ-2"), 1);
    EXPECT_EQ(text, std::string("Источник шума кИШ-2, образованный в результате прохождения шума через преграду") +
                        c.ending);
    Commander().Sounds.clear();
    room->ComplexSounds.clear();
  }
}

TEST_F(RoomPowerProtocol, TheSourcesThatBringSoundIntoTheRoom) {
  TRoom* store = interiortest::AddRoom(*floor, interiortest::Rect(10, 0, 20, 5), "Склад", 3);
  // The formula named in the power rows follows the method of the room the sound comes from, so
  // this setting on the store shows up in the protocol of the other room.
  store->SoundProps.CalcMethod = 1;
  TSoundObj* fromStore = interiortest::AddComplexSound(World(), *store, {9.9, 2, 1.5});
  fromStore->Name = "кИШ-3";
  fromStore->ParentFloor = floor;
  fromStore->ComplexRoom = room;
  fromStore->Lw = Power(40, 45, 50);
  // The helper listed the source with the store, where the sound starts. The receiving room finds
  // it through its own InSounds, so both links are needed.
  room->InSounds.push_back(fromStore);
  TSoundObj* off = interiortest::AddComplexSound(World(), *store, {9.9, 3, 1.5});
  // A disabled source leaves no trace: the expected captions below hold nothing for it.
  off->Disabled = true;
  room->InSounds.push_back(off);
  TSoundObj* air = interiortest::AddComplexSound(World(), *room, {5, 0.1, 1.5});
  // Takes back the helper's entry, because this source brings sound in and belongs in
  // AirComplexSounds. It must come before another composite source is added to the room, since
  // pop_back removes the last one.
  room->ComplexSounds.pop_back();
  air->Name = "вкИШ-4";
  air->ComplexRoom = room;
  air->Lw = Power(30, 35, 40);
  room->AirComplexSounds.push_back(air);
  TMicrofObj inside(nullptr);
  inside.ParentRoom = room;
  StartProtocol();
  SoundRoomToExcel(Commander(), *room, inside, answers);
  const std::string day = "Октавные уровни звуковой мощности источника шума днём Lw, дБ";
  const std::string night = "Октавные уровни звуковой мощности источника шума ночью Lw, дБ";
  // Sources from other rooms come before those from outdoors, and the constant comes last. Each
  // source takes four rows, name, description, day and night, so the first fills rows 2 to 5 and
  // the second 6 to 9.
  EXPECT_EQ(Captions(),
            (std::vector<std::string>{
                "Расчёт уровней звуковой мощности источников шума в помещении " + Label(),
                "кИШ-3 [координаты на плане (x,y,z), м = (9.9,2.0,1.5)]",
                "Описание источника: источник образован шумом, проникающим из помещения Склад через ограждающую "
                "конструкцию (см. расчёт для помещения Склад (этаж: " +
                    floor->Name + "; здание: " + building.body->Name + ")",
                day, night, "вкИШ-4 [координаты на плане (x,y,z), м = (5.0,0.1,1.5)]",
                "Описание источника: источник образован шумом, проникающим из атмосферы  через ограждающую "
                "конструкцию помещения (см. расчёт для вкИШ-4)",
                day, night, kBpomMarker}));
  EXPECT_EQ(Sheet().Text(4, 4), "ф-ла (18) [21]");  // the other room uses SP 254
  EXPECT_EQ(Sheet().Text(4, 14), "45.0");
  EXPECT_EQ(Sheet().Text(8, 4), "ф-ла (19) [1]");
  EXPECT_EQ(Sheet().Text(9, 15), "40.0");
  // Row T: the name bold in 11, the place small and plain.
  EXPECT_TRUE(Sheet().CharacterFont(2, 1, 1).Bold);
  EXPECT_EQ(Sheet().CharacterFont(2, 1, 1).Size, 11);
  // The name "кИШ-3" and a space take characters 1 to 6, so character 7 is the opening bracket of
  // the coordinates.
  EXPECT_FALSE(Sheet().CharacterFont(2, 1, 7).Bold);
  EXPECT_EQ(Sheet().CharacterFont(2, 1, 7).Size, 8);
  // The caption covers columns 1 to 3, which leaves column 4 for the formula.
  EXPECT_EQ(Sheet().MergeAreaOf(4, 1), (platform::TCellRange{4, 1, 4, 3}));
}

TEST_F(RoomPowerProtocol, TheShortFormListsTheOutwardSources) {
  OwnSource();
  // Two equal sources of 60 dB would add up to 63.0, so the 60.0 expected below shows that the
  // hidden one is left out.
  OwnSource().Visible = false;
  TRoomWall& facade = Wall(0, 0, 10, 0);
  AddGap(facade, 1, 1, 0.1);
  // The second opening of the wall, 2 x 1.5 m. Its 3 m2 give 10·lg(3) = 4.77, printed as 4.8.
  TGap& window = AddGap(facade, 2, 1.5, 0.1);
  window.Props.SoundProps.Isolation.Name = "стеклопакет";
  window.Props.SoundProps.Isolation.Koef.OktavVals.fill(25.5);
  TSoundObj& throughWall = Outgoing("кИШ-5");
  throughWall.ParentRoomWall = &facade;
  throughWall.Visible = false;  // listed whatever its visibility
  TSoundObj& toRoom = Outgoing("кИШ-6");
  TRoom* store = interiortest::AddRoom(*floor, interiortest::Rect(10, 0, 20, 5), "Склад", 3);
  // With a receiving room set, the source does not radiate into the atmosphere, and the short form
  // gives it no rows.
  toRoom.ComplexRoom = store;
  TSoundObj& throughWindow = Outgoing("кИШ-8");
  throughWindow.ParentRoomWall = &facade;
  throughWindow.ParentRWGap = &window;
  StartProtocol();
  SimpleSoundRoomToExcel(Commander(), *room, answers);
  EXPECT_EQ(Sheet().RowHeight(1), 40);
  EXPECT_EQ(Sheet().Text(1, 1), "Расчёт уровней звуковой мощности источников шума в помещении " + Label());
  // The heading is found by a prefix that the two sum rows do not share, since they read "от всех
  // источников".
  const int s0 = RowStarting("Суммарные уровни звуковой мощности источников шума в помещении ");
  ASSERT_GT(s0, 0);
  EXPECT_EQ(Sheet().Text(s0 + 1, 1),
            "Суммарные уровни звуковой мощности от всех источников шума в помещении днём, Lw_сумм.");
  EXPECT_EQ(Sheet().Text(s0 + 1, 4), "ф-ла (19) [1]");
  EXPECT_EQ(Sheet().Text(s0 + 1, 6), "60.0");  // the hidden source is not summed
  EXPECT_EQ(Sheet().Text(s0 + 2, 1),
            "Суммарные уровни звуковой мощности от всех источников шума в помещении ночью, Lw_сумм.");
  EXPECT_EQ(Sheet().Text(s0 + 3, 1), kBpomMarker);
  // The day sum, the night sum and the marker stand between the two headings.
  const int h3 = s0 + 4;
  EXPECT_EQ(Sheet().Text(h3, 1),
            "Определение уровней звуковой мощности, излучаемой в атмосферу через ограждающие конструкции помещения "
            "с источниками шума (Цех)");
  const std::string prefix = ", образованный в результате прохождения шума через преграду: Окно_";
  std::vector<std::string> rest;
  for (int row = h3 + 1; row <= CurRow(); ++row) rest.push_back(Sheet().Text(row, 1));
  const std::string W = "Уровни звуковой мощности комплексного источника ";
  // Both sources go through the same wall, yet their first numbers are 1 and 3. These match their
  // places among the room's composite sources, with the unlisted кИШ-6 still counted as 2. The
  // second number is the opening's, or 0 without one. Insulation and area rows appear just for the
  // source with an opening.
  EXPECT_EQ(rest, (std::vector<std::string>{
                      "Источник шума кИШ-5" + prefix + "1_0", W + "кИШ-5 днём", W + "кИШ-5 ночью",
                      "Источник шума кИШ-8" + prefix + "3_2", "Изоляция ограждающей конструкции R, дБ",
                      "Поправка на площадь ограждающей конструкции", W + "кИШ-8 днём", W + "кИШ-8 ночью"}));
  // кИШ-5 takes three rows after the heading and the title of кИШ-8 the fourth, so its insulation
  // row is the fifth.
  const int r = h3 + 5;
  EXPECT_EQ(Sheet().Text(r, 2), "Материал: стеклопакет");
  EXPECT_EQ(Sheet().MergeAreaOf(r, 2), (platform::TCellRange{r, 2, r, 3}));
  // Insulation is printed with two decimals, unlike the levels, and has no La value.
  EXPECT_EQ(Sheet().Text(r, 5), "25.50");
  EXPECT_EQ(Sheet().Text(r, 14), "");
  EXPECT_EQ(Sheet().Text(r + 1, 3), "S=3 м2");
  EXPECT_EQ(Sheet().Text(r + 1, 4), "10Lg(S)");
  EXPECT_EQ(Sheet().Text(r + 1, 5), "4.8");
  // The caption is merged over two columns here, not three, because column 3 holds the area.
  EXPECT_EQ(Sheet().MergeAreaOf(r + 1, 1), (platform::TCellRange{r + 1, 1, r + 1, 2}));
  EXPECT_EQ(Sheet().Text(r + 2, 4), "ф-ла (18) [1]");
  // The La of the stored Lw, printed without any addition for the area.
  EXPECT_EQ(Sheet().Text(r + 2, 14), "55.0");
}
