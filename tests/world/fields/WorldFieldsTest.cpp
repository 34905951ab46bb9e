// Fitting a read field into the world, the standard series, draping, showing and deleting fields
// and field groups.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/Delone.h"
#include "core/Transforms.h"
#include "platform/MainWindowServices.h"
#include "world/Architect.h"
#include "world/FieldTestSupport.h"
#include "world/WorldTestSupport.h"
#include "world/bodies/Body.h"
#include "world/fields/DeloneGroup.h"
#include "world/fields/FieldSeries.h"
#include "world/fields/WorldFields.h"
#include "world/selection/WorldSelection.h"

namespace {

using fieldtest::AddField;
using fieldtest::AddGroup;
using fieldtest::FlatField;
using fieldtest::WorldBox;

// The series runs as eleven day names (0 to 10), the same eleven for night (11 to 21) and one last
// name at 22. A night name therefore stands 11 places after its day name: 31.5 Гц is at 2 and at
// 13.
TEST(FieldSeries, StandardNamesAndTheNoiseVariant) {
  const std::vector<std::string> names = StandardFieldSeriesNames();
  ASSERT_EQ(names.size(), 23U);
  const std::vector<std::pair<int, std::string>> expected = {
      {0, "Эквивалентный (день)"}, {1, "Максимальный (день)"}, {2, "31.5 Гц (день)"},
      {6, "500 Гц (день)"},        {10, "8000 Гц (день)"},     {11, "Эквивалентный (ночь)"},
      {12, "Максимальный (ночь)"}, {13, "31.5 Гц (ночь)"},     {21, "8000 Гц (ночь)"},
      {22, "Risk"}};
  for (const auto& [index, name] : expected) EXPECT_EQ(names[static_cast<size_t>(index)], name);
  const std::vector<std::string> noise = NoiseFieldSeriesNames();
  EXPECT_EQ(noise[22], "Lden");
  // Only places 0 to 21 are compared, so the noise variant differs in the last name alone.
  EXPECT_TRUE(std::equal(names.begin(), names.begin() + 22, noise.begin()));
}

TEST(WorldFields, InitDeloneNamesValsGivesTheStandardSeries) {
  TWorld world;
  auto f = FlatField(0, 0, 10, 10, 0, 5);
  // The field starts with two named values of its own, so the 23 names and 23 zeros in each node
  // show that the old set is replaced, not added to.
  f->InitValuesArray({"a", "b"}, {1.0, 2.0}, 1);
  InitDeloneNamesVals(world, f.get());
  EXPECT_EQ(f->ValuesNames, StandardFieldSeriesNames());
  EXPECT_EQ(f->CurValueIndex, 0);
  for (const TNode* n : f->NodesList) {
    ASSERT_EQ(n->Values.size(), 23U);
    EXPECT_TRUE(std::all_of(n->Values.begin(), n->Values.end(), [](double v) { return v == 0; }));
  }
  // A null field must be accepted; the test passes here simply by returning.
  InitDeloneNamesVals(world, nullptr);
}

// A world with two fields in the root group, where `field` is also selected, active and previous.
// `other` is there to show that deleting one field leaves its neighbour alone.
struct SelectedField {
  SelectedField() {
    field = AddField(world, *world.DeloneGroups[0], "x");
    other = AddField(world, *world.DeloneGroups[0], "y");
    AddToSelection(world, other, false, true);
    AddToSelection(world, field, false, true);
    // Set by hand after the additions and selections, so the test does not depend on what those
    // calls leave in the two pointers.
    world.ActiveDelone = field;
    world.PrevDelone = field;
  }
  TWorld world;
  TDelone* field = nullptr;
  TDelone* other = nullptr;
};

TEST(WorldFields, ADeletedFieldIsReferencedNowhereAndItsSceneObjectStays) {
  SelectedField t;
  worldtest::RecordingMirror view(t.world, true);
  // Put in by hand, so that finding no entry after the deletion proves the history was cleared.
  t.world.SelectionHistory.push_back(t.field);
  t.world.Saved = true;
  // From here on t.field serves only as a value to search for in the lists and is not
  // dereferenced.
  EXPECT_TRUE(t.world.DeleteDelone(t.field));
  EXPECT_EQ(t.world.DeloneList.size(), 1U);
  EXPECT_EQ(t.world.ActiveDelone, nullptr);
  EXPECT_EQ(t.world.PrevDelone, nullptr);
  EXPECT_EQ(std::count(t.world.Selection.begin(), t.world.Selection.end(), t.field), 0);
  EXPECT_EQ(std::count(t.world.SelectionHistory.begin(), t.world.SelectionHistory.end(), t.field), 0);
  EXPECT_EQ(t.world.DeloneGroups[0]->Items, (std::vector<TWorldBasis*>{t.other}));
  EXPECT_EQ(view.deletes, 0) << "the caller removes the scene object";
  EXPECT_FALSE(t.world.Saved);

  // A field the world does not hold is refused with false, as is null.
  auto stray = FlatField(0, 0, 10, 10, 0, 5);
  EXPECT_FALSE(t.world.DeleteDelone(stray.get()));
  EXPECT_FALSE(t.world.DeleteDelone(nullptr));
}

// The refusal text only informs the caller; DeleteDeloneGroup itself also returns false for the
// root, even when told to delete the fields too.
TEST(WorldFields, TheRootGroupCannotBeDeleted) {
  TWorld world;
  EXPECT_EQ(DeloneGroupDeletionQuestions(*world.DeloneGroups[0]).refusal, "Нельзя удалить эту группу.");
  EXPECT_FALSE(world.DeleteDeloneGroup(world.DeloneGroups[0], true));
  EXPECT_EQ(world.DeloneGroups.size(), 1U);
}

// The root holds "Старая" and "g2", and "inner" lies inside "Старая". Deleting "Старая" without
// its fields must take "inner" along, move the fields of both to the root and close the gap in the
// numbering.
TEST(WorldFields, DeletingAGroupSaysWhatToAskAndRenumbersTheRest) {
  TWorld world;
  TDeloneGroup& root = *world.DeloneGroups[0];
  TDeloneGroup* doomed = AddGroup(world, root, "Старая");
  TDeloneGroup* kept = AddGroup(world, root, "g2");
  std::vector<TDelone*> moved = {AddField(world, *doomed, "d1"), AddField(world, *doomed, "d2")};
  AddGroup(world, *doomed, "inner");
  // Groups stand in the order they were added (root, doomed, kept, inner), so index 3 is the inner
  // group.
  moved.push_back(AddField(world, *world.DeloneGroups[3], "d3"));
  AddField(world, *kept, "k0");
  AddField(world, *kept, "k1");
  TDelone* third = AddField(world, *kept, "k2");

  const TGroupDeletionQuestions questions = DeloneGroupDeletionQuestions(*doomed);
  EXPECT_EQ(questions.refusal, "");
  EXPECT_EQ(questions.question, "Вы действительно хотите удалить группу \"Старая\"");
  // The count goes down into child groups: d1 and d2 directly, plus d3 from the inner one, make 3.
  EXPECT_EQ(questions.membersQuestion, "В группе остались расчётные поля (3 шт.). Удалить их?");
  // Asking for the questions deletes nothing.
  EXPECT_EQ(world.DeloneGroups.size(), 4U);

  ASSERT_TRUE(world.DeleteDeloneGroup(doomed, false));
  // Four groups less the doomed one and its inner one leave two.
  ASSERT_EQ(world.DeloneGroups.size(), 2U);
  EXPECT_EQ(world.DeloneGroups[1], kept);
  // The kept group moves from 2 to 1. The number is held twice, in the group and in its
  // TWorldBasis base, and both copies must change.
  EXPECT_EQ(kept->GroupID, 1);
  EXPECT_EQ(kept->TWorldBasis::GroupID, 1);
  EXPECT_EQ(third->IndexInGroup, 2);
  EXPECT_EQ(third->TWorldBasis::GroupID, 1);
  // The global index follows the new group number: group 1 and place 2 give 10002.
  EXPECT_EQ(third->GlobalIndex, 10002);
  // Three moved fields and three kept ones: none is lost with its group.
  EXPECT_EQ(world.DeloneList.size(), 6U);
  for (TDelone* f : moved) EXPECT_EQ(f->WBGroup, &root) << f->Name;
  EXPECT_EQ(root.ChildGroups.size(), 1U);
}

// With true as the second argument the fields are deleted with their group instead of moving to
// the root.
TEST(WorldFields, DeletingAGroupWithItsFields) {
  TWorld world;
  TDeloneGroup* group = AddGroup(world, *world.DeloneGroups[0], "g");
  AddField(world, *group, "a");
  AddField(world, *group, "b");
  EXPECT_TRUE(world.DeleteDeloneGroup(group, true));
  EXPECT_TRUE(world.DeloneList.empty());
  EXPECT_EQ(world.DeloneGroups.size(), 1U);
}

TEST(WorldFields, HidingShowingAndSwitchingEveryField) {
  TWorld world;
  worldtest::RecordingMirror view(world, true);
  auto services = std::make_unique<platform::RecordingMainWindow>();
  // Taken before the move below, which leaves `services` empty.
  platform::RecordingMainWindow* main = services.get();
  platform::ScopedMainWindowServices scope(std::move(services));
  TDelone* a = AddField(world, *world.DeloneGroups[0], "a");
  TDelone* b = AddField(world, *world.DeloneGroups[0], "b", 2);

  EXPECT_TRUE(HideAllDelone(world));
  EXPECT_FALSE(a->Visible);
  EXPECT_FALSE(b->Visible);
  EXPECT_TRUE(a->NeedRedraw);
  // One repaint serves both fields.
  EXPECT_EQ(view.repaints, 1);
  EXPECT_TRUE(ShowAllDelone(world));
  EXPECT_TRUE(a->Visible && b->Visible);
  EXPECT_EQ(main->TreeRefreshes(), 0) << "the command refreshes the object tree, not the model";
  TWorld empty;
  EXPECT_FALSE(ShowAllDelone(empty)) << "nothing changed: the command leaves the tree as it is";

  // Index 4 is taken up by `a`, while `b`, added with the extra argument 2, stays at 0.
  ShowAllDeloneValue(world, 4);
  EXPECT_EQ(a->CurValueIndex, 4);
  EXPECT_EQ(b->CurValueIndex, 0);
  EXPECT_FALSE(a->NeedRedraw || b->NeedRedraw);
  // One repaint from hiding, and two more from showing and switching together.
  EXPECT_EQ(view.repaints, 3);
}

// A building box 10..20 x 10..20, 0..20 high.
TBody* AddBuilding(TWorld& world, const TXYZ& min, const TXYZ& max) {
  // The box is whatever min and max say; the test below also places one at 200..210.
  return world.AddBody(worldtest::MakeBox(kBodyBuilding, min, max), false);
}

// Of three bodies only the first meets the field's 0..50 square; the second building and the
// relief lie far off, so a single included object is expected.
TEST(WorldFields, ARestoredFlatFieldOfAnyKindTakesInTheBodiesItReaches) {
  TWorld world;
  TBody* inside = AddBuilding(world, MakeXYZ(10, 10, 0), MakeXYZ(20, 20, 20));
  AddBuilding(world, MakeXYZ(200, 200, 0), MakeXYZ(210, 210, 20));
  world.AddSimpleRelief(MakeXYZ(500, 500, 0), MakeXYZ(600, 600, 0));
  worldtest::RecordingMirror view(world, true);
  auto read = FlatField(0, 0, 50, 50, 1.5, 5);
  read->DataFieldType = 1;
  // The world has only its root group, so 7 names none.
  read->TWorldBasis::GroupID = 7;
  InitDeloneNamesVals(world, read.get());

  TDelone* f = RestoreDeloneToWorld(world, std::move(read));
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(f->IncludedObjects.size(), 1U) << "only the building whose box reaches the field is cut";
  EXPECT_EQ(f->IncludedObjects[0].TagObject, inside);
  // The field keeps the sections inside its border among the pieces laid in.
  const TIncudedObj& obj = f->IncludedObjects[0];
  const TAAXYZ& sections = obj.InPolygons.empty() ? obj.OutPolygons : obj.InPolygons;
  ASSERT_EQ(sections.size(), 1U);
  const auto box = WorldBox(*f, sections[0]);
  EXPECT_NEAR(box[0].x, 9.8, 1e-6) << "the section is offset 0.2 m outward";
  EXPECT_NEAR(box[1].y, 20.2, 1e-6);
  // The section lies at the field's own height, between the building's foot at 0 and its top at
  // 20.
  EXPECT_NEAR(box[0].z, 1.5, 1e-6);

  EXPECT_EQ(world.DeloneList.size(), 1U);
  EXPECT_EQ(f->CreateIndex, 0);
  EXPECT_EQ(f->WBGroup, world.DeloneGroups[0]) << "a GroupID naming no group falls back to the root";
  EXPECT_EQ(world.ActiveDelone, f);
  EXPECT_EQ(view.shown, (std::vector<const TWorldBasis*>{f}));
  for (const TNode* n : f->NodesList) EXPECT_NEAR(n->Coord3D.z, 1.5, 1e-9);
}

TEST(WorldFields, ARestoredFieldGoesIntoTheGroupItNames) {
  TWorld world;
  TDeloneGroup* group = AddGroup(world, *world.DeloneGroups[0], "g");
  auto read = FlatField(0, 0, 10, 10, 0, 5);
  // The root is number 0, so the first group added is number 1.
  read->TWorldBasis::GroupID = 1;
  TDelone* f = RestoreDeloneToWorld(world, std::move(read));
  EXPECT_EQ(f->WBGroup, group);
  EXPECT_EQ(RestoreDeloneToWorld(world, nullptr), nullptr);
}

// Restoring a field marked is3D drapes it, so the mark and the height must be set first. Over a
// relief at 0 with a height of 1.5, each node ends at 1.5.
TEST(WorldFields, ADrapedFieldLiesOnTheReliefAtItsHeight) {
  TWorld world;
  world.AddSimpleRelief(MakeXYZ(0, 0, 0), MakeXYZ(100, 100, 0));
  ASSERT_NE(world.Relief, nullptr);
  auto read = FlatField(10, 10, 40, 40, 0, 10);
  read->is3D = true;
  read->UnderHeight = 1.5;
  TDelone* f = RestoreDeloneToWorld(world, std::move(read));
  ASSERT_FALSE(f->NodesList.Empty());
  for (const TNode* n : f->NodesList) EXPECT_NEAR(n->Coord3D.z, 1.5, 1e-6);
  EXPECT_TRUE(f->IncludedObjects.empty());
  EXPECT_FALSE(f->ReliefRibs.empty()) << "the relief's diagonal crosses the field";

  // A node beyond the relief keeps its place.
  auto off = FlatField(200, 200, 220, 220, 7, 10);
  off->is3D = true;
  off->UnderHeight = 1.5;
  // This field never enters the world, so its nodes are prepared by hand before the draping is
  // called directly.
  off->PrepareNodesToWorld();
  UpDeloneToRelief(world, *off);
  // Neither the relief's height nor UnderHeight is applied: the nodes stay at 7, not 8.5 or 1.5.
  for (const TNode* n : off->NodesList) EXPECT_NEAR(n->Coord3D.z, 7, 1e-9);
}

}  // namespace
