// The initial grid, outline sampling, the boundary chain and placement in the world.

#include <gtest/gtest.h>

#include "core/DeloneTestSupport.h"

using deltest::FieldInvariants;

TEST(DeloneSuper, GridOfWidthTenAndStepThreeHasFourColumns) {
  auto f = deltest::FieldOver(deltest::Rectangle(0, 0, 10, 7), 3);
  ASSERT_TRUE(f->StructureBuilt);
  // Columns at 0, 3, 6, 9 and 12: the box was widened to 12; the grid nodes past the outline
  // whose triangles were removed stay as nodes.
  double maxX = 0;
  for (const TNode* n : f->NodesList) maxX = std::max(maxX, n->Coord.x);
  EXPECT_EQ(maxX, 12);
  EXPECT_NE(f->NodeOfPoint(MakeXYZ(12, 3, 0)), nullptr);
  EXPECT_TRUE(f->GetNodeTriangsStrict(f->NodeOfPoint(MakeXYZ(12, 3, 0))).NodeTriangs.empty());
  // A grid node of no grid triangle is gone: the row at y = 9 only touches the top row of
  // cells, whose triangles all keep a corner inside.
  EXPECT_EQ(f->NodeOfPoint(MakeXYZ(12, 12, 0)), nullptr);
  EXPECT_TRUE(FieldInvariants(*f));
}

TEST(DeloneSuper, BorderRibsAndTheirNodesCarryTheBorderClassOnly) {
  auto f =
      deltest::FieldOver({MakeXYZ(0, 0, 0), MakeXYZ(30, 0, 0), MakeXYZ(30, 20, 0), MakeXYZ(12, 26, 0)}, 4);
  ASSERT_TRUE(f->StructureBuilt);
  std::set<const TRib*> border(f->BorderRibs.begin(), f->BorderRibs.end());
  std::set<const TNode*> borderNodes;
  for (const TRib* r : f->BorderRibs) borderNodes.insert(r->Node1);
  for (const TRib* r : f->RibsList) {
    EXPECT_EQ(r->tip, border.count(r) ? 1 : 0);
    EXPECT_EQ(r->tag, 0);
  }
  for (const TNode* n : f->NodesList) {
    EXPECT_EQ(n->tip, borderNodes.count(n) ? 1 : 0);
    EXPECT_EQ(n->tag, 0);
  }
  // The outline is the chain of border ribs, closed and counter-clockwise.
  EXPECT_EQ(f->Border2D.size(), f->BorderRibs.size() + 1);
  EXPECT_EQ(f->Border2D.front(), f->Border2D.back());
  EXPECT_TRUE(FieldInvariants(*f));
}

TEST(DeloneSuper, SamplingAtTheGridStep) {
  TDelone f;
  f.SuperStep = 4;
  const TAXYZ square = deltest::Rectangle(0, 0, 10, 10);
  TAXYZ closed = square;
  closed.push_back(square.front());
  // Each side of 10 gets ceil(10 / 4) = 3 pieces; the first point closes the ring.
  EXPECT_EQ(f.MakeSuperStepPoly(closed).size(), 13u);
  EXPECT_EQ(f.MakeSuperStepPoly(square).size(), 13u);  // an open ring is closed first
  const TAXYZ line = f.MakeSuperStepPolyLine({MakeXYZ(0, 0, 0), MakeXYZ(10, 0, 0)});
  ASSERT_EQ(line.size(), 4u);
  const double xs[] = {0, 10.0 / 3, 20.0 / 3, 10};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(line[i].x, xs[i], 1e-12);
    EXPECT_EQ(line[i].y, 0);
  }
  // A side within 0.01 of the step gets no inner points in either sampling.
  EXPECT_EQ(f.MakeSuperStepPolyLine({MakeXYZ(0, 0, 0), MakeXYZ(4.009, 0, 0)}).size(), 2u);
  EXPECT_EQ(f.MakeSuperStepPoly({MakeXYZ(0, 0, 0), MakeXYZ(4.005, 0, 0)}).size(), 3u);
  EXPECT_TRUE(f.MakeSuperStepPoly({MakeXYZ(0, 0, 0)}).empty());
  // A side of exactly two steps: one inner point when closed, two when open.
  EXPECT_EQ(f.MakeSuperStepPolyLine({MakeXYZ(0, 0, 0), MakeXYZ(8, 0, 0)}).size(), 4u);
}

TEST(DeloneSuper, StepsThatAreNotPositiveOrTooFineAreRefused) {
  for (double step : {0.0, -2.0, std::nan(""), 1e-5}) {
    TDelone f;
    EXPECT_FALSE(f.SetLimits(deltest::Rectangle(0, 0, 100, 100), step, MakeXYZ(0, 0, 0), MakeXYZ(0, 0, 1), 0))
        << step;
    EXPECT_FALSE(f.StructureBuilt);
    EXPECT_TRUE(f.NodesList.Empty());
    EXPECT_EQ(f.SuperStep, 0);
    f.SuperStep = step;
    EXPECT_TRUE(f.MakeSuperStepPoly(deltest::Rectangle(0, 0, 100, 100)).size() < 1e6) << step;
    if (!(step > 0)) {
      EXPECT_TRUE(f.MakeSuperStepPoly(deltest::Rectangle(0, 0, 10, 10)).empty());
      EXPECT_TRUE(f.MakeSuperStepPolyLine({MakeXYZ(0, 0, 0), MakeXYZ(10, 0, 0)}).empty());
      f.MakeSuperStructure();
      EXPECT_FALSE(f.StructureBuilt);
    }
  }
}

TEST(DeloneSuper, ShiftMovesWorldPlacesNotFrameCoordinates) {
  auto f = deltest::SquareField(20, 5);
  f->InitValuesArray({"L"}, {0}, 0);
  for (TNode* n : f->NodesList) n->Values[0] = 40 + 0.9 * n->Coord.x + 0.3 * n->Coord.y;
  f->ChangeValueIndex(0);
  f->PrepareNodesToWorld();
  std::vector<TXYZ> coords, places;
  for (const TNode* n : f->NodesList) {
    coords.push_back(n->Coord);
    places.push_back(n->Coord3D);
  }
  ASSERT_FALSE(f->Isolines.empty());
  const TIsoline before = f->Isolines[1];
  ASSERT_FALSE(before.Lines.empty());
  const TXYZ v = MakeXYZ(100, -50, 3);
  f->ShiftZeroPoint(v);
  size_t i = 0;
  for (const TNode* n : f->NodesList) {
    EXPECT_EQ(n->Coord, coords[i]);
    EXPECT_NEAR(n->Coord3D.x, places[i].x + v.x, 1e-9);
    EXPECT_NEAR(n->Coord3D.y, places[i].y + v.y, 1e-9);
    EXPECT_NEAR(n->Coord3D.z, places[i].z + v.z, 1e-9);
    ++i;
  }
  const TXYZ& p = f->Isolines[1].Lines[0].XY[0];
  EXPECT_NEAR(p.x, before.Lines[0].XY[0].x + v.x, 1e-9);
  EXPECT_NEAR(p.y, before.Lines[0].XY[0].y + v.y, 1e-9);
  EXPECT_EQ(f->ZeroPoint, v);
}

TEST(DeloneSuper, DrapedFieldHandsItsNodesToTheWorld) {
  auto f = deltest::SquareField(10, 5);
  int calls = 0;
  f->Restore3DProc = [&](TDelone& field) {
    ++calls;
    for (TNode* n : field.NodesList) n->Coord3D.z = 7;
  };
  f->PrepareNodesToWorld();
  EXPECT_EQ(calls, 0);  // a flat field keeps its plane
  f->is3D = true;
  f->PrepareNodesToWorld();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(f->NodesList[0]->Coord3D.z, 7);
}
