/*
 * Checks how sound sources pass between a world in memory and the text of a project document. One
 * group of tests writes a small base world as text, adds hand-written source elements to it, reads
 * the result into an empty world and looks at the links, groups, filled-in values and loss
 * messages that come out. The other group builds sources in memory, writes them, reads the text
 * back and compares. Source elements refer to bodies, storeys, rooms, polylines and polygons by
 * number, so the expected values depend on the order in which the fixture creates these objects.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/model/SoundsGroup.h"
#include "project/ProjectTestSupport.h"
#include "project/ReadWorldPreparation.h"
#include "world/bodies/InteriorFixtures.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"

namespace {

using projecttest::ElementsOf;
using projecttest::ProjectFileTest;
using projecttest::SectionOf;
using projecttest::Element;
using projecttest::Fields;

// A point source at (1, 2, 3) with the given elements added.
std::string PointSound(const std::string& name, const Fields& more = {}) {
  // Kind 0 goes with coordinates written as "x:y:z;". The line and area sources of the tests
  // (kinds 1 and 2) carry the number of a polyline or polygon in Geometry instead.
  Fields fields = {{"Name", name}, {"GeomTip", "0"}, {"Geometry", "1.000:2.000:3.000;"}};
  // Extra fields are appended, not merged: one that repeats Name, GeomTip or Geometry would put a
  // second element of that name into the source.
  fields.insert(fields.end(), more.begin(), more.end());
  return Element("Sound", fields);
}

// The world the sources of the tests stand in: the relief (body 0), a building of one storey with
// two rooms (body 1), a screen body (body 2) with a route polyline on it, and source groups of
// the territory (1) and of rooms (2) under the root.
class SoundElements : public ProjectFileTest {
 protected:
  // The order of creation is what the tests rely on: ParentBody 0, 1 and 2 mean relief, building
  // and screen, and ParentRoom 0 and 1 mean the two rooms below. Adding a body or room in between
  // shifts these numbers and breaks expectations far from here.
  void Build(TWorld& world) {
    world.Name = "Квартал";
    world.MakeDefaultsCurrent();
    world.AddBody(bodytest::MakeReliefGrid(2, 2, 100, bodytest::Flat), false);
    TBody* building = bodytest::AddBuilding(world, 10, 10, 30, 20, 0, 3);
    TFloor* floor = interiortest::AddPlainFloor(*building, interiortest::Rect(10, 10, 30, 20), 0, 3);
    // The two rooms share the side x = 20, which lets a composite source at (20, 15, 1) stand
    // between them.
    interiortest::AddRoom(*floor, interiortest::Rect(10, 10, 20, 20), "Цех");
    interiortest::AddRoom(*floor, interiortest::Rect(20, 10, 30, 20), "Склад");
    TBody* screen = bodytest::AddBuilding(world, 50, 0, 51, 40, 0, 3);
    screen->BodyTip = kBodyScreen;
    auto route = std::make_unique<TPolyLineBody>();
    route->ParentWorld = &world;
    route->AddPoints({MakeXYZ(40, 0, 0), MakeXYZ(40, 40, 0)});
    // The route and the screen are linked both ways, and the raw pointer is stored before the move
    // two lines below: after std::move the local pointer is null, while the object itself lives on
    // in the world's list.
    route->ParentBody = screen;
    screen->LinkedPLBodyes.push_back(route.get());
    world.WPolyLineBodyes.push_back(std::move(route));
    // The only polygon of the world, so an area source reaches it with Geometry "0".
    auto area = std::make_unique<TPolygonBody>();
    area->ParentWorld = &world;
    area->PLGBodyTip = kPolygonSoundSurface;
    area->ReplaceMesh({TSimpleTr{{MakeXYZ(60, 60, 0), MakeXYZ(70, 60, 0), MakeXYZ(60, 70, 0)}}});
    world.WPolygonBodyes.push_back(std::move(area));
    // The first group is the root that the world already has. Its two children follow it in
    // SoundsGroups as numbers 1 and 2, the values that GroupID takes in the tests.
    TSoundsGroup* root = world.SoundCommander->SoundsGroups.front();
    root->NewChildGroup("Территория")->GroupType = kSoundsGroupTerritory;
    root->NewChildGroup("Помещения")->GroupType = kSoundsGroupInRooms;
    // The tests reach this entry through a stored list number of 1.
    world.SoundCommander->SourcesList.AddSource("Справочник", 0);
  }

  // Reads the base world with these sources added to "Sounds".
  TWorldReadStatus ReadSounds(TWorld& world, const std::string& sounds, const std::string& complex = {}) {
    // The base world serves only to produce text and is destroyed on return. Whatever the caller's
    // world holds afterwards came through the reader, so pointers have to be compared with objects
    // of that world, not with those made in Build.
    TWorld base;
    Build(base);
    std::string elements = ElementsOf(DocumentText(base)) + "<Sounds>" + sounds + "</Sounds>";
    // The section for composite sources appears only when a test supplies one, so the other tests
    // read a document to which none was added.
    if (!complex.empty()) elements += "<ComplexSounds>" + complex + "</ComplexSounds>";
    return ReadText(world, elements);
  }

  // Returns the first source of that name, or null when it was not read. The world keeps
  // ownership, so the pointer is good only as long as the world holds the source.
  static TSoundObj* Named(TWorld& world, const std::string& name) {
    for (const auto& snd : world.SoundCommander->Sounds)
      if (snd->Name == name) return snd.get();
    return nullptr;
  }

  // Looks only at the first storey of the building, body 1. The number is not checked and must be
  // 0 or 1 for the world that Build makes.
  static TRoom* RoomOf(TWorld& world, int room) { return world.WBodyes[1]->Floors[0]->Rooms[static_cast<std::size_t>(room)].get(); }
};

// Stored numbers 7, 3 and 12 become 0, 1 and 2: the place in the document decides, not the Index
// element. The stored Disabled of "a" is dropped as well, so the source comes in enabled.
TEST_F(SoundElements, SourcesAreNumberedInReadingOrderAndEnabled) {
  TWorld world;
  ReadSounds(world, PointSound("a", {{"Index", "7"}, {"Disabled", "-1"}}) + PointSound("b", {{"Index", "3"}}) +
                        PointSound("c", {{"Index", "12"}}));
  const auto& sounds = world.SoundCommander->Sounds;
  ASSERT_EQ(sounds.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(sounds[static_cast<std::size_t>(i)]->Index, i);
    EXPECT_FALSE(sounds[static_cast<std::size_t>(i)]->Disabled);
  }
}

// Covers the ways to a group. Identifier 1 is taken as stored; 5 names no group among the three,
// so that source stays in the root with identifier 0; a stored 0 lets the situation choose, which
// gives the territory group outdoors and the room group for a source with a room.
TEST_F(SoundElements, GroupsByTheStoredIdentifierOrBySituation) {
  TWorld world;
  ReadSounds(world,
             PointSound("stored", {{"GroupID", "1"}, {"IndexInGroup", "0"}}) +
                 PointSound("appended", {{"GroupID", "1"}}) + PointSound("beyond", {{"GroupID", "5"}}) +
                 PointSound("outdoors", {{"GroupID", "0"}}) +
                 Element("Sound", {{"Name", "inRoom"}, {"GeomTip", "0"}, {"Geometry", "15:15:1;"}, {"GroupID", "0"},
                                   {"ParentBody", "1"}, {"ParentFloor", "0"}, {"ParentRoom", "0"}}));
  const auto& groups = world.SoundCommander->SoundsGroups;
  ASSERT_EQ(groups.size(), 3u);
  TSoundObj* beyond = Named(world, "beyond");
  ASSERT_NE(beyond, nullptr);
  EXPECT_EQ(beyond->GroupID, 0);
  EXPECT_EQ(beyond->GetSoundsGroup(), groups[0]);
  // The order inside the group is checked too: "outdoors", placed by situation, comes after the
  // two sources that named the group themselves.
  EXPECT_EQ(groups[1]->Sounds, (std::vector<TSoundObj*>{Named(world, "stored"), Named(world, "appended"),
                                                        Named(world, "outdoors")}));
  // "appended" has no stored place and lands behind "stored", which asked for place 0.
  EXPECT_EQ(Named(world, "appended")->IndexInGroup, 1);
  TSoundObj* inRoom = Named(world, "inRoom");
  EXPECT_EQ(inRoom->ParentRoom, RoomOf(world, 0));
  EXPECT_EQ(groups[2]->Sounds, std::vector<TSoundObj*>{inRoom});
}

// Links are resolved step by step, and a step that fails costs only itself and what hangs on it.
// Room 7 does not exist, yet "badRoom" keeps its building and storey; body 9 does not exist, so
// that source loses its body and the KeepParentBody mark with it.
TEST_F(SoundElements, BodyStoreyAndRoomLinks) {
  TWorld world;
  // Flags are stored as -1 for true, as the KeepParentBody checks below show.
  ReadSounds(world,
             PointSound("point0", {{"ParentBody", "0"}, {"KeepParentBody", "-1"}}) +
                 Element("Sound", {{"Name", "area"}, {"GeomTip", "2"}, {"Geometry", "0"}, {"ParentBody", "0"},
                                   {"KeepParentBody", "-1"}}) +
                 PointSound("onScreen", {{"ParentBody", "2"}, {"KeepParentBody", "-1"}, {"ParentFloor", "0"}}) +
                 PointSound("beyondBodies", {{"ParentBody", "9"}, {"KeepParentBody", "-1"}}) +
                 PointSound("badRoom", {{"ParentBody", "1"}, {"ParentFloor", "0"}, {"ParentRoom", "7"}}));
  TSoundObj* point0 = Named(world, "point0");
  TSoundObj* area = Named(world, "area");
  ASSERT_NE(area, nullptr);
  // The relief may be the parent of an area source but not of a point source: both name body 0
  // with the same flag, and only the area keeps the link.
  EXPECT_EQ(area->ParentBody, world.WBodyes[0].get());
  EXPECT_TRUE(area->KeepParentBody);
  EXPECT_EQ(point0->ParentBody, nullptr);
  EXPECT_FALSE(point0->KeepParentBody);
  TSoundObj* onScreen = Named(world, "onScreen");
  EXPECT_EQ(onScreen->ParentBody, world.WBodyes[2].get());
  EXPECT_TRUE(onScreen->KeepParentBody);
  // The screen was built without storeys, so storey 0 finds nothing, while the link to the body
  // itself stays.
  EXPECT_EQ(onScreen->ParentFloor, nullptr);
  // The link has a second side: the body lists its sources. Comparing the whole vector also shows
  // that no other source was attached to the screen.
  EXPECT_EQ(world.WBodyes[2]->LinkedSounds, std::vector<TSoundObj*>{onScreen});
  EXPECT_EQ(Named(world, "beyondBodies")->ParentBody, nullptr);
  EXPECT_FALSE(Named(world, "beyondBodies")->KeepParentBody);
  TSoundObj* badRoom = Named(world, "badRoom");
  EXPECT_EQ(badRoom->ParentFloor, world.WBodyes[1]->Floors[0].get());
  EXPECT_EQ(badRoom->ParentRoom, nullptr);
  EXPECT_EQ(world.WBodyes[1]->LinkedSounds, std::vector<TSoundObj*>{badRoom});
}

// Both sources fail for want of geometry: the line names polyline 5 where only number 0 exists,
// and the point has two coordinates instead of three. Each is left out with a message of its own,
// the status falls to Partial, and the source after them is still read and takes place 0.
TEST_F(SoundElements, ALostGeometryIsReportedAndTheNextSourceRead) {
  TWorld world;
  EXPECT_EQ(ReadSounds(world, Element("Sound", {{"Name", "Линия"}, {"GeomTip", "1"}, {"Geometry", "5"}}) +
                                  Element("Sound", {{"Name", "Точка"}, {"GeomTip", "0"}, {"Geometry", "1:2;"}}) +
                                  PointSound("next")),
            TWorldReadStatus::Partial);
  ASSERT_EQ(world.SoundCommander->Sounds.size(), 1u);
  EXPECT_EQ(world.SoundCommander->Sounds[0]->Name, "next");
  ASSERT_EQ(Messages().size(), 2u);
  EXPECT_EQ(Messages()[0], "Не удалось загрузить источник шума: Линия\n\rПричина: потеряна геометрия источника!");
}

// The element names no ParentBody. Polyline 0 is the route linked to the screen, so the source
// gets body 2 as its parent and is entered in that body's list. The stored isMaxFromNearestPoint
// of 0 does not hold for this flow either: it ends up true.
TEST_F(SoundElements, ATrafficFlowWithoutItsBodyTakesTheBodyOfItsRoute) {
  TWorld world;
  ReadSounds(world, Element("Sound", {{"Name", "Улица"}, {"GeomTip", "1"}, {"Geometry", "0"}, {"SoundTip", "7"},
                                      {"isMaxFromNearestPoint", "0"}}));
  TSoundObj* street = Named(world, "Улица");
  ASSERT_NE(street, nullptr);
  EXPECT_EQ(street->ParentBody, world.WBodyes[2].get());
  EXPECT_EQ(world.WBodyes[2]->LinkedSounds, std::vector<TSoundObj*>{street});
  EXPECT_TRUE(street->InitialData.isMaxFromNearestPoint);
}

// Room 9 does not exist. Wall 0 is then dropped too, as a wall number has meaning only within a
// room, and no inner point (ComplexMicrof) is created; the source itself is still read.
TEST_F(SoundElements, ACompositeSourceWithoutItsRoomIsAnOutdoorSource) {
  TWorld world;
  ReadSounds(world, {}, Element("Sound", {{"Name", "Окно"}, {"GeomTip", "0"}, {"Geometry", "15:10:1;"},
                                          {"isComplexSound", "-1"}, {"ParentBody", "1"}, {"ParentFloor", "0"},
                                          {"ParentRoom", "9"}, {"ParentRoomWall", "0"}}));
  TSoundObj* window = Named(world, "Окно");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->ParentRoom, nullptr);
  EXPECT_EQ(window->ParentRoomWall, nullptr);
  EXPECT_EQ(window->ComplexMicrof, nullptr);
}

// Goes the whole way round: a source between two rooms is set up in memory, its text is inspected,
// and the text is read into a second world whose links must lead to that world's own rooms.
TEST_F(SoundElements, CompositeLinksAndTheSectionsTheyAreWrittenIn) {
  TWorld world;
  Build(world);
  TRoom* shop = world.WBodyes[1]->Floors[0]->Rooms[0].get();
  TRoom* store = world.WBodyes[1]->Floors[0]->Rooms[1].get();
  TSoundObj* between = interiortest::AddComplexSound(world, *shop, MakeXYZ(20, 15, 1));
  between->Name = "Дверь";
  // Parent and complex side are different rooms here, so a mix-up of the two would show: the
  // parent is room 0 and the other side is room 1.
  between->ComplexRoom = store;
  between->ParentBody = world.WBodyes[1].get();
  between->ParentFloor = world.WBodyes[1]->Floors[0].get();
  // The wall is picked by its ends, (20, 10) to (20, 20), which is the side shared with the other
  // room.
  between->ParentRoomWall = interiortest::WallAlong(*shop, MakeXYZ(20, 10, 0), MakeXYZ(20, 20, 0));
  // The upper slab is set besides the side wall so that its number is written too; it must come
  // out as 2.
  between->ParentRoomFloorWall = shop->RoomUpWall.get();
  // One metre beyond the shared wall, on the side of the second room.
  between->ComplexPoint = MakeXYZ(21, 15, 1);
  const std::string text = DocumentText(world);
  // A composite source is written only to ComplexSounds, which leaves the ordinary section as an
  // empty element.
  EXPECT_NE(text.find("<Sounds />"), std::string::npos) << "every source is composite";
  const std::string complex = SectionOf(text, "ComplexSounds");
  // Objects are written as their numbers: body 1, storey 0, room 1. The gaps, which the test
  // leaves unset, are written as -1.
  for (const char* element : {"<ComplexBody>1</ComplexBody>", "<ComplexFloor>0</ComplexFloor>",
                              "<ComplexRoom>1</ComplexRoom>", "<ParentRoomFloorWall>2</ParentRoomFloorWall>",
                              "<ParentFloorGap>-1</ParentFloorGap>", "<ParentGap>-1</ParentGap>"})
    EXPECT_NE(complex.find(element), std::string::npos) << element;

  TWorld back;
  // Only a failed read stops the test here; Partial is accepted, since the links are what is being
  // checked.
  ASSERT_NE(ReadText(back, ElementsOf(text)), TWorldReadStatus::Failed);
  ASSERT_EQ(back.SoundCommander->Sounds.size(), 1u);
  const TSoundObj& read = *back.SoundCommander->Sounds[0];
  TRoom* readShop = back.WBodyes[1]->Floors[0]->Rooms[0].get();
  TRoom* readStore = back.WBodyes[1]->Floors[0]->Rooms[1].get();
  EXPECT_EQ(read.ParentRoom, readShop);
  EXPECT_EQ(read.ComplexRoom, readStore);
  EXPECT_EQ(read.ParentRoomFloorWall, readShop->RoomUpWall.get());
  // Asserted before use, because the following lines go through this pointer. The point is created
  // by the reader and refers back to its source.
  ASSERT_NE(read.ComplexMicrof, nullptr);
  EXPECT_EQ(read.ComplexMicrof->ComplexSound, &read);
  EXPECT_EQ(read.ComplexMicrof->ParentRoom, readShop);
  EXPECT_EQ(read.ComplexMicrof->Name, read.Name) << "the point, not stored, is shown under its source's name";
}

TEST_F(SoundElements, ACompositeSourceMeasuresItsHeightAboveTheGroundInTheOpeningsPreparation) {
  // The file keeps no height above the ground; the opening's preparation measures it, as the
  // source measured it when it was made, so that the read world calculates as the one written.
  TWorld world;
  // The source lies at y = 9.9, a little outside the building side at y = 10, and 1.25 high, which
  // is also the height expected above the flat relief.
  ReadSounds(world, {}, Element("Sound", {{"Name", "Окно"}, {"GeomTip", "0"}, {"Geometry", "15:9.9:1.25;"},
                                          {"isComplexSound", "-1"}, {"ParentBody", "1"}, {"ParentFloor", "0"},
                                          {"ParentRoom", "0"}}));
  const TSoundObj* window = Named(world, "Окно");
  ASSERT_NE(window, nullptr);
  // The value must be copied before the preparation runs: the same object is updated in place, so
  // a later look would no longer show what the reader had left.
  const double read = window->HeightToGround;
  PrepareReadWorld(world, TReadSource::ProjectFile);
  EXPECT_NEAR(window->HeightToGround, 1.25, 1e-9);
  EXPECT_NE(read, window->HeightToGround) << "the reader only reads";
}

// The upper slab is written as 2 in the round trip above; 3 matches no slab, so the link stays
// null. Gap 0 of a slab that was not found cannot be resolved either.
TEST_F(SoundElements, ASlabNumberOtherThanFloorOrCeilingIsNoSlab) {
  TWorld world;
  ReadSounds(world, {}, Element("Sound", {{"Name", "Люк"}, {"GeomTip", "0"}, {"Geometry", "15:15:0;"},
                                          {"isComplexSound", "-1"}, {"ParentBody", "1"}, {"ParentFloor", "0"},
                                          {"ParentRoom", "0"}, {"ParentRoomFloorWall", "3"},
                                          {"ParentFloorGap", "0"}}));
  TSoundObj* hatch = Named(world, "Люк");
  ASSERT_NE(hatch, nullptr);
  EXPECT_EQ(hatch->ParentRoomFloorWall, nullptr);
  EXPECT_EQ(hatch->ParentFloorGap, nullptr);
}

// ---- Initial data ----------------------------------------------------------------------------

TEST_F(SoundElements, InitialDataTheReaderCompletes) {
  TWorld world;
  // The scales differ in length: eight numbers, ten numbers, and nine followed by a tail that is
  // no number. Only the last is accepted; the first two leave the scale at its initial value and
  // do not fill it in part.
  ReadSounds(world,
             PointSound("old", {{"Directivity", "<Name>Решётка</Name><AngVal><Angle>90</Angle><Val>3</Val></AngVal>"},
                                {"KorrScale", "1;2;3;4;5;6;7;8;"},
                                {"KorrScaleSListIDX", "40"}}) +
                 PointSound("ten", {{"KorrScale", "1;2;3;4;5;6;7;8;9;10;"}, {"KorrScaleSListIDX", "1"},
                                    {"SourceProps", "<SListIDX>1</SListIDX><SSListIDX>0</SSListIDX>"}}) +
                 PointSound("nine", {{"KorrScale", "1;2;3;4;5;6;7;8;9;x"}}));
  const TInitialSoundVals& old = Named(world, "old")->InitialData;
  ASSERT_EQ(old.OktavDirectivity.Directions.size(), 1u);
  EXPECT_EQ(old.OktavDirectivity.Name, "Решётка");
  EXPECT_DOUBLE_EQ(old.OktavDirectivity.Directions[0].Angle, 90);
  // The diagram stores one value for the angle, and the reader spreads it over all bands, so each
  // of them is 3.
  for (double band : old.OktavDirectivity.Directions[0].Val) EXPECT_DOUBLE_EQ(band, 3);
  EXPECT_EQ(old.KorrScale.Scale, TOktavArray{});
  // List number 40 does not leave the link empty but falls back to the first item, while number 1
  // in the next source finds the entry added in Build.
  EXPECT_EQ(old.KorrScale.Source.SourceObj, world.SoundCommander->SourcesList.Item(0));
  const TInitialSoundVals& ten = Named(world, "ten")->InitialData;
  EXPECT_EQ(ten.KorrScale.Scale, TOktavArray{});
  ASSERT_NE(ten.KorrScale.Source.SourceObj, nullptr);
  EXPECT_EQ(ten.KorrScale.Source.SourceObj->SourceName, "Справочник");
  ASSERT_NE(ten.SourceProps.SourceObj, nullptr);
  EXPECT_EQ(ten.SourceProps.SourceObj->SourceName, "Справочник");
  // The ninth band is the last of the nine numbers, so the value 9 shows that the trailing "x" did
  // not spoil or shift the scale.
  EXPECT_DOUBLE_EQ(Named(world, "nine")->InitialData.KorrScale.Scale[8], 9);
}

// Returns the inner markup of a Road element with RoadTip 2 in front. Values go in as they are,
// without escaping, so they must not contain markup characters.
std::string Railway(const Fields& fields) {
  Fields road = {{"RoadTip", "2"}};
  road.insert(road.end(), fields.begin(), fields.end());
  std::string roadText;
  for (const auto& [name, value] : road) roadText += "<" + name + ">" + value + "</" + name + ">";
  return roadText;
}

// A train length of zero or below counts as not given and is replaced by the default of its kind:
// 0 gives 1200 and 500, -1 gives 200, -5 gives 250. A positive length such as 700 is kept.
TEST_F(SoundElements, TransportBlocksAndTheirDefaults) {
  TWorld world;
  // The road text is nested markup inside the source, and Geometry 0 is the route polyline of the
  // base world.
  const auto flow = [](const std::string& name, const std::string& road) {
    return Element("Sound", {{"Name", name}, {"GeomTip", "1"}, {"Geometry", "0"}, {"SoundTip", "7"}, {"Road", road}});
  };
  ReadSounds(world, flow("rail", Railway({{"GruzRailLen", "0"}, {"PassRailLen", "0"}, {"PrigRailLen", "-1"},
                                          {"SpeedRailLen", "-5"}})) +
                        flow("rail2", Railway({{"GruzRailLen", "700"}})) +
                        flow("handbook", "<RoadTip>0</RoadTip><MethodTip>0</MethodTip><SurfaceTip>2</SurfaceTip>") +
                        flow("sp", "<RoadTip>0</RoadTip><MethodTip>1</MethodTip><SurfaceTip>2</SurfaceTip>") +
                        flow("odm", "<RoadTip>0</RoadTip><useODM>-1</useODM>") +
                        flow("width", "<RoadTip>3</RoadTip><RoadWidth>7.5</RoadWidth>"));
  const TNRoad& rail = Named(world, "rail")->InitialData.Road;
  EXPECT_EQ(rail.GruzRailLen, 1200);
  EXPECT_EQ(rail.PassRailLen, 500);
  EXPECT_EQ(rail.PrigRailLen, 200);
  EXPECT_EQ(rail.SpeedRailLen, 250);
  EXPECT_EQ(Named(world, "rail2")->InitialData.Road.GruzRailLen, 700);
  // The same stored SurfaceTip 2 is reset to 0 under MethodTip 0 and kept under MethodTip 1, so
  // the method has to be known before the surface is settled.
  EXPECT_EQ(Named(world, "handbook")->InitialData.Road.SurfaceTip, 0);
  EXPECT_EQ(Named(world, "sp")->InitialData.Road.SurfaceTip, 2);
  // This source stores no MethodTip; the useODM flag alone leads to method 1.
  EXPECT_EQ(Named(world, "odm")->InitialData.Road.MethodTip, 1);
  // The width is stored with the road but ends up in the line geometry, as its Gabarit.
  EXPECT_DOUBLE_EQ(Named(world, "width")->LineGeometry()->Gabarit, 7.5);
}

// A number the program cannot hold (not finite, beyond 32 bits, beyond the byte that keeps it)
// or a text that is no number at all is neither taken as 0 without a word nor cut down: it is
// named with its text and costs that value only, the value of its absent element filled in, where
// its element stands without it; where the element cannot (where a point is, what kind of
// geometry a source has), the element is left out and the message says so. The rest of the
// project is read.
TEST_F(SoundElements, ValuesNoFieldHoldsAreNamedAndCostOnlyWhatCannotStandWithoutThem) {
  const auto road = [](const std::string& lanes) {
    return Element("Sound", {{"Name", "Улица"}, {"GeomTip", "1"}, {"Geometry", "0"}, {"SoundTip", "7"},
                             {"Road", "<RoadTip>0</RoadTip><RowsCount>" + lanes + "</RowsCount>"}});
  };
  // The default coordinates are valid, so a case that changes another field fails for that field
  // alone.
  const auto point = [](const Fields& fields, const std::string& coord = "0:-50:1.5") {
    Fields all = {{"Name", "РТ 1"}, {"Coord", coord}};
    all.insert(all.end(), fields.begin(), fields.end());
    return "<Microfs>" + Element("Microf", all) + "</Microfs>";
  };
  // 256 is the first number above the range 0 to 255 that the message names.
  const std::string pointSoundOfKind256 =
      Element("Sound", {{"Name", "Насос"}, {"GeomTip", "256"}, {"Geometry", "1.000:2.000:3.000;"}});
  // Which list names the value: the element left out, or the value filled in.
  enum class TCost { Nothing, Value, Element };
  // One document to read and what it must cost. The entry is compared as a whole string, so a
  // change in the wording of a message has to be made here as well.
  struct Case {
    std::string label;
    std::string sounds;
    std::string points;
    TCost cost;
    std::string entry;
  };
  // Ends only the messages about a replaced value; a refused element has no default to report.
  const std::string kFilled = "; взято значение по умолчанию: 0";
  const std::string kPoint = "расчётная точка «РТ 1» (Microf)";
  const std::string kRoad = "источник шума «Улица» (Sound) / транспортный поток (Road): ";
  // A bad case contains one element with one bad value, as the loop expects exactly one loss. The
  // two good cases carry the flow, a point source and a calculation point together, to show that
  // unusual but legal spellings, such as a decimal comma or blanks around a number, cost nothing.
  const std::vector<Case> cases = {
      {"good values", road("4") + PointSound("Насос", {{"TerrainG", "0.5"}}), point({{"TerrainG", "0.5"}}),
       TCost::Nothing, ""},
      {"zeros, blanks, line breaks, a decimal comma and an empty value",
       road(" 4\n") + PointSound("Насос", {{"TerrainG", "0,0"}}),
       point({{"TerrainG", "\n 0\t"}, {"GroupID", ""}}, "0,5:-50: 0"), TCost::Nothing, ""},
      {"coordinate not a number", "", point({}, "nan:-50:1.5"), TCost::Element,
       kPoint + " не загружена: координаты (Coord) = «nan:-50:1.5» — это не конечное число"},
      {"coordinate beyond the largest real", "", point({}, "0:1e400:1.5"), TCost::Element,
       kPoint + " не загружена: координаты (Coord) = «0:1e400:1.5» — это не конечное число"},
      {"a word for a coordinate", "", point({}, "0:край:1.5"), TCost::Element,
       kPoint + " не загружена: координаты (Coord) = «0:край:1.5» — это не число"},
      {"a coordinate with a sign apart", "", point({}, "0:- 50:1.5"), TCost::Element,
       kPoint + " не загружена: координаты (Coord) = «0:- 50:1.5» — это не число"},
      {"geometry kind beyond its byte", pointSoundOfKind256, "", TCost::Element,
       "источник шума «Насос» (Sound) не загружен: вид геометрии (GeomTip) = «256» — целое число вне пределов от 0 "
       "до 255"},
      {"ground factor not a number", "", point({{"TerrainG", "NAN"}}), TCost::Value,
       kPoint + ": коэффициент поверхности земли (TerrainG) = «NAN» — это не конечное число" + kFilled},
      {"group beyond 32 bits", "", point({{"GroupID", "99999999999"}}), TCost::Value,
       kPoint + ": номер группы (GroupID) = «99999999999» — целое число вне пределов от -2147483648 до 2147483647" +
           kFilled},
      {"lanes beyond their byte", road("1000000000"), "", TCost::Value,
       kRoad + "число полос движения (RowsCount) = «1000000000» — целое число вне пределов от 0 до 255" + kFilled},
      {"source ground factor infinite", PointSound("Насос", {{"TerrainG", "-inf"}}), "", TCost::Value,
       "источник шума «Насос» (Sound): коэффициент поверхности земли (TerrainG) = «-inf» — это не конечное число" +
           kFilled},
      {"a word for the ground factor", "", point({{"TerrainG", "половина"}}), TCost::Value,
       kPoint + ": коэффициент поверхности земли (TerrainG) = «половина» — это не число" + kFilled},
      {"a lone sign for the ground factor", "", point({{"TerrainG", "+"}}), TCost::Value,
       kPoint + ": коэффициент поверхности земли (TerrainG) = «+» — это не число" + kFilled},
      {"a fraction for the lanes", road("2.5"), "", TCost::Value,
       kRoad + "число полос движения (RowsCount) = «2.5» — это не целое число" + kFilled},
      {"doubled signs for the lanes", road("+-2"), "", TCost::Value,
       kRoad + "число полос движения (RowsCount) = «+-2» — это не целое число" + kFilled},
      {"a word for the group", "", point({{"GroupID", "нет"}}), TCost::Value,
       kPoint + ": номер группы (GroupID) = «нет» — это не целое число" + kFilled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A fresh pair of worlds for each case keeps the objects and counts of one case out of the
    // next.
    TWorld base;
    Build(base);
    TWorld world;
    // The text is put together here and not through ReadSounds, since the calculation points need
    // a section of their own after the sources.
    const TWorldReadStatus status =
        ReadText(world, ElementsOf(DocumentText(base)) + "<Sounds>" + c.sounds + "</Sounds>" + c.points);
    if (c.cost == TCost::Nothing) {
      EXPECT_EQ(status, TWorldReadStatus::Ok);
      EXPECT_TRUE(lastLosses.Empty());
      // Both spellings of the good cases, "4" and " 4" with a line break, must give 4 lanes.
      EXPECT_EQ(Named(world, "Улица")->InitialData.Road.RowsCount, 4);
      EXPECT_EQ(world.SoundCommander->Microfs.size(), 1u);
      continue;
    }
    EXPECT_EQ(status, TWorldReadStatus::Partial);
    // A replaced value counts as one loss, just like an element left out.
    EXPECT_EQ(lastDropped, 1);
    const std::vector<std::string> named{c.entry};
    // The entry must stand in the list that fits its cost, and the other list must be empty, so
    // that a loss is not reported twice or under the wrong heading.
    EXPECT_EQ(c.cost == TCost::Element ? lastLosses.refused : lastLosses.replaced, named);
    EXPECT_TRUE((c.cost == TCost::Element ? lastLosses.replaced : lastLosses.refused).empty());
    // A replaced value leaves its element in the world, a refused element does not. For the lanes
    // case this means one source and no points; for a bad coordinate, no sources and no points.
    const std::size_t stands = c.cost == TCost::Value ? 1 : 0;
    EXPECT_EQ(world.SoundCommander->Sounds.size(), c.sounds.empty() ? 0 : stands);
    EXPECT_EQ(world.SoundCommander->Microfs.size(), c.points.empty() ? 0 : stands);
  }
}

// The same duct elements are put into three sources. The fan (SoundTip 1) and the sound channel
// keep them, while the measured source, also SoundTip 0 but without isSoundChannel, reads none.
TEST_F(SoundElements, DuctListsInDocumentOrderOnlyForVentilationAndSoundChannels) {
  // The kinds are interleaved on purpose: each goes to a list of its own, yet within a list the
  // document order a, b, c must survive the other elements in between.
  const std::string ducts = "<Vozduhovod><Name>a</Name><L>1</L></Vozduhovod><Vent><VentName>В1</VentName></Vent>"
                            "<Glushitel><Name>g1</Name></Glushitel><Vozduhovod><Name>b</Name></Vozduhovod>"
                            "<Povorot><Name>p</Name></Povorot><Glushitel><Name>g2</Name></Glushitel>"
                            "<Vozduhovod><Name>c</Name></Vozduhovod>";
  TWorld vent;
  std::string fan = PointSound("fan", {{"SoundTip", "1"}});
  // The closing tag "</Sound>" has 8 characters, so the ducts are inserted just before it and
  // become children of the source.
  fan.insert(fan.size() - 8, ducts);
  std::string measured = PointSound("measured", {{"SoundTip", "0"}});
  measured.insert(measured.size() - 8, ducts);
  std::string channel = PointSound("channel", {{"SoundTip", "0"}, {"isSoundChannel", "-1"}});
  channel.insert(channel.size() - 8, ducts);
  ReadSounds(vent, fan + measured + channel);
  const TNVent& fanVent = Named(vent, "fan")->InitialData.Vent;
  ASSERT_EQ(fanVent.Vozduhovod.size(), 3u);
  EXPECT_EQ(fanVent.Vozduhovod[0].Name, "a");
  EXPECT_EQ(fanVent.Vozduhovod[1].Name, "b");
  EXPECT_EQ(fanVent.Vozduhovod[2].Name, "c");
  ASSERT_EQ(fanVent.Glushitel.size(), 2u);
  EXPECT_EQ(fanVent.Glushitel[1].Name, "g2");
  EXPECT_EQ(fanVent.Povorot.size(), 1u);
  EXPECT_EQ(fanVent.VentName, "В1");
  const TNVent& measuredVent = Named(vent, "measured")->InitialData.Vent;
  EXPECT_TRUE(measuredVent.Vozduhovod.empty());
  EXPECT_TRUE(measuredVent.Glushitel.empty());
  EXPECT_EQ(Named(vent, "channel")->InitialData.Vent.Vozduhovod.size(), 3u);
}

// Values older writers lost: trolleybus and vessel types, the metro train length, the comment of
// a loss action and a diagram switched off.
TEST_F(SoundElements, ValuesOnceLostNowRoundTrip) {
  TWorld world;
  Build(world);
  // Hands back the new source so that the caller can set the one field that belongs to its kind of
  // road.
  const auto flow = [&](const std::string& name, int roadTip) {
    TSoundObj* snd = interiortest::AddPointSound(world, MakeXYZ(5, 5, 1));
    snd->Name = name;
    snd->InitialData.SoundTip = kSoundTipTransport;
    snd->InitialData.Road.RoadTip = roadTip;
    return snd;
  };
  flow("trolley", kRoadTipTrolleybus)->InitialData.Road.TrolleyTip = 2;
  flow("ship", kRoadTipVessels)->InitialData.Road.ShipTip = 7;
  flow("metro", kRoadTipOpenMetro)->InitialData.Road.MetroRailLen = 80;
  TSoundObj* fan = interiortest::AddPointSound(world, MakeXYZ(6, 6, 1));
  fan->Name = "fan";
  // The diagram is filled but switched off; its name and direction must still be written and read.
  fan->UseDirection = false;
  fan->InitialData.OktavDirectivity.Name = "Решётка 'Р1'";
  fan->InitialData.OktavDirectivity.AddDirection(45, 2.5);
  TLossAction action;
  action.Name = "Экран";
  action.Comment = "по проекту";
  action.use = true;
  fan->InitialData.LossActions = {action};
  TSoundObj* duct = interiortest::AddPointSound(world, MakeXYZ(7, 7, 1));
  duct->Name = "duct";
  duct->InitialData.SoundTip = kSoundTipVentilation;
  TNIzmenenie change;
  // Written as a whole number: 2.6 becomes 3 in the text, and 3 is what comes back, so this value
  // does not return unchanged.
  change.SechenieDo = 2.6;
  duct->InitialData.Vent.Izmenenie = {change};

  const std::string text = DocumentText(world);
  EXPECT_NE(text.find("<SechenieDo>3</SechenieDo>"), std::string::npos);
  TWorld back;
  ASSERT_EQ(ReadText(back, ElementsOf(text)), TWorldReadStatus::Ok);
  EXPECT_EQ(Named(back, "trolley")->InitialData.Road.TrolleyTip, 2);
  EXPECT_EQ(Named(back, "ship")->InitialData.Road.ShipTip, 7);
  EXPECT_EQ(Named(back, "metro")->InitialData.Road.MetroRailLen, 80);
  const TInitialSoundVals& readFan = Named(back, "fan")->InitialData;
  ASSERT_EQ(readFan.LossActions.size(), 1u);
  EXPECT_EQ(readFan.LossActions[0].Comment, "по проекту");
  EXPECT_TRUE(readFan.LossActions[0].use);
  ASSERT_EQ(readFan.OktavDirectivity.Directions.size(), 1u);
  // Single quotes in the name come back as double quotes, so the expected text differs from the
  // one set above.
  EXPECT_EQ(readFan.OktavDirectivity.Name, "Решётка \"Р1\"");
  EXPECT_DOUBLE_EQ(readFan.OktavDirectivity.Directions[0].Val[4], 2.5);
  ASSERT_EQ(Named(back, "duct")->InitialData.Vent.Izmenenie.size(), 1u);
  EXPECT_DOUBLE_EQ(Named(back, "duct")->InitialData.Vent.Izmenenie[0].SechenieDo, 3);

  // Older files keep the new source's values.
  TWorld older;
  // The flow has no train length in its text, so it keeps 25, the value a new source starts with.
  ReadSounds(older, Element("Sound", {{"Name", "m"}, {"GeomTip", "1"}, {"Geometry", "0"}, {"SoundTip", "7"},
                                      {"Road", "<RoadTip>6</RoadTip>"}}));
  EXPECT_EQ(Named(older, "m")->InitialData.Road.MetroRailLen, 25);
}

// The second and third texts are compared, not the first and second. The first pass may change a
// value, as quotes and rounding do in the test above; from then on, writing and reading again must
// change nothing.
TEST_F(SoundElements, SourcesWrittenAndReadAgainGiveTheSameText) {
  TWorld world;
  Build(world);
  TSoundObj* point = interiortest::AddPointSound(world, MakeXYZ(5, 5, 1));
  point->Name = "Компрессор";
  point->InitialData.SoundTip = 0;
  point->InitialData.AnySound.SSName = "Компрессор 'К-1'";
  point->InitialData.SoundVals.La = 80;
  TSoundObj* fan = interiortest::AddPointSound(world, MakeXYZ(15, 15, 1));
  fan->Name = "Вентилятор";
  fan->InitialData.SoundTip = kSoundTipVentilation;
  // Default records are enough here: each kind of duct element gets at least one entry, so each is
  // written and read. The air duct list has two, which also exercises repetition.
  fan->InitialData.Vent.Vozduhovod.resize(2);
  fan->InitialData.Vent.Povorot.resize(1);
  fan->InitialData.Vent.Izmenenie.resize(1);
  fan->InitialData.Vent.Otragenie.resize(1);
  fan->InitialData.Vent.Razvetvlenie.resize(1);
  fan->InitialData.Vent.Glushitel.resize(1);
  // Links one silencer to an entry of this world's own list, so that a link to a source of data
  // takes part in the comparison as well.
  fan->InitialData.Vent.Glushitel[0].Source.SourceObj = world.SoundCommander->SourcesList.Item(0);
  const std::string first = DocumentText(world);
  TWorld back;
  ASSERT_EQ(ReadText(back, ElementsOf(first)), TWorldReadStatus::Ok);
  const std::string second = DocumentText(back);
  TWorld again;
  ASSERT_EQ(ReadText(again, ElementsOf(second)), TWorldReadStatus::Ok);
  EXPECT_EQ(SectionOf(DocumentText(again), "Sounds"), SectionOf(second, "Sounds"));
  // Equal texts alone could also come from two empty sections; the count shows that both sources
  // survived the first read.
  EXPECT_EQ(back.SoundCommander->Sounds.size(), 2u);
}

}  // namespace
