#pragma once
// Dimension callouts that mark angles with a text:
// - TGPDrawingSectorArrow spans the angle between two rays from a vertex with a straight line
//   that crosses both rays at the same distance from the vertex (a percentage of the shorter
//   ray), with a cap at each end and its text along the line or at one of its ends;
// - TGPDrawingArcArrow draws an arc about a centre between two angles, with its two radii and a
//   text along the chord or at one of the arc's ends.
// The daylight sketches count sky sectors with the first and mark their heights with the
// second; the insolation window sketch marks a height angle. Both draw their background box when
// UseFon is set, and every drawing stores back the directions it worked out.

#include <string>

#include "views/drawings/GPDrawingText.h"

class TGPDrawingSectorArrow : public TGPDrawingText {
 public:
  // The text follows the line (RotAngle and LineRotAngle both the direction from the first ray's
  // end to the second's), anchored at the first ray's end and standing on the line.
  TGPDrawingSectorArrow(TGDIPPlot* fParentPlot, TCustomDrawingItem* fParentDrawingItem, const TXYZ& p1,
                        const TXYZ& p2, const TXYZ& p3, const std::string& fTXT);

  // The line's dash style code (1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, others solid).
  int LinePenStyle = 0;
  // The vertex and the ends of the first (left) and second (right) rays.
  TXYZ StartPoint;
  TXYZ LeftPoint;
  TXYZ RightPoint;
  // Caps on the first and second ray: 0 none, 1 arrow, 2 circle, 3 bar, 4 slash, 5 back-slash.
  int StartCap = 1;
  int EndCap = 1;
  // In metres with SizeInMeters, else millimetres; 0 draws one pixel wide.
  double LineWidth = 0;
  TColor LineColor = 0xC0C0C0;
  // The line's direction on the plane, set by every drawing.
  double LineRotAngle = 0;
  // 0 along the line, 1 at its end on the first ray, 2 on the second, others at Position.
  int TextAlign = 0;
  // The line's distance from the vertex in percent of the shorter ray; drawing keeps it 1..100.
  int ArrowFromStartDist = 75;

  std::string ClassName() const override { return "TGPDrawingSectorArrow"; }
  void Draw() override;
  std::string ToJSONString(bool AsTemplate) const override;
  // With AsTemplate the text, the position, the points, RotAngle and LineRotAngle stay.
  void FromJSONString(const std::string& JSContent, bool AsTemplate) override;

 private:
  // The line's ends on the two rays, in the plane.
  void LineEnds(TXYZ& PL, TXYZ& PR) const;
};

class TGPDrawingArcArrow : public TGPDrawingText {
 public:
  // The text along the chord, anchored at the centre and standing on its point.
  TGPDrawingArcArrow(TGDIPPlot* fParentPlot, TCustomDrawingItem* fParentDrawingItem, const TXYZ& ctr, double fRadius,
                     double fStart, double fEnd, const std::string& fTXT);

  int LinePenStyle = 0;
  TXYZ Centr;
  // Metres; not part of the JSON form.
  double Radius = 0;
  // Degrees counter-clockwise from the plane's x axis.
  double StartAng = 0;
  double EndAng = 0;
  // The line caps of the arc's and the radii's strokes, by the drawing layer's cap codes (0 flat,
  // 1 square, 2 round, 3 triangle, 16 to 20 the anchors).
  int StartCap = 1;
  int EndCap = 1;
  double LineWidth = 0;
  TColor LineColor = 0xC0C0C0;
  // 0 along the chord, 1 at the arc's start, 2 upright over its end, others at Position.
  int TextAlign = 0;

  std::string ClassName() const override { return "TGPDrawingArcArrow"; }
  // Also sets RotAngle to the chord's direction (or 0 at an end) and DrawOverPoint by the
  // alignment.
  void Draw() override;
  std::string ToJSONString(bool AsTemplate) const override;
  // With AsTemplate the text, the position, the centre and the angles stay; RotAngle is read.
  void FromJSONString(const std::string& JSContent, bool AsTemplate) override;
};
