/*
 * Reads small project texts into a TWorld and writes worlds back out, checking what becomes of
 * bodies, meshes, storeys, rooms, groups, polylines, polygons and topology on the way. A typical
 * test lets the writer produce an element, swaps or cuts a piece of it with WithElement, reads it
 * with ReadText and compares the world with the expected one. What a reading gave up is checked
 * through the returned status, lastLosses, lastDropped and Messages(). When a text has no relief,
 * the reading puts a flat one first, so the buildings of the file then start at WBodyes[1].
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "platform/ShellServices.h"
#include "project/ProjectTestSupport.h"
#include "world/bodies/BodiesGroup.h"
#include "world/bodies/BodyGeometry.h"
#include "world/bodies/InteriorFixtures.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"

namespace {

using projecttest::ElementsOf;
using projecttest::FirstDifference;
using projecttest::ProjectFileTest;
using projecttest::SectionOf;

// The element's text replaced, or the element removed when text is nullopt; the first of the
// name only.
std::string WithElement(std::string xml, const std::string& name, const std::optional<std::string>& text) {
  // The content may not hold a "<", so an element with children does not match and the text comes
  // back unchanged; a name that is absent also changes nothing. The self-closed form is a separate
  // alternative, since the writer may leave an empty element either way. The name goes into the
  // pattern unescaped and must be free of regex signs.
  const std::regex element("<" + name + ">[^<]*</" + name + ">|<" + name + "/>");
  // An empty string and nullopt differ: "" leaves an empty element in place, while nullopt takes
  // the element out. The replacement is a regex format string, so a text holding "$&" or "$1"
  // would be expanded rather than copied.
  return std::regex_replace(xml, element, text ? "<" + name + ">" + *text + "</" + name + ">" : std::string(),
                            std::regex_constants::format_first_only);
}

// Common ground of the fixtures below: it fixes the number of colour schemes and turns a real
// building into element text that a test can damage and read back.
class BodyElements : public ProjectFileTest {
 protected:
  // Ten schemes make 0 to 9 the valid scheme numbers, which the colour scheme cases count on. The
  // list is sized before the shell is moved into the scope, and the scope is a member so that it
  // lives as long as the test and not just the constructor.
  BodyElements() {
    auto shell = std::make_unique<platform::FakeShellServices>();
    shell->Schemes().resize(10);
    shellScope_ = std::make_unique<platform::ScopedShellServices>(std::move(shell));
  }

  // The "Body" element a building of the given kind is written as.
  std::string BuildingElement(std::uint8_t tip = kBodyBuilding) {
    // The mesh is the same box whatever the kind: the body is made as a building and only its
    // BodyTip is changed before writing. The world dies on return, so nothing but the text leaves
    // here.
    TWorld world;
    TBody* body = bodytest::AddBuilding(world, 0, 0, 10, 8, 0, 6);
    body->BodyTip = tip;
    body->Name = "Дом";
    return SectionOf(DocumentText(world), "Body");
  }

  // Accepts a Partial reading, because many callers pass damaged elements on purpose; only Failed
  // counts against the test. The returned body is owned by the world passed in, so the pointer is
  // good only while that world lives, and it may be null.
  TBody* ReadOneBody(TWorld& world, const std::string& body) {
    EXPECT_NE(ReadText(world, "<Bodyes>" + body + "</Bodyes>"), TWorldReadStatus::Failed);
    // Skips the flat relief that the reading puts before a lone building, so callers need not know
    // the index.
    for (const auto& b : world.WBodyes)
      if (b && b->BodyTip != kBodyRelief) return b.get();
    // Reached when the element read is itself a relief: the loop finds no other kind and the first
    // body is the one wanted.
    return world.WBodyes.empty() ? nullptr : world.WBodyes.front().get();
  }

 private:
  std::unique_ptr<platform::ScopedShellServices> shellScope_;
};

TEST_F(BodyElements, ColourSchemesAgainstTheSchemesOfTheRun) {
  struct Case {
    std::uint8_t tip;
    std::optional<std::string> stored;
    int expected;
  };
  // With ten schemes, "9" is the last number kept and "10" already falls to 7, as does "99". A
  // building whose number is missing, empty or negative gets 0, while a relief with a missing or
  // negative number gets 7, so the kind decides the default.
  const std::vector<Case> cases = {
      {kBodyRelief, std::nullopt, 7}, {kBodyBuilding, std::nullopt, 0}, {kBodyBuilding, "", 0},
      {kBodyBuilding, "99", 7},       {kBodyBuilding, "10", 7},         {kBodyBuilding, "9", 9},
      {kBodyBuilding, "-3", 0},       {kBodyRelief, "-3", 7},           {kBodyScreen, "4", 4},
  };
  for (const Case& c : cases) {
    TWorld world;
    const TBody* body = ReadOneBody(world, WithElement(BuildingElement(c.tip), "ColorShemeIDX", c.stored));
    ASSERT_NE(body, nullptr);
    // The kind is cast to int because a std::uint8_t would be printed as a character.
    EXPECT_EQ(body->ColorShemeIDX, c.expected) << int(c.tip) << " " << c.stored.value_or("(none)");
  }
}

// A stored zero for the opacity or the face colour counts as not given, so the body keeps what its
// kind's constructor set; values other than zero are taken as stored.
TEST_F(BodyElements, ZeroLooksKeepTheKindsDefaults) {
  std::string element = WithElement(BuildingElement(), "BodyAlfa", "0");
  element = WithElement(element, "FaceColor", "0");
  TWorld world;
  const TBody* body = ReadOneBody(world, element);
  ASSERT_NE(body, nullptr);
  // The read body is compared with a newly made one, and the new one with literal numbers, so a
  // change of the constructor's defaults shows up here too instead of passing unnoticed on both
  // sides.
  const TBody fresh(kBodyBuilding);
  EXPECT_EQ(body->Alfa, fresh.Alfa);
  EXPECT_EQ(body->FaceColor, fresh.FaceColor);
  EXPECT_DOUBLE_EQ(fresh.Alfa, 0.6);
  EXPECT_EQ(fresh.FaceColor, 1738712);

  TWorld stored;
  // The counterpart with values that differ from the defaults: 0.25 against 0.6 and 255 against
  // 1738712.
  const TBody* own = ReadOneBody(stored, WithElement(WithElement(BuildingElement(), "BodyAlfa", "0.25"), "FaceColor", "255"));
  EXPECT_DOUBLE_EQ(own->Alfa, 0.25);
  EXPECT_EQ(own->FaceColor, 255);
}

TEST_F(BodyElements, AnUngroupedBodyJoinsGroupZeroAndAReliefNone) {
  TWorld world;
  // The groups must exist before the building is added, since the assertion below relies on the
  // new building landing in group 0.
  world.MakeInitialBodiesGroups();
  TBody* building = bodytest::AddBuilding(world, 0, 0, 5, 5, 0, 3);
  ASSERT_EQ(building->GetBodiesGroup(), world.BodiesGroups[0]);
  // Membership lives both in the group's list and in the body's GroupID, so both are undone to get
  // a body that belongs to no group.
  world.BodiesGroups[0]->DeleteBodyFromGroup(building);
  building->GroupID = -1;
  // Added after the building, so the first "Body" section of the text is the building's and the
  // relief takes position 1.
  world.AddBody(bodytest::MakeReliefGrid(2, 2, 50, bodytest::Flat), false);
  const std::string text = DocumentText(world);
  // The writer gives the ungrouped building group 0 but keeps index -1, so the reader learns the
  // group without being told a place in it.
  const std::string written = SectionOf(text, "Body");
  EXPECT_NE(written.find("<GroupID>0</GroupID>"), std::string::npos);
  EXPECT_NE(written.find("<IndexInGroup>-1</IndexInGroup>"), std::string::npos);

  TWorld back;
  ASSERT_NE(ReadText(back, ElementsOf(text)),
            TWorldReadStatus::Failed);
  // The text brings its own relief, so no flat one is added and the bodies keep the positions they
  // had: building 0, relief 1.
  ASSERT_EQ(back.WBodyes.size(), 2u);
  EXPECT_TRUE(back.BodiesGroups[0]->HasBody(back.WBodyes[0].get()));
  for (const TBodiesGroup* group : back.BodiesGroups) EXPECT_FALSE(group->HasBody(back.WBodyes[1].get()));
  EXPECT_EQ(back.Relief, back.WBodyes[1].get());
}

TEST_F(BodyElements, GroundFactorsOnlyForTheRelief) {
  EXPECT_EQ(BuildingElement(kBodyBuilding).find("<GVals>"), std::string::npos);
  EXPECT_NE(BuildingElement(kBodyRelief).find("<GVals>"), std::string::npos);
  // A building reads no ground factors even when the element is there.
  const std::string element = BuildingElement(kBodyBuilding);
  // Seven is the length of "</Body>": the closing tag is cut, the extra element appended and the
  // tag put back. This needs the element to end exactly with that tag.
  const std::string withValues = element.substr(0, element.size() - 7) + "<GVals>0.3;0.3;0.3;</GVals></Body>";
  TWorld world;
  const TBody* body = ReadOneBody(world, withValues);
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->MakeBodyGeometry().GVals.size(), 0u);
}

TEST_F(BodyElements, CrossEdgesGiveTheLowerOutline) {
  std::string element = BuildingElement();
  // The numbers are positions in the body's own edge list: edges 0 to 2 form the upper line and 3
  // to 5 the lower one. The closing tag of seven characters is cut and put back as in the test
  // above.
  element = element.substr(0, element.size() - 7) + "<UpPLEdges>0:1:2:</UpPLEdges><DownPLEdges>3:4:5:</DownPLEdges></Body>";
  TWorld world;
  const TBody* body = ReadOneBody(world, element);
  ASSERT_NE(body, nullptr);
  ASSERT_EQ(body->UpPLEdges.size(), 3u);
  // Three lower edges give six outline points, the two ends of each edge.
  ASSERT_EQ(body->DownVertsBound.size(), 6u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(body->UpPLEdges[i], body->Edges[i].get());
    EXPECT_EQ(body->UpPLEdges[i]->PLBtip, 2);
    EXPECT_EQ(body->DownPLEdges[i]->PLBtip, 1);
    // The outline runs along the v2 ends and returns along the v1 ends. With edges 3, 4 and 5,
    // places 0, 1, 2 hold v2 of 3, 4, 5, and places 3, 4, 5 hold v1 of 5, 4, 3.
    EXPECT_EQ(body->DownVertsBound[i], body->Edges[3 + i]->v2);
    EXPECT_EQ(body->DownVertsBound[5 - i], body->Edges[3 + i]->v1);
  }
  // Written back as read, after the flat relief the reading put first.
  const std::string written = DocumentText(world);
  // The search starts at the first closing tag, which ends the relief, so the section found is the
  // building's.
  const std::string again = SectionOf(written.substr(written.find("</Body>")), "Body");
  EXPECT_NE(again.find("<UpPLEdges>0:1:2:</UpPLEdges>"), std::string::npos);
  EXPECT_NE(again.find("<DownPLEdges>3:4:5:</DownPLEdges>"), std::string::npos);

  // The two lists stand or fall together: lists of unequal length, an edge number past the end and
  // a negative number each clear both of them, while the body itself is kept.
  for (const std::string& bad : {"<UpPLEdges>0:1:2:</UpPLEdges><DownPLEdges>3:4:</DownPLEdges>",
                                 "<UpPLEdges>0:1:2:</UpPLEdges><DownPLEdges>3:4:999:</DownPLEdges>",
                                 "<UpPLEdges>-1:</UpPLEdges><DownPLEdges>3:</DownPLEdges>"}) {
    TWorld other;
    // The place of "<UpPLEdges>" in the longer text is where the plain element's closing tag
    // begins, because both start from the same building. Cutting there leaves the body open for
    // the bad lists.
    const TBody* kept = ReadOneBody(other, BuildingElement().substr(0, element.find("<UpPLEdges>")) + bad + "</Body>");
    ASSERT_NE(kept, nullptr) << bad;
    EXPECT_TRUE(kept->UpPLEdges.empty()) << bad;
    EXPECT_TRUE(kept->DownPLEdges.empty()) << bad;
  }
}

TEST_F(BodyElements, ABodyThatCannotBeBuiltLeavesAnEmptyPlaceAndAMessage) {
  const std::string good = BuildingElement();
  // Without vertices there is nothing to build. The other name proves that the message speaks of
  // this body and not of its neighbours.
  const std::string bad = WithElement(WithElement(good, "Verts", std::nullopt), "Name", "Сарай");
  TWorld world;
  // The bad body stands between two good ones, so the test also shows that the reading goes on
  // after a failure. The status is Partial, not Failed.
  EXPECT_EQ(ReadText(world, "<Bodyes>" + good + bad + good + "</Bodyes>"), TWorldReadStatus::Partial);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], std::string("Не удалось собрать объект из файла!\n\rНазвание: ") + "Сарай");
  // The empty place is gone after the reading; the flat relief stands first.
  ASSERT_EQ(world.WBodyes.size(), 3u);
  EXPECT_EQ(world.Relief, world.WBodyes[0].get());
  for (const auto& body : world.WBodyes) EXPECT_NE(body, nullptr);
  // The loss is reported in two more ways, as a count for the caller and as a flag that stays on
  // the world.
  EXPECT_EQ(lastDropped, 1);
  EXPECT_TRUE(world.ReadIncomplete);
}

// A height that is not a number costs the height only: a building stands with the height of its
// own geometry, a screen with its kind's default, each named; the heights written over lines read
// as they stand.
TEST_F(BodyElements, ARefusedHeightIsTakenFromTheBodysGeometry) {
  struct Case {
    std::uint8_t tip;
    const char* height;
    double read;
    const char* entry;  // none: read as it stands
  };
  // BuildingElement makes the box from 0 to 6, hence the 6 taken from a building's geometry; a
  // screen has no such fallback and gets 0. A bare "+" and doubled signs are refused, yet line
  // breaks and blanks around "4" are accepted and the height reads as 4.
  for (const Case& c : {Case{kBodyBuilding, "высокий", 6,
                             "строение «Дом» (Body): высота (BodyHeight) = «высокий» — это не число; взята высота по "
                             "геометрии строения: 6"},
                        Case{kBodyBuilding, "+", 6,
                             "строение «Дом» (Body): высота (BodyHeight) = «+» — это не число; взята высота по "
                             "геометрии строения: 6"},
                        Case{kBodyScreen, "++4", 0,
                             "экран «Дом» (Body): высота (BodyHeight) = «++4» — это не число; взято значение по "
                             "умолчанию: 0"},
                        Case{kBodyScreen, "\n        4\n      ", 4, nullptr}}) {
    SCOPED_TRACE(c.height);
    TWorld world;
    const std::string element = WithElement(BuildingElement(c.tip), "BodyHeight", c.height);
    const TBody* body = ReadOneBody(world, element);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->Name, "Дом");
    EXPECT_EQ(body->BodyHeight, c.read);
    // The world is marked incomplete only when a value was really replaced. The refused list stays
    // empty in either case, because the body itself is not given up.
    EXPECT_EQ(world.ReadIncomplete, c.entry != nullptr);
    EXPECT_TRUE(lastLosses.refused.empty());
    if (c.entry != nullptr) EXPECT_EQ(lastLosses.replaced, std::vector<std::string>{c.entry});
  }
}

// A body "Дом" of that kind with its mesh lists replaced (the writer's single facade record kept);
// GVals is added when given.
class MeshLists : public BodyElements {
 protected:
  // A square of side 10: four vertices as x:y:z:kind, four edges as vertex:vertex:kind, two
  // triangles sharing the diagonal 0-2 as three vertices and a kind, and one wall. In a wall the
  // last two numbers are its kind and its property record, and those before them are triangles, so
  // "0:1:0:0" is triangles 0 and 1, kind 0, record 0.
  struct TLists {
    std::string verts = "0:0:0:1;10:0:0:1;10:10:0:1;0:10:0:1;";
    std::string edges = "0:1:1;1:2:1;2:3:1;3:0:1;";
    std::string faces = "0:1:2:0;0:2:3:0;";
    std::string walls = "0:1:0:0;";
    std::optional<std::string> gvals;
  };

  // Starts from a written building so that everything except the lists is what the writer gives.
  // The single "WallProps" is checked because the wall cases rely on record 0 being the only valid
  // one.
  std::string MeshBody(std::uint8_t tip, const TLists& lists, bool records = true) {
    std::string element = BuildingElement(tip);
    EXPECT_EQ(Count(element, "<WallProps>"), 1u);
    element = WithElement(element, "Verts", lists.verts);
    element = WithElement(element, "Edges", lists.edges);
    element = WithElement(element, "Faces", lists.faces);
    element = WithElement(element, "Walls", lists.walls);
    // A relief is written with its own factors; they go first so that the element never holds two
    // "GVals".
    element = WithElement(element, "GVals", std::nullopt);
    if (lists.gvals) element.insert(element.find("<Walls>"), "<GVals>" + *lists.gvals + "</GVals>");
    // The whole set is erased, tags included, leaving the walls with no record to name.
    if (!records) element.erase(element.find("<WallPropsSet>"), SectionOf(element, "WallPropsSet").size());
    return element;
  }

  // The body "Дом" of the world; none when it was not read.
  static const TBody* Read(const TWorld& world) {
    // Searching by name lets callers put another relief in front and still find the body under
    // test. The pointers are not checked for null, which relies on the reading having removed the
    // places of failed bodies.
    for (const auto& body : world.WBodyes)
      if (body->Name == "Дом") return body.get();
    return nullptr;
  }

 private:
  static std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
  }
};

// Each list refuses the body by its first item that is not what it must be, naming the list, the
// item's position and text and the reason; the body is not built.
TEST_F(MeshLists, EachListRefusesTheBodyByItsFirstBadItem) {
  // Each case starts from the sound default lists and lets damage change them. The entry is the
  // end of the expected loss, after the words naming the body; records set to false drops the wall
  // property records.
  struct Case {
    const char* label;
    std::uint8_t tip;
    std::function<void(TLists&)> damage;
    const char* entry;
    bool records = true;
  };
  // Positions in brackets count from 0, and the bounds in the messages follow the lists of the
  // same body: four vertices allow 0 to 3, two triangles 0 to 1, one record 0 to 0. In
  // "0:1:1;0:-1:1;9:0:1;" both items 1 and 2 are bad, but only [1] is named. Text after the last
  // ";" is checked as well: "5:5:" is item 4 and is quoted without its final colon.
  const std::vector<Case> cases = {
      {"a vertex of three numbers", kBodyBuilding, [](TLists& l) { l.verts = "0:0:0:1;10:0:0;10:10:0:1;"; },
       "вершины (Verts) [1] = «10:0:0» — нужно 4 чисел через \":\""},
      {"a word for a coordinate", kBodyBuilding, [](TLists& l) { l.verts = "0:0:0:1;10:abc:0:1;10:10:0:1;"; },
       "вершины (Verts) [1] = «10:abc:0:1» — это не число"},
      {"an empty coordinate", kBodyBuilding, [](TLists& l) { l.verts = "0::0:1;10:0:0:1;10:10:0:1;"; },
       "вершины (Verts) [0] = «0::0:1» — это не число"},
      {"a coordinate beyond the largest real", kBodyBuilding,
       [](TLists& l) { l.verts = "0:0:0:1;10:0:0:1;10:10:-1e999:1;"; },
       "вершины (Verts) [2] = «10:10:-1e999:1» — это не конечное число"},
      {"a coordinate beyond the rows' bound", kBodyBuilding,
       [](TLists& l) { l.verts = "0:0:0:1;2e9:0:0:1;10:10:0:1;"; },
       "вершины (Verts) [1] = «2e9:0:0:1» — нужно число от -1000000000 до 1000000000"},
      {"a vertex kind 256", kBodyBuilding, [](TLists& l) { l.verts = "0:0:0:256;10:0:0:1;"; },
       "вершины (Verts) [0] = «0:0:0:256» — нужен номер от 0 до 255"},
      {"a vertex kind that is a word", kBodyBuilding, [](TLists& l) { l.verts = "0:0:0:1;10:0:0:x;"; },
       "вершины (Verts) [1] = «10:0:0:x» — это не целое число"},
      {"a vertex kind beyond 32 bits", kBodyBuilding, [](TLists& l) { l.verts = "0:0:0:4294967296;"; },
       "вершины (Verts) [0] = «0:0:0:4294967296» — целое число вне пределов от -2147483648 до 2147483647"},
      {"an edge naming vertex 4 of four", kBodyBuilding, [](TLists& l) { l.edges = "0:1:1;1:4:1;2:3:1;"; },
       "рёбра (Edges) [1] = «1:4:1» — нужен номер вершины от 0 до 3"},
      {"the first of two bad edges", kBodyBuilding, [](TLists& l) { l.edges = "0:1:1;0:-1:1;9:0:1;"; },
       "рёбра (Edges) [1] = «0:-1:1» — нужен номер вершины от 0 до 3"},
      {"an edge kind -1", kBodyBuilding, [](TLists& l) { l.edges = "0:1:1;1:2:-1;"; },
       "рёбра (Edges) [1] = «1:2:-1» — нужен номер от 0 до 255"},
      {"a face of three numbers", kBodyBuilding, [](TLists& l) { l.faces = "0:1:2;0:2:3:0;"; },
       "треугольники (Faces) [0] = «0:1:2» — нужно 4 чисел через \":\""},
      {"a face naming vertex 7", kBodyBuilding, [](TLists& l) { l.faces = "0:1:2:0;0:2:7:0;"; },
       "треугольники (Faces) [1] = «0:2:7:0» — нужен номер вершины от 0 до 3"},
      {"a wall without its record", kBodyBuilding, [](TLists& l) { l.walls = "0;"; },
       "стены (Walls) [0] = «0» — нет номера записи свойств"},
      {"a wall naming face 2 of two", kBodyBuilding, [](TLists& l) { l.walls = "0:1:0:0;0:2:0:0;"; },
       "стены (Walls) [1] = «0:2:0:0» — нужен номер треугольника от 0 до 1"},
      {"a wall kind 300", kBodyBuilding, [](TLists& l) { l.walls = "0:1:300:0;"; },
       "стены (Walls) [0] = «0:1:300:0» — нужен номер от 0 до 255"},
      {"a wall naming record 1 of one", kBodyBuilding, [](TLists& l) { l.walls = "0:1:0:1;"; },
       "стены (Walls) [0] = «0:1:0:1» — нужен номер записи свойств стены от 0 до 0"},
      {"a wall of a body without records", kBodyBuilding, [](TLists&) {},
       "стены (Walls) [0] = «0:1:0:0» — у тела нет записи свойств стены", false},
      {"a vertex with doubled signs", kBodyBuilding, [](TLists& l) { l.verts = "0:0:0:1;10:--5:0:1;"; },
       "вершины (Verts) [1] = «10:--5:0:1» — это не число"},
      {"a vertex with a sign apart", kBodyBuilding, [](TLists& l) { l.verts = "0:0:0:1;+ 10:0:0:1;"; },
       "вершины (Verts) [1] = «+ 10:0:0:1» — это не число"},
      {"half a vertex after the last one", kBodyBuilding,
       [](TLists& l) { l.verts = "0:0:0:1;10:0:0:1;10:10:0:1;0:10:0:1;5:5:"; }, "вершины (Verts) [4] = «5:5» — нужно 4 чисел через \":\""},
      // The lists are checked in their order: a bad face comes before a bad wall.
      {"a bad face and a bad wall", kBodyBuilding,
       [](TLists& l) {
         l.faces = "0:1:9:0;";
         l.walls = "5;";
       },
       "треугольники (Faces) [0] = «0:1:9:0» — нужен номер вершины от 0 до 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TLists lists;
    c.damage(lists);
    TWorld world;
    EXPECT_EQ(ReadText(world, "<Bodyes>" + MeshBody(c.tip, lists, c.records) + "</Bodyes>"),
              TWorldReadStatus::Partial);
    // The whole vector is compared, so a body gives one loss even when several of its items are
    // bad.
    EXPECT_EQ(lastLosses.refused, std::vector<std::string>{std::string("строение «Дом» (Body) не загружено: ") + c.entry});
    EXPECT_EQ(Read(world), nullptr);
  }
  // The same lists undamaged give the body.
  for (const std::uint8_t tip : {kBodyBuilding, kBodyRelief}) {
    // The control run: both kinds must read as Ok with these lists, otherwise the refusals above
    // could come from something other than the damage.
    TLists lists;
    // One factor for each of the two triangles.
    if (tip == kBodyRelief) lists.gvals = "0.5;0.25;";
    TWorld world;
    EXPECT_EQ(ReadText(world, "<Bodyes>" + MeshBody(tip, lists) + "</Bodyes>"), TWorldReadStatus::Ok)
        << int(tip);
    EXPECT_NE(Read(world), nullptr) << int(tip);
  }
}

// A face's ground factor that is not what it must be costs that factor only: the relief stands
// with a new face's factor in its place, and the message names it.
TEST_F(MeshLists, ARefusedGroundFactorIsFilledIn) {
  struct Case {
    const char* gvals;
    std::vector<double> read;
    const char* entry;
  };
  // A factor must be a number from 0 to 1; one that is not becomes 1 and its neighbour is kept.
  // "1.5" is out of range and "abc" is no number. "+ 0.5" fails for the blank after the sign,
  // while "0,5" beside it is read as 0.5.
  for (const Case& c : {Case{"0.5;1.5;", {0.5, 1}, "коэффициенты поверхности земли (GVals) [1] = «1.5» — нужно число от 0 до 1"},
                        Case{"abc;0.5;", {1, 0.5}, "коэффициенты поверхности земли (GVals) [0] = «abc» — это не число"},
                        Case{"+ 0.5;0,5;", {1, 0.5}, "коэффициенты поверхности земли (GVals) [0] = «+ 0.5» — это не число"}}) {
    SCOPED_TRACE(c.gvals);
    TWorld world;
    // A relief of another name goes first, so the one under test is not the first of the file, and
    // Read tells the two apart by name.
    const std::string first = WithElement(MeshBody(kBodyRelief, {.gvals = "1;1;"}), "Name", "Основа");
    EXPECT_EQ(ReadText(world, "<Bodyes>" + first + MeshBody(kBodyRelief, {.gvals = c.gvals}) + "</Bodyes>"),
              TWorldReadStatus::Partial);
    EXPECT_TRUE(lastLosses.refused.empty());
    EXPECT_EQ(lastLosses.replaced,
              std::vector<std::string>{std::string("рельеф «Дом» (Body): ") + c.entry + "; взято значение по умолчанию: 1"});
    const TBody* relief = Read(world);
    ASSERT_NE(relief, nullptr);
    // The faces after those the list gives keep a new face's factor.
    const std::vector<double> read = relief->MakeBodyGeometry().GVals;
    ASSERT_GE(read.size(), c.read.size());
    // Only as many factors as the list gives are compared.
    EXPECT_EQ(std::vector<double>(read.begin(), read.begin() + static_cast<std::ptrdiff_t>(c.read.size())), c.read);
  }
}

// A mesh the reader takes is the one the geometry's decoding gives for the same lists, number for
// number: lists as the writer writes them and texts the check lets pass that the decoding reads
// its own way (blanks, a decimal comma, a hexadecimal kind, text after the last item).
TEST_F(MeshLists, TheMeshReadIsTheOneTheListsDecodeTo) {
  // The sample heights and corners are deliberately not round, such as 0.1 * x + 0.37 * y and
  // 17.125, so that digits lost in writing or parsing would show in the exact comparison below.
  TWorld made;
  made.AddBody(bodytest::MakeReliefGrid(3, 3, 10, [](double x, double y) { return 0.1 * x + 0.37 * y; }),
               false);
  const TBodyGeometry relief = made.WBodyes.back()->MakeBodyGeometry();
  TBody* house = bodytest::AddBuilding(made, 2.5, 3.25, 17.125, 11, 1.5, 9.75);
  const TBodyGeometry building = house->MakeBodyGeometry();
  ASSERT_FALSE(building.Walls.empty());
  std::string reliefGvals;
  // Gives the factors 0, 0.125 and so on up to 1, then starts again at 0. Multiples of one eighth
  // fit into the six decimals of std::to_string, so the text loses nothing.
  for (std::size_t i = 0; i < relief.Faces.size(); ++i) reliefGvals += std::to_string(0.125 * (i % 9)) + ";";

  struct Case {
    const char* label;
    std::uint8_t tip;
    TLists lists;
  };
  // A case given only its first string changes the vertices; the other lists keep their defaults
  // unless named. Where the second triangle lacks its ";", the wall names triangle 0 alone, so it
  // does not depend on that triangle being counted. The last case has no ";" among its vertices at
  // all, so the body need not be buildable.
  const std::vector<Case> cases = {
      {"a building as written",
       kBodyBuilding,
       {building.GenVertsString(), building.GenEdgesString(), building.GenFacesString(),
        building.GenWallsString()}},
      {"a relief as written",
       kBodyRelief,
       {relief.GenVertsString(), relief.GenEdgesString(), relief.GenFacesString(), relief.GenWallsString(),
        reliefGvals}},
      {"signs, a comma, an exponent and a number too small to hold",
       kBodyBuilding,
       {"+0:-0:0:1;10,5:0:1e-400:1;1.05e1:10:0:0X1;0:10:0:0x1;"}},
      {"a blank after a vertex kind", kBodyBuilding, {"0:0:0:1;10:0:0:1 ;10:10:0:1;0:10:0:1;"}},
      {"a tab before an edge's vertex", kBodyBuilding, {.edges = "0:1:1;1:\t2:1;2:3:1;3:0:1;"}},
      {"a blank before a face's vertex", kBodyBuilding, {.faces = "0: 1:2:0;0:2:3:0;"}},
      {"blanks in a wall", kBodyBuilding, {.walls = "0 : 1:0:0 ;"}},
      {"ground factors with a comma and blanks", kBodyRelief, {.gvals = "0,5; 0.25;"}},
      {"a word after the last vertex", kBodyBuilding, {"0:0:0:1;10:0:0:1;10:10:0:1;0:10:0:1;конец"}},
      {"a vertex after the last \";\"", kBodyBuilding, {"0:0:0:1;10:0:0:1;10:10:0:1;0:10:0:1;5:5:9:1:"}},
      {"a face after the last \";\"", kBodyBuilding, {.faces = "0:1:2:0;0:2:3:0:", .walls = "0:0:0;"}},
      {"a ground factor after the last \";\"", kBodyRelief, {.gvals = "0.5;0.25:"}},
      {"vertices only after the last \";\"", kBodyBuilding,
       {"0:0:0:1:10:0:0:1:10:10:0:1:", "0:1:1;1:2:1;2:0:1;", "0:1:2:0;", "0:0:0;"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The expected side is made without the reader: the same strings go through the Fill methods
    // and are then restored into a lone body. Factors are decoded for a relief only, since the
    // reader takes none for a building.
    TBodyGeometry decoded;
    decoded.FillVerts(c.lists.verts);
    decoded.FillEdges(c.lists.edges);
    decoded.FillFaces(c.lists.faces);
    decoded.FillWalls(c.lists.walls);
    if (c.tip == kBodyRelief) decoded.FillGvals(c.lists.gvals.value_or(""));
    // Stands for the single record that MeshBody keeps, so the walls' record 0 exists on this side
    // too.
    decoded.WallProps.resize(1);
    TWorld expectedWorld;
    TBody expected(c.tip);
    // The body is not added to a world, so it is given one by hand before its geometry is
    // restored.
    expected.ParentWorld = &expectedWorld;
    const bool built = expected.RestoreBodyGeometry(decoded, false);

    TWorld world;
    // The first relief of a file is fitted to the world's bounds: another one stands first.
    const std::string first =
        c.tip == kBodyRelief ? WithElement(MeshBody(kBodyRelief, {.gvals = "1;1;"}), "Name", "Основа") : "";
    EXPECT_NE(ReadText(world, "<Bodyes>" + first + MeshBody(c.tip, c.lists) + "</Bodyes>"),
              TWorldReadStatus::Failed);
    // No list is refused (a body without vertices is named as not read).
    for (const std::string& refused : lastLosses.refused) EXPECT_EQ(refused.find(") ["), std::string::npos);
    const TBody* body = Read(world);
    // The two ways must agree even on failure: if the decoded lists cannot be built, the reader
    // must not produce a body either. There is then no mesh left to compare.
    EXPECT_EQ(body != nullptr, built);
    if (body == nullptr || !built) continue;
    const TBodyGeometry read = body->MakeBodyGeometry();
    const TBodyGeometry want = expected.MakeBodyGeometry();
    EXPECT_EQ(read.Verts.size(), want.Verts.size());
    // The count was already reported as a failure; going on would index past the shorter list.
    if (read.Verts.size() != want.Verts.size()) continue;
    for (std::size_t i = 0; i < want.Verts.size(); ++i) {
      // Compared with == and no tolerance, as the texts must give the very same numbers.
      EXPECT_EQ(read.Verts[i].p, want.Verts[i].p) << i;
      EXPECT_EQ(read.Verts[i].tip, want.Verts[i].tip) << i;
    }
    EXPECT_EQ(read.GenEdgesString(), want.GenEdgesString());
    EXPECT_EQ(read.GenFacesString(), want.GenFacesString());
    EXPECT_EQ(read.GenWallsString(), want.GenWallsString());
    EXPECT_EQ(read.GVals, want.GVals);
  }
}

// A building with two storeys of rooms, the upper one without rooms, and the values the reader
// completes.
class StoreyElements : public BodyElements {
 protected:
  // Storeys start at 0, 3 and 6, each 3 high, and so fill the building's 9. The hall carries
  // values of its own and an absorber, the other rooms do not, which lets the tests see whether
  // values stay with their room.
  void Build(TWorld& world) {
    world.MakeDefaultsCurrent();
    world.Name = "Квартал";
    TBody* body = bodytest::AddBuilding(world, 0, 0, 20, 10, 0, 9);
    // The apostrophes here and in the names below are on purpose: body and storey names come back
    // with double quotes, while a room's name keeps its apostrophes.
    body->Name = "Дом 'Заря'";
    TFloor* first = interiortest::AddPlainFloor(*body, interiortest::Rect(0, 0, 20, 10), 0, 3);
    first->Name = "Этаж 'первый'";
    TRoom* hall = interiortest::AddRoom(*first, interiortest::Rect(0, 0, 10, 10), "Зал 'большой'");
    hall->SoundProps.Temperature = 18;
    hall->SoundProps.Humidity = 55;
    TSoundAbsorber absorber;
    absorber.Name = "Кресло";
    absorber.Count = 40;
    absorber.ASurface = {0.1, 0.2, 0.3, 0.4, 0.5, 0.5, 0.5, 0.5, 0.5};
    // The absorber points at a source of this same world's list, so the reference does not outlive
    // its target.
    absorber.Source.SourceObj = world.SoundCommander->SourcesList.Item(0);
    hall->SoundProps.Absorbers.push_back(absorber);
    interiortest::AddRoom(*first, interiortest::Rect(10, 0, 20, 10), "Холл");
    TFloor* second = interiortest::AddPlainFloor(*body, interiortest::Rect(0, 0, 20, 10), 3, 3);
    interiortest::AddRoom(*second, interiortest::Rect(0, 0, 20, 10), "Офис");
    // The storey without rooms, which must come back empty and still be linked to the one below.
    interiortest::AddPlainFloor(*body, interiortest::Rect(0, 0, 20, 10), 6, 3);
  }
};

TEST_F(StoreyElements, StoreysAndRoomsComeBackLinked) {
  TWorld world;
  Build(world);
  const std::string first = DocumentText(world);
  TWorld back;
  ASSERT_EQ(ReadText(back, ElementsOf(first)), TWorldReadStatus::Ok);
  // The building after the flat relief the reading made.
  ASSERT_EQ(back.WBodyes.size(), 2u);
  const TBody& body = *back.WBodyes[1];
  EXPECT_EQ(body.Name, "Дом \"Заря\"");
  ASSERT_EQ(body.Floors.size(), 3u);
  EXPECT_EQ(body.Floors[0]->Name, "Этаж \"первый\"");
  // The links follow the order of the storeys: the lowest has none below, the highest none above,
  // and each pair of neighbours points at one another.
  EXPECT_EQ(body.Floors[0]->DownFloor, nullptr);
  EXPECT_EQ(body.Floors[0]->UpFloor, body.Floors[1].get());
  EXPECT_EQ(body.Floors[1]->DownFloor, body.Floors[0].get());
  EXPECT_EQ(body.Floors[1]->UpFloor, body.Floors[2].get());
  EXPECT_EQ(body.Floors[2]->UpFloor, nullptr);
  ASSERT_EQ(body.Floors[0]->Rooms.size(), 2u);
  ASSERT_EQ(body.Floors[1]->Rooms.size(), 1u);
  EXPECT_TRUE(body.Floors[2]->Rooms.empty());
  const TRoom& hall = *body.Floors[0]->Rooms[0];
  EXPECT_EQ(hall.Name, "Зал 'большой'");
  EXPECT_DOUBLE_EQ(hall.SoundProps.Temperature, 18);
  ASSERT_EQ(hall.SoundProps.Absorbers.size(), 1u);
  // The hall's absorber returns to the hall, and the room one storey up must not have gained one.
  EXPECT_EQ(hall.SoundProps.Absorbers[0].Count, 40);
  EXPECT_TRUE(body.Floors[1]->Rooms[0]->SoundProps.Absorbers.empty());
  // Read again, the bodies are written as they were read (a reference the building's records
  // made without a data source has become the default source at the first reading).
  const std::string second = DocumentText(back);
  TWorld again;
  ASSERT_EQ(ReadText(again, ElementsOf(second), "again.hgw"), TWorldReadStatus::Ok);
  // The second text is compared with the third, not with the first, because the first reading
  // completes some values. FirstDifference gives an empty string when the sections are equal.
  EXPECT_EQ(FirstDifference(SectionOf(DocumentText(again), "Bodyes"), SectionOf(second, "Bodyes")), "");
}

// The points of two outlines, bit for bit.
bool SameOutline(const TAXYZ& a, const TAXYZ& b) {
  // The size test must come first: this form of std::equal walks the second outline for as many
  // points as the first one has and would run past a shorter one.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const TXYZ& p, const TXYZ& q) {
           return p.x == q.x && p.y == q.y && p.z == q.z;
         });
}

// A storey makes its box and outlines once, as it is restored; the reading does not make them again
// once every storey is read and linked, so what it keeps must be what the storey makes afresh then.
TEST_F(StoreyElements, EachStoreyReadKeepsTheOutlinesItWouldMakeAfresh) {
  TWorld world;
  Build(world);
  TWorld back;
  ASSERT_EQ(ReadText(back, ElementsOf(DocumentText(world))), TWorldReadStatus::Ok);
  ASSERT_EQ(back.WBodyes.size(), 2u);
  for (const auto& floor : back.WBodyes[1]->Floors) {
    // Taken as copies, because SetBoundBox below writes over the same members; references would
    // compare the new outlines with themselves.
    const TAXYZ inner = floor->InnerPerimeter;
    const TAXYZ outer = floor->OuterPerimeter;
    const std::array<TXYZ, 2> box = floor->BoundBox;
    // Keeps the comparison from passing on empty or trivial outlines.
    ASSERT_GT(inner.size(), 4u) << floor->Name;
    floor->SetBoundBox();
    EXPECT_TRUE(SameOutline(inner, floor->InnerPerimeter)) << floor->Name;
    EXPECT_TRUE(SameOutline(outer, floor->OuterPerimeter)) << floor->Name;
    // The two corners of the box are passed as a short outline so that they get the same exact
    // comparison.
    EXPECT_TRUE(SameOutline({box[0], box[1]}, {floor->BoundBox[0], floor->BoundBox[1]})) << floor->Name;
  }
}

TEST_F(StoreyElements, RoomValuesTheReaderCompletes) {
  TWorld world;
  Build(world);
  std::string text = DocumentText(world);
  const std::size_t room = text.find("<Room>");
  // Seven is the length of "</Room>", so the piece includes its closing tag. The first room of the
  // text is the hall.
  std::string hall = text.substr(room, text.find("</Room>", room) + 7 - room);
  // Four ways of not giving a value: a negative height of the calculation point becomes 0, a room
  // height of 0 becomes the storey's height, and a missing temperature or an empty humidity comes
  // from the world's sound parameters.
  std::string changed = WithElement(hall, "CalcPointHeight", "-1");
  changed = WithElement(changed, "RoomHeight", "0");
  changed = WithElement(changed, "Temperature", std::nullopt);
  changed = WithElement(changed, "Humidity", "");
  text.replace(room, hall.size(), changed);
  TWorld back;
  // Set before the reading, which takes them from here. They differ from the 18 and 55 that Build
  // gave the hall, so a value left over from the text could not pass for the fallback.
  back.SoundCommander->SoundParams.Temperature = 21.5;
  back.SoundCommander->SoundParams.Humidity = 64;
  ASSERT_NE(ReadText(back, ElementsOf(text)),
            TWorldReadStatus::Failed);
  ASSERT_EQ(back.WBodyes.size(), 2u);
  const TRoom& read = *back.WBodyes[1]->Floors[0]->Rooms[0];
  EXPECT_EQ(read.CalcPointHeight, 0);
  EXPECT_DOUBLE_EQ(read.RoomHeight, back.WBodyes[1]->Floors[0]->FloorHeight);
  EXPECT_DOUBLE_EQ(read.SoundProps.Temperature, 21.5);
  EXPECT_DOUBLE_EQ(read.SoundProps.Humidity, 64);
}

// ---- Groups, polyline and polygon objects, topology --------------------------------------------

class BodyLinkElements : public BodyElements {};

TEST_F(BodyLinkElements, GroupsAreRebuiltAsATreeNumberedByPosition) {
  TWorld world;
  // "ParentID" is a position in the list and not a stored "GroupID": B names 0 and gets A,
  // although A is stored with 7. The stored numbers 7, 9 and 3 are replaced by the positions 0, 1
  // and 2.
  ReadText(world,
           "<BodiesGroups>"
           "<BodiesGroup><ParentID>-1</ParentID><GroupID>7</GroupID><GroupName>A</GroupName><visible>-1</visible></BodiesGroup>"
           "<BodiesGroup><ParentID>0</ParentID><GroupID>9</GroupID><GroupName>B</GroupName><sorttype>2</sorttype></BodiesGroup>"
           "<BodiesGroup><ParentID>1</ParentID><GroupID>3</GroupID><GroupName>C</GroupName><GroupType>4</GroupType></BodiesGroup>"
           "</BodiesGroups>");
  ASSERT_EQ(world.BodiesGroups.size(), 3u);
  const auto* a = world.BodiesGroups[0];
  const auto* b = world.BodiesGroups[1];
  const auto* c = world.BodiesGroups[2];
  EXPECT_EQ(a->GroupName, "A");
  EXPECT_EQ(a->ParentGroup, nullptr);
  EXPECT_EQ(b->ParentGroup, a);
  EXPECT_EQ(c->ParentGroup, b);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(world.BodiesGroups[static_cast<std::size_t>(i)]->GroupID, i);
  // The stored -1 reads as true.
  EXPECT_TRUE(a->Visible);
  EXPECT_EQ(b->SortType, 2);
  EXPECT_EQ(c->GroupType, 4);
}

TEST_F(BodyLinkElements, AGroupWhoseParentIsNotReadBeforeItIsSkipped) {
  TWorld world;
  // X names parent 5, which has not been read, so it is dropped and counted, and B moves up to
  // position 1.
  ReadText(world,
           "<BodiesGroups><BodiesGroup><ParentID>-1</ParentID><GroupName>A</GroupName></BodiesGroup>"
           "<BodiesGroup><ParentID>5</ParentID><GroupName>X</GroupName></BodiesGroup>"
           "<BodiesGroup><GroupName>B</GroupName></BodiesGroup></BodiesGroups>");
  ASSERT_EQ(world.BodiesGroups.size(), 2u);
  EXPECT_EQ(world.BodiesGroups[1]->GroupName, "B");
  // A missing "ParentID" makes the first group the parent.
  EXPECT_EQ(world.BodiesGroups[1]->ParentGroup, world.BodiesGroups[0]);
  EXPECT_EQ(lastDropped, 1);
}

TEST_F(BodyLinkElements, AnEmptyGroupSectionGivesNoGroupAndNoMember) {
  TWorld world;
  // An empty section is not the same as no section: no groups are made in its stead, and the
  // building is left without one although its element names a group.
  ReadText(world, "<BodiesGroups/><Bodyes>" + BuildingElement() + "</Bodyes>");
  EXPECT_TRUE(world.BodiesGroups.empty());
  ASSERT_EQ(world.WBodyes.size(), 2u);
  EXPECT_EQ(world.WBodyes[1]->GetBodiesGroup(), nullptr);
}

TEST_F(BodyLinkElements, MembersComeBackInTheirStoredOrder) {
  const std::string body = BuildingElement();
  std::string bodies;
  // The bodies stand in the text as 2, 0, 1, and each name carries its index, so the member order
  // checked below can only come from "IndexInGroup".
  for (const char* index : {"2", "0", "1"}) {
    std::string one = WithElement(WithElement(body, "IndexInGroup", index), "GroupID", "0");
    bodies += WithElement(one, "Name", std::string("Дом ") + index);
  }
  TWorld world;
  ReadText(world, "<BodiesGroups><BodiesGroup><ParentID>-1</ParentID><GroupName>A</GroupName></BodiesGroup>"
                  "</BodiesGroups><Bodyes>" + bodies + "</Bodyes>");
  ASSERT_EQ(world.BodiesGroups.size(), 1u);
  const auto& members = world.BodiesGroups[0]->Bodies;
  ASSERT_EQ(members.size(), 3u);
  EXPECT_EQ(members[0]->Name, "Дом 0");
  EXPECT_EQ(members[1]->Name, "Дом 1");
  EXPECT_EQ(members[2]->Name, "Дом 2");
}

TEST_F(BodyLinkElements, TheWriterPutsEveryGroupAfterItsParent) {
  TWorld world;
  // Removes the groups the world may already have, leaving only the three made here in the list.
  world.BodiesGroups.clear();
  TBodiesGroup* a = world.CreateRootBodiesGroup("A");
  TBodiesGroup* b = world.CreateRootBodiesGroup("B");
  TBodiesGroup* child = a->MakeNewSubGroup("A1");
  // The subgroup moved to the front of the list, as a reordering of the tree might leave it.
  world.BodiesGroups = {child, a, b};
  const std::string text = DocumentText(world);
  TWorld back;
  ReadText(back, SectionOf(text, "BodiesGroups"));
  // The writer has to sort, since the reader drops a group whose parent comes later. A1 follows
  // directly after A and before B, though it stood first in the list.
  ASSERT_EQ(back.BodiesGroups.size(), 3u);
  EXPECT_EQ(back.BodiesGroups[0]->GroupName, "A");
  EXPECT_EQ(back.BodiesGroups[1]->GroupName, "A1");
  EXPECT_EQ(back.BodiesGroups[1]->ParentGroup, back.BodiesGroups[0]);
  EXPECT_EQ(back.BodiesGroups[2]->GroupName, "B");
}

// Writes a minimal polyline with two points by default. The parent is a body's position in the
// file, or -1 for none.
std::string PLBody(int tip, int parent, const std::string& verts = "0:0:0:1:-1;10:0:0:1:-1;") {
  return "<PLBody><tip>" + std::to_string(tip) + "</tip><visible>-1</visible><Verts>" + verts +
         "</Verts><ParentBody>" + std::to_string(parent) + "</ParentBody></PLBody>";
}

TEST_F(BodyLinkElements, PolylinesFreeOrDroppedWithoutTheirBody) {
  TWorld world;
  // With no bodies in the text, only kind 0 with parent -1 stays as a free line. Kinds 1 and 2 are
  // dropped without a parent, and so is a line of kind 0 that names body 40, which makes three
  // lost.
  ReadText(world, "<PLBodyes>" + PLBody(0, -1) + PLBody(1, -1) + PLBody(2, -1) + PLBody(0, 40) + "</PLBodyes>");
  ASSERT_EQ(world.WPolyLineBodyes.size(), 1u);
  EXPECT_EQ(world.WPolyLineBodyes[0]->ParentBody, nullptr);
  EXPECT_EQ(world.WPolyLineBodyes[0]->Verts.size(), 2u);
  EXPECT_EQ(lastDropped, 3);
}

TEST_F(BodyLinkElements, APolygonNamingNoBodyLoadsFree) {
  TWorld world;
  TPolygonBody area;
  // A single triangle; its lists are taken from a real polygon so that vertices, edges and faces
  // agree with one another.
  area.ReplaceMesh({TSimpleTr{{MakeXYZ(0, 0, 0), MakeXYZ(5, 0, 0), MakeXYZ(0, 5, 0)}}});
  const TPolygonBodyGeometry geometry = area.MakeBodyGeometry();
  const std::string element = "<PLGBody><Name>Лес 'северный'</Name><tip>0</tip><visible>-1</visible><Height>12</Height>"
                              "<Verts>" + geometry.GenVertsString() + "</Verts><Edges>" + geometry.GenEdgesString() +
                              "</Edges><Faces>" + geometry.GenFacesString() + "</Faces><ParentBody>57</ParentBody></PLGBody>";
  ReadText(world, "<Bodyes>" + BuildingElement() + "</Bodyes><PLGBodyes>" + element + "</PLGBodyes>");
  ASSERT_EQ(world.WPolygonBodyes.size(), 1u);
  // Unlike a polyline naming a body that is not there, the polygon naming body 57 is kept and
  // simply has no parent.
  EXPECT_EQ(world.WPolygonBodyes[0]->ParentBody, nullptr);
  EXPECT_EQ(world.WPolygonBodyes[0]->Faces.size(), 1u);
  EXPECT_DOUBLE_EQ(world.WPolygonBodyes[0]->Height, 12);
  EXPECT_NE(DocumentText(world).find("<Name>Лес \"северный\"</Name>"), std::string::npos);
}

// A polygon whose face names a vertex it does not hold is left out and the opening tells so.
TEST_F(BodyLinkElements, APolygonNamingAVertexItLacksIsLeftOutWithANotice) {
  TWorld world;
  TPolygonBody area;
  area.ReplaceMesh({TSimpleTr{{MakeXYZ(0, 0, 0), MakeXYZ(5, 0, 0), MakeXYZ(0, 5, 0)}}});
  TPolygonBodyGeometry geometry = area.MakeBodyGeometry();
  ASSERT_EQ(geometry.Faces.size(), 1u);
  // Changed only in the geometry, after it was taken from a sound polygon, so the text is well
  // formed and the vertex number alone is bad.
  geometry.Faces[0].nodes[2] = 9;
  const std::string element =
      "<PLGBody><Name>Лес</Name><tip>0</tip><visible>-1</visible><Height>12</Height>"
      "<Verts>" +
      geometry.GenVertsString() + "</Verts><Edges>" + geometry.GenEdgesString() + "</Edges><Faces>" +
      geometry.GenFacesString() + "</Faces><ParentBody>-1</ParentBody></PLGBody>";
  ReadText(world, "<PLGBodyes>" + element + "</PLGBodyes>");
  EXPECT_TRUE(world.WPolygonBodyes.empty());
  // The notice for a polygon does not give its name, unlike the one for a body, which adds a line
  // with it.
  EXPECT_EQ(Messages(), std::vector<std::string>{"Не удалось собрать объект из файла!"});
  EXPECT_EQ(lastDropped, 1);
}

TEST_F(BodyLinkElements, TopologyOnlyWithItsSwitch) {
  for (const bool checked : {false, true}) {
    TWorld world;
    // The boxes are 10 wide and 20 apart, so the buildings do not touch and the links tested are
    // those made by hand.
    for (int i = 0; i < 4; ++i) bodytest::AddBuilding(world, 20.0 * i, 0, 20.0 * i + 10, 10, 0, 5);
    world.Params.CheckTopology = checked;
    // The links are made from building 0 only, yet the text lists them from both ends: "0:2:3" and
    // also "2:0" and "3:0".
    world.WBodyes[0]->AddToLinkedBodyes(world.WBodyes[2].get());
    world.WBodyes[0]->AddToLinkedBodyes(world.WBodyes[3].get());
    const std::string text = DocumentText(world);
    EXPECT_EQ(text.find("<Topology>0:2:3;2:0;3:0;</Topology>") != std::string::npos, checked);
    TWorld back;
    const std::string elements = ElementsOf(text);
    // With the switch off the writer leaves the element out, so it is added by hand to show that
    // the reader ignores it then.
    ReadText(back, checked ? elements : elements + "<Topology>0:2:3;2:0;3:0;</Topology>");
    // The buildings after the flat relief the reading made, which the checked topology links to
    // the first building standing on it.
    ASSERT_EQ(back.WBodyes.size(), 5u);
    // File positions 2 and 3 are found at indices 3 and 4, as the flat relief moves every building
    // up by one.
    EXPECT_EQ(back.WBodyes[1]->LinkedBodyes,
              checked ? (std::vector<TBody*>{back.WBodyes[3].get(), back.WBodyes[4].get(), back.Relief})
                      : std::vector<TBody*>{});
  }
}

// Body 1 of four fails: every section after it still links the bodies it named by position.
TEST_F(BodyLinkElements, PositionsNamedInTheFileSurviveAFailedBody) {
  // Makes a good body with its own name and the position of its parent, so that each link checked
  // below can be traced to its body.
  const std::string good = BuildingElement();
  const auto named = [&](const std::string& name, int parent) {
    return WithElement(WithElement(good, "Name", name), "ParentBody", std::to_string(parent));
  };
  // The text holds positions 0 to 4, and the body at 1 has no vertices. The last one names 3 as
  // its parent, which comes after the failed place.
  const std::string bodies = named("0", 0) + WithElement(good, "Verts", "") + named("2", 0) + named("3", 0) +
                             named("ребёнок", 3);
  TWorld world;
  // Two polylines of the same kind: the one naming body 3 is kept, the one naming the failed body
  // 1 is lost.
  EXPECT_EQ(ReadText(world, "<Bodyes>" + bodies + "</Bodyes><PLBodyes>" + PLBody(3, 3) + PLBody(3, 1) +
                                "</PLBodyes><CheckTopology>-1</CheckTopology><Topology>0:2:3;2:0;3:0;</Topology>"),
            TWorldReadStatus::Partial);
  // The four bodies read after the flat relief the reading made.
  ASSERT_EQ(world.WBodyes.size(), 5u);
  // Position 0 is at index 1 because of the relief. Positions 2 to 4 match their indices only
  // because the relief adds a place and the failed body takes one away, so positions must be
  // resolved before the empty place is removed.
  TBody* b0 = world.WBodyes[1].get();
  TBody* b2 = world.WBodyes[2].get();
  TBody* b3 = world.WBodyes[3].get();
  TBody* child = world.WBodyes[4].get();
  EXPECT_EQ(b2->Name, "2");
  EXPECT_EQ(b3->Name, "3");
  ASSERT_EQ(world.WPolyLineBodyes.size(), 1u);
  EXPECT_EQ(world.WPolyLineBodyes[0]->ParentBody, b3);
  EXPECT_EQ(b3->LinkedPLBodyes.size(), 1u);
  // The flat relief the first building stands on is linked by the checked topology.
  EXPECT_EQ(b0->LinkedBodyes, (std::vector<TBody*>{b2, b3, world.Relief}));
  EXPECT_EQ(child->ParentBody, b3);
  EXPECT_EQ(b3->ChildBodyes, std::vector<TBody*>{child});
  // The lost polyline must leave no pointer behind: whatever line a body still lists has to be the
  // one the world holds.
  for (const auto& body : world.WBodyes)
    for (const TPolyLineBody* line : body->LinkedPLBodyes) EXPECT_EQ(line, world.WPolyLineBodyes[0].get());
}

}  // namespace
