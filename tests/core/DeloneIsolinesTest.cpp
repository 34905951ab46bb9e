// Isolines of the current series.

#include <gtest/gtest.h>

#include <functional>

#include "core/DeloneTestSupport.h"

namespace {

// A field whose only series is given by a function of the node position.
std::unique_ptr<TDelone> ValuedField(double size, double step,
                                     const std::function<double(const TXYZ&)>& value) {
  auto f = deltest::SquareField(size, step);
  // Creates the single series "L" that the node values go into. The values must be written before
  // the series is selected below, because the tests read the limits and isolines straight after
  // this helper returns.
  f->InitValuesArray({"L"}, {0}, 0);
  for (TNode* n : f->NodesList) n->Values[0] = value(n->Coord);
  f->ChangeValueIndex(0);
  return f;
}

// Keeps the order of the isoline list, so comparing the result with a vector checks the ascending
// order of the levels as well as their values.
std::vector<double> Levels(const TDelone& f) {
  std::vector<double> out;
  for (const TIsoline& i : f.Isolines) out.push_back(i.val);
  return out;
}

// Compares levels exactly, which suits whole multiples of the step. The pointer leads into the
// field's own list, so it must not be kept across a call that builds the isolines again.
const TIsoline* Level(const TDelone& f, double v) {
  for (const TIsoline& i : f.Isolines)
    if (i.val == v) return &i;
  return nullptr;
}

bool OnBorder(const TDelone& f, const TXYZ& p) {
  for (const TRib* r : f.BorderRibs)
    if (DistanceToSegment2D(r->Node1->Coord, r->Node2->Coord, p) < 1e-9) return true;
  return false;
}

}  // namespace

TEST(DeloneIsolines, LevelsCoverTheRangeInWholeSteps) {
  // Values rise evenly from 42.3 at x = 0 to 61.7 at x = 20, so the limits fall between multiples
  // of the step.
  auto f = ValuedField(20, 5, [](const TXYZ& p) { return 42.3 + (61.7 - 42.3) * p.x / 20; });
  EXPECT_EQ(f->MinVal, 42.3);
  EXPECT_EQ(f->MaxVal, 61.7);
  // The lower limit goes down to a whole step and the upper one goes up: 42.3 gives 40 and 61.7
  // gives 65. The outer levels lie beyond the data, which is why level 40 exists but has no lines.
  EXPECT_EQ(Levels(*f), (std::vector<double>{40, 45, 50, 55, 60, 65}));
  EXPECT_TRUE(Level(*f, 40)->Lines.empty());
  EXPECT_FALSE(Level(*f, 50)->Lines.empty());
  for (const TIsoline& i : f->Isolines) {
    EXPECT_EQ(i.color, 0x008000);  // the default style
    EXPECT_EQ(i.width, 1);
  }
}

TEST(DeloneIsolines, ManualLimitsAndRefusedSteps) {
  auto f = ValuedField(20, 5, [](const TXYZ& p) { return 42.3 + p.x; });
  f->isManualLimits = true;
  f->ManualMin = 50.2;
  f->ManualMax = 55;
  ASSERT_TRUE(f->MakeIsolines());
  // The manual minimum 50.2 goes down to 50. The maximum 55 is itself a level, and the list still
  // runs one step past it, to 60.
  EXPECT_EQ(Levels(*f), (std::vector<double>{50, 55, 60}));

  struct Case {
    const char* what;
    double min, max, step;
  };
  // The last case asks for 100 / 0.0001 = 1,000,000 steps, which is refused although each number
  // is valid by itself.
  const std::vector<Case> refused = {
      {"maximum below minimum", 55, 50, 5},
      {"zero step", 50, 55, 0},
      {"negative step", 50, 55, -5},
      {"a step that would make a million levels", 0, 100, 1e-4},
  };
  // A refused call returns false before touching the list, so after each case the levels of the
  // last successful call, 50, 55 and 60, must still be there.
  for (const Case& c : refused) {
    f->ManualMin = c.min;
    f->ManualMax = c.max;
    f->IsolinesStep = c.step;
    EXPECT_FALSE(f->MakeIsolines()) << c.what;
    EXPECT_EQ(Levels(*f), (std::vector<double>{50, 55, 60})) << c.what;
  }
}

TEST(DeloneIsolines, PieceFromBorderToBorderIsOrderedAlongTheWalks) {
  auto f = ValuedField(20, 5, [](const TXYZ& p) { return 40 + 0.9 * p.x + 0.3 * p.y; });
  const TIsoline* iso = Level(*f, 50);
  ASSERT_NE(iso, nullptr);
  ASSERT_EQ(iso->Lines.size(), 1u);
  const TSingleIsoline& piece = iso->Lines[0];
  EXPECT_TRUE(OnBorder(*f, piece.XY.front()));
  EXPECT_TRUE(OnBorder(*f, piece.XY.back()));
  for (const TXYZ& p : piece.XY) EXPECT_NEAR(40 + 0.9 * p.x + 0.3 * p.y, 50, 1e-9);
  double length = 0;
  for (size_t k = 0; k + 1 < piece.XY.size(); ++k) length += Distance2D(piece.XY[k], piece.XY[k + 1]);
  EXPECT_NEAR(piece.length, length, 1e-9);
  // The line climbs 20 in y while x shifts by 20 / 3, giving a length of about 21.08. Points in
  // the wrong order would double back and make the sum longer.
  EXPECT_NEAR(piece.length, 20 / std::cos(std::atan(0.3 / 0.9)), 1e-6);
  EXPECT_TRUE(piece.visible);
  EXPECT_FALSE(piece.closed);
}

TEST(DeloneIsolines, RingInsideTheFieldClosesOnItsFirstPoint) {
  // The values form a cone with its peak of 100 at (10.2, 9.7), so level 95 is a circle of radius
  // 5 lying wholly inside the field.
  auto f = ValuedField(20, 1, [](const TXYZ& p) { return 100 - Distance2D(p, MakeXYZ(10.2, 9.7, 0)); });
  f->IsolinesStep = 5;
  const TIsoline iso = f->MakeDeloneIsoline(95);
  ASSERT_EQ(iso.Lines.size(), 1u);
  const TSingleIsoline& ring = iso.Lines[0];
  // A ring is recognised by its repeated first point. The closed flag stays false even here, so
  // code that needs to know about rings must compare the ends.
  EXPECT_EQ(ring.XY.front(), ring.XY.back());
  EXPECT_FALSE(ring.closed);
  // The ring is made of chords across the triangles, so it only approximates the circumference of
  // about 31.4; hence the wide tolerance.
  EXPECT_NEAR(ring.length, 2 * M_PI * 5, 0.5);
}

TEST(DeloneIsolines, NodeWithoutValueStopsEveryPieceThatWouldCrossIt) {
  auto f = ValuedField(20, 5, [](const TXYZ& p) { return 40 + 0.9 * p.x + 0.3 * p.y; });
  TNode* empty = f->NodeOfPoint(MakeXYZ(10, 10, 0));
  ASSERT_NE(empty, nullptr);
  // Zero stands for "no value" at a node. Without the change this node would hold 40 + 9 + 3 = 52,
  // close to level 50, so the line has to cross ribs that end here.
  empty->Values[0] = 0;
  f->ChangeValueIndex(0);
  // The limits are fixed at 40 and 64, the range of the function over the square, so that the zero
  // plays no part in choosing the levels.
  f->isManualLimits = true;
  f->ManualMin = 40;
  f->ManualMax = 64;
  ASSERT_TRUE(f->MakeIsolines());
  const TIsoline* iso = Level(*f, 50);
  ASSERT_NE(iso, nullptr);
  EXPECT_GE(iso->Lines.size(), 2u);
  for (const TRib* r : f->RibsList) {
    // Looking only at ribs that end in the empty node is enough: an inner side has two halves
    // running opposite ways, and one of them ends here.
    if (r->Node2 != empty) continue;
    for (const TSingleIsoline& piece : iso->Lines)
      for (const TXYZ& p : piece.XY)
        if (!SamePoint2D(p, r->Node1->Coord, 1e-9)) {
          EXPECT_GT(DistanceToSegment2D(r->Node1->Coord, r->Node2->Coord, p), 1e-9) << p.ToString();
        }
  }
}

TEST(DeloneIsolines, LevelThroughANodeCrossesNoneOfItsRibs) {
  // Values rise with x only: the level 50 runs through the grid column x = 10 exactly.
  auto f = ValuedField(20, 5, [](const TXYZ& p) { return 40 + p.x; });
  // Every node at x = 10 holds exactly 50. A rib that merely touches the level at its end must not
  // count as crossed, otherwise a point with x = 10 would appear.
  const TIsoline iso = f->MakeDeloneIsoline(50);
  for (const TSingleIsoline& piece : iso.Lines)
    for (const TXYZ& p : piece.XY) EXPECT_NE(p.x, 10) << p.ToString();
}

TEST(DeloneIsolines, TriangleCrossedOnTwoBorderSidesGivesATwoPointPiece) {
  // All three sides of a lone triangle are border. Level 45 cuts the two sides from the 40 corner
  // at their midpoints, (5, 0) and (0, 5), while the side between the two 50 corners is not
  // crossed.
  auto f = deltest::HandField({MakeXYZ(0, 0, 0), MakeXYZ(10, 0, 0), MakeXYZ(0, 10, 0)}, {{0, 1, 2}});
  f->InitValuesArray({"L"}, {0}, 0);
  f->NodesList[0]->Values[0] = 40;
  f->NodesList[1]->Values[0] = 50;
  f->NodesList[2]->Values[0] = 50;
  f->ChangeValueIndex(0);
  const TIsoline iso = f->MakeDeloneIsoline(45);
  ASSERT_EQ(iso.Lines.size(), 1u);
  ASSERT_EQ(iso.Lines[0].XY.size(), 2u);
  EXPECT_NEAR(iso.Lines[0].length, std::hypot(5, 5), 1e-12);
}
