/*
 * Checks the insolation and EMI sections of a project file in both directions. The reading tests
 * give the reader hand-written elements, either bare or inside a small building world's text, and
 * look at the world that results. The round-trip tests fill a world, save it, read it into a fresh
 * one and compare the section's text after a further save. Window links are checked as pointers
 * into the world just read, never into the one written. The last two tests use no file and work on
 * the antenna pattern's value texts and on the settings the insolation manager passes to its
 * diagrams.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "factors/EMILib.h"
#include "factors/InsolationLib.h"
#include "project/ProjectTestSupport.h"
#include "project/ReadWorldPreparation.h"
#include "world/bodies/InteriorFixtures.h"

namespace {

using projecttest::Element;
using projecttest::ElementsOf;
using projecttest::ProjectFileTest;
using projecttest::SectionOf;

// The relief (body 0) and a building (body 1) whose room has a window in its second wall.
class FactorElements : public ProjectFileTest {
 protected:
  // The returned gap belongs to the room's wall inside the world, so it is valid only while that
  // world lives. Its place, body 1, floor 0, room 0, wall 1, gap 0, is what the tests write into
  // the link elements, so the order of the Add calls matters.
  TGap* Build(TWorld& world) {
    world.Name = "Квартал";
    world.MakeDefaultsCurrent();
    world.AddBody(bodytest::MakeReliefGrid(2, 2, 100, bodytest::Flat), false);
    TBody* building = bodytest::AddBuilding(world, 10, 10, 30, 20, 0, 3);
    TFloor* floor = interiortest::AddPlainFloor(*building, interiortest::Rect(10, 10, 30, 20), 0, 3);
    TRoom* room = interiortest::AddRoom(*floor, interiortest::Rect(10, 10, 30, 20), "Комната");
    return room->RoomWalls[1]->MakeGap(1.5, 1.2, 1, 0.9);
  }

  // The building world's text with these diagrams in an "Insolation" of its own.
  TWorldReadStatus ReadDiagrams(TWorld& world, const std::string& diagrams) {
    // The base world lives only long enough to be written. The caller's world gets its bodies from
    // the text, so both have the same body positions but share no objects.
    TWorld base;
    Build(base);
    std::string elements = ElementsOf(DocumentText(base));
    const std::string written = SectionOf(elements, "Insolation");
    // The section is found by its own full text, which therefore has to be copied before the
    // replacement. The replacement carries day 150, while each diagram of Diagram() carries day
    // 120, so a mix-up of the two would show.
    elements.replace(elements.find(written), written.size(),
                     "<Insolation><Day>150</Day><Diagramms>" + diagrams + "</Diagramms></Insolation>");
    return ReadText(world, elements);
  }
};

// The links go in as ready element text, so one helper serves free, linked and broken diagrams.
// The point's height 3 and the switched-off UseAutoHeight are chosen to differ from what a linked
// diagram ends up with.
std::string Diagram(const std::string& name, const std::string& links) {
  return "<Diagramm><Name>" + name + "</Name><visible>-1</visible><Day>120</Day><SolarPoint>1:2:3</SolarPoint>"
         "<UseAutoHeight>0</UseAutoHeight>" + links + "</Diagramm>";
}

TEST_F(FactorElements, TheSettingsOfAnOlderSection) {
  TWorld world;
  // A day other than the expected one is set first. The 0 found after reading then proves that a
  // section without a day resets it instead of leaving the receiving world's 200.
  world.SolarManager->SetDiagDay(200);
  ReadText(world, "<Insolation><Lat>55.75</Lat></Insolation>");
  const TInsolationManager& manager = *world.SolarManager;
  EXPECT_EQ(manager.DiagDay(), 0);
  EXPECT_DOUBLE_EQ(manager.Lat(), 55.75);
  EXPECT_EQ(manager.GoodNormativColor(), 32768);
  EXPECT_EQ(manager.BadNormativColor(), 255);
  EXPECT_FALSE(manager.UseNormativColors());
}

TEST_F(FactorElements, DiagramsFreeLinkedOrDropped) {
  TWorld world;
  // Three of the diagrams share this path to the second wall of the room and differ only in body
  // and gap number, so those two numbers alone decide their fate.
  const std::string window = "<ParentFloor>0</ParentFloor><ParentRoom>0</ParentRoom><ParentRoomWall>1</ParentRoomWall>";
  // "free0" names the relief as its body and comes out free despite the rest of its path, as does
  // "free" with body -1. "lost" names gap 5 on a wall with one gap, so it is dropped and the
  // reading counts as partial.
  EXPECT_EQ(ReadDiagrams(world, Diagram("free0", "<ParentBody>0</ParentBody>" + window + "<ParentGap>0</ParentGap>") +
                                    Diagram("free", "<ParentBody>-1</ParentBody>") +
                                    Diagram("window", "<ParentBody>1</ParentBody>" + window + "<ParentGap>0</ParentGap>") +
                                    Diagram("lost", "<ParentBody>1</ParentBody>" + window + "<ParentGap>5</ParentGap>")),
            TWorldReadStatus::Partial);
  const TInsolationManager& manager = *world.SolarManager;
  // Three of the four remain, in file order, which puts the linked one at position 2. The ASSERT
  // stops the test before a shorter list is indexed.
  ASSERT_EQ(manager.DiagrammsCount(), 3);
  EXPECT_EQ(manager.GetDiagramm(0)->GapObj, nullptr);
  EXPECT_EQ(manager.GetDiagramm(1)->GapObj, nullptr);
  const TMeanSolarDiagramm& linked = *manager.GetDiagramm(2);
  EXPECT_EQ(linked.Name, "window");
  EXPECT_EQ(linked.GapObj, world.WBodyes[1]->Floors[0]->Rooms[0]->RoomWalls[1]->Gaps[0].get());
  // The file says 0 here; a diagram tied to a window comes out with automatic height all the same.
  EXPECT_TRUE(linked.UseAutoHeight());
  EXPECT_EQ(linked.DiagDay(), 120);
  EXPECT_EQ(manager.GetDiagramm(1)->SolarPoint.z, 3) << "a site point keeps the point read";
  EXPECT_EQ(linked.SolarPoint.z, 3) << "the reader only reads";
  // The opening's preparation casts the diagram: its point stands in its window.
  PrepareReadWorld(world, TReadSource::ProjectFile);
  EXPECT_GT(linked.SolarPoint.z, 0.9);
  EXPECT_LT(linked.SolarPoint.z, 0.9 + 1.2);
  // The manager's day was read before the diagrams, which keep their own.
  EXPECT_EQ(manager.DiagDay(), 150);
}

// Works in two rounds: first the settings alone, then the same world with one diagram at a window
// and one standing free.
TEST_F(FactorElements, SettingsWithoutDiagramsAndDiagramsWithTheirWindowsRoundTrip) {
  TWorld world;
  TGap* window = Build(world);
  TInsolationManager& manager = *world.SolarManager;
  manager.SetLat(43.1);
  manager.SetDiagDay(173);
  manager.SetBadNormativColor(128);
  manager.SetUseNormativColors(true);
  // Taken before any diagram is added, to show that the settings by themselves are enough for the
  // section to be written.
  const std::string settingsOnly = DocumentText(world);
  ASSERT_NE(SectionOf(settingsOnly, "Insolation"), "");
  TWorld settings;
  ASSERT_EQ(ReadText(settings, ElementsOf(settingsOnly)), TWorldReadStatus::Ok);
  EXPECT_DOUBLE_EQ(settings.SolarManager->Lat(), 43.1);
  EXPECT_EQ(settings.SolarManager->DiagDay(), 173);
  EXPECT_EQ(settings.SolarManager->BadNormativColor(), 128);
  EXPECT_TRUE(settings.SolarManager->UseNormativColors());

  auto diagram = std::make_unique<TMeanSolarDiagramm>(MakeXYZ(12, 10, 1.5));
  diagram->Name = "Окно 'А'";
  // The diagram only refers to the window; the wall keeps owning it. The window comes from Build
  // on the same world, as a link has to point into the world being written.
  diagram->GapObj = window;
  diagram->SetUseLeftWallBorder(true);
  manager.AddDiagramm(std::move(diagram));
  manager.AddDiagramm(std::make_unique<TMeanSolarDiagramm>(MakeXYZ(50, 50, 1.5)));
  const std::string first = DocumentText(world);
  TWorld back;
  ASSERT_EQ(ReadText(back, ElementsOf(first)), TWorldReadStatus::Ok);
  ASSERT_EQ(back.SolarManager->DiagrammsCount(), 2);
  // The window must be the one at the same place in the new world. Comparing with the old pointer
  // would prove nothing, because reading creates new objects.
  EXPECT_EQ(back.SolarManager->GetDiagramm(0)->GapObj, back.WBodyes[1]->Floors[0]->Rooms[0]->RoomWalls[1]->Gaps[0].get());
  EXPECT_EQ(back.SolarManager->GetDiagramm(1)->GapObj, nullptr);
  const std::string second = DocumentText(back);
  TWorld again;
  ASSERT_EQ(ReadText(again, ElementsOf(second), "again.hgw"), TWorldReadStatus::Ok);
  // The second and third texts are compared, so anything the first reading fills in is already
  // part of both sides.
  EXPECT_EQ(SectionOf(DocumentText(again), "Insolation"), SectionOf(second, "Insolation"));
}

TEST_F(FactorElements, AntennasWithAndWithoutPatternsAndEmiPoints) {
  TWorld world;
  Build(world);
  auto plain = std::make_unique<TPointAntenna>(MakeXYZ(1, 2, 30));
  plain->Name = "БС 'Север'";
  plain->EMPower = 20;
  // This antenna is created after the plain one but added before it, so it is source 0 in the file
  // and after reading. AddSource takes the ownership and returns a pointer through which the
  // pattern can still be filled.
  TPointAntenna* withPattern = world.EMIManager->AddSource(std::make_unique<TPointAntenna>(MakeXYZ(5, 5, 40)));
  world.EMIManager->AddSource(std::move(plain));
  TAntDiagramm& pattern = withPattern->AntDiagram;
  pattern.NAME = "Панель";
  pattern.GAIN = 17.5;
  for (std::size_t i = 0; i < kAntDiagrammValueCount; ++i) {
    // The vertical values need four decimals, 0.0125 for item 1, while the text holds three. The
    // horizontal ones, such as 39.9, fit. Both the rounded and the exact case are covered this
    // way.
    pattern.VertVals[i] = i * 0.0125;
    pattern.HorVals[i] = 40 - i * 0.1;
  }
  // The flag, not the values, tells whether an antenna has a pattern, so it is cleared by hand
  // after filling.
  pattern.isEmpty = false;
  auto point = std::make_unique<TEmiCalcPoint>();
  point->Name = "Школа";
  point->Position = MakeXYZ(100, 0, 2);
  world.EMIManager->AddCalcPoint(std::move(point));

  const std::string text = SavedText(world);
  const std::string emi = SectionOf(text, "Emi");
  // Apostrophes in an antenna's name are written as double quotes.
  EXPECT_NE(emi.find("<Name>БС \"Север\"</Name>"), std::string::npos);
  EXPECT_EQ(emi.find("<Diagramm>"), emi.rfind("<Diagramm>")) << "only the antenna with a pattern has one";
  TWorld back;
  ASSERT_EQ(Read(back, (dir / "saved.hgw").string()), TWorldReadStatus::Ok);
  const auto& antennas = back.EMIManager->Sources();
  ASSERT_EQ(antennas.size(), 2u);
  EXPECT_FALSE(antennas[0]->AntDiagram.isEmpty);
  EXPECT_TRUE(antennas[1]->AntDiagram.isEmpty);
  EXPECT_EQ(antennas[0]->Manager, back.EMIManager.get());
  for (std::size_t i = 0; i < kAntDiagrammValueCount; ++i) {
    // Rounding to three decimals moves a value by at most 0.0005; the tiny addition absorbs
    // floating-point noise at exactly half a step.
    EXPECT_NEAR(antennas[0]->AntDiagram.VertVals[i], i * 0.0125, 0.0005 + 1e-12) << i;
    // The expected number goes through the same three-decimal text, so the noise of 40 - i * 0.1
    // is cut off and an exact comparison is possible.
    EXPECT_DOUBLE_EQ(antennas[0]->AntDiagram.HorVals[i], std::stod(FormatFixed(40 - i * 0.1, 3))) << i;
  }
  ASSERT_EQ(back.EMIManager->CalcPoints().size(), 1u);
  EXPECT_EQ(back.EMIManager->CalcPoints()[0]->Name, "Школа");
  EXPECT_EQ(back.EMIManager->CalcPoints()[0]->Manager, back.EMIManager.get());
  EXPECT_EQ(SectionOf(SavedText(back, "again.hgw"), "Emi"), emi);
}

// An antenna or field point holding a number no field holds is named with the value's text, and
// costs that value only, filled in, unless it is where the object stands: then the object is left
// out, and the message says so. The rest of the section is read.
TEST_F(FactorElements, AnEmiValueNoFieldHoldsIsNamedAndCostsWhatCannotStandWithoutIt) {
  // A good antenna and a good point follow the bad element in each case, to show that the reading
  // goes on after it.
  const std::string antenna = Element("Antenna", {{"Name", "БС"}, {"Position", "1:2:30"}});
  const std::string point = Element("EmiCalcPoint", {{"Name", "Школа"}, {"Position", "0:0:2"}});
  struct Case {
    std::string label;
    std::string antennas;
    std::string points;
    // Chooses the list the message is expected in: refused when the object is left out, replaced
    // when only the value is filled in.
    bool leftOut;
    std::string entry;
  };
  // The three texts fail in different ways: "nan" is not a number, "inf" is not finite and sits
  // one level down in the pattern, and 1e400 is beyond the largest double, about 1.8e308.
  const std::vector<Case> cases = {
      {"power not a number", Element("Antenna", {{"Name", "БС 2"}, {"EMPower", "nan"}}), "", false,
       "антенна «БС 2» (Antenna): мощность излучения (EMPower) = «nan» — это не конечное число; взято значение по "
       "умолчанию: 0"},
      {"pattern gain infinite", Element("Antenna", {{"Name", "БС 2"}, {"Diagramm", "<GAIN>inf</GAIN>"}}), "", false,
       "антенна «БС 2» (Antenna) / диаграмма направленности антенны (Diagramm): коэффициент усиления (GAIN) = «inf» — "
       "это не конечное число; взято значение по умолчанию: 0"},
      {"point position beyond the largest real", "",
       Element("EmiCalcPoint", {{"Name", "Сад"}, {"Position", "0:1e400:2"}}), true,
       "точка расчёта ЭМП «Сад» (EmiCalcPoint) не загружена: положение (Position) = «0:1e400:2» — это не конечное "
       "число"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TWorld world;
    const std::string section = "<Emi><Antenas>" + c.antennas + antenna + "</Antenas><EmiCalcPoints>" + c.points +
                                point + "</EmiCalcPoints></Emi>";
    EXPECT_EQ(ReadText(world, section), TWorldReadStatus::Partial);
    EXPECT_EQ(lastDropped, 1);
    EXPECT_EQ(c.leftOut ? lastLosses.refused : lastLosses.replaced, std::vector<std::string>{c.entry});
    // A filled-in case keeps the bad antenna, the good antenna and the point, 3 in all; a left-out
    // object leaves 2.
    EXPECT_EQ(world.EMIManager->Sources().size() + world.EMIManager->CalcPoints().size(), c.leftOut ? 2u : 3u);
  }
}

TEST(AntDiagramm, TheValueTextsHoldThreeDecimalsAndReadAtMost360Items) {
  TAntDiagramm pattern;
  pattern.VertVals[0] = 1.23456;
  // Index 359 is the last of the 360 values, so the end of the text shows both the full length and
  // the closing semicolon.
  pattern.VertVals[359] = -2;
  const std::string text = pattern.GenVertValString();
  EXPECT_EQ(text.substr(0, 12), "1.235;0.000;");
  EXPECT_EQ(text.substr(text.size() - 7), "-2.000;");
  TAntDiagramm read;
  // An unreadable or empty item gives 0 but still takes its place: 1 goes to index 0, "x" to 1,
  // the empty item to 2, 3.5 to 3 and "tail" to 4.
  read.FillVertVals("1;x;;3.5;tail");
  EXPECT_EQ(read.VertVals[0], 1);
  EXPECT_EQ(read.VertVals[1], 0);
  EXPECT_EQ(read.VertVals[3], 3.5);
  EXPECT_EQ(read.VertVals[4], 0);
  std::string many;
  // 400 items are offered, numbered by their own index, so index 359 must hold 359 and the last 40
  // must be ignored.
  for (int i = 0; i < 400; ++i) many += std::to_string(i) + ";";
  read.FillHorVals(many);
  EXPECT_EQ(read.HorVals[359], 359);
}

// The manager owns the diagrams, and the pointers it returns stay usable while it lives. The
// settings change after both diagrams were added, so each setter has to pass its value on to
// diagrams already in the list.
TEST(InsolationManager, CommonSettingsReachEveryDiagram) {
  TInsolationManager manager;
  TMeanSolarDiagramm* a = manager.AddDiagramm(std::make_unique<TMeanSolarDiagramm>(MakeXYZ(1, 1, 1)));
  TMeanSolarDiagramm* b = manager.AddDiagramm(std::make_unique<TMeanSolarDiagramm>());
  EXPECT_EQ(a->DiagDay(), 111);
  EXPECT_EQ(a->Lat(), 60);
  EXPECT_EQ(a->SceneRayLength(), 30);
  manager.SetLat(48.5);
  manager.SetTextColor(77);
  manager.SetUseNormativColors(true);
  for (const TMeanSolarDiagramm* d : {a, b}) {
    EXPECT_EQ(d->Lat(), 48.5);
    EXPECT_EQ(d->TextColor, 77);
    EXPECT_TRUE(d->UseNormativColors);
  }
}

}  // namespace
