/*
 * Checks how a world keeps the links between its bodies: as text, recomputed from geometry, and as
 * parent and child pointers. Each test builds its own world of boxes, lets the world rewrite the
 * relations, and reads the bodies' own lists back. Bodies are named by their position in WBodyes
 * throughout, so the order in which boxes are added decides what a text or an expected pair means.
 * The text tests go out through GenTopologyStr and back in through RestoreTopologyFromStr, while
 * the geometry test also watches the progress run and the Saved flag.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/Feedback.h"
#include "platform/ScriptedUserInteraction.h"
#include "platform/UserInteraction.h"
#include "world/Architect.h"
#include "world/WorldTestSupport.h"
#include "world/bodies/Body.h"

namespace {

using worldtest::MakeBox;

// A world of n small boxes in a row, 10 m apart, none touching.
void AddBoxes(TWorld& world, int n) {
  for (int i = 0; i < n; ++i) {
    world.AddBody(MakeBox(kBodyBuilding, MakeXYZ(10 * i, 0, 0), MakeXYZ(10 * i + 1, 1, 1)), false);
  }
}

using TLinks = std::vector<std::pair<int, int>>;

// Every link once, the smaller index first, in the order of the bodies' lists.
TLinks LinksOf(const TWorld& world) {
  TLinks links;
  // The lists hold pointers, so each one is looked up in WBodyes to get its index. Starting j at i
  // + 1 drops the mirrored entry, and it also hides a body linked to itself or a link held only by
  // the later body.
  for (std::size_t i = 0; i < world.WBodyes.size(); ++i) {
    for (const TBody* other : world.WBodyes[i]->LinkedBodyes) {
      for (std::size_t j = i + 1; j < world.WBodyes.size(); ++j) {
        if (world.WBodyes[j].get() == other) links.emplace_back(static_cast<int>(i), static_cast<int>(j));
      }
    }
  }
  return links;
}

TEST(ArchitectTopology, TheTopologyTextIsWrittenAndReadBack) {
  TWorld world;
  AddBoxes(world, 6);
  EXPECT_EQ(world.GenTopologyStr(), "") << "no links";
  world.WBodyes[0]->AddToLinkedBodyes(world.WBodyes[3].get());
  world.WBodyes[3]->AddToLinkedBodyes(world.WBodyes[5].get());
  const std::string text = world.GenTopologyStr();
  // Both ends of a link are written although each was added from one side: body 3 names 0 and 5,
  // and they name it back. Bodies 1, 2 and 4 have no links and get no record.
  EXPECT_EQ(text, "0:3;3:0:5;5:3;");

  TWorld copy;
  // The text holds indexes and no geometry, so the copy needs the same number of bodies before it
  // is read.
  AddBoxes(copy, 6);
  copy.RestoreTopologyFromStr(text);
  EXPECT_EQ(copy.GenTopologyStr(), text);
}

TEST(ArchitectTopology, ReadingTheTopologyText) {
  struct Case {
    const char* text;
    TLinks links;
  };
  const Case cases[] = {
      {"2:0;x:1;", {{0, 2}, {0, 1}}},  // a field that is no number counts as 0
      {"0:99;1:2;", {{1, 2}}},         // an index beyond the list drops its record only
      {"0:1:99:2;", {{0, 1}}},         // the links before it stay
      {"3:3;", {}},                    // a body is never linked to itself
      {"1:-1:2;", {{1, 2}}},           // negative indexes are passed over
      {"-1:2;", {}},
      {"1:2", {}},  // text after the last ";" is ignored
      {"", {}},
      {"4:1;4:1;", {{1, 4}}},  // a link is made once
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TWorld world;
    AddBoxes(world, 5);
    world.RestoreTopologyFromStr(c.text);
    // LinksOf cannot see a body linked to itself, so that rule is checked on the raw lists here.
    for (const auto& body : world.WBodyes) {
      EXPECT_EQ(std::count(body->LinkedBodyes.begin(), body->LinkedBodyes.end(), body.get()), 0);
    }
    TLinks links = LinksOf(world);
    TLinks expected = c.links;
    // LinksOf follows the order in which links were made. For "2:0;x:1;" body 0 lists 2 before 1,
    // so both sides are sorted to compare the links alone.
    std::sort(links.begin(), links.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(links, expected);
  }
}

TEST(ArchitectTopology, MakeTopologyRecomputesTheLinksFromTheGeometry) {
  auto service = std::make_unique<platform::ScriptedUserInteraction>();
  // The scope takes ownership of the service, so this plain pointer is kept for the checks and is
  // valid only while the scope lives.
  platform::ScriptedUserInteraction* ui = service.get();
  platform::ScopedUserInteraction scope(std::move(service));

  TWorld world;
  world.Params.CheckTopology = true;
  // The top of the relief and the floors of house and shed meet at z = 0, and house and shed share
  // the plane x = 10. The kiosk starts at z = 1 and stands apart, so it touches nothing.
  auto relief = MakeBox(kBodyRelief, MakeXYZ(-50, -50, -1), MakeXYZ(50, 50, 0));
  TBody* ground = world.AddBody(std::move(relief), false);
  TBody* house = world.AddBody(MakeBox(kBodyBuilding, MakeXYZ(0, 0, 0), MakeXYZ(10, 10, 3)), false);
  TBody* shed = world.AddBody(MakeBox(kBodyBuilding, MakeXYZ(10, 0, 0), MakeXYZ(12, 2, 2)), false);
  TBody* kiosk = world.AddBody(MakeBox(kBodyBuilding, MakeXYZ(20, 20, 1), MakeXYZ(22, 22, 3)), false);
  kiosk->AddToLinkedBodyes(ground);  // a stale link
  world.Saved = true;

  platform::HeadlessFeedback feedback;
  world.MakeTopology(feedback);
  EXPECT_FALSE(world.Saved);
  EXPECT_EQ(LinksOf(world), (TLinks{{0, 1}, {0, 2}, {1, 2}}));
  EXPECT_TRUE(house->LinkedToRelief);
  EXPECT_FALSE(kiosk->LinkedToRelief) << "the stale link is gone with its flag";
  EXPECT_EQ(feedback.ProgressRun().Caption(), "Построение топологии");
  // Four bodies give a maximum of 3, and the last position reported is 2 before the run is hidden.
  EXPECT_EQ(feedback.ProgressRun().Max(), 3);
  EXPECT_EQ(feedback.ProgressRun().Position(), 2);
  EXPECT_FALSE(feedback.ProgressRun().Shown());
  EXPECT_EQ(ui->ScriptedProgressRun().Steps(), 0) << "no progress reached the desk past the feedback";

  world.Params.CheckTopology = false;
  // The three links of the first run are still in place here, so this also shows that old links
  // are cleared when the switch is off.
  world.MakeTopology(feedback);
  EXPECT_TRUE(LinksOf(world).empty()) << "with the switch off the check links nothing";
  (void)shed;
}

TEST(ArchitectTopology, ChildBodiesFindTheirParents) {
  struct Case {
    const char* name;
    std::vector<int> parentIndexes;
    std::vector<int> parents;  // the index of each body's parent afterwards, -1 for none
  };
  const Case cases[] = {
      {"body 0 is never a parent", {0, 0, 1}, {-1, -1, 1}},
      {"a chain", {0, 2, 3, 0}, {-1, 2, 3, -1}},
      {"a body is not its own parent", {0, 1, 0}, {-1, -1, -1}},
      {"a cycle is refused where it would close", {0, 2, 1}, {-1, 2, -1}},
      {"an index beyond the list", {0, 7, -2}, {-1, -1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TWorld world;
    AddBoxes(world, static_cast<int>(c.parentIndexes.size()));
    for (std::size_t i = 0; i < c.parentIndexes.size(); ++i)
      world.WBodyes[i]->ParentBodyIDX = c.parentIndexes[i];
    // The indexes are turned into pointers only by this call. In the cycle case body 1 takes body
    // 2 as its parent first, so body 2 asking for body 1 is refused and ends with none.
    world.RestoreChildBodyes();
    for (std::size_t i = 0; i < c.parents.size(); ++i) {
      TBody* body = world.WBodyes[i].get();
      TBody* expected =
          c.parents[i] < 0 ? nullptr : world.WBodyes[static_cast<std::size_t>(c.parents[i])].get();
      EXPECT_EQ(body->ParentBody, expected) << i;
      if (expected != nullptr) {
        EXPECT_EQ(std::count(expected->ChildBodyes.begin(), expected->ChildBodyes.end(), body), 1);
      }
      body->KeepParentBody = true;
    }
    // The flag has been set on every body by now, and FirstParent has to return a body even for
    // those whose parent was refused.
    for (const auto& body : world.WBodyes) EXPECT_NE(body->FirstParent(), nullptr);
  }
}

}  // namespace
