// The world's facade layouts (the window grid and the point lines) live as long as their wall.

#include <gtest/gtest.h>

#include <memory>

#include "noise/model/MicrofsGrid.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/BodyFixtures.h"
#include "world/bodies/Wall.h"

namespace {

TEST(FacadeLayouts, TheyGoWithTheBodyOfTheirWallAndStayWithAnother) {
  TWorld world;
  TBody* kept = bodytest::AddBuilding(world, 50, 0, 70, 10, 0, 15);
  TBody* gone = bodytest::AddBuilding(world, 0, 0, 20, 10, 0, 15);
  // The grid and the first line stand on walls of the body to be deleted, the second line on the
  // other building, so one deletion has to sort the layouts by the owner of their wall.
  world.MicrofsGrid = std::make_unique<TMicrofsGrid>(gone->Walls.at(1).get());
  world.MicrofLines.push_back(std::make_unique<TMicrofsLine>(gone->Walls.at(0).get(), 2.0));
  world.MicrofLines.push_back(std::make_unique<TMicrofsLine>(kept->Walls.at(0).get(), 2.0));
  // Identifies the surviving line by address: when the entry before it is erased, its unique_ptr
  // moves from index 1 to 0 but the object stays put.
  const TMicrofsLine* keptLine = world.MicrofLines.back().get();

  ASSERT_TRUE(world.DeleteBody(gone));
  EXPECT_EQ(world.MicrofsGrid, nullptr);
  ASSERT_EQ(world.MicrofLines.size(), 1u);
  EXPECT_EQ(world.MicrofLines[0].get(), keptLine);

  // A new grid joins the remaining line on the last building, so this deletion must empty both
  // holders.
  world.MicrofsGrid = std::make_unique<TMicrofsGrid>(kept->Walls.at(1).get());
  ASSERT_TRUE(world.DeleteBody(kept));
  EXPECT_EQ(world.MicrofsGrid, nullptr);
  EXPECT_TRUE(world.MicrofLines.empty());
}

TEST(FacadeLayouts, AWorldClosesWithItsLayoutsBeforeItsBodies) {
  auto world = std::make_unique<TWorld>();
  TBody* body = bodytest::AddBuilding(*world, 0, 0, 20, 10, 0, 15);
  world->MicrofsGrid = std::make_unique<TMicrofsGrid>(body->Walls.at(1).get());
  world->MicrofLines.push_back(std::make_unique<TMicrofsLine>(body->Walls.at(0).get(), 2.0));
  // Freed without touching a freed wall (the sanitizer build checks).
  world.reset();
  // Nothing is compared here; reaching this line means the teardown ran through.
  SUCCEED();
}

}  // namespace
