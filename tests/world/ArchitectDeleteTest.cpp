// The purge path of the world's deletes: after a delete no object of the world, nor the world's
// selection, history, last/previous references or view, refers to a freed object. Every reference
// field is reached through the objects' own walks; run under the sanitizer build, a reference left
// behind and used by a teardown is caught as well.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <cstring>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/Delone.h"
#include "factors/EMILib.h"
#include "factors/InsolationLib.h"
#include "factors/ONDLib.h"
#include "noise/model/MicrofsGroup.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/model/SoundsGroup.h"
#include "platform/ScriptedUserInteraction.h"
#include "world/Architect.h"
#include "world/CoordNet.h"
#include "world/Rasters.h"
#include "world/WorldTestSupport.h"
#include "world/bodies/BodiesGroup.h"
#include "world/bodies/Body.h"
#include "world/bodies/InteriorFixtures.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"
#include "world/bodies/Wall.h"
#include "world/fields/DeloneGroup.h"

namespace {

// A dynamic_cast to void gives the start of the complete object, so pointers to different bases of
// one object compare equal. It reads the object's type information, therefore the address must be
// taken while the object is alive; the tests collect addresses before they delete.
const void* Address(const TWorldBasis* obj) {
  return dynamic_cast<const void*>(obj);
}

// Every object of the world by address, the elements of every mesh included.
std::unordered_set<const void*> LiveObjects(TWorld& world) {
  // The set is a snapshot. It has to be built again after a delete, and the addresses in it are
  // compared, not followed.
  std::unordered_set<const void*> live;
  world.ForEachObject([&live](TWorldBasis& obj) { live.insert(Address(&obj)); }, true);
  return live;
}

// A walk that takes nothing away and notes every reference to an object the world no longer
// holds, with the class of the object that holds it.
class DanglingReferences : public TReferenceWalk {
 public:
  explicit DanglingReferences(std::unordered_set<const void*> live) : live_(std::move(live)) {}
  // The answer false tells the walk to keep the reference, so checking changes nothing in the
  // world. The live set holds no null, so a null passed in would be noted as dangling; callers
  // here test for null first where a field may be empty.
  bool Drops(const void* object) override {
    // The address is written as a number, because the object behind it may be gone and cannot be
    // asked for its name.
    if (!live_.contains(object)) found.push_back(std::string(holder) + " -> " + std::to_string(reinterpret_cast<std::uintptr_t>(object)));
    return false;
  }
  // A borrowed string, set before each walk starts. It is copied into the message at once, so it
  // need not live longer than the walk of its object.
  const char* holder = "";
  std::vector<std::string> found;

 private:
  std::unordered_set<const void*> live_;
};

// Walks every reference field of every object of the world (and of the world itself, its view
// and the group each object is filed in): each one must name an object the world holds. Under
// the sanitizer build a freed object that a teardown still touched is caught as well.
void ExpectEveryReferenceLive(TWorld& world, const worldtest::RecordingMirror& view) {
  // The live set is taken once, before the walks begin, so the world must not change while they
  // run. The same walk object then gathers the findings from the world, the view and the objects,
  // and they are reported together at the end.
  DanglingReferences walk(LiveObjects(world));
  walk.holder = "TWorld";
  world.WalkReferences(walk);
  walk.holder = "the view";
  for (const TWorldBasis* shown : view.shown) walk.Drops(Address(shown));
  world.ForEachObject(
      [&walk](TWorldBasis& obj) {
        walk.holder = obj.ClassName();
        obj.WalkReferences(walk);
        // The group is put to the walk here by hand. An object in no group has a null WBGroup,
        // which would otherwise be noted as a dangling reference.
        if (obj.WBGroup != nullptr) walk.Drops(Address(obj.WBGroup));
      },
      true);
  EXPECT_TRUE(walk.found.empty()) << ::testing::PrintToString(walk.found);
}

// Works on addresses collected before the delete. Nothing should be created between the delete and
// this check, since a new object could be given a freed address and would then look like the old
// one.
void ExpectNoneLive(TWorld& world, const std::vector<const void*>& freed) {
  const std::unordered_set<const void*> live = LiveObjects(world);
  for (const void* f : freed) EXPECT_FALSE(live.contains(f)) << "still held: " << f;
}

// Marks the object selected and puts it into the selection, the history and the view.
void Pick(TWorld& world, worldtest::RecordingMirror& view, TWorldBasis* obj) {
  // Writes the fields directly instead of going through a selection call, so the state before a
  // delete is exactly what the test put there. After the first pick the history index is 0, after
  // the second 1, and so on: it names the newest entry.
  obj->Selected = true;
  world.Selection.push_back(obj);
  world.SelectionHistory.push_back(obj);
  world.CurSelectionHistoryIndex = static_cast<int>(world.SelectionHistory.size()) - 1;
  world.LastSelected = obj;
  view.Show(obj);
}

// Two boxes far apart: body is the one to be deleted or damaged, keep is the one whose references
// have to survive. The objects picked after keep are body and parts of it, so after the delete of
// body the history should shrink to keep alone.
struct PickedWorld {
  PickedWorld() {
    world.MakeInitialBodiesGroups();
    keep = world.AddBody(worldtest::MakeBox(kBodyBuilding, MakeXYZ(50, 0, 0), MakeXYZ(60, 10, 10)), false);
    body = world.AddBody(worldtest::MakeBox(kBodyBuilding, MakeXYZ(0, 0, 0), MakeXYZ(10, 10, 10)), false);
    body->Walls.push_back(std::make_unique<TWall>(body));
    // Gives the wall a reference to a mesh face of its own body, so that deleting faces has to
    // reach into the walls too.
    body->Walls.back()->WallFaces.push_back(body->Faces[4].get());
    Pick(world, view, keep);
    Pick(world, view, body);
    Pick(world, view, body->Faces[0].get());
    Pick(world, view, body->Verts[0].get());
    Pick(world, view, body->Edges[0].get());
    Pick(world, view, body->Walls[0].get());
    // The last and previous fields get different elements, so both of a pair are tested.
    // PrevSelectedBody names keep, which shows that a purge clears by object and not wholesale.
    world.LastSelectedBody = body;
    world.PrevSelectedBody = keep;
    world.LastSelectedFace = body->Faces[0].get();
    world.PrevSelectedFace = body->Faces[1].get();
    world.LastSelectedVertex = body->Verts[0].get();
    world.PrevSelectedVertex = body->Verts[1].get();
    world.LastSelectedEdge = body->Edges[0].get();
    world.PrevSelectedEdge = body->Edges[1].get();
    world.CopyBuffer.push_back(body);
  }
  // The world stands before the view, because the view is built from it and has to be destroyed
  // first. Both exist before the constructor body runs, which the picks there rely on. The body
  // pointers own nothing and go stale once their body is deleted.
  TWorld world;
  worldtest::RecordingMirror view{world, true};
  TBody* keep = nullptr;
  TBody* body = nullptr;
};

// Lists the body itself and whatever CollectOwnedObjects reports. It has to run before the delete,
// as neither the list nor the addresses can be had from a freed body.
std::vector<const void*> AddressesOf(const TBody& body) {
  std::vector<const TWorldBasis*> owned{&body};
  body.CollectOwnedObjects(owned);
  std::vector<const void*> addresses;
  for (const TWorldBasis* obj : owned) addresses.push_back(Address(obj));
  return addresses;
}

TEST(WorldPurge, DeletingABodyLeavesNoReferenceToItOrItsParts) {
  PickedWorld p;
  TMeanSolarDiagramm* onWall = p.world.SolarManager->AddDiagramm(std::make_unique<TMeanSolarDiagramm>());
  // Ties this diagram to a wall that goes with the body. The second diagram gets no such tie and
  // must survive, so the count falls from 2 to 1 and the remaining one is free.
  onWall->GapObj = p.body->Walls[0].get();
  TMeanSolarDiagramm* free = p.world.SolarManager->AddDiagramm(std::make_unique<TMeanSolarDiagramm>());
  Pick(p.world, p.view, onWall);
  // The diagram is added by hand, because it belongs to the solar manager and not to the body, yet
  // it is expected to go in the same delete.
  const std::vector<const void*> freed = [&] {
    auto addresses = AddressesOf(*p.body);
    addresses.push_back(Address(onWall));
    return addresses;
  }();
  ASSERT_TRUE(p.world.DeleteBody(p.body));
  ExpectEveryReferenceLive(p.world, p.view);
  ExpectNoneLive(p.world, freed);
  EXPECT_EQ(p.world.SolarManager->DiagrammsCount(), 1) << "the diagram on a freed object went too";
  EXPECT_EQ(p.world.SolarManager->GetDiagramm(0), free);
  // The history had seven entries, six from the fixture and the diagram, with the index at 6. Only
  // keep remains, so the index must come down to 0.
  EXPECT_EQ(p.world.SelectionHistory, std::vector<TWorldBasis*>{p.keep});
  EXPECT_EQ(p.world.CurSelectionHistoryIndex, 0);
  // Selection and history behave differently here: keep stays in the history but is deselected
  // along with the rest.
  EXPECT_TRUE(p.world.Selection.empty()) << "deleting a body clears the selection";
  EXPECT_FALSE(p.keep->Selected);
}

TEST(WorldPurge, MeshDeletesLeaveNoReferenceToTheFreedElements) {
  PickedWorld p;
  TMyVertex* vertex = p.body->Verts[0].get();
  std::vector<const void*> freed{Address(vertex)};
  // A face or edge cannot stand without its corner, so those touching the vertex are expected to
  // go with it. They are read from the vertex now, while its lists still exist.
  for (const TFace* f : vertex->Faces) freed.push_back(Address(f));
  for (const TEdge* e : vertex->Edges) freed.push_back(Address(e));
  const std::size_t selected = p.world.Selection.size();
  p.body->DeleteVertex(vertex, false);
  ExpectEveryReferenceLive(p.world, p.view);
  ExpectNoneLive(p.world, freed);
  // At least the picked vertex leaves the selection. Whether the picked face and edge go too
  // depends on whether they touch it, hence a comparison instead of an exact count.
  EXPECT_LT(p.world.Selection.size(), selected);
  EXPECT_EQ(p.world.LastSelected, p.world.Selection.back()) << "the last remaining selected object";

  // The first face may be another one than before, as the vertex took faces with it. It is picked
  // again, so that the selection, the history and the view hold a reference to purge.
  TFace* face = p.body->Faces[0].get();
  p.world.LastSelectedFace = face;
  Pick(p.world, p.view, face);
  const void* faceAddress = Address(face);
  p.body->DeleteFace(face);
  ExpectEveryReferenceLive(p.world, p.view);
  ExpectNoneLive(p.world, {faceAddress});
  for (const auto& wall : p.body->Walls) {
    // The pointer is stale by now; it serves as a value to search for and is not followed.
    EXPECT_EQ(std::count(wall->WallFaces.begin(), wall->WallFaces.end(), face), 0);
  }
}

TEST(WorldPurge, TheHistoryKeepsItsPosition) {
  // The history is a, b, d, e and b, at position 1, is deleted. Index 3 stood on e and becomes 2,
  // where e now is; index 1 stood on b and falls back to 0, which is a; index 0 stays on a. The
  // position thus follows its entry, not its number.
  const struct {
    const char* name;
    int index;
    int expected;
  } cases[] = {
      {"on a kept entry after the freed one", 3, 2},
      {"on the freed entry: the one before", 1, 0},
      {"on a kept entry before the freed one", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each case, since the delete changes both the bodies and the history.
    TWorld world;
    worldtest::RecordingMirror view(world, true);
    TBody* a = world.AddBody(std::make_unique<TBody>(kBodyBuilding), false);
    TBody* b = world.AddBody(std::make_unique<TBody>(kBodyBuilding), false);
    TBody* d = world.AddBody(std::make_unique<TBody>(kBodyBuilding), false);
    TBody* e = world.AddBody(std::make_unique<TBody>(kBodyBuilding), false);
    world.SelectionHistory = {a, b, d, e};
    world.CurSelectionHistoryIndex = c.index;
    world.DeleteBody(b);
    EXPECT_EQ(world.SelectionHistory, (std::vector<TWorldBasis*>{a, d, e}));
    EXPECT_EQ(world.CurSelectionHistoryIndex, c.expected);
  }
  TWorld world;
  TBody* only = world.AddBody(std::make_unique<TBody>(kBodyBuilding), false);
  world.SelectionHistory = {only};
  world.CurSelectionHistoryIndex = 0;
  // With the single entry gone there is none before it to fall back to, so the index becomes -1,
  // meaning no current entry.
  world.DeleteBody(only);
  EXPECT_EQ(world.CurSelectionHistoryIndex, -1);
}

TEST(WorldPurge, SourcesPointsAndTheirGeometry) {
  TWorld world;
  worldtest::RecordingMirror view(world, true);
  TBody* building =
      world.AddBody(worldtest::MakeBox(kBodyBuilding, MakeXYZ(0, 0, 0), MakeXYZ(5, 5, 5)), false);
  world.WPolygonBodyes.push_back(std::make_unique<TPolygonBody>());
  TPolygonBody* area = world.WPolygonBodyes.back().get();
  TMyVertex* a = area->AddVertex(MakeXYZ(0, 0, 0), 1);
  TMyVertex* b = area->AddVertex(MakeXYZ(4, 0, 0), 1);
  TMyVertex* c = area->AddVertex(MakeXYZ(0, 4, 0), 1);
  TFace* areaFace = area->AddFace(a, b, c, kFaceTop);
  world.SoundCommander->Sounds.push_back(std::make_unique<TSoundObj>(&world));
  TSoundObj* sound = world.SoundCommander->Sounds.back().get();
  // The kind of geometry and the pointer to it are set together. The polygon itself is owned by
  // the world's list, yet deleting the source is expected to remove it from there.
  sound->GeomTip = kSoundArea;
  sound->Geometry = area;
  // The source and the building name each other, so the delete has to clear the building's side of
  // the link. The same holds for the point further down.
  sound->ParentBody = building;
  building->LinkedSounds.push_back(sound);
  // This point is owned by the source and stands in no list of the commander, so it has to be
  // purged from the selection, the history and the view when its owner goes.
  sound->ComplexMicrof = std::make_unique<TMicrofObj>(&world);
  world.SoundCommander->Microfs.push_back(std::make_unique<TMicrofObj>(&world));
  TMicrofObj* microf = world.SoundCommander->Microfs.back().get();
  microf->ParentBody = building;
  building->LinkedMicrofs.push_back(microf);

  Pick(world, view, building);
  Pick(world, view, sound);
  Pick(world, view, sound->ComplexMicrof.get());
  Pick(world, view, areaFace);
  Pick(world, view, microf);
  // The point of the source, its polygon and the polygon's face and vertex are listed beside the
  // source: one delete has to free the whole chain.
  const std::vector<const void*> soundFreed{Address(sound), Address(sound->ComplexMicrof.get()),
                                            Address(area), Address(areaFace), Address(a)};
  ASSERT_TRUE(world.DeleteSoundObj(sound));
  ExpectEveryReferenceLive(world, view);
  ExpectNoneLive(world, soundFreed);
  EXPECT_TRUE(world.WPolygonBodyes.empty());
  EXPECT_TRUE(building->LinkedSounds.empty());
  // Five objects were picked. The source, its own point and the face of its area go; the building
  // and the free-standing point stay.
  EXPECT_EQ(world.Selection.size(), 2U) << "deleting a source leaves the rest of the selection";

  const void* microfAddress = Address(microf);
  ASSERT_TRUE(world.DeleteMicrofObj(microf));
  ExpectEveryReferenceLive(world, view);
  ExpectNoneLive(world, {microfAddress});
  EXPECT_TRUE(building->LinkedMicrofs.empty());
  EXPECT_TRUE(world.SoundCommander->Microfs.empty());
  EXPECT_FALSE(world.DeleteSoundObj(nullptr));
}

TEST(WorldPurge, DeletingPolylineAndPolygonObjects) {
  TWorld world;
  worldtest::RecordingMirror view(world, true);
  TBody* road = world.AddBody(worldtest::MakeBox(kBodyRoad, MakeXYZ(0, 0, 0), MakeXYZ(10, 4, 1)), false);
  world.WPolyLineBodyes.push_back(std::make_unique<TPolyLineBody>());
  TPolyLineBody* axis = world.WPolyLineBodyes.back().get();
  TMyVertex* axisVertex = axis->AddVertex(MakeXYZ(0, 2, 1), 1);
  axis->AddVertex(MakeXYZ(10, 2, 1), 1);
  axis->ParentBody = road;
  road->LinkedPLBodyes.push_back(axis);
  // The axis vertex and the road's cross edge refer to each other.
  TEdge* cross = road->Edges[0].get();
  axisVertex->PLEdge = cross;
  cross->PLVerts.push_back(axisVertex);
  world.WPolygonBodyes.push_back(std::make_unique<TPolygonBody>());
  TPolygonBody* forest = world.WPolygonBodyes.back().get();
  TMyVertex* a = forest->AddVertex(MakeXYZ(0, 0, 0), 1);
  TMyVertex* b = forest->AddVertex(MakeXYZ(5, 0, 0), 1);
  TMyVertex* c = forest->AddVertex(MakeXYZ(0, 5, 0), 1);
  forest->AddFace(a, b, c, kFaceTop);
  Pick(world, view, axis);
  Pick(world, view, axisVertex);
  Pick(world, view, forest);
  Pick(world, view, forest->Faces[0].get());
  // The road enters the history without being selected. It is the one entry that has to be left
  // after both deletes.
  world.SelectionHistory.insert(world.SelectionHistory.begin(), road);
  const std::vector<const void*> freed{Address(axis), Address(axisVertex), Address(forest),
                                       Address(forest->Faces[0].get()), Address(a)};
  // Set by hand just before, so that the false below can come only from the delete of the axis.
  world.Saved = true;
  EXPECT_TRUE(world.DeletePLBody(axis));
  EXPECT_FALSE(world.Saved);
  EXPECT_TRUE(world.DeletePolygonBody(forest));
  EXPECT_FALSE(world.DeletePolygonBody(forest)) << "no longer the world's";
  ExpectEveryReferenceLive(world, view);
  ExpectNoneLive(world, freed);
  EXPECT_TRUE(road->LinkedPLBodyes.empty());
  EXPECT_TRUE(cross->PLVerts.empty());
  EXPECT_EQ(world.SelectionHistory, std::vector<TWorldBasis*>{road});
}

TEST(WorldPurge, DeletingAGroupLeavesNoReferenceToItsSubgroups) {
  TWorld world;
  worldtest::RecordingMirror view(world, true);
  world.MakeInitialBodiesGroups();
  // The initial groups must have been made first, as this takes the second of them as the parent.
  // The picked object is the inner group while the outer one is deleted, so the purge has to go
  // down through the subgroups.
  TBodiesGroup* group = world.BodiesGroups[1]->MakeNewSubGroup("g");
  TBodiesGroup* inner = group->MakeNewSubGroup("i");
  Pick(world, view, inner);
  world.LastSelectedBodiesGroup = inner;
  // Installed before the delete, so that a message or question would meet a scripted answerer
  // instead of a real window.
  auto script = std::make_unique<platform::ScriptedUserInteraction>();
  platform::ScopedUserInteraction scoped(std::move(script));
  const std::vector<const void*> freed{Address(group), Address(inner)};
  ASSERT_TRUE(world.DeleteBodiesGroup(group, true));
  ExpectEveryReferenceLive(world, view);
  ExpectNoneLive(world, freed);
}

TEST(WorldPurge, DeletingADiagram) {
  TWorld world;
  worldtest::RecordingMirror view(world, true);
  TMeanSolarDiagramm* diagram = world.SolarManager->AddDiagramm(std::make_unique<TMeanSolarDiagramm>());
  Pick(world, view, diagram);
  // Taken before the delete, because Address reads the object.
  const void* diagramAddress = Address(diagram);
  world.DeleteMeanSolarDiagramm(diagram);
  ExpectEveryReferenceLive(world, view);
  ExpectNoneLive(world, {diagramAddress});
  EXPECT_EQ(world.SolarManager->DiagrammsCount(), 0);
  // There is no result to compare; the call passes if a null diagram does no harm.
  world.DeleteMeanSolarDiagramm(nullptr);
}

}  // namespace

// ---- A world with every kind of object and link --------------------------------------------------

namespace {

// The size of every kind of object a world holds, to read an object's own bytes.
template <typename... Kinds>
std::unordered_map<std::type_index, std::size_t> SizesOf() {
  // The pack expands into one entry per listed class, which pairs the exact type with its size.
  return {{std::type_index(typeid(Kinds)), sizeof(Kinds)}...};
}

// Built on first use and shared afterwards. The lookup is by exact type, so a class derived from a
// listed one is not found; a new kind of world object has to be added here, or the check below
// fails for it.
const std::unordered_map<std::type_index, std::size_t>& ObjectSizes() {
  static const auto sizes =
      SizesOf<TBody, TWall, TFloor, TRoom, TRoomWall, TGap, TFloorGap, TRoomFloorWall, TPolyLineBody,
              TPolygonBody, TBodiesGroup, TMyVertex, TEdge, TFace, TSoundObj, TMicrofObj, TSoundsGroup,
              TMicrofsGroup, TSoundCommander, TDelone, TDeloneGroup, TMeanSolarDiagramm, TInsolationManager,
              TONDManager, TEmiManager, TCoordNet, TGLSRaster, TTexture>();
  return sizes;
}

// A check that does not go through the objects' walks: every word of every remaining object's
// own storage is read, and none may hold the address of an object that was freed. It sees a
// reference field that an object's walk left out. Only the sanitizer build runs it: there freed
// memory is not handed out again at once, so an address that went cannot come back as a live
// allocation that some field rightly points to.
void ExpectNoFieldNamesAFreedObject(TWorld& world, const std::unordered_set<const void*>& freed) {
#if defined(__SANITIZE_ADDRESS__)
  // Reads the storage of the objects themselves. Elements that a vector keeps on the heap lie
  // outside it, so references in such lists remain the business of the walks.
  world.ForEachObject(
      [&freed](TWorldBasis& obj) {
        const auto size = ObjectSizes().find(std::type_index(typeid(obj)));
        // The assertion leaves the lambda, not the whole check: the object of unknown size is
        // skipped and the remaining ones are still read.
        ASSERT_NE(size, ObjectSizes().end()) << obj.ClassName() << " is missing from ObjectSizes()";
        const auto* bytes = reinterpret_cast<const unsigned char*>(Address(&obj));
        // Steps from one possible pointer position to the next and stops while a whole pointer
        // still fits. With 8-byte pointers an object of 24 bytes is read at offsets 0, 8 and 16.
        // The offset in the message helps to find the field that was left behind.
        for (std::size_t at = 0; at + sizeof(void*) <= size->second; at += alignof(void*)) {
          const void* word = nullptr;
          // Copied bytewise, since the words may be numbers, flags or padding and not pointers.
          std::memcpy(&word, bytes + at, sizeof(word));
          EXPECT_FALSE(freed.contains(word)) << obj.ClassName() << " holds a freed object at offset " << at;
        }
      },
      true);
#else
  (void)world;
  (void)freed;
#endif
}

using interiortest::AddComplexSound;
using interiortest::AddMicrof;
using interiortest::AddPlainFloor;
using interiortest::AddPointSound;
using interiortest::Rect;

// A polyline object of the world over the points.
TPolyLineBody* AddPolyline(TWorld& world, const TAXYZ& points) {
  // The world owns the new object and the caller gets a plain pointer, valid until the world
  // deletes it. The vertices are added in the order of the points.
  world.WPolyLineBodyes.push_back(std::make_unique<TPolyLineBody>());
  TPolyLineBody* line = world.WPolyLineBodyes.back().get();
  for (const TXYZ& p : points) line->AddVertex(p, 1);
  return line;
}

// A polygon object of the world: one triangle.
TPolygonBody* AddTriangle(TWorld& world, const TXYZ& a, const TXYZ& b, const TXYZ& c) {
  world.WPolygonBodyes.push_back(std::make_unique<TPolygonBody>());
  TPolygonBody* area = world.WPolygonBodyes.back().get();
  // C++ does not fix the order in which the three AddVertex calls run, so the order inside Verts
  // is open; the face still gets its corners as a, b, c.
  area->AddFace(area->AddVertex(a, 1), area->AddVertex(b, 1), area->AddVertex(c, 1), kFaceTop);
  return area;
}

// Every kind of model object a world holds, each linked to others in every way the model links
// them, and each of them selected, in the history, in the copy buffer and shown in the view.
struct FullWorld {
  // The order matters, since later steps link to what earlier ones made: the interior needs the
  // building, the sources need rooms and openings, the points and groups need the sources, the
  // window diagram needs the window. Picking comes last, because it reads almost every pointer set
  // before.
  FullWorld() {
    world.MakeDefaultsCurrent();
    world.MakeInitialBodiesGroups();
    MakeBodies();
    MakeInterior();
    MakeSources();
    MakePoints();
    MakeGroups();
    MakeFieldsAndDiagrams();
    PickEverything();
  }

  void MakeBodies() {
    relief = world.AddBody(bodytest::MakeReliefGrid(4, 4, 10, bodytest::Flat), false);
    world.Relief = relief;
    building = bodytest::AddBuilding(world, 0, 0, 20, 10, 0, 12);
    annex = bodytest::AddBuilding(world, 30, 0, 35, 5, 0, 3);
    // The annex is tied to the building twice, as a kept child and through the mutual LinkedBodyes
    // lists, so deleting either has to clear both kinds of link.
    bodytest::MakeChild(*building, *annex, true);
    building->LinkedBodyes.push_back(annex);
    annex->LinkedBodyes.push_back(building);
    // A road with its axis: the axis vertex and the road's cross edge name each other.
    road = world.AddBody(worldtest::MakeBox(kBodyRoad, MakeXYZ(0, 20, 0), MakeXYZ(40, 24, 1)), false);
    // The axis runs along the middle of the road's top: y = 22 between 20 and 24, at z = 1.
    axis = AddPolyline(world, {MakeXYZ(0, 22, 1), MakeXYZ(40, 22, 1)});
    axis->ParentBody = road;
    road->LinkedPLBodyes.push_back(axis);
    TEdge* cross = road->Edges.front().get();
    axis->Verts.front()->PLEdge = cross;
    cross->PLVerts.push_back(axis->Verts.front());
    // The cross edge is now named by the axis vertex and by a list of the road, so a mesh delete
    // on the road has several places to clear.
    road->DownPLEdges.push_back(cross);
    road->UpPLEdges.push_back(road->Edges.back().get());
    forest = AddTriangle(world, MakeXYZ(50, 0, 0), MakeXYZ(60, 0, 0), MakeXYZ(50, 10, 0));
    forest->ParentBody = building;
    building->LinkedPLGBodyes.push_back(forest);
  }

  void MakeInterior() {
    lower = AddPlainFloor(*building, Rect(0, 0, 20, 10), 0, 3);
    upper = AddPlainFloor(*building, Rect(0, 0, 20, 10), 3, 3);
    // The two rooms split the lower storey at x = 10, which gives them one shared boundary for the
    // mirrored walls.
    roomA = interiortest::AddRoom(*lower, Rect(0, 0, 10, 10), "a");
    roomB = interiortest::AddRoom(*lower, Rect(10, 0, 20, 10), "b");
    roomC = interiortest::AddRoom(*upper, Rect(0, 0, 20, 10), "c");
    // The walls the two rooms share face each other.
    TRoomWall* fromA = interiortest::WallAlong(*roomA, MakeXYZ(10, 0, 0), MakeXYZ(10, 10, 0));
    // The same line in the opposite direction: seen from the second room, its outline passes the
    // shared side the other way.
    TRoomWall* fromB = interiortest::WallAlong(*roomB, MakeXYZ(10, 10, 0), MakeXYZ(10, 0, 0));
    // Both walls have to be found before either is linked, so a Mirror is not left one-sided.
    if (fromA != nullptr && fromB != nullptr) {
      fromA->Mirror = fromB;
      fromB->Mirror = fromA;
    }
    window = roomA->RoomWalls.front()->MakeGap(2, 1.5, 1, 0.5);
    // A square opening from 2 to 3 in x and y, at the height where the upper storey starts.
    hatch = roomC->RoomFloorWall->MakeGap({MakeXYZ(2, 2, 3), MakeXYZ(3, 2, 3), MakeXYZ(3, 3, 3), MakeXYZ(2, 3, 3)});
    inRoom = bodytest::AddBuilding(world, 2, 6, 3, 7, 0, 1);
    // The body stands at x 2 to 3 and y 6 to 7, inside the first room. The link is written on both
    // sides, so deleting the room or the body has to clear the other's reference.
    inRoom->ParentRoom = roomA;
    roomA->Bodies.push_back(inRoom);
  }

  void MakeSources() {
    onFacade = bodytest::AttachSound(world, *building, MakeXYZ(5, -0.5, 2), true);
    // The first face and wall are taken without regard to where the source stands, since the purge
    // depends on the reference and not on the position.
    onFacade->ParentFace = building->Faces.front().get();
    onFacade->ParentWall = building->Walls.front().get();
    inRoomA = AddPointSound(world, MakeXYZ(5, 5, 1));
    inRoomA->ParentRoom = roomA;
    inRoomA->ParentFloor = lower;
    roomA->Sounds.push_back(inRoomA);
    // The room is also named by two lists of the commander, which outlive it and have to drop it
    // when it goes.
    world.SoundCommander->SoundRooms.push_back(roomA);
    world.SoundCommander->CalcSoundRooms.push_back(roomA);
    throughWindow = AddComplexSound(world, *roomA, MakeXYZ(2, -0.3, 1.5));
    throughWindow->ParentRoomWall = roomA->RoomWalls.front().get();
    throughWindow->ParentRWGap = window;
    // This source belongs to the first room but is listed by the second as well, in two separate
    // lists. Deleting the source or the room it belongs to has to reach both of them.
    throughWindow->ComplexRoom = roomB;
    roomB->InSounds.push_back(throughWindow);
    roomB->AirComplexSounds.push_back(throughWindow);
    // The source owns this point, and the point refers back to it and to the second room.
    throughWindow->ComplexMicrof = std::make_unique<TMicrofObj>(&world);
    throughWindow->ComplexMicrof->ComplexSound = throughWindow;
    throughWindow->ComplexMicrof->ComplexRoom = roomB;
    // The source stands at the centre of the hatch, 2.5 in x and y, and gets the slab opening as
    // its parent instead of a wall opening.
    throughHatch = AddComplexSound(world, *roomC, MakeXYZ(2.5, 2.5, 3));
    throughHatch->ParentRoomFloorWall = roomC->RoomFloorWall.get();
    throughHatch->ParentFloorGap = hatch;
    throughHatch->ParentFloor = upper;
    alongLine = AddPointSound(world, MakeXYZ(0, 30, 0));
    alongLine->GeomTip = kSoundLine;
    // The geometry is made in the world's own list, and the source merely points to it. The area
    // source below follows the same pattern with a polygon.
    alongLine->Geometry = AddPolyline(world, {MakeXYZ(0, 30, 0), MakeXYZ(20, 30, 0)});
    overArea = AddPointSound(world, MakeXYZ(70, 0, 0));
    overArea->GeomTip = kSoundArea;
    overArea->Geometry = AddTriangle(world, MakeXYZ(70, 0, 0), MakeXYZ(80, 0, 0), MakeXYZ(70, 10, 0));
    part = AddPointSound(world, MakeXYZ(5, -0.5, 3));
    // Makes this source a part of the facade source, so deleting the latter must not leave
    // ParentSound behind.
    part->ParentSound = onFacade;
  }

  void MakePoints() {
    onWall = bodytest::AttachMicrof(world, *building, MakeXYZ(15, -2, 2), true);
    onWall->ParentWall = building->Walls.front().get();
    onWall->ParentFace = building->Faces.front().get();
    // The point refers to sources through four lists. Each of the three result lists names a
    // different source, so deleting one source in the table below tests one kind of result at a
    // time; the room source also stands in this list.
    onWall->SoundsForCalc = {onFacade, inRoomA, alongLine};
    onWall->CalcResults.push_back(TSoundCalcResults{});
    onWall->CalcResults.back().Snd = inRoomA;
    onWall->PulseResults.push_back(TSoundCalcResults{});
    onWall->PulseResults.back().Snd = throughWindow;
    onWall->RejectResults.push_back(TRejectResults{});
    onWall->RejectResults.back().Snd = overArea;
    inRoomB = AddMicrof(world, MakeXYZ(15, 5, 1));
    inRoomB->ParentRoom = roomB;
    inRoomB->ParentFloor = lower;
    roomB->Microfs.push_back(inRoomB);
  }

  void MakeGroups() {
    bodyGroup = world.BodiesGroups[1]->MakeNewSubGroup("корпуса");
    // The group gets a child body and a body standing in a room, so deleting the group with its
    // bodies has to clear those links too.
    bodyGroup->AddBodyToGroup(annex, false);
    bodyGroup->AddBodyToGroup(inRoom, false);
    TSoundCommander& commander = *world.SoundCommander;
    soundGroup = commander.RootSoundsGroup()->NewChildGroup("цех");
    // Holds both the facade source and its part, so a delete of the group with its sources meets a
    // source and its parent together.
    for (TSoundObj* sound : {onFacade, part, alongLine}) soundGroup->AddSoundToGroup(sound, false);
    commander.RootSoundsGroup()->AddSoundToGroup(inRoomA, false);
    facadeGroup = commander.RootMicrofsGroup()->AddChildGroup<TMicrofsGroup>(&commander);
    // The group is registered a second time in the commander's own list, beside its place under
    // the root group, and has to leave both when it is deleted.
    commander.MicrofGroups.push_back(facadeGroup);
    facadeGroup->GroupID = 1;
    // The group refers to the building and its wall without belonging to them; the last test
    // checks that both references become null while the group stays.
    facadeGroup->ParentBody = building;
    facadeGroup->ParentWall = building->Walls.front().get();
    facadeGroup->AddItemToGroup(onWall, false);
    commander.RootMicrofsGroup()->AddItemToGroup(inRoomB, false);
  }

  void MakeFieldsAndDiagrams() {
    world.DeloneList.push_back(std::make_unique<TDelone>());
    field = world.DeloneList.back().get();
    field->IncludedObjects.push_back(TIncudedObj{});
    // The field remembers the body its entry was taken from. When the body goes, this pointer is
    // to become null and the entry is to stay.
    field->IncludedObjects.back().TagObject = building;
    world.DeloneGroups.front()->AddItemToGroup(field, false);
    onWindow = interiortest::AddDiagram(world, window);
    // A diagram tied to nothing, as a counterpart to the one on the window.
    loose = interiortest::AddDiagram(world, nullptr);
    grid = world.AddCoordNet(MakeXYZ(0, 0, 0), 0);
  }

  void PickEverything() {
    // The list type is written out, because pointers to different classes would not deduce to one
    // common type. The source's own point is included, although it is reached through its owner.
    for (TWorldBasis* obj : std::initializer_list<TWorldBasis*>{
             building, annex, road, inRoom, relief, axis, forest, lower, upper, roomA, roomB,
             roomC, roomA->RoomWalls.front().get(), window, hatch, roomC->RoomFloorWall.get(),
             building->Walls.front().get(), building->Verts.front().get(), building->Edges.front().get(),
             building->Faces.front().get(), onFacade, inRoomA, throughWindow, throughWindow->ComplexMicrof.get(),
             throughHatch, alongLine, overArea, part, onWall, inRoomB, bodyGroup, soundGroup, facadeGroup, field,
             onWindow, loose, grid}) {
      obj->Selected = true;
      world.Selection.push_back(obj);
      world.SelectionHistory.push_back(obj);
      world.CopyBuffer.push_back(obj);
      view.Show(obj);
    }
    world.CurSelectionHistoryIndex = static_cast<int>(world.SelectionHistory.size()) - 1;
    // Last and previous name different objects where the scene has two to offer, so a field that a
    // purge forgets shows up in some case of the table.
    world.LastSelected = onWindow;
    world.PrevSelected = throughHatch;
    world.LastSelectedBody = annex;
    world.PrevSelectedBody = building;
    world.LastSelectedFloor = upper;
    world.PrevSelectedFloor = lower;
    world.LastSelectedRoom = roomA;
    world.PrevSelectedRoom = roomC;
    world.LastSelectedRoomWall = roomA->RoomWalls.front().get();
    world.PrevSelectedRoomWall = roomB->RoomWalls.front().get();
    world.LastSelectedVertex = building->Verts.front().get();
    world.PrevSelectedVertex = road->Verts.front().get();
    world.LastSelectedFace = building->Faces.front().get();
    world.PrevSelectedFace = road->Faces.front().get();
    world.LastSelectedEdge = building->Edges.front().get();
    world.PrevSelectedEdge = road->Edges.front().get();
    world.LastSelectedSoundsGroup = soundGroup;
    world.LastSelectedBodiesGroup = bodyGroup;
    world.LastSelectedMicrofsGroup = facadeGroup;
    world.ActiveDelone = field;
    world.PrevDelone = field;
  }

  // The world is declared before the view that is built from it. The pointers below own nothing;
  // after a case has deleted its object, they may serve as addresses but not be followed.
  TWorld world;
  worldtest::RecordingMirror view{world, true};
  TBody* relief = nullptr;
  TBody* building = nullptr;
  TBody* annex = nullptr;
  TBody* road = nullptr;
  TBody* inRoom = nullptr;
  TPolyLineBody* axis = nullptr;
  TPolygonBody* forest = nullptr;
  TFloor* lower = nullptr;
  TFloor* upper = nullptr;
  TRoom* roomA = nullptr;
  TRoom* roomB = nullptr;
  TRoom* roomC = nullptr;
  TGap* window = nullptr;
  TFloorGap* hatch = nullptr;
  TSoundObj* onFacade = nullptr;
  TSoundObj* inRoomA = nullptr;
  TSoundObj* throughWindow = nullptr;
  TSoundObj* throughHatch = nullptr;
  TSoundObj* alongLine = nullptr;
  TSoundObj* overArea = nullptr;
  TSoundObj* part = nullptr;
  TMicrofObj* onWall = nullptr;
  TMicrofObj* inRoomB = nullptr;
  TBodiesGroup* bodyGroup = nullptr;
  TSoundsGroup* soundGroup = nullptr;
  TMicrofsGroup* facadeGroup = nullptr;
  TDelone* field = nullptr;
  TMeanSolarDiagramm* onWindow = nullptr;
  TMeanSolarDiagramm* loose = nullptr;
  TCoordNet* grid = nullptr;
};

TEST(WorldPurge, DeletingEachKindOfObjectLeavesNoReferenceToAFreedOne) {
  // Each case removes one thing and ignores what the call returns; the effect is measured from
  // outside by comparing the live objects before and after. A new way to delete something belongs
  // in this table.
  const struct {
    const char* name;
    std::function<void(FullWorld&)> remove;
  } cases[] = {
      {"a building with storeys, rooms and openings", [](FullWorld& w) { w.world.DeleteBody(w.building); }},
      {"a child body", [](FullWorld& w) { w.world.DeleteBody(w.annex); }},
      {"a body standing in a room", [](FullWorld& w) { w.world.DeleteBody(w.inRoom); }},
      {"a road with an axis", [](FullWorld& w) { w.world.DeleteBody(w.road); }},
      {"a vertex of the relief",
       [](FullWorld& w) { w.relief->DeleteVertex(w.relief->Verts[6].get(), true); }},
      {"a road axis", [](FullWorld& w) { w.world.DeletePLBody(w.axis); }},
      {"a forest", [](FullWorld& w) { w.world.DeletePolygonBody(w.forest); }},
      {"a source on a facade", [](FullWorld& w) { w.world.DeleteSoundObj(w.onFacade); }},
      {"a source in a room", [](FullWorld& w) { w.world.DeleteSoundObj(w.inRoomA); }},
      {"a composite source of a window", [](FullWorld& w) { w.world.DeleteSoundObj(w.throughWindow); }},
      {"a composite source of a slab opening", [](FullWorld& w) { w.world.DeleteSoundObj(w.throughHatch); }},
      {"a line source", [](FullWorld& w) { w.world.DeleteSoundObj(w.alongLine); }},
      {"an area source", [](FullWorld& w) { w.world.DeleteSoundObj(w.overArea); }},
      {"a source that is a part of another", [](FullWorld& w) { w.world.DeleteSoundObj(w.part); }},
      {"a point on a facade", [](FullWorld& w) { w.world.DeleteMicrofObj(w.onWall); }},
      {"the points together",
       [](FullWorld& w) {
         // Two points in one call: one filed in the facade group and tied to the building, the
         // other in the root group and listed by a room.
         w.world.DeleteMicrofObjs({w.onWall, w.inRoomB});
       }},
      {"the upper storey", [](FullWorld& w) { w.building->DeleteFloor(w.upper); }},
      {"a room", [](FullWorld& w) { w.lower->DeleteRoom(w.roomA, false); }},
      {"a window", [](FullWorld& w) { w.roomA->RoomWalls.front()->DeleteGap(w.window); }},
      {"a slab opening", [](FullWorld& w) { w.roomC->RoomFloorWall->DeleteGap(w.hatch); }},
      {"a vertex of the building",
       [](FullWorld& w) { w.building->DeleteVertex(w.building->Verts.front().get(), false); }},
      {"a face of the road", [](FullWorld& w) { w.road->DeleteFace(w.road->Faces.front().get()); }},
      {"a body group with its bodies", [](FullWorld& w) { w.world.DeleteBodiesGroup(w.bodyGroup, true); }},
      {"a body group without its bodies",
       [](FullWorld& w) { w.world.DeleteBodiesGroup(w.bodyGroup, false); }},
      {"a source group with its sources",
       [](FullWorld& w) { w.world.SoundCommander->DeleteSoundsGroup(w.soundGroup, true); }},
      {"a facade point group with its points",
       [](FullWorld& w) { w.world.SoundCommander->DeleteMicrofsGroup(w.facadeGroup, true); }},
      {"a diagram of a window", [](FullWorld& w) { w.world.DeleteMeanSolarDiagramm(w.onWindow); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto script = std::make_unique<platform::ScriptedUserInteraction>();
    platform::ScriptedUserInteraction* ui = script.get();
    platform::ScopedUserInteraction scoped(std::move(script));
    // Built after the scripted interaction and so destroyed before it, which keeps the interaction
    // in place during the teardown of the world.
    FullWorld w;
    // Checked before the delete as well, so that a later failure can be put down to the delete and
    // not to the way the scene was built.
    ExpectEveryReferenceLive(w.world, w.view);
    const std::unordered_set<const void*> before = LiveObjects(w.world);
    c.remove(w);
    const std::unordered_set<const void*> after = LiveObjects(w.world);
    std::unordered_set<const void*> freed;
    // What was there before and is missing now counts as freed. The case therefore need not list
    // what goes along with the object it deletes, such as the rooms and sources of a building.
    for (const void* obj : before)
      if (!after.contains(obj)) freed.insert(obj);
    // Guards against an empty pass: if nothing had been freed, the two checks that follow would
    // hold without proving anything.
    EXPECT_FALSE(freed.empty()) << "nothing was deleted";
    ExpectEveryReferenceLive(w.world, w.view);
    ExpectNoFieldNamesAFreedObject(w.world, freed);
    EXPECT_TRUE(ui->Shown().empty()) << "the model neither tells nor asks";
  }
}

TEST(WorldPurge, AFacadePointGroupForgetsTheBuildingAndTheWallThatWent) {
  FullWorld w;
  // If the wall were not set beforehand, the null expected below would say nothing about the
  // delete.
  ASSERT_EQ(w.facadeGroup->ParentWall, w.building->Walls.front().get());
  w.world.DeleteBody(w.building);
  // The group itself is still there and can be read, although it was made for this building; it
  // loses its two references and nothing more is asked of it here.
  EXPECT_EQ(w.facadeGroup->ParentBody, nullptr);
  EXPECT_EQ(w.facadeGroup->ParentWall, nullptr);
  EXPECT_EQ(w.field->IncludedObjects.front().TagObject, nullptr) << "the field keeps the outline, not the body";
  EXPECT_FALSE(w.field->IncludedObjects.empty());
}

}  // namespace
