// The object sections together: a world with every kind of object and link written, read and
// written again, the positions the file names kept when a body fails, and damaged files that
// never crash and leave a consistent world that saves and reads again.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/ObjectLists.h"
#include "factors/EMILib.h"
#include "factors/InsolationLib.h"
#include "noise/model/MicrofsGroup.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundsGroup.h"
#include "project/ProjectTestSupport.h"
#include "project/ReadWorldPreparation.h"
#include "world/bodies/BodiesGroup.h"
#include "world/bodies/InteriorFixtures.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"

namespace {

using projecttest::ElementsOf;
using projecttest::FirstDifference;
using projecttest::ProjectFileTest;
using projecttest::SectionOf;

// Every room of every body of the world.
std::set<const TRoom*> RoomsOf(const TWorld& world) {
  // Collected once as a set of addresses, so a room link can be checked without knowing which body
  // and floor it belongs to.
  std::set<const TRoom*> rooms;
  for (const auto& body : world.WBodyes)
    for (const auto& floor : body->Floors)
      for (const auto& room : floor->Rooms) rooms.insert(room.get());
  return rooms;
}

// Compares addresses and does not look into the item, so a link to an object that is gone is
// reported instead of followed. A null item is not found, as the lists hold no empty places.
template <typename T>
bool Holds(const std::vector<std::unique_ptr<T>>& list, const T* item) {
  return std::any_of(list.begin(), list.end(), [&](const auto& it) { return it.get() == item; });
}

// What a world read from any file must be: no empty places left, every link into the world, every
// group member listed once.
void ExpectConsistent(const TWorld& world, const std::string& context) {
  SCOPED_TRACE(context);
  // These checks come first and use ASSERT because the loops below dereference each entry. A
  // failure leaves this function only; the calling test goes on.
  for (const auto& body : world.WBodyes) ASSERT_NE(body, nullptr);
  for (const auto& line : world.WPolyLineBodyes) ASSERT_NE(line, nullptr);
  for (const auto& area : world.WPolygonBodyes) ASSERT_NE(area, nullptr);
  const std::set<const TRoom*> rooms = RoomsOf(world);
  // Shared by all groups, so insert also fails for a body listed twice in the same group.
  std::set<const TBody*> grouped;
  for (const TBodiesGroup* group : world.BodiesGroups)
    for (const TBody* body : group->Bodies) {
      EXPECT_TRUE(Holds(world.WBodyes, body));
      EXPECT_TRUE(grouped.insert(body).second) << "a body in two groups";
    }
  for (const auto& body : world.WBodyes) {
    // Body links are checked from both sides: the lists a body keeps here, and the parent each
    // line and area names below. An object without a parent is valid.
    for (const TPolyLineBody* line : body->LinkedPLBodyes) EXPECT_TRUE(Holds(world.WPolyLineBodyes, line));
    for (const TPolygonBody* area : body->LinkedPLGBodyes) EXPECT_TRUE(Holds(world.WPolygonBodyes, area));
    for (const TBody* linked : body->LinkedBodyes) EXPECT_TRUE(Holds(world.WBodyes, linked));
    if (body->ParentBody) EXPECT_TRUE(Holds(world.WBodyes, static_cast<const TBody*>(body->ParentBody)));
  }
  for (const auto& line : world.WPolyLineBodyes)
    if (line->ParentBody) EXPECT_TRUE(Holds(world.WBodyes, static_cast<const TBody*>(line->ParentBody)));
  for (const auto& area : world.WPolygonBodyes)
    if (area->ParentBody) EXPECT_TRUE(Holds(world.WBodyes, static_cast<const TBody*>(area->ParentBody)));
  const TSoundCommander& commander = *world.SoundCommander;
  // A multiset keeps repeats. A source in no group counts 0 and one in two groups counts 2, and
  // both fail the check for exactly 1.
  std::multiset<const TWorldBasis*> sourceMembers;
  for (const TSoundsGroup* group : commander.SoundsGroups)
    for (const TSoundObj* snd : group->Sounds) sourceMembers.insert(snd);
  for (const auto& snd : commander.Sounds) {
    if (snd->ParentBody) EXPECT_TRUE(Holds(world.WBodyes, static_cast<const TBody*>(snd->ParentBody)));
    if (snd->ParentRoom) EXPECT_TRUE(rooms.count(snd->ParentRoom));
    // A composite source joins two rooms, so its second room is checked like the first.
    if (snd->ComplexRoom) EXPECT_TRUE(rooms.count(snd->ComplexRoom));
    EXPECT_EQ(sourceMembers.count(snd.get()), 1u) << snd->Name;
  }
  // The opposite direction: bodies and rooms keep plain pointers to sources and points, and each
  // of them must still be owned by the commander.
  for (const auto& body : world.WBodyes) {
    for (const TSoundObj* snd : body->LinkedSounds) EXPECT_TRUE(Holds(commander.Sounds, snd));
    for (const TMicrofObj* mic : body->LinkedMicrofs) EXPECT_TRUE(Holds(commander.Microfs, mic));
  }
  for (const TRoom* room : rooms) {
    for (const TSoundObj* snd : room->Sounds) EXPECT_TRUE(Holds(commander.Sounds, snd));
    for (const TMicrofObj* mic : room->Microfs) EXPECT_TRUE(Holds(commander.Microfs, mic));
  }
  // Points follow the same rule as sources: each is a member of exactly one group, the root
  // included.
  std::multiset<const TWorldBasis*> pointMembers;
  for (const TMicrofsGroup* group : commander.MicrofGroups)
    for (const TWorldBasis* mic : group->Items) pointMembers.insert(mic);
  for (const auto& mic : commander.Microfs) {
    if (mic->ParentBody) EXPECT_TRUE(Holds(world.WBodyes, static_cast<const TBody*>(mic->ParentBody)));
    if (mic->ParentRoom) EXPECT_TRUE(rooms.count(mic->ParentRoom));
    EXPECT_EQ(pointMembers.count(mic.get()), 1u) << mic->Name;
  }
  for (int i = 0; i < world.SolarManager->DiagrammsCount(); ++i) {
    const TWorldBasis* window = world.SolarManager->GetDiagramm(i)->GapObj;
    // A diagram without a window stands free and has nothing to check. Otherwise the window must
    // be one of the gaps in the room walls of this very world.
    if (window == nullptr) continue;
    bool found = false;
    for (const TRoom* room : rooms)
      for (const auto& wall : room->RoomWalls)
        for (const auto& gap : wall->Gaps) found = found || gap.get() == window;
    EXPECT_TRUE(found);
  }
}

// A world with a relief, two grouped buildings with storeys and rooms, a screen with its axis, a
// free road axis, a forest area, topology, sources of several kinds, points in nested groups with a
// facade point, an insolation diagram, an antenna and an EMI point.
class ObjectSections : public ProjectFileTest {
 protected:
  static void Build(TWorld& world) {
    world.Name = "Квартал";
    world.MakeDefaultsCurrent();
    world.MakeInitialBodiesGroups();
    // With this switch on, opening the world also links bodies that touch, such as a building and
    // the relief under it.
    world.Params.CheckTopology = true;
    world.AddBody(bodytest::MakeReliefGrid(3, 3, 100, bodytest::Flat), false);
    TBody* house = bodytest::AddBuilding(world, 10, 10, 30, 20, 0, 6);
    house->Name = "Дом 1";
    // Two storeys of height 3, at 0 and 3, fill the house's height of 6. Each has a workshop at x
    // from 10 to 20 and a store at x from 20 to 30.
    for (int level = 0; level < 2; ++level) {
      TFloor* floor = interiortest::AddPlainFloor(*house, interiortest::Rect(10, 10, 30, 20), 3.0 * level, 3);
      interiortest::AddRoom(*floor, interiortest::Rect(10, 10, 20, 20), "Цех " + std::to_string(level));
      interiortest::AddRoom(*floor, interiortest::Rect(20, 10, 30, 20), "Склад " + std::to_string(level));
    }
    TRoom* shop = house->Floors[0]->Rooms[0].get();
    TSoundAbsorber chairs;
    chairs.Name = "Кресла";
    chairs.Count = 30;
    chairs.ASurface.fill(0.4);
    // The absorber refers to an entry of the world's own source list, so the reference has to be
    // found again when the file is read.
    chairs.Source.SourceObj = world.SoundCommander->SourcesList.Item(0);
    shop->SoundProps.Absorbers.push_back(chairs);
    TRoom* store = house->Floors[0]->Rooms[1].get();
    // Used twice: the diagram below is tied to it, and preparing the world creates composite
    // sources on it.
    TGap* window = shop->RoomWalls[0]->MakeGap(1.5, 1.2, 1, 0.9);
    TBody* school = bodytest::AddBuilding(world, 60, 10, 80, 30, 0, 9);
    school->Name = "Школа";
    TBody* screen = bodytest::AddBuilding(world, 40, 40, 41, 80, 0, 3);
    screen->BodyTip = kBodyScreen;
    // A plain link between two buildings, without parent and child, to be found again after
    // reading.
    house->AddToLinkedBodyes(school);

    auto axis = std::make_unique<TPolyLineBody>();
    axis->ParentWorld = &world;
    axis->PLBodyTip = kPolyLineScreen;
    // The axis runs along the middle of the screen, x = 40.5 between 40 and 41.
    axis->AddPoints({MakeXYZ(40.5, 40, 0), MakeXYZ(40.5, 80, 0)});
    axis->ParentBody = screen;
    // The address is taken before the move. Moving the unique_ptr into the world's list changes
    // the owner but not the object's address, so the link stays valid.
    screen->LinkedPLBodyes.push_back(axis.get());
    world.WPolyLineBodyes.push_back(std::move(axis));
    auto road = std::make_unique<TPolyLineBody>();
    road->ParentWorld = &world;
    // This line has no parent body, which covers the case of a free axis.
    road->AddPoints({MakeXYZ(0, 5, 0), MakeXYZ(200, 5, 0)});
    world.WPolyLineBodyes.push_back(std::move(road));
    auto forest = std::make_unique<TPolygonBody>();
    forest->ParentWorld = &world;
    forest->Name = "Лес";
    forest->Height = 12;
    // A single triangle is enough of a mesh for the area to be written and read.
    forest->ReplaceMesh({TSimpleTr{{MakeXYZ(100, 100, 0), MakeXYZ(150, 100, 0), MakeXYZ(100, 150, 0)}}});
    world.WPolygonBodyes.push_back(std::move(forest));

    TSoundCommander& commander = *world.SoundCommander;
    TSoundsGroup* plant = commander.SoundsGroups.front()->NewChildGroup("Завод");
    plant->GroupType = kSoundsGroupTerritory;
    // Makes a point source of the given name and place but does not add it, so the caller can fill
    // in its data before handing it over.
    const auto source = [&](const std::string& name, const TXYZ& p) {
      auto snd = std::make_unique<TSoundObj>(&world);
      snd->Name = name;
      snd->SetPointGeometry(p);
      return snd;
    };
    auto compressor = source("Компрессор", MakeXYZ(5, 50, 1));
    compressor->InitialData.SoundVals.La = 85;
    commander.AddSoundToList(std::move(compressor));
    auto fan = source("Вентилятор", MakeXYZ(15, 15, 1));
    fan->InitialData.SoundTip = kSoundTipVentilation;
    TNVent& vent = fan->InitialData.Vent;
    // Each kind of duct element gets at least one entry, so none of these lists is written empty.
    // The values set on a few of them differ from a freshly made element.
    vent.Vozduhovod.resize(2);
    vent.Vozduhovod[1].Name = "Короб 'Б'";
    vent.Povorot.resize(1);
    vent.Izmenenie.resize(1);
    vent.Izmenenie[0].SechenieDo = 250;
    vent.Otragenie.resize(1);
    vent.Razvetvlenie.resize(1);
    vent.Glushitel.resize(1);
    vent.Glushitel[0].Val.fill(4);
    fan->ParentBody = house;
    fan->ParentFloor = house->Floors[0].get();
    // The building, the storey and the room are set together; they have to describe the same
    // place, (15, 15, 1) in the lower workshop.
    fan->ParentRoom = shop;
    commander.AddSoundToList(std::move(fan));
    // One line source for each road kind in the range, both ends included. The number 100 +
    // roadTip makes their traffic differ, so two swapped sources would change the text.
    for (int roadTip = kRoadTipMotorway; roadTip <= kRoadTipOpenMetro; ++roadTip) {
      auto street = std::make_unique<TSoundObj>(&world);
      street->Name = "Поток " + std::to_string(roadTip);
      street->GeomTip = kSoundLine;
      street->RestoreGeometry("1");
      street->InitialData.SoundTip = kSoundTipTransport;
      street->InitialData.Road.RoadTip = roadTip;
      street->InitialData.Road.Na = 100 + roadTip;
      commander.AddSoundToList(std::move(street));
    }
    auto door = source("Дверь", MakeXYZ(20, 15, 1));
    // A composite source between two rooms: it stands on their common border x = 20, and its
    // second point at x = 21 lies in the store. It has no window or door, so WindowSources does
    // not count it.
    door->isComplexSound = true;
    door->ParentBody = house;
    door->ParentFloor = house->Floors[0].get();
    door->ParentRoom = shop;
    door->ComplexRoom = store;
    door->ComplexPoint = MakeXYZ(21, 15, 1);
    commander.AddSoundToList(std::move(door));

    TMicrofsGroup* facade = commander.MicrofGroups.front()->AddChildGroup<TMicrofsGroup>(&commander);
    commander.MicrofGroups.push_back(facade);
    facade->GroupName = "Фасад";
    facade->ParentBody = school;
    facade->ParentWall = school->Walls[0].get();
    TMicrofsGroup* storey = facade->AddChildGroup<TMicrofsGroup>(&commander);
    commander.MicrofGroups.push_back(storey);
    storey->GroupName = "1 этаж";
    // Has to follow the last group added and precede the points, which name their group by number.
    commander.ResetGroupsIDs();
    auto inRoom = std::make_unique<TMicrofObj>(&world);
    inRoom->Name = "В цехе";
    inRoom->Coord = MakeXYZ(15, 12, 1.5);
    // Finds the room from the coordinates, so Coord must be set before this call.
    inRoom->SetRoom();
    commander.AddMicrofToList(std::move(inRoom));
    auto onFacade = std::make_unique<TMicrofObj>(&world);
    onFacade->Name = "Окно школы";
    // The school's facade is at y = 10 and the shift is 2 along the normal (0, -1, 0), so y = 8 is
    // already the place the reader would compute. Reading must not move the point.
    onFacade->Coord = MakeXYZ(65, 8, 1.5);
    onFacade->ParentBody = school;
    onFacade->KeepParentBody = true;
    onFacade->ParentNormal = MakeXYZ(0, -1, 0);
    onFacade->ParentDeltaShift = 2;
    onFacade->Sbar = 2.25;
    onFacade->GroupID = 2;
    // The link into the school is made while the object is still at hand; afterwards the commander
    // owns it at the same address.
    school->LinkedMicrofs.push_back(onFacade.get());
    commander.AddMicrofToList(std::move(onFacade));

    auto diagram = std::make_unique<TMeanSolarDiagramm>(MakeXYZ(12, 10, 1.5));
    diagram->Name = "Окно цеха";
    diagram->GapObj = window;
    world.SolarManager->AddDiagramm(std::move(diagram));
    auto antenna = std::make_unique<TPointAntenna>(MakeXYZ(70, 20, 35));
    antenna->Name = "БС";
    antenna->AntDiagram.VertVals.fill(1.5);
    // Without clearing the flag the pattern counts as absent, whatever values it holds.
    antenna->AntDiagram.isEmpty = false;
    world.EMIManager->AddSource(std::move(antenna));
    auto emiPoint = std::make_unique<TEmiCalcPoint>();
    emiPoint->Name = "Двор";
    world.EMIManager->AddCalcPoint(std::move(emiPoint));
  }

  // The world is gone on return; what stays is its text and the file in the test's folder.
  std::string Fixture() {
    TWorld world;
    Build(world);
    return SavedText(world, "fixture.hgw");
  }
};

// The composite sources standing on a window or door.
int WindowSources(const TWorld& world) {
  // The window test keeps out the door source of Build, which is composite but stands on no gap.
  // In a world from Build the count is therefore 0 until the preparation adds sources.
  return static_cast<int>(std::count_if(world.SoundCommander->Sounds.begin(), world.SoundCommander->Sounds.end(),
                                        [](const auto& snd) { return snd->isComplexSound && snd->ParentRWGap != nullptr; }));
}

TEST_F(ObjectSections, WriteReadWriteGivesTheSameText) {
  TWorld world;
  Build(world);
  // Saved before any preparation, so this text holds ten sources: seven roads, the compressor, the
  // fan and the door.
  const std::string first = SavedText(world, "first.hgw");
  TWorld back;
  ASSERT_EQ(Read(back, (dir / "first.hgw").string()), TWorldReadStatus::Ok);
  // As the opening command does once the reader has returned.
  PrepareReadWorld(back, TReadSource::ProjectFile);
  ExpectConsistent(back, "first reading");
  EXPECT_EQ(back.WBodyes.size(), 4u);
  EXPECT_EQ(back.WPolyLineBodyes.size(), 2u);
  // The ten sources read, then the missing composite sources of the shop's window created.
  EXPECT_EQ(back.SoundCommander->Sounds.size(), 12u);
  EXPECT_EQ(WindowSources(back), 2);
  EXPECT_EQ(back.SoundCommander->Microfs.size(), 2u);
  const auto& linked = back.WBodyes[1]->LinkedBodyes;
  // Searched for rather than compared with the whole list, because the checked topology may add
  // links of its own.
  EXPECT_NE(std::find(linked.begin(), linked.end(), back.WBodyes[2].get()), linked.end());
  // Read once, the world is what it will stay: later rounds change nothing.
  const std::string second = SavedText(back, "second.hgw");
  TWorld again;
  // This file already holds the two created sources, so the world can be compared without being
  // prepared again.
  ASSERT_EQ(Read(again, (dir / "second.hgw").string()), TWorldReadStatus::Ok);
  // FirstDifference gives an empty text when both are equal; otherwise the failure shows the place
  // instead of two whole files.
  EXPECT_EQ(FirstDifference(SavedText(again, "third.hgw"), second), "");
}

TEST_F(ObjectSections, TheStreamCarriesTheObjects) {
  TWorld world;
  Build(world);
  std::stringstream stream;
  platform::XmlDocument doc;
  // The same class writes and reads, and each object works on its own CurWorld. The document
  // object is shared, so loading from the stream has to replace what the writing left in it.
  TXMLReader writer(doc);
  writer.CurWorld = &world;
  ASSERT_TRUE(writer.SaveWorldToStream(stream));
  TWorld back;
  TXMLReader reader(doc);
  reader.CurWorld = &back;
  EXPECT_TRUE(reader.LoadWorldFromStream(stream));
  // The preparation has to come before the counts below, since it creates the two window sources.
  // It must report no failures, and the next line shows that the user got no message either.
  EXPECT_TRUE(PrepareReadWorld(back, TReadSource::Stream).Failures().empty());
  EXPECT_TRUE(ui->Messages().empty());
  ExpectConsistent(back, "stream");
  EXPECT_EQ(back.WBodyes.size(), 4u);
  // The stream's world is prepared for calculation, which creates the window's composite sources.
  EXPECT_EQ(back.SoundCommander->Sounds.size(), 12u);
  EXPECT_EQ(WindowSources(back), 2);
  // Insolation and EMI objects are the receiving world's own.
  EXPECT_EQ(back.SolarManager->DiagrammsCount(), 0);
  EXPECT_TRUE(back.EMIManager->Sources().empty());
}

// Body 1 of four fails to load: the source, the point, the diagram and the child that name bodies
// 2 and 3 by their positions in the file still find them.
TEST_F(ObjectSections, PositionsNamedInTheFileSurviveAFailedBody) {
  TWorld world;
  Build(world);
  // Makes the school a child of the screen, so a body names a parent that stands later in the
  // file.
  bodytest::MakeChild(*world.WBodyes[3], *world.WBodyes[2], false);
  TSoundObj& compressor = *world.SoundCommander->Sounds[0];
  compressor.ParentBody = world.WBodyes[3].get();
  // The body's list is filled as well as the source's parent, so that both sides of the link agree
  // in the world being written.
  world.WBodyes[3]->LinkedSounds.push_back(&compressor);
  // The window now belongs to the school (body 2).
  TRoom* classroom = interiortest::AddRoom(
      *interiortest::AddPlainFloor(*world.WBodyes[2], interiortest::Rect(60, 10, 80, 30), 0, 3),
      interiortest::Rect(60, 10, 80, 30), "Класс");
  // The diagram has to leave the shop's window, because the house is the body that will fail and
  // its windows go with it.
  world.SolarManager->GetDiagramm(0)->GapObj = classroom->RoomWalls[0]->MakeGap(1, 1, 1, 1);
  std::string text = SavedText(world);
  // The house is found by its name and the first Verts after it is emptied, which makes that body
  // unloadable while the bodies around it stay whole. The 8 is the length of the closing tag,
  // which is replaced too.
  const std::size_t house = text.find("<Name>Дом 1</Name>");
  const std::size_t verts = text.find("<Verts>", house);
  text.replace(verts, text.find("</Verts>", verts) + 8 - verts, "<Verts />");
  TWorld back;
  EXPECT_EQ(ReadText(back, ElementsOf(text)), TWorldReadStatus::Partial);
  ExpectConsistent(back, "failed body");
  // The house is gone, so the school moves from position 2 to 1 and the screen from 3 to 2. A
  // reader that used the file's numbers on the shortened list would link to the wrong body or to
  // none.
  ASSERT_EQ(back.WBodyes.size(), 3u);
  TBody* school = back.WBodyes[1].get();
  TBody* screen = back.WBodyes[2].get();
  EXPECT_EQ(school->Name, "Школа");
  EXPECT_EQ(school->ParentBody, screen);
  // The axis named body 3 in the file and must follow the screen to its new place.
  EXPECT_EQ(back.WPolyLineBodyes[0]->ParentBody, screen);
  TSoundObj* readCompressor = nullptr;
  // Looked up by name, so the check does not depend on where the source stands in the list.
  for (const auto& snd : back.SoundCommander->Sounds)
    if (snd->Name == "Компрессор") readCompressor = snd.get();
  ASSERT_NE(readCompressor, nullptr);
  EXPECT_EQ(readCompressor->ParentBody, screen);
  bool facadeFound = false;
  for (const auto& mic : back.SoundCommander->Microfs)
    if (mic->Name == "Окно школы") facadeFound = mic->ParentBody == school;
  EXPECT_TRUE(facadeFound);
  ASSERT_EQ(back.SolarManager->DiagrammsCount(), 1);
  // The classroom window is on the first floor and room of the school, so the whole path has to be
  // followed from the moved body.
  EXPECT_EQ(back.SolarManager->GetDiagramm(0)->GapObj, school->Floors[0]->Rooms[0]->RoomWalls[0]->Gaps[0].get());
  EXPECT_EQ(back.BodiesGroups.size(), 4u);
}

// Wrong values anywhere in the object sections, geometry texts included, never crash; the world
// read is consistent, saves and reads again.
TEST_F(ObjectSections, DamagedObjectSectionsLeaveAConsistentWorld) {
  const std::string text = Fixture();
  // Damage is confined to the text from the body groups up to the default wall properties; the
  // rest of the file stays as it was written.
  const std::size_t begin = text.find("<BodiesGroups>");
  const std::size_t end = text.find("<DefaultWallProps>");
  // A mix of empty text, words, out-of-range positions, the limits of a 32-bit integer, a number
  // beyond double, and coordinate lists that are incomplete, degenerate or negative. Small numbers
  // such as 1 or 2 are valid somewhere and produce links to the wrong object.
  const std::vector<std::string> badValues = {"",     "abc", "NaN",   "-1",        "0",   "1",          "2",
                                              "3",    "7",   "99",    "2147483647", "-2147483648", "1e999",
                                              "1:2",  ";;;", "0:0:0;0:0:0;", "5:7:9;x;", "-5:-1:-3;", "1;2;3;"};
  // Collects where an element's text begins: after a closing bracket that is followed neither by
  // another tag nor by a line end. Elements without text are therefore not damaged.
  std::vector<std::size_t> textStarts;
  for (std::size_t at = text.find('>', begin); at < end; at = text.find('>', at + 1))
    if (text[at + 1] != '<' && text[at + 1] != '\n') textStarts.push_back(at + 1);
  // Guards the test itself: if the section names changed and few places were found, the rounds
  // below would damage next to nothing and still pass.
  ASSERT_GT(textStarts.size(), 200u);
  // The fixed seed repeats the same cases on each run with the same standard library; the
  // distribution's mapping may differ in another one, so a case number belongs to one platform.
  std::mt19937 random(31);
  for (int i = 0; i < 120; ++i) {
    std::vector<std::size_t> starts;
    for (int k = 0; k < 4; ++k)
      starts.push_back(textStarts[std::uniform_int_distribution<std::size_t>(0, textStarts.size() - 1)(random)]);
    // Replacements run from the end of the text to its start, so a changed length does not move
    // the places still to come. Sorting also brings repeats together for unique, which leaves
    // between one and four places.
    std::sort(starts.rbegin(), starts.rend());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    std::string damaged = text;
    for (std::size_t start : starts) {
      // The old text ends at the next tag. Only text is exchanged, so the tags stay balanced and
      // the file remains readable XML.
      const std::size_t stop = damaged.find('<', start);
      std::string value = badValues[std::uniform_int_distribution<std::size_t>(0, badValues.size() - 1)(random)];
      // Half of the time a geometry text keeps its head and loses its tail instead.
      if (i % 2 == 1 && stop - start > 8) {
        // With "0:0:0;10:0:0;" of 13 bytes, half is 6, so "0:0:0;" stays and the bad value follows
        // it in place of the second point.
        std::size_t half = (stop - start) / 2;
        // Never inside a character: the file must stay text.
        while (half > 0 && (static_cast<unsigned char>(damaged[start + half]) & 0xC0) == 0x80) --half;
        value = damaged.substr(start, half) + value;
      }
      damaged.replace(start, stop - start, value);
    }
    TWorld world;
    // A partial reading is fine here and so is a full one, since a damaged value may happen to be
    // valid. Only a complete failure counts as an error.
    ASSERT_NE(Read(world, WriteProject("damaged.hgw", damaged)), TWorldReadStatus::Failed) << "case " << i;
    ExpectConsistent(world, "case " + std::to_string(i));
    const std::string saved = (dir / "resaved.hgw").string();
    platform::XmlDocument doc;
    TXMLReader writer(doc);
    writer.CurWorld = &world;
    // Saving walks through the objects and their links, so it also tests that the world read can
    // be used and not merely looked at.
    ASSERT_TRUE(writer.SaveWorldToXML(saved, false, false)) << "case " << i;
    TWorld again;
    EXPECT_NE(Read(again, saved), TWorldReadStatus::Failed) << "case " << i;
    // The damaged world must stay consistent after its own save, not just after the first reading.
    ExpectConsistent(again, "again " + std::to_string(i));
  }
}

// The relief of a file: its first relief body, or without one a flat relief over the world's
// bounds standing first in the body list.
TEST_F(ObjectSections, TheFirstReliefOfTheFileOrAFlatOneFirst) {
  enum Kind { Building, Relief };
  struct Case {
    const char* name;
    std::vector<Kind> bodies;
    // Position of the world's relief after the reading; -1: the flat relief made first.
    int filesRelief;
  };
  for (const Case& c : std::vector<Case>{{"no body", {}, -1},
                                         {"buildings", {Building, Building}, -1},
                                         {"relief second", {Building, Relief}, 1},
                                         {"two reliefs", {Relief, Building, Relief}, 0}}) {
    SCOPED_TRACE(c.name);
    TWorld world;
    world.MakeInitialBodiesGroups();
    for (std::size_t i = 0; i < c.bodies.size(); ++i) {
      // Buildings are 10 wide and start 30 apart, so they do not touch each other.
      const double x = 30.0 * static_cast<double>(i);
      TBody* body = c.bodies[i] == Relief ? world.AddBody(bodytest::MakeReliefGrid(2, 2, 40, bodytest::Flat), false)
                                          : bodytest::AddBuilding(world, x, 0, x + 10, 10, 0, 6);
      // The name carries the position in the file, which lets the order be checked after the
      // reading.
      body->Name = "Тело " + std::to_string(i);
    }
    std::string text = DocumentText(world);
    const std::size_t min = text.find("<MinBound>");
    // The replaced part ends just before the closing MaxBound tag, which stays and closes the new
    // value. The bounds are 200 wide in x but 100 in y, so after squaring the upper y is expected
    // at -50 + 200 = 150.
    text.replace(min, text.find("</MaxBound>") - min, "<MinBound>-100:-50:7</MinBound><MaxBound>100:50:30");
    TWorld back;
    ASSERT_EQ(ReadText(back, ElementsOf(text)), TWorldReadStatus::Ok);
    // A made relief stands at position 0 and shifts the file's bodies by one; a relief from the
    // file shifts nothing. The name check below uses this offset for both cases.
    const std::size_t made = c.filesRelief < 0 ? 1 : 0;
    ASSERT_EQ(back.WBodyes.size(), c.bodies.size() + made);
    for (std::size_t i = 0; i < c.bodies.size(); ++i)
      EXPECT_EQ(back.WBodyes[i + made]->Name, "Тело " + std::to_string(i));
    ASSERT_NE(back.Relief, nullptr);
    // With two reliefs in the file the first is the world's relief, and the second remains an
    // ordinary entry of the list, as the size check above shows.
    if (c.filesRelief >= 0) {
      EXPECT_EQ(back.Relief, back.WBodyes[static_cast<std::size_t>(c.filesRelief)].get());
      continue;
    }
    const TBody& relief = *back.WBodyes[0];
    EXPECT_EQ(back.Relief, &relief);
    EXPECT_EQ(relief.BodyTip, kBodyRelief);
    EXPECT_EQ(relief.Name, "relief");
    // Two triangles at height 0 over the world's bounds (made square by the limits).
    EXPECT_EQ(back.BoundBox[1].y, 150);
    std::size_t surface = 0;
    for (const auto& face : relief.Faces) {
      // The body may have faces of other kinds, so only the surface triangles are counted and
      // measured.
      if (face->tip != kFaceRelief) continue;
      ++surface;
      for (const TFaceNode& node : face->Nodes) {
        const TMyVertex* v = node.v;
        EXPECT_EQ(v->pnt.z, 0);
        EXPECT_TRUE(v->pnt.x == back.BoundBox[0].x || v->pnt.x == back.BoundBox[1].x) << v->pnt.x;
        EXPECT_TRUE(v->pnt.y == back.BoundBox[0].y || v->pnt.y == back.BoundBox[1].y) << v->pnt.y;
      }
    }
    EXPECT_EQ(surface, 2u);
    // Belongs to no group: the made relief stays out of the body groups.
    for (const TBodiesGroup* group : back.BodiesGroups) EXPECT_FALSE(group->HasBody(&relief));
  }
}

// A file without a relief whose first building carries the links a file can name for its first
// body. Read, given the links position 0 cannot carry, written and read again, the building
// keeps every one of them, and the next save is the same text.
TEST_F(ObjectSections, TheFirstBuildingOfAFileWithoutReliefKeepsItsLinks) {
  {
    // The block ends this world's life before the reading starts, so what follows can depend on
    // the file alone.
    TWorld world;
    Build(world);
    world.WBodyes.erase(world.WBodyes.begin());
    // The relief pointer does not own the body, so after the erase it must be cleared before
    // anything uses the world. The house is now at position 0.
    world.Relief = nullptr;
    TBody* house = world.WBodyes[0].get();
    ASSERT_EQ(house->Name, "Дом 1");
    // A line and an area name the house as position 0, the number the relief usually has. The
    // reader has to take it for the house, although the flat relief later occupies that place in
    // the world.
    world.WPolyLineBodyes[1]->ParentBody = house;
    house->LinkedPLBodyes.push_back(world.WPolyLineBodyes[1].get());
    world.WPolygonBodyes[0]->ParentBody = house;
    house->LinkedPLGBodyes.push_back(world.WPolygonBodyes[0].get());
    SavedText(world, "norelief.hgw");
  }
  TWorld first;
  ASSERT_NE(Read(first, (dir / "norelief.hgw").string()), TWorldReadStatus::Failed);
  ExpectConsistent(first, "first reading");
  // Three bodies from the file plus the flat relief made in front of them, which moves the house
  // from 0 to 1.
  ASSERT_EQ(first.WBodyes.size(), 4u);
  EXPECT_EQ(first.Relief, first.WBodyes[0].get());
  TBody* house = first.WBodyes[1].get();
  TBody* school = first.WBodyes[2].get();
  TBody* screen = first.WBodyes[3].get();
  ASSERT_EQ(house->Name, "Дом 1");
  TSoundCommander& commander = *first.SoundCommander;
  TSoundObj* compressor = nullptr;
  for (const auto& snd : commander.Sounds)
    if (snd->Name == "Компрессор") compressor = snd.get();
  TMicrofObj* point = nullptr;
  for (const auto& mic : commander.Microfs)
    if (mic->Name == "Окно школы") point = mic.get();
  ASSERT_NE(compressor, nullptr);
  ASSERT_NE(point, nullptr);
  // The starting state is asserted before it is changed, so a later failure cannot be blamed on
  // the first reading.
  ASSERT_EQ(point->ParentBody, school);
  // The list holds the groups by their base type; entry 1 is the facade group of Build.
  TMicrofsGroup* facade = static_cast<TMicrofsGroup*>(commander.MicrofGroups[1]);
  ASSERT_EQ(facade->ParentBody, school);
  // The house becomes the parent of the screen, a link that goes through the parent's child list
  // as well as the child's own pointer.
  bodytest::MakeChild(*house, *screen, true);
  compressor->ParentBody = house;
  house->LinkedSounds.push_back(compressor);
  // The point leaves the school's list before the house takes it. Otherwise two buildings would
  // claim one point and the saved world would already contradict itself.
  ListRemoveAll(school->LinkedMicrofs, point);
  point->ParentBody = house;
  house->LinkedMicrofs.push_back(point);
  facade->ParentBody = house;
  // The wall changes together with the body, since a wall is named by its position within the
  // group's building.
  facade->ParentWall = house->Walls[1].get();
  const std::string second = SavedText(first, "second.hgw");

  TWorld again;
  // This file brings its own relief, so nothing has to be made or shifted and the reading is
  // complete.
  ASSERT_EQ(Read(again, (dir / "second.hgw").string()), TWorldReadStatus::Ok);
  ExpectConsistent(again, "second reading");
  // Still four: the flat relief was saved as a body and is recognised again, not added a second
  // time.
  ASSERT_EQ(again.WBodyes.size(), 4u);
  EXPECT_EQ(again.Relief, again.WBodyes[0].get());
  TBody* readHouse = again.WBodyes[1].get();
  TBody* readSchool = again.WBodyes[2].get();
  TBody* readScreen = again.WBodyes[3].get();
  ASSERT_EQ(readHouse->Name, "Дом 1");
  // The school, and the flat relief the house stands on, linked by the checked topology.
  EXPECT_EQ(readHouse->LinkedBodyes, (std::vector<TBody*>{readSchool, again.Relief}));
  EXPECT_EQ(again.WPolyLineBodyes[1]->ParentBody, readHouse);
  EXPECT_EQ(again.WPolygonBodyes[0]->ParentBody, readHouse);
  EXPECT_EQ(readScreen->ParentBody, readHouse);
  // The other side of the parent link: the screen is listed once, and nothing else became a child.
  EXPECT_EQ(readHouse->ChildBodyes, std::vector<TBody*>{readScreen});
  const TSoundCommander& read = *again.SoundCommander;
  for (const auto& snd : read.Sounds)
    if (snd->Name == "Компрессор") {
      EXPECT_EQ(snd->ParentBody, readHouse);
    }
  for (const auto& mic : read.Microfs)
    if (mic->Name == "Окно школы") {
      EXPECT_EQ(mic->ParentBody, readHouse);
    }
  const auto* readFacade = static_cast<const TMicrofsGroup*>(read.MicrofGroups[1]);
  EXPECT_EQ(readFacade->GroupName, "Фасад");
  EXPECT_EQ(readFacade->ParentBody, readHouse);
  EXPECT_EQ(readFacade->ParentWall, readHouse->Walls[1].get());
  // The links set by hand come back in the same order and form, so a further save gives the same
  // text from the first character to the last.
  EXPECT_EQ(FirstDifference(SavedText(again, "third.hgw"), second), "");
}

}  // namespace
