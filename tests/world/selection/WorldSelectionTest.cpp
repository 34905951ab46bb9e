// Picking objects into the selection, picking along a ray and in the plan, the selection as text,
// and moving and turning the selection.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/MainWindowServices.h"
#include "world/WorldTestSupport.h"
#include "world/bodies/InteriorFixtures.h"
#include "world/selection/WorldSelection.h"

using namespace interiortest;

namespace {

// Two buildings stand apart along x, the first from 0 to 20 and the second from 30 to 40. Room
// "small" lies wholly inside room "big", so a point such as (3, 3) is in both and a pick has to
// choose between them. Members are built in the order they are declared, before the constructor
// body runs: the main window services come first and so outlive the world, and the reference
// `world` has to follow `building`, which owns it. The raw pointers point at objects the world
// owns.
class WorldSelectionTest : public ::testing::Test {
 protected:
  WorldSelectionTest() {
    floor = AddPlainFloor(*building.body, Rect(0, 0, 20, 10), 0, 3);
    big = AddRoom(*floor, Rect(1, 1, 15, 9), "big");
    small = AddRoom(*floor, Rect(2, 2, 6, 6), "small");
    other = bodytest::AddBuilding(world, 30, 0, 40, 10, 0, 6);
    other->Name = "B2";
    building.body->Name = "B1";
  }
  platform::ScopedMainWindowServices mainWindow{std::make_unique<platform::RecordingMainWindow>()};
  BuildingWorld building{20, 10, 9};
  TWorld& world = building.world;
  TFloor* floor = nullptr;
  TRoom* big = nullptr;
  TRoom* small = nullptr;
  TBody* other = nullptr;
};

}  // namespace

// Body, room and wall are first gathered with MultiSelect. Picking `small` without it then swaps
// out only the object of its own class, and the wall of the replaced room goes too, while the body
// stays.
TEST_F(WorldSelectionTest, ReplacingObjectsOfTheSameClass) {
  TBody* B = building.body;
  TRoomWall* W1 = big->RoomWalls[0].get();
  AddToSelection(world, B, true, true);
  AddToSelection(world, big, true, true);
  AddToSelection(world, W1, true, true);
  AddToSelection(world, small, false, true);
  EXPECT_EQ(world.Selection, (std::vector<TWorldBasis*>{B, small}));
  EXPECT_FALSE(big->Selected);
  EXPECT_FALSE(W1->Selected);
  EXPECT_EQ(world.PrevSelectedRoom, big);
  EXPECT_EQ(world.LastSelectedRoom, small);
  EXPECT_EQ(world.LastSelected, small);
  // The wall was the latest pick before `small`, yet the previous object is the room that was
  // replaced.
  EXPECT_EQ(world.PrevSelected, big);
  EXPECT_EQ(world.LastSelectedRoomWall, nullptr);

  // A new body replaces the body and drops the rooms.
  AddToSelection(world, other, false, true);
  EXPECT_EQ(world.Selection, std::vector<TWorldBasis*>{other});
  EXPECT_EQ(world.PrevSelectedBody, B);
  EXPECT_EQ(world.LastSelectedBody, other);
  // The Detalized flag moves with the body selection: the replaced body loses it and the new one
  // gains it.
  EXPECT_FALSE(B->Detalized);
  EXPECT_TRUE(other->Detalized);
  EXPECT_EQ(world.LastSelectedRoom, nullptr);
  EXPECT_EQ(world.LastSelectedBodiesGroup, other->GetBodiesGroup());
  EXPECT_EQ(FindBodyInSelection(world), other);
}

// The history is separate from the selection. Taking an object out leaves its entry in place, and
// picking it again adds no second one.
TEST_F(WorldSelectionTest, PickingAgain) {
  TBody* B = building.body;
  AddToSelection(world, small, true, true);
  AddToSelection(world, B, true, true);
  const int index = world.CurSelectionHistoryIndex;
  EXPECT_EQ(world.SelectionHistory, (std::vector<TWorldBasis*>{small, B}));

  // Without MultiSelect a selected object stays and becomes the last and previous one.
  AddToSelection(world, B, false, true);
  EXPECT_EQ(world.Selection.size(), 2u);
  EXPECT_EQ(world.LastSelected, B);
  EXPECT_EQ(world.PrevSelected, B);
  EXPECT_EQ(world.PrevSelectedBody, B);
  EXPECT_EQ(world.CurSelectionHistoryIndex, index);

  // With both flags it leaves the selection.
  AddToSelection(world, B, true, true);
  EXPECT_EQ(world.Selection, std::vector<TWorldBasis*>{small});
  EXPECT_FALSE(B->Selected);
  EXPECT_EQ(world.LastSelected, small);
  EXPECT_EQ(world.LastSelectedBody, nullptr);
  EXPECT_EQ(FindBodyInSelection(world), nullptr);

  AddToSelection(world, B, true, true);
  // B is back in the selection, but the history still holds just `small` and B. Only the next new
  // object, `other`, moves the index on, to 2 counted from zero.
  EXPECT_EQ(world.CurSelectionHistoryIndex, index);
  EXPECT_EQ(world.SelectionHistory.size(), 2u);
  AddToSelection(world, other, true, true);
  EXPECT_EQ(world.CurSelectionHistoryIndex, 2);
}

// The rays are tried from a plain miss to a full hit. The first runs at y = 50, beyond both
// buildings, whose y range is 0 to 10.
TEST_F(WorldSelectionTest, PickingAlongARay) {
  TXYZ secpoint;
  EXPECT_FALSE(SelectBodyesByLine(world, {-10, 50, 1}, {50, 50, 1}, false, secpoint));
  // Something has to be selected before the next ray, or the check that a miss empties the
  // selection would prove nothing.
  AddToSelection(world, small, true, true);
  auto relief = bodytest::MakeReliefGrid(4, 4, 20, bodytest::Flat);
  world.AddBody(std::move(relief), false);
  // Straight down past the buildings: only the relief is there, and it is never picked.
  EXPECT_FALSE(SelectBodyesByLine(world, {25, 5, 10}, {25, 5, -10}, false, secpoint));
  EXPECT_TRUE(world.Selection.empty());

  // The wall starts at x = 1, so an offset of 2 puts the window's near edge at x = 3. The ray
  // below, at x = 4 and z = 1, passes through it.
  TGap* window = big->RoomWalls[0]->MakeGap(2, 1.5, 2, 0.5);  // south wall y = 1, x 3..5
  ASSERT_TRUE(SelectBodyesByLine(world, {4, -10, 1}, {4, 20, 1}, false, secpoint));
  EXPECT_EQ(world.LastSelected, building.body);
  // The ray comes from y = -10 and first meets the building at its outer side y = 0, which is the
  // point reported.
  EXPECT_NEAR(secpoint.y, 0, 1e-9);
  // A second click on the selected body picks its storey, room, wall and window.
  ASSERT_TRUE(SelectBodyesByLine(world, {4, -10, 1}, {4, 20, 1}, false, secpoint));
  EXPECT_EQ(world.LastSelectedFloor, floor);
  EXPECT_EQ(world.LastSelectedRoom, big);
  // The wall and the window join the selection as well, but the last selected object remains the
  // room. The ray also crosses `small`, whose near wall is at y = 2; the wall of `big` at y = 1
  // comes first along the ray, so `big` is picked.
  EXPECT_EQ(world.LastSelected, big);
  EXPECT_EQ(world.LastSelectedRoomWall, big->RoomWalls[0].get());
  EXPECT_TRUE(window->Selected);
  EXPECT_EQ(world.Selection.size(), 5u);  // body, storey, room, wall, window
  EXPECT_TRUE(building.body->NeedRebuild);
}

TEST_F(WorldSelectionTest, PickingInThePlan) {
  TXYZ secpoint;
  TGap* window = small->RoomWalls[0]->MakeGap(1, 1, 1, 0.5);  // x 3..4 on y = 2
  EXPECT_TRUE(SelectFloorStaffByLine(world, building.body, nullptr, {3.5, 2.2, 0}, false, secpoint));
  EXPECT_EQ(world.LastSelectedFloor, floor);
  EXPECT_EQ(world.LastSelectedRoom, small);
  EXPECT_EQ(world.LastSelectedRoomWall, small->RoomWalls[0].get());
  EXPECT_TRUE(window->Selected);
  // (10, 5) is inside `big` alone and far from its walls, so the room changes while the earlier
  // wall and window are dropped.
  EXPECT_TRUE(SelectFloorStaffByLine(world, building.body, floor, {10, 5, 0}, false, secpoint));
  EXPECT_EQ(world.LastSelectedRoom, big);
  EXPECT_FALSE(window->Selected);
  EXPECT_EQ(world.LastSelectedRoomWall, nullptr);
  // x = 18 is still on the storey, which reaches 20, but past the end of `big` at 15. The miss
  // returns false and also clears the selected room.
  EXPECT_FALSE(SelectFloorStaffByLine(world, building.body, floor, {18, 5, 0}, false, secpoint));
  EXPECT_EQ(world.LastSelectedRoom, nullptr);
  EXPECT_FALSE(SelectFloorStaffByLine(world, other, nullptr, {35, 5, 0}, false, secpoint));

  const TSelectionTool corners = TSelectionTool::RoomVertexEdit;
  // (2.2, 2.3) is near the corner (2, 2) of `small`. It is closer to the side x = 2 (0.2) than to
  // y = 2 (0.3), yet wall 0 on y = 2 is expected, so the nearest wall is not what decides here.
  // The corner comes along because the tool is RoomVertexEdit.
  EXPECT_TRUE(
      SelectRoomStaffByLine(world, building.body, floor, small, {2.2, 2.3, 0}, true, secpoint, corners));
  EXPECT_EQ(world.LastSelectedRoomWall, small->RoomWalls[0].get());
  EXPECT_EQ(world.LastSelectedVertex, small->RoomWalls[0]->v1);
  // (8, 8) is outside `small`. Although it lies in `big`, the pick is limited to the room passed
  // in, so it fails and clears both wall and corner.
  EXPECT_FALSE(SelectRoomStaffByLine(world, building.body, floor, small, {8, 8, 0}, true, secpoint, corners));
  EXPECT_EQ(world.LastSelectedRoomWall, nullptr);
  EXPECT_EQ(world.LastSelectedVertex, nullptr);
  // Without the room test, a wall is picked only on the wall itself.
  EXPECT_TRUE(SelectOnlySelectedRoomStaffByLine(world, building.body, floor, small, {3.5, 1.9, 0}, true,
                                                secpoint, corners));
  EXPECT_EQ(world.LastSelectedRoomWall, small->RoomWalls[0].get());
  EXPECT_TRUE(window->Selected);
  // The same point fails once no room is given: this function takes its walls from the room
  // argument and does not look for a room itself.
  EXPECT_FALSE(SelectOnlySelectedRoomStaffByLine(world, building.body, floor, nullptr, {3.5, 1.9, 0}, true,
                                                 secpoint, corners));
  // Under any other tool the room's corners are not picked.
  for (const TSelectionTool tool :
       {TSelectionTool::Plain, TSelectionTool::VertexEdit, TSelectionTool::Other}) {
    // Without this, the wall or corner left by an earlier pass could satisfy or spoil the checks
    // that follow.
    ClearSelectionBuffer(world);
    EXPECT_TRUE(
        SelectRoomStaffByLine(world, building.body, floor, small, {2.2, 2.3, 0}, true, secpoint, tool));
    EXPECT_EQ(world.LastSelectedRoomWall, small->RoomWalls[0].get());
    EXPECT_EQ(world.LastSelectedVertex, nullptr);
  }
}

// The keyboard's steps move what is selected only under the tool that edits it.
TEST_F(WorldSelectionTest, TheViewsToolDecidesWhatTheStepsMove) {
  platform::TSelectionSteps steps;
  steps.MainDeltaShift = 0.5;
  using Tool = TSelectionTool;
  TMyVertex* corner = building.body->Verts.front().get();
  TEdge* edge = building.body->Edges.front().get();
  // Clearing first matters because both flags are set: an object still selected from the previous
  // pass would be taken out instead of added.
  const auto select = [this](std::vector<TWorldBasis*> objects) {
    ClearSelectionBuffer(world);
    for (TWorldBasis* obj : objects) AddToSelection(world, obj, true, true);
  };
  // One kind of object, with the objects to select, a function that reads its present x, and the
  // single tool expected to move it. The x is read through a function because it has to be taken
  // again before and after every step.
  struct TCase {
    const char* what;
    std::vector<TWorldBasis*> selected;
    std::function<double()> x;
    Tool moving;
  };
  const std::vector<TCase> cases = {
      {"a body", {other}, [this] { return other->BoundBox[0].x; }, Tool::Plain},
      {"a room", {building.body, small}, [this] { return small->Centroid.x; }, Tool::Plain},
      {"a vertex", {building.body, corner}, [corner] { return corner->pnt.x; }, Tool::VertexEdit},
      {"an edge",
       {building.body, edge},
       [edge] { return edge->v1->pnt.x + edge->v2->pnt.x; },
       Tool::EdgeEdit},
  };
  for (const TCase& c : cases) {
    for (const Tool tool :
         {Tool::Plain, Tool::VertexEdit, Tool::EdgeEdit, Tool::RoomVertexEdit, Tool::Other}) {
      select(c.selected);
      // Positions are not reset between passes, so each comparison starts from where the last step
      // left the object.
      const double before = c.x();
      ShiftSelection(world, 6, tool, steps);
      // Comparing two truth values checks both directions at once: the object must move under its
      // own tool and must stay put under the other four.
      EXPECT_EQ(c.x() != before, tool == c.moving) << c.what << " under tool " << static_cast<int>(tool);
    }
  }
}

// Rows are numbered from 0 in the order of picking, while the wall at index 2 calls itself number
// 3, since its name counts from 1. A vertex has an empty name, which leaves two spaces between the
// bars. The line break stands before each row, so the text ends without one.
TEST_F(WorldSelectionTest, SelectionAsText) {
  AddToSelection(world, building.body, true, true);
  AddToSelection(world, small->RoomWalls[2].get(), true, true);
  AddToSelection(world, small->RoomWalls[2]->v1, true, true);
  EXPECT_EQ(GetSelectionStr(world),
            "--- sel set -------------------------------------------------------"
            "\n\r0 | TBody | B1 | Selectded = True"
            "\n\r1 | TRoomWall | Стена №3 | Selectded = True"
            "\n\r2 | TMyVertex |  | Selectded = True"
            "\n\rLast selected: TMyVertex");
  ClearSelectionBuffer(world);
  EXPECT_EQ(GetSelectionStr(world),
            "--- sel set -------------------------------------------------------\n\rLast selected: nil");
}

// The direction digits follow a numeric keypad: 4 and 6 step along -x and +x, 8 along +y, 1 goes
// up and 0 goes down. The steps build on each other, so later numbers depend on the earlier moves.
TEST_F(WorldSelectionTest, ShiftingAndTurningTheSelection) {
  platform::TSelectionSteps steps;
  steps.MainDeltaShift = 0.5;
  ShiftSelection(world, 6, TSelectionTool::Plain, steps);  // nothing selected
  EXPECT_DOUBLE_EQ(steps.ShiftTotal.x, 0);

  TRoomWall* wall = small->RoomWalls[0].get();
  AddToSelection(world, building.body, true, true);
  AddToSelection(world, wall, true, true);
  // Set by hand so that the next step can be seen to clear it. Digit 3 moves nothing and leaves
  // the total at zero, but still marks the world as unsaved.
  world.Saved = true;
  ShiftSelection(world, 3, TSelectionTool::Plain, steps);
  EXPECT_FALSE(world.Saved);
  EXPECT_EQ(steps.ShiftTotal, (TXYZ{0, 0, 0}));
  // A wall moves only sideways; an upward step leaves it but refreshes the body.
  building.body->Verts.front()->pnt.z = -1;
  ShiftSelection(world, 1, TSelectionTool::Plain, steps);
  EXPECT_NEAR(wall->v1->pnt.y, 2, 1e-9);
  // The vertex was lowered directly, which does not touch the box. A lower bound of -1 shows that
  // the step recomputed it even though the wall stayed.
  EXPECT_DOUBLE_EQ(building.body->BoundBox[0].z, -1);
  building.body->Verts.front()->pnt.z = 0;
  ShiftSelection(world, 8, TSelectionTool::Plain, steps);
  EXPECT_NEAR(wall->v1->pnt.y, 2.5, 1e-9);
  EXPECT_NEAR(steps.ShiftTotal.y, 0.5, 1e-9);

  // Picked without MultiSelect, the room takes the place of the wall, so the next step moves the
  // whole room: its centre goes from x = (2 + 6) / 2 = 4 to 4.5. The wall's earlier shift was in y
  // and does not affect this.
  AddToSelection(world, small, false, true);
  ShiftSelection(world, 6, TSelectionTool::Plain, steps);
  EXPECT_NEAR(small->Centroid.x, 4.5, 1e-9);

  TSoundObj* free = AddPointSound(world, {12, 5, 1});
  TSoundObj* road = AddPointSound(world, {13, 5, 1});
  // This mark is the only difference in kind between the two sources. Both are selected, but the
  // step moves just the free one, from 12 to 11.5, and leaves the transport one at 13.
  road->InitialData.SoundTip = kSoundTipTransport;
  ClearSelectionBuffer(world);
  AddToSelection(world, road, true, true);
  AddToSelection(world, free, true, true);
  ShiftSelection(world, 4, TSelectionTool::Plain, steps);
  EXPECT_NEAR(free->PointGeometry()->pnt.x, 11.5, 1e-9);
  EXPECT_NEAR(road->PointGeometry()->pnt.x, 13, 1e-9);
  // At (11.5, 5) the source is inside `big` and clear of `small`.
  EXPECT_EQ(free->ParentRoom, big);

  TMicrofObj* point = AddMicrof(world, {3, 3, 1});
  ClearSelectionBuffer(world);
  AddToSelection(world, point, true, true);
  world.Saved = true;
  steps.MainAngleShift = 15;
  // Turning a lone point leaves its coordinates as they were, but the angle is still added to the
  // total and the world still becomes unsaved.
  RotateSelection(world, true, TSelectionTool::Plain, steps);
  EXPECT_FALSE(world.Saved);
  EXPECT_DOUBLE_EQ(steps.AngleTotal, 15);
  EXPECT_EQ(point->Coord, (TXYZ{3, 3, 1}));
  ShiftSelection(world, 0, TSelectionTool::Plain, steps);
  EXPECT_NEAR(point->Coord.z, 0.5, 1e-9);

  ClearSelectionBuffer(world);
  AddToSelection(world, other, false, true);
  const double x0 = other->BoundBox[0].x;
  ShiftSelection(world, 6, TSelectionTool::Plain, steps);
  EXPECT_NEAR(other->BoundBox[0].x, x0 + 0.5, 1e-9);
  // The opposite direction takes the same 15 degrees off again: 15 - 15 = 0. The total lives in
  // `steps`, so it carries over from the point to the building.
  RotateSelection(world, false, TSelectionTool::Plain, steps);
  EXPECT_DOUBLE_EQ(steps.AngleTotal, 0);
}

namespace {

// Casting to `const void*` with dynamic_cast gives the start of the complete object, so pointers
// to different base parts of one object compare equal. The cast reads the object's type
// information and therefore needs a live object.
const void* Address(const TWorldBasis* obj) {
  return obj != nullptr ? dynamic_cast<const void*>(obj) : nullptr;
}

// Every reference of the selection, its history and a view to the objects, by address.
bool Referenced(const TWorld& world, const worldtest::RecordingMirror& view,
                const std::vector<const void*>& objects) {
  std::vector<const void*> refs;
  for (const TWorldBasis* obj : world.Selection) refs.push_back(Address(obj));
  for (const TWorldBasis* obj : world.SelectionHistory) refs.push_back(Address(obj));
  for (const TWorldBasis* obj : view.shown) refs.push_back(Address(obj));
  refs.insert(refs.end(), {Address(world.LastSelected), Address(world.PrevSelected),
                           Address(world.LastSelectedFloor), Address(world.PrevSelectedFloor),
                           Address(world.LastSelectedRoom), Address(world.PrevSelectedRoom),
                           Address(world.LastSelectedRoomWall), Address(world.PrevSelectedRoomWall),
                           Address(world.LastSelectedVertex), Address(world.PrevSelectedVertex)});
  // The objects looked for may already be freed, so they come in as bare addresses that are
  // compared and never followed.
  for (const void* obj : objects) {
    if (std::find(refs.begin(), refs.end(), obj) != refs.end()) return true;
  }
  return false;
}

// Picks the objects one after the other (each replacing the last of its class) and shows them.
void PickAndShow(TWorld& world, worldtest::RecordingMirror& view, const std::vector<TWorldBasis*>& objects) {
  for (TWorldBasis* obj : objects) {
    AddToSelection(world, obj, false, true);
    // The second pick makes the object both the last and the previous one, which fills the Prev
    // fields as well. The final flag is false because with both flags true the object would leave
    // the selection again.
    AddToSelection(world, obj, true, false);
    view.Show(obj);
  }
}

}  // namespace

// Each round first makes the selection, the history and the view refer to the objects, then
// deletes them and checks that no address remains. It goes from a single window, through a corner
// with its wall, to a whole room.
TEST_F(WorldSelectionTest, FreedInteriorLeavesNoReferenceBehind) {
  worldtest::RecordingMirror view(world, true);
  TRoom* room = AddRoom(*floor, Rect(7, 2, 10, 5), "r");
  TRoomWall* wall = room->RoomWalls[1].get();
  TGap* window = wall->MakeGap(1, 1, 1, 1);
  // Within this test the name hides the fixture's second building.
  TGap* other = room->RoomWalls[3]->MakeGap(1, 1, 1, 1);
  TMyVertex* corner = room->RoomWalls[2]->v2;

  PickAndShow(world, view, {room, wall, window});
  ASSERT_TRUE(wall->DeleteGap(window));
  EXPECT_FALSE(Referenced(world, view, {window}));

  // The corner between walls 2 and 3 goes, with wall 3 and the window on it.
  TRoomWall* joined = room->RoomWalls[3].get();
  PickAndShow(world, view, {joined, other, corner});
  room->DeleteVertex(corner);
  EXPECT_FALSE(Referenced(world, view, {corner, joined, other}));

  std::vector<const void*> owned{room};
  std::vector<const TWorldBasis*> parts;
  // The addresses of the room's parts are gathered while the room is alive, because Address cannot
  // be used on them after DeleteRoom.
  room->CollectOwnedObjects(parts);
  for (const TWorldBasis* part : parts) owned.push_back(Address(part));
  PickAndShow(world, view, {room->RoomWalls[0].get(), room->RoomWalls[0]->v1});
  floor->DeleteRoom(room, false);
  EXPECT_FALSE(Referenced(world, view, owned));
}
