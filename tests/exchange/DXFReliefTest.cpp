#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/CommonFunctions.h"
#include "exchange/DXFObject.h"
#include "exchange/DXFRelief.h"
#include "platform/ScriptedUserInteraction.h"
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
};

TEST(DXFRelief, TheLayersFacesBecomeTheSurfaceAndALoneTriangleIsDropped) {
  DrawingWorld w;
  AddDxfTIN(*w.relief, &w.drawing, 1);
  EXPECT_TRUE(w.ui->Messages().empty());
  EXPECT_EQ(w.relief->FindVertex(MakeXYZ(85, 85, 21)), nullptr) << "the lone triangle is not part of the relief";
  EXPECT_NE(w.relief->FindVertex(MakeXYZ(30, 30, 20)), nullptr) << "the patch's border is levelled to the frame";
  EXPECT_EQ(w.drawing.CubeShift, MakeXYZ(0, 0, 20)) << "the zero point moved to the lowest point";
  EXPECT_TRUE(w.relief->CheckGeometry());
  // The surface still covers the world's plan without gaps.
  const double side = w.world.BoundBox[1].x - w.world.BoundBox[0].x;
  EXPECT_NEAR(bodytest::VisiblePlanArea(*w.relief), side * side, 1e-6);
}

TEST(DXFRelief, NothingHappensWithoutADrawingAFaceOrARelief) {
  DrawingWorld w;
  AddDxfTIN(*w.relief, nullptr, 1);
  AddDxfTIN(*w.relief, &w.drawing, 0);  // a layer without faces
  AddDxfTIN(*w.relief, &w.drawing, 7);  // no such layer
  EXPECT_TRUE(w.relief->BodyGeometryHistory.empty());
  auto building = bodytest::MakeBuilding(0, 0, 10, 10, 0, 5);
  AddDxfTIN(*building, &w.drawing, 1);
  EXPECT_TRUE(building->BodyGeometryHistory.empty());
}

TEST(DXFRelief, ACancelPutsBackTheReliefTheWorldAndTheDrawingsShift) {
  DrawingWorld w;
  w.drawing.CubeShift = MakeXYZ(1, 2, 3);
  const std::string before = w.relief->MakeBodyGeometry().GenVertsString();
  const auto box = w.world.BoundBox;
  w.ui->ScriptedProgressRun().CancelAfterSteps(1);
  AddDxfTIN(*w.relief, &w.drawing, 1);
  EXPECT_EQ(w.ui->Messages(), std::vector<std::string>{"Операция прервана пользователем!"});
  EXPECT_EQ(w.relief->MakeBodyGeometry().GenVertsString(), before);
  EXPECT_EQ(w.world.BoundBox, box);
  EXPECT_EQ(w.drawing.CubeShift, MakeXYZ(1, 2, 3));
}

}  // namespace
