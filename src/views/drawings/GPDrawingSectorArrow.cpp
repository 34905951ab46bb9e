/*
 * Draws two callouts that mark an angle with a text and reads and writes their JSON form. Each
 * Draw takes its points into the plane, works out the ends of its line or arc, stores the
 * resulting direction in the object, picks the text's anchor by TextAlign and hands the text to
 * the base class. Since drawing writes angles and flags back, what is saved afterwards can differ
 * from what was set. Each class joins the common label keys with its own, and a second list names
 * the keys a template must not touch.
 */
#include "views/drawings/GPDrawingSectorArrow.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "core/Angles.h"
#include "core/Transforms.h"
#include "core/VectorMath.h"
#include "views/drawings/GDIPPlot.h"
#include "views/drawings/LabelJson.h"
#include "views/drawings/LeaderCaps.h"

using drawing::TCanvasBrush;
using drawing::TCanvasFont;
using drawing::TCanvasPen;

namespace {

// The line's distance from the vertex is kept within these percentages of the shorter ray.
constexpr int kNearestPercent = 1;
// 100 puts the line through the end of the shorter ray. The lower limit keeps the line's two ends
// apart: at 0 both would fall on the vertex and the line would have no direction.
constexpr int kFarthestPercent = 100;

using SectorKeys = TSheetJsonKeys<TGPDrawingSectorArrow>;
// A new key that describes where the callout stands, not how it looks, also belongs in
// kSectorArrowPlaceKeys, or applying a template would move the callout.
constexpr auto kSectorArrowKeys = LabelKeysWith<TGPDrawingSectorArrow>(std::array{
    SectorKeys::Integer<&TGPDrawingSectorArrow::LinePenStyle>("LinePenStyle"),
    SectorKeys::Coordinate<&TGPDrawingSectorArrow::StartPoint, &TXYZ::x>("StartPointX"),
    SectorKeys::Coordinate<&TGPDrawingSectorArrow::StartPoint, &TXYZ::y>("StartPointY"),
    SectorKeys::Coordinate<&TGPDrawingSectorArrow::StartPoint, &TXYZ::z>("StartPointZ"),
    SectorKeys::Coordinate<&TGPDrawingSectorArrow::RightPoint, &TXYZ::x>("RightPointX"),
    SectorKeys::Coordinate<&TGPDrawingSectorArrow::RightPoint, &TXYZ::y>("RightPointY"),
    SectorKeys::Coordinate<&TGPDrawingSectorArrow::RightPoint, &TXYZ::z>("RightPointZ"),
    SectorKeys::Coordinate<&TGPDrawingSectorArrow::LeftPoint, &TXYZ::x>("LeftPointX"),
    SectorKeys::Coordinate<&TGPDrawingSectorArrow::LeftPoint, &TXYZ::y>("LeftPointY"),
    SectorKeys::Coordinate<&TGPDrawingSectorArrow::LeftPoint, &TXYZ::z>("LeftPointZ"),
    SectorKeys::Integer<&TGPDrawingSectorArrow::StartCap>("StartCap"),
    SectorKeys::Integer<&TGPDrawingSectorArrow::EndCap>("EndCap"),
    SectorKeys::Real<&TGPDrawingSectorArrow::LineWidth>("LineWidth"),
    SectorKeys::Real<&TGPDrawingSectorArrow::LineRotAngle>("LineRotAngle"),
    SectorKeys::Colour<&TGPDrawingSectorArrow::LineColor>("LineColor"),
    SectorKeys::Integer<&TGPDrawingSectorArrow::TextAlign>("TextAlign"),
    SectorKeys::Integer<&TGPDrawingSectorArrow::ArrowFromStartDist>("ArrowFromStartDist"),
});

// What a template leaves alone on an angle callout: the text, its place and angle, the vertex,
// the rays and the line's direction.
constexpr std::array<std::string_view, 15> kSectorArrowPlaceKeys{
    "Text",        "X",           "Y",          "Z",          "RotAngle",
    "StartPointX", "StartPointY", "StartPointZ", "RightPointX", "RightPointY",
    "RightPointZ", "LeftPointX",  "LeftPointY", "LeftPointZ", "LineRotAngle"};

using ArcKeys = TSheetJsonKeys<TGPDrawingArcArrow>;
// Radius has no key, so loading leaves the value the object already has.
constexpr auto kArcArrowKeys = LabelKeysWith<TGPDrawingArcArrow>(std::array{
    ArcKeys::Integer<&TGPDrawingArcArrow::LinePenStyle>("LinePenStyle"),
    ArcKeys::Coordinate<&TGPDrawingArcArrow::Centr, &TXYZ::x>("CentrX"),
    ArcKeys::Coordinate<&TGPDrawingArcArrow::Centr, &TXYZ::y>("CentrY"),
    ArcKeys::Coordinate<&TGPDrawingArcArrow::Centr, &TXYZ::z>("CentrZ"),
    ArcKeys::Real<&TGPDrawingArcArrow::StartAng>("StartAng"),
    ArcKeys::Real<&TGPDrawingArcArrow::EndAng>("EndAng"),
    ArcKeys::Integer<&TGPDrawingArcArrow::StartCap>("StartCap"),
    ArcKeys::Integer<&TGPDrawingArcArrow::EndCap>("EndCap"),
    ArcKeys::Real<&TGPDrawingArcArrow::LineWidth>("LineWidth"),
    ArcKeys::Colour<&TGPDrawingArcArrow::LineColor>("LineColor"),
    ArcKeys::Integer<&TGPDrawingArcArrow::TextAlign>("TextAlign"),
});

// What a template leaves alone on an arc callout: the text, its place, the centre and the angles.
constexpr std::array<std::string_view, 9> kArcArrowPlaceKeys{"Text",   "X",      "Y",        "Z",     "CentrX",
                                                            "CentrY", "CentrZ", "StartAng", "EndAng"};

// The span points into the array passed in, so that array must outlive it; the callers pass
// constants of this file. An empty span skips nothing, which is the full load.
template <std::size_t N>
std::span<const std::string_view> SkippedKeys(bool AsTemplate, const std::array<std::string_view, N>& keys) {
  return AsTemplate ? std::span<const std::string_view>(keys) : std::span<const std::string_view>{};
}

TXYZ Middle(const TXYZ& a, const TXYZ& b) {
  return {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
}

}  // namespace

// ---- Angle callout -------------------------------------------------------------------------------

TGPDrawingSectorArrow::TGPDrawingSectorArrow(TGDIPPlot* fParentPlot, TCustomDrawingItem* fParentDrawingItem,
                                             const TXYZ& p1, const TXYZ& p2, const TXYZ& p3, const std::string& fTXT)
    : TGPDrawingText(fParentPlot, fParentDrawingItem), StartPoint(p1), LeftPoint(p2), RightPoint(p3) {
  Text = fTXT;
  // Failures are logged under Name, so a callout that cannot be drawn is found by its text.
  Name = fTXT;
  RotAngle = DirectionAngle2D(p3, p2);
  // Equal angles mean that the text follows the line, which Draw tests before it moves either of
  // them.
  LineRotAngle = RotAngle;
  Position = p2;
  DrawOverPoint = true;
}

// Expects ArrowFromStartDist already clamped, which Draw does before calling; being const, it
// cannot correct the field itself.
void TGPDrawingSectorArrow::LineEnds(TXYZ& PL, TXYZ& PR) const {
  const TXYZ vertex = ToPlane(StartPoint);
  const TXYZ left = ToPlane(LeftPoint);
  const TXYZ right = ToPlane(RightPoint);
  // One distance serves both rays: with rays of 8 m and 5 m and 75 percent, both ends lie 3.75 m
  // from the vertex.
  const double s = std::min(Distance2D(vertex, left), Distance2D(vertex, right)) * 0.01 * ArrowFromStartDist;
  // World points taken into the plane lie off it by their depth: the line is found in plan.
  PL = isPlane ? PointAlongLine(vertex, left, s) : PointAlongLine2D(vertex, left, s);
  PR = isPlane ? PointAlongLine(vertex, right, s) : PointAlongLine2D(vertex, right, s);
}

void TGPDrawingSectorArrow::Draw() {
  // The body uses ParentPlot and its graphics without a test of its own, so this check has to come
  // first.
  if (!CanDraw()) return;
  try {
    TGDIPPlot& plot = *ParentPlot;
    const int em = ScaledPixels(TxtSize);
    const int w = LinePixels(LineWidth);
    // The clamped value stays in the field and is what a later save writes.
    ArrowFromStartDist = std::clamp(ArrowFromStartDist, kNearestPercent, kFarthestPercent);
    TXYZ PL;
    TXYZ PR;
    LineEnds(PL, PR);
    const double direction = DirectionAngle2D(PR, PL);
    // A text that followed the line keeps following it; one the user turned keeps its angle.
    if (LineRotAngle == RotAngle) RotAngle = direction;
    // Stored only after the comparison above, which needs the previous direction. With both angles
    // at 30 and the line now at 45, both become 45; with the text at 0 and the line at 30, the
    // text stays at 0. Both fields take the same value, so the exact comparison of doubles holds.
    LineRotAngle = direction;
    TCanvasFont font = TextFont(em);
    const TCanvasBrush brush = TextBrush();
    TTextSize size = MeasureText(font);
    const double c = Distance2D(PL, PR);
    // This anchor stands only for a TextAlign other than 0, 1 and 2.
    TXYZ anchor = ToPlane(Position);
    if (TextAlign == 0 && LineRotAngle == RotAngle) {
      anchor = CentreAlong(font, em, size, PL, PR, false);
    } else if (TextAlign == 0) {
      // A text turned away from the line is not laid along it; it is anchored at the line's
      // middle.
      anchor = Middle(PL, PR);
    } else if (TextAlign == 1) {
      anchor = PL;
    } else if (TextAlign == 2) {
      anchor = PR;
    }
    DrawTextBody(font, brush, anchor, size);
    // Drawn after the text, so the line stays on top where they overlap. c is in metres of the
    // plane and becomes pixels through SK.
    DrawLeaderSegment(*plot.graphics, LinePen(LineColor, w, LinePenStyle), plot.PlaneToPage(PL), LineRotAngle,
                      static_cast<float>(c * plot.SK), w, StartCap, EndCap);
  } catch (const std::exception& error) {
    LogDrawingFailure(Name, error);
  }
}

std::string TGPDrawingSectorArrow::ToJSONString(bool) const {
  return WriteSheetJson<TGPDrawingSectorArrow>(*this, kSectorArrowKeys);
}

// A template skips RotAngle and LineRotAngle together; taking only one would break the equality by
// which a text follows its line.
void TGPDrawingSectorArrow::FromJSONString(const std::string& JSContent, bool AsTemplate) {
  ReadSheetJsonSkipping<TGPDrawingSectorArrow>(JSContent, *this, kSectorArrowKeys,
                                               SkippedKeys(AsTemplate, kSectorArrowPlaceKeys));
}

// ---- Arc callout ---------------------------------------------------------------------------------

TGPDrawingArcArrow::TGPDrawingArcArrow(TGDIPPlot* fParentPlot, TCustomDrawingItem* fParentDrawingItem, const TXYZ& ctr,
                                       double fRadius, double fStart, double fEnd, const std::string& fTXT)
    : TGPDrawingText(fParentPlot, fParentDrawingItem), Centr(ctr), Radius(fRadius), StartAng(fStart), EndAng(fEnd) {
  Text = fTXT;
  Name = fTXT;
  // Draw anchors the text here only when TextAlign is not 0, 1 or 2.
  Position = ctr;
  DrawOverPoint = true;
}

void TGPDrawingArcArrow::Draw() {
  if (!CanDraw()) return;
  try {
    TGDIPPlot& plot = *ParentPlot;
    const int em = ScaledPixels(TxtSize);
    const int w = LinePixels(LineWidth);
    const TXYZ centre = ToPlane(Centr);
    const TXYZ A = PointByPolarAngles(centre, Radius, StartAng, 0);
    const TXYZ B = PointByPolarAngles(centre, Radius, EndAng, 0);
    // Overwritten at every drawing, so an angle set by hand or read from JSON does not last. It
    // must be set before the text is laid out below.
    RotAngle = DirectionAngle2D(A, B);
    TCanvasPen pen = LinePen(LineColor, w, LinePenStyle);
    // These are the pen's own cap codes, not those of the angle callout: 2 is a round cap here and
    // a circle there. The one pen draws the arc and both radii, so all three strokes carry the
    // caps.
    pen.StartCap = static_cast<std::uint8_t>(StartCap);
    pen.EndCap = static_cast<std::uint8_t>(EndCap);
    // The fifth argument is a sweep, not an end angle: 30 to 75 gives 45. Nothing wraps the
    // angles, so 350 to 10 sweeps -340, while 350 to 370 sweeps 20.
    plot.DrawArc(&pen, centre, Radius, StartAng, EndAng - StartAng, true);
    plot.DrawLine(&pen, centre, A, true);
    plot.DrawLine(&pen, centre, B, true);
    TCanvasFont font = TextFont(em);
    const TCanvasBrush brush = TextBrush();
    TTextSize size = MeasureText(font);
    TXYZ anchor = ToPlane(Position);
    switch (TextAlign) {
      case 0:
        // The text runs from B towards A, so it starts past the chord's middle seen from A.
        anchor = CentreAlong(font, em, size, A, B, true);
        // The flag is stored in the object, so it replaces the constructor's true at the first
        // drawing; only the default case leaves it alone.
        DrawOverPoint = false;
        break;
      case 1:
        anchor = A;
        RotAngle = 0;
        DrawOverPoint = false;
        break;
      case 2:
        anchor = B;
        RotAngle = 0;
        DrawOverPoint = true;
        break;
      default: break;
    }
    DrawTextBody(font, brush, anchor, size);
  } catch (const std::exception& error) {
    LogDrawingFailure(Name, error);
  }
}

std::string TGPDrawingArcArrow::ToJSONString(bool) const {
  return WriteSheetJson<TGPDrawingArcArrow>(*this, kArcArrowKeys);
}

void TGPDrawingArcArrow::FromJSONString(const std::string& JSContent, bool AsTemplate) {
  ReadSheetJsonSkipping<TGPDrawingArcArrow>(JSContent, *this, kArcArrowKeys,
                                            SkippedKeys(AsTemplate, kArcArrowPlaceKeys));
}
