// Placing point objects by mouse on a facade, on the relief and in a room, and the objects of the
// EMI model, driven through the real viewer widget.
#include <functional>

#include "factors/EMILib.h"
#include "factors/InsolationLib.h"
#include "factors/ONDLib.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "views/scene/SceneEditTestSupport.h"
#include "views/scene/ZeroPointDlg.h"
#include "world/TracingFixtures.h"
#include "world/bodies/Floor.h"
#include "world/bodies/InteriorFixtures.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/Room.h"
#include "world/selection/WorldSelection.h"

namespace {

using Op = TWorldOperations;
using scenetest::Near;

class SceneEditPlacingTest : public scenetest::SceneEditTest {
 protected:
  // Both helpers read the back of a list, which is undefined while the list is empty, so call them
  // only after something has been placed. The list keeps ownership of the object returned.
  TSoundObj* LastSound() { return world.SoundCommander->Sounds.back().get(); }
  TMicrofObj* LastMicrof() { return world.SoundCommander->Microfs.back().get(); }
  // A click on the building's south facade y = 0 at (10, 0, 5), seen from the south.
  void ClickFacade() {
    // Eye and aim share x = 10 and z = 5, so the line of sight runs level along y and meets the
    // wall at y = 0. The aim point lies 1 m short of the wall and only gives the direction.
    viewer->eye = MakeXYZ(10, -50, 5);
    ClickAt(MakeXYZ(10, -1, 5));
  }
};

TEST_F(SceneEditPlacingTest, ASourceAndAPointOnAFacadeStandInFrontOfIt) {
  TBody* building = tracetest::AddBuilding(world, MakeXYZ(0, 0, 0), MakeXYZ(20, 10, 12));
  Open();
  // Set by hand so that the check below proves that placing the source marks the world as changed.
  world.Saved = true;
  Tool(Op::wAddSound);
  ClickFacade();
  ASSERT_EQ(world.SoundCommander->Sounds.size(), 1u);
  TSoundObj* s = LastSound();
  // The source stands 0.1 m out from the wall and faces away from it, along -y. The point placed
  // further down from the same click stands 2 m out.
  EXPECT_TRUE(Near(s->PointGeometry()->pnt, MakeXYZ(10, -0.1, 5), 1e-9));
  EXPECT_EQ(s->ParentBody, building);
  // The link is kept at both ends: the source names its building and the building lists the
  // source. Checking one end alone would miss a half-made link.
  EXPECT_EQ(building->LinkedSounds, std::vector<TSoundObj*>{s});
  EXPECT_EQ(s->InitialData.Teta, 6.28);
  EXPECT_EQ(s->Name, "ИШ-1");
  EXPECT_TRUE(Near(s->Direction, MakeXYZ(0, -1, 0), 1e-9));
  EXPECT_TRUE(s->Selected);
  EXPECT_FALSE(world.Saved);
  EXPECT_EQ(form->ActiveOperation, Op::wAddSound);
  // The tool is not chosen again, so this click also shows that it is still working after the
  // first placement. The number in the name goes up with it.
  ClickFacade();
  EXPECT_EQ(LastSound()->Name, "ИШ-2");
  Tool(Op::wAddMicrof);
  ClickFacade();
  TMicrofObj* m = LastMicrof();
  EXPECT_TRUE(Near(m->Coord, MakeXYZ(10, -2, 5), 1e-9));
  EXPECT_EQ(m->ParentBody, building);
  EXPECT_EQ(m->Name, "РТ-1");
  EXPECT_EQ(building->LinkedMicrofs, std::vector<TMicrofObj*>{m});
}

// In 3D the point under the cursor is the one drawn there: the relief surface itself.
TEST_F(SceneEditPlacingTest, OnTheReliefASourceStandsOneMetreAlongTheNormalAndAPointOneAndAHalfAbove) {
  // The height is 120 everywhere, so the normal points straight up and a metre along it is a metre
  // of z.
  tracetest::AddReliefBlock(world, 0, 0, 100, 100, 2, 2, -5, [](double, double) { return 120; })->Visible = true;
  Open();
  viewer->eye = MakeXYZ(30, 20, 140);
  Tool(Op::wAddSound);
  ClickAt(MakeXYZ(30, 20, 120));
  // Stops here if the click found something other than the relief, since the heights below would
  // then mean nothing.
  ASSERT_EQ(form->gFindedBody, world.Relief);
  TSoundObj* s = LastSound();
  // From the surface at 120, the source goes to 120 + 1 = 121 and the point below to 120 + 1.5 =
  // 121.5. Neither gets a parent body, unlike on a facade.
  EXPECT_TRUE(Near(s->PointGeometry()->pnt, MakeXYZ(30, 20, 121), 1e-9));
  EXPECT_EQ(s->ParentBody, nullptr);
  // On a facade the same field gets 6.28, so the value depends on the surface clicked.
  EXPECT_EQ(s->InitialData.Teta, 12.57);
  Tool(Op::wAddMicrof);
  ClickAt(MakeXYZ(30, 20, 120));
  EXPECT_TRUE(Near(LastMicrof()->Coord, MakeXYZ(30, 20, 121.5), 1e-9));
  EXPECT_EQ(LastMicrof()->ParentBody, nullptr);
}

TEST_F(SceneEditPlacingTest, InTheSelectedRoomASourceStandsOverTheFloorAndAPointAtHalfHeightAtMost) {
  TBody* body = tracetest::AddBuilding(world, MakeXYZ(0, 0, 0), MakeXYZ(20, 10, 12));
  // The storey starts at z = 9 and is 3 m high, so it ends at the building's roof, z = 12. The two
  // rooms share that floor level but are 3 m and 1 m high.
  TFloor* floor = interiortest::AddPlainFloor(*body, interiortest::Rect(0, 0, 20, 10), 9, 3);
  TRoom* high = interiortest::AddRoom(*floor, interiortest::Rect(0, 0, 10, 10, 9), "Комната 1", 3);
  TRoom* low = interiortest::AddRoom(*floor, interiortest::Rect(10, 0, 20, 10, 9), "Комната 2", 1);
  Open();
  viewer->eye = MakeXYZ(5, 5, 100);
  struct Case {
    TRoom* room;
    TXYZ click;
    double pointZ;
  };
  // The point goes half the room's height above the floor: 9 + 3 / 2 = 10.5 and 9 + 1 / 2 = 9.5. A
  // fixed 1.5 m would suit the first room but put the point above the second one's ceiling at z =
  // 10.
  for (const Case& c : {Case{high, MakeXYZ(5, 5, 20), 10.5}, Case{low, MakeXYZ(15, 5, 20), 9.5}}) {
    ASSERT_NEAR(c.room->Centroid.z, 9, 1e-9);
    // The selected room is what brings the object inside: the line of sight comes down from z =
    // 100 and meets the roof before the room.
    AddToSelection(world, c.room, false, true);
    viewer->eye = MakeXYZ(c.click.x, c.click.y, 100);
    Tool(Op::wAddSound);
    ClickAt(c.click);
    TSoundObj* s = LastSound();
    // The source stands 0.1 m above the floor at z = 9 and faces up, whatever the height of the
    // room.
    EXPECT_NEAR(s->PointGeometry()->pnt.z, 9.1, 1e-9);
    EXPECT_TRUE(Near(s->Direction, MakeXYZ(0, 0, 1)));
    EXPECT_EQ(s->ParentRoom, c.room);
    EXPECT_EQ(c.room->Sounds.back(), s);
    // Placing the source moves the selection to it, so the room has to be selected again before
    // the point is placed.
    AddToSelection(world, c.room, false, true);
    Tool(Op::wAddMicrof);
    ClickAt(c.click);
    EXPECT_NEAR(LastMicrof()->Coord.z, c.pointZ, 1e-9);
    EXPECT_EQ(LastMicrof()->ParentRoom, c.room);
  }
}

TEST_F(SceneEditPlacingTest, AntennasAreNumberedByTheCountBeforeThem) {
  Open();
  Tool(Op::wAddAntenna);
  for (double x : {10.0, 20.0, 30.0}) ClickAt(MakeXYZ(x, 10, 0));
  TEmiManager& emi = *world.EMIManager;
  ASSERT_EQ(emi.SourcesCount(), 3);
  // The number is the count before the placement plus one, so the antenna at index 0 is #1 and the
  // one at index 2 is #3.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(emi.Source(i)->Name, "Антенна #" + std::to_string(i + 1));
  EXPECT_TRUE(emi.Source(2)->Selected);
  // Only the newest antenna keeps the selection; each placement takes it from the one before.
  EXPECT_FALSE(emi.Source(1)->Selected);
  EXPECT_EQ(form->ActiveOperation, Op::wAddAntenna);
}

// A new antenna has no radiation pattern and gives no field until one is loaded: the person is
// told so at once, naming the antenna.
TEST_F(SceneEditPlacingTest, ANewAntennaWithoutAPatternIsToldToGiveNoField) {
  Open();
  Tool(Op::wAddAntenna);
  ClickAt(MakeXYZ(10, 10, 0));
  ASSERT_EQ(world.EMIManager->SourcesCount(), 1);
  ASSERT_EQ(person->Messages().size(), 1u);
  EXPECT_EQ(person->Messages()[0], AntennaWithoutPatternMessage(*world.EMIManager->Source(0)));
  // The comparison above uses the same function that makes the message, so it would hold for any
  // wording. These two searches check that the text really names the antenna and the zero field.
  EXPECT_NE(person->Messages()[0].find("«Антенна #1»"), std::string::npos) << person->Messages()[0];
  EXPECT_NE(person->Messages()[0].find("0 В/м"), std::string::npos) << person->Messages()[0];
}

// "Добавить точку инсоляции на территории": each click puts a site point a metre over the
// surface clicked, cast at once and selected; the tool stays on.
TEST_F(SceneEditPlacingTest, ASitePointStandsAMetreOverTheClickedSurfaceAndIsCastAtOnce) {
  tracetest::AddBuilding(world, MakeXYZ(0, 0, 0), MakeXYZ(20, 10, 12));
  Open();
  world.Saved = true;
  Tool(Op::wAddSolarDiagramm);
  viewer->eye = MakeXYZ(60, 60, 100);
  ClickAt(MakeXYZ(60, 60, 0));
  TInsolationManager& manager = *world.SolarManager;
  ASSERT_EQ(manager.DiagrammsCount(), 1);
  TMeanSolarDiagramm* first = manager.GetDiagramm(0);
  // The eye is straight above open ground, so the line of sight ends at (60, 60, 0) and the metre
  // is added to z.
  EXPECT_TRUE(Near(first->SolarPoint, MakeXYZ(60, 60, 1), 1e-9));
  EXPECT_EQ(first->Name, "Точка #1");
  EXPECT_EQ(first->GapObj, nullptr);
  EXPECT_GT(first->InsolationTime(), 0) << "cast at once";
  EXPECT_EQ(world.LastSelected, first);
  EXPECT_FALSE(world.Saved);
  EXPECT_EQ(form->ActiveOperation, Op::wAddSolarDiagramm);
  ClickFacade();
  ASSERT_EQ(manager.DiagrammsCount(), 2);
  // On the facade the metre is also added upwards and not away from the wall: (10, 0, 5) becomes
  // (10, 0, 6), with y still on the wall. Sources and points placed by the other tools are moved
  // outwards instead.
  EXPECT_TRUE(Near(manager.GetDiagramm(1)->SolarPoint, MakeXYZ(10, 0, 6), 1e-9)) << "over the facade point";
  EXPECT_EQ(manager.GetDiagramm(1)->Name, "Точка #2");
  EXPECT_TRUE(manager.GetDiagramm(1)->Selected);
  EXPECT_FALSE(first->Selected);
}

// What the test reads of the objects one placing tool makes, by their index in the manager.
struct TPlacedKind {
  Op tool;
  std::string prefix;
  std::function<int(TWorld&)> count;
  // The common base type is enough to check the selection and to compare with the world's last
  // selected object.
  std::function<TWorldBasis*(TWorld&, int)> item;
  // Read separately because the kinds do not keep it in the same field: air calculation points use
  // Name2, the others Name.
  std::function<std::string(TWorld&, int)> name;
  std::function<TXYZ(TWorld&, int)> at;
};

// The functions take the world as an argument and capture nothing, so the table can be built
// outside the fixture and shared by the tests that loop over it.
std::vector<TPlacedKind> AirAndEmiKinds() {
  return {
      {Op::wAddONDPointSource, "Источник #", [](TWorld& w) { return w.ONDManager->SourcesCount(); },
       [](TWorld& w, int i) -> TWorldBasis* { return w.ONDManager->Sources(i); },
       [](TWorld& w, int i) { return w.ONDManager->Sources(i)->Name; },
       [](TWorld& w, int i) { return w.ONDManager->Sources(i)->Position; }},
      {Op::wAddONDCalcPoint, "Расчётная точка #", [](TWorld& w) { return w.ONDManager->CalcPointsCount(); },
       [](TWorld& w, int i) -> TWorldBasis* { return w.ONDManager->CalcPoints(i); },
       [](TWorld& w, int i) { return w.ONDManager->CalcPoints(i)->Name2; },
       [](TWorld& w, int i) { return w.ONDManager->CalcPoints(i)->Position; }},
      {Op::wAddAntenna, "Антенна #", [](TWorld& w) { return w.EMIManager->SourcesCount(); },
       [](TWorld& w, int i) -> TWorldBasis* { return w.EMIManager->Source(i); },
       [](TWorld& w, int i) { return w.EMIManager->Source(i)->Name; },
       [](TWorld& w, int i) { return w.EMIManager->Source(i)->Position; }},
      {Op::wAddEmiCalcPoint, "Точка #", [](TWorld& w) { return w.EMIManager->CalcPointsCount(); },
       [](TWorld& w, int i) -> TWorldBasis* { return w.EMIManager->CalcPoint(i); },
       [](TWorld& w, int i) { return w.EMIManager->CalcPoint(i)->Name; },
       [](TWorld& w, int i) { return w.EMIManager->CalcPoint(i)->Position; }},
  };
}

TEST_F(SceneEditPlacingTest, AirAndEmiObjectsStandOnTheSurfaceClickedNamedByTheCountBeforeThem) {
  tracetest::AddBuilding(world, MakeXYZ(0, 0, 0), MakeXYZ(20, 10, 12));
  Open();
  // All kinds are placed in one world at the same two spots, so objects of earlier kinds are
  // already there. Each kind must still land on the surface itself and count its own objects from
  // 1.
  for (const TPlacedKind& kind : AirAndEmiKinds()) {
    SCOPED_TRACE(kind.prefix);
    // The kind before left this false, so it is set again to give each tool its own check.
    world.Saved = true;
    Tool(kind.tool);
    ClickFacade();
    viewer->eye = MakeXYZ(60, 60, 100);
    ClickAt(MakeXYZ(60, 60, 0));
    // Stops before the accessors below are called with an index that does not exist.
    ASSERT_EQ(kind.count(world), 2);
    EXPECT_EQ(kind.name(world, 0), kind.prefix + "1");
    EXPECT_EQ(kind.name(world, 1), kind.prefix + "2");
    // The first on the facade where the line of sight meets it, the second on open ground.
    EXPECT_TRUE(Near(kind.at(world, 0), MakeXYZ(10, 0, 5), 1e-9));
    EXPECT_TRUE(Near(kind.at(world, 1), MakeXYZ(60, 60, 0), 1e-9));
    // The second placement takes the selection from the first, which was selected when it was the
    // newest.
    EXPECT_FALSE(kind.item(world, 0)->Selected);
    EXPECT_TRUE(kind.item(world, 1)->Selected);
    EXPECT_EQ(world.LastSelected, kind.item(world, 1));
    EXPECT_FALSE(world.Saved);
    EXPECT_EQ(form->ActiveOperation, kind.tool);
  }
}

TEST_F(SceneEditPlacingTest, AClickOutsideTheWorldBoxPlacesNoAirOrEmiObject) {
  Open();
  for (const TPlacedKind& kind : AirAndEmiKinds()) {
    SCOPED_TRACE(kind.prefix);
    Tool(kind.tool);
    ClickAt(MakeXYZ(149, 151, 0));
    // The count stays at zero, so the click is dropped and the object is not moved to the edge of
    // the box.
    EXPECT_EQ(kind.count(world), 0);
  }
}

TEST_F(SceneEditPlacingTest, TheGridAndTheZeroPointReturnToPointerModeTheOthersStay) {
  Open();
  Tool(Op::wAddNet);
  ClickAt(MakeXYZ(10, 20, 0));
  EXPECT_EQ(form->ActiveOperation, Op::wDefault);
  ASSERT_EQ(world.Nets.size(), 1u);
  bool shown = false;
  // The hook stands in for the dialog and receives the clicked point already filled in. It returns
  // false, and the tool still goes back to the pointer mode.
  form->Dialogs.ZeroPoint = [&](TZeroPointDlgForm& dialog) {
    shown = true;
    EXPECT_TRUE(Near(dialog.ZeroP, MakeXYZ(10, 20, 0)));
    return false;
  };
  Tool(Op::wAddZeroPoint);
  ClickAt(MakeXYZ(10, 20, 0));
  // The check inside the hook runs only if the hook is called, so without this flag a dialog that
  // did not open would pass unnoticed.
  EXPECT_TRUE(shown);
  EXPECT_EQ(form->ActiveOperation, Op::wDefault);
  // The contrast to the two tools above: after the same click this one stays on.
  Tool(Op::wAddEmiCalcPoint);
  ClickAt(MakeXYZ(10, 20, 0));
  EXPECT_EQ(form->ActiveOperation, Op::wAddEmiCalcPoint);
  EXPECT_EQ(world.EMIManager->CalcPointsCount(), 1);
}

}  // namespace
