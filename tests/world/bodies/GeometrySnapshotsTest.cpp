// Body and storey snapshots: what they hold, rebuilding from them (bad indices skipped), the
// undo histories, and what an undo keeps.

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "world/WorldTestSupport.h"
#include "world/bodies/BodiesGroup.h"
#include "world/bodies/InteriorFixtures.h"
#include "world/bodies/Wall.h"
#include "world/selection/WorldSelection.h"

using namespace interiortest;

namespace {

// Turns the whole mesh into one text, so that two bodies can be compared by value although their
// vertices, edges and faces are different objects. The bars keep the parts from running into each
// other.
std::string MeshText(const TBody& body) {
  const TBodyGeometry bg = body.MakeBodyGeometry();
  return bg.GenVertsString() + "|" + bg.GenEdgesString() + "|" + bg.GenFacesString() + "|" +
         bg.GenWallsString() + "|" + bg.GenWallPropsString();
}

// The same idea for a storey: the text covers its outline, walls, openings, rooms and their
// records, so it serves to compare the state before an edit with the state after an undo.
std::string StoreyText(const TFloor& floor) {
  const TFloorGeometry fg = floor.MakeFloorGeometry();
  return fg.GenVertsString() + "|" + fg.GenBoundString() + "|" + fg.GenRoomWallsString() + "|" +
         fg.GenGapsString() + "|" + fg.GenFloorGapsString() + "|" + fg.GenRoomsString() + "|" +
         fg.GenRoomWallPropsString() + "|" + fg.GenGapPropsString();
}

// Needs a body with at least one vertex. Among equally high vertices the first one is returned,
// because the comparison is strict.
TMyVertex* HighestVertex(TBody& body) {
  TMyVertex* top = body.Verts.front().get();
  for (const auto& v : body.Verts) {
    if (v->pnt.z > top->pnt.z) top = v.get();
  }
  return top;
}

}  // namespace

TEST(BodySnapshots, BuildingSnapshotAndRestore) {
  BuildingWorld building(20, 10, 9);
  TBody& body = *building.body;
  // A wall with NoDefault gets a record of its own in the snapshot. The others share record 0, so
  // one such wall makes two records and points at index 1.
  body.Walls[1]->Props.NoDefault = true;
  body.Walls[1]->Props.Width = 0.7;
  const TBodyGeometry bg = body.MakeBodyGeometry();
  EXPECT_EQ(bg.Verts.size(), body.Verts.size());
  EXPECT_EQ(bg.Faces.size(), body.Faces.size());
  ASSERT_EQ(bg.Walls.size(), body.Walls.size());
  ASSERT_EQ(bg.WallProps.size(), 2u);
  EXPECT_EQ(bg.Walls[1].propsidx, 1);
  EXPECT_EQ(bg.Walls[0].propsidx, 0);
  EXPECT_TRUE(bg.GVals.empty());

  auto copy = std::make_unique<TBody>(kBodyBuilding);
  // The target is a fresh body outside any world, so all it has afterwards comes from the
  // snapshot.
  ASSERT_TRUE(copy->RestoreBodyGeometry(bg, false));
  EXPECT_EQ(MeshText(*copy), MeshText(body));
  EXPECT_DOUBLE_EQ(copy->Walls[1]->Props.Width, 0.7);
  // The lower outline and the wall outlines are derived data, which the restore has to build again
  // after the mesh.
  EXPECT_EQ(copy->DownVertsBound.size(), body.DownVertsBound.size());
  EXPECT_FALSE(copy->Walls[0]->Bound.empty());

  // An empty snapshot changes nothing.
  const std::string before = MeshText(*copy);
  // The empty snapshot is refused with false before the old mesh is touched.
  EXPECT_FALSE(copy->RestoreBodyGeometry(TBodyGeometry{}, false));
  EXPECT_EQ(MeshText(*copy), before);
  TBody empty(kBodyBuilding);
  // A body without a mesh gives no records at all, not even the shared one.
  EXPECT_TRUE(empty.MakeBodyGeometry().WallProps.empty());
}

TEST(BodySnapshots, ScreenKeepsItsBackSide) {
  TBody screen(kBodyScreen);
  worldtest::AddBoxFaces(screen, {0, 0, 0}, {10, 0.2, 3});
  screen.SetBoundBox(false);
  for (int i = 0; i < 2; ++i) {
    auto wall = std::make_unique<TWall>(&screen);
    // Each wall takes one face of the box, number 4 or 6, and a width of its own, 0.1 or 0.2, so
    // that the records can be told apart.
    wall->WallFaces = {screen.Faces[static_cast<std::size_t>(4 + 2 * i)].get()};
    wall->Props.NoDefault = true;
    wall->Props.Width = 0.1 * (i + 1);
    screen.Walls.push_back(std::move(wall));
  }
  screen.ShieldBackSideProps.KoefOtrSound = 0.33;
  TBodyGeometry bg = screen.MakeBodyGeometry();
  // A screen places its back side right after the shared record: 0 shared, 1 back side, then 2 and
  // 3 for the two walls. On a building the walls' own records start at 1.
  ASSERT_EQ(bg.WallProps.size(), 4u);
  EXPECT_DOUBLE_EQ(bg.WallProps[1].KoefOtrSound, 0.33);
  EXPECT_EQ(bg.Walls[0].propsidx, 2);
  EXPECT_EQ(bg.Walls[1].propsidx, 3);
  TBody copy(kBodyScreen);
  ASSERT_TRUE(copy.RestoreBodyGeometry(bg, false));
  EXPECT_DOUBLE_EQ(copy.ShieldBackSideProps.KoefOtrSound, 0.33);
  EXPECT_DOUBLE_EQ(copy.Walls[1]->Props.Width, 0.2);
  // With a single record left, the walls are pointed at it so that their indices stay valid. The
  // restore then has no back side record and uses the common wall record for it.
  bg.WallProps.resize(1);
  for (auto& wall : bg.Walls) wall.propsidx = 0;
  TBody plain(kBodyScreen);
  ASSERT_TRUE(plain.RestoreBodyGeometry(bg, false));
  EXPECT_DOUBLE_EQ(plain.ShieldBackSideProps.KoefOtrSound, plain.GlobalWallProps.KoefOtrSound);
}

TEST(BodySnapshots, ReliefKeepsGroundFactorsAndBadIndicesAreSkipped) {
  // Two cells of two triangles each make four faces, and the snapshot keeps one ground factor for
  // each of them.
  auto relief = bodytest::MakeOpenReliefGrid(2, 1, 10, bodytest::Flat);
  relief->Faces[1]->Gval = 0.25;
  TBodyGeometry bg = relief->MakeBodyGeometry();
  ASSERT_EQ(bg.GVals.size(), 4u);
  EXPECT_DOUBLE_EQ(bg.GVals[1], 0.25);
  bg.Edges.push_back({{0, 99}, 0});
  // Corner -1 does not exist, and neither does vertex 99 of the edge above. Such entries must be
  // skipped without spoiling the numbering of the good ones.
  bg.Faces.push_back({{0, 1, -1}, 3});
  // The one sound wall of the three: faces 0 and 1 and record 0 all exist.
  bg.Walls.push_back({{0, 1}, 0, 0});
  bg.Walls.push_back({{0, 42}, 0, 0});  // a face that is not there
  bg.Walls.push_back({{0}, 0, 7});      // a record that is not there
  bg.WallProps = {TWallProps{}};
  TBody copy(kBodyRelief);
  ASSERT_TRUE(copy.RestoreBodyGeometry(bg, false));
  // The restored relief is closed by its skirt after the restored faces and edges.
  const auto surface = std::count_if(copy.Faces.begin(), copy.Faces.end(),
                                     [](const auto& f) { return f->tip != kFaceHidden; });
  // The skirt's faces are hidden, so counting the others gives the restored surface alone.
  EXPECT_EQ(surface, 4);
  // The skirt adds edges of its own, so the total may be larger. The original edges must still
  // come first and in the old order, which the loop checks by position.
  ASSERT_GE(copy.Edges.size(), relief->Edges.size());
  for (std::size_t i = 0; i < relief->Edges.size(); ++i) {
    EXPECT_EQ(copy.Edges[i]->v1->pnt, relief->Edges[i]->v1->pnt) << i;
    EXPECT_EQ(copy.Edges[i]->v2->pnt, relief->Edges[i]->v2->pnt) << i;
  }
  EXPECT_DOUBLE_EQ(copy.Faces[1]->Gval, 0.25);
  EXPECT_EQ(copy.Walls.size(), 1u);
}

// A snapshot whose lists repeat a pair of vertices the other way round and a face from another
// start, or name a corner twice or one that is not there, rebuilds the mesh that adding its
// elements one by one builds.
TEST(BodySnapshots, RestoreBuildsWhatAddingOneByOneBuilds) {
  TBodyGeometry bg;
  // The x coordinate is the index itself, so no two vertices coincide and each keeps its number.
  for (int i = 0; i < 5; ++i) bg.Verts.push_back({MakeXYZ(i, i * i % 3, i % 2), static_cast<std::uint8_t>(i % 3)});
  // {1, 0} and {3, 2} repeat the edges before them the other way round, {4, 4} has a single
  // vertex, and {1, 9} names a vertex beyond the five.
  bg.Edges = {{{0, 1}, kEdgeFeature}, {{1, 0}, kEdgeInterior}, {{2, 3}, kEdgeInterior},
              {{3, 2}, kEdgeReliefSkirt}, {{4, 4}, kEdgeInterior}, {{1, 9}, kEdgeFeature}};
  // {1, 2, 0} and {4, 2, 3} are {0, 1, 2} and {2, 3, 4} from another start, and {0, 4, -1} has a
  // corner that does not exist. Of the eight entries four faces remain.
  bg.Faces = {{{0, 1, 2}, kFaceSide}, {{1, 2, 0}, kFaceTop}, {{2, 1, 0}, kFaceBottom},
              {{3, 3, 4}, kFaceSide}, {{2, 3, 4}, kFaceTop},  {{4, 2, 3}, kFaceSide},
              {{0, 4, -1}, kFaceSide}, {{3, 4, 1}, kFaceHidden}};
  TBody restored(kBodyBuilding);
  ASSERT_TRUE(restored.RestoreBodyGeometry(bg, false));

  TBody added(kBodyBuilding);
  std::vector<TMyVertex*> v;
  // Keeps the vertices under their snapshot numbers, so the edges and faces below can be added by
  // index.
  for (const TGeometryVert& vert : bg.Verts) v.push_back(added.AddVertex(vert.p, vert.tip, false));
  for (const TGeometryEdge& e : bg.Edges) {
    // Vertex 9 would read past the end of v, so that edge is left out by hand. In this data a bad
    // index occurs just in the second place of an edge and the third place of a face.
    if (e.nodes[1] < 5) added.AddEdge(v[e.nodes[0]], v[e.nodes[1]], e.tip);
  }
  for (const TGeometryFace& f : bg.Faces) {
    if (f.nodes[2] >= 0) added.AddFace(v[f.nodes[0]], v[f.nodes[1]], v[f.nodes[2]], f.tip);
  }
  EXPECT_EQ(MeshText(restored), MeshText(added));
  EXPECT_EQ(restored.Faces.size(), 4u);
  ASSERT_NE(restored.Reper, nullptr);
  EXPECT_EQ(restored.Reper, restored.Verts.front().get());
  for (std::size_t i = 0; i < v.size(); ++i) {
    // The texts do not compare what each vertex knows about its neighbours, so the numbers of
    // edges and faces linked to it are checked separately.
    EXPECT_EQ(restored.Verts[i]->Edges.size(), v[i]->Edges.size()) << i;
    EXPECT_EQ(restored.Verts[i]->Faces.size(), v[i]->Faces.size()) << i;
  }
}

TEST(BodySnapshots, HistoryKeepsTheLastTwenty) {
  TBody body(kBodyBuilding);
  worldtest::AddBoxFaces(body, {0, 0, 0}, {1, 1, 1});
  for (int push = 1; push <= 25; ++push) {
    // The push number is written into the first vertex to show which snapshots survive. Of 25 the
    // oldest five are dropped, which leaves 6 to 25.
    body.Verts.front()->pnt.x = push;
    body.SaveLastBodyGeometry();
  }
  ASSERT_EQ(body.BodyGeometryHistory.size(), 20u);
  EXPECT_DOUBLE_EQ(body.BodyGeometryHistory.front().Verts.front().p.x, 6);
  EXPECT_DOUBLE_EQ(body.BodyGeometryHistory.back().Verts.front().p.x, 25);
  TBody untouched(kBodyBuilding);
  // With an empty history an undo does nothing.
  untouched.UndoLastBodyGeometry();
  EXPECT_TRUE(untouched.Verts.empty());
}

TEST(BodySnapshots, UndoReplacesOnlyTheMesh) {
  TWorld world;
  world.MakeDefaultsCurrent();
  // The groups must exist before the building is added, as the test needs a building that belongs
  // to one.
  world.MakeInitialBodiesGroups();
  TBody& body = *bodytest::AddBuilding(world, 0, 0, 20, 10, 0, 9);
  TBodiesGroup* group = body.GetBodiesGroup();
  ASSERT_NE(group, nullptr);
  TFloor* floor = body.AddFloor(3, 0.2, "1-й этаж");
  ASSERT_EQ(floor->Rooms.size(), 1u);
  TRoom* room = floor->Rooms[0].get();
  TSoundObj* inside = AddPointSound(world, {5, 5, 1});
  inside->SetRoom();
  const std::string mesh = MeshText(body);

  // The state has to be saved before the change; the undo returns to this entry and removes it
  // from the history.
  body.SaveLastBodyGeometry();
  TMyVertex* roof = HighestVertex(body);
  roof->pnt.z += 2;
  // The undo replaces the vertices, so a selected one must leave the selection and the last
  // selected vertex must be cleared, or both would point at a destroyed object.
  AddToSelection(world, roof, false, true);
  body.UndoLastBodyGeometry();

  EXPECT_EQ(MeshText(body), mesh);
  EXPECT_TRUE(body.BodyGeometryHistory.empty());
  ASSERT_EQ(body.Floors.size(), 1u);
  // Compared by address: the storey and its room must be the very same objects, not rebuilt
  // copies.
  EXPECT_EQ(body.Floors[0].get(), floor);
  EXPECT_EQ(floor->Rooms[0].get(), room);
  EXPECT_EQ(body.GetBodiesGroup(), group);
  EXPECT_EQ(inside->ParentRoom, room);
  EXPECT_TRUE(world.Selection.empty());
  EXPECT_EQ(world.LastSelectedVertex, nullptr);
  for (const auto& wall : room->RoomWalls) {
    ASSERT_NE(wall->BodyWall, nullptr);
    // The undo builds new walls, so each room wall has to be linked to its facade again. Looking
    // the address up in the current list shows that no old pointer is left.
    EXPECT_TRUE(std::any_of(body.Walls.begin(), body.Walls.end(),
                            [&wall](const auto& w) { return w.get() == wall->BodyWall; }));
  }
}

TEST(BodySnapshots, UndoKeepsARoadsSourceAndCrossEdges) {
  TWorld world;
  auto made = std::make_unique<TBody>(kBodyRoad);
  worldtest::AddBoxFaces(*made, {0, 0, 0}, {10, 4, 0.1});
  made->SetBoundBox(false);
  TBody* road = world.AddBody(std::move(made), false);
  // Both lists hold pointers into the road's edges. The undo replaces those edges, so the lists
  // have to be filled again with the new edges at the same positions.
  road->DownPLEdges = {road->Edges[0].get(), road->Edges[2].get()};
  road->UpPLEdges = {road->Edges[3].get(), road->Edges[5].get()};
  TSoundObj* traffic = bodytest::AttachSound(world, *road, {5, 2, 0.5}, true);
  traffic->InitialData.SoundTip = kSoundTipTransport;

  road->SaveLastBodyGeometry();
  road->Verts.front()->pnt.z -= 1;
  road->UndoLastBodyGeometry();
  ASSERT_EQ(world.SoundCommander->Sounds.size(), 1u);
  // The source is linked to the road, not to its mesh, so it must stay attached in both
  // directions.
  EXPECT_EQ(road->LinkedSounds, std::vector<TSoundObj*>{traffic});
  EXPECT_EQ(traffic->ParentBody, road);
  ASSERT_EQ(road->DownPLEdges.size(), 2u);
  EXPECT_EQ(road->DownPLEdges[1], road->Edges[2].get());
  EXPECT_EQ(road->UpPLEdges[0], road->Edges[3].get());
  EXPECT_EQ(road->UpPLEdges[0]->PLBtip, 2);
  EXPECT_EQ(road->DownVertsBound.size(), 4u);
}

TEST(BodySnapshots, TheListingGivesEachPartsCaptionThenItsText) {
  TBody body(kBodyBuilding);
  worldtest::AddBoxFaces(body, {0, 0, 0}, {1, 1, 1});
  const std::vector<std::string> listing = body.GeometryListing();
  // Five parts, each a caption followed by its text: captions stand at even indices and texts at
  // odd ones, so the third part takes 4 and 5.
  ASSERT_EQ(listing.size(), 10u);
  EXPECT_EQ(listing[0], "Вершины");
  EXPECT_EQ(listing[1], body.MakeBodyGeometry().GenVertsString());
  EXPECT_EQ(listing[4], "Грани");
  EXPECT_EQ(listing[5], body.MakeBodyGeometry().GenFacesString());
  EXPECT_EQ(listing[8], "Свойства стен");
}

namespace {

class FloorSnapshotsTest : public ::testing::Test {
 protected:
  FloorSnapshotsTest() {
    // Two storeys with the same outline: rooms are built on the first, and the second, still
    // empty, receives the restored snapshots.
    floor = AddPlainFloor(*building.body, Rect(0, 0, 20, 10), 0, 3);
    other = AddPlainFloor(*building.body, Rect(0, 0, 20, 10), 3, 3);
    // The semicolon in the name is there on purpose: after the way through the texts it is
    // expected back as a full stop.
    a = AddRoom(*floor, Rect(1, 1, 5, 5), "A;B");
    b = AddRoom(*floor, Rect(5, 1, 9, 5), "b");
  }
  bodytest::RecordedMessages messages;
  BuildingWorld building{20, 10, 9};
  TFloor* floor = nullptr;
  TFloor* other = nullptr;
  TRoom* a = nullptr;
  TRoom* b = nullptr;
};

// The snapshot as the project file carries it: every text written and read back; the room
// settings, which the file keeps as elements of their own, copied over.
TFloorGeometry ThroughTexts(const TFloorGeometry& fg) {
  TFloorGeometry read;
  read.FillVerts(fg.GenVertsString());
  read.FillBound(fg.GenBoundString());
  read.FillRoomWalls(fg.GenRoomWallsString());
  read.FillGaps(fg.GenGapsString());
  read.FillFloorGaps(fg.GenFloorGapsString());
  read.FillRooms(fg.GenRoomsString());
  read.FillRoomWallProps(fg.GenRoomWallPropsString());
  read.FillGapProps(fg.GenGapPropsString());
  // Bounded by both lists, so a room lost in the texts shows up as a failed check in the test and
  // not as a read past the end.
  for (std::size_t i = 0; i < read.Rooms.size() && i < fg.Rooms.size(); ++i) {
    TFloorGeometryRoom& room = read.Rooms[i];
    const TFloorGeometryRoom& source = fg.Rooms[i];
    room.RoomHeight = source.RoomHeight;
    room.FloorPropsIDX = source.FloorPropsIDX;
    room.UpFloorPropsIDX = source.UpFloorPropsIDX;
    room.FlatTip = source.FlatTip;
    room.TerrTip = source.TerrTip;
  }
  return read;
}

}  // namespace

TEST_F(FloorSnapshotsTest, SnapshotHoldsRecordsByIndex) {
  a->RoomWalls[1]->Props.NoDefault = true;
  a->RoomWalls[1]->Props.Width = 0.35;
  TGap* window = a->RoomWalls[0]->MakeGap(1, 1.2, 1, 0.8);
  window->Props.NoDefault = true;
  // The second window has no record of its own and uses the shared one, index 0, while the first
  // window's record gets index 1.
  a->RoomWalls[0]->MakeGap(1, 1.2, 2.5, 0.8);
  b->RoomUpWall->Props.NoDefault = true;
  b->RoomUpWall->MakeGap({{6, 2, 0}, {7, 2, 0}, {7, 3, 0}, {6, 3, 0}});
  const TFloorGeometry fg = floor->MakeFloorGeometry();
  // The outline's corners plus four for each of the two rooms. The corners at (5, 1) and (5, 5),
  // which both rooms have, are stored twice.
  EXPECT_EQ(fg.Verts.size(), floor->FloorVerts.size() + 8);
  // Three shared records come first: 0 for walls, 1 for floors, 2 for ceilings. The elements' own
  // records follow in the order of the rooms: 3 for the wall of the first room, 4 for the ceiling
  // of the second.
  ASSERT_EQ(fg.RoomWallProps.size(), 5u);
  EXPECT_DOUBLE_EQ(fg.RoomWallProps[3].Width, 0.35);
  EXPECT_EQ(fg.RoomWalls[1].propsidx, 3);
  EXPECT_EQ(fg.RoomWalls[0].propsidx, 0);
  EXPECT_EQ(fg.Rooms[0].FloorPropsIDX, 1);
  EXPECT_EQ(fg.Rooms[0].UpFloorPropsIDX, 2);
  EXPECT_EQ(fg.Rooms[1].UpFloorPropsIDX, 4);
  ASSERT_EQ(fg.GapProps.size(), 2u);
  ASSERT_EQ(fg.Gaps.size(), 2u);
  EXPECT_EQ(fg.Gaps[0].propsidx, 1);
  EXPECT_EQ(fg.Gaps[1].propsidx, 0);
  ASSERT_EQ(fg.FloorGaps.size(), 1u);
  EXPECT_EQ(fg.FloorGaps[0].RoomIDX, 1);
  EXPECT_EQ(fg.FloorGaps[0].isFloor, 0);
  // Walls are numbered through the whole storey: the first room has 0 to 3 and the second goes on
  // with 4 to 7.
  EXPECT_EQ(fg.Rooms[1].RWIndexes, (std::vector<int>{4, 5, 6, 7}));
  EXPECT_TRUE(TFloor(building.body).MakeFloorGeometry().RoomWallProps.empty());
}

TEST_F(FloorSnapshotsTest, RestoredThroughTheTexts) {
  TGap* window = a->RoomWalls[0]->MakeGap(1, 1.2, 1, 0.8);
  window->Props.NoDefault = true;
  window->Props.PerepletWidth = 0.12;
  // A clockwise opening comes back as it was drawn.
  TFloorGap* opening = a->RoomFloorWall->MakeGap({{2, 2, 0}, {2, 4, 0}, {3, 4, 0}, {3, 2, 0}});
  ASSERT_NE(opening, nullptr);
  // A copy of the points as the opening holds them, so the comparison covers both their places and
  // their order.
  const TAXYZ corners = opening->Points;
  other->RestoreFloorGeometry(ThroughTexts(floor->MakeFloorGeometry()));
  EXPECT_TRUE(messages.Messages().empty());
  ASSERT_EQ(other->Rooms.size(), 2u);
  EXPECT_EQ(other->Rooms[0]->Name, "A.B");
  ASSERT_EQ(other->Rooms[0]->RoomWalls[0]->Gaps.size(), 1u);
  EXPECT_DOUBLE_EQ(other->Rooms[0]->RoomWalls[0]->Gaps[0]->Props.PerepletWidth, 0.12);
  const auto& slabGaps = other->Rooms[0]->RoomFloorWall->Gaps;
  ASSERT_EQ(slabGaps.size(), 1u);
  for (std::size_t i = 0; i < 4; ++i) {
    // Compared in the plan, since the storeys stand at different levels, and to within 1 mm, since
    // the points went through text.
    EXPECT_TRUE(SamePoint2D(slabGaps[0]->Points[i], corners[i], 1e-3)) << i;
  }
  EXPECT_EQ(other->Rooms[0]->LightProps.RoomType, 1);
}

TEST_F(FloorSnapshotsTest, RoomsThatCannotBeRebuiltAreCountedAndSkipped) {
  AddRoom(*floor, Rect(9, 1, 13, 5), "c");
  AddRoom(*floor, Rect(13, 1, 17, 5), "d");
  // Belongs to the last room, number 3 in the snapshot. Once the room without walls is skipped,
  // that room becomes number 2, so the opening has to be matched by the snapshot's number and not
  // by the new one.
  floor->Rooms[3]->RoomFloorWall->MakeGap({{14, 2, 0}, {15, 2, 0}, {15, 3, 0}, {14, 3, 0}});
  ASSERT_NE(a->RoomWalls[0]->MakeGap(1, 1, 1, 1), nullptr);
  TFloorGeometry fg = floor->MakeFloorGeometry();
  ASSERT_EQ(fg.Gaps.size(), 1u);
  // The same opening 6 m wide from the corner of its 4 m wall does not fit: left out and noted.
  TFloorGeometryGap wide = fg.Gaps.front();
  // 0 + 6 on a wall of 4 m is 2 m too much, which is the figure in the expected message.
  wide.GapWidth = 6;
  wide.XShift = 0;
  fg.Gaps.push_back(wide);
  fg.Rooms[1].RWIndexes.clear();  // room "b" has no walls
  // These entries name a wall, a record, a room and an outline vertex that do not exist. They are
  // skipped without a message of their own.
  fg.Gaps.push_back({99, 1, 1, 0, 0, 0});
  fg.Gaps.push_back({0, 1, 1, 0, 0, 42});
  fg.FloorGaps.push_back({7, 1, 1, 1, 0, 0, 0, 0});
  fg.Bound.push_back(1000);
  other->Name = "2-й этаж";
  building.body->Name = "Здание-1";
  const TEditOutcome restored = other->RestoreFloorGeometry(fg);
  // The restore counts as done although parts were left out; the caller learns about them from the
  // messages.
  EXPECT_TRUE(restored.done);
  EXPECT_EQ(
      restored.messages,
      (std::vector<std::string>{
          "Ширина окна с учётом сдвига от начальной точки стены\n\rпревышает максимально возможную на 2 м",
          "Не удалось собрать некоторые помещения в здании Здание-1 на этаже 2-й этаж (1 из 4)"}));
  EXPECT_TRUE(messages.Messages().empty()) << "the command or the reader tells it";
  ASSERT_EQ(other->Rooms.size(), 3u);
  EXPECT_EQ(other->Rooms[2]->Name, "d");
  EXPECT_EQ(other->Rooms[2]->RoomFloorWall->Gaps.size(), 1u);
  // With shifted numbers the slab opening could have landed on this neighbour.
  EXPECT_TRUE(other->Rooms[1]->RoomFloorWall->Gaps.empty());
  EXPECT_EQ(other->Rooms[0]->GapsCount(), 1) << "the opening that fits";
  EXPECT_EQ(other->DownBound.size(), floor->DownBound.size());
}

TEST_F(FloorSnapshotsTest, UndoRestoresRoomsAndKeepsWhatTheyHold) {
  TWorld& world = building.world;
  TGap* window = b->RoomWalls[1]->MakeGap(1, 1, 1, 1);
  TMeanSolarDiagramm* diagram = AddDiagram(world, window);
  TSoundObj* inside = AddPointSound(world, {7, 3, 1});
  inside->SetRoom();
  TMicrofObj* point = AddMicrof(world, {7, 4, 1});
  point->SetRoom();
  AddToSelection(world, b, false, true);
  const std::string before = StoreyText(*floor);

  // MakeRoom saves the storey itself before adding the room, so the undo needs no explicit save
  // here.
  floor->MakeRoom(Rect(2, 6, 4, 8));
  ASSERT_EQ(floor->Rooms.size(), 3u);
  floor->UndoLastFloorGeometry();
  EXPECT_EQ(StoreyText(*floor), before);
  ASSERT_EQ(floor->Rooms.size(), 2u);
  EXPECT_TRUE(floor->FloorGeometryHistory.empty());
  // The undo builds the rooms anew, so the room is read from the storey again instead of through
  // b.
  TRoom* restored = floor->Rooms[1].get();
  // Diagram, source and point must be linked to the rebuilt objects at the same places: the first
  // window of wall 1 and the second room.
  EXPECT_EQ(diagram->GapObj, restored->RoomWalls[1]->Gaps[0].get());
  EXPECT_EQ(inside->ParentRoom, restored);
  EXPECT_EQ(restored->Sounds, std::vector<TSoundObj*>{inside});
  EXPECT_EQ(point->ParentRoom, restored);
  EXPECT_TRUE(world.Selection.empty());
  EXPECT_EQ(world.LastSelectedRoom, nullptr);
  floor->UndoLastFloorGeometry();  // nothing left to undo
  EXPECT_EQ(floor->Rooms.size(), 2u);
}
