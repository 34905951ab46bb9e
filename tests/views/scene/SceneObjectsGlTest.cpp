// Scene windows showing the model as a person sees them: the legend of the active field where
// its placement puts it, the selected look of a body, and the sample district drawn whole.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QTest>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/Delone.h"
#include "core/Transforms.h"
#include "examples/DistrictSampleSupport.h"
#include "noise/model/ReferenceLists.h"
#include "platform/ShellServices.h"
#include "support/ReferenceDatabaseFixture.h"
#include "support/TestPaths.h"
#include "views/scene/SceneBuilders.h"
#include "views/scene/SceneCamera.h"
#include "views/scene/ScenePainter.h"
#include "views/scene/SceneRenderer.h"
#include "views/scene/SceneView.h"
#include "views/scene/SceneViewTestSupport.h"
#include "views/scene/SceneViewer.h"
#include "views/scene/SceneWindowFixtures.h"
#include "world/bodies/BodyFixtures.h"
#include "world/bodies/MeshElements.h"
#include "support/Patience.h"

namespace {

bool IsBlack(QRgb c) {
  return qRed(c) < 60 && qGreen(c) < 60 && qBlue(c) < 60;
}
bool IsWhite(QRgb c) {
  return qRed(c) > 240 && qGreen(c) > 240 && qBlue(c) > 240;
}

// A shell whose one colour scheme is green from 40 in steps of 5.
std::unique_ptr<platform::IShellServices> GreenSchemeShell() {
  auto fake = std::make_unique<platform::FakeShellServices>();
  platform::TColorSheme scheme;
  scheme.ColorShemeMinValue = 40;
  scheme.ColorShemeStep = 5;
  for (int i = 0; i < 11; ++i) scheme.ColorSheme.push_back(0x00FF00);
  fake->Schemes().push_back(scheme);
  return fake;
}

class SceneObjectsWindowTest : public scenetest::ShownSceneWindowTest {
 protected:
  SceneObjectsWindowTest() : services(GreenSchemeShell()) { NewWorld(); }
  ~SceneObjectsWindowTest() override { CloseWindow(); }
  QImage Frame() { return form->GLSceneViewer1->grabFramebuffer(); }
  void AddActiveField(int placement) {
    world->DeloneList.push_back(std::make_unique<TDelone>());
    TDelone* field = world->DeloneList.back().get();
    field->Visible = true;
    field->ShowLegend = true;
    field->LegendLayout = placement;
    world->ActiveDelone = field;
  }

  platform::ScopedShellServices services;
};

TEST_F(SceneObjectsWindowTest, TheLegendOfTheActiveFieldStandsWhereItsPlacementPutsIt) {
  AddActiveField(2);
  Show(800, 600);
  ASSERT_EQ(form->GLSceneViewer1->width(), 800);
  QImage image = Frame();
  // Placement 2: its left edge at 800 - 256 - 10 = 534, its inside white, a green box.
  EXPECT_TRUE(IsBlack(image.pixel(534, 20)));
  EXPECT_TRUE(IsWhite(image.pixel(530, 20)));
  EXPECT_TRUE(IsWhite(image.pixel(536, 33)));
  EXPECT_GT(qGreen(image.pixel(534 + 14, 16)), 200);
  EXPECT_LT(qRed(image.pixel(534 + 14, 16)), 60);

  world->ActiveDelone->LegendLayout = 0;
  form->RefreshScene();
  image = Frame();
  EXPECT_TRUE(IsBlack(image.pixel(6, 20)));
  EXPECT_TRUE(IsBlack(image.pixel(100, 6)));
  EXPECT_TRUE(IsWhite(image.pixel(8, 33)));
}

// The legend stands over the half-transparent fields, which would otherwise tint its boxes.
TEST_F(SceneObjectsWindowTest, TheLegendIsDrawnOverTheFieldInItsOwnColours) {
  AddActiveField(5);
  Show(800, 600);
  // A half-transparent blue sheet over the whole view, where the sources and fields are drawn.
  TSceneNode* cube = form->Tree.SoundCube->AddNewChild(TSceneNodeKind::DummyCube);
  TMeshData& sheet = cube->AddNewChild(TSceneNodeKind::Mesh)->Mesh();
  const TVector4f blue{0, 0, 1, 0.7f};
  const auto vertex = [&](float x, float y) { return TMeshVertex{MakeVector3f(x, y, 0), {0, 0, 1}, blue}; };
  sheet.AddTriangle(vertex(-500, -500), vertex(500, -500), vertex(500, 500));
  sheet.AddTriangle(vertex(-500, -500), vertex(500, 500), vertex(-500, 500));
  form->RefreshScene();
  const QImage image = Frame();
  // Placement 5: the row at the bottom right, 256 wide and 10 from the right edge, 40 from the
  // bottom.
  const int x = image.width() - 256 - 10;
  const int y = image.height() - 40;
  ASSERT_LT(qRed(image.pixel(x - 14, y + 10)), 120) << "the sheet lies behind the legend";
  // The first box pure green, the legend's inside white.
  const QRgb box = image.pixel(x + 14, y + 10);
  EXPECT_EQ(qRed(box), 0);
  EXPECT_EQ(qGreen(box), 255);
  EXPECT_EQ(qBlue(box), 0);
  EXPECT_TRUE(IsWhite(image.pixel(x + 2, y + 27)));
}

TEST_F(SceneObjectsWindowTest, ASelectedBuildingShowsItsEdgesInTheSelectedLook) {
  TBody* body = bodytest::AddBuilding(*world, 40, 40, 60, 60, 0, 20);
  body->Visible = true;
  body->FaceColor = 0x0000FF;
  body->Alfa = 1;
  Show(640, 520);
  TSceneCamera(*form->Tree.GLCamera1).AdjustDistanceToTarget(0.3);
  const auto pixelOf = [&](const TXYZ& p) {
    TVec3d screen;
    EXPECT_TRUE(form->ViewerServices().CurrentProjection().SceneToScreen(ToVec3d(form->PointToScene(p)), screen));
    return QPoint(static_cast<int>(screen.x), static_cast<int>(screen.y));
  };
  // The middle of a vertical corner edge.
  const QPoint corner = pixelOf(MakeXYZ(40, 40, 10));
  const auto limeNear = [&](const QImage& image) {
    for (int dx = -2; dx <= 2; ++dx)
      for (int dy = -2; dy <= 2; ++dy) {
        const QRgb c = image.pixel(corner + QPoint(dx, dy));
        if (qGreen(c) > 150 && qRed(c) < 100 && qBlue(c) < 100) return true;
      }
    return false;
  };
  QImage image = Frame();
  EXPECT_FALSE(limeNear(image));
  EXPECT_GT(qRed(image.pixel(pixelOf(MakeXYZ(40, 40, 10)) + QPoint(0, 0))), 150);

  body->Selected = true;
  world->Selection = {body};
  form->RefreshScene();
  image = Frame();
  EXPECT_TRUE(limeNear(image));
}

TEST_F(SceneObjectsWindowTest, AFieldSeenFromBelowShowsItsColours) {
  world->DeloneList.push_back(std::make_unique<TDelone>());
  TDelone* field = world->DeloneList.back().get();
  const TAXYZ outline = {MakeXYZ(20, 20, 50), MakeXYZ(80, 20, 50), MakeXYZ(80, 80, 50), MakeXYZ(20, 80, 50),
                         MakeXYZ(20, 20, 50)};
  field->SetLimits(outline, 10, outline.front(), MakeXYZ(0, 0, 1), 0);
  field->PrepareNodesToWorld();
  for (TNode* n : field->NodesList) n->ColorVal = 0xFF0000;
  field->AlfaBlend = 1;
  field->ShowColorField = true;
  field->Visible = true;
  Show(640, 520);
  // Under the field, looking up at its middle.
  TSceneCamera(*form->Tree.GLCamera1).SetAbsolutePosition({0, -6, -12});
  form->RefreshScene();
  const QImage image = Frame();
  if (const char* path = std::getenv("HG_FIELD_SNAPSHOT")) image.save(path);
  const QRgb centre = image.pixel(image.width() / 2, image.height() / 2);
  EXPECT_GT(qBlue(centre), 200);
  EXPECT_LT(qRed(centre), 60);
}

// How two pictures of one size differ: the number of pixels, and the first of them with both
// colours; empty when they are the same pixel for pixel.
std::string PictureDifference(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return "sizes differ";
  const QImage x = a.convertToFormat(QImage::Format_ARGB32);
  const QImage y = b.convertToFormat(QImage::Format_ARGB32);
  int count = 0;
  std::string first;
  for (int row = 0; row < x.height(); ++row)
    for (int column = 0; column < x.width(); ++column) {
      if (x.pixel(column, row) == y.pixel(column, row)) continue;
      if (count++ == 0)
        first = " from (" + std::to_string(column) + ", " + std::to_string(row) + "): " +
                QColor::fromRgba(x.pixel(column, row)).name(QColor::HexArgb).toStdString() + " against " +
                QColor::fromRgba(y.pixel(column, row)).name(QColor::HexArgb).toStdString();
    }
  return count == 0 ? "" : std::to_string(count) + " pixels differ" + first;
}

// The field's overlay as the render event drew it before the edges and nodes were kept in vertex
// buffers: in the render event's state (no lighting, no depth test), each edge and node a line or
// point of its own with the state set around it, then the border and the pieces of included
// objects outside the field.
void DrawFieldOneByOne(TSceneViewForm& form, IScenePainter& painter, const TDelone& field) {
  const auto line = [&](const TXYZ& a, const TXYZ& b, int width, TColor color) {
    painter.SetColor(PainterColor(color, 1.0));
    painter.SetSwitch(TSceneSwitch::LineStipple, false);
    painter.SetSwitch(TSceneSwitch::LineSmooth, true);
    painter.SetLineWidth(static_cast<float>(width));
    painter.Draw(TScenePrimitive::Lines, {form.PointToScene(a), form.PointToScene(b)});
    painter.SetLineWidth(1);
    painter.SetSwitch(TSceneSwitch::LineSmooth, false);
  };
  const auto strip = [&](const TAXYZ& points, int width, TColor color) {
    painter.SetLineWidth(static_cast<float>(width));
    painter.SetSwitch(TSceneSwitch::LineStipple, false);
    painter.SetColor(PainterColor(color, 1.0));
    std::vector<TVector3f> scene;
    for (const TXYZ& p : points) scene.push_back(form.PointToScene(p));
    painter.Draw(TScenePrimitive::LineStrip, scene);
    painter.SetLineWidth(1);
  };
  painter.SetSwitch(TSceneSwitch::Lighting, false);
  painter.SetSwitch(TSceneSwitch::DepthTest, false);
  for (const TRib* rib : field.RibsList) {
    const bool wide = rib->tip == 1 || rib->tip == 2;
    const TColor color = rib->tip == 1 ? 0x000000 : rib->tip == 2 ? 0xFFFFFF : rib->state == 1 ? 0x00FF00 : 0xC0C0C0;
    line(rib->Node1->Coord3D, rib->Node2->Coord3D, wide ? 2 : 1, color);
  }
  for (const TRib* rib : field.LiveRibs) line(rib->Node1->Coord3D, rib->Node2->Coord3D, 1, 0x00FF00);
  strip(field.Border3D, 1, 0xFF0000);
  for (const TIncudedObj& included : field.IncludedObjects)
    for (const TAXYZ& piece : included.OutPolygons) strip(TransformedPoints(piece, field.Matrix3D), 2, 0x0000FF);
  for (const TNode* node : field.NodesList) {
    painter.SetPointSize(static_cast<float>(field.ColorPointsIntSize));
    painter.SetSwitch(TSceneSwitch::PointSmooth, true);
    painter.SetColor(PainterColor(node->ColorVal, field.AlfaBlend));
    painter.Draw(TScenePrimitive::Points, {form.PointToScene(node->Coord3D)});
    painter.SetSwitch(TSceneSwitch::PointSmooth, false);
    painter.SetPointSize(1);
  }
  painter.SetSwitch(TSceneSwitch::DepthTest, true);
}

// A field of a few hundred triangles over the middle of the world, its edges of every kind, open
// edges among them, and its nodes in colours of their own.
TDelone* AddTriangulatedField(TWorld& world) {
  world.DeloneList.push_back(std::make_unique<TDelone>());
  TDelone* field = world.DeloneList.back().get();
  const TAXYZ outline = {MakeXYZ(15, 15, 2), MakeXYZ(85, 15, 2), MakeXYZ(85, 85, 2), MakeXYZ(15, 85, 2),
                         MakeXYZ(15, 15, 2)};
  field->SetLimits(outline, 4.5, outline.front(), MakeXYZ(0, 0, 1), 0);
  field->PrepareNodesToWorld();
  int k = 0;
  for (TNode* n : field->NodesList) n->ColorVal = static_cast<TColor>(0x1F3F5F + 0x0B0713 * (k++ % 23));
  k = 0;
  for (TRib* rib : field->RibsList) {
    if (rib->tip == 0 && k % 7 == 3) rib->tip = 2;
    if (rib->tip == 0 && k % 5 == 1) rib->state = 1;
    if (k % 11 == 4) field->LiveRibs.Add(rib);
    ++k;
  }
  field->AlfaBlend = 0.7;
  field->ColorPointsIntSize = 5;
  field->ShowTriangs = true;
  field->ShowColorPoints = true;
  field->Visible = true;
  return field;
}

TEST_F(SceneObjectsWindowTest, AFieldsEdgesAndNodesFromVertexBuffersGiveThePictureOfOneCallEach) {
  TDelone* field = AddTriangulatedField(*world);
  ASSERT_GT(field->RibsList.Count(), 300);
  ASSERT_GT(field->LiveRibs.Count(), 20);
  Show(640, 520);
  TSceneCamera(*form->Tree.GLCamera1).AdjustDistanceToTarget(0.5);
  form->RefreshScene();
  const TSceneRenderer& renderer = form->GLSceneViewer1->Renderer();
  const QImage kept = Frame();
  const std::uint64_t uploads = renderer.KeptBuffers().Uploads();
  EXPECT_EQ(uploads, 2u) << "the edges and the nodes, each uploaded once";
  EXPECT_EQ(PictureDifference(Frame(), kept), "") << "a second frame draws the same picture";
  EXPECT_EQ(renderer.KeptBuffers().Uploads(), uploads) << "from the buffers kept";

  // A node's colour changed: the nodes are uploaded again, the edges are not.
  field->NodesList[0]->ColorVal = 0x0000FF;
  const QImage recoloured = Frame();
  EXPECT_EQ(renderer.KeptBuffers().Uploads(), uploads + 1);
  EXPECT_NE(recoloured, kept);

  form->Builders.DirectRender = [field](TSceneViewForm& f, TSceneRenderContext& rci) {
    DrawFieldOneByOne(f, rci.Painter, *field);
  };
  const QImage oneByOne = Frame();
  if (const char* dir = std::getenv("HG_FIELD_OVERLAY_DIR")) {
    recoloured.save(QString::fromUtf8(dir) + "/kept.png");
    oneByOne.save(QString::fromUtf8(dir) + "/one-by-one.png");
  }
  EXPECT_EQ(PictureDifference(recoloured, oneByOne), "") << "the same picture pixel for pixel";
  EXPECT_EQ(renderer.KeptBuffers().Count(), 0) << "the buffers of lists no longer drawn are let go";
}

class SceneDistrictTest : public testsupport::ReferenceDatabaseTest {
 protected:
  void SetUp() override {
    SetSoftwareGlMessageShown(true);
    ASSERT_TRUE(Connect(CopyShipped()));
    ASSERT_TRUE(InitNoiseTables());
    world = testsupport::OpenDistrictSample();
    ASSERT_NE(world, nullptr);
  }
  void TearDown() override {
    if (form != nullptr) {
      world->RemoveMirror(form);
      delete form;
    }
    scenetest::DeleteClosedWindows();
  }
  std::unique_ptr<TWorld> world;
  TSceneViewForm* form = nullptr;
};

TEST_F(SceneDistrictTest, TheSampleDistrictIsDrawnWithItsBodiesSourcesAndPoints) {
  form = scenetest::OpenSceneWindow(*world, SceneBuilders());
  form->resize(1000, 700);
  form->show();
  ASSERT_TRUE(testsupport::WaitUntilShown(form));
  // Closer than at the start, where the quarter fills the middle of the view.
  TSceneCamera(*form->Tree.GLCamera1).AdjustDistanceToTarget(0.12);
  form->RefreshScene();
  const QImage image = form->GLSceneViewer1->grabFramebuffer();
  if (const char* path = std::getenv("HG_SCENE_SNAPSHOT")) image.save(path);
  // Every body has its scene object, and every source, point and field.
  int bodies = 0;
  for (const auto& child : form->Tree.WorldCube->Children()) bodies += child->TagObject.As<TBody>() != nullptr;
  EXPECT_EQ(bodies, static_cast<int>(world->WBodyes.size()));
  EXPECT_EQ(form->Tree.SoundCube->Count(),
            static_cast<int>(world->SoundCommander->Sounds.size() + world->SoundCommander->Microfs.size() +
                             world->Delones.size()));
  EXPECT_EQ(world->Delones.size(), 1u) << "the sample's field is read with it";
  // A good part of the view shows the model rather than the white background, among it the red
  // marks of the point sources.
  int drawn = 0;
  int red = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = image.pixel(x, y);
      drawn += IsWhite(c) ? 0 : 1;
      red += qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60 ? 1 : 0;
    }
  EXPECT_GT(drawn, image.width() * image.height() / 50);
  EXPECT_GT(red, 10);
}

}  // namespace
