// A model operation that fails part way leaves the model as it was, byte for byte in its saved
// form, and lets the failure go on to the command that tells it; a query whose step fails raises
// instead of answering as if nothing were there.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Delone.h"
#include "platform/FailurePoints.h"
#include "platform/XmlDocument.h"
#include "project/XMLData.h"
#include "world/Architect.h"
#include "world/FieldTestSupport.h"
#include "world/RoomTestSupport.h"
#include "world/WorldTestSupport.h"
#include "world/bodies/Body.h"
#include "world/bodies/BodyFixtures.h"
#include "world/bodies/BodyGeometry.h"
#include "world/bodies/Floor.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/PolyLineBody.h"
#include "world/fields/WorldFields.h"
#include "world/queries/WorldQueries.h"

namespace {

using platform::EFailurePoint;
using platform::TArmedFailurePoint;
using platform::TFailurePoint;

// The world as its project file would hold it.
std::string SavedForm(TWorld& world) {
  platform::XmlDocument doc;
  TXMLReader writer(doc);
  writer.CurWorld = &world;
  EXPECT_TRUE(writer.SaveWorldToXMLDoc(doc));
  return doc.SaveToString();
}

// A relief of 4 x 4 squares of 10 m rising to the east, with a building on it.
struct EditedWorld {
  EditedWorld() {
    relief = world.AddBody(bodytest::MakeReliefGrid(4, 4, 10, [](double x, double) { return 0.1 * x; }), false);
    world.Relief = relief;
    world.BoundBox = {MakeXYZ(0, 0, 0), MakeXYZ(40, 40, 4)};
    world.CalcLimits();
    // Its edges sorted into plain, feature and skirt ones, as in a relief made or read.
    relief->UpdateGeometry(true);
    house = bodytest::AddBuilding(world, 12, 12, 18, 20, 0, 9);
  }
  TWorld world;
  TBody* relief = nullptr;
  TBody* house = nullptr;
  bodytest::RecordedMessages messages;
};

TEST(FailedEdits, AReliefEditThatFailsPartWayLeavesTheWorldAsItWas) {
  struct Case {
    const char* what;
    TFailurePoint point;
    void (*edit)(EditedWorld&);
  };
  const Case cases[] = {
      {"the relief made flat: the old surface is gone before the new one is laid", TFailurePoint::ReliefSurface,
       [](EditedWorld& w) { w.world.UpdateReliefToSimple(); }},
      {"a ground-factor ring: the ring is forced into the mesh before the failure", TFailurePoint::ReliefAreaEdit,
       [](EditedWorld& w) {
         w.relief->AddGPolygon({MakeXYZ(22, 22, 0), MakeXYZ(34, 22, 0), MakeXYZ(34, 34, 0), MakeXYZ(22, 34, 0)}, 0.3);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditedWorld w;
    const std::string before = SavedForm(w.world);
    const std::size_t history = w.relief->BodyGeometryHistory.size();
    {
      const TArmedFailurePoint armed(c.point);
      EXPECT_THROW(c.edit(w), EFailurePoint) << "the failure goes on to the command";
      EXPECT_EQ(armed.Failures(), 1);
    }
    EXPECT_EQ(SavedForm(w.world), before);
    EXPECT_EQ(w.relief->BodyGeometryHistory.size(), history) << "no undo step leads back to where it stands";
    EXPECT_TRUE(w.relief->CheckGeometry());
    EXPECT_TRUE(w.messages.Messages().empty()) << "the command, not the edit, tells the failure";
  }
}

// A building with a storey and a room, a screen line laid on it, a source and a point kept on it,
// a balcony kept on it and a body on the balcony that is not kept (it turns with the balcony).
struct MovedWorld {
  MovedWorld() {
    world.BoundBox = {MakeXYZ(0, 0, 0), MakeXYZ(100, 100, 40)};
    world.CalcLimits();
    house = bodytest::AddBuilding(world, 20, 20, 30, 32, 0, 12);
    TFloor* storey = worldtest::AddStorey(*house, 20, 20, 30, 32, 0, 3);
    worldtest::AddRoom(*storey, 20, 20, 30, 32, "к1");
    balcony = bodytest::AddBuilding(world, 30, 22, 32, 25, 3, 1);
    TBody* onBalcony = bodytest::AddBuilding(world, 32, 22, 33, 23, 3, 1);
    bodytest::MakeChild(*house, *balcony, true);
    bodytest::MakeChild(*balcony, *onBalcony, false);
    // The axis of a screen standing on the roof's edge, carried by the house.
    screen = world.AddPolyLineBody({MakeXYZ(20, 20, 12), MakeXYZ(30, 20, 12)}, kPolyLineScreen, house);
    screen->ParentBody = house;
    house->LinkedPLBodyes.push_back(screen);
    sound = bodytest::AttachSound(world, *house, MakeXYZ(25, 19, 2), true);
    microf = bodytest::AttachMicrof(world, *house, MakeXYZ(25, 33, 2), true);
  }
  TWorld world;
  TBody* house = nullptr;
  TBody* balcony = nullptr;
  TPolyLineBody* screen = nullptr;
  TSoundObj* sound = nullptr;
  TMicrofObj* microf = nullptr;
  bodytest::RecordedMessages messages;
};

TEST(FailedEdits, AMoveOrTurnThatFailsPartWayLeavesTheWorldAsItWas) {
  struct Case {
    const char* what;
    void (*op)(MovedWorld&);
  };
  // The failure comes at the second rebuild: one body and the lines, sources and points on the
  // house have been moved by then, the house itself not yet rebuilt.
  const Case cases[] = {
      {"a move", [](MovedWorld& w) { w.house->ShiftBody(MakeXYZ(7.3, -2.1, 0.7)); }},
      {"a turn about its centre", [](MovedWorld& w) { w.house->RotateBody(33); }},
      {"a turn about a point", [](MovedWorld& w) { w.house->RotateBody(-71, MakeXYZ(3, 4, 0)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MovedWorld w;
    ASSERT_NE(w.screen, nullptr);
    const std::string before = SavedForm(w.world);
    const TXYZ corner = w.house->Verts.front()->pnt;
    {
      const TArmedFailurePoint armed(TFailurePoint::MovedBodyRebuild, 1);
      EXPECT_THROW(c.op(w), EFailurePoint) << "the failure goes on to the command";
      EXPECT_EQ(armed.Failures(), 1);
    }
    EXPECT_EQ(SavedForm(w.world), before);
    EXPECT_TRUE(w.messages.Messages().empty()) << "the command, not the move, tells the failure";
    // The model stays usable: the same move done again goes through.
    c.op(w);
    EXPECT_NE(w.house->Verts.front()->pnt, corner);
    EXPECT_NE(SavedForm(w.world), before);
  }
}

TEST(FailedEdits, TheWallsOfABuildingWhoseOutlineCannotBeJudgedAreNotTakenAsTurnedRight) {
  EditedWorld w;
  const std::string before = SavedForm(w.world);
  {
    const TArmedFailurePoint armed(TFailurePoint::BodyOutline);
    EXPECT_THROW(w.house->CheckCCW(), EFailurePoint) << "never answered as counter-clockwise";
    EXPECT_THROW(w.house->InvertWalls(), EFailurePoint);
  }
  EXPECT_EQ(SavedForm(w.world), before);
  EXPECT_TRUE(w.house->CheckCCW());
}

TEST(FailedEdits, APointWhoseRoomCannotBeFoundIsNotTakenAsOutdoors) {
  TWorld world;
  TBody* house = world.AddBody(worldtest::MakeBox(kBodyBuilding, MakeXYZ(0, 0, 0), MakeXYZ(20, 20, 10)), false);
  TFloor* storey = worldtest::AddStorey(*house, 0, 0, 20, 20, 0, 3);
  TRoom* room = worldtest::AddRoom(*storey, 0, 0, 20, 20, "к1");
  const TXYZ inside = MakeXYZ(10, 10, 1.5);
  TBody* body = nullptr;
  TFloor* floor = nullptr;
  TRoom* found = nullptr;
  TWorldQueries(world).FindObjectsOfPoint(inside, body, floor, found);
  ASSERT_EQ(found, room);
  const TArmedFailurePoint armed(TFailurePoint::PointInRoom);
  EXPECT_THROW(TWorldQueries(world).FindObjectsOfPoint(inside, body, floor, found), EFailurePoint);
  EXPECT_THROW(TWorldQueries(world).RoomOfPoint(inside), EFailurePoint);
}

TEST(FailedEdits, AFieldIsDrapedWholeOrNotAtAll) {
  TWorld world;
  world.AddSimpleRelief(MakeXYZ(0, 0, 0), MakeXYZ(100, 100, 0));
  auto owned = fieldtest::FlatField(10, 10, 40, 40, 7, 10);
  owned->is3D = true;
  owned->UnderHeight = 1.5;
  owned->PrepareNodesToWorld();
  std::vector<TXYZ> before;
  for (const TNode* n : owned->NodesList) before.push_back(n->Coord3D);
  ASSERT_GT(before.size(), 4U);
  {
    // Four nodes find their place on the relief before the failure.
    const TArmedFailurePoint armed(TFailurePoint::FieldDraping, 4);
    EXPECT_THROW(UpDeloneToRelief(world, *owned), EFailurePoint);
  }
  std::size_t i = 0;
  for (const TNode* n : owned->NodesList) EXPECT_EQ(n->Coord3D, before[i++]) << "node " << i;
  UpDeloneToRelief(world, *owned);
  for (const TNode* n : owned->NodesList) EXPECT_NEAR(n->Coord3D.z, 1.5, 1e-9);
}

}  // namespace
