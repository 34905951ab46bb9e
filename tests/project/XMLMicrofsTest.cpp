/*
 * Checks how calculation points and their groups are read from and written to a project file. Most
 * tests write a small building world to text, add point elements made by Point() and read the
 * result into an empty world; others save and read a filled world or hand the reader a bare
 * Microfs element. Links are given in the file as positions, so the expected pointers are looked
 * up by the same positions in the world read. A point's stored room, background, window size or
 * group is often wrong or absent on purpose, to show what the reader puts in its place.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "noise/model/MicrofsGroup.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "project/ProjectTestSupport.h"
#include "world/bodies/InteriorFixtures.h"

namespace {

using projecttest::ElementsOf;
using projecttest::ProjectFileTest;
using projecttest::SectionOf;
using projecttest::Element;
using projecttest::Fields;

// A point at (0, -50, 1.5) with a day background of 30 dB; the given elements replace or add.
std::string Point(const std::string& name, const Fields& more = {}) {
  // An element in "more" with the name of a default takes over its value in place, so Coord never
  // appears twice; other names are appended. An empty value stays as an empty element, which is
  // how a test asks for a point without a background of its own.
  Fields fields = {{"Name", name}, {"Coord", "0:-50:1.5"}, {"DayTerrFon", "30;30;30;30;30;30;30;30;30;"}};
  for (const auto& [child, value] : more) {
    const auto same = std::find_if(fields.begin(), fields.end(), [&](const auto& f) { return f.first == child; });
    if (same != fields.end()) {
      same->second = value;
    } else {
      fields.emplace_back(child, value);
    }
  }
  return Element("Microf", fields);
}

// The relief (body 0), a building 10..30 × 10..20 of one storey with two rooms (body 1), and a
// point group on the building's first facade wall under the root.
class MicrofElements : public ProjectFileTest {
 protected:
  // The bedroom is room 0 with x from 10 to 20, the kitchen room 1 with x from 20 to 30. Group 0
  // is the root that a new world already has, group 1 the facade and group 2 the storey below it.
  void Build(TWorld& world) {
    world.Name = "Квартал";
    world.MakeDefaultsCurrent();
    world.AddBody(bodytest::MakeReliefGrid(2, 2, 100, bodytest::Flat), false);
    TBody* building = bodytest::AddBuilding(world, 10, 10, 30, 20, 0, 3);
    TFloor* floor = interiortest::AddPlainFloor(*building, interiortest::Rect(10, 10, 30, 20), 0, 3);
    interiortest::AddRoom(*floor, interiortest::Rect(10, 10, 20, 20), "Спальня");
    interiortest::AddRoom(*floor, interiortest::Rect(20, 10, 30, 20), "Кухня");
    TSoundCommander& commander = *world.SoundCommander;
    TMicrofsGroup* facade = commander.MicrofGroups.front()->AddChildGroup<TMicrofsGroup>(&commander);
    // Adding a child group only ties it to its parent here; the commander's flat list is filled by
    // hand, and the order of that list is what the tests index.
    commander.MicrofGroups.push_back(facade);
    facade->GroupName = "Фасад 'А'";
    facade->ParentBody = building;
    facade->ParentWall = building->Walls[1].get();
    TMicrofsGroup* storey = facade->AddChildGroup<TMicrofsGroup>(&commander);
    commander.MicrofGroups.push_back(storey);
    storey->GroupName = "1 этаж";
    // Renumbering comes last, once both new groups are in the list.
    commander.ResetGroupsIDs();
  }

  // With no groups given, the file keeps the three groups of Build. Otherwise that section is
  // replaced as a whole, so the given text must bring its own root.
  TWorldReadStatus ReadPoints(TWorld& world, const std::string& points, const std::string& groups = {},
                              const std::function<void(TWorld&)>& adjustBase = nullptr) {
    TWorld base;
    Build(base);
    // Runs before the base is written, so its changes reach the read world through the text like
    // everything else.
    if (adjustBase) adjustBase(base);
    std::string elements = ElementsOf(DocumentText(base)) + "<Microfs>" + points + "</Microfs>";
    if (!groups.empty()) {
      const std::string written = SectionOf(elements, "MicrofsGroups");
      elements.replace(elements.find(written), written.size(), "<MicrofsGroups>" + groups + "</MicrofsGroups>");
    }
    return ReadText(world, elements);
  }

  // Returns the first point of that name, or null when the reader left it out; names within a test
  // have to differ.
  static TMicrofObj* Named(TWorld& world, const std::string& name) {
    for (const auto& mic : world.SoundCommander->Microfs)
      if (mic->Name == name) return mic.get();
    return nullptr;
  }
};

TEST_F(MicrofElements, PointsAreNumberedInReadingOrderAndTakeTheWorldsBackground) {
  TWorld world;
  ReadPoints(world,
             Point("a", {{"Index", "7"}}) + Point("b", {{"Index", "3"}, {"DayTerrFon", ""}}) +
                 Point("c", {{"Index", "12"}, {"ParentBody", "0"}}),
             {}, [](TWorld& base) {
               // The world's background is 40 dB against the point default of 30, so the value
               // found in "b" tells where it came from. CalcLa follows the fill because the total
               // level is derived from the bands.
               base.SoundCommander->SoundParams.TerrFon.Day.Okt.fill(40);
               base.SoundCommander->SoundParams.TerrFon.CalcLa();
             });
  const auto& points = world.SoundCommander->Microfs;
  ASSERT_EQ(points.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(points[static_cast<std::size_t>(i)]->Index, i);
  EXPECT_DOUBLE_EQ(Named(world, "a")->TerrFon.Day.Okt[4], 30);
  EXPECT_DOUBLE_EQ(Named(world, "b")->TerrFon.Day.Okt[4], 40);
  EXPECT_GT(Named(world, "b")->TerrFon.Day.La, 0);
  // Body 0 is the relief, which does not become a point's parent.
  EXPECT_EQ(Named(world, "c")->ParentBody, nullptr);
}

TEST_F(MicrofElements, AFacadePointGoesBackInFrontOfItsFacadeWithItsWindow) {
  // The normal points towards smaller y, at the facade standing at y = 10. The stored y of 9 fits
  // neither shift used below, so the reader has to work out the place again.
  const Fields facade = {{"ParentBody", "1"}, {"KeepParentBody", "-1"}, {"ParentNormal", "0:-1:0"},
                         {"Coord", "13:9:1"}};
  Fields square = facade;
  // An area without a width makes a square window: the side is the root of 4, so 2 by 2, and the
  // stored height 1.2 gives way. The shift 0.05 is raised to 0.1, which puts the point at 10 - 0.1
  // = 9.9.
  square.insert(square.end(), {{"Sbar", "4"}, {"GapWidth", "0"}, {"GapHeight", "1.2"}, {"ParentDeltaShift", "0.05"}});
  Fields sized = facade;
  // Here the size is given and the area is not, so the area becomes 1.5 * 2 = 3. The shift 2 is
  // kept and the point stands at 10 - 2 = 8.
  sized.insert(sized.end(), {{"Sbar", "0"}, {"GapWidth", "1.5"}, {"GapHeight", "2"}, {"ParentDeltaShift", "2"}});
  TWorld world;
  ReadPoints(world, Point("square", square) + Point("sized", sized));
  TMicrofObj* first = Named(world, "square");
  ASSERT_NE(first, nullptr);
  EXPECT_DOUBLE_EQ(first->GapWidth, 2);
  EXPECT_DOUBLE_EQ(first->GapHeight, 2);
  EXPECT_DOUBLE_EQ(first->ParentDeltaShift, 0.1);
  EXPECT_NEAR(first->Coord.y, 9.9, 1e-9);
  EXPECT_EQ(first->ParentBody, world.WBodyes[1].get());
  TMicrofObj* second = Named(world, "sized");
  EXPECT_DOUBLE_EQ(second->Sbar, 3);
  EXPECT_NEAR(second->Coord.y, 8, 1e-9);
  // Both points are registered with the building as well, once each and in reading order.
  EXPECT_EQ(world.WBodyes[1]->LinkedMicrofs, (std::vector<TMicrofObj*>{first, second}));
}

TEST_F(MicrofElements, AFreePointTakesTheRoomThatHoldsIt) {
  TWorld world;
  // The stored room is only a hint. "kitchen" names room 0, but x = 25 lies in room 1, which wins.
  // "outside" lies in no room at (50, 50) and loses its stored building too.
  ReadPoints(world, Point("kitchen", {{"Coord", "25:15:1"}, {"ParentBody", "1"}, {"ParentFloor", "0"}, {"ParentRoom", "0"}}) +
                        Point("outside", {{"Coord", "50:50:1"}, {"ParentBody", "1"}, {"ParentFloor", "0"}, {"ParentRoom", "1"}}));
  TRoom* bedroom = world.WBodyes[1]->Floors[0]->Rooms[0].get();
  TRoom* kitchen = world.WBodyes[1]->Floors[0]->Rooms[1].get();
  TMicrofObj* inKitchen = Named(world, "kitchen");
  EXPECT_EQ(inKitchen->ParentRoom, kitchen);
  // The link has two sides: the room lists the point, and the room wrongly named in the file must
  // not.
  EXPECT_EQ(kitchen->Microfs, std::vector<TMicrofObj*>{inKitchen});
  EXPECT_TRUE(bedroom->Microfs.empty());
  TMicrofObj* outside = Named(world, "outside");
  EXPECT_EQ(outside->ParentRoom, nullptr);
  EXPECT_EQ(outside->ParentBody, nullptr);
}

// Points without stored parents look for their room among the visible buildings with storeys,
// the first in the world's order winning: a second building with a room, and a hidden one.
TEST_F(MicrofElements, APointWithoutParentsFindsItsRoomAmongTheVisibleBuildings) {
  // Adds bodies 2 and 3, at x from 40 to 50 and from 60 to 70, each with one room. x = 35 stays
  // between buildings.
  const auto addBuildings = [](TWorld& base) {
    for (double x0 : {40.0, 60.0}) {
      TBody* building = bodytest::AddBuilding(base, x0, 10, x0 + 10, 20, 0, 3);
      TFloor* floor = interiortest::AddPlainFloor(*building, interiortest::Rect(x0, 10, x0 + 10, 20), 0, 3);
      interiortest::AddRoom(*floor, interiortest::Rect(x0, 10, x0 + 10, 20), "Зал");
    }
    base.WBodyes[3]->Visible = false;
  };
  TWorld world;
  ReadPoints(world,
             Point("kitchen", {{"Coord", "25:15:1"}}) + Point("hall", {{"Coord", "45:15:1"}}) +
                 Point("hidden", {{"Coord", "65:15:1"}}) + Point("outside", {{"Coord", "35:15:1"}}),
             {}, addBuildings);
  ASSERT_EQ(world.WBodyes.size(), 4u);
  // Makes sure the hidden state came through the file; otherwise the missing room of "hidden"
  // below would have another cause.
  ASSERT_FALSE(world.WBodyes[3]->Visible);
  const struct {
    const char* point;
    TRoom* room;
  } cases[] = {{"kitchen", world.WBodyes[1]->Floors[0]->Rooms[1].get()},
               {"hall", world.WBodyes[2]->Floors[0]->Rooms[0].get()},
               {"hidden", nullptr},
               {"outside", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.point);
    TMicrofObj* mic = Named(world, c.point);
    ASSERT_NE(mic, nullptr);
    EXPECT_EQ(mic->ParentRoom, c.room);
    // Also shows that no other point was put into the same room.
    if (c.room != nullptr) EXPECT_EQ(c.room->Microfs, std::vector<TMicrofObj*>{mic});
  }
}

TEST_F(MicrofElements, GroupsAndPointsFindTheirPlaces) {
  // The third group names a parent 9 that does not exist and is skipped. The fourth, with GroupID
  // 3, therefore moves up to position 2 in the list. The root is stored as invisible to show that
  // it is read as visible regardless.
  const std::string groups =
      Element("WBGroup", {{"ParentID", "-1"}, {"GroupID", "0"}, {"GroupName", "Все"}, {"visible", "0"}}) +
      Element("WBGroup", {{"ParentID", "0"}, {"GroupID", "1"}, {"GroupName", "Фасад"}, {"ParentBody", "1"},
                          {"ParentWall", "-1"}}) +
      Element("WBGroup", {{"ParentID", "9"}, {"GroupID", "2"}, {"GroupName", "Потерянная"}}) +
      Element("WBGroup", {{"ParentID", "1"}, {"GroupID", "3"}, {"GroupName", "Этаж"}, {"ParentBody", "1"},
                          {"ParentWall", "2"}});
  TWorld world;
  // "second" stands before "first" in the file, so the order found in group 1 can only come from
  // IndexInGroup.
  ReadPoints(world,
             Point("inLost", {{"GroupID", "2"}, {"IndexInGroup", "0"}}) +
                 Point("second", {{"GroupID", "1"}, {"IndexInGroup", "1"}}) +
                 Point("first", {{"GroupID", "1"}, {"IndexInGroup", "0"}}) + Point("noGroup", {{"GroupID", "17"}}),
             groups);
  const auto& list = world.SoundCommander->MicrofGroups;
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0]->GroupName, "Все");
  EXPECT_TRUE(list[0]->Visible);
  EXPECT_EQ(list[0]->GroupType, 1);
  EXPECT_EQ(list[1]->ParentBody, world.WBodyes[1].get());
  // Wall -1 means the facade group has its building but no particular wall.
  EXPECT_EQ(list[1]->ParentWall, nullptr);
  EXPECT_EQ(list[2]->GroupName, "Этаж");
  EXPECT_EQ(list[2]->ParentGroup, list[1]);
  EXPECT_EQ(list[2]->ParentWall, world.WBodyes[1]->Walls[2].get());
  // "inLost" named position 2, now "Этаж": groups after a skipped one shift as the file is read.
  EXPECT_EQ(list[1]->Items, (std::vector<TWorldBasis*>{Named(world, "first"), Named(world, "second")}));
  TMicrofObj* noGroup = Named(world, "noGroup");
  // No group 17 exists, so the point falls back to the root and its stored number is corrected to
  // 0.
  EXPECT_EQ(noGroup->GroupID, 0);
  EXPECT_EQ(list[0]->Items.back(), noGroup);
}

TEST_F(MicrofElements, PointGroupsWithTheirFacadesRoundTrip) {
  TWorld world;
  Build(world);
  // The point lies in the bedroom, but its room is not set before the first save. The reading has
  // to find it from the coordinates.
  TMicrofObj* mic = interiortest::AddMicrof(world, MakeXYZ(15, 15, 1));
  mic->Name = "Спальня 'угловая'";
  mic->Comment = "окно 'на север'";
  // 2 is the storey group, the last one Build lists.
  world.SoundCommander->Microfs.back()->GroupID = 2;
  const std::string first = DocumentText(world);
  EXPECT_NE(first.find("<Name>Спальня 'угловая'</Name>"), std::string::npos);
  // The two texts are written differently: apostrophes stay in the name but turn into double
  // quotes in the comment.
  EXPECT_NE(first.find("<Comment>окно \"на север\"</Comment>"), std::string::npos);
  TWorld back;
  ASSERT_EQ(ReadText(back, ElementsOf(first)), TWorldReadStatus::Ok);
  const auto& groups = back.SoundCommander->MicrofGroups;
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[1]->GroupName, "Фасад 'А'");
  EXPECT_EQ(groups[1]->ParentBody, back.WBodyes[1].get());
  EXPECT_EQ(groups[1]->ParentWall, back.WBodyes[1]->Walls[1].get());
  EXPECT_EQ(groups[2]->ParentGroup, groups[1]);
  ASSERT_EQ(back.SoundCommander->Microfs.size(), 1u);
  EXPECT_EQ(back.SoundCommander->Microfs[0]->ParentRoom, back.WBodyes[1]->Floors[0]->Rooms[0].get());
  const std::string second = DocumentText(back);
  // The groups already match after one round. The points are compared one round later, because the
  // first text lacks the room found at reading.
  EXPECT_EQ(SectionOf(second, "MicrofsGroups"), SectionOf(first, "MicrofsGroups"));
  // The point written first without its room has found it at the reading.
  EXPECT_NE(SectionOf(second, "Microfs").find("<ParentRoom>0</ParentRoom>"), std::string::npos);
  TWorld again;
  ASSERT_EQ(ReadText(again, ElementsOf(second), "again.hgw"), TWorldReadStatus::Ok);
  EXPECT_EQ(SectionOf(DocumentText(again), "Microfs"), SectionOf(second, "Microfs"));
}

TEST_F(MicrofElements, PlanPointsTakeTheLevelsOfTheirKinds) {
  TWorld world;
  auto& kinds = world.SoundCommander->MicrofTips;
  // The built-in kinds are replaced by ten with telling names, so the level a point took can be
  // read from the name.
  kinds.clear();
  for (int tip = 1; tip <= 10; ++tip) {
    TNMicrofTips kind;
    kind.Tip = tip;
    kind.Name = "вид " + std::to_string(tip);
    kinds.push_back(kind);
  }
  platform::XmlDocument doc;
  // Point "a" has an outdoor kind below the range and "b" an indoor kind above it. The unknown
  // element between them must neither stop the reading nor count as a point.
  ASSERT_TRUE(doc.LoadBytes("<Microfs>" +
                            Element("Mic", {{"Name", "a"}, {"Tip", "0"}, {"FlatTip", "3"}, {"Coord", "1:2:3"},
                                            {"SurfaceG", "0.5"}, {"Barier", "0:30:0:1:2:3:4:5:6:7:8:"}}) +
                            "<Other/>" + Element("Mic", {{"Name", "b"}, {"Tip", "4"}, {"FlatTip", "40"}}) +
                            "</Microfs>"));
  TXMLReader reader(doc);
  // The reader is used without a file here, so the world it fills has to be set by hand before
  // loading.
  reader.CurWorld = &world;
  EXPECT_TRUE(reader.LoadMicrofsFromXML(doc.DocumentElement()));
  TMicrofObj* a = Named(world, "a");
  ASSERT_NE(a, nullptr);
  // Kind 0 does not exist and gives the first kind, while the valid indoor kind 3 is taken as it
  // is.
  EXPECT_EQ(a->PDUTerr.Name, "вид 1");
  EXPECT_EQ(a->PDUFlat.Name, "вид 3");
  EXPECT_DOUBLE_EQ(a->TerrainG, 0.5);
  EXPECT_TRUE(a->Visible);
  // The second number of the barrier text is the maximum level; the bands start with the third, so
  // band 0 is 0 and band 1 is 1.
  EXPECT_DOUBLE_EQ(a->Barier.MaxLa, 30);
  EXPECT_DOUBLE_EQ(a->Barier.Okt[1], 1);
  EXPECT_DOUBLE_EQ(a->Barier.Okt[0], 0);
  TMicrofObj* b = Named(world, "b");
  EXPECT_EQ(b->PDUTerr.Name, "вид 4");
  // Kind 40 is out of range and gives kind 9 as long as the list is long enough to have it.
  EXPECT_EQ(b->PDUFlat.Name, "вид 9");
  EXPECT_EQ(world.SoundCommander->MicrofGroups.front()->Items.size(), 2u);

  // With three kinds left there is no ninth, so the indoor fallback for kind 0 becomes the last
  // one, kind 3. The point is added to the same world under a name of its own.
  kinds.resize(3);
  ASSERT_TRUE(doc.LoadBytes("<Microfs>" + Element("Mic", {{"Name", "c"}, {"FlatTip", "0"}}) + "</Microfs>"));
  reader.LoadMicrofsFromXML(doc.DocumentElement());
  EXPECT_EQ(Named(world, "c")->PDUFlat.Name, "вид 3");
}

}  // namespace
