// Building calculated fields: a new field's set-up, outlines and included bodies. What the
// commands ask and how they build is tested with them (tests/views/kit/FieldCommandsTest.cpp).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Delone.h"
#include "core/Transforms.h"
#include "noise/calculation/FieldRuns.h"
#include "platform/FailurePoints.h"
#include "support/PersonFieldRunFeedback.h"
#include "world/Architect.h"
#include "world/FieldCalcFixture.h"
#include "world/RoomTestSupport.h"
#include "world/WorldTestSupport.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/Room.h"
#include "world/fields/DeloneGroup.h"
#include "world/fields/FieldMakers.h"
#include "world/fields/FieldSeries.h"
#include "world/fields/WorldFields.h"

namespace {

// Field runs tell, ask and save through the services the test installed.
testsupport::PersonFieldRunFeedback feedback;

using fieldtest::FieldCalcTest;
using fieldtest::Outline;
using fieldtest::SavingRecorder;
using fieldtest::WorldBox;

// The tests take `world` and `person` from the base fixture; the subclass adds nothing but a suite
// name of its own.
class FieldMakers : public FieldCalcTest {};

// The two fields added first and left uncalculated make the third one "#3". Three additions and
// one calculation together show three wait notices, and none may stay open at the end.
TEST_F(FieldMakers, ANewFieldIsNamedByTheCountAndSetUp) {
  world.Params.ColorShemeIDX = 6;
  for (int i = 0; i < 2; ++i)
    AddNewDelone(world, Outline(0, 0, 10, 10, 0), MakeXYZ(0, 0, 1), 0, kFieldAirDispersion, 5, feedback);
  worldtest::RecordingMirror view(world, true);
  // The mirror and this mark are set only after the first two fields, so the single shown field
  // and the cleared mark come from the third.
  world.Saved = true;
  TDelone* f =
      AddNewDelone(world, Outline(0, 0, 10, 10, 0), MakeXYZ(0, 0, 1), 0, kFieldAirDispersion, 5, feedback);
  ASSERT_NE(f, nullptr);
  CalcNewDelone(world, f, feedback);
  EXPECT_EQ(f->Name, "#3");
  EXPECT_EQ(world.ActiveDelone, f);
  EXPECT_EQ(f->WBGroup, world.DeloneGroups[0]);
  EXPECT_EQ(f->ColorShemeIDX, 6);
  EXPECT_DOUBLE_EQ(f->AlfaBlend, 0.7);
  EXPECT_TRUE(f->Visible && f->ShowIsolines && f->ShowColorField && f->ShowLegend);
  EXPECT_FALSE(f->ShowTriangs || f->NeedRedraw);
  EXPECT_DOUBLE_EQ(f->IsolinesStep, 5);
  EXPECT_TRUE(f->NeedResave) << "a field calculated when built is marked";
  EXPECT_EQ(view.shown, (std::vector<const TWorldBasis*>{f}));
  EXPECT_FALSE(world.Saved);
  EXPECT_EQ(person->BuildOptionsShown(), 0);
  EXPECT_EQ(person->WaitNoticesShown(), 3);
  EXPECT_FALSE(person->WaitNoticeOpen());
}

TEST_F(FieldMakers, ANoiseFieldCutsTheReliefWhereverItsBoxLies) {
  world.AddSimpleRelief(MakeXYZ(0, 0, 0), MakeXYZ(100, 100, 0));
  ASSERT_NE(world.Relief, nullptr);
  // Off the relief box's diagonal, wholly inside it, below its surface where the skirt is cut.
  const TAXYZ outline = Outline(60, 10, 80, 30, -1);
  // The outline's largest y, 30, is less than its smallest x, 60, so the line x = y from the
  // relief's corner to corner misses it.
  TDelone* built = AddNewDelone(world, outline, MakeXYZ(0, 0, 1), 0, kFieldNoise, 5, feedback);
  ASSERT_NE(built, nullptr);
  ASSERT_EQ(built->IncludedObjects.size(), 1U);
  EXPECT_EQ(built->IncludedObjects[0].TagObject, world.Relief);

  // The same box and height as above, but brought in by RestoreDeloneToWorld, which leaves the
  // relief out where AddNewDelone put it in.
  auto read = fieldtest::FlatField(60, 10, 80, 30, -1, 5);
  TDelone* restored = RestoreDeloneToWorld(world, std::move(read));
  EXPECT_TRUE(restored->IncludedObjects.empty()) << "read back, the box test holds for the relief too";
}

TEST_F(FieldMakers, OnlyNoiseFieldsAreBuiltWithTheirBodies) {
  TBody* house = world.AddBody(worldtest::MakeBox(kBodyBuilding, MakeXYZ(10, 10, 0), MakeXYZ(20, 20, 10)), false);
  // Storey and room share the house's 10..20 footprint, and the field's height of 1.5 passes
  // through the house (0..10) and the storey (0..3) alike.
  TFloor* storey = worldtest::AddStorey(*house, 10, 10, 20, 20, 0, 3);
  worldtest::AddRoom(*storey, 10, 10, 20, 20, "к");
  TDelone* air =
      AddNewDelone(world, Outline(0, 0, 40, 40, 1.5), MakeXYZ(0, 0, 1), 0, kFieldAirDispersion, 5, feedback);
  EXPECT_TRUE(air->IncludedObjects.empty());
  TDelone* noise =
      AddNewDelone(world, Outline(0, 0, 40, 40, 1.5), MakeXYZ(0, 0, 1), 0, kFieldNoise, 5, feedback);
  ASSERT_EQ(noise->IncludedObjects.size(), 2U) << "the body's section and its rooms' sections";
  for (const TIncudedObj& obj : noise->IncludedObjects) EXPECT_EQ(obj.TagObject, house);
  // A section may lie in either list, so the outer one is read only when the inner one is empty;
  // at(0) throws if both are. The box comes back as its minimum corner, then its maximum.
  const auto sectionOf = [&](const TIncudedObj& obj) {
    const TAAXYZ& polys = obj.InPolygons.empty() ? obj.OutPolygons : obj.InPolygons;
    return WorldBox(*noise, polys.at(0));
  };
  const auto body = sectionOf(noise->IncludedObjects[0]);
  // The wall at 10 moves out by 0.2 to 9.8, and the one at 20 to 20.2.
  EXPECT_NEAR(body[0].x, 9.8, 1e-6) << "outward";
  EXPECT_NEAR(body[1].x, 20.2, 1e-6);
  const auto rooms = sectionOf(noise->IncludedObjects[1]);
  // The room has the same footprint but shrinks by 0.2: 10 becomes 10.2 and 20 becomes 19.8.
  EXPECT_NEAR(rooms[0].x, 10.2, 1e-6) << "inward";
  EXPECT_NEAR(rooms[1].y, 19.8, 1e-6);

  auto read = fieldtest::FlatField(0, 0, 40, 40, 1.5, 5);
  // The kind that got no bodies when built above; it must be set before the field is handed over.
  read->DataFieldType = kFieldAirDispersion;
  EXPECT_EQ(RestoreDeloneToWorld(world, std::move(read))->IncludedObjects.size(), 2U)
      << "read back, an air-dispersion field takes the bodies in";
}

}  // namespace
