/*
 * Checks how a new plan starts: its numbered name, its ordered bounds and the defaults it
 * receives. Two ways to those defaults are covered: a project built whole from bounds and a colour
 * scheme index, and a world that already holds a body and gets them applied afterwards. Both must
 * end with the relief as the first body and the net laid over the bounding box.
 */
#include "app/NewWorld.h"

#include <gtest/gtest.h>

#include "world/Architect.h"
#include "world/CoordNet.h"
#include "world/bodies/Body.h"

namespace {

TEST(NewWorld, ProjectNamesCountTheOpenWorlds) {
  EXPECT_EQ(NewProjectName(0), "Проект 1");
  EXPECT_EQ(NewProjectName(2), "Проект 3");
}

TEST(NewWorld, PlanBoundsArePutInOrderAndAPlanOfNoSizeIsRefused) {
  struct Case {
    TPlanBounds in;
    bool ok;
    TPlanBounds out;
  };
  const Case cases[] = {
      {{0, 100, 0, 100}, true, {0, 100, 0, 100}},
      {{100, 0, 50, -50}, true, {0, 100, -50, 50}},
      {{5, 5, 0, 10}, false, {5, 5, 0, 10}},
      {{0, 10, 7, 7}, false, {0, 10, 7, 7}},
  };
  // Each axis is ordered by itself: {100, 0, 50, -50} becomes {0, 100, -50, 50}. One axis of zero
  // length is enough for a refusal, and the bounds are compared then too, because a refused plan
  // must keep its values.
  for (const Case& c : cases) {
    TPlanBounds bounds = c.in;
    EXPECT_EQ(OrderPlanBounds(bounds), c.ok);
    EXPECT_DOUBLE_EQ(bounds.Xmin, c.out.Xmin);
    EXPECT_DOUBLE_EQ(bounds.Xmax, c.out.Xmax);
    EXPECT_DOUBLE_EQ(bounds.Ymin, c.out.Ymin);
    EXPECT_DOUBLE_EQ(bounds.Ymax, c.out.Ymax);
  }
}

TEST(NewWorld, ANewProjectHasTheDefaultsOfANewPlan) {
  const std::unique_ptr<TWorld> world = MakeNewProject("project#1", TPlanBounds{0, 100, 0, 100}, 4);
  EXPECT_EQ(world->Name, "project#1");
  EXPECT_FALSE(world->Saved);
  EXPECT_TRUE(world->FileName.empty());
  EXPECT_EQ(world->Params.KEOParams.AdmGroupNo, 3);
  EXPECT_EQ(world->Params.ColorShemeIDX, 4);
  EXPECT_TRUE(world->Params.CheckTopology);
  EXPECT_DOUBLE_EQ(world->BoundBox[0].x, 0);
  EXPECT_DOUBLE_EQ(world->BoundBox[0].y, 0);
  EXPECT_DOUBLE_EQ(world->BoundBox[1].x, 100);
  EXPECT_DOUBLE_EQ(world->BoundBox[1].y, 100);
  const TNetOptions& net = world->NetOptions;
  EXPECT_TRUE(net.ShowNet);
  EXPECT_FALSE(net.ShowDigits);
  EXPECT_FALSE(net.ShowSubNet);
  EXPECT_EQ(net.NetMin, (TXYZ{0, 0, 0}));
  EXPECT_EQ(net.NetLen, (TXYZ{100, 100, 0}));
  EXPECT_EQ(net.Step, (TXYZ{20, 20, 0}));
  EXPECT_EQ(net.SubStep, (TXYZ{10, 10, 0}));
  EXPECT_EQ(net.Color, 8421504);
  ASSERT_EQ(world->Nets.size(), 1u);
  EXPECT_EQ(world->Nets[0]->Name, "Основная сетка");
  EXPECT_EQ(world->BodiesGroups.size(), 4u);
  ASSERT_FALSE(world->WBodyes.empty());
  EXPECT_EQ(world->WBodyes[0].get(), world->Relief);
  EXPECT_DOUBLE_EQ(world->Relief->BoundBox[0].x, 0);
  EXPECT_DOUBLE_EQ(world->Relief->BoundBox[1].y, 100);
}

TEST(NewWorld, AShownWorldGetsItsReliefFirstAmongTheBodies) {
  TWorld world;
  world.BoundBox = {TXYZ{10, 20, 0}, TXYZ{110, 70, 5}};
  world.MakeInitialBodiesGroups();
  TBody* house = world.AddSimpleHouse(0, 10, 90, TAXYZ{{20, 30, 0}, {40, 30, 0}, {40, 50, 0}, {20, 50, 0}}, "Дом");
  ASSERT_NE(house, nullptr);
  ApplyShownWorldDefaults(world, 2);
  // The relief goes in front of the house, which moves to index 1 but keeps its address, so the
  // pointer from AddSimpleHouse still compares equal.
  ASSERT_EQ(world.WBodyes.size(), 2u);
  EXPECT_EQ(world.WBodyes[0].get(), world.Relief);
  EXPECT_EQ(world.WBodyes[1].get(), house);
  EXPECT_EQ(world.Params.KEOParams.AdmGroupNo, 3);
  EXPECT_EQ(world.Params.ColorShemeIDX, 2);
  EXPECT_TRUE(world.Params.CheckTopology);
  // The expected net is read from the box as it stands after the call, not from the 10 and 20 set
  // above.
  EXPECT_EQ(world.NetOptions.NetMin, (TXYZ{world.BoundBox[0].x, world.BoundBox[0].y, 0}));
  EXPECT_DOUBLE_EQ(world.NetOptions.NetLen.x, world.BoundBox[1].x - world.BoundBox[0].x);
  EXPECT_EQ(world.NetOptions.Color, 8421504);
}

}  // namespace
