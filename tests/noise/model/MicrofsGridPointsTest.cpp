// Facade layouts made into calculation points of the world and filed into facade groups.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "noise/model/MicrofsGrid.h"
#include "noise/model/MicrofsGroup.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/BodyFixtures.h"
#include "world/bodies/Wall.h"

namespace {

// A world with one building whose name and GlobalIndex are set by hand, because the group names
// are built from the first and the point names from the second.
class FacadePoints : public ::testing::Test {
 protected:
  FacadePoints() {
    body = bodytest::AddBuilding(world, 0, 0, 20, 10, 0, 15);
    body->Name = "Дом";
    body->GlobalIndex = 7;
  }
  TSoundCommander& Commander() { return *world.SoundCommander; }
  // Facades are counted from 1, as in the group names, so Facade(2) is Walls[1]. A number outside
  // the list throws through at().
  TWall* Facade(std::size_t n) { return body->Walls.at(n - 1).get(); }
  std::vector<TMicrofObj*> PointsOf(const TWorldBasisGroup& group) const {
    std::vector<TMicrofObj*> points;
    // An item of another type becomes a null entry instead of being dropped, so the sizes checked
    // later still count every item of the group.
    for (TWorldBasis* item : group.Items) points.push_back(dynamic_cast<TMicrofObj*>(item));
    return points;
  }

  TWorld world;
  TBody* body = nullptr;
};

TEST_F(FacadePoints, OneFloorGoesStraightUnderTheRoot) {
  TMicrofsGrid grid(Facade(2));
  grid.SetGapCount(2);
  grid.SetGapHeight(1.4);
  TMicrofsGroup* result = grid.MakeMicrofs();
  TMicrofsGroup* root = Commander().RootMicrofsGroup();
  ASSERT_EQ(result, root);
  ASSERT_EQ(root->ChildGroups.size(), 1U);
  const auto* floor = dynamic_cast<TMicrofsGroup*>(root->ChildGroups[0].get());
  ASSERT_NE(floor, nullptr);
  EXPECT_EQ(floor->GroupName, "Дом, фасад №2, этаж №1");
  EXPECT_EQ(floor->ParentBody, body);
  EXPECT_EQ(floor->ParentWall, Facade(2));
  EXPECT_EQ(Commander().MicrofGroups.back(), floor);
  // A group's id is its index in MicrofGroups, so the newest group has the last index; the points
  // repeat this id.
  EXPECT_EQ(floor->GroupID, static_cast<int>(Commander().MicrofGroups.size()) - 1);
  const auto points = PointsOf(*floor);
  ASSERT_EQ(points.size(), 2U);
  // The name is the body's GlobalIndex 7, facade 2, floor 1 and window 1. Floors and windows are
  // numbered from 1, while grid.Points is indexed from 0.
  EXPECT_EQ(points[0]->Name, "РТО-7_2_1_1");
  EXPECT_EQ(points[1]->Name, "РТО-7_2_1_2");
  for (std::size_t j = 0; j < points.size(); ++j) {
    const TMicrofObj* p = points[j];
    EXPECT_EQ(p->Coord, grid.Points[0][j]);
    EXPECT_EQ(p->ParentNormal, Facade(2)->Normal);
    EXPECT_EQ(p->ParentBody, body);
    EXPECT_EQ(p->ParentWall, Facade(2));
    EXPECT_TRUE(p->KeepParentBody);
    EXPECT_TRUE(p->useBarier);
    EXPECT_DOUBLE_EQ(p->ParentDeltaShift, 2);
    // The opening's area is the default window width of 1 times the height of 1.4 set above.
    EXPECT_DOUBLE_EQ(p->Sbar, 1 * 1.4);
    EXPECT_DOUBLE_EQ(p->GapHeight, 1.4);
    EXPECT_EQ(p->GroupID, floor->GroupID);
    // The body lists its points too, so a new point has to be entered there as well as in its
    // group and in the commander's list.
    EXPECT_NE(std::find(body->LinkedMicrofs.begin(), body->LinkedMicrofs.end(), p),
              body->LinkedMicrofs.end());
  }
  EXPECT_EQ(Commander().Microfs.size(), 2U);
  EXPECT_FALSE(world.Saved);
}

TEST_F(FacadePoints, SeveralFloorsGetAFacadeGroupWithFloorGroups) {
  TMicrofsGrid grid(Facade(2));
  grid.SetFloorHeight(3);
  grid.SetFloorCount(2);
  TMicrofsGroup* facade = grid.MakeMicrofs();
  ASSERT_NE(facade, nullptr);
  EXPECT_EQ(facade->GroupName, "Дом, фасад №2");
  EXPECT_EQ(facade->ParentGroup, Commander().RootMicrofsGroup());
  ASSERT_EQ(facade->ChildGroups.size(), 2U);
  EXPECT_EQ(facade->ChildGroups[0]->GroupName, "Этаж №1");
  EXPECT_EQ(facade->ChildGroups[1]->GroupName, "Этаж №2");
  const auto first = PointsOf(*facade->ChildGroups[0]);
  const auto second = PointsOf(*facade->ChildGroups[1]);
  ASSERT_EQ(first.size(), 1U);
  ASSERT_EQ(second.size(), 1U);
  EXPECT_EQ(first[0]->Name, "РТО-7_2_1_1");
  EXPECT_EQ(second[0]->Name, "РТО-7_2_2_1");
  // The root, the facade group and its two floor groups.
  EXPECT_EQ(Commander().MicrofGroups.size(), 4U);
}

TEST_F(FacadePoints, LinesShareTheirFacadeGroup) {
  TMicrofsLine first(Facade(3), 4);
  // Must come before the floor count. A new line has one floor as high as the facade, and three
  // such floors would not fit, so the count would be refused.
  first.SetFloorHeight(3);
  first.SetFloorCount(3);
  TMicrofsGroup* facade = first.MakeMicrofs();
  ASSERT_NE(facade, nullptr);
  EXPECT_TRUE(first.MicsCreated);
  EXPECT_EQ(facade->GroupName, "Дом, фасад №3");
  ASSERT_EQ(facade->ChildGroups.size(), 1U);
  EXPECT_EQ(facade->ChildGroups[0]->GroupName, "Линия №1");
  const auto points = PointsOf(*facade->ChildGroups[0]);
  ASSERT_EQ(points.size(), 3U);
  EXPECT_EQ(points[2]->Name, "РТО-7_3_1_3");

  TMicrofsLine second(Facade(3), 8);
  // The facade already has a group, so the second line is filed into it and takes the next number,
  // 2.
  EXPECT_EQ(second.MakeMicrofs(), facade);
  ASSERT_EQ(facade->ChildGroups.size(), 2U);
  EXPECT_EQ(facade->ChildGroups[1]->GroupName, "Линия №2");
  EXPECT_EQ(PointsOf(*facade->ChildGroups[1])[0]->Name, "РТО-7_3_2_1");
  // Three points of the first line and one of the second, whose floor count was left at its
  // default of one.
  EXPECT_EQ(Commander().Microfs.size(), 4U);
}

TEST_F(FacadePoints, AWallOfNoBodyMakesNothing) {
  TWall loose(nullptr);
  // A complete wall with four corners and a normal, so that the missing body is what makes
  // MakeMicrofs return null.
  loose.Points = {MakeXYZ(0, 0, 0), MakeXYZ(5, 0, 0), MakeXYZ(5, 0, 3), MakeXYZ(0, 0, 3)};
  loose.Normal = MakeXYZ(0, -1, 0);
  TMicrofsGrid grid(&loose);
  EXPECT_EQ(grid.MakeMicrofs(), nullptr);
  EXPECT_TRUE(Commander().Microfs.empty());
}

}  // namespace
