// The scene objects of calculated fields, read from the scene graph of a real window: the colour
// surface from both sides, the isoline pieces with their labels, and the redraw on request.
#include <gtest/gtest.h>

#include "core/Delone.h"
#include "views/scene/SceneObjectsTestSupport.h"
#include "world/FieldTestSupport.h"

namespace {

using scenetest::ChildTagged;
using scenetest::ExpectColor;
using scenetest::NodesOf;

// Builds a world with one calculated field and reads back the nodes hung under the sound cube.
// Each test sets the field's switches first and then asks for the form, so the built scene
// reflects them.
class SceneFieldObjectsTest : public ::testing::Test {
 protected:
  // The raw pointer stays usable after the move because the world's list now owns the same object.
  TDelone* AddField() {
    auto made = fieldtest::FlatField(20, 20, 60, 50, 2, 10);
    TDelone* field = made.get();
    field->PrepareNodesToWorld();
    world.DeloneList.push_back(std::move(made));
    field->AlfaBlend = 0.5;
    // Colours hold red in the low byte, so 0x0000FF with blend 0.5 must come out as red 1, green
    // 0, blue 0, alpha 0.5.
    for (TNode* n : field->NodesList) n->ColorVal = 0x0000FF;
    return field;
  }
  // A piece of n points from (x0, y0) stepping by (dx, dy), in world coordinates.
  static TSingleIsoline Piece(int n, double x0, double y0, double dx, double dy) {
    // The step counts points, not segments: Piece(10, 50, 30, -1, 0) runs from x 50 to x 41, at a
    // height of 2 m.
    TSingleIsoline piece;
    for (int i = 0; i < n; ++i) piece.XY.push_back(MakeXYZ(x0 + i * dx, y0 + i * dy, 2));
    return piece;
  }
  TSceneNode* Cube(const TDelone* field) { return ChildTagged(*view.Form().Tree.SoundCube, field); }

  // Declared before the view, which refers to it, so that it is built first and destroyed last.
  TWorld world;
  scenetest::SceneObjectsWorld view{world};
};

TEST_F(SceneFieldObjectsTest, TheColourSurfaceShowsFromBothSides) {
  TDelone* field = AddField();
  field->ShowColorField = true;
  ASSERT_GT(field->TrianglesList.Count(), 0);
  view.Form();
  // Building the scene answers the redraw request and clears it.
  EXPECT_FALSE(field->NeedRedraw);
  const auto meshes = NodesOf(*Cube(field), TSceneNodeKind::Mesh);
  ASSERT_EQ(meshes.size(), 1u);
  EXPECT_EQ(meshes[0]->Tag, 1);
  const auto& v = meshes[0]->Mesh().Vertices;
  // Six vertices a triangle: three for the front, then the same three for the back. The back runs
  // 0, 2, 1, which reverses the winding, and carries the opposite normal, so it faces the other
  // way.
  ASSERT_EQ(v.size(), static_cast<std::size_t>(field->TrianglesList.Count()) * 6);
  EXPECT_EQ(v[3].Position, v[0].Position);
  EXPECT_EQ(v[4].Position, v[2].Position);
  EXPECT_EQ(v[5].Position, v[1].Position);
  EXPECT_FLOAT_EQ(v[0].Normal.z, static_cast<float>(field->Normal.z));
  EXPECT_FLOAT_EQ(v[3].Normal.z, -static_cast<float>(field->Normal.z));
  ExpectColor(v[0].Color, 1, 0, 0, 0.5f);
  // At the nodes' places in the world, 2 m up.
  EXPECT_FLOAT_EQ(v[0].Position.z, view.Form().PointToScene(MakeXYZ(0, 0, 2)).z);
}

TEST_F(SceneFieldObjectsTest, AFieldIsRebuiltOnlyWhenItAsksAndFollowsItsVisibilityAlways) {
  TDelone* field = AddField();
  field->ShowColorField = true;
  TSceneViewForm& form = view.Form();
  const TSceneNode* mesh = Cube(field)->Child(0);
  // The handle tells whether the node itself survived. After a rebuild the raw pointer may dangle,
  // or a new node may get the same address, so comparing pointers would prove nothing.
  const TSceneHandle kept(Cube(field)->Child(0));
  field->Visible = false;
  form.RefreshScene();
  EXPECT_FALSE(Cube(field)->Visible);
  // Visibility is followed without a rebuild: the cube is hidden but its mesh is the same node.
  EXPECT_EQ(kept.Get(), mesh);
  field->Visible = true;
  field->NeedRedraw = true;
  form.RefreshScene();
  EXPECT_TRUE(Cube(field)->Visible);
  EXPECT_FALSE(kept);
  EXPECT_FALSE(field->NeedRedraw);
}

TEST_F(SceneFieldObjectsTest, IsolinePiecesAreLabelledOnlyWhenLongAndTurnedAlongTheirWay) {
  TDelone* field = AddField();
  field->ShowIsolines = true;
  field->is3D = true;
  field->IsolinesTextHeight = 2;
  TIsoline isoline;
  isoline.val = 55.5;
  isoline.color = 0x00FF00;
  // Ten points are too few for a label and eleven are enough. The second piece heads towards -x
  // and the third towards -y, to show how labels turn.
  isoline.Lines = {Piece(10, 50, 30, -1, 0), Piece(11, 50, 30, -1, 0), Piece(11, 30, 40, 0, -1)};
  TIsoline hidden = isoline;
  hidden.visible = false;
  field->Isolines = {isoline, hidden};
  TSceneViewForm& form = view.Form();
  const auto lines = NodesOf(*Cube(field), TSceneNodeKind::Lines);
  // Three nodes for the three pieces of the visible isoline; the hidden copy would have made six.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_TRUE(lines[0]->Lines().Antialiased);
  ExpectColor(lines[0]->Lines().LineColor, 0, 1, 0, 0.5f);
  EXPECT_EQ(lines[0]->Count(), 0);
  ASSERT_EQ(lines[1]->Count(), 1);
  const TSceneNode* westward = lines[1]->Child(0);
  EXPECT_EQ(westward->Text().Text, "55.5");
  EXPECT_EQ(westward->Text().Font, TSceneFontId::GLWindowsBitmapFont2);
  // The text height of 2 is divided by the form's scale to give scene units.
  EXPECT_FLOAT_EQ(westward->Scale.x, static_cast<float>(2 / form.GLBoundDelta));
  // At point 5, 0.1 m above the field.
  const TXYZ at = form.SceneToPoint(westward->Position);
  // Five steps of -1 from x 50 give 45, and the field's height of 2 plus 0.1 gives 2.1.
  EXPECT_NEAR(at.x, 45, 1e-3);
  EXPECT_NEAR(at.z, 2.1, 1e-3);
  EXPECT_FLOAT_EQ(westward->RollAngle(), 180);
  // The way towards -y is 270 degrees, but the label gets 90, which lies along the same line.
  EXPECT_FLOAT_EQ(lines[2]->Child(0)->RollAngle(), 90);
}

TEST_F(SceneFieldObjectsTest, LabelsOfAVerticalFieldStandUpAlongTheirRise) {
  TDelone* field = AddField();
  field->ShowIsolines = true;
  field->is3D = true;
  field->Normal = MakeXYZ(1, 0, 0);
  TIsoline isoline;
  isoline.val = 60;
  TSingleIsoline rising;
  // Each step goes 1 m along y and 1 m up, so the slope is 45 degrees, the turn expected below.
  // The roll of 90 follows y, and the pitch of -90 stands the text upright in the plane whose
  // normal is x.
  for (int i = 0; i < 12; ++i) rising.XY.push_back(MakeXYZ(40, 20 + i, 2 + i));
  isoline.Lines = {rising};
  field->Isolines = {isoline};
  TSceneViewForm& form = view.Form();
  const TSceneNode* label = NodesOf(*Cube(field), TSceneNodeKind::FlatText).at(0);
  EXPECT_FLOAT_EQ(label->RollAngle(), 90);
  EXPECT_NEAR(label->TurnAngle(), 45, 1e-4);
  EXPECT_FLOAT_EQ(label->PitchAngle(), -90);
  (void)form;
}

}  // namespace
