// Preparing sources for a calculation with a fake emission model, with and without the protocol.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "noise/model/ExcelReport.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/model/SoundPowerHook.h"
#include "platform/Workbook.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/PolygonBody.h"
#include "world/bodies/Room.h"

namespace {

// Swaps the world's power hook for one that counts its calls and hands back a copy of `power`, so
// a test can tell a freshly computed spectrum from one the source already held. The day maximum,
// 80, exceeds the night one, 70, and therefore decides the zero radius.
class PrepareForCalc : public ::testing::Test {
 protected:
  PrepareForCalc() {
    power.Day.La = 75;
    power.Day.MaxLa = 80;
    power.Night.La = 65;
    power.Night.MaxLa = 70;
    for (int i = 0; i < kOktavCount; ++i) {
      power.Day.Okt[i] = 60 + i;
      power.Night.Okt[i] = 50 + i;
    }
    // The lambda captures the fixture itself, so changes to `power` made after construction still
    // reach later calls. It also checks on each call that the complex flag arrives as false, even
    // when the source is a composite one.
    world.SoundCommander->SoundPower = [this](TInitialSoundVals&, bool initComplex) {
      ++calls;
      EXPECT_FALSE(initComplex);
      return power;
    };
  }
  // The protocol switch is set without naming a world, so it outlives the fixture. Without this
  // reset a later test would start with the protocol on.
  ~PrepareForCalc() override { SetExcelProtocol(false); }

  // The commander's list takes ownership and `snd` is empty after the move, hence the reference
  // comes from the returned pointer. It stays usable while the list keeps the source.
  TSoundObj& AddPoint(const std::string& name, const TXYZ& at) {
    auto snd = std::make_unique<TSoundObj>(&world);
    snd->Name = name;
    snd->SetPointGeometry(at);
    return *world.SoundCommander->AddSoundToList(std::move(snd));
  }
  // Must run before PrepareForCalc. It forces a fresh sheet and sets the row counter to 0, so the
  // block's first line lands in row 1 and CurRow afterwards equals the number of rows written.
  // Tests that loop over cases call it once per case for that reason.
  platform::Worksheet& StartProtocol() {
    SetExcelProtocol(true);
    TExcelReport& report = *world.ExcelReport;
    report.Init();
    report.ForceNewSheet();
    report.CurRow = 0;
    return *report.CurSheet;
  }

  TWorld world;
  TDayNightVals power;
  int calls = 0;
};

// Band 8 of the night spectrum is 50 + 8 = 58. The radius comes from the louder maximum: 80 - 11 =
// 69 dB, and 10^(69/20) is about 2818.4 m.
TEST_F(PrepareForCalc, WithoutProtocolPowerRadiusAndHeight) {
  TSoundObj& snd = AddPoint("A", MakeXYZ(1, 2, 3));
  snd.PrepareForCalc();
  EXPECT_EQ(calls, 1);
  EXPECT_DOUBLE_EQ(snd.Lw.Day.La, 75);
  EXPECT_DOUBLE_EQ(snd.Lw.Night.Okt[8], 58);
  EXPECT_NEAR(snd.ZeroRadius, std::pow(10.0, 69.0 / 20), 1e-6);
  EXPECT_DOUBLE_EQ(snd.HeightToGround, 3) << "nothing under it: its own height";
  EXPECT_EQ(world.ExcelReport->Excel, nullptr) << "no sheet is touched";
}

// A point at z -2 with nothing beneath it gets height 0, not a negative one. The area lies at z 4,
// so 1.5 can only come from its body's Height, and the preset 9 proves that the old value is
// replaced.
TEST_F(PrepareForCalc, HeightByGeometryKind) {
  TSoundObj& below = AddPoint("below", MakeXYZ(1, 2, -2));
  below.PrepareForCalc();
  EXPECT_DOUBLE_EQ(below.HeightToGround, 0);

  TPolygonBody* area = world.AddPolygonBody({MakeXYZ(0, 0, 4), MakeXYZ(5, 0, 4), MakeXYZ(5, 5, 4)},
                                            kPolygonSoundSurface, MakeXYZ(0, 0, 1));
  ASSERT_NE(area, nullptr);
  area->Height = 1.5;
  auto areaSnd = std::make_unique<TSoundObj>(&world);
  areaSnd->GeomTip = kSoundArea;
  areaSnd->Geometry = area;
  areaSnd->HeightToGround = 9;
  areaSnd->PrepareForCalc();
  EXPECT_DOUBLE_EQ(areaSnd->HeightToGround, 1.5);
}

// The power is asked for before the radius and the height are worked out, and the exception is
// passed on. The presets 7 and 4 therefore survive, and Lw keeps its initial zero.
TEST_F(PrepareForCalc, WithoutEmissionModelsNothingIsMadeUp) {
  world.SoundCommander->SoundPower = SoundPowerUnavailable;
  TSoundObj& snd = AddPoint("A", MakeXYZ(1, 2, 3));
  snd.ZeroRadius = 7;
  snd.HeightToGround = 4;
  EXPECT_THROW(snd.PrepareForCalc(), ESoundPowerUnavailable) << "the calculation that prepares tells it";
  EXPECT_DOUBLE_EQ(snd.Lw.Day.La, 0);
  EXPECT_DOUBLE_EQ(snd.ZeroRadius, 7);
  EXPECT_DOUBLE_EQ(snd.HeightToGround, 4);
}

// The block takes four rows. Font positions count characters, not bytes: the name has four
// letters, so character 1 is bold at size 11 and character 5 already belongs to the small note
// with the coordinates.
TEST_F(PrepareForCalc, PointSourceHeaderBlock) {
  platform::Worksheet& sheet = StartProtocol();
  TSoundObj& snd = AddPoint("Вент", MakeXYZ(1, 2, 3));
  snd.PrepareForCalc();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(world.ExcelReport->CurRow, 4);
  const std::string note = " [координаты на плане (x,y,z), м = (1.0,2.0,3.0)]";
  EXPECT_EQ(sheet.Text(1, 1), "Вент" + note);
  EXPECT_TRUE(sheet.CharacterFont(1, 1, 1).Bold);
  EXPECT_DOUBLE_EQ(sheet.CharacterFont(1, 1, 1).Size, 11);
  EXPECT_FALSE(sheet.CharacterFont(1, 1, 5).Bold);
  EXPECT_DOUBLE_EQ(sheet.CharacterFont(1, 1, 5).Size, 8);
  EXPECT_DOUBLE_EQ(sheet.RowHeight(1), 40);
  EXPECT_EQ(sheet.Text(2, 1), "Режим работы источника:");
  EXPECT_EQ(sheet.Text(2, 5), "постоянный");
  EXPECT_EQ(sheet.Text(3, 1), "Продолжительность работы в дневной период (7.00-23.00):");
  EXPECT_EQ(sheet.Text(3, 5), "16 час.");
  EXPECT_EQ(sheet.Text(4, 1), "Продолжительность работы в ночной период (23.00-7.00): ");
  EXPECT_EQ(sheet.Text(4, 5), "8 час.");
}

// TimeTip 0 works day and night, 1 by day only, 2 by night only; the idle period is printed as
// zero hours, not left out. With isPulse set, row 2 changes to the non-constant wording in all
// three cases.
TEST_F(PrepareForCalc, OperatingHoursByTimeKind) {
  struct Case {
    int timeTip;
    std::string day, night;
  };
  const Case cases[] = {{0, "16 час.", "8 час."}, {1, "16 час.", "0 час."}, {2, "0 час.", "8 час."}};
  for (const Case& c : cases) {
    platform::Worksheet& sheet = StartProtocol();
    TSoundObj& snd = AddPoint("A", MakeXYZ(0, 0, 0));
    snd.InitialData.TimeTip = c.timeTip;
    snd.InitialData.isPulse = true;
    snd.PrepareForCalc();
    EXPECT_EQ(sheet.Text(2, 5), "непостоянный");
    EXPECT_EQ(sheet.Text(3, 5), c.day) << c.timeTip;
    EXPECT_EQ(sheet.Text(4, 5), c.night) << c.timeTip;
  }
}

// A composite source of room "п1" on storey "1-й этаж" of building "Дом".
class ComplexPrepare : public PrepareForCalc {
 protected:
  // Storey and rooms receive the address of their parent, so the members must stay declared from
  // building down to room. The 42.25 in the first band differs from the hook's 60 and marks a
  // power that was kept.
  ComplexPrepare() : body(kBodyBuilding), floor(&body), room(&floor), other(&floor) {
    body.Name = "Дом";
    floor.Name = "1-й этаж";
    room.Name = "п1";
    other.Name = "п2";
    snd = std::make_unique<TSoundObj>(&world);
    snd->Name = "Окно";
    snd->isComplexSound = true;
    snd->ParentRoom = &room;
    snd->ParentFloor = &floor;
    snd->ParentBody = &body;
    snd->SetPointGeometry(MakeXYZ(1, 1, 1));
    snd->Lw.Day.Okt[0] = 42.25;
  }
  // The source holds plain pointers to the room, storey and building, so it is released while they
  // and the world still exist.
  ~ComplexPrepare() override { snd.reset(); }

  TBody body;
  TFloor floor;
  TRoom room;
  TRoom other;
  std::unique_ptr<TSoundObj> snd;
};

// Being composite is not enough to keep the stored power: with the protocol off the hook is called
// and its result replaces Lw.
TEST_F(ComplexPrepare, WithoutProtocolThePowerIsComputed) {
  snd->PrepareForCalc();
  EXPECT_EQ(calls, 1);
  EXPECT_DOUBLE_EQ(snd->Lw.Day.La, 75);
}

// ComplexRoom selects the wording: null means noise leaving the parent room, the parent room
// itself means outdoor noise entering it, and another room means noise passing between the two.
// One source serves all cases, so the description has to be rebuilt on each call.
TEST_F(ComplexPrepare, HeaderBlockOfFiveRowsKeepsThePower) {
  struct Case {
    TRoom* complex;
    std::string description;
    std::string origin;
  };
  const Case cases[] = {
      {nullptr,
       "Источник образован шумом, выходящим из помещения п1(этаж: 1-й этаж; Здание: Дом) на прилегающую "
       "территорию",
       "см. расчёт в помещении"},
      {&room,
       "Источник образован шумом, поступающим в помещение п1(этаж: 1-й этаж; Здание: Дом) с прилегающей "
       "территории",
       "см. расчёт для Окно"},
      {&other,
       "Источник образован шумом, проникающим из помещения п1(этаж: 1-й этаж; Здание: Дом) в помещение "
       "п2(этаж: 1-й этаж; Здание: Дом)",
       "см. расчёт в помещении"},
  };
  for (const Case& c : cases) {
    platform::Worksheet& sheet = StartProtocol();
    snd->ComplexRoom = c.complex;
    snd->PrepareForCalc();
    EXPECT_EQ(calls, 0) << "the room calculation's power stays";
    EXPECT_DOUBLE_EQ(snd->Lw.Day.Okt[0], 42.25);
    EXPECT_EQ(world.ExcelReport->CurRow, 5);
    EXPECT_EQ(snd->Description, c.description);
    EXPECT_EQ(sheet.Text(2, 1), "Описание источника: " + c.description);
    EXPECT_EQ(sheet.Text(4, 1), "Уровни звуковой мощности источника днём, Lw, дБ");
    EXPECT_EQ(sheet.Text(5, 1), "Уровни звуковой мощности источника ночью, Lw, дБ");
    EXPECT_EQ(sheet.Text(4, 4), c.origin);
    EXPECT_DOUBLE_EQ(sheet.CharacterFont(4, 4, 1).Size, 8);
    // 42.25 is exact in binary, so this is a true tie and it is rounded up; formatting that rounds
    // ties to even would print 42.2.
    EXPECT_EQ(sheet.Text(4, 5), "42.3");
  }
}

// The description needs room, storey and building together. Without the storey the old text is
// cleared and the four-row block of an ordinary source is written, with the operating mode in row
// 2.
TEST_F(ComplexPrepare, AMissingLinkLeavesNoDescription) {
  platform::Worksheet& sheet = StartProtocol();
  snd->ParentFloor = nullptr;
  snd->Description = "old";
  snd->PrepareForCalc();
  EXPECT_EQ(snd->Description, "");
  EXPECT_EQ(world.ExcelReport->CurRow, 4);
  EXPECT_EQ(sheet.Text(2, 1), "Режим работы источника:");
}

// The rectangle stands upright in the plane y = 0, so its 2 x 1.5 = 3.0 square metres must be
// measured in its own plane, not on the plan. In the label, character 22 is the letter of the unit
// and 23 its exponent, the one raised.
TEST_F(ComplexPrepare, AreaPowerLabelHasASquareMetre) {
  TPolygonBody* area =
      world.AddPolygonBody({MakeXYZ(0, 0, 0), MakeXYZ(2, 0, 0), MakeXYZ(2, 0, 1.5), MakeXYZ(0, 0, 1.5)},
                           kPolygonSoundSurface, MakeXYZ(0, -1, 0));
  ASSERT_NE(area, nullptr);
  snd->SetPointGeometry(MakeXYZ(0, 0, 0));
  snd->GeomTip = kSoundArea;
  snd->Geometry = area;
  platform::Worksheet& sheet = StartProtocol();
  snd->PrepareForCalc();
  EXPECT_EQ(sheet.Text(1, 1), "Окно [площадь источника - 3.0 м2]");
  EXPECT_EQ(sheet.Text(4, 1), "Уровни удельной (на 1м2) звуковой мощности источника днём, Lw, дБ");
  EXPECT_EQ(sheet.CharacterFont(4, 1, 23).Script, platform::FontScript::Superscript);
  EXPECT_EQ(sheet.CharacterFont(4, 1, 22).Script, platform::FontScript::None);
}

}  // namespace
