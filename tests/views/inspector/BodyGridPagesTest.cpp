// The vertex and edge pages of the object tree window over small bodies: rows, road filters,
// the height group, typed coordinates, shifts and the smooth height change.

#include "views/inspector/BodyGridPages.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "views/inspector/InspectorFakes.h"
#include "world/Architect.h"
#include "world/WorldTestSupport.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshElements.h"
#include "world/selection/WorldSelection.h"

namespace {

// Drives the vertex and edge grids over bodies built in memory, without a window. A test adds a
// body, sets the public tick boxes and texts of the pages, calls a fill, enter or click method and
// then reads the rows, the cells or the vertices themselves. A fill takes the world's last
// selected body, which is why AddBody selects each body it makes. Cells are addressed by column
// and then row, with row 0 as the header. Whether an edit counted as a change is read from the
// number of unsaved marks on the main window.
class BodyGridPagesTest : public ::testing::Test {
 protected:
  // A mirror made with true is one the pages fill from; the plan in the building test is made with
  // false and fills nothing.
  BodyGridPagesTest() : scene(world, true) {}

  TBody* AddBody(std::uint8_t tip) {
    TBody* body = world.AddBody(std::make_unique<TBody>(tip), false);
    world.LastSelectedBody = body;
    return body;
  }
  // A road whose five upper cross edges stand 10 m apart at heights 2.5 to 4.5, two lower cross
  // edges and two longitudinal side edges.
  TBody* AddRoad() {
    TBody* road = AddBody(kBodyRoad);
    for (int i = 0; i < 5; ++i) {
      const double x = 10.0 * i;
      // The heights run 2.5, 3, 3.5, 4 and 4.5, so up[3] lies at 2.5 + 0.5 * 3 = 4, a figure the
      // height group test relies on.
      const double z = 2.5 + 0.5 * i;
      up.push_back(road->AddEdge(TXYZ{x, 0, z}, TXYZ{x, 5, z}, kEdgeFeature));
    }
    down.push_back(road->AddEdge(TXYZ{0, 0, 0}, TXYZ{0, 5, 0}, kEdgeFeature));
    down.push_back(road->AddEdge(TXYZ{40, 0, 0}, TXYZ{40, 5, 0}, kEdgeFeature));
    along.push_back(road->AddEdge(TXYZ{0, 0, 2.5}, TXYZ{40, 0, 4.5}, kEdgeFeature));
    along.push_back(road->AddEdge(TXYZ{0, 5, 2.5}, TXYZ{40, 5, 4.5}, kEdgeFeature));
    // An interior edge that belongs to none of the three lists; no road filter may show it.
    road->AddEdge(TXYZ{0, 0, 2.5}, TXYZ{40, 5, 4.5}, kEdgeInterior);
    // These two lists tell the upper and lower cross edges from the other edges. The longitudinal
    // edges get no list on the body, so the pages must find them by themselves.
    road->UpPLEdges = up;
    road->DownPLEdges = down;
    return road;
  }
  // The pages show cross edges from the last to the first, and this turns a list round for the
  // expected rows.
  std::vector<TEdge*> Reversed(std::vector<TEdge*> edges) const { return {edges.rbegin(), edges.rend()}; }
  std::vector<TEdge*> Joined(std::initializer_list<std::vector<TEdge*>> lists) const {
    std::vector<TEdge*> out;
    for (const auto& l : lists) out.insert(out.end(), l.begin(), l.end());
    return out;
  }
  void Select(TWorldBasis* obj) { AddToSelection(world, obj, true, true); }
  void FillEdges() { pages.FillEdges(&world, &scene); }
  int Notices() const { return mainWindow->UnsavedMarks(); }

  TWorld world;
  worldtest::RecordingMirror scene;
  TBodyGridPages pages;
  std::vector<TEdge*> up, down, along;
  inspectortest::Log log;
  inspectortest::InspectorServices services{log};
  // Taken from services, and members are initialised in the order they are declared, so this line
  // has to stay below it.
  platform::RecordingMainWindow* mainWindow = services.MainWindow;
  platform::ScriptedUserInteraction* messages = services.Messages;
};

TEST_F(BodyGridPagesTest, ABuildingListsItsFeatureEdgesAndAReliefAllItsEdges) {
  TBody* house = AddBody(kBodyBuilding);
  TEdge* feature = house->AddEdge(TXYZ{0, 0, 0}, TXYZ{10, 0, 0}, kEdgeFeature);
  TEdge* interior = house->AddEdge(TXYZ{0, 0, 0}, TXYZ{10, 5, 3}, kEdgeInterior);
  FillEdges();
  EXPECT_EQ(pages.EdgeRows, (std::vector<TEdge*>{feature}));
  EXPECT_FALSE(pages.RoadGroupsShown);
  EXPECT_EQ(pages.EdgeCell(1, 0), "X1");
  // Columns 1 to 3 hold the first end of the edge and 4 to 6 the second, so column 4 is the x of
  // the far end. Numbers are shown with two decimals.
  EXPECT_EQ(pages.EdgeCell(4, 1), "10.00");
  EXPECT_EQ(pages.EdgeCell(0, 1), "1");

  // Only the kind of the body changes, not its edges, so the extra row comes from the relief's
  // rule alone.
  house->BodyTip = kBodyRelief;
  FillEdges();
  EXPECT_EQ(pages.EdgeRows, (std::vector<TEdge*>{feature, interior}));

  // A building would list one edge, so the two rows still there after this fill are the relief's,
  // left untouched.
  worldtest::RecordingMirror plan(world, false);
  house->BodyTip = kBodyBuilding;
  pages.FillEdges(&world, &plan);
  EXPECT_EQ(pages.EdgeRows.size(), 2U) << "a plan fills nothing";
}

TEST_F(BodyGridPagesTest, RoadFiltersShowUpperThenLowerThenLongitudinalEdges) {
  AddRoad();
  FillEdges();
  EXPECT_TRUE(pages.RoadGroupsShown);
  // Nine rows: five upper edges and two lower ones, each group backwards, then the two
  // longitudinal edges in the order they were added.
  EXPECT_EQ(pages.EdgeRows, Joined({Reversed(up), Reversed(down), along}));
  EXPECT_FALSE(pages.HeightGroupEnabled) << "both cross lists ticked";

  struct Case {
    bool upOn, downOn, longOn;
    std::vector<TEdge*> shown;
    bool heightGroup;
  };
  // The height group is open when the rows come from exactly one cross list and nothing else.
  // Adding the longitudinal edges closes it, and so does showing them alone.
  const Case cases[] = {{false, true, false, Reversed(down), true},
                        {true, false, true, Joined({Reversed(up), along}), false},
                        {false, false, true, along, false},
                        {false, false, false, Reversed(up), true}};
  for (const Case& c : cases) {
    pages.UpChecked = c.upOn;
    pages.DownChecked = c.downOn;
    pages.LongChecked = c.longOn;
    FillEdges();
    EXPECT_EQ(pages.EdgeRows, c.shown);
    EXPECT_EQ(pages.HeightGroupEnabled, c.heightGroup);
  }
  // The last case cleared all three ticks, so the fill itself must have set this one.
  EXPECT_TRUE(pages.UpChecked) << "with none ticked the upper list is ticked again";
}

TEST_F(BodyGridPagesTest, AnEmptyListShowsOnlyTheHeader) {
  AddBody(kBodyBuilding);
  FillEdges();
  EXPECT_TRUE(pages.EdgeRows.empty());
  EXPECT_EQ(pages.EdgeCell(0, 0), "#");
  // Row 1 has no edge behind it, and asking for its cell gives empty text.
  EXPECT_EQ(pages.EdgeCell(1, 1), "");
}

TEST_F(BodyGridPagesTest, TheHeightGroupShowsTheFirstAndLastSelectedEdgesAndRampsBetween) {
  TBody* road = AddRoad();
  // With these two off only the upper cross edges remain, which is what the height group needs.
  pages.DownChecked = false;
  pages.LongChecked = false;
  // Selected against the order of the road on purpose: the start height comes from up[3] because
  // it was selected first, although up[0] comes before it on the road.
  Select(up[3]);
  Select(up[0]);
  FillEdges();
  ASSERT_TRUE(pages.HeightGroupEnabled);
  EXPECT_EQ(pages.StartZ, "4") << "the earlier selected edge";
  EXPECT_EQ(pages.StopZ, "2.5");

  ClearSelectionBuffer(world);
  Select(up[0]);
  Select(up[4]);
  // The texts are typed after the selection and no fill follows, since a fill would write the
  // heights of the selected edges over them.
  pages.StartZ = "2";
  pages.StopZ = "6";
  // Only the two end edges are selected, but the three between them move as well. From 2 to 6 over
  // four equal gaps is a step of 1, which gives 2, 3, 4, 5 and 6.
  pages.SmoothHeightClick();
  std::vector<double> heights;
  // Both ends of an upper edge have the same height, so its centre gives the height of the whole
  // edge.
  for (TEdge* e : up) heights.push_back(e->GetCenterPoint().z);
  EXPECT_EQ(heights, (std::vector<double>{2, 3, 4, 5, 6}));
  // The whole ramp is one change, not one for each of the five edges.
  EXPECT_EQ(Notices(), 1);
  EXPECT_EQ(pages.StartZ, "2");
  (void)road;
}

TEST_F(BodyGridPagesTest, FirstAndLastEdgesFollowTheSelectionOrder) {
  AddRoad();
  // Both start from a real edge, so the null results show that an empty selection clears them and
  // does not just leave them alone.
  TEdge* e1 = up[4];
  TEdge* e2 = up[4];
  TBodyGridPages::FindFirstAndLastEdges(world, e1, e2);
  EXPECT_EQ(e1, nullptr);
  EXPECT_EQ(e2, nullptr);
  Select(up[2]);
  // A body among the selected objects has to be passed over; the lower edge after it is neither
  // the first nor the last edge.
  Select(world.LastSelectedBody);
  Select(down[0]);
  Select(up[1]);
  TBodyGridPages::FindFirstAndLastEdges(world, e1, e2);
  EXPECT_EQ(e1, up[2]);
  EXPECT_EQ(e2, up[1]);
}

TEST_F(BodyGridPagesTest, TypedCoordinatesAreTakenOrTheOldValueShownAgain) {
  TBody* house = AddBody(kBodyBuilding);
  TEdge* edge = house->AddEdge(TXYZ{1, 2, 3}, TXYZ{4, 5, 6}, kEdgeFeature);
  pages.FillVerts(&world, &scene);
  FillEdges();
  EXPECT_EQ(pages.VertCell(3, 0), "Z");
  // The result is the text the cell should show next. For input that is no number it is the old
  // value, and the document is not marked as changed.
  EXPECT_EQ(pages.EnterVertCell(3, 1, "abc"), "3.00");
  EXPECT_EQ(edge->v1->pnt.z, 3);
  EXPECT_EQ(Notices(), 0);
  EXPECT_EQ(pages.EnterEdgeCell(1, 1, "12.5"), "12.50");
  EXPECT_EQ(edge->v1->pnt.x, 12.5);
  // A decimal comma is read like a point, and the cell shows the value again in its own format.
  EXPECT_EQ(pages.EnterEdgeCell(6, 1, "1,5"), "1.50");
  EXPECT_EQ(edge->v2->pnt.z, 1.5);
  EXPECT_EQ(Notices(), 2);
  // The number read equals the stored one, so no further unsaved mark is made although the typed
  // text differs from "1.50".
  EXPECT_EQ(pages.EnterEdgeCell(6, 1, "1.5"), "1.50");
  EXPECT_EQ(Notices(), 2) << "the same value is no change";
  EXPECT_GT(scene.repaints, 0);
}

TEST_F(BodyGridPagesTest, ShiftsMoveExactlyTheSelectedVerticesAndSharedVerticesOnce) {
  TBody* house = AddBody(kBodyBuilding);
  std::vector<TMyVertex*> verts;
  for (int i = 0; i < 4; ++i) verts.push_back(house->AddVertex(TXYZ{double(i), 0, 0}, 0, false));
  pages.FillVerts(&world, &scene);
  // Leaves the fourth vertex out. It stays at x = 3 while the third moves from 2 to 3, so the
  // expected list ends with two equal values.
  for (int i = 0; i < 3; ++i) Select(verts[static_cast<std::size_t>(i)]);
  pages.VertsShiftText = {"1", "0", "0"};
  pages.ShiftVertsClick();
  std::vector<double> xs;
  for (TMyVertex* v : verts) xs.push_back(v->pnt.x);
  EXPECT_EQ(xs, (std::vector<double>{1, 2, 3, 3}));
  EXPECT_EQ(Notices(), 1);

  // The vertices of the first part are still selected and have to go before the edges are chosen.
  ClearSelectionBuffer(world);
  TEdge* a = house->AddEdge(verts[0], verts[1], kEdgeFeature);
  // verts[1] is an end of both edges. Shifting edge by edge would take it to y = 2 instead of 1.
  TEdge* b = house->AddEdge(verts[1], verts[2], kEdgeFeature);
  Select(a);
  Select(b);
  FillEdges();
  pages.EdgesShiftText = {"0", "1", "0"};
  pages.ShiftEdgesClick();
  EXPECT_EQ(verts[1]->pnt.y, 1) << "a vertex shared by two selected edges moves once";
  EXPECT_EQ(verts[0]->pnt.y, 1);
  EXPECT_EQ(verts[3]->pnt.y, 0);
  EXPECT_EQ(Notices(), 2);

  // One empty field stops the whole shift, even though the 1 beside it could be used. The person
  // gets no message and no unsaved mark is made.
  pages.EdgesShiftText = {"", "1", "0"};
  pages.ShiftEdgesClick();
  EXPECT_EQ(verts[1]->pnt.y, 1) << "an empty edit cancels";
  EXPECT_EQ(Notices(), 2);
  EXPECT_TRUE(messages->Shown().empty());
}

TEST_F(BodyGridPagesTest, ATickInTheFirstColumnJoinsOrLeavesTheSelection) {
  TBody* house = AddBody(kBodyBuilding);
  TMyVertex* v = house->AddVertex(TXYZ{0, 0, 0}, 0, false);
  pages.FillVerts(&world, &scene);
  // The argument is the grid row, so 1 is the first vertex. The flag on the vertex and the world's
  // selection list must change together, and both are checked each time.
  pages.ToggleVertex(1);
  EXPECT_TRUE(v->Selected);
  EXPECT_NE(std::find(world.Selection.begin(), world.Selection.end(), v), world.Selection.end());
  pages.ToggleVertex(1);
  EXPECT_FALSE(v->Selected);
  EXPECT_EQ(std::find(world.Selection.begin(), world.Selection.end(), v), world.Selection.end());
  // The body has one vertex, so row 5 has nothing behind it.
  pages.ToggleVertex(5);
  EXPECT_FALSE(v->Selected) << "a row without a vertex does nothing";
}

}  // namespace

// The pages hold rows of one body of one world: a deleted body, another world without a selected
// body and a closed world each leave no row behind.
TEST_F(BodyGridPagesTest, TheRowsGoWithTheirBodyAndTheirWorld) {
  TBody* house = AddBody(kBodyBuilding);
  house->AddEdge(TXYZ{0, 0, 0}, TXYZ{10, 0, 0}, kEdgeFeature);
  pages.FillVerts(&world, &scene);
  FillEdges();
  // Two end vertices and one edge. Without these checks the empty rows expected later could pass
  // on grids that were never filled.
  ASSERT_EQ(pages.VertRows.size(), 2u);
  ASSERT_EQ(pages.EdgeRows.size(), 1u);
  // No fill follows the deletion, so the pages themselves must drop the body and both lists of
  // rows.
  ASSERT_TRUE(world.DeleteBody(house));
  EXPECT_EQ(pages.CurBody, nullptr);
  EXPECT_TRUE(pages.VertRows.empty());
  EXPECT_TRUE(pages.EdgeRows.empty());
  EXPECT_EQ(pages.EdgeCell(1, 1), "");

  AddBody(kBodyBuilding)->AddEdge(TXYZ{0, 0, 0}, TXYZ{10, 0, 0}, kEdgeFeature);
  FillEdges();
  ASSERT_EQ(pages.EdgeRows.size(), 1u);
  auto other = std::make_unique<TWorld>();
  worldtest::RecordingMirror otherScene(*other, true);
  // The pages still hold an edge of the first world here. A fill for a world with no selected body
  // must move them to that world and leave no old row.
  pages.FillEdges(other.get(), &otherScene);
  EXPECT_EQ(pages.World, other.get());
  EXPECT_TRUE(pages.EdgeRows.empty()) << "the other world has no body selected";

  TBody* shed = other->AddBody(std::make_unique<TBody>(kBodyBuilding), false);
  other->LastSelectedBody = shed;
  shed->AddEdge(TXYZ{0, 0, 0}, TXYZ{5, 0, 0}, kEdgeFeature);
  pages.FillVerts(other.get(), &otherScene);
  pages.FillEdges(other.get(), &otherScene);
  ASSERT_EQ(pages.EdgeRows.size(), 1u);
  // Destroys the world while the pages still show its edge. They must let go of the world, the
  // body and the rows, because any cell read afterwards would otherwise follow pointers to freed
  // objects.
  other.reset();
  EXPECT_EQ(pages.World, nullptr);
  EXPECT_EQ(pages.CurBody, nullptr);
  EXPECT_TRUE(pages.VertRows.empty());
  EXPECT_TRUE(pages.EdgeRows.empty());
  EXPECT_EQ(pages.VertCell(1, 1), "");
}
