// Labels along lines: the upright angle of a text whichever way its line runs, and the placer
// that moves a label along its line, or leaves it out, where it would cover another label or
// cross the frame.

#include "core/LineLabels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

TEST(UprightAngle, FoldsEveryDirectionIntoTheHalfTurnThatReadsFromLeftToRight) {
  struct Case {
    double direction;
    double upright;
  };
  const Case cases[] = {{0, 0},        {45, 45},      {90, 90},  {90.5, -89.5},  {135, -45}, {180, 0},
                        {225, 45},     {269.5, 89.5}, {270, 90}, {270.5, -89.5}, {359, -1},  {-90, 90},
                        {-90.5, 89.5}, {-180, 0},     {720, 0},  {-45, -45}};
  for (const Case& c : cases) EXPECT_NEAR(UprightAngle(c.direction), c.upright, 1e-9) << c.direction;
}

TEST(LabelBoxes, OverlapOnlyWhenTheyShareMoreThanAnEdge) {
  const TLabelExtent unit{2, 1, 0};
  const TLabelBox a = TextBox(MakeXYZ(0, 0, 0), 0, unit);
  struct Case {
    TXYZ origin;
    double angle;
    bool overlap;
  };
  const Case cases[] = {
      {MakeXYZ(1, 0.5, 0), 0, true},   {MakeXYZ(2, 0, 0), 0, false},    {MakeXYZ(0, 1, 0), 0, false},
      {MakeXYZ(3, -1, 0), 45, false},  {MakeXYZ(1.5, -1, 0), 45, true}, {MakeXYZ(2.5, 1.2, 0), 45, false},
      {MakeXYZ(1, -0.5, 0), 90, true},
  };
  for (const Case& c : cases) {
    const TLabelBox b = TextBox(c.origin, c.angle, unit);
    EXPECT_EQ(LabelBoxesOverlap(a, b), c.overlap) << c.origin.x << ", " << c.origin.y << " at " << c.angle;
    EXPECT_EQ(LabelBoxesOverlap(b, a), c.overlap);
  }
}

// A straight line from (10, 0) to (0, 0) in ten steps, running left: the label reads from left
// to right over the preferred point, standing above the line; a second label of the same size
// takes the next free place after it, half a step at a time, then before it; the frame keeps
// labels off its edges.
TEST(LineLabelPlacer, TriesThePreferredPointThenEverFartherAlongTheLine) {
  TAXYZ line;
  for (int x = 10; x >= 0; --x) line.push_back(MakeXYZ(x, 0, 0));
  const TLabelExtent extent{1.5, 1, 0.25};
  TLineLabelPlacer placer(std::array<TXYZ, 2>{MakeXYZ(0.5, -5, 0), MakeXYZ(10, 5, 0)});
  const std::optional<TLineLabel> first = placer.Place(line, 5, extent, 0.5);
  ASSERT_TRUE(first.has_value());
  EXPECT_NEAR(first->at.x, 5, 1e-9);
  EXPECT_NEAR(first->angle, 0, 1e-9);
  EXPECT_NEAR(first->origin.x, 5 - 0.75, 1e-9) << "centred over the point";
  EXPECT_NEAR(first->origin.y, 0.5 + 0.25, 1e-9) << "its descent clear of the line";
  // The places 0.5 and 1 m off lie under the first label: 1.5 m after it (x = 3.5) is free, then
  // 1.5 m before it (x = 6.5).
  EXPECT_NEAR(placer.Place(line, 5, extent, 0.5)->at.x, 3.5, 1e-9);
  EXPECT_NEAR(placer.Place(line, 5, extent, 0.5)->at.x, 6.5, 1e-9);
  // Point 9 (x = 1) and the place after it leave no room to the frame's left edge at 0.5: the
  // place before it, x = 1.5, is free.
  EXPECT_NEAR(placer.Place(line, 9, extent, 0.5)->at.x, 1.5, 1e-9);
  EXPECT_EQ(placer.Boxes().size(), 4U);

  // A frame too low for the label: nowhere, and nothing set.
  TLineLabelPlacer low(std::array<TXYZ, 2>{MakeXYZ(-1, -1, 0), MakeXYZ(11, 1, 0)});
  EXPECT_FALSE(low.Place(line, 5, extent, 0.5).has_value());
  EXPECT_TRUE(low.Boxes().empty());
  // A line without length has no direction to run along.
  TLineLabelPlacer any;
  EXPECT_FALSE(any.Place({MakeXYZ(1, 1, 0), MakeXYZ(1, 1, 0)}, 0, extent, 0.5).has_value());
  // A box on the map already is kept clear of; a line of two points has the middle of its one
  // segment and its end to move to.
  any.Occupy(TextBox(MakeXYZ(4, 0, 0), 0, TLabelExtent{2, 3, 0}));
  EXPECT_NEAR(any.Place(line, 5, extent, 0.5)->at.x, 3, 1e-9);
  EXPECT_NEAR(any.Place({MakeXYZ(0, 20, 0), MakeXYZ(10, 20, 0)}, 0, extent, 0.5)->at.x, 0, 1e-9);
  TLineLabelPlacer framed(std::array<TXYZ, 2>{MakeXYZ(0, 0, 0), MakeXYZ(20, 30, 0)});
  EXPECT_NEAR(framed.Place({MakeXYZ(0, 20, 0), MakeXYZ(10, 20, 0)}, 0, extent, 0.5)->at.x, 5, 1e-9)
      << "the start leaves no room to the frame";
}

}  // namespace
