/*
 * Checks default names, lookup by name and the sorting of bodies into the initial groups. A
 * default name is mostly a word for the kind and a number: the count of that kind plus one for a
 * new body, or the body's own place among its kind for one already listed. A bracketed suffix is
 * added while another body has the name. The order of bodies in the world therefore decides the
 * results, and each test builds its list in a set order.
 */
#include <gtest/gtest.h>

#include <string>

#include "world/Architect.h"
#include "world/ArchitectNames.h"
#include "world/WorldTestSupport.h"
#include "world/bodies/BodiesGroup.h"
#include "world/bodies/Body.h"

namespace {

TBody* AddNamed(TWorld& world, std::uint8_t kind, const std::string& name) {
  auto body = std::make_unique<TBody>(kind);
  // The name is in place before the world takes the body, and the returned pointer stays owned by
  // the world.
  body->Name = name;
  return world.AddBody(std::move(body), false);
}

TEST(ArchitectNames, DefaultNamesForANewBody) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::uint8_t, std::string>> bodies;
    int kind;
    std::string expected;
  };
  // Three roads make the next one number 4. A body of another kind holding that name counts as a
  // clash, and suffixes are tried from (1) upwards until one is free. For kinds 5 and 9 the number
  // comes from the whole list: two bodies give obj-3.
  const Case cases[] = {
      {"the fourth road", {{2, "a"}, {2, "b"}, {2, "c"}}, 2, "Дорога-4"},
      {"the fourth road's name is taken", {{2, "a"}, {2, "b"}, {2, "c"}, {1, "Дорога-4"}}, 2, "Дорога-4(1)"},
      {"and the next one too", {{2, "a"}, {2, "Дорога-4(1)"}, {2, "c"}, {1, "Дорога-4"}}, 2, "Дорога-4(2)"},
      {"a first building", {{2, "a"}}, 1, "Здание-1"},
      {"a second screen", {{3, "x"}}, 3, "Экран-2"},
      {"a forest strip", {}, 4, "Лесополоса-1"},
      {"a ground-porosity area counts all bodies", {{1, "a"}, {5, "b"}}, 5, "obj-3"},
      {"another kind", {{1, "a"}}, 9, "obj-2"},
      {"a relief", {{0, "relief"}}, 0, "relief"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TWorld world;
    for (const auto& [kind, name] : c.bodies) AddNamed(world, kind, name);
    EXPECT_EQ(GenerateBodyName(world, c.kind, nullptr), c.expected);
  }
}

TEST(ArchitectNames, DefaultNamesForAGivenBody) {
  TWorld world;
  // A road bearing a building's default name, to clash with the second building once that one is
  // renamed.
  AddNamed(world, kBodyRoad, "Здание-2");
  TBody* first = AddNamed(world, kBodyBuilding, "A");
  TBody* second = AddNamed(world, kBodyBuilding, "Здание-2");
  TBody* area = AddNamed(world, kBodyPorosity, "");
  TBody* relief = AddNamed(world, kBodyRelief, "ground");
  EXPECT_EQ(GenerateBodyName(world, kBodyBuilding, second), "Здание-2") << "its own name is its default";
  const std::string otherName = "B";
  second->Name = otherName;
  EXPECT_EQ(GenerateBodyName(world, kBodyBuilding, second), "Здание-2(1)") << "taken by the road";
  EXPECT_EQ(GenerateBodyName(world, kBodyBuilding, first), "Здание-1");
  // The kind passed in gives way to that of the body: asking for a road yields a porosity name.
  EXPECT_EQ(GenerateBodyName(world, kBodyRoad, area), "Пористость-1") << "the body's own kind counts";
  EXPECT_EQ(GenerateBodyName(world, kBodyBuilding, relief), "relief");
}

TEST(ArchitectNames, FindingAndCountingBodies) {
  TWorld world;
  TBody* a = AddNamed(world, kBodyBuilding, "House");
  AddNamed(world, kBodyRoad, "Road");
  TBody* b = AddNamed(world, kBodyBuilding, "house");
  EXPECT_EQ(FindBodyByName(world, "house"), b) << "letter case counts";
  EXPECT_EQ(FindBodyByName(world, "House"), a);
  EXPECT_EQ(FindBodyByName(world, "Hous"), nullptr);
  EXPECT_EQ(TypedBodyesCount(world, kBodyBuilding), 2);
  EXPECT_EQ(TypedBodyesCount(world, kBodyScreen), 0);
  // b is third in the list but second among the buildings.
  EXPECT_EQ(TypedBodyNumber(world, b), 2);
  TBody outside(kBodyBuilding);
  EXPECT_EQ(TypedBodyNumber(world, &outside), 2) << "a body not in the list: the count of its kind";
}

TEST(ArchitectNames, RenamingAllOrOnlyTheUnnamed) {
  struct Case {
    bool onlyNoname;
    std::vector<std::string> expected;
  };
  // An empty name and exactly "new" count as unnamed, "New" does not. The kept "New" still uses up
  // its number, so the last building becomes 3 in both cases.
  const Case cases[] = {
      {true, {"ground", "Здание-1", "New", "Дорога-1", "Здание-3"}},
      {false, {"relief", "Здание-1", "Здание-2", "Дорога-1", "Здание-3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.onlyNoname);
    TWorld world;
    AddNamed(world, kBodyRelief, "ground");
    AddNamed(world, kBodyBuilding, "");
    AddNamed(world, kBodyBuilding, "New");
    AddNamed(world, kBodyRoad, "new");
    AddNamed(world, kBodyBuilding, "new");
    RenameBodyes(world, c.onlyNoname);
    std::vector<std::string> names;
    for (const auto& body : world.WBodyes) names.push_back(body->Name);
    EXPECT_EQ(names, c.expected);
  }
}

TEST(ArchitectNames, BodiesGoIntoTheInitialGroupOfTheirKind) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> kinds;
    std::vector<int> groups;  // GroupID of each body afterwards
  };
  const Case cases[] = {
      {"one of each", {1, 2, 3, 4}, {0, 1, 2, 3}},
      {"a relief first ends the pass", {0, 1, 2}, {-1, -1, -1}},
      {"a ground-porosity area ends it where it stands", {1, 5, 3}, {0, -1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TWorld world;
    // The bodies are added before the groups exist, so they come in with GroupID -1 and the pass
    // below is what places them.
    for (std::uint8_t kind : c.kinds) world.AddBody(std::make_unique<TBody>(kind), false);
    world.MakeInitialBodiesGroups();
    AddBodiesToInitialGroups(world);
    for (std::size_t i = 0; i < c.kinds.size(); ++i) {
      EXPECT_EQ(world.WBodyes[i]->GroupID, c.groups[i]) << i;
      // An expected -1 means no group and must not be used as an index.
      if (c.groups[i] >= 0) {
        EXPECT_TRUE(
            world.BodiesGroups[static_cast<std::size_t>(c.groups[i])]->HasBody(world.WBodyes[i].get()));
      }
    }
  }
}

TEST(ArchitectNames, WithoutExactlyFourGroupsNoBodyMoves) {
  TWorld world;
  world.AddBody(std::make_unique<TBody>(kBodyBuilding), false);
  // Tried with no groups and then with five: on both sides of four the body stays where it was.
  AddBodiesToInitialGroups(world);
  EXPECT_EQ(world.WBodyes.front()->GroupID, -1);
  world.MakeInitialBodiesGroups();
  world.CreateRootBodiesGroup("Пятая");
  AddBodiesToInitialGroups(world);
  EXPECT_EQ(world.WBodyes.front()->GroupID, -1);
}

}  // namespace
