// The purge path of the world's deletes: after a delete no selection list, history entry,
// last/previous reference or view refers to a freed object. Run under the sanitizer build, any
// reference left behind and used later is caught as well.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "factors/InsolationLib.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "platform/ScriptedUserInteraction.h"
#include "world/Architect.h"
#include "world/WorldTestSupport.h"
#include "world/bodies/BodiesGroup.h"
#include "world/bodies/Body.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"
#include "world/bodies/Wall.h"

namespace {

const void* Address(const TWorldBasis* obj) {
  return dynamic_cast<const void*>(obj);
}

// Every reference the world keeps for the selection and its views, by address.
std::vector<const void*> WorldReferences(const TWorld& world, const worldtest::RecordingMirror& view) {
  std::vector<const void*> refs;
  for (const TWorldBasis* obj : world.Selection) refs.push_back(Address(obj));
  for (const TWorldBasis* obj : world.SelectionHistory) refs.push_back(Address(obj));
  for (const TWorldBasis* obj : world.CopyBuffer) refs.push_back(Address(obj));
  for (const TWorldBasis* obj : view.shown) refs.push_back(Address(obj));
  refs.insert(refs.end(), {Address(world.LastSelected),
                           Address(world.PrevSelected),
                           world.LastSelectedBody,
                           world.PrevSelectedBody,
                           world.LastSelectedFloor,
                           world.PrevSelectedFloor,
                           world.LastSelectedRoom,
                           world.PrevSelectedRoom,
                           world.LastSelectedRoomWall,
                           world.PrevSelectedRoomWall,
                           world.LastSelectedVertex,
                           world.PrevSelectedVertex,
                           world.LastSelectedFace,
                           world.PrevSelectedFace,
                           world.LastSelectedEdge,
                           world.PrevSelectedEdge,
                           Address(world.LastSelectedSoundsGroup),
                           world.LastSelectedBodiesGroup,
                           Address(world.LastSelectedMicrofsGroup),
                           world.ActiveDelone,
                           world.PrevDelone});
  return refs;
}

void ExpectNoneOf(const std::vector<const void*>& refs, const std::vector<const void*>& freed) {
  for (const void* f : freed) EXPECT_EQ(std::count(refs.begin(), refs.end(), f), 0) << "a reference to " << f;
}

// Marks the object selected and puts it into the selection, the history and the view.
void Pick(TWorld& world, worldtest::RecordingMirror& view, TWorldBasis* obj) {
  obj->Selected = true;
  world.Selection.push_back(obj);
  world.SelectionHistory.push_back(obj);
  world.CurSelectionHistoryIndex = static_cast<int>(world.SelectionHistory.size()) - 1;
  world.LastSelected = obj;
  view.Show(obj);
}

struct PickedWorld {
  PickedWorld() {
    world.MakeInitialBodiesGroups();
    keep = world.AddBody(worldtest::MakeBox(kBodyBuilding, MakeXYZ(50, 0, 0), MakeXYZ(60, 10, 10)), false);
    body = world.AddBody(worldtest::MakeBox(kBodyBuilding, MakeXYZ(0, 0, 0), MakeXYZ(10, 10, 10)), false);
    body->Walls.push_back(std::make_unique<TWall>(body));
    body->Walls.back()->WallFaces.push_back(body->Faces[4].get());
    Pick(world, view, keep);
    Pick(world, view, body);
    Pick(world, view, body->Faces[0].get());
    Pick(world, view, body->Verts[0].get());
    Pick(world, view, body->Edges[0].get());
    Pick(world, view, body->Walls[0].get());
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
  TWorld world;
  worldtest::RecordingMirror view{world, true};
  TBody* keep = nullptr;
  TBody* body = nullptr;
};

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
  onWall->GapObj = p.body->Walls[0].get();
  TMeanSolarDiagramm* free = p.world.SolarManager->AddDiagramm(std::make_unique<TMeanSolarDiagramm>());
  Pick(p.world, p.view, onWall);
  const std::vector<const void*> freed = [&] {
    auto addresses = AddressesOf(*p.body);
    addresses.push_back(Address(onWall));
    return addresses;
  }();
  ASSERT_TRUE(p.world.DeleteBody(p.body));
  ExpectNoneOf(WorldReferences(p.world, p.view), freed);
  EXPECT_EQ(p.world.SolarManager->DiagrammsCount(), 1) << "the diagram on a freed object went too";
  EXPECT_EQ(p.world.SolarManager->GetDiagramm(0), free);
  EXPECT_EQ(p.world.SelectionHistory, std::vector<TWorldBasis*>{p.keep});
  EXPECT_EQ(p.world.CurSelectionHistoryIndex, 0);
  EXPECT_TRUE(p.world.Selection.empty()) << "deleting a body clears the selection";
  EXPECT_FALSE(p.keep->Selected);
}

TEST(WorldPurge, MeshDeletesLeaveNoReferenceToTheFreedElements) {
  PickedWorld p;
  TMyVertex* vertex = p.body->Verts[0].get();
  std::vector<const void*> freed{Address(vertex)};
  for (const TFace* f : vertex->Faces) freed.push_back(Address(f));
  for (const TEdge* e : vertex->Edges) freed.push_back(Address(e));
  const std::size_t selected = p.world.Selection.size();
  p.body->DeleteVertex(vertex, false);
  ExpectNoneOf(WorldReferences(p.world, p.view), freed);
  EXPECT_LT(p.world.Selection.size(), selected);
  EXPECT_EQ(p.world.LastSelected, p.world.Selection.back()) << "the last remaining selected object";

  TFace* face = p.body->Faces[0].get();
  p.world.LastSelectedFace = face;
  Pick(p.world, p.view, face);
  const void* faceAddress = Address(face);
  p.body->DeleteFace(face);
  ExpectNoneOf(WorldReferences(p.world, p.view), {faceAddress});
  for (const auto& wall : p.body->Walls) {
    EXPECT_EQ(std::count(wall->WallFaces.begin(), wall->WallFaces.end(), face), 0);
  }
}

TEST(WorldPurge, TheHistoryKeepsItsPosition) {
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
  sound->GeomTip = kSoundArea;
  sound->Geometry = area;
  sound->ParentBody = building;
  building->LinkedSounds.push_back(sound);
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
  const std::vector<const void*> soundFreed{Address(sound), Address(sound->ComplexMicrof.get()),
                                            Address(area), Address(areaFace), Address(a)};
  ASSERT_TRUE(world.DeleteSoundObj(sound));
  ExpectNoneOf(WorldReferences(world, view), soundFreed);
  EXPECT_TRUE(world.WPolygonBodyes.empty());
  EXPECT_TRUE(building->LinkedSounds.empty());
  EXPECT_EQ(world.Selection.size(), 2U) << "deleting a source leaves the rest of the selection";

  const void* microfAddress = Address(microf);
  ASSERT_TRUE(world.DeleteMicrofObj(microf));
  ExpectNoneOf(WorldReferences(world, view), {microfAddress});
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
  world.SelectionHistory.insert(world.SelectionHistory.begin(), road);
  const std::vector<const void*> freed{Address(axis), Address(axisVertex), Address(forest),
                                       Address(forest->Faces[0].get()), Address(a)};
  world.Saved = true;
  EXPECT_TRUE(world.DeletePLBody(axis));
  EXPECT_FALSE(world.Saved);
  EXPECT_TRUE(world.DeletePolygonBody(forest));
  EXPECT_FALSE(world.DeletePolygonBody(forest)) << "no longer the world's";
  ExpectNoneOf(WorldReferences(world, view), freed);
  EXPECT_TRUE(road->LinkedPLBodyes.empty());
  EXPECT_TRUE(cross->PLVerts.empty());
  EXPECT_EQ(world.SelectionHistory, std::vector<TWorldBasis*>{road});
}

TEST(WorldPurge, DeletingAGroupLeavesNoReferenceToItsSubgroups) {
  TWorld world;
  worldtest::RecordingMirror view(world, true);
  world.MakeInitialBodiesGroups();
  TBodiesGroup* group = world.BodiesGroups[1]->MakeNewSubGroup("g");
  TBodiesGroup* inner = group->MakeNewSubGroup("i");
  Pick(world, view, inner);
  world.LastSelectedBodiesGroup = inner;
  auto script = std::make_unique<platform::ScriptedUserInteraction>();
  script->QueueAnswer(platform::Answer::Yes);
  platform::ScopedUserInteraction scoped(std::move(script));
  const std::vector<const void*> freed{Address(group), Address(inner)};
  ASSERT_TRUE(world.DeleteBodiesGroup(group));
  ExpectNoneOf(WorldReferences(world, view), freed);
}

TEST(WorldPurge, DeletingADiagram) {
  TWorld world;
  worldtest::RecordingMirror view(world, true);
  TMeanSolarDiagramm* diagram = world.SolarManager->AddDiagramm(std::make_unique<TMeanSolarDiagramm>());
  Pick(world, view, diagram);
  const void* diagramAddress = Address(diagram);
  world.DeleteMeanSolarDiagramm(diagram);
  ExpectNoneOf(WorldReferences(world, view), {diagramAddress});
  EXPECT_EQ(world.SolarManager->DiagrammsCount(), 0);
  world.DeleteMeanSolarDiagramm(nullptr);
}

}  // namespace
