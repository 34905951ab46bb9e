/*
 * Draws labels with a leader line and answers hits on that line instead of on the text. Each Draw
 * takes the points to the plane, picks the text's anchor from TextAlign, rebuilds LineBoundPoly
 * for UnderPoint, then paints the text and after it the leader. The straight callout draws its
 * leader along the stored LineRotAngle, while the three-point one works out its segment angles
 * from the points at every drawing. Each class has its own key table for the JSON form.
 */
#include "views/drawings/GPDrawingTextArrow.h"

#include <array>
#include <cmath>

#include "core/Angles.h"
#include "core/Predicates.h"
#include "core/Transforms.h"
#include "core/VectorMath.h"
#include "views/drawings/GDIPPlot.h"
#include "views/drawings/LabelJson.h"
#include "views/drawings/LeaderCaps.h"

using drawing::TCanvasBrush;
using drawing::TCanvasFont;
using drawing::TCanvasPen;

namespace {

// The hit band reaches this many leader widths to each side of the leader.
constexpr double kBandWidths = 5;

using ArrowKeys = TSheetJsonKeys<TGPDrawingTextArrow>;
// These keys are added to the label's own. LineBoundPoly has none because drawing rebuilds it. The
// strings are the stored form, so renaming one leaves that value in existing JSON unread.
constexpr auto kArrowKeys = LabelKeysWith<TGPDrawingTextArrow>(std::array{
    ArrowKeys::Integer<&TGPDrawingTextArrow::LinePenStyle>("LinePenStyle"),
    ArrowKeys::Coordinate<&TGPDrawingTextArrow::StartPoint, &TXYZ::x>("StartPointX"),
    ArrowKeys::Coordinate<&TGPDrawingTextArrow::StartPoint, &TXYZ::y>("StartPointY"),
    ArrowKeys::Coordinate<&TGPDrawingTextArrow::StartPoint, &TXYZ::z>("StartPointZ"),
    ArrowKeys::Coordinate<&TGPDrawingTextArrow::EndPoint, &TXYZ::x>("EndPointX"),
    ArrowKeys::Coordinate<&TGPDrawingTextArrow::EndPoint, &TXYZ::y>("EndPointY"),
    ArrowKeys::Coordinate<&TGPDrawingTextArrow::EndPoint, &TXYZ::z>("EndPointZ"),
    ArrowKeys::Integer<&TGPDrawingTextArrow::StartCap>("StartCap"),
    ArrowKeys::Integer<&TGPDrawingTextArrow::EndCap>("EndCap"),
    ArrowKeys::Real<&TGPDrawingTextArrow::LineWidth>("LineWidth"),
    ArrowKeys::Real<&TGPDrawingTextArrow::LineRotAngle>("LineRotAngle"),
    ArrowKeys::Colour<&TGPDrawingTextArrow::LineColor>("LineColor"),
    ArrowKeys::Integer<&TGPDrawingTextArrow::TextAlign>("TextAlign"),
});

using Arrow3Keys = TSheetJsonKeys<TGPDrawing3PointsTextArrow>;
// The keys are typed by class, so the leader's entries are repeated here; a new leader field needs
// an entry in both tables.
constexpr auto kArrow3Keys = LabelKeysWith<TGPDrawing3PointsTextArrow>(std::array{
    Arrow3Keys::Integer<&TGPDrawing3PointsTextArrow::LinePenStyle>("LinePenStyle"),
    Arrow3Keys::Coordinate<&TGPDrawing3PointsTextArrow::StartPoint, &TXYZ::x>("StartPointX"),
    Arrow3Keys::Coordinate<&TGPDrawing3PointsTextArrow::StartPoint, &TXYZ::y>("StartPointY"),
    Arrow3Keys::Coordinate<&TGPDrawing3PointsTextArrow::StartPoint, &TXYZ::z>("StartPointZ"),
    Arrow3Keys::Coordinate<&TGPDrawing3PointsTextArrow::MidPoint, &TXYZ::x>("MidPointX"),
    Arrow3Keys::Coordinate<&TGPDrawing3PointsTextArrow::MidPoint, &TXYZ::y>("MidPointY"),
    Arrow3Keys::Coordinate<&TGPDrawing3PointsTextArrow::MidPoint, &TXYZ::z>("MidPointZ"),
    Arrow3Keys::Coordinate<&TGPDrawing3PointsTextArrow::EndPoint, &TXYZ::x>("EndPointX"),
    Arrow3Keys::Coordinate<&TGPDrawing3PointsTextArrow::EndPoint, &TXYZ::y>("EndPointY"),
    Arrow3Keys::Coordinate<&TGPDrawing3PointsTextArrow::EndPoint, &TXYZ::z>("EndPointZ"),
    Arrow3Keys::Integer<&TGPDrawing3PointsTextArrow::StartCap>("StartCap"),
    Arrow3Keys::Integer<&TGPDrawing3PointsTextArrow::MidCap>("MidCap"),
    Arrow3Keys::Integer<&TGPDrawing3PointsTextArrow::EndCap>("EndCap"),
    Arrow3Keys::Real<&TGPDrawing3PointsTextArrow::LineWidth>("LineWidth"),
    Arrow3Keys::Real<&TGPDrawing3PointsTextArrow::LineRotAngle>("LineRotAngle"),
    Arrow3Keys::Colour<&TGPDrawing3PointsTextArrow::LineColor>("LineColor"),
    Arrow3Keys::Integer<&TGPDrawing3PointsTextArrow::TextAlign>("TextAlign"),
});

// What a template leaves alone on a callout: the text, its place, the leader's points and
// direction.
constexpr std::array<std::string_view, 17> kArrowPlaceKeys{
    "Text",      "X",         "Y",         "Z",         "StartPointX", "StartPointY",
    "StartPointZ", "MidPointX", "MidPointY", "MidPointZ", "EndPointX",   "EndPointY",
    "EndPointZ", "LineRotAngle"};

// One list serves both callouts, so it also names the middle point. The span refers to a constant
// with static lifetime and stays valid after the return.
std::span<const std::string_view> SkippedKeys(bool AsTemplate) {
  return AsTemplate ? std::span<const std::string_view>(kArrowPlaceKeys) : std::span<const std::string_view>{};
}

}  // namespace

// ---- Straight callout ----------------------------------------------------------------------------

TGPDrawingTextArrow::TGPDrawingTextArrow(TGDIPPlot* fParentPlot, TCustomDrawingItem* fParentDrawingItem,
                                         const TXYZ& fStart, const TXYZ& fEnd, int fAlign, const std::string& fText)
    : TGPDrawingText(fParentPlot, fParentDrawingItem), StartPoint(fStart), EndPoint(fEnd), TextAlign(fAlign) {
  Text = fText;
  Name = fText;
  switch (fAlign) {
    case 0:
      // The target comes first: for a start at (0, 0) and an end at (0, 5) the angle is 90. Giving
      // both fields the same angle is what lets Draw centre the text along the leader.
      RotAngle = DirectionAngle2D(fEnd, fStart);
      LineRotAngle = RotAngle;
      Position = fStart;
      break;
    case 1: Position = fStart; break;
    case 2: Position = fEnd; break;
    default: break;
  }
}

// For a = (0, 0), b = (10, 0) and width 0.1, d is 0.5 and the corners are (10, 0.5), (0, 0.5), (0,
// -0.5) and (10, -0.5), then the first again: a band 1 m across.
TAXYZ TGPDrawingTextArrow::LeaderBand(const TXYZ& a, const TXYZ& b, double widthMetres) {
  const TXYZ n = LeftNormal2D(a, b);
  const double d = kBandWidths * widthMetres;
  const TXYZ left{n.x * d, n.y * d, 0};
  const TXYZ endLeft = AddXYZ(b, left);
  return {endLeft, AddXYZ(a, left), SubtractXYZ(a, left), SubtractXYZ(b, left), endLeft};
}

void TGPDrawingTextArrow::Draw() {
  if (!CanDraw()) return;
  try {
    TGDIPPlot& plot = *ParentPlot;
    const int em = ScaledPixels(TxtSize);
    const int w = LinePixels(LineWidth);
    TCanvasFont font = TextFont(em);
    const TCanvasBrush brush = TextBrush();
    const TXYZ start = ToPlane(StartPoint);
    const TXYZ end = ToPlane(EndPoint);
    TTextSize size = MeasureText(font);
    const double length = Distance2D(start, end);
    TXYZ anchor = ToPlane(Position);
    // Text turned apart from the leader is not fitted along it: it keeps its size and is anchored
    // at the leader's middle. The comparison is exact, so changing one of the two angles alone
    // ends the centred layout.
    if (TextAlign == 0 && LineRotAngle != RotAngle) {
      anchor = PointAlongLine(start, end, length / 2);
    } else if (TextAlign == 0) {
      anchor = CentreAlong(font, em, size, start, end, false);
    } else if (TextAlign == 1) {
      anchor = start;
    } else if (TextAlign == 2) {
      anchor = end;
    }
    // Must follow the choice of anchor and any shrinking, because the text is raised by its final
    // height.
    if (DrawOverPoint) anchor = StandOnPoint(anchor, size.H);
    // w is in pixels, so dividing by SK gives metres. As w is at least 1, a zero LineWidth still
    // gets a band five pixels to each side; at SK 50 that is 0.1 m.
    LineBoundPoly = LeaderBand(start, end, w / plot.SK);
    DrawTextAt(font, brush, anchor);
    // The end point gives only the leader's length; its direction is LineRotAngle. Code that moves
    // a point must therefore set the angle too, or the line and its hit band part.
    DrawLeaderSegment(*plot.graphics, LinePen(LineColor, w, LinePenStyle), plot.PlaneToPage(start), LineRotAngle,
                      static_cast<float>(length * plot.SK), w, StartCap, EndCap);
  } catch (const std::exception& error) {
    LogDrawingFailure(Name, error);
  }
}

bool TGPDrawingTextArrow::UnderPoint(const TXYZ& p) const {
  try {
    if (ParentPlot == nullptr) return false;
    // Tests the leader's band because the callouts' Draw does not update BoundPoly.
    return PointInPolygon2D(LineBoundPoly, TransformPoint(p, ParentPlot->PlaneMatrix));
  } catch (const std::exception& error) {
    LogDrawingFailure(Name, error);
    return false;
  }
}

std::string TGPDrawingTextArrow::ToJSONString(bool) const {
  return WriteSheetJson<TGPDrawingTextArrow>(*this, kArrowKeys);
}

void TGPDrawingTextArrow::FromJSONString(const std::string& JSContent, bool AsTemplate) {
  ReadSheetJsonSkipping<TGPDrawingTextArrow>(JSContent, *this, kArrowKeys, SkippedKeys(AsTemplate));
}

// ---- Three-point callout -------------------------------------------------------------------------

TGPDrawing3PointsTextArrow::TGPDrawing3PointsTextArrow(TGDIPPlot* fParentPlot, TCustomDrawingItem* fParentDrawingItem,
                                                       const TXYZ& fStart, const TXYZ& fMid, const TXYZ& fEnd,
                                                       int fAlign, const std::string& fText)
    : TGPDrawingTextArrow(fParentPlot, fParentDrawingItem, fStart, fMid, fAlign, fText), MidPoint(fMid) {
  // The base constructor was given the middle as its end, so for alignment 0 it has turned the
  // text towards the middle, and for 2 placed it there; the real end can only be set afterwards.
  EndPoint = fEnd;
  switch (fAlign) {
    case 0:
      RotAngle = DirectionAngle2D(fMid, fStart);
      Position = fStart;
      break;
    case 1: Position = fStart; break;
    case 2: Position = fMid; break;
    case 3: Position = fEnd; break;
    default: break;
  }
}

void TGPDrawing3PointsTextArrow::Draw() {
  if (!CanDraw()) return;
  try {
    TGDIPPlot& plot = *ParentPlot;
    const int w = LinePixels(LineWidth);
    const TCanvasFont font = TextFont(ScaledPixels(TxtSize));
    const TCanvasBrush brush = TextBrush();
    const TXYZ start = ToPlane(StartPoint);
    const TXYZ mid = ToPlane(MidPoint);
    const TXYZ end = ToPlane(EndPoint);
    const TTextSize size = MeasureText(font);
    // Taken from the plane points at every drawing, so moving a point needs no angle update here.
    const double firstAngle = DirectionAngle2D(mid, start);
    const double secondAngle = DirectionAngle2D(end, mid);
    TXYZ anchor = ToPlane(Position);
    const double widthMetres = w / plot.SK;
    // RotAngle is set before StandOnPoint and DrawTextAt, which read it; an angle set from outside
    // lasts only with a TextAlign outside 0 to 3. The band covers just the segment the text stands
    // at.
    switch (TextAlign) {
      case 0:
      case 1:
        anchor = start;
        RotAngle = firstAngle;
        LineBoundPoly = LeaderBand(start, mid, widthMetres);
        break;
      case 2:
      case 3:
        anchor = TextAlign == 2 ? mid : end;
        RotAngle = secondAngle;
        LineBoundPoly = LeaderBand(mid, end, widthMetres);
        break;
      default:
        // The band stays where it was (nowhere before the first drawing).
        LineBoundPoly.resize(5);
        break;
    }
    if (DrawOverPoint) anchor = StandOnPoint(anchor, size.H);
    DrawTextAt(font, brush, anchor);
    const TCanvasPen pen = LinePen(LineColor, w, LinePenStyle);
    LineRotAngle = firstAngle;
    DrawLeaderSegment(*plot.graphics, pen, plot.PlaneToPage(start), LineRotAngle,
                      static_cast<float>(Distance2D(start, mid) * plot.SK), w, StartCap, MidCap);
    LineRotAngle = secondAngle;
    // The start cap is 0 because the first segment has already been given MidCap at this point.
    DrawLeaderSegment(*plot.graphics, pen, plot.PlaneToPage(mid), LineRotAngle,
                      static_cast<float>(Distance2D(mid, end) * plot.SK), w, 0, EndCap);
  } catch (const std::exception& error) {
    LogDrawingFailure(Name, error);
  }
}

std::string TGPDrawing3PointsTextArrow::ToJSONString(bool) const {
  return WriteSheetJson<TGPDrawing3PointsTextArrow>(*this, kArrow3Keys);
}

void TGPDrawing3PointsTextArrow::FromJSONString(const std::string& JSContent, bool AsTemplate) {
  ReadSheetJsonSkipping<TGPDrawing3PointsTextArrow>(JSContent, *this, kArrow3Keys, SkippedKeys(AsTemplate));
}
