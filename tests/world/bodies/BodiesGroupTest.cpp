/*
 * Checks how a group of bodies sorts, shows, colours, places and hands on what it holds. A test
 * builds a fresh world, makes its initial groups first, then acts on one group and reads the
 * outcome from the bodies, the groups and the world's group list. Buildings added without a chosen
 * group land in group 0, so tests that need them elsewhere move them with AddBodyToGroup. The
 * tests hold plain pointers to objects the world looks after.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ScriptedUserInteraction.h"
#include "world/Architect.h"
#include "world/WorldTestSupport.h"
#include "world/bodies/BodiesGroup.h"
#include "world/bodies/Body.h"

namespace {

// Hands the new body to the world and returns the plain pointer the world gives back. The building
// gets no faces, so it suits tests of names, places and display state but not of geometry.
TBody* AddNamedBuilding(TWorld& world, const std::string& name) {
  auto body = std::make_unique<TBody>(kBodyBuilding);
  body->Name = name;
  return world.AddBody(std::move(body), false);
}

std::vector<std::string> Names(const TBodiesGroup& group) {
  std::vector<std::string> names;
  for (const TBody* body : group.Bodies) names.push_back(body->Name);
  return names;
}

// The bodies are placed as b, A, a. Types 2 and 3 compare character codes, rising and falling: A
// is 65, a is 97 and b is 98, which gives A, a, b and its reverse. Types 0 and 1 follow the
// placing order instead.
TEST(BodiesGroup, SortTypesAndUnsort) {
  TWorld world;
  world.MakeInitialBodiesGroups();
  TBodiesGroup& group = *world.BodiesGroups[0];
  for (const char* name : {"b", "A", "a"}) AddNamedBuilding(world, name);
  const struct {
    int sortType;
    std::vector<std::string> order;
  } cases[] = {
      {2, {"A", "a", "b"}},  // ordinal: capitals first
      {3, {"b", "a", "A"}},
      {1, {"a", "A", "b"}},  // placing order reversed
      {0, {"b", "A", "a"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sortType);
    group.SortType = c.sortType;
    group.DoSort();
    EXPECT_EQ(Names(group), c.order);
    EXPECT_TRUE(group.Sorted);
    // Undoing the sort inside the loop makes every case start from the placing order, so no case
    // can pass on an order left by the one before.
    group.UnSort();
    EXPECT_EQ(Names(group), (std::vector<std::string>{"b", "A", "a"}));
    EXPECT_FALSE(group.Sorted);
  }
  group.SortType = 9;
  group.DoSort();
  EXPECT_TRUE(group.Sorted) << "an unknown sort type sorts nothing but still marks the group";
}

TEST(BodiesGroup, AnEmptyNameSortsFirst) {
  TWorld world;
  world.MakeInitialBodiesGroups();
  for (const char* name : {"z", "", "Z"}) AddNamedBuilding(world, name);
  TBodiesGroup& group = *world.BodiesGroups[0];
  // Sort is called directly, without SortType and DoSort choosing the order. Z still comes ahead
  // of z, as with sort type 2.
  group.Sort(true, true);
  EXPECT_EQ(Names(group), (std::vector<std::string>{"", "Z", "z"}));
}

// Body a stays in the root and b moves to the subgroup, so each call shows how far down the tree
// it reaches and whether it touches the group's own flag.
TEST(BodiesGroup, HideAllKeepsARootVisible) {
  TWorld world;
  world.MakeInitialBodiesGroups();
  TBodiesGroup& root = *world.BodiesGroups[0];
  TBodiesGroup* sub = root.MakeNewSubGroup("sub");
  TBody* a = AddNamedBuilding(world, "a");
  TBody* b = AddNamedBuilding(world, "b");
  sub->AddBodyToGroup(b, false);
  root.HideAll();
  EXPECT_TRUE(root.Visible);
  EXPECT_FALSE(sub->Visible);
  EXPECT_FALSE(a->Visible);
  EXPECT_FALSE(b->Visible);
  sub->InvertShow();
  EXPECT_TRUE(b->Visible);
  EXPECT_FALSE(a->Visible) << "InvertShow leaves other groups";
  root.ShowAll();
  EXPECT_TRUE(a->Visible && b->Visible && sub->Visible);
  // Unlike HideAll, which cleared the subgroup's flag above, this hides the bodies and leaves
  // their group visible.
  sub->HideAllChildBodies();
  EXPECT_TRUE(sub->Visible);
  EXPECT_FALSE(b->Visible);
}

TEST(BodiesGroup, PlacingKeepsOrGivesThePositionInTheGroup) {
  TWorld world;
  world.MakeInitialBodiesGroups();
  TBodiesGroup& roads = *world.BodiesGroups[1];
  TBodiesGroup& screens = *world.BodiesGroups[2];
  auto fromFile = std::make_unique<TBody>(kBodyBuilding);
  fromFile->IndexInGroup = 5;
  fromFile->GroupID = 0;
  TBody* kept = world.AddBody(std::move(fromFile), false);
  EXPECT_EQ(kept->IndexInGroup, 5) << "a body read from a file keeps its position";
  EXPECT_TRUE(world.BodiesGroups[0]->HasBody(kept));

  // With false the body is given a new position: roads is empty, so it gets 0 in place of 5, and
  // its GroupID becomes 1, the index of roads.
  roads.AddBodyToGroup(kept, false);
  EXPECT_EQ(kept->IndexInGroup, 0);
  EXPECT_EQ(kept->GroupID, 1);
  EXPECT_FALSE(world.BodiesGroups[0]->HasBody(kept));
  kept->IndexInGroup = 7;
  roads.AddBodyToGroup(kept, false);
  EXPECT_EQ(kept->IndexInGroup, 7) << "a body already in the group is left as it is";
  // With true the body keeps position 7 although it changes groups, and it still has to leave its
  // former group.
  screens.AddBodyToGroup(kept, true);
  EXPECT_EQ(kept->IndexInGroup, 7);
  EXPECT_TRUE(roads.Bodies.empty());
}

TEST(BodiesGroup, ColourAndTransparencyGoDownTheTree) {
  TWorld world;
  world.MakeInitialBodiesGroups();
  // Declared after the world, the view is destroyed first, so its destructor can still take it off
  // the world's list.
  worldtest::RecordingMirror scene(world, true);
  TBodiesGroup& root = *world.BodiesGroups[0];
  TBodiesGroup* sub = root.MakeNewSubGroup("sub");
  TBody* a = AddNamedBuilding(world, "a");
  TBody* b = AddNamedBuilding(world, "b");
  sub->AddBodyToGroup(b, false);
  root.GroupAlfa = 0.25;
  root.SetGroupAlfa();
  EXPECT_DOUBLE_EQ(a->Alfa, 0.25);
  EXPECT_DOUBLE_EQ(b->Alfa, 0.25);
  EXPECT_DOUBLE_EQ(sub->GroupAlfa, 0.25);
  // The count runs from the view's creation, so it also shows that adding the bodies and the
  // subgroup rebuilt nothing.
  EXPECT_EQ(scene.rebuilds, 2) << "each group of the tree rebuilds the views once";
  root.GroupFaceColor = 255;
  root.SetGroupFaceColor();
  EXPECT_EQ(b->FaceColor, 255);
  EXPECT_EQ(sub->GroupFaceColor, 255);
}

TEST(BodiesGroup, DeleteContentsWithoutBodiesHandsThemUp) {
  TWorld world;
  world.MakeInitialBodiesGroups();
  TBodiesGroup& root = *world.BodiesGroups[0];
  TBodiesGroup* middle = root.MakeNewSubGroup("middle");
  TBodiesGroup* inner = middle->MakeNewSubGroup("inner");
  TBody* m = AddNamedBuilding(world, "m");
  TBody* i = AddNamedBuilding(world, "i");
  middle->AddBodyToGroup(m, false);
  inner->AddBodyToGroup(i, false);
  // Four initial groups and the two made here. The root holds neither body itself by now, so the
  // count of 2 below comes from its subgroups.
  ASSERT_EQ(world.BodiesGroups.size(), 6U);
  EXPECT_EQ(root.AllBodiesCount(), 2);

  // With false the bodies survive and move to the parent of middle, even the one nested in inner.
  // The subgroup inner is freed, so its pointer must not be used after this call.
  middle->DeleteContents(false);
  EXPECT_TRUE(middle->ChildGroups.empty());
  EXPECT_TRUE(middle->Bodies.empty());
  EXPECT_EQ(world.BodiesGroups.size(), 5U) << "the freed subgroup left the world's list";
  EXPECT_TRUE(root.HasBody(m));
  EXPECT_TRUE(root.HasBody(i));
  EXPECT_EQ(world.WBodyes.size(), 2U);
}

TEST(BodiesGroup, NewSubgroupsAreProposedByTheNumberOfGroups) {
  TWorld world;
  world.MakeInitialBodiesGroups();
  const platform::TextQuestion question = world.BodiesGroups[2]->SubGroupQuestion();
  EXPECT_EQ(question.caption + "|" + question.prompt + "|" + question.proposal,
            "Добавление группы|Введите название группы|Группа 4");
  TBodiesGroup* made = world.BodiesGroups[2]->MakeNewSubGroup("Дворы");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GroupName, "Дворы");
  EXPECT_EQ(made->GroupID, 4);
  EXPECT_EQ(world.BodiesGroups[4], made);
  EXPECT_EQ(made->ParentGroup, world.BodiesGroups[2]);
  // The number counts all the groups of the world, not the children of the group asked: four
  // groups propose 4, and after one was added under another parent this group proposes 5.
  EXPECT_EQ(world.BodiesGroups[3]->SubGroupQuestion().proposal, "Группа 5");
}

}  // namespace
