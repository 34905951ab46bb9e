// The scene window drawn for real (Mesa under Xvfb): colours at projected pixels, the drawing
// order of the render events, texts, enlarged images and the depth read back under the cursor.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QTest>
#include <cmath>
#include <memory>
#include <vector>

#include "exchange/DXFObject.h"
#include "platform/HeadlessUserInteraction.h"
#include "support/EzdxfReader.h"
#include "support/TestPaths.h"
#include "support/WindowGrab.h"
#include "views/scene/ScenePainter.h"
#include "views/scene/SceneView.h"
#include "views/scene/SceneViewTestSupport.h"
#include "views/scene/SceneViewer.h"
#include "world/WorldTestSupport.h"
#include "world/bodies/MeshElements.h"
#include "support/Patience.h"

namespace {

constexpr TVector4f kRed{1, 0, 0, 1};
constexpr TVector4f kBlue{0, 0, 1, 1};

// A colour mesh of the body's faces in one colour, as the body builders make it.
void AddFacesMesh(TSceneViewForm& form, TBody* body, const TVector4f& color) {
  TSceneNode* cube = form.Tree.WorldCube->AddNewChild(TSceneNodeKind::DummyCube);
  cube->TagObject = body;
  TSceneNode* mesh = cube->AddNewChild(TSceneNodeKind::Mesh);
  TMeshData& data = mesh->Mesh();
  for (const auto& face : body->Faces) {
    TMeshVertex v[3];
    for (int i = 0; i < 3; ++i) v[i] = {form.PointToScene(face->Nodes[static_cast<std::size_t>(i)].v->pnt), {}, color};
    data.AddTriangle(v[0], v[1], v[2]);
  }
}

bool IsColor(const QColor& c, int r, int g, int b, int tolerance = 8) {
  return std::abs(c.red() - r) <= tolerance && std::abs(c.green() - g) <= tolerance &&
         std::abs(c.blue() - b) <= tolerance;
}

bool IsReddish(const QColor& c) {
  return c.red() > 150 && c.green() < 120 && c.blue() < 120;
}

// The rows of the image with a red pixel in them, first and last (-1 when none).
std::pair<int, int> RedRows(const QImage& image) {
  int first = -1;
  int last = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (IsReddish(image.pixelColor(x, y))) {
        if (first < 0) first = y;
        last = y;
        break;
      }
  return {first, last};
}

class SceneRenderTest : public ::testing::Test {
 protected:
  SceneRenderTest() : scoped(&shell) {
    SetSoftwareGlMessageShown(true);
    world = shell.NewWorld("A");
    world->BoundBox = {MakeXYZ(0, 0, 0), MakeXYZ(100, 100, 100)};
    world->BoundDelta = 100;
    world->Saved = true;
    body = world->AddBody(worldtest::MakeBox(kBodyBuilding, MakeXYZ(40, 40, 0), MakeXYZ(60, 60, 20)), false);
    builders.AddBody = [](TSceneViewForm& form, TBody* b) { AddFacesMesh(form, b, kRed); };
    form = scenetest::OpenSceneWindow(*world, builders);
    form->Tree.GLXYZGrid1->Visible = false;
    // Closer than at the start, so that the 20 m body covers a good many pixels.
    TSceneCamera(*form->Tree.GLCamera1).AdjustDistanceToTarget(0.3);
    form->resize(640, 520);
    form->show();
    EXPECT_TRUE(testsupport::WaitUntilShown(form));
  }
  ~SceneRenderTest() override {
    delete form;
    scenetest::DeleteClosedWindows();
  }
  QImage Frame() { return form->GLSceneViewer1->grabFramebuffer(); }
  QPoint PixelOf(const TXYZ& p) {
    TVec3d screen;
    EXPECT_TRUE(form->ViewerServices().CurrentProjection().SceneToScreen(ToVec3d(form->PointToScene(p)), screen));
    return QPoint(static_cast<int>(screen.x), static_cast<int>(screen.y));
  }
  // The plan camera over the viewer: 20 scene units across its smaller side.
  void UsePlanCamera() { form->GLSceneViewer1->SetCamera(form->Tree.GLCamera2); }
  TSceneNode* AddText(TSceneNodeKind kind, const char* text, TSceneFontId font) {
    TSceneNode* node = form->Tree.InterfaceCube->AddNewChild(kind);
    node->Text().Text = text;
    node->Text().Font = font;
    node->Text().Color = kRed;
    return node;
  }

  scenetest::RecordingShell shell;
  ScopedSceneShell scoped;
  TWorld* world = nullptr;
  TBody* body = nullptr;
  TSceneBuilders builders;
  TSceneViewForm* form = nullptr;
};

TEST_F(SceneRenderTest, ABodyShowsItsColourAtItsProjectedPixelOnWhite) {
  const QImage image = Frame();
  ASSERT_FALSE(image.isNull());
  const QPoint top = PixelOf(MakeXYZ(50, 50, 20));
  EXPECT_TRUE(IsColor(image.pixelColor(top), 255, 0, 0)) << image.pixelColor(top).name().toStdString();
  EXPECT_TRUE(IsColor(image.pixelColor(2, 2), 255, 255, 255)) << "the background";
  const QPoint beside = PixelOf(MakeXYZ(90, 10, 0));
  EXPECT_TRUE(IsColor(image.pixelColor(beside), 255, 255, 255));
}

// A half-transparent body, as a field is drawn, reads back in the colours the screen shows: the
// frame keeps no alpha of its own, so neither a grab of the window nor an enlarged image takes
// its colours for premultiplied ones.
TEST_F(SceneRenderTest, AHalfTransparentBodyIsGrabbedAndSavedInTheColoursOfTheScreen) {
  form->Tree.WorldCube->DeleteChildren();
  AddFacesMesh(*form, body, TVector4f{0.8f, 0.1f, 0.6f, 0.7f});
  form->GLSceneViewer1->update();
  QApplication::processEvents();
  const QPoint top = PixelOf(MakeXYZ(50, 50, 20));
  const QColor screen = Frame().pixelColor(top);
  // 0.7 of the colour over the white background.
  EXPECT_TRUE(IsColor(screen, 0.7 * 204 + 0.3 * 255, 0.7 * 25.5 + 0.3 * 255, 0.7 * 153 + 0.3 * 255, 10))
      << screen.name().toStdString();
  const QImage window = form->grab().toImage();
  const QPoint inWindow = form->GLSceneViewer1->mapTo(form, top);
  const QColor grabbed = window.pixelColor(inWindow);
  EXPECT_TRUE(IsColor(grabbed, screen.red(), screen.green(), screen.blue(), 3))
      << grabbed.name().toStdString() << " grabbed, " << screen.name().toStdString() << " on the screen";
  const QImage saved = form->GLSceneViewer1->RenderToImage(form->GLSceneViewer1->width(), form->GLSceneViewer1->height());
  const QColor written = saved.pixelColor(top);
  EXPECT_TRUE(IsColor(written, screen.red(), screen.green(), screen.blue(), 3))
      << written.name().toStdString() << " in the image, " << screen.name().toStdString() << " on the screen";
}

// The overlay's render event drawing a blue square under the world, below the body.
TSceneBuilders::Render BlueSquareBelow(bool depthTestOff) {
  return [depthTestOff](TSceneViewForm& f, TSceneRenderContext& rci) {
    if (depthTestOff) rci.Painter.SetSwitch(TSceneSwitch::DepthTest, false);
    rci.Painter.SetColor(kBlue);
    const TVector3f a = f.PointToScene(MakeXYZ(0, 0, -1));
    const TVector3f b = f.PointToScene(MakeXYZ(100, 0, -1));
    const TVector3f c = f.PointToScene(MakeXYZ(100, 100, -1));
    const TVector3f d = f.PointToScene(MakeXYZ(0, 100, -1));
    rci.Painter.Draw(TScenePrimitive::Triangles, {a, b, c, a, c, d});
  };
}

TEST_F(SceneRenderTest, TheOverlayDrawnAfterWorldCubeWithoutDepthTestCoversTheBody) {
  const QPoint top = PixelOf(MakeXYZ(50, 50, 20));
  form->Builders.DirectRender = BlueSquareBelow(true);
  EXPECT_TRUE(IsColor(Frame().pixelColor(top), 0, 0, 255)) << Frame().pixelColor(top).name().toStdString();
  form->Builders.DirectRender = BlueSquareBelow(false);
  EXPECT_TRUE(IsColor(Frame().pixelColor(top), 255, 0, 0)) << "with the depth test the body stays in front";
}

// Points as the overlays draw them: each with its size and smoothing set before it and taken back
// after it; sizes 0 leave the size as it is.
struct TDrawnPoint {
  TXYZ at;
  float size;
};

void DrawPoints(TSceneViewForm& form, IScenePainter& painter, const std::vector<TDrawnPoint>& points) {
  for (const TDrawnPoint& p : points) {
    if (p.size > 0) painter.SetPointSize(p.size);
    painter.SetSwitch(TSceneSwitch::PointSmooth, true);
    painter.SetColor(kBlue);
    painter.Draw(TScenePrimitive::Points, {form.PointToScene(p.at)});
    painter.SetSwitch(TSceneSwitch::PointSmooth, false);
    if (p.size > 0) painter.SetPointSize(1);
  }
}

// A point of twelve pixels covers the pixels four to the side of its centre, one of a pixel
// does not.
bool DrawnLarge(const QImage& frame, const QPoint& centre) {
  EXPECT_TRUE(IsColor(frame.pixelColor(centre), 0, 0, 255, 40)) << frame.pixelColor(centre).name().toStdString();
  return IsColor(frame.pixelColor(centre + QPoint(4, 0)), 0, 0, 255, 40) &&
         IsColor(frame.pixelColor(centre - QPoint(0, 4)), 0, 0, 255, 40);
}

TEST_F(SceneRenderTest, EachPointOfARunKeepsTheSizeSetForItAlone) {
  const std::vector<TDrawnPoint> points = {
      {MakeXYZ(15, 15, 0), 12}, {MakeXYZ(85, 15, 0), 1}, {MakeXYZ(15, 85, 0), 12}, {MakeXYZ(85, 85, 0), 1}};
  form->Builders.DirectRender = [&points](TSceneViewForm& f, TSceneRenderContext& rci) {
    DrawPoints(f, rci.Painter, points);
  };
  const QImage frame = Frame();
  for (const TDrawnPoint& p : points) {
    SCOPED_TRACE(p.size);
    EXPECT_EQ(DrawnLarge(frame, PixelOf(p.at)), p.size > 1);
  }
}

// Two render events of one frame: what the first set and left is not in force in the second
// (the renderer takes it back between them), and what the second sets is.
TEST_F(SceneRenderTest, ARenderEventStartsFromTheStateTheRendererGivesIt) {
  const TDrawnPoint first{MakeXYZ(15, 15, 0), 12};
  const TDrawnPoint unsized{MakeXYZ(85, 15, 0), 0};
  const TDrawnPoint sized{MakeXYZ(15, 85, 0), 12};
  // The overlay event between the two draws nothing.
  form->Builders.DirectRender = [](TSceneViewForm&, TSceneRenderContext&) {};
  form->Tree.GLDirectOpenGL1->Direct().OnRender = [&](TSceneRenderContext& rci) {
    rci.Painter.SetPointSize(first.size);
    DrawPoints(*form, rci.Painter, {{first.at, 0}});
  };
  form->Tree.GLDirectOpenGL2->Direct().OnRender = [&](TSceneRenderContext& rci) {
    DrawPoints(*form, rci.Painter, {unsized});
    rci.Painter.SetPointSize(sized.size);
    DrawPoints(*form, rci.Painter, {{sized.at, 0}});
  };
  const QImage frame = Frame();
  EXPECT_TRUE(DrawnLarge(frame, PixelOf(first.at)));
  EXPECT_FALSE(DrawnLarge(frame, PixelOf(unsized.at))) << "the first event's size is not left over";
  EXPECT_TRUE(DrawnLarge(frame, PixelOf(sized.at))) << "the size the first event set is set again";
}

TEST_F(SceneRenderTest, TheFlatTextOfFontTwoLeavesRedPixelsInsideItsBox) {
  UsePlanCamera();
  form->Tree.WorldCube->DeleteChildren();
  TSceneNode* text = form->Tree.WorldCube->AddNewChild(TSceneNodeKind::FlatText);
  text->Text().Text = "Сцена";
  text->Text().Font = TSceneFontId::GLWindowsBitmapFont2;
  text->Text().Color = kRed;
  text->Text().Layout = TTextLayout::Top;
  // One glyph pixel is 0.1 scene units, three screen pixels here.
  text->Scale = MakeVector3f(0.1f, 0.1f, 0.1f);
  const QImage image = Frame();
  const TSceneProjection projection = form->ViewerServices().CurrentProjection();
  TVec3d origin;
  ASSERT_TRUE(projection.SceneToScreen(TVec3d{0, 0, 0}, origin));
  const double pxPerGlyphPixel = 0.1 * projection.Height() / 20.0;
  int inside = 0;
  int outside = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      if (!IsReddish(image.pixelColor(x, y))) continue;
      const bool inBox = x >= origin.x - 2 && x <= origin.x + 70 * pxPerGlyphPixel && y >= origin.y - 2 &&
                         y <= origin.y + 18 * pxPerGlyphPixel;
      (inBox ? inside : outside)++;
    }
  EXPECT_GT(inside, 100);
  EXPECT_EQ(outside, 0) << "the text hangs below its position, to the right";
}

TEST_F(SceneRenderTest, AnImageTwiceTheViewportSizeDoublesTheTextHeight) {
  TSceneNode* text = AddText(TSceneNodeKind::HUDText, "Сцена", TSceneFontId::GLWindowsBitmapFont4);
  text->Position = MakeVector3f(10, 10, 0);
  body->Visible = false;
  form->Tree.WorldCube->DeleteChildren();
  TSceneViewer* viewer = form->GLSceneViewer1;
  const QImage screen = Frame();
  const QImage big = viewer->RenderToImage(2 * viewer->width(), 2 * viewer->height());
  ASSERT_EQ(big.width(), 2 * viewer->width());
  const auto [top1, bottom1] = RedRows(screen);
  const auto [top2, bottom2] = RedRows(big);
  ASSERT_GE(top1, 0);
  ASSERT_GE(top2, 0);
  const int h1 = bottom1 - top1 + 1;
  const int h2 = bottom2 - top2 + 1;
  EXPECT_NEAR(h2, 2 * h1, 2) << h1 << " and " << h2;
  EXPECT_NEAR(top2, 2 * top1, 3) << "at twice the position";
}

TEST_F(SceneRenderTest, AnImageInTilesEqualsTheImageInOnePiece) {
  TSceneViewer* viewer = form->GLSceneViewer1;
  const QImage whole = viewer->RenderToImage(300, 220);
  viewer->SetMaxTileSize(64);
  const QImage tiled = viewer->RenderToImage(300, 220);
  ASSERT_EQ(whole.size(), tiled.size());
  int different = 0;
  int red = 0;
  for (int y = 0; y < whole.height(); ++y)
    for (int x = 0; x < whole.width(); ++x) {
      different += whole.pixel(x, y) != tiled.pixel(x, y) ? 1 : 0;
      red += IsReddish(whole.pixelColor(x, y)) ? 1 : 0;
    }
  EXPECT_GT(red, 100) << "the body is in the picture";
  EXPECT_LT(different, whole.width() * whole.height() / 200);
}

TEST_F(SceneRenderTest, TheDepthUnderTheCursorGivesThePointOfTheSurface) {
  form->Tree.WorldCube->DeleteChildren();
  // A horizontal quad over the whole world at 5 m.
  TSceneNode* quad = form->Tree.WorldCube->AddNewChild(TSceneNodeKind::Mesh);
  const auto v = [this](double x, double y) { return TMeshVertex{form->PointToScene(MakeXYZ(x, y, 5)), {}, kBlue}; };
  quad->Mesh().AddTriangle(v(0, 0), v(100, 0), v(100, 100));
  quad->Mesh().AddTriangle(v(0, 0), v(100, 100), v(0, 100));
  Frame();
  const TSceneProjection projection = form->ViewerServices().CurrentProjection();
  for (const TXYZ& p : {MakeXYZ(50, 50, 5), MakeXYZ(20, 70, 5), MakeXYZ(85, 30, 5)}) {
    const QPoint pixel = PixelOf(p);
    const TVec3d scene = form->ViewerServices().PixelRayPoint(pixel.x(), pixel.y());
    const TXYZ metres = form->SceneToPoint(ToVector3f(scene));
    EXPECT_NEAR(metres.z, 5, 0.05);
    // Where the line of sight through that pixel's centre meets the quad's plane.
    TVec3d onPlane;
    ASSERT_TRUE(projection.ScreenToPlaneZ(pixel.x() + 0.5, pixel.y() + 0.5, form->PointToScene(p).z, onPlane));
    const TXYZ expected = form->SceneToPoint(ToVector3f(onPlane));
    EXPECT_NEAR(metres.x, expected.x, 0.1);
    EXPECT_NEAR(metres.y, expected.y, 0.1);
  }
  // Over the background: the point on the far plane.
  const TVec3d far = form->ViewerServices().PixelRayPoint(1, 1);
  EXPECT_GT(Length(far - form->ViewerServices().EyePoint()), 900);
}

TEST_F(SceneRenderTest, AnAbsoluteHudTextKeepsItsPixelSizeAtAnyDistance) {
  body->Visible = false;
  form->Tree.WorldCube->DeleteChildren();
  TSceneNode* label = AddText(TSceneNodeKind::AbsoluteHUDText, "ИШ-1", TSceneFontId::SoundsWindowsBitmapFont);
  label->Position = MakeVector3f(0, 0, 0);
  label->Text().Layout = TTextLayout::Bottom;
  const auto [top1, bottom1] = RedRows(Frame());
  TSceneCamera(*form->Tree.GLCamera1).AdjustDistanceToTarget(2);
  const auto [top2, bottom2] = RedRows(Frame());
  ASSERT_GE(top1, 0);
  EXPECT_NEAR(bottom2 - top2, bottom1 - top1, 1);
  const QPoint anchor = PixelOf(MakeXYZ(50, 50, 50));
  EXPECT_LE(bottom2, anchor.y() + 1) << "it stands on its position";
}

}  // namespace

namespace {

TEST_F(SceneRenderTest, GeometryIsUploadedOncePerBuildAndReleasedWithItsNode) {
  TSceneRenderer& renderer = form->GLSceneViewer1->Renderer();
  Frame();
  const std::uint64_t uploads = renderer.UploadCount();
  const int buffers = renderer.BufferCount();
  Frame();
  EXPECT_EQ(renderer.UploadCount(), uploads) << "an unchanged scene uploads nothing";
  TSceneNode* cube = form->Tree.WorldCube->Child(form->Tree.WorldCube->Count() - 1);
  ASSERT_TRUE(cube->TagObject.Is(body));
  TSceneNode* mesh = cube->Child(0);
  mesh->Mesh().Vertices[0].Color = kBlue;
  Frame();
  EXPECT_EQ(renderer.UploadCount(), uploads + 1) << "the changed mesh only";
  EXPECT_EQ(renderer.BufferCount(), buffers);
  form->Tree.WorldCube->DeleteChild(cube);
  Frame();
  EXPECT_EQ(renderer.BufferCount(), buffers - 1);
}

// A drawing's lines come out in their colours, 0.8 of the colour over the white background, in
// the frame and in a grab of the window as the journey takes it: red stays red and blue blue.
TEST_F(SceneRenderTest, ADrawingsLinesShowTheColoursOfTheirIndexes) {
  form->Tree.WorldCube->DeleteChildren();
  auto made = std::unique_ptr<TDXFObject, TDXFObjectDeleter>(new TDXFObject);
  TDXFObject& drawing = *made;
  drawing.Visible = true;
  drawing.DXFColors.assign(256, TDXFColors{});
  drawing.DXFColors[1] = {0x0000FF, 255, 0, 0};
  drawing.DXFColors[5] = {0xFF0000, 0, 0, 255};
  struct TDrawnLine {
    int colour;
    double y;
    int red, green, blue;
  };
  const TDrawnLine lines[] = {{1, 30, 255, 51, 51}, {5, 70, 51, 51, 255}};
  for (const TDrawnLine& drawn : lines) {
    TLayer& layer = drawing.Layers.emplace_back();
    layer.Visible = layer.LinesVisible = true;
    layer.LayerColor = drawn.colour;
    TAcLine& line = layer.AcLines.emplace_back();
    line.Color = drawn.colour;
    line.Thickness = 5 / form->SK;  // five pixels wide
    line.p1 = MakeXYZ(10, drawn.y, 0);
    line.p2 = MakeXYZ(90, drawn.y, 0);
  }
  world->DXFList.push_back(std::move(made));
  form->MakeDXFObject(&drawing);
  UsePlanCamera();
  form->GLSceneViewer1->update();
  QApplication::processEvents();

  const QImage frame = Frame();
  const QImage window = form->grab().toImage();
  for (const TDrawnLine& drawn : lines) {
    SCOPED_TRACE(drawn.colour);
    const QPoint at = PixelOf(MakeXYZ(50, drawn.y, drawing.CubeShift.z));
    const QColor screen = frame.pixelColor(at);
    EXPECT_TRUE(IsColor(screen, drawn.red, drawn.green, drawn.blue, 10)) << screen.name().toStdString();
    const QColor grabbed = window.pixelColor(form->GLSceneViewer1->mapTo(form, at));
    EXPECT_TRUE(IsColor(grabbed, drawn.red, drawn.green, drawn.blue, 10)) << grabbed.name().toStdString();
  }
}

// The drawing ezdxf writes (tests/support/ezdxf_write.py "curves") seen from above: its circle
// is drawn round, through the points of its circumference and not across its middle, and so are
// the circles of the wells placed from a block. The picture is kept (HG_GRAB_DIR) to be looked at.
TEST_F(SceneRenderTest, ADrawingsCirclesAndBlocksAreDrawnRound) {
  form->Tree.WorldCube->DeleteChildren();
  testsupport::TempDir dir;
  testsupport::WriteDxfWithEzdxf("curves", "R2000", dir / "curves.dxf");
  auto made = std::unique_ptr<TDXFObject, TDXFObjectDeleter>(new TDXFObject);
  TDXFObject& drawing = *made;
  ASSERT_TRUE(drawing.ReadFileUCase((dir / "curves.dxf").string()));
  drawing.Visible = true;
  drawing.DXFColors.assign(256, TDXFColors{});
  // Into the world's 100 m: the circle at (50, 70), the wells from x 20 on.
  for (TLayer& layer : drawing.Layers) {
    if (layer.LayerName == "Окружности") layer.Shift(MakeXYZ(0, 20, 0));
    if (layer.LayerName == "Колодцы") layer.Shift(MakeXYZ(-200, 0, 0));
    for (TCircle& c : layer.Circles) c.Thickness = 3 / form->SK;  // three pixels wide
  }
  world->DXFList.push_back(std::move(made));
  form->MakeDXFObject(&drawing);
  UsePlanCamera();
  form->GLSceneViewer1->update();
  QApplication::processEvents();

  const QImage frame = Frame();
  // Drawn on: a pixel beside the point (within two) darker than the white background shows.
  const auto inked = [&](double x, double y) {
    const QPoint at = PixelOf(MakeXYZ(x, y, drawing.CubeShift.z));
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx)
        if (frame.rect().contains(at + QPoint(dx, dy)) &&
            frame.pixelColor(at + QPoint(dx, dy)).lightness() < 160)
          return true;
    return false;
  };
  for (const auto& [x, y] : {std::pair{60.0, 70.0}, {50.0, 80.0}, {40.0, 70.0}, {50.0, 60.0}})
    EXPECT_TRUE(inked(x, y)) << "the circle passes (" << x << ", " << y << ")";
  EXPECT_FALSE(inked(50, 70)) << "nothing across its middle";
  EXPECT_TRUE(inked(22, 40)) << "the first well's circle";
  EXPECT_TRUE(inked(44, 40)) << "the well scaled by 2";
  testsupport::KeepGrab(*form, "scene-drawing-curves");
}

}  // namespace
