// The scene objects of DXF drawings, read from the scene graph of a real window over a world of
// 0..100 m (SK 0.2): layer and kind cubes, the entities inside the world's box, colours from the
// colour table, line widths, the drawing's height, and what a refresh does with layer flags.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "core/VectorMath.h"
#include "exchange/DXFObject.h"
#include "support/EzdxfReader.h"
#include "support/TestPaths.h"
#include "views/scene/SceneObjectsTestSupport.h"

namespace {

using scenetest::NodesOf;

constexpr int kRedIndex = 1;

TSceneNode* ChildWithTag(const TSceneNode& parent, int tag) {
  for (const auto& child : parent.Children())
    if (child->Tag == tag) return child.get();
  return nullptr;
}

class SceneDXFObjectsTest : public ::testing::Test {
 protected:
  SceneDXFObjectsTest() {
    auto made = std::unique_ptr<TDXFObject, TDXFObjectDeleter>(new TDXFObject);
    drawing = made.get();
    drawing->Visible = true;
    drawing->DXFColors.assign(256, TDXFColors{});
    drawing->DXFColors[kRedIndex] = {0x0000FF, 255, 0, 0};
    TLayer& layer = drawing->Layers.emplace_back();
    layer.Visible = true;
    layer.SplinesVisible = layer.LinesVisible = layer.TextsVisible = layer.DXFPointsVisible = true;
    layer.Faces3DVisible = true;
    world.DXFList.push_back(std::move(made));
  }
  TLayer& Layer(int i = 0) { return drawing->Layers[static_cast<std::size_t>(i)]; }
  TSceneNode* Cube() {
    for (const auto& child : view.Form().Tree.TopoCube->Children())
      if (child->TagObject.Is(drawing)) return child.get();
    return nullptr;
  }
  TSceneNode* Kind(int kind, int layer = 0) {
    TSceneNode* layerCube = ChildWithTag(*Cube(), layer);
    return layerCube != nullptr ? ChildWithTag(*layerCube, kind) : nullptr;
  }

  TWorld world;
  TDXFObject* drawing = nullptr;
  scenetest::SceneObjectsWorld view{world};
};

TEST_F(SceneDXFObjectsTest, EveryKindShownGetsItsCubeWithTheEntitiesInsideTheWorld) {
  TSpline inside;
  inside.Color = kRedIndex;
  inside.Closed = true;
  inside.XY = {MakeXYZ(10, 10, 0), MakeXYZ(20, 10, 0), MakeXYZ(20, 20, 0)};
  TSpline outside;
  outside.XY = {MakeXYZ(-10, -10, 0), MakeXYZ(-20, -10, 0)};
  Layer().Splines = {outside, inside};
  TAcLine halfIn;
  halfIn.p1 = MakeXYZ(50, 50, 0);
  halfIn.p2 = MakeXYZ(150, 50, 0);
  TAcLine out;
  out.p1 = MakeXYZ(150, 50, 0);
  out.p2 = MakeXYZ(160, 50, 0);
  Layer().AcLines = {halfIn, out};
  TTextLabel text;
  text.p = MakeXYZ(30, 30, 0);
  text.Text = "Улица";
  text.Angle = 30;
  text.DefHeight = 2;
  TTextLabel textOut = text;
  textOut.p = MakeXYZ(130, 30, 0);
  Layer().TextLabels = {textOut, text};
  TDXFPoint point;
  point.p = MakeXYZ(40, 40, 0);
  point.Color = kRedIndex;
  Layer().DXFPoints = {point};
  TFace3D face;
  face.Verts = {MakeXYZ(200, 0, 0), MakeXYZ(210, 0, 0), MakeXYZ(200, 10, 0)};
  Layer().Faces3D = {face};

  view.Form();
  ASSERT_NE(Cube(), nullptr);
  // The spline outside is skipped; the one inside keeps its index and the drawing as its tag, and
  // a closed one returns to its first point.
  const TSceneNode* splines = Kind(1);
  ASSERT_EQ(splines->Count(), 1);
  const TSceneNode& spline = *splines->Child(0);
  EXPECT_EQ(spline.Tag, 1);
  EXPECT_TRUE(spline.TagObject.Is(drawing));
  EXPECT_EQ(spline.Lines().Nodes.size(), 4u);
  EXPECT_EQ(spline.Lines().SplineMode, TLineSplineMode::Lines);
  scenetest::ExpectColor(spline.Lines().LineColor, 1, 0, 0, 0.8f);
  EXPECT_TRUE(spline.Lines().Antialiased);
  // A line half inside the box is drawn.
  EXPECT_EQ(Kind(2)->Count(), 1);
  // A text whose point lies outside is not; the one inside stands 0.1 m up, rolled by its angle.
  const TSceneNode* texts = Kind(3);
  ASSERT_EQ(texts->Count(), 1);
  const TSceneNode& label = *texts->Child(0);
  EXPECT_EQ(label.Text().Text, "Улица");
  EXPECT_EQ(label.Text().Layout, TTextLayout::Bottom);
  EXPECT_FLOAT_EQ(label.RollAngle(), 30);
  EXPECT_NEAR(label.Position.z, view.Form().PointToScene(MakeXYZ(30, 30, 0.1)).z, 1e-5);
  EXPECT_NEAR(label.Scale.x, 2.0 / 100 * 2, 1e-6);
  // A point of no thickness takes 0.3 m in the model.
  const TSceneNode* points = Kind(4);
  ASSERT_EQ(points->Count(), 1);
  EXPECT_DOUBLE_EQ(Layer().DXFPoints[0].Thickness, 0.3);
  EXPECT_NEAR(points->Child(0)->Sphere().Radius, 0.3 / 100 * 2 * view.Form().GLDelta, 1e-6);
  scenetest::ExpectColor(points->Child(0)->Sphere().Surface.Material.FrontDiffuse, 1, 0, 0, 1);
  // 3D faces are not filtered: three grey edges.
  const TSceneNode* faces = Kind(6);
  ASSERT_EQ(faces->Count(), 1);
  EXPECT_EQ(faces->Child(0)->Lines().Nodes.size(), 6u);
  EXPECT_EQ(faces->Child(0)->Lines().SplineMode, TLineSplineMode::Segments);
}

TEST_F(SceneDXFObjectsTest, LineWidthsFollowTheThicknessAtTheScale) {
  struct Case {
    double thickness;
    double SK;
    int width;
  };
  for (const Case& c : {Case{0.01, 1, 1}, Case{200, 1, 20}, Case{30, 0.2, 6}, Case{0, 1, 1}, Case{7.9, 1, 7}})
    EXPECT_EQ(DXFLineWidth(c.thickness, c.SK), c.width) << c.thickness << " at " << c.SK;
  TAcLine line;
  line.Thickness = 30;
  line.p1 = MakeXYZ(10, 10, 0);
  line.p2 = MakeXYZ(20, 10, 0);
  Layer().AcLines = {line};
  EXPECT_FLOAT_EQ(Kind(2)->Child(0)->Lines().LineWidth, 6);
}

// A loaded drawing's entities stand at the world's zero height and its height (CubeShift.z) is
// where the person sees them: a line at z 0 of the file is drawn at the drawing's height, the same
// when the drawing is added and after every refresh, and a new height moves it there.
TEST_F(SceneDXFObjectsTest, TheDrawingIsDrawnAtItsHeightWhenAddedAndAfterEveryRefresh) {
  world.WorldZeroHeight = 5;
  TAcLine line;
  line.p1 = MakeXYZ(10, 10, 0);
  line.p2 = MakeXYZ(20, 10, 0);
  Layer().AcLines = {line};
  drawing->Shift(MakeXYZ(0, 0, world.WorldZeroHeight));
  drawing->CubeShift.z = world.WorldZeroHeight + 0.1;
  TSceneViewForm& form = view.Form();
  form.RebuildMirror();
  const auto drawnZ = [&] {
    const TSceneNode* lines = Kind(2);
    EXPECT_NE(lines, nullptr);
    if (lines == nullptr || lines->Count() == 0) return 0.0f;
    return Cube()->Position.z + lines->Child(0)->Lines().Nodes.at(0).z;
  };
  const float atHeight = form.PointToScene(MakeXYZ(10, 10, 5.1)).z;
  EXPECT_NEAR(drawnZ(), atHeight, 1e-5) << "added";
  form.RefreshScene();
  EXPECT_NEAR(drawnZ(), atHeight, 1e-5) << "refreshed";
  drawing->CubeShift.z = 30;
  form.RefreshScene();
  EXPECT_NEAR(drawnZ(), form.PointToScene(MakeXYZ(10, 10, 30)).z, 1e-5) << "raised";
  drawing->Visible = false;
  form.RefreshScene();
  EXPECT_FALSE(Cube()->Visible);
}

TEST_F(SceneDXFObjectsTest, ARefreshFollowsTheLayerAndKindFlags) {
  TLayer& second = drawing->Layers.emplace_back();
  second.Visible = false;
  second.LinesVisible = true;
  Layer().TextsVisible = false;
  TSceneViewForm& form = view.Form();
  ASSERT_EQ(Cube()->Count(), 1);
  // A kind hidden when its layer was built has no cube, and showing it does not make one.
  EXPECT_EQ(Kind(3), nullptr);
  Layer().TextsVisible = true;
  Layer().LinesVisible = false;
  form.RefreshScene();
  EXPECT_EQ(Kind(3), nullptr);
  EXPECT_FALSE(Kind(2)->Visible);
  EXPECT_TRUE(Kind(1)->Visible);
  // A layer shown is built; a layer hidden is destroyed, and built anew when shown again.
  Layer(1).Visible = true;
  form.RefreshScene();
  ASSERT_NE(Kind(2, 1), nullptr);
  Layer().Visible = false;
  form.RefreshScene();
  EXPECT_EQ(ChildWithTag(*Cube(), 0), nullptr);
  Layer().Visible = true;
  form.RefreshScene();
  ASSERT_NE(Kind(3), nullptr);
  EXPECT_TRUE(Kind(3)->Visible);
  // Built again while its lines were hidden: the layer has no lines cube now.
  EXPECT_EQ(Kind(2), nullptr);
  EXPECT_EQ(Cube()->Count(), 2);
}

TEST_F(SceneDXFObjectsTest, AHiddenDrawingGetsItsCubeHiddenAndNoHiddenLayerIsBuilt) {
  drawing->Visible = false;
  Layer().Visible = false;
  view.Form();
  ASSERT_NE(Cube(), nullptr);
  EXPECT_FALSE(Cube()->Visible);
  EXPECT_EQ(Cube()->Count(), 0);
  EXPECT_TRUE(NodesOf(*Cube(), TSceneNodeKind::Lines).empty());
}

// Circles and arcs are drawn round, a segment per degree, each in a kind cube of its own (Tag 7
// circles, 8 arcs) that follows its switch; one wholly outside the world is not drawn.
TEST_F(SceneDXFObjectsTest, CirclesAndArcsAreDrawnRoundEachKindByItsOwnSwitch) {
  Layer().CirclesVisible = Layer().ArcsVisible = true;
  TCircle circle;
  circle.Centr = MakeXYZ(50, 50, 0);
  circle.Radius = 10;
  circle.Color = kRedIndex;
  TCircle far = circle;
  far.Centr = MakeXYZ(300, 300, 0);
  Layer().Circles = {circle, far};
  TArc arc;
  arc.Centr = MakeXYZ(20, 70, 0);
  arc.Radius = 15;
  arc.StartAng = 300;
  arc.EndAng = 60;
  Layer().Arcs = {arc};
  TSceneViewForm& form = view.Form();
  const TSceneNode* circles = Kind(7);
  const TSceneNode* arcs = Kind(8);
  ASSERT_NE(circles, nullptr);
  ASSERT_NE(arcs, nullptr);
  ASSERT_EQ(circles->Count(), 1) << "the far circle is not drawn";
  const auto& round = circles->Child(0)->Lines();
  ASSERT_EQ(round.Nodes.size(), 361U) << "a segment per degree, closed";
  scenetest::ExpectColor(round.LineColor, 1, 0, 0, 0.8f);
  for (const TVector3f& node : round.Nodes)
    EXPECT_NEAR(Distance3D(form.SceneToPoint(node), circle.Centr), 10, 1e-3);
  ASSERT_EQ(arcs->Count(), 1);
  const auto& bow = arcs->Child(0)->Lines();
  ASSERT_EQ(bow.Nodes.size(), 121U) << "120 degrees from 300 to 60 anticlockwise";
  const TXYZ start = form.SceneToPoint(bow.Nodes.front());
  const TXYZ end = form.SceneToPoint(bow.Nodes.back());
  EXPECT_NEAR(start.x, 20 + 7.5, 1e-3);
  EXPECT_NEAR(start.y, 70 - 15 * std::sqrt(3.0) / 2, 1e-3);
  EXPECT_NEAR(end.y, 70 + 15 * std::sqrt(3.0) / 2, 1e-3);
  EXPECT_NEAR(form.SceneToPoint(bow.Nodes[60]).x, 35, 1e-3) << "through angle 0, not along the chord";

  Layer().CirclesVisible = false;
  form.RefreshScene();
  EXPECT_FALSE(Kind(7)->Visible);
  EXPECT_TRUE(Kind(8)->Visible);
}

// The drawing ezdxf writes (tests/support/ezdxf_write.py "curves"), its wells moved into the world:
// the circles and arcs of the placed blocks, scaled, turned, mirrored and nested, are drawn
// where ezdxf's own expansion of the inserts puts them, and the bulged outlines round.
TEST_F(SceneDXFObjectsTest, CirclesArcsAndBulgesOfPlacedBlocksStandWhereEzdxfPlacesThem) {
  testsupport::TempDir dir;
  const std::filesystem::path file = dir / "curves.dxf";
  testsupport::WriteDxfWithEzdxf("curves", "R2018", file);
  ASSERT_TRUE(drawing->ReadFileUCase(file.string()));
  const TXYZ shift = MakeXYZ(-200, 0, 0);
  drawing->Shift(shift);
  const testsupport::EzdxfDocument expected = testsupport::ReadExpandedDxfWithEzdxf(file);
  int wells = -1;
  for (std::size_t k = 0; k < drawing->Layers.size(); ++k)
    if (drawing->Layers[k].LayerName == "Колодцы") wells = static_cast<int>(k);
  ASSERT_GE(wells, 0);
  TSceneViewForm& form = view.Form();
  const auto onCircleOf = [&](const TXYZ& p, const char* kind) {
    for (const testsupport::EzdxfEntity& e : expected.entities) {
      if (e.layer != "Колодцы" || e.kind != kind) continue;
      if (std::abs(std::hypot(p.x - (e.points[0][0] + shift.x), p.y - e.points[0][1]) - e.radius) < 1e-3)
        return true;
    }
    return false;
  };
  std::size_t circles = 0;
  std::size_t arcs = 0;
  for (const testsupport::EzdxfEntity& e : expected.entities) {
    circles += e.layer == "Колодцы" && e.kind == "CIRCLE";
    arcs += e.layer == "Колодцы" && e.kind == "ARC";
  }
  ASSERT_EQ(circles, 6U);
  const TSceneNode* round = Kind(7, wells);
  const TSceneNode* bows = Kind(8, wells);
  ASSERT_NE(round, nullptr);
  ASSERT_NE(bows, nullptr);
  EXPECT_EQ(static_cast<std::size_t>(round->Count()), circles);
  EXPECT_EQ(static_cast<std::size_t>(bows->Count()), arcs);
  for (const TSceneNode* cube : {round, bows}) {
    for (const auto& line : cube->Children())
      for (const TVector3f& node : line->Lines().Nodes)
        EXPECT_TRUE(onCircleOf(form.SceneToPoint(node), cube == round ? "CIRCLE" : "ARC"));
  }
  // Each well's outline has two bulged sides: more than its four corners are drawn.
  const TSceneNode* outlines = Kind(1, wells);
  ASSERT_NE(outlines, nullptr);
  ASSERT_EQ(outlines->Count(), 6);
  for (const auto& line : outlines->Children()) EXPECT_GT(line->Lines().Nodes.size(), 100U);
}

}  // namespace
