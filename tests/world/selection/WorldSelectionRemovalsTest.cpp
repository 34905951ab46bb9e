/*
 * Checks the three ways of taking objects out of a world's selection: all at once, one object, or
 * all of one class. Each test starts from a world whose selection state is filled in by hand,
 * calls one removal function and then compares the list, the objects' Selected flags and the last
 * and previous references. These have to change together, but not all alike: some references
 * outlive the removal on purpose. Since a removal uses up the state, each case builds its own
 * world.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "world/Architect.h"
#include "world/WorldTestSupport.h"
#include "world/bodies/BodiesGroup.h"
#include "world/bodies/Body.h"
#include "world/selection/WorldSelection.h"

namespace {

// A world with two bodies, a face and a vertex selected in this order.
struct SelectedWorld {
  // The fields are set directly, so the removals are tested without relying on the selecting
  // functions. The face and the vertex belong to the first body, and the history index 3 points at
  // the vertex, the last of four entries.
  SelectedWorld() {
    b1 = world.AddBody(worldtest::MakeBox(kBodyBuilding, MakeXYZ(0, 0, 0), MakeXYZ(1, 1, 1)), false);
    b2 = world.AddBody(worldtest::MakeBox(kBodyBuilding, MakeXYZ(5, 0, 0), MakeXYZ(6, 1, 1)), false);
    face = b1->Faces[0].get();
    vertex = b1->Verts[0].get();
    for (TWorldBasis* obj : std::vector<TWorldBasis*>{b1, b2, face, vertex}) {
      obj->Selected = true;
      world.Selection.push_back(obj);
      world.SelectionHistory.push_back(obj);
    }
    world.CurSelectionHistoryIndex = 3;
    world.LastSelected = vertex;
    world.PrevSelected = face;
    world.LastSelectedBody = b2;
    world.PrevSelectedBody = b1;
    world.LastSelectedFace = face;
    world.LastSelectedVertex = vertex;
    world.TempPolygons = {{MakeXYZ(0, 0, 0)}};
    world.RoadPointsForShow = {{MakeXYZ(0, 0, 0)}};
    world.RoadSectorsForShow.resize(1);
  }
  TWorld world;
  TBody* b1 = nullptr;
  TBody* b2 = nullptr;
  TFace* face = nullptr;
  TMyVertex* vertex = nullptr;
};

TEST(WorldSelection, ClearingForgetsEverySelectionReferenceButTheHistory) {
  SelectedWorld s;
  worldtest::RecordingMirror scene(s.world, true);
  s.world.MakeInitialBodiesGroups();
  s.world.LastSelectedBodiesGroup = s.world.BodiesGroups[0];
  // Two different groups are used so that the check can tell the reference that is cleared from
  // the one that is kept.
  s.world.LastSelectedMicrofsGroup = s.world.BodiesGroups[1];
  ClearSelectionBuffer(s.world);
  EXPECT_TRUE(s.world.Selection.empty());
  for (const TWorldBasis* obj : std::vector<TWorldBasis*>{s.b1, s.b2, s.face, s.vertex})
    EXPECT_FALSE(obj->Selected);
  EXPECT_EQ(s.world.LastSelected, nullptr);
  EXPECT_EQ(s.world.PrevSelected, nullptr);
  EXPECT_EQ(s.world.LastSelectedBody, nullptr);
  EXPECT_EQ(s.world.PrevSelectedBody, nullptr);
  EXPECT_EQ(s.world.LastSelectedFace, nullptr);
  EXPECT_EQ(s.world.LastSelectedVertex, nullptr);
  EXPECT_EQ(s.world.LastSelectedBodiesGroup, nullptr);
  EXPECT_EQ(s.world.LastSelectedMicrofsGroup, s.world.BodiesGroups[1]) << "the point group stays";
  EXPECT_TRUE(s.world.TempPolygons.empty());
  EXPECT_TRUE(s.world.RoadPointsForShow.empty());
  EXPECT_TRUE(s.world.RoadSectorsForShow.empty());
  EXPECT_EQ(s.world.SelectionHistory.size(), 4U);
  EXPECT_EQ(s.world.CurSelectionHistoryIndex, 3);
  EXPECT_EQ(scene.forgets, 1);
}

TEST(WorldSelection, DeleteFromSelectionMovesTheLastSelectedBack) {
  SelectedWorld s;
  // The empty entry sits between the two bodies, away from the object removed, so its loss shows
  // that the whole list is cleaned.
  s.world.Selection.insert(s.world.Selection.begin() + 1, nullptr);
  DeleteFromSelection(s.world, s.vertex);
  EXPECT_EQ(s.world.Selection, (std::vector<TWorldBasis*>{s.b1, s.b2, s.face}))
      << "empty entries dropped too";
  EXPECT_FALSE(s.vertex->Selected);
  EXPECT_EQ(s.world.LastSelected, s.face);
  EXPECT_EQ(s.world.LastSelectedVertex, nullptr);
  EXPECT_EQ(s.world.PrevSelected, s.face) << "previous references are left";

  // The first body is not the last selected one, so LastSelected stays on the face and
  // LastSelectedBody on the second body. PrevSelectedBody goes on naming the first body although
  // it has left the list.
  DeleteFromSelection(s.world, s.b1);
  EXPECT_EQ(s.world.LastSelectedBody, s.b2) << "only a reference to the object itself goes";
  EXPECT_EQ(s.world.PrevSelectedBody, s.b1);
  EXPECT_EQ(s.world.LastSelected, s.face);
  DeleteFromSelection(s.world, s.b2);
  EXPECT_EQ(s.world.LastSelectedBody, nullptr);
  DeleteFromSelection(s.world, s.face);
  EXPECT_TRUE(s.world.Selection.empty());
  EXPECT_EQ(s.world.LastSelected, nullptr);
  EXPECT_EQ(s.world.LastSelectedFace, nullptr);
}

// Classes are compared by their exact name. All four entries are held as TWorldBasis pointers, yet
// asking for that class removes none of them; TBody takes two and leaves 2.
TEST(WorldSelection, DeleteClassFromSelectionTakesTheExactClass) {
  const struct {
    const char* className;
    std::size_t left;
    bool bodyRefKept;
    bool vertexRefKept;
    bool faceRefKept;
  } cases[] = {
      {"TBody", 2, false, true, true},      {"TMyVertex", 3, true, false, true},
      {"TFace", 3, true, true, true},  // the last face stays referenced
      {"TWorldBasis", 4, true, true, true}, {"TRoom", 4, true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.className);
    SelectedWorld s;
    DeleteClassFromSelection(s.world, c.className);
    EXPECT_EQ(s.world.Selection.size(), c.left);
    EXPECT_EQ(s.world.LastSelectedBody != nullptr, c.bodyRefKept);
    EXPECT_EQ(s.world.LastSelectedVertex != nullptr, c.vertexRefKept);
    EXPECT_EQ(s.world.LastSelectedFace != nullptr, c.faceRefKept);
    for (const TWorldBasis* obj : s.world.Selection) EXPECT_NE(std::string(obj->ClassName()), c.className);
    // In every case something stays selected, so LastSelected must name an object. When the vertex
    // goes it moves back to the face, the last entry left.
    ASSERT_NE(s.world.LastSelected, nullptr);
    if (std::string(c.className) == "TMyVertex") EXPECT_EQ(s.world.LastSelected, s.face);
  }
  SelectedWorld s;
  // Taking the classes one after another empties the list, and only then does LastSelected become
  // null.
  DeleteClassFromSelection(s.world, "TBody");
  DeleteClassFromSelection(s.world, "TFace");
  DeleteClassFromSelection(s.world, "TMyVertex");
  EXPECT_EQ(s.world.LastSelected, nullptr);
}

}  // namespace
