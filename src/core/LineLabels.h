#pragma once
// Labels that stand along lines in plan, as map makers set the values of contour lines: a label
// reads from left to right whichever way its line runs, stands just off its line centred on one
// of the line's points, and is moved along the line, or left out, where it would cover another
// label or cross the frame of the map. Plan coordinates with y up (a page whose y runs down
// places in (x, -y)); the angles are degrees anticlockwise from the x axis.

#include <array>
#include <optional>
#include <vector>

#include "core/GeometryTypes.h"

// The direction of a text running along a line of that direction, turned to read from left to
// right: the same line, its angle folded into (-90, 90].
double UprightAngle(double degrees);

// The size of a label's text: its width along the line, and how far it reaches above and below
// its baseline.
struct TLabelExtent {
  double width = 0;
  double ascent = 0;
  double descent = 0;
};

// A label's box in plan: its corners anticlockwise, from the start of its baseline's descent.
using TLabelBox = std::array<TXYZ, 4>;

// The box of a text whose baseline starts at `origin` and runs at `angle` degrees.
TLabelBox TextBox(const TXYZ& origin, double angle, const TLabelExtent& extent);

// Whether two label boxes share more than an edge.
bool LabelBoxesOverlap(const TLabelBox& a, const TLabelBox& b);

// Where a label was set: its baseline's start and its angle (upright), the point of the line it
// stands over, and its box.
struct TLineLabel {
  TXYZ origin;
  double angle = 0;
  TXYZ at;
  TLabelBox box{};
};

// Sets labels one after another so that none covers another.
class TLineLabelPlacer {
 public:
  // Labels are kept wholly within the frame (minimum and maximum corners in plan); without one
  // anywhere.
  explicit TLineLabelPlacer(std::optional<std::array<TXYZ, 2>> frame = std::nullopt);

  // A box already on the map (another text) that labels keep clear of.
  void Occupy(const TLabelBox& box) { boxes_.push_back(box); }

  // The label of that extent over the line: centred over the line's point `preferred` along the
  // segment that leaves it, its baseline `gap` above the line on the side that is up for the
  // upright text. Where that box covers a label set before or leaves the frame, the label moves
  // along the line, half a segment at a time (over the middle of a segment, then over its end),
  // after the point, then before it, ever farther. None, with nothing set, when no place along
  // the line leaves room (or the line has no length).
  std::optional<TLineLabel> Place(const TAXYZ& line, std::size_t preferred, const TLabelExtent& extent,
                                  double gap);

  const std::vector<TLabelBox>& Boxes() const { return boxes_; }

 private:
  bool Free(const TLabelBox& box) const;

  std::optional<std::array<TXYZ, 2>> frame_;
  std::vector<TLabelBox> boxes_;
};
