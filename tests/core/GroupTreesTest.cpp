// Group trees walked and freed without recursion: a world whose body, source, point or field
// groups nest tens of thousands deep, each in the one before, is freed on a small stack, also
// after it was read from a project file.

#include "core/GroupTrees.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "noise/model/MicrofsGroup.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundsGroup.h"
#include "project/ProjectTestSupport.h"
#include "world/Architect.h"
#include "world/bodies/BodiesGroup.h"
#include "world/fields/DeloneGroup.h"

namespace {

// As deep as the project that brought the program down when its world was freed.
constexpr int kLevels = 40000;
// Far less than a recursion over every level needs, and plenty for anything else a world does
// when it is freed.
constexpr std::size_t kSmallStack = 1024 * 1024;

// Runs the work on a thread of its own with a small stack.
void OnSmallStack(const std::function<void()>& work) {
  pthread_attr_t attributes;
  ASSERT_EQ(pthread_attr_init(&attributes), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attributes, kSmallStack), 0);
  pthread_t thread;
  auto run = [](void* argument) -> void* {
    (*static_cast<const std::function<void()>*>(argument))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&work)), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
}

void NestBodyGroups(TWorld& world) {
  TBodiesGroup* group = world.CreateRootBodiesGroup("Корень");
  for (int i = 0; i < kLevels; ++i) group = group->MakeNewSubGroup("Группа " + std::to_string(i));
}

void NestSoundGroups(TWorld& world) {
  TSoundsGroup* group = world.SoundCommander->RootSoundsGroup();
  for (int i = 0; i < kLevels; ++i) group = group->NewChildGroup("Группа " + std::to_string(i));
}

void NestPointGroups(TWorld& world) {
  TSoundCommander& commander = *world.SoundCommander;
  TMicrofsGroup* group = commander.RootMicrofsGroup();
  for (int i = 0; i < kLevels; ++i) {
    group = group->AddChildGroup<TMicrofsGroup>(&commander);
    commander.MicrofGroups.push_back(group);
  }
}

void NestFieldGroups(TWorld& world) {
  TWorldBasisGroup* group = world.DeloneGroups.front();
  for (int i = 0; i < kLevels; ++i) group = group->AddChildGroup<TDeloneGroup>(&world);
}

TEST(GroupTrees, AWorldWithGroupsNestedDeepIsFreedOnASmallStack) {
  const struct {
    const char* kind;
    void (*nest)(TWorld&);
  } cases[] = {
      {"body groups", NestBodyGroups},
      {"source groups", NestSoundGroups},
      {"point groups", NestPointGroups},
      {"field groups", NestFieldGroups},
  };
  for (const auto& c : cases) {
    auto world = std::make_unique<TWorld>();
    c.nest(*world);
    std::vector<const TWorldBasis*> tree;
    OnSmallStack([&] {
      tree.clear();
      if (!world->BodiesGroups.empty()) CollectGroupTree(*world->BodiesGroups.front(), tree);
      world.reset();
    });
    EXPECT_EQ(world, nullptr) << c.kind;
    if (std::string(c.kind) == "body groups") EXPECT_EQ(tree.size(), static_cast<std::size_t>(kLevels) + 1);
  }
}

// The tree is listed as a recursive walk lists it: each group before its children, in order.
TEST(GroupTrees, TheTreeIsListedParentsFirstInOrder) {
  TWorld world;
  TBodiesGroup* root = world.CreateRootBodiesGroup("0");
  TBodiesGroup* a = root->MakeNewSubGroup("a");
  TBodiesGroup* a1 = a->MakeNewSubGroup("a1");
  TBodiesGroup* a2 = a->MakeNewSubGroup("a2");
  TBodiesGroup* a11 = a1->MakeNewSubGroup("a11");
  TBodiesGroup* b = root->MakeNewSubGroup("b");
  std::vector<const TWorldBasis*> tree;
  CollectGroupTree(*root, tree);
  EXPECT_EQ(tree, (std::vector<const TWorldBasis*>{root, a, a1, a11, a2, b}));
}

// A tree node that logs its name as it is freed.
struct TLoggedGroup {
  TLoggedGroup(std::string name, std::vector<std::string>& log, TGroupFreeingOrder order)
      : Name(std::move(name)), Log(log), Order(order) {}
  ~TLoggedGroup() {
    FreeGroupsBelow(*this, Order);
    Log.push_back(Name);
  }
  TLoggedGroup& Add(const std::string& name) {
    ChildGroups.push_back(std::make_unique<TLoggedGroup>(name, Log, Order));
    return *ChildGroups.back();
  }
  std::string Name;
  std::vector<std::string>& Log;
  TGroupFreeingOrder Order;
  std::vector<std::unique_ptr<TLoggedGroup>> ChildGroups;
};

// Groups are freed as a recursive freeing frees them: a child's subtree before the next child,
// first to last or last to first.
TEST(GroupTrees, GroupsAreFreedInTheirOrder) {
  const struct {
    TGroupFreeingOrder order;
    std::vector<std::string> freed;
  } cases[] = {
      {TGroupFreeingOrder::FirstChildFirst, {"a1", "a21", "a2", "a", "b", "root"}},
      {TGroupFreeingOrder::LastChildFirst, {"b", "a21", "a2", "a1", "a", "root"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> log;
    {
      TLoggedGroup root("root", log, c.order);
      TLoggedGroup& a = root.Add("a");
      a.Add("a1");
      a.Add("a2").Add("a21");
      root.Add("b");
    }
    EXPECT_EQ(log, c.freed);
  }
}

class NestedGroupsProject : public projecttest::ProjectFileTest {};

// A project of 40 000 body groups, each in the one before (2.1 MB), reads and is freed.
TEST_F(NestedGroupsProject, ReadsAndIsFreedOnASmallStack) {
  std::string groups;
  for (int i = 0; i <= kLevels; ++i)
    groups += projecttest::Element("BodiesGroup", {{"ParentID", std::to_string(i - 1)},
                                                   {"GroupID", std::to_string(i)},
                                                   {"GroupName", "Группа " + std::to_string(i)},
                                                   {"visible", "-1"},
                                                   {"sorted", "0"},
                                                   {"sorttype", "0"},
                                                   {"GroupAlfa", "0.6"},
                                                   {"GroupFaceColor", "1738712"},
                                                   {"GroupType", "0"}});
  auto world = std::make_unique<TWorld>();
  ReadText(*world, "<BodiesGroups>" + groups + "</BodiesGroups>");
  ASSERT_EQ(world->BodiesGroups.size(), static_cast<std::size_t>(kLevels) + 1);
  EXPECT_EQ(world->BodiesGroups.back()->ParentGroup, world->BodiesGroups[kLevels - 1]);
  OnSmallStack([&] { world.reset(); });
  EXPECT_EQ(world, nullptr);
}

}  // namespace
