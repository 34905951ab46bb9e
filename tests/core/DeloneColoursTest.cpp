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
  auto f = OneTriangle(20, 30, 30);
  f->MakeColorTriangs(5, true);
  // Level 20: nothing below. Level 25: one piece below (values 20..25), two above in the colour
  // of 25. Level 30: those two are at or below 30 and are kept in the colour of 25.
  ASSERT_EQ(f->ColorTriangs.size(), 3u);
  EXPECT_EQ(f->ColorTriangs[0].Color, ColorByValue(20, 0));
  EXPECT_EQ(f->ColorTriangs[1].Color, ColorByValue(25, 0));
  EXPECT_EQ(f->ColorTriangs[2].Color, ColorByValue(25, 0));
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
  auto f = OneTriangle(20, 22, 22);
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
  const double values[4] = {3, std::numeric_limits<double>::quiet_NaN(), 7, 12};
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

// A noise field's node that no source reaches (inside a building) holds 0, which is no level: it
// is left out of the field's range, and the triangles it is a corner of are left unpainted, as the
// views show no level there. Another kind of field (air concentrations) keeps 0 as a value.
TEST(DeloneColours, ANoiseFieldsNodeWithoutALevelIsLeftOutOfItsRangeAndMap) {
  SchemeScope scheme;
  struct Case {
    int kind;
    double min;
    double area;
  };
  for (const Case& c : {Case{0, 55, 50}, Case{3, 55, 50}, Case{1, 0, 100}}) {
    SCOPED_TRACE(c.kind);
    // Two triangles of a square; the node (10, 0), inside a building, belongs to the first only.
    auto f = deltest::HandField({MakeXYZ(0, 0, 0), MakeXYZ(10, 0, 0), MakeXYZ(10, 10, 0), MakeXYZ(0, 10, 0)},
                                {{0, 1, 2}, {0, 2, 3}});
    f->DataFieldType = c.kind;
    f->InitValuesArray({"La"}, {0}, 0);
    const double values[4] = {55, 0, 60, 58};
    for (int k = 0; k < 4; ++k) f->NodesList[k]->Values[0] = values[k];
    f->ChangeValueIndex(0);
    EXPECT_EQ(f->MinVal, c.min);
    EXPECT_EQ(f->MaxVal, 60);
    f->MakeColorTriangs(5, true);
    double area = 0;
    for (const TSimpleTriang& t : f->ColorTriangs) area += Area(t);
    EXPECT_NEAR(area, c.area, 1e-9);
    // A run widens the range node by node from 0 and 0 the same way.
    f->MinVal = f->MaxVal = 0;
    for (const double v : {0.0, 58.0, 0.0, 55.0, 60.0}) f->WidenRange(v);
    EXPECT_EQ(f->MinVal, c.min);
    EXPECT_EQ(f->MaxVal, 60);
  }
}
