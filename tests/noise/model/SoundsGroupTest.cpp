// Source groups: filing, sorting, showing and hiding, emptying, moving and naming.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/model/SoundsGroup.h"
#include "platform/ScriptedUserInteraction.h"
#include "world/Architect.h"

namespace {

// Owns the world that a test works on. The source and group pointers taken from it are usable only
// while this object lives and the item has not been deleted.
struct GroupsWorld {
  TSoundObj* Add(const std::string& name, double dayLa = 0, double nightLa = 0,
                 TSoundsGroup* group = nullptr) {
    auto snd = std::make_unique<TSoundObj>(&world);
    snd->Name = name;
    snd->Lw.Day.La = dayLa;
    snd->Lw.Night.La = nightLa;
    // The pointer comes from the return value because snd is empty once it has been moved into the
    // commander's list.
    TSoundObj* raw = world.SoundCommander->AddSoundToList(std::move(snd));
    if (group != nullptr) group->AddSoundToGroup(raw, false);
    return raw;
  }
  TSoundsGroup& Root() { return *world.SoundCommander->RootSoundsGroup(); }
  TWorld world;
};

std::vector<std::string> Names(const std::vector<TSoundObj*>& sounds) {
  std::vector<std::string> names;
  for (const TSoundObj* snd : sounds) names.push_back(snd->Name);
  return names;
}

TEST(SoundsGroup, SortTypesOrderTheGroupsSources) {
  using Names_ = std::vector<std::string>;
  // The letters give the creation order and the digits the day power; the night powers 30, 10 and
  // 20 follow a different order, so mixing up the two periods shows in the result.
  const struct {
    const char* name;
    int sortType;
    Names_ expected;
  } cases[] = {
      {"creation order", 0, {"A60", "B70", "C50"}},
      {"newest first", 1, {"C50", "B70", "A60"}},
      {"day power down", 2, {"B70", "A60", "C50"}},
      {"day power up", 3, {"C50", "A60", "B70"}},
      {"night power down", 4, {"A60", "C50", "B70"}},
      {"night power up", 5, {"B70", "C50", "A60"}},
      {"name A-Z", 6, {"A60", "B70", "C50"}},
      {"name Z-A", 7, {"C50", "B70", "A60"}},
      {"an unknown type sorts nothing", 8, {"B70", "C50", "A60"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GroupsWorld w;
    TSoundsGroup* group = w.Root().NewChildGroup("g");
    w.Add("A60", 60, 30, group);
    w.Add("B70", 70, 10, group);
    w.Add("C50", 50, 20, group);
    // Start from a scrambled order so that every type has to move something.
    std::swap(group->Sounds[0], group->Sounds[1]);
    // The two swaps turn A60, B70, C50 into B70, C50, A60, which is exactly what the unknown type
    // must leave in place. Sorted is set to true even then.
    std::swap(group->Sounds[1], group->Sounds[2]);
    group->SortType = c.sortType;
    group->DoSort();
    EXPECT_EQ(Names(group->Sounds), c.expected);
    EXPECT_TRUE(group->Sorted);
  }
}

// Sorting by day power downwards swaps C (70) with A (60) at the far ends, and B, equal to A,
// stays in the middle. A stable sort would give a different order, so replacing the algorithm
// would change what users see for equal keys. UnSort brings back the creation order and clears the
// flag.
TEST(SoundsGroup, EqualKeysEndWhereTheExchangesPutThem) {
  GroupsWorld w;
  TSoundsGroup* group = w.Root().NewChildGroup("g");
  w.Add("A", 60, 0, group);
  w.Add("B", 60, 0, group);
  w.Add("C", 70, 0, group);
  group->SortType = 2;
  group->DoSort();
  EXPECT_EQ(Names(group->Sounds), (std::vector<std::string>{"C", "B", "A"})) << "not the stable C, A, B";
  group->UnSort();
  EXPECT_EQ(Names(group->Sounds), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_FALSE(group->Sorted);
}

// Plain code order puts capitals before small letters and Latin before Cyrillic. There is no
// language-aware collation and no numeric comparison; Point1 precedes Point10 simply because it is
// its beginning.
TEST(SoundsGroup, NamesSortByCharacterCodes) {
  GroupsWorld w;
  TSoundsGroup* group = w.Root().NewChildGroup("g");
  for (const char* name : {"б", "Point10", "a", "Б", "Point1", "Z"}) w.Add(name, 0, 0, group);
  group->SortType = 6;
  group->DoSort();
  EXPECT_EQ(Names(group->Sounds), (std::vector<std::string>{"Point1", "Point10", "Z", "a", "Б", "б"}));
}

// A source belongs to one group at a time, so filing it elsewhere takes it out of the old group.
// The second argument tells whether IndexInGroup is kept.
TEST(SoundsGroup, AddingASourceRefilesItAndAPresentOneChangesNothing) {
  GroupsWorld w;
  TSoundsGroup* first = w.Root().NewChildGroup("first");
  TSoundsGroup* second = w.Root().NewChildGroup("second");
  TSoundObj* a = w.Add("a", 0, 0, first);
  TSoundObj* b = w.Add("b", 0, 0, first);
  ASSERT_EQ(b->IndexInGroup, 1);
  ASSERT_EQ(b->GroupID, first->GroupID);
  first->AddSoundToGroup(b, false);
  EXPECT_EQ(first->Sounds.size(), 2U);
  EXPECT_EQ(b->IndexInGroup, 1) << "not even its position";

  // With true, b keeps index 1 although it is now the only source in the group, so IndexInGroup
  // cannot be used as a subscript into Sounds.
  second->AddSoundToGroup(b, true);
  EXPECT_EQ(Names(first->Sounds), std::vector<std::string>{"a"});
  EXPECT_EQ(Names(second->Sounds), std::vector<std::string>{"b"});
  EXPECT_EQ(b->GroupID, second->GroupID);
  EXPECT_EQ(b->IndexInGroup, 1) << "kept on request";
  // Here a changes from 0 to 1, the next position after the one source already in the group.
  second->AddSoundToGroup(a, false);
  EXPECT_EQ(a->IndexInGroup, 1) << "a new position otherwise";
  EXPECT_EQ(second->AllSoundsCount() + first->AllSoundsCount(), 2);
  EXPECT_EQ(w.Root().AllSoundsCount(), 2) << "counted through the subtree";
}

// Both calls go down through all levels, reaching a source filed in the root itself as well as one
// two groups below. The root's own flag is exempt from hiding.
TEST(SoundsGroup, HidingTheRootHidesEverySourceButNotTheRoot) {
  GroupsWorld w;
  TSoundsGroup* child = w.Root().NewChildGroup("child");
  TSoundsGroup* grandchild = child->NewChildGroup("grandchild");
  TSoundObj* top = w.Add("top", 0, 0, &w.Root());
  TSoundObj* deep = w.Add("deep", 0, 0, grandchild);
  w.Root().HideAll();
  EXPECT_TRUE(w.Root().Visible);
  EXPECT_FALSE(child->Visible);
  EXPECT_FALSE(grandchild->Visible);
  EXPECT_FALSE(top->Visible);
  EXPECT_FALSE(deep->Visible);
  w.Root().ShowAll();
  EXPECT_TRUE(child->Visible);
  EXPECT_TRUE(deep->Visible);
}

TEST(SoundsGroup, TheOwnSourceOperationsLeaveChildGroupsAlone) {
  GroupsWorld w;
  TSoundsGroup* parent = w.Root().NewChildGroup("parent");
  TSoundsGroup* child = parent->NewChildGroup("child");
  TSoundObj* pulse = w.Add("pulse", 0, 0, parent);
  pulse->InitialData.isPulse = true;
  TSoundObj* steady = w.Add("steady", 0, 0, parent);
  TSoundObj* childSteady = w.Add("child steady", 0, 0, child);
  TSoundObj* childPulse = w.Add("child pulse", 0, 0, child);
  childPulse->InitialData.isPulse = true;
  // One child source is hidden and the other visible, so an operation that wrongly reached the
  // child group would be noticed whether it shows or hides.
  childPulse->Visible = false;

  parent->ShowOnlyPulse();
  EXPECT_TRUE(pulse->Visible);
  EXPECT_FALSE(steady->Visible);
  EXPECT_TRUE(childSteady->Visible);
  EXPECT_FALSE(childPulse->Visible);
  parent->ShowOnlyNoPulse();
  EXPECT_FALSE(pulse->Visible);
  EXPECT_TRUE(steady->Visible);
  // Inverting flips each of the group's own sources from its present state, so pulse and steady
  // swap places after the previous call.
  parent->InvertShow();
  EXPECT_TRUE(pulse->Visible);
  EXPECT_FALSE(steady->Visible);
  parent->HideAllChildSounds();
  EXPECT_FALSE(pulse->Visible);
  EXPECT_TRUE(childSteady->Visible);
  parent->ShowAllChildSounds();
  EXPECT_TRUE(steady->Visible);
  EXPECT_FALSE(childPulse->Visible);
}

// Child groups are removed, but the emptied group itself stays. Sources from the whole subtree
// move to the group's parent, and their GroupID must follow, or they would point to the wrong
// group.
TEST(SoundsGroup, EmptyingWithoutSourcesFilesThemIntoTheParent) {
  GroupsWorld w;
  TSoundsGroup* parent = w.Root().NewChildGroup("parent");
  TSoundsGroup* group = parent->NewChildGroup("group");
  TSoundsGroup* child = group->NewChildGroup("child");
  w.Add("own 1", 0, 0, group);
  w.Add("own 2", 0, 0, group);
  w.Add("child's", 0, 0, child);
  group->DeleteContents(false);
  EXPECT_TRUE(group->ChildGroups.empty());
  EXPECT_TRUE(group->Sounds.empty());
  EXPECT_EQ(parent->Sounds.size(), 3U);
  for (const TSoundObj* snd : parent->Sounds) EXPECT_EQ(snd->GroupID, parent->GroupID);
  // The three that remain are the root, parent and group.
  EXPECT_EQ(w.world.SoundCommander->SoundsGroups.size(), 3U) << "the child left the commander's list";
  EXPECT_EQ(w.world.SoundCommander->Sounds.size(), 3U);

  // The root has no parent to hand its sources to, so it collects them itself. This call also
  // removes parent and group, so their pointers are not used below.
  w.Root().DeleteContents(false);
  EXPECT_TRUE(w.Root().ChildGroups.empty());
  EXPECT_EQ(w.Root().Sounds.size(), 3U) << "a root keeps the sources";
  EXPECT_EQ(w.world.SoundCommander->SoundsGroups.size(), 1U);
}

// Deleting reaches the sources of child groups too and takes them out of the commander's list,
// while a source filed outside the group survives. Saved starts as true so that the test can see
// the deletion mark the world as changed.
TEST(SoundsGroup, EmptyingWithSourcesDeletesThemFromTheWorld) {
  GroupsWorld w;
  TSoundsGroup* group = w.Root().NewChildGroup("group");
  TSoundsGroup* child = group->NewChildGroup("child");
  w.Add("own", 0, 0, group);
  w.Add("child's", 0, 0, child);
  TSoundObj* kept = w.Add("kept", 0, 0, &w.Root());
  w.world.Saved = true;
  group->DeleteContents(true);
  EXPECT_TRUE(group->Sounds.empty());
  ASSERT_EQ(w.world.SoundCommander->Sounds.size(), 1U);
  EXPECT_EQ(w.world.SoundCommander->Sounds.front().get(), kept);
  EXPECT_FALSE(w.world.Saved);
}

TEST(SoundsGroup, InsertBeforeMovesAmongSiblingsOnly) {
  GroupsWorld w;
  TSoundsGroup* a = w.Root().NewChildGroup("a");
  TSoundsGroup* b = w.Root().NewChildGroup("b");
  TSoundsGroup* c = w.Root().NewChildGroup("c");
  TSoundsGroup* nested = a->NewChildGroup("nested");
  TSoundObj* inC = w.Add("in c", 0, 0, c);
  // Reads the commander's flat list anew at each call, so the same lambda shows the order before
  // and after a move.
  const auto order = [&w] {
    std::vector<std::string> names;
    for (const TSoundsGroup* g : w.world.SoundCommander->SoundsGroups) names.push_back(g->GroupName);
    return names;
  };
  ASSERT_EQ(order(), (std::vector<std::string>{"Источники шума", "a", "b", "c", "nested"}));

  // Two calls that must do nothing: nested and b have different parents, and the root has no
  // siblings at all.
  nested->InsertBefore(b);
  EXPECT_EQ(order(), (std::vector<std::string>{"Источники шума", "a", "b", "c", "nested"}));
  EXPECT_EQ(w.Root().ChildGroups.size(), 3U);
  w.Root().InsertBefore(a);
  EXPECT_EQ(order(), (std::vector<std::string>{"Источники шума", "a", "b", "c", "nested"}));

  // A valid move has to keep three things in step: the commander's flat list, the parent's
  // ChildGroups, and the numbers. GroupID follows the place in the flat list, so c goes from 3 to
  // 1 and b from 2 to 3, and the source filed in c takes the new number as well.
  c->InsertBefore(a);
  EXPECT_EQ(order(), (std::vector<std::string>{"Источники шума", "c", "a", "b", "nested"}));
  ASSERT_EQ(w.Root().ChildGroups.size(), 3U);
  EXPECT_EQ(w.Root().ChildGroups[0].get(), c);
  EXPECT_EQ(w.Root().ChildGroups[1].get(), a);
  EXPECT_EQ(c->GroupID, 1) << "renumbered";
  EXPECT_EQ(b->GroupID, 3);
  EXPECT_EQ(inC->GroupID, 1);
}

// The root, a and b make three groups, hence the proposed number 3. The new group is appended to
// the flat list, and since numbering starts from 0 at the root, its GroupID is also 3.
TEST(SoundsGroup, ASubGroupIsProposedByTheNumberOfAllGroups) {
  GroupsWorld w;
  TSoundsGroup* a = w.Root().NewChildGroup("a");
  a->NewChildGroup("b");
  const platform::TextQuestion question = a->SubGroupQuestion();
  EXPECT_EQ(question.caption + "|" + question.prompt + "|" + question.proposal,
            "Добавление группы|Введите название группы|Группа 3");
  TSoundsGroup* made = a->NewChildGroup("new");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GroupName, "new");
  EXPECT_EQ(made->ParentGroup, a);
  EXPECT_EQ(made->Commander, w.world.SoundCommander.get());
  EXPECT_EQ(made->GroupType, kSoundsGroupPlain);
  EXPECT_EQ(made->GroupID, 3);
  EXPECT_EQ(w.world.SoundCommander->SoundsGroups.back(), made);
}

}  // namespace
