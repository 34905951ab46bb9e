/*
 * Checks how a tree of field groups behaves inside a world: searching it, adding to it, spreading
 * settings down it and emptying it. The tests start from the root group, which a new world already
 * holds at index 0 of DeloneGroups, and hang subgroups and fields on it through the fieldtest
 * helpers. The tree is kept twice, as ChildGroups and Items in the groups and as flat lists in the
 * world, so the tests that add or empty groups compare both sides. Settings are first put on the
 * root and then pushed down by a separate call.
 */
#include "world/fields/DeloneGroup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/Delone.h"
#include "platform/ScriptedUserInteraction.h"
#include "world/Architect.h"
#include "world/FieldTestSupport.h"

namespace {

using fieldtest::AddField;
using fieldtest::AddGroup;

// Compares addresses only and never dereferences field, so a pointer the world has already dropped
// may be asked about too.
bool Holds(const TWorld& world, const TDelone* field) {
  return std::any_of(world.DeloneList.begin(), world.DeloneList.end(),
                     [field](const auto& f) { return f.get() == field; });
}

TEST(DeloneGroup, FirstItemSearchesTheSubgroupsInOrder) {
  TWorld world;
  TDeloneGroup& root = *world.DeloneGroups[0];
  EXPECT_EQ(root.getFirstItem(), nullptr);
  TDeloneGroup* g1 = AddGroup(world, root, "1");
  TDeloneGroup* g2 = AddGroup(world, root, "2");
  AddGroup(world, *g1, "1.1");
  // Three groups exist by now, one of them nested, but none has a field: an empty branch must not
  // end the search with anything but null.
  EXPECT_EQ(root.getFirstItem(), nullptr);
  TDelone* a = AddField(world, *g2, "a");
  AddField(world, *g2, "b");
  EXPECT_EQ(root.getFirstItem(), a);
  // Added last, yet found first: a group's own fields come before those of its subgroups.
  TDelone* own = AddField(world, root, "own");
  EXPECT_EQ(root.getFirstItem(), own);
}

TEST(DeloneGroup, ASubGroupIsProposedByTheNextNumberAndTakesTheSettings) {
  TWorld world;
  TDeloneGroup& root = *world.DeloneGroups[0];
  for (int i = 0; i < 3; ++i) AddGroup(world, root, "g" + std::to_string(i));
  root.ColorShemeIDX = 4;
  root.CurValueIndex = 7;
  // With three subgroups the proposal is number 4. The world's list, root included, also has four
  // groups here, so this case does not tell the two counts apart.
  const platform::TextQuestion question = root.SubGroupQuestion();
  EXPECT_EQ(question.caption + "|" + question.prompt + "|" + question.proposal,
            "Добавление группы полей|Введите название группы|Группа 4");
  EXPECT_EQ(root.ChildGroups.size(), 3U) << "asking makes nothing";

  TDeloneGroup* made = root.AddSubGroup(" Новая ");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GroupName, " Новая ");
  ASSERT_EQ(world.DeloneGroups.size(), 5U);
  // Root and three subgroups fill places 0 to 3, so the new group lands at 4 and its GroupID
  // equals that place.
  EXPECT_EQ(world.DeloneGroups[4], made);
  EXPECT_EQ(made->GroupID, 4);
  EXPECT_EQ(made->ParentGroup, &root);
  EXPECT_EQ(made->ParentWorld, &world);
  EXPECT_EQ(made->ColorShemeIDX, 4);
  EXPECT_EQ(made->CurValueIndex, 7);
}

TEST(DeloneGroup, ColourSchemeWalksSubgroupsLastFirstThenFieldsLastFirst) {
  TWorld world;
  fieldtest::RedrawRecorder view(world);
  TDeloneGroup& root = *world.DeloneGroups[0];
  AddField(world, root, "r1");
  AddField(world, root, "r2");
  TDeloneGroup* g1 = AddGroup(world, root, "g1");
  TDeloneGroup* g2 = AddGroup(world, root, "g2");
  AddField(world, *g1, "a");
  AddField(world, *g2, "b1");
  AddField(world, *g2, "b2");
  root.ColorShemeIDX = 3;
  root.SetColorShemeToAll();

  std::vector<std::string> order;
  for (const auto& marked : view.repaintsMarked) {
    ASSERT_EQ(marked.size(), 1U) << "the views are redrawn once per field, one field marked";
    order.push_back(marked[0]);
  }
  // g2 is the later subgroup, so its b2 and b1 lead, then g1 gives a, and the root's own r2 and r1
  // close the walk. One name per redraw also means that a field's mark is cleared before the next
  // field is marked.
  EXPECT_EQ(order, (std::vector<std::string>{"b2", "b1", "a", "r2", "r1"}));
  EXPECT_EQ(g1->ColorShemeIDX, 3);
  EXPECT_EQ(g2->ColorShemeIDX, 3);
  for (const auto& field : world.DeloneList) {
    EXPECT_EQ(field->ColorShemeIDX, 3);
    EXPECT_TRUE(field->NeedResave);
    EXPECT_FALSE(field->NeedRedraw);
  }
}

TEST(DeloneGroup, ValueIndexReachesEveryFieldThatHasTheSeries) {
  TWorld world;
  worldtest::RecordingMirror view(world, true);
  TDeloneGroup& root = *world.DeloneGroups[0];
  TDelone* full = AddField(world, root, "full");
  TDeloneGroup* sub = AddGroup(world, root, "sub");
  // Only two series, so index 1 is valid here while the root's 5 is out of range.
  TDelone* shortField = AddField(world, *sub, "short", 2);
  TDelone* nested = AddField(world, *sub, "nested");
  shortField->ChangeValueIndex(1);
  root.CurValueIndex = 5;
  root.SetValueIndexToAll();

  EXPECT_EQ(sub->CurValueIndex, 5);
  EXPECT_EQ(full->CurValueIndex, 5);
  EXPECT_EQ(nested->CurValueIndex, 5);
  EXPECT_EQ(shortField->CurValueIndex, 1) << "a field without the series keeps its own";
  // The short field is marked for redraw and saving as well, although its index did not change.
  for (const TDelone* f : {full, shortField, nested}) {
    EXPECT_TRUE(f->NeedRedraw) << f->Name;
    EXPECT_TRUE(f->NeedResave) << f->Name;
  }
  EXPECT_EQ(view.repaints, 2) << "once after each group's own fields";
}

// A chain of groups under the root, group over nested over inner, with fields g, n1, n2 and i at
// places 0 to 3 of the vector. The pointers are borrowed from the world and hold only as long as
// it keeps the objects.
struct NestedGroups {
  NestedGroups() {
    TDeloneGroup& root = *world.DeloneGroups[0];
    group = AddGroup(world, root, "group");
    nested = AddGroup(world, *group, "nested");
    inner = AddGroup(world, *nested, "inner");
    fields = {AddField(world, *group, "g"), AddField(world, *nested, "n1"), AddField(world, *nested, "n2"),
              AddField(world, *inner, "i")};
  }
  TWorld world;
  TDeloneGroup* group = nullptr;
  TDeloneGroup* nested = nullptr;
  TDeloneGroup* inner = nullptr;
  std::vector<TDelone*> fields;
};

TEST(DeloneGroup, EmptyingWithoutFieldsMovesThemToTheParent) {
  NestedGroups t;
  t.group->DeleteContents(false);
  TDeloneGroup& root = *t.world.DeloneGroups[0];
  EXPECT_TRUE(t.group->ChildGroups.empty());
  EXPECT_TRUE(t.group->Items.empty());
  ASSERT_EQ(t.world.DeloneGroups.size(), 2U) << "the nested groups left the world's list";
  EXPECT_EQ(t.world.DeloneGroups[1], t.group);
  // All four fields go straight to the root, from whatever depth, and none stops at the emptied
  // group, which itself stays.
  EXPECT_EQ(root.Items.size(), 4U);
  for (TDelone* f : t.fields) {
    EXPECT_EQ(f->WBGroup, &root) << f->Name;
    EXPECT_EQ(f->TWorldBasis::GroupID, 0) << f->Name;
    EXPECT_TRUE(Holds(t.world, f));
  }
}

TEST(DeloneGroup, EmptyingWithFieldsDeletesThemFromTheWorld) {
  NestedGroups t;
  TDeloneGroup& root = *t.world.DeloneGroups[0];
  TDelone* kept = AddField(t.world, root, "kept");
  // The active and the previous field are taken from different depths of the doomed branch, so
  // both pointers must be reset by the deletion or they would dangle.
  t.world.ActiveDelone = t.fields[1];
  t.world.PrevDelone = t.fields[3];
  t.group->DeleteContents(true);
  ASSERT_EQ(t.world.DeloneList.size(), 1U);
  EXPECT_EQ(t.world.DeloneList[0].get(), kept);
  EXPECT_EQ(t.world.DeloneGroups.size(), 2U);
  EXPECT_EQ(t.world.ActiveDelone, nullptr);
  EXPECT_EQ(t.world.PrevDelone, nullptr);
  EXPECT_EQ(root.Items, (std::vector<TWorldBasis*>{kept}));
}

}  // namespace
