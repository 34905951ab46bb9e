// The structure of a calculated field: node and triangle operations, and a seeded property
// test that runs every kind of operation over random fields and checks all invariants after
// each, together with the indexed look-ups against plain scans.

#include <gtest/gtest.h>

#include <random>

#include "core/DeloneTestSupport.h"

using deltest::FieldInvariants;

TEST(DeloneNode, DeleteValKeepsSeriesInRangeOnly) {
  struct Case {
    int index;
    std::vector<double> left;
    double val;
    int valueIndex;
  };
  const std::vector<Case> cases = {
      {0, {2, 3}, 1, 0},      // removes the first series, shows series 0 as it was before
      {2, {1, 2}, 1, 0},      // removes the last
      {3, {1, 2, 3}, 3, 2},   // out of range: nothing changes
      {-1, {1, 2, 3}, 3, 2},  // out of range: nothing changes
  };
  for (const Case& c : cases) {
    TNode n(0);
    n.Values = {1, 2, 3};
    // Makes series 2 current, so Val is 3 before the deletion. A valid deletion switches back to
    // series 0, and an invalid one keeps both Val and ValueIndex.
    n.ChangeVal(2);
    n.DeleteVal(c.index);
    EXPECT_EQ(n.Values, c.left) << c.index;
    EXPECT_EQ(n.Val, c.val) << c.index;
    EXPECT_EQ(n.ValueIndex, c.valueIndex) << c.index;
  }
}

TEST(DeloneNode, CreatedWhiteAndNotCalculated) {
  TNode n(MakeXYZ(1, 2, 0), 2);
  EXPECT_EQ(n.tip, 2);
  EXPECT_EQ(n.tag, 0);
  EXPECT_EQ(n.ColorVal, 0xFFFFFF);
  EXPECT_FALSE(n.Calculated);
  EXPECT_EQ(n.Coord, MakeXYZ(1, 2, 0));
}

TEST(DeloneTriangle, CircleShapeAndClosestSide) {
  // A 3-4-5 right triangle: its circle is centred on the middle of the longest side, (2, 1.5),
  // with radius 2.5. The smallest angle lies opposite the side of 3, about 36.87 degrees.
  auto f = deltest::HandField({MakeXYZ(0, 0, 0), MakeXYZ(4, 0, 0), MakeXYZ(0, 3, 0)}, {{0, 1, 2}});
  TTriang* t = f->TrianglesList[0];
  EXPECT_NEAR(t->Centr.x, 2, 1e-12);
  EXPECT_NEAR(t->Centr.y, 1.5, 1e-12);
  EXPECT_NEAR(t->R, 2.5, 1e-12);
  EXPECT_NEAR(t->MinAngle, std::atan2(3, 4) * 180 / M_PI, 1e-9);
  EXPECT_NEAR(t->Centroid.x, 4.0 / 3, 1e-12);
  EXPECT_TRUE(t->CheckPoint(MakeXYZ(2, 0, 0)));  // on a side
  EXPECT_TRUE(t->CheckPoint(MakeXYZ(0, 0, 0)));  // on a corner
  EXPECT_FALSE(t->CheckPoint(MakeXYZ(3, 3, 0)));
  // From the centre, (4, 3) is exactly 2.5 away and still counts as inside, while (4.01, 3) is
  // slightly farther and does not.
  EXPECT_TRUE(t->CheckRadius(MakeXYZ(4, 3, 0)));  // on the circle
  EXPECT_FALSE(t->CheckRadius(MakeXYZ(4.01, 3, 0)));

  // A value no distance can have, so it is visible whether the call wrote to d.
  double d = -7;
  PTriRibs side = t->FindClosestRib(MakeXYZ(2, 0.1, 0), d);
  ASSERT_NE(side, nullptr);
  EXPECT_EQ(side->Rib->Node2->Coord, MakeXYZ(4, 0, 0));
  EXPECT_NEAR(d, 0.1, 1e-12);
  d = -7;
  // With no single closest side the result is null and d keeps what the caller put there, so d may
  // be read only after a non-null answer.
  EXPECT_EQ(t->FindClosestRib(MakeXYZ(0, 0, 0), d), nullptr);  // a corner is on two sides
  EXPECT_EQ(d, -7);
}

TEST(DeloneTriangle, CollinearCornersGiveNoCircle) {
  TDelone f;
  TNode a(MakeXYZ(0, 0, 0), 0), b(MakeXYZ(1, 1, 0), 0), c(MakeXYZ(2, 2, 0), 0);
  // The field refuses such a triangle; its shape routine still answers without failing.
  EXPECT_EQ(f.MakeTriangle(&a, &b, &c), nullptr);
  // Since the field will not build a flat triangle, a sound one is built first and its corners are
  // then moved onto the line y = x. CalcRadius must be called by hand, as moving Coord alone
  // recalculates nothing.
  auto g = deltest::HandField({MakeXYZ(0, 0, 0), MakeXYZ(1, 0, 0), MakeXYZ(0, 1, 0)}, {{0, 1, 2}});
  TTriang* t = g->TrianglesList[0];
  t->NodeAt(0)->Coord = MakeXYZ(0, 0, 0);
  t->NodeAt(1)->Coord = MakeXYZ(1, 1, 0);
  t->NodeAt(2)->Coord = MakeXYZ(2, 2, 0);
  t->CalcRadius();
  EXPECT_EQ(t->R, 0);
  EXPECT_EQ(t->Centr.x, 0);
  EXPECT_EQ(t->Centr.y, 0);
}

TEST(Delone, CreatedWithItsDefaults) {
  TDelone f;
  EXPECT_TRUE(f.Visible);
  EXPECT_FALSE(f.ShowLegend);
  EXPECT_EQ(f.ColorPointsIntSize, 5);
  EXPECT_EQ(f.LegendLayout, 3);
  EXPECT_EQ(f.IsolinesTextHeight, 1.0);
  EXPECT_EQ(f.IsolinesStep, 5.0);
  EXPECT_EQ(f.CreateIndex, -1);
  EXPECT_EQ(f.IndexInGroup, -1);
  EXPECT_EQ(f.DefaultIsolineVisualStyle.Color, 0x008000);
  EXPECT_EQ(f.DefaultIsolineVisualStyle.width, 1);
  EXPECT_TRUE(f.DefaultIsolineVisualStyle.visible);
  // A new field has no grid: nodes appear and StructureBuilt turns true only once an outline has
  // been set.
  EXPECT_TRUE(f.NodesList.Empty());
  EXPECT_FALSE(f.StructureBuilt);
}

TEST(DeloneList, ReadingByPositionLeavesTheHolesWhereTheyAre) {
  auto f = deltest::SquareField(40, 5);
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> u(0.5, 39.5);
  for (int k = 0; k < 200; ++k) f->AddPoint(MakeXYZ(u(rng), u(rng), 0), 0, nullptr, nullptr);
  // Without holes the rest of the test would prove nothing, because slots and positions would be
  // the same.
  ASSERT_GT(f->RibsList.SlotCount(), f->RibsList.Count());  // flips and splits left holes
  const int slots = f->RibsList.SlotCount();
  const std::vector<TRib*> inOrder = f->RibsList.ToVector();
  // Reading through a const reference picks the const access, which must count past the holes
  // instead of closing them.
  const TDelone& reader = *f;
  const TRibsList::TPositions positions = reader.RibsList.Positions();
  for (int k = 0; k < static_cast<int>(inOrder.size()); ++k) {
    // Position k counts live elements only. Operator [], IndexOf and the Positions table must
    // agree on it.
    ASSERT_EQ(reader.RibsList[k], inOrder[static_cast<size_t>(k)]);
    ASSERT_EQ(reader.RibsList.IndexOf(inOrder[static_cast<size_t>(k)]), k);
    ASSERT_EQ(positions.Of(inOrder[static_cast<size_t>(k)]), k);
  }
  EXPECT_EQ(reader.RibsList.SlotCount(), slots);
  // Taken while the holes are still there, to be compared with the text made after they are
  // closed.
  const TDeloneGeometry before = reader.MakeDeloneGeometry();
  EXPECT_EQ(reader.RibsList.SlotCount(), slots);  // saving squeezes nothing either

  // Closing the holes changes the slots but neither the order nor the positions, so the saved ribs
  // and triangles read the same before and after.
  f->CompactLists();
  EXPECT_EQ(f->RibsList.SlotCount(), f->RibsList.Count());
  for (int k = 0; k < static_cast<int>(inOrder.size()); ++k) {
    ASSERT_EQ(f->RibsList[k], inOrder[static_cast<size_t>(k)]);
    ASSERT_EQ(f->RibsList.IndexOf(inOrder[static_cast<size_t>(k)]), k);
  }
  EXPECT_EQ(f->MakeDeloneGeometry().GenRibsString(), before.GenRibsString());
  EXPECT_EQ(f->MakeDeloneGeometry().GenTrianglesString(), before.GenTrianglesString());
  EXPECT_EQ(f->RibsList.IndexOf(nullptr), -1);
}

// ---- Property test ---------------------------------------------------------------------------

namespace {

// All random choices of one run come from a single seeded generator, so a seed replays the same
// field with the same build. Adding, removing or moving a draw changes everything drawn after it.
// Another standard library may give other numbers for the same seed.
class FieldChaos {
 public:
  explicit FieldChaos(unsigned seed) : rng_(seed) {}

  double U(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }
  // Both ends are included, unlike U, where the upper end is left out. The lower end must not
  // exceed the upper one.
  int I(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng_); }

  // A star-shaped outline around (50, 50).
  TAXYZ Outline() {
    const int k = I(4, 9);
    TAXYZ out;
    for (int i = 0; i < k; ++i) {
      // Corner i stays inside its own k-th part of the circle, so the angles grow steadily and the
      // outline cannot cross itself. Even with four corners the widest gap is 1.8 * 90 = 162
      // degrees, which keeps the centre inside.
      const double a = 2 * M_PI * (i + U(0.1, 0.9)) / k;
      // At most 45 from the centre, so the outline lies within 5 to 95 on both axes.
      const double r = U(25, 45);
      out.push_back(MakeXYZ(50 + r * std::cos(a), 50 + r * std::sin(a), 0));
    }
    return out;
  }

  // The list must not be empty, or the range would run from 0 to -1.
  TNode* AnyNode(TDelone& f) { return f.NodesList[I(0, f.NodesList.Count() - 1)]; }
  TRib* AnyRib(TDelone& f) { return f.RibsList[I(0, f.RibsList.Count() - 1)]; }

  // The indexed look-ups answer as scans of the lists would.
  ::testing::AssertionResult LookupsMatchScans(TDelone& f, int probes) {
    for (int k = 0; k < probes; ++k) {
      // The outline ends by 95, so some of these probes fall outside the field, where both ways of
      // looking must find nothing.
      TXYZ p = MakeXYZ(U(-10, 110), U(-10, 110), 0);
      if (k % 3 == 1) p = AnyNode(f)->Coord;  // corners: several triangles hold the point
      // The middle of an edge may belong to two triangles at once.
      if (k % 3 == 2) {
        const TRib* r = AnyRib(f);
        p = MakeXYZ((r->Node1->Coord.x + r->Node2->Coord.x) / 2, (r->Node1->Coord.y + r->Node2->Coord.y) / 2,
                    0);
      }
      // Pointers are compared, so where several triangles hold the point the look-up has to pick
      // the very one the scan picks.
      if (f.StrictTriangleInPoint(p) != deltest::ScanTriangleInPoint(f, p))
        return ::testing::AssertionFailure() << "triangle look-up differs at " << p.ToString();
      // A small shift puts the probe beside a node rather than on it, so the search must judge
      // nearness as the scan does.
      const TXYZ q = MakeXYZ(p.x + U(-0.0012, 0.0012), p.y + U(-0.0012, 0.0012), 0);
      if (f.NodeOfPoint(q) != deltest::ScanNodeOfPoint(f, q))
        return ::testing::AssertionFailure() << "node look-up differs at " << q.ToString();
    }
    return ::testing::AssertionSuccess();
  }

 private:
  std::mt19937 rng_;
};

}  // namespace

TEST(DeloneProperty, EveryOperationKeepsTheStructureSound) {
  for (unsigned seed = 1; seed <= 24; ++seed) {
    // Names the seed in each failure message, so that a failing run can be repeated alone.
    SCOPED_TRACE("seed " + std::to_string(seed));
    FieldChaos rnd(seed);
    auto f = deltest::FieldOver(rnd.Outline(), rnd.U(4, 9));
    ASSERT_TRUE(f->StructureBuilt);
    ASSERT_TRUE(FieldInvariants(*f)) << "initial grid";
    f->InitValuesArray({"a", "b"}, {0, 0}, 0);

    // The points cover the whole square from 0 to 100, which is larger than the outline, so some
    // fall beyond the border.
    for (int k = 0; k < 300; ++k) f->AddPoint(MakeXYZ(rnd.U(0, 100), rnd.U(0, 100), 0), 0, nullptr, nullptr);
    ASSERT_TRUE(FieldInvariants(*f)) << "free points";
    ASSERT_TRUE(rnd.LookupsMatchScans(*f, 60));

    for (int k = 0; k < 60; ++k) {
      const TNode* n = rnd.AnyNode(*f);
      const TXYZ near = MakeXYZ(n->Coord.x + rnd.U(-0.009, 0.009), n->Coord.y + rnd.U(-0.009, 0.009), 0);
      f->AddPoint(near, static_cast<std::uint8_t>(rnd.I(0, 2)), nullptr, nullptr);
      // The edge is picked only after the point above was added, because adding a point can remove
      // edges and an earlier pointer might no longer be valid.
      const TRib* r = rnd.AnyRib(*f);
      const TXYZ mid = MakeXYZ((r->Node1->Coord.x + r->Node2->Coord.x) / 2 + rnd.U(-0.005, 0.005),
                               (r->Node1->Coord.y + r->Node2->Coord.y) / 2 + rnd.U(-0.005, 0.005), 0);
      f->AddPoint(mid, static_cast<std::uint8_t>(rnd.I(0, 2)), nullptr, nullptr);
    }
    ASSERT_TRUE(FieldInvariants(*f)) << "points at nodes and on sides";

    for (int k = 0; k < 25; ++k) {
      TNode* a = rnd.AnyNode(*f);
      TNode* b = rnd.AnyNode(*f);
      // Keeps the forced edges fairly short. Both picks may be the same node, which is at distance
      // 0 and so passes the test too.
      if (Distance2D(a->Coord, b->Coord) < 30) f->AddRib(a, b, 2);
    }
    ASSERT_TRUE(FieldInvariants(*f)) << "constraint edges";

    for (int k = 0; k < 4; ++k) {
      // The four rectangles are placed independently and may overlap, so outlines can cross each
      // other as well as the edges forced in before.
      const double x = rnd.U(20, 70), y = rnd.U(20, 70), s = rnd.U(3, 12);
      f->AddPolygon(deltest::Rectangle(x, y, x + s, y + s * rnd.U(0.5, 1.5)));
    }
    ASSERT_TRUE(FieldInvariants(*f)) << "object outlines";
    ASSERT_TRUE(rnd.LookupsMatchScans(*f, 60));

    TAXYZ outside;
    for (int k = 0; k < 12; ++k) {
      // Starts at 46, just past the largest outline radius of 45, so every one of these points
      // lies outside the first border.
      const double a = rnd.U(0, 2 * M_PI), r = rnd.U(46, 60);
      outside.push_back(MakeXYZ(50 + r * std::cos(a), 50 + r * std::sin(a), 0));
    }
    f->AddUserPointsArray(outside, true);
    ASSERT_TRUE(FieldInvariants(*f)) << "growth outside the border";

    f->OptimizeByFlips();
    ASSERT_TRUE(FieldInvariants(*f)) << "optimisation";
    ASSERT_TRUE(rnd.LookupsMatchScans(*f, 60));

    const auto back = deltest::ReadBackSavedText(*f);
    ASSERT_TRUE(FieldInvariants(*back)) << "rebuilt from the saved text";
    // Sound structure alone would not reveal a lost element, so the counts are compared as well.
    EXPECT_EQ(back->NodesList.Count(), f->NodesList.Count());
    EXPECT_EQ(back->TrianglesList.Count(), f->TrianglesList.Count());
  }
}

TEST(DeloneProperty, LookupsStayExactAmongLargeAndSmallTriangles) {
  // A coarse field with a dense patch in one corner: a few triangles span most of the index.
  auto f = deltest::SquareField(1000, 250);
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> patch(1, 60), anywhere(-20, 1020);
  // Packs 4000 points into a corner of about 60 by 60, while the grid step elsewhere is 250.
  for (int k = 0; k < 4000; ++k) f->AddPoint(MakeXYZ(patch(rng), patch(rng), 0), 0, nullptr, nullptr);
  ASSERT_TRUE(FieldInvariants(*f));
  for (int k = 0; k < 400; ++k) {
    // Odd probes go anywhere, including up to 20 beyond the border, and even ones into the dense
    // patch, 200 of each.
    const TXYZ p = k % 2 ? MakeXYZ(anywhere(rng), anywhere(rng), 0) : MakeXYZ(patch(rng), patch(rng), 0);
    ASSERT_EQ(f->StrictTriangleInPoint(p), deltest::ScanTriangleInPoint(*f, p)) << p.ToString();
  }
  // Every node is looked up at its own position, and the scan decides which node is right where
  // several lie close together.
  for (const TNode* n : f->NodesList)
    ASSERT_EQ(f->NodeOfPoint(n->Coord), deltest::ScanNodeOfPoint(*f, n->Coord));
}
