/*
 * Checks how a world keeps its bounding box square in plan and around a reference height, and how
 * it moves its whole content when the zero point changes. The bounds tests set the box by hand or
 * add bodies without arranging them, then call one operation and read back the box, the reference
 * height and the side length. Changing the bounds also goes through the relief, a scene mirror
 * that counts rebuilds and a scripted user interaction that must stay silent. The zero point tests
 * link sources, polylines, bodies and calculation points in different ways, because an object
 * reachable by two routes must still be shifted only once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/CommonFunctions.h"
#include "core/Delone.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "platform/ScriptedUserInteraction.h"
#include "world/Architect.h"
#include "world/WorldTestSupport.h"
#include "world/bodies/Body.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"

namespace {

// Compared as a whole string with the message in the outcome, so the wording and even the order of
// \n and \r must match what the world returns.
constexpr const char* kBoundsGrownMessage =
    "Некоторые объекты сцены не попадали в новые границы.\n\r Границы были расширены с учётом этих объектов.";

// A relief body: a flat-topped box standing for the terrain between two heights.
// Its bounds are taken before it becomes a relief, so no skirt lowers them.
TBody* AddRelief(TWorld& world, const TXYZ& min, const TXYZ& max, std::size_t position = 0) {
  auto relief = worldtest::MakeBox(kBodyPorosity, min, max);
  relief->BodyTip = kBodyRelief;
  // With false the body joins the list without its bounds being arranged, so a test sees only the
  // change made by the call it checks.
  TBody* raw = world.AddBody(std::move(relief), false);
  // The new body was appended last; position 0 brings it to the head of the list and any other
  // value leaves it at the end. Only the owning pointers are rotated, so raw stays valid.
  if (position == 0 && world.WBodyes.size() > 1)
    std::rotate(world.WBodyes.begin(), world.WBodyes.end() - 1, world.WBodyes.end());
  world.Relief = raw;
  return raw;
}

// The longer side of the plan, 100, becomes the side of the box: y grows from 40 to 100 while the
// lower corner stays. The old heights 0 to 3 are dropped for half a side either way of the
// reference height, 7 - 50 to 7 + 50.
TEST(WorldBounds, WithoutReliefTheExtentIsSquaredTowardsPlusY) {
  TWorld world;
  world.WorldZeroHeight = 7;
  world.BoundBox = {MakeXYZ(0, 0, 0), MakeXYZ(100, 40, 3)};
  world.CalcLimits();
  EXPECT_EQ(world.BoundBox[0], MakeXYZ(0, 0, 7 - 50));
  EXPECT_EQ(world.BoundBox[1], MakeXYZ(100, 100, 7 + 50));
  EXPECT_DOUBLE_EQ(world.BoundDelta, 100);
  EXPECT_DOUBLE_EQ(world.MaxDist, 10000);

  // Here the plan is 20 wide and 50 deep, so x is the side that grows: -10 + 50 = 40.
  world.BoundBox = {MakeXYZ(-10, 0, 0), MakeXYZ(10, 50, 0)};
  world.CalcLimits();
  EXPECT_DOUBLE_EQ(world.BoundBox[1].x, 40) << "a taller than wide extent grows towards +x";
  EXPECT_DOUBLE_EQ(world.BoundDelta, 50);
}

TEST(WorldBounds, TheReliefKeepsTheReferenceHeightInItsRange) {
  // The relief spans 120 to 180. A reference height inside that range is kept, the upper end 180
  // included; 0 and 181 lie outside and are replaced by the middle, (120 + 180) / 2 = 150.
  const struct {
    double zeroHeight;
    double expected;
  } cases[] = {{0, 150}, {130, 130}, {180, 180}, {181, 150}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zeroHeight);
    TWorld world;
    AddRelief(world, MakeXYZ(0, 0, 120), MakeXYZ(100, 100, 180));
    world.BoundBox = {MakeXYZ(0, 0, 0), MakeXYZ(100, 100, 0)};
    world.WorldZeroHeight = c.zeroHeight;
    world.CalcLimits();
    EXPECT_DOUBLE_EQ(world.WorldZeroHeight, c.expected);
    // The plan is 100 m square, so the box reaches 50 below and above the corrected height and not
    // the one first set.
    EXPECT_DOUBLE_EQ(world.BoundBox[0].z, c.expected - 50);
    EXPECT_DOUBLE_EQ(world.BoundBox[1].z, c.expected + 50);
  }
}

// The height takes part in choosing the side once there is a relief: 300 exceeds both 100 and 50,
// so x, y and z all end up 300 long.
TEST(WorldBounds, ATallReliefWidensThePlan) {
  TWorld world;
  AddRelief(world, MakeXYZ(0, 0, 0), MakeXYZ(100, 50, 300));
  world.BoundBox = {MakeXYZ(0, 0, 0), MakeXYZ(100, 50, 300)};
  world.CalcLimits();
  EXPECT_DOUBLE_EQ(world.BoundBox[1].x - world.BoundBox[0].x, 300);
  EXPECT_DOUBLE_EQ(world.BoundBox[1].y - world.BoundBox[0].y, 300);
  EXPECT_DOUBLE_EQ(world.BoundBox[1].z - world.BoundBox[0].z, 300);
  EXPECT_DOUBLE_EQ(world.BoundDelta, 300);
}

TEST(WorldBounds, PointsGrowTheExtentWithAMetreOfMargin) {
  TWorld world;
  world.BoundBox = {MakeXYZ(0, 0, -50), MakeXYZ(100, 100, 50)};
  // The point at x = 105 lies outside, so the edge goes to 105 + 1 = 106, and squaring then brings
  // y to 106 as well. The result tells whether the box had to grow for the point.
  EXPECT_TRUE(world.AddPointToBoundBox(MakeXYZ(105, 20, 0)));
  EXPECT_DOUBLE_EQ(world.BoundBox[1].x, 106);
  EXPECT_DOUBLE_EQ(world.BoundBox[1].y, 106) << "then squared";
  EXPECT_DOUBLE_EQ(world.BoundDelta, 106);

  world.BoundBox = {MakeXYZ(0, 0, 0), MakeXYZ(100, 40, 0)};
  EXPECT_FALSE(world.AddPointToBoundBox(MakeXYZ(50, 20, 0)));
  EXPECT_DOUBLE_EQ(world.BoundBox[1].y, 100) << "the limits are recomputed all the same";
}

TEST(WorldBounds, GrowingToABodyOrPointInsideChangesNothing) {
  TWorld world;
  world.BoundBox = {MakeXYZ(0, 0, 0), MakeXYZ(100, 40, 0)};
  // Unlike AddPointToBoundBox, this call leaves the limits alone when the point is inside, so the
  // plan stays 100 by 40. For a point outside it grows exactly to it, to 120 without the metre of
  // margin, and only then squares.
  world.GrowBoundBox(MakeXYZ(50, 20, 0));
  EXPECT_DOUBLE_EQ(world.BoundBox[1].y, 40) << "no change, no squaring";
  world.GrowBoundBox(MakeXYZ(120, 20, 0));
  EXPECT_DOUBLE_EQ(world.BoundBox[1].x, 120);
  EXPECT_DOUBLE_EQ(world.BoundBox[1].y, 120);

  // The building lies wholly within the box of 120 m, so arranging it must leave both corners
  // exactly as they were.
  TBody* inside = world.AddBody(worldtest::MakeBox(kBodyBuilding, MakeXYZ(1, 1, 0), MakeXYZ(2, 2, 1)), false);
  const auto before = world.BoundBox;
  world.ArrangeBodyBounds(inside, true);
  EXPECT_EQ(world.BoundBox, before);
}

// The child is added without arranging, so its far edge at x = 30 can reach the box only through
// the parent's list of children. The parent alone would give 10.
TEST(WorldBounds, AddingABodyArrangesItAndItsChildren) {
  TWorld world;
  TBody* child =
      world.AddBody(worldtest::MakeBox(kBodyBuilding, MakeXYZ(10, 0, 0), MakeXYZ(30, 5, 3)), false);
  auto parent = worldtest::MakeBox(kBodyBuilding, MakeXYZ(0, 0, 0), MakeXYZ(10, 10, 10));
  // The address taken here stays good after the parent is handed to the world, since the move
  // passes on ownership and not the object.
  child->ParentBody = parent.get();
  parent->ChildBodyes.push_back(child);
  child->ChildBodyes.push_back(parent.get());  // a broken cycle of links must not run away
  TBody* added = world.AddBody(std::move(parent), true);
  EXPECT_DOUBLE_EQ(world.BoundBox[1].x, 30);
  EXPECT_DOUBLE_EQ(world.BoundDelta, 30);
  child->ChildBodyes.clear();
  EXPECT_EQ(added->ChildBodyes.size(), 1U);
}

TEST(WorldBounds, ChangeBoundsKeepsEveryObjectInside) {
  // The building stands last in the body list when the relief is at 0 and first when it is at 1.
  // Both orders are run so that no body is skipped because of its place relative to the relief.
  for (std::size_t reliefPosition : {0U, 1U}) {
    SCOPED_TRACE(reliefPosition);
    TWorld world;
    world.AddBody(worldtest::MakeBox(kBodyBuilding, MakeXYZ(-20, 10, 0), MakeXYZ(-10, 20, 5)), false);
    AddRelief(world, MakeXYZ(0, 0, 0), MakeXYZ(200, 100, 10), reliefPosition);
    ASSERT_EQ(world.WBodyes[reliefPosition].get(), world.Relief);
    worldtest::RecordingMirror scene(world, true);
    auto script = std::make_unique<platform::ScriptedUserInteraction>();
    // The raw pointer is taken before ownership moves into the scope object, and may be used only
    // while that object lives.
    platform::ScriptedUserInteraction* ui = script.get();
    platform::ScopedUserInteraction scoped(std::move(script));

    // The requested 10 m square holds neither the relief, 200 by 100, nor the building at x = -20.
    // The call still succeeds, but widens the box and reports it in the outcome.
    const TEditOutcome changed = world.ChangeBounds(MakeXYZ(10, 10, 0), MakeXYZ(20, 20, 0));
    EXPECT_TRUE(changed.done);
    EXPECT_EQ(changed.messages, std::vector<std::string>{kBoundsGrownMessage});
    EXPECT_TRUE(ui->Messages().empty()) << "the command tells it";
    // The limits are the objects' edges with a metre of margin: -20 - 1 = -21 and 200 + 1 = 201.
    // They are inequalities because squaring the plan may push a side further out.
    EXPECT_LE(world.BoundBox[0].x, -21) << "the building at the list's head is inside with its margin";
    EXPECT_LE(world.BoundBox[0].y, -1);
    EXPECT_GE(world.BoundBox[1].x, 201);
    EXPECT_GE(world.BoundBox[1].y, 101);
    // However many times the box grows within the command, the views are rebuilt once.
    EXPECT_EQ(scene.rebuilds, 1);
  }
}

// With no relief the command reports that it was not done and leaves the old box as it was.
TEST(WorldBounds, ChangeBoundsNeedsARelief) {
  TWorld world;
  world.BoundBox = {MakeXYZ(0, 0, 0), MakeXYZ(5, 5, 5)};
  EXPECT_FALSE(world.ChangeBounds(MakeXYZ(10, 10, 0), MakeXYZ(20, 20, 0)).done);
  EXPECT_EQ(world.BoundBox[1], MakeXYZ(5, 5, 5));
}

TEST(WorldBounds, ChangeBoundsTakesALargerBoxSilently) {
  TWorld world;
  AddRelief(world, MakeXYZ(0, 0, 0), MakeXYZ(20, 20, 10));
  auto script = std::make_unique<platform::ScriptedUserInteraction>();
  platform::ScriptedUserInteraction* ui = script.get();
  platform::ScopedUserInteraction scoped(std::move(script));
  // The relief, 0 to 20, fits well inside the requested box even with its margin, so nothing is
  // widened and there is no message. The side is exactly 100 - (-100) = 200.
  const TEditOutcome changed = world.ChangeBounds(MakeXYZ(-100, -100, 0), MakeXYZ(100, 100, 0));
  EXPECT_TRUE(changed.done);
  EXPECT_TRUE(changed.messages.empty());
  EXPECT_TRUE(ui->Messages().empty());
  EXPECT_DOUBLE_EQ(world.BoundDelta, 200);
}

// ---- Moving the zero point -------------------------------------------------------------------------

TPolyLineBody* AddLine(TWorld& world, const TXYZ& a, const TXYZ& b) {
  // The world owns the line and the caller gets a plain pointer. Adding more lines later may move
  // the owning pointers in the list but not the lines, so earlier results stay valid.
  world.WPolyLineBodyes.push_back(std::make_unique<TPolyLineBody>());
  TPolyLineBody* line = world.WPolyLineBodyes.back().get();
  line->ParentWorld = &world;
  line->PLBodyTip = kPolyLineOnBody;
  line->AddVertex(a, 1);
  line->AddVertex(b, 1);
  return line;
}

TEST(WorldZeroPoint, EqualPointsRebuildTheViewsAndMarkTheFields) {
  TWorld world;
  world.BoundBox = {MakeXYZ(0, 0, -5), MakeXYZ(10, 10, 5)};
  world.DeloneList.push_back(std::make_unique<TDelone>());
  world.DeloneList.push_back(std::make_unique<TDelone>());
  worldtest::RecordingMirror scene(world, true);
  world.Params.CheckTopology = true;
  // Equal points give a zero shift, so the box stays put, yet the call is not skipped: the views
  // are rebuilt and both fields are marked for saving.
  world.ShiftZeroPoint(MakeXYZ(3, 3, 3), MakeXYZ(3, 3, 3));
  EXPECT_EQ(world.BoundBox[1], MakeXYZ(10, 10, 5));
  EXPECT_EQ(scene.rebuilds, 1);
  EXPECT_TRUE(world.Params.CheckTopology) << "restored";
  for (const auto& field : world.DeloneList) EXPECT_TRUE(field->NeedResave);
}

TEST(WorldZeroPoint, EveryFreeObjectMovesExactlyOnce) {
  TWorld world;
  world.BoundBox = {MakeXYZ(0, 0, 0), MakeXYZ(100, 100, 100)};
  world.WorldZeroHeight = 50;
  TBody* building =
      world.AddBody(worldtest::MakeBox(kBodyBuilding, MakeXYZ(0, 0, 0), MakeXYZ(10, 10, 10)), false);

  // A free line source with its polyline, a polyline object no source uses, and a line source
  // placed on the building but not following it.
  world.SoundCommander->Sounds.push_back(std::make_unique<TSoundObj>(&world));
  TSoundObj* freeLine = world.SoundCommander->Sounds.back().get();
  freeLine->GeomTip = kSoundLine;
  // The line is now reachable both from the world's polylines and from its source, so a shift that
  // walked both lists blindly would move it twice.
  freeLine->Geometry = AddLine(world, MakeXYZ(0, 0, 0), MakeXYZ(10, 0, 0));
  TPolyLineBody* loose = AddLine(world, MakeXYZ(0, 5, 0), MakeXYZ(10, 5, 0));
  world.SoundCommander->Sounds.push_back(std::make_unique<TSoundObj>(&world));
  TSoundObj* resting = world.SoundCommander->Sounds.back().get();
  resting->GeomTip = kSoundLine;
  resting->Geometry = AddLine(world, MakeXYZ(0, 9, 0), MakeXYZ(10, 9, 0));
  resting->ParentBody = building;
  // A point source on the building that follows it, a free one and a composite one.
  world.SoundCommander->Sounds.push_back(std::make_unique<TSoundObj>(&world));
  TSoundObj* attached = world.SoundCommander->Sounds.back().get();
  attached->SetPointGeometry(MakeXYZ(1, 1, 1));
  attached->ParentBody = building;
  attached->KeepParentBody = true;
  // The source stands in the commander's list and in the building's links. Since it keeps to its
  // parent, only one of these routes may move it.
  building->LinkedSounds.push_back(attached);
  // A balcony that keeps to the building: it moves with its parent, once.
  TBody* balcony =
      world.AddBody(worldtest::MakeBox(kBodyBuilding, MakeXYZ(0, -2, 3), MakeXYZ(10, 0, 4)), false);
  balcony->ParentBody = building;
  balcony->KeepParentBody = true;
  // The balcony is likewise both a body of the world and a child of the building.
  building->ChildBodyes.push_back(balcony);
  world.SoundCommander->Sounds.push_back(std::make_unique<TSoundObj>(&world));
  TSoundObj* point = world.SoundCommander->Sounds.back().get();
  point->SetPointGeometry(MakeXYZ(2, 2, 2));
  world.SoundCommander->Sounds.push_back(std::make_unique<TSoundObj>(&world));
  TSoundObj* composite = world.SoundCommander->Sounds.back().get();
  composite->SetPointGeometry(MakeXYZ(3, 3, 3));
  composite->isComplexSound = true;
  // A free calculation point and one bound to the building.
  world.SoundCommander->Microfs.push_back(std::make_unique<TMicrofObj>(&world));
  TMicrofObj* freeMicrof = world.SoundCommander->Microfs.back().get();
  freeMicrof->Coord = MakeXYZ(5, 5, 5);
  world.SoundCommander->Microfs.push_back(std::make_unique<TMicrofObj>(&world));
  TMicrofObj* boundMicrof = world.SoundCommander->Microfs.back().get();
  boundMicrof->Coord = MakeXYZ(6, 6, 6);
  boundMicrof->ParentBody = building;

  const TXYZ shift = MakeXYZ(100, 200, 3);
  // The shift is the first point less the second: (101, 201, 4) - (1, 1, 1) = (100, 200, 3). The
  // box corner moves by all of it and the reference height by its z, 50 + 3 = 53.
  world.ShiftZeroPoint(MakeXYZ(101, 201, 4), MakeXYZ(1, 1, 1));
  EXPECT_EQ(world.BoundBox[0], MakeXYZ(100, 200, 3));
  EXPECT_DOUBLE_EQ(world.WorldZeroHeight, 53);
  // The vertex began at the origin, so it must equal the shift itself; a second move would show as
  // (200, 400, 6).
  EXPECT_EQ(freeLine->LineGeometry()->Verts[0]->pnt, shift)
      << "a free line source moves with its polyline, once";
  EXPECT_EQ(freeLine->ParentPoint, shift);
  EXPECT_EQ(loose->Verts[1]->pnt, AddXYZ(MakeXYZ(10, 5, 0), shift));
  EXPECT_EQ(resting->LineGeometry()->Verts[0]->pnt, AddXYZ(MakeXYZ(0, 9, 0), shift))
      << "a polyline its source does not carry moves on its own";
  // The parent point equals the bare shift while the line's first vertex ends at (100, 209, 3), so
  // it is shifted by itself and not copied from the line.
  EXPECT_EQ(resting->ParentPoint, shift);
  EXPECT_EQ(point->PointGeometry()->pnt, MakeXYZ(102, 202, 5));
  EXPECT_EQ(building->Verts[0]->pnt, AddXYZ(MakeXYZ(0, 0, 0), shift)) << "bodies move with the world";
  EXPECT_EQ(balcony->Verts[0]->pnt, AddXYZ(MakeXYZ(0, -2, 3), shift)) << "a child moves once";
  EXPECT_EQ(attached->PointGeometry()->pnt, AddXYZ(MakeXYZ(1, 1, 1), shift))
      << "a source that follows its body moves with it, once";
  // The composite source is the one source here that stays where it was, though it has no parent
  // body.
  EXPECT_EQ(composite->PointGeometry()->pnt, MakeXYZ(3, 3, 3));
  EXPECT_EQ(freeMicrof->Coord, MakeXYZ(105, 205, 8));
  EXPECT_EQ(boundMicrof->Coord, MakeXYZ(6, 6, 6)) << "a point bound to a body is left to its body";
}

}  // namespace
