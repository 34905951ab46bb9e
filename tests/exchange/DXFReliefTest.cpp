#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <set>

#include "core/CommonFunctions.h"
#include "exchange/DXFLayerBuildings.h"
#include "exchange/DXFObject.h"
#include "exchange/DXFRelief.h"
#include "platform/Feedback.h"
#include "platform/ScriptedUserInteraction.h"
#include "support/EzdxfReader.h"
#include "support/TestPaths.h"
#include "world/Architect.h"
#include "world/bodies/BodyFixtures.h"
#include "world/bodies/BodyGeometry.h"
#include "world/bodies/MeshElements.h"

namespace {

// A world with a flat relief of one 100 m square, and a drawing whose layer 1 holds a square
// patch of two faces from (10, 10) to (30, 30) at z 20 to 24 and a lone triangle far off.
struct DrawingWorld {
  DrawingWorld() {
    auto service = std::make_unique<platform::ScriptedUserInteraction>();
    ui = service.get();
    scope = std::make_unique<platform::ScopedUserInteraction>(std::move(service));
    relief = world.AddBody(bodytest::MakeReliefGrid(1, 1, 100, bodytest::Flat), false);
    world.Relief = relief;
    world.BoundBox = {MakeXYZ(0, 0, 0), MakeXYZ(100, 100, 0)};
    world.CalcLimits();
    drawing.Layers.resize(2);
    drawing.Layers[1].LayerName = "RELIEF";
    const TXYZ a{10, 10, 20}, b{30, 10, 22}, c{30, 30, 24}, d{10, 30, 22};
    const auto face = [](const TXYZ& p, const TXYZ& q, const TXYZ& r) {
      TFace3D f;
      f.Verts = {p, q, r};
      return f;
    };
    drawing.Layers[1].Faces3D = {face(a, b, c), face(a, c, d), face({80, 80, 20}, {85, 80, 20}, {85, 85, 21})};
  }
  TWorld world;
  TBody* relief = nullptr;
  TDXFObject drawing;
  platform::ScriptedUserInteraction* ui = nullptr;
  std::unique_ptr<platform::ScopedUserInteraction> scope;
  // The import command's feedback.
  platform::HeadlessFeedback feedback;
};

TEST(DXFRelief, TheLayersFacesBecomeTheSurfaceAndALoneTriangleIsDropped) {
  DrawingWorld w;
  const TEditOutcome made = AddDxfTIN(*w.relief, &w.drawing, 1, w.feedback);
  EXPECT_TRUE(made.done);
  EXPECT_EQ(made.messages, std::vector<std::string>{"Треугольники слоя «RELIEF» стали рельефом и в чертеже скрыты."});
  EXPECT_TRUE(w.ui->Messages().empty());
  EXPECT_EQ(w.relief->FindVertex(MakeXYZ(85, 85, 21)), nullptr) << "the lone triangle is not part of the relief";
  for (const TXYZ& corner :
       {MakeXYZ(10, 10, 20), MakeXYZ(30, 10, 22), MakeXYZ(30, 30, 24), MakeXYZ(10, 30, 22)})
    EXPECT_NE(w.relief->FindVertex(corner), nullptr) << "the patch's border keeps its heights: " << corner.z;
  EXPECT_EQ(w.world.WorldZeroHeight, 20) << "the zero point moved to the lowest point";
  EXPECT_EQ(w.drawing.CubeShift, MakeXYZ(0, 0, 0)) << "a drawing of faces alone has nothing to raise";
  EXPECT_FALSE(w.drawing.Layers[1].Faces3DVisible) << "the faces are the relief now";
  EXPECT_TRUE(w.relief->CheckGeometry());
  // The surface still covers the world's plan without gaps.
  const double side = w.world.BoundBox[1].x - w.world.BoundBox[0].x;
  EXPECT_NEAR(bodytest::VisiblePlanArea(*w.relief), side * side, 1e-6);
}

TEST(DXFRelief, NothingHappensWithoutADrawingAFaceOrARelief) {
  DrawingWorld w;
  AddDxfTIN(*w.relief, nullptr, 1, w.feedback);
  AddDxfTIN(*w.relief, &w.drawing, 0, w.feedback);  // a layer without faces
  AddDxfTIN(*w.relief, &w.drawing, 7, w.feedback);  // no such layer
  EXPECT_TRUE(w.relief->BodyGeometryHistory.empty());
  auto building = bodytest::MakeBuilding(0, 0, 10, 10, 0, 5);
  AddDxfTIN(*building, &w.drawing, 1, w.feedback);
  EXPECT_TRUE(building->BodyGeometryHistory.empty());
}

TEST(DXFRelief, ACancelPutsBackTheReliefTheWorldAndTheDrawingsShift) {
  DrawingWorld w;
  w.drawing.CubeShift = MakeXYZ(1, 2, 3);
  const std::string before = w.relief->MakeBodyGeometry().GenVertsString();
  const auto box = w.world.BoundBox;
  w.feedback.ProgressRun().CancelAfterSteps(1);
  const TEditOutcome cancelled = AddDxfTIN(*w.relief, &w.drawing, 1, w.feedback);
  EXPECT_FALSE(cancelled.done);
  EXPECT_EQ(cancelled.messages, std::vector<std::string>{"Операция прервана пользователем!"});
  EXPECT_TRUE(w.ui->Messages().empty()) << "the command tells it";
  EXPECT_EQ(w.relief->MakeBodyGeometry().GenVertsString(), before);
  EXPECT_EQ(w.world.BoundBox, box);
  EXPECT_EQ(w.drawing.CubeShift, MakeXYZ(1, 2, 3));
}

// A relief another CAD program drew as 3D faces (tests/support/ezdxf_write.py "relief"): a grid of
// 4 by 4 nodes 2 to 6 m high, and on another layer a building's outline ending in a half circle,
// its first corner on a diagonal of the grid between nodes 2 and 4 m high. Every node keeps the
// height the drawing gives it, and the building made of the outline stands on the relief there.
class DXFReliefOfEzdxf : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    auto service = std::make_unique<platform::ScriptedUserInteraction>();
    ui = service.get();
    scope = std::make_unique<platform::ScopedUserInteraction>(std::move(service));
    world.MakeInitialBodiesGroups();
    relief = world.AddBody(bodytest::MakeReliefGrid(1, 1, 100, bodytest::Flat), false);
    world.Relief = relief;
    world.BoundBox = {MakeXYZ(0, 0, 0), MakeXYZ(100, 100, 0)};
    world.CalcLimits();
    const std::filesystem::path file = dir / "relief.dxf";
    testsupport::WriteDxfWithEzdxf("relief", GetParam(), file);
    ASSERT_TRUE(drawing.ReadFileUCase(file.string()));
    read = testsupport::ReadDxfWithEzdxf(file);
    for (const auto& e : read.entities)
      if (e.kind == "3DFACE") faces.push_back(e.points);
    ASSERT_EQ(faces.size(), 18U);
  }
  int LayerIndex(const std::string& name) const {
    for (std::size_t k = 0; k < drawing.Layers.size(); ++k)
      if (drawing.Layers[k].LayerName == name) return static_cast<int>(k);
    return -1;
  }
  // The height of the drawing's faces at a point of the plan, found by ezdxf's corners.
  double DrawnHeight(double x, double y) const {
    for (const auto& f : faces) {
      const double d = (f[1][1] - f[2][1]) * (f[0][0] - f[2][0]) + (f[2][0] - f[1][0]) * (f[0][1] - f[2][1]);
      const double a = ((f[1][1] - f[2][1]) * (x - f[2][0]) + (f[2][0] - f[1][0]) * (y - f[2][1])) / d;
      const double b = ((f[2][1] - f[0][1]) * (x - f[2][0]) + (f[0][0] - f[2][0]) * (y - f[2][1])) / d;
      const double c = 1 - a - b;
      if (a >= -1e-12 && b >= -1e-12 && c >= -1e-12) return a * f[0][2] + b * f[1][2] + c * f[2][2];
    }
    ADD_FAILURE() << "no face under " << x << " " << y;
    return 0;
  }
  TBody* Building() const {
    for (const auto& b : world.WBodyes)
      if (b->BodyTip == kBodyBuilding) return b.get();
    return nullptr;
  }

  testsupport::TempDir dir;
  platform::ScriptedUserInteraction* ui = nullptr;
  std::unique_ptr<platform::ScopedUserInteraction> scope;
  platform::HeadlessFeedback feedback;
  TWorld world;
  TBody* relief = nullptr;
  TDXFObject drawing;
  testsupport::EzdxfDocument read;
  std::vector<std::vector<std::array<double, 3>>> faces;
};

TEST_P(DXFReliefOfEzdxf, EveryNodeKeepsTheHeightTheDrawingGivesIt) {
  AddDxfTIN(*relief, &drawing, LayerIndex("РЕЛЬЕФ"), feedback);
  EXPECT_TRUE(ui->Messages().empty()) << testing::PrintToString(ui->Messages());
  std::set<std::array<double, 3>> nodes;
  for (const auto& f : faces) nodes.insert(f.begin(), f.begin() + 3);
  ASSERT_EQ(nodes.size(), 16U);
  for (const auto& n : nodes) {
    EXPECT_NE(relief->FindVertex(MakeXYZ(n[0], n[1], n[2])), nullptr)
        << "the node (" << n[0] << ", " << n[1] << ") stands " << n[2] << " m high";
  }
  EXPECT_TRUE(relief->CheckGeometry());
}

TEST_P(DXFReliefOfEzdxf, ABuildingOfTheBulgedOutlineStandsOnTheRelief) {
  AddDxfTIN(*relief, &drawing, LayerIndex("РЕЛЬЕФ"), feedback);
  const double ground = DrawnHeight(12, 12);
  EXPECT_NEAR(ground, 3.2, 1e-9) << "the outline's first corner lies between nodes 2 and 4 m high";
  for (const bool whole : {true, false}) {
    SCOPED_TRACE(whole ? "the layer's buildings" : "one building of its outline");
    if (whole) {
      EXPECT_EQ(AddDXFLayerPolygons(world, &drawing, LayerIndex("ЗДАНИЯ"), 10, feedback), "");
    } else {
      const TAXYZ outline = SingleDXFLayerOutline(&drawing, LayerIndex("ЗДАНИЯ"), 0);
      EXPECT_EQ(AddSingleDXFLayerPolygon(world, outline, LayerIndex("ЗДАНИЯ"), 0, 10), "");
    }
    TBody* building = Building();
    ASSERT_NE(building, nullptr);
    EXPECT_NEAR(building->BoundBox[0].z, ground, 1e-5);
    EXPECT_NEAR(building->BoundBox[1].z, ground + 10, 1e-5);
    // Its plan ends in the half circle: 8 m past the straight sides, not at the chord.
    EXPECT_NEAR(building->BoundBox[1].x, 44, 1e-6);
    world.DeleteBody(building);
  }
}

// The relief made of the drawing's faces rises from 2 to 6 m; the drawing's outline, well, name
// and spot height stand above it, where the plan view shows them, not under the ground at the
// old zero. The scene lifts a drawing's entities by its height above the world's zero height
// (CubeShift.z - WorldZeroHeight); the faces, now the relief, leave the drawing's view. Saved and
// opened again (the drawing read afresh and raised to the zero height), it stands as high.
TEST_P(DXFReliefOfEzdxf, TheDrawingStandsAboveTheReliefItMade) {
  const TEditOutcome made = AddDxfTIN(*relief, &drawing, LayerIndex("РЕЛЬЕФ"), feedback);
  ASSERT_TRUE(made.done);
  double top = -1e300;
  for (const auto& v : relief->Verts) top = std::max(top, v->pnt.z);
  EXPECT_NEAR(top, 6, 1e-9) << "the highest node, as ezdxf reads it";
  const auto drawnAt = [&](const TXYZ& p) { return p.z + drawing.CubeShift.z - world.WorldZeroHeight; };
  int lifted = 0;
  for (const TLayer& layer : drawing.Layers) {
    SCOPED_TRACE(layer.LayerName);
    const auto expectAbove = [&](const TXYZ& p) {
      ++lifted;
      EXPECT_GE(drawnAt(p), top + 0.1 - 1e-9) << "(" << p.x << ", " << p.y << ")";
    };
    for (const TSpline& s : layer.Splines)
      for (const TXYZ& p : s.XY) expectAbove(p);
    for (const TCircle& c : layer.Circles) expectAbove(c.Centr);
    for (const TTextLabel& t : layer.TextLabels) expectAbove(t.p);
    for (const TDXFPoint& p : layer.DXFPoints) expectAbove(p.p);
  }
  EXPECT_GE(lifted, 4) << "the outline, the well, its name and the spot height";
  EXPECT_FALSE(drawing.Layers[static_cast<std::size_t>(LayerIndex("РЕЛЬЕФ"))].Faces3DVisible);
  ASSERT_EQ(made.messages.size(), 1U);
  EXPECT_EQ(made.messages[0], "Треугольники слоя «РЕЛЬЕФ» стали рельефом и в чертеже скрыты. Чертёж поднят над "
                              "рельефом (вершина рельефа — 6 м): высота отрисовки 6.1 м, её меняет кнопка «Задать "
                              "высоту отрисовки».");

  // The project's drawing as it opens again: read from its file, raised to the zero height.
  TDXFObject again;
  ASSERT_TRUE(again.ReadFileUCase((dir / "relief.dxf").string()));
  again.Shift(MakeXYZ(0, 0, world.WorldZeroHeight));
  again.CubeShift = drawing.CubeShift;
  for (std::size_t k = 0; k < again.Layers.size(); ++k)
    for (std::size_t s = 0; s < again.Layers[k].Splines.size(); ++s)
      EXPECT_NEAR(again.Layers[k].Splines[s].XY[0].z, drawing.Layers[k].Splines[s].XY[0].z, 1e-9)
          << "drawn as high as before it was saved";
}

INSTANTIATE_TEST_SUITE_P(Releases, DXFReliefOfEzdxf, ::testing::Values("R12", "R2000", "R2018"));

}  // namespace
