// Colour triangles and node colours.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/DeloneTestSupport.h"
#include "platform/ShellServices.h"

namespace {

// A colour scheme from 0 in steps of 5 whose colour k is k + 1 (so that each level has a colour
// of its own and the colours between levels are blends).
struct SchemeScope : deltest::FiveStepSchemeScope {
  SchemeScope() : FiveStepSchemeScope([](int k) -> TColor { return (k + 1) * 0x10; }) {}
};

std::unique_ptr<TDelone> OneTriangle(double a, double b, double c) {
  auto f = deltest::HandField({MakeXYZ(0, 0, 0), MakeXYZ(10, 0, 0), MakeXYZ(0, 10, 0)}, {{0, 1, 2}});
  f->InitValuesArray({"L"}, {0}, 0);
  f->NodesList[0]->Values[0] = a;
  f->NodesList[1]->Values[0] = b;
  f->NodesList[2]->Values[0] = c;
  f->ChangeValueIndex(0);
  return f;
}

double Area(const TSimpleTriang& t) {
  return std::fabs(CrossProduct2D(t.Nodes[0].pnt, t.Nodes[1].pnt, t.Nodes[2].pnt)) / 2;
}

}  // namespace

TEST(DeloneColours, TriangleCutAtTheLevelsBetweenItsCorners) {
  SchemeScope scheme;
  auto f = OneTriangle(0, 10, 10);
  f->MakeColorTriangs(5, true);
  // Level 0: nothing below. Level 5: one piece below (white, values 0..5), two above in the
  // colour of 5. Level 10: those two are at or below 10 and are kept in the colour of 5.
  ASSERT_EQ(f->ColorTriangs.size(), 3u);
  EXPECT_EQ(f->ColorTriangs[0].Color, ColorByValue(0, 0));
  EXPECT_EQ(f->ColorTriangs[1].Color, ColorByValue(5, 0));
  EXPECT_EQ(f->ColorTriangs[2].Color, ColorByValue(5, 0));
  double area = 0;
  for (const TSimpleTriang& t : f->ColorTriangs) {
    area += Area(t);
    EXPECT_FALSE(t.isDone);
  }
  EXPECT_NEAR(area, 50, 1e-9);
  EXPECT_NEAR(Area(f->ColorTriangs[0]), 12.5, 1e-9);
}

TEST(DeloneColours, StepOfZeroWorksAsOne) {
  SchemeScope scheme;
  auto f = OneTriangle(0, 2, 2);
  f->MakeColorTriangs(0, true);
  const size_t pieces = f->ColorTriangs.size();
  f->MakeColorTriangs(1, true);
  EXPECT_EQ(f->ColorTriangs.size(), pieces);
  EXPECT_GT(pieces, 1u);
}

TEST(DeloneColours, FlatFieldsKeepWholeTriangles) {
  SchemeScope scheme;
  struct Case {
    double value;
    TColor colour;
  };
  // On a multiple of the step every triangle stays white; between two multiples it takes the
  // colour of the one below.
  for (const Case& c : {Case{10, 0xFFFFFF}, Case{12, ColorByValue(10, 0)}}) {
    auto f = deltest::SquareField(10, 5);
    f->InitValuesArray({"L"}, {c.value}, 0);
    f->ChangeValueIndex(0);
    f->MakeColorTriangs(5, false);
    ASSERT_EQ(static_cast<int>(f->ColorTriangs.size()), f->TrianglesList.Count()) << c.value;
    for (const TSimpleTriang& t : f->ColorTriangs) EXPECT_EQ(t.Color, c.colour) << c.value;
  }
}

TEST(DeloneColours, LevelsFromTheStepBelowTheMinimumToAboveTheMaximum) {
  SchemeScope scheme;
  auto f = deltest::SquareField(20, 5);
  f->InitValuesArray({"L"}, {0}, 0);
  for (TNode* n : f->NodesList) n->Values[0] = 9 + 12 * n->Coord.x / 20;  // 9 .. 21
  f->ChangeValueIndex(0);
  f->MakeColorTriangs(5, true);
  double area = 0;
  std::set<TColor> colours;
  for (const TSimpleTriang& t : f->ColorTriangs) {
    area += Area(t);
    colours.insert(t.Color);
    const double lo = std::min({t.Nodes[0].val, t.Nodes[1].val, t.Nodes[2].val});
    const double band = std::floor(lo / 5 + 1e-9) * 5;
    EXPECT_EQ(t.Color, ColorByValue(band, 0)) << lo;
  }
  EXPECT_NEAR(area, 400, 1e-6);
  // Bands of 5, 10, 15 and 20.
  EXPECT_EQ(colours.size(), 4u);
}

TEST(DeloneColours, NodesTakeTheColourOfTheirValue) {
  SchemeScope scheme;
  auto f = OneTriangle(3, 7.5, 40);
  for (const TNode* n : f->NodesList) EXPECT_EQ(n->ColorVal, ColorByValue(n->Val, 0));
  TDelone empty;
  empty.ResetColorSheme();
  EXPECT_TRUE(empty.NodesList.Empty());
}

TEST(DeloneColours, TriangleWithACornerThatIsNotFiniteIsLeftOut) {
  SchemeScope scheme;
  // Two triangles of a square; the node (10, 0) belongs to the first only.
  auto f = deltest::HandField({MakeXYZ(0, 0, 0), MakeXYZ(10, 0, 0), MakeXYZ(10, 10, 0), MakeXYZ(0, 10, 0)},
                              {{0, 1, 2}, {0, 2, 3}});
  f->InitValuesArray({"a", "b"}, {0, 0}, 0);
  const double values[4] = {0, std::numeric_limits<double>::quiet_NaN(), 7, 12};
  for (int k = 0; k < 4; ++k) f->NodesList[k]->Values[0] = values[k];
  f->ChangeValueIndex(1);
  f->ChangeValueIndex(0);  // the series switched back: the range comes from the finite values
  for (const bool is2D : {true, false}) {
    f->MakeColorTriangs(5, is2D);
    double area = 0;
    for (const TSimpleTriang& t : f->ColorTriangs) {
      area += Area(t);
      for (const TSimpleNode& c : t.Nodes) EXPECT_TRUE(std::isfinite(c.val));
    }
    EXPECT_FALSE(f->ColorTriangs.empty());
    if (is2D) {
      EXPECT_NEAR(area, 50, 1e-9);  // the second triangle, whole
    }
  }
  // The single triangle of the damaged file's field gives no colour triangle at all.
  auto one = OneTriangle(0, std::numeric_limits<double>::quiet_NaN(), 0);
  one->MakeColorTriangs(5, true);
  EXPECT_TRUE(one->ColorTriangs.empty());
}
