/*
 * Checks when two bodies in a world become linked and when a link goes again. Box bodies are added
 * to a fresh world, then the topology check runs by a direct call or through a move, and the link
 * lists of both partners are read. Where the shapes would give no link, a test adds one by hand.
 */
#include <gtest/gtest.h>

#include "world/WorldTestSupport.h"
#include "world/bodies/BodyFixtures.h"

namespace {

using worldtest::MakeBox;

TEST(BodyTopology, LinksBodiesThatTouchOrCross) {
  struct Case {
    const char* name;
    std::uint8_t kind;
    TXYZ min;
    TXYZ max;
    bool switchOn;
    bool linked;
  };
  // The house spans 10 x 10 x 3 from the origin. A box starting at x = 10 shares its wall and
  // links, one at x = 11 does not. The inner box overlaps the volume but meets no surface, and the
  // forest row has the geometry of the first row, so only its kind prevents the link.
  const Case cases[] = {
      {"a box standing on the roof", kBodyBuilding, {2, 2, 3}, {4, 4, 5}, true, true},
      {"a pole through the roof", kBodyBuilding, {4, 4, 1}, {5, 5, 5}, true, true},
      {"a box beside the wall", kBodyBuilding, {10, 2, 0}, {12, 4, 2}, true, true},
      {"a box 1 m away", kBodyBuilding, {11, 0, 0}, {13, 2, 3}, true, false},
      {"a box inside, touching nothing", kBodyBuilding, {4, 4, 1}, {5, 5, 2}, true, false},
      {"a forest strip on the roof", kBodyForest, {2, 2, 3}, {4, 4, 5}, true, false},
      {"the switch off", kBodyBuilding, {2, 2, 3}, {4, 4, 5}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TWorld world;
    world.Params.CheckTopology = c.switchOn;
    TBody* house = world.AddBody(MakeBox(kBodyBuilding, MakeXYZ(0, 0, 0), MakeXYZ(10, 10, 3)), false);
    TBody* other = world.AddBody(MakeBox(c.kind, c.min, c.max), false);
    house->CheckTopology(other, true);
    EXPECT_EQ(!house->LinkedBodyes.empty(), c.linked);
    EXPECT_EQ(!other->LinkedBodyes.empty(), c.linked) << "links exist on both sides";
  }
}

TEST(BodyTopology, ExistingLinksAreKeptOrReexamined) {
  TWorld world;
  world.Params.CheckTopology = true;
  TBody* a = world.AddBody(MakeBox(kBodyBuilding, MakeXYZ(0, 0, 0), MakeXYZ(1, 1, 1)), false);
  TBody* b = world.AddBody(MakeBox(kBodyBuilding, MakeXYZ(5, 0, 0), MakeXYZ(6, 1, 1)), false);
  a->AddToLinkedBodyes(b);
  // The boxes lie 4 m apart, so only the hand-made link joins them. False leaves it unexamined;
  // true, further down, drops it on both sides.
  a->CheckTopology(b, false);
  EXPECT_EQ(a->LinkedBodyes, std::vector<TBody*>{b});
  a->CheckTopology(true);
  EXPECT_EQ(a->LinkedBodyes, std::vector<TBody*>{b}) << "the form over the world keeps links";
  a->CheckTopology(b, true);
  EXPECT_TRUE(a->LinkedBodyes.empty());
  EXPECT_TRUE(b->LinkedBodyes.empty());
}

TEST(BodyTopology, MovesRecheckTheLinksWhileTheSwitchIsOn) {
  TWorld world;
  world.Params.CheckTopology = true;
  TBody* house = world.AddBody(MakeBox(kBodyBuilding, MakeXYZ(0, 0, 0), MakeXYZ(10, 10, 3)), false);
  TBody* shed = world.AddBody(MakeBox(kBodyBuilding, MakeXYZ(20, 0, 0), MakeXYZ(22, 2, 2)), false);
  // From x = 20 to x = 10, flush with the house wall; the next shift opens a 5 m gap.
  shed->ShiftBody(MakeXYZ(-10, 0, 0));
  EXPECT_EQ(shed->LinkedBodyes, std::vector<TBody*>{house});
  shed->ShiftBody(MakeXYZ(5, 0, 0));
  EXPECT_TRUE(shed->LinkedBodyes.empty());
  EXPECT_TRUE(house->LinkedBodyes.empty());
}

TEST(BodyTopology, TopologyTextOfABody) {
  TWorld world;
  std::vector<TBody*> bodies;
  for (int i = 0; i < 8; ++i) {
    bodies.push_back(world.AddBody(MakeBox(kBodyBuilding, MakeXYZ(i, 0, 0), MakeXYZ(i + 1, 1, 1)), false));
  }
  EXPECT_EQ(bodies[3]->GenTopologyStr(), "");
  bodies[3]->AddToLinkedBodyes(bodies[0]);
  bodies[3]->AddToLinkedBodyes(bodies[7]);
  EXPECT_EQ(bodies[3]->GenTopologyStr(), "3:0:7;");
  EXPECT_EQ(bodies[7]->GenTopologyStr(), "7:3;");
  TBody stray(kBodyBuilding);
  bodies[3]->AddToLinkedBodyes(&stray);
  EXPECT_EQ(bodies[3]->GenTopologyStr(), "3:0:7;") << "a body outside the world's list is left out";
  // The stray body is destroyed before the world, so the link is cut while both ends exist.
  bodies[3]->DeleteFromLinkedBodyes(&stray);
}

}  // namespace
