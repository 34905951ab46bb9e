#pragma once
// Callouts: text labels with a leader, a line from a start point to an end point with a symbol
// at each end, the text placed along the line or at one of its ends. TGPDrawingTextArrow has a
// straight leader, TGPDrawing3PointsTextArrow one broken at a middle point. The daylight and
// insolation sheets make them as dimension lines and labelled pointers, hit them near their
// leaders and let the user move and restyle them. A callout never draws a background box; its
// box settings only travel in its JSON form.

#include <string>

#include "views/drawings/GPDrawingText.h"

class TGPDrawingTextArrow : public TGPDrawingText {
 public:
  // Alignment 0 turns the text and the leader along start → end and anchors the text at the
  // start; 1 anchors it at the start, 2 at the end, other values leave the position at the origin.
  TGPDrawingTextArrow(TGDIPPlot* fParentPlot, TCustomDrawingItem* fParentDrawingItem, const TXYZ& fStart,
                      const TXYZ& fEnd, int fAlign, const std::string& fText);

  // The leader's dash style code (psSolid 0 ... psDashDotDot 4; others draw solid).
  int LinePenStyle = 0;
  // The leader's ends, world points or, with isPlane, plane points.
  TXYZ StartPoint;
  TXYZ EndPoint;
  // The cap codes: 0 none, 1 arrow, 2 circle, 3 bar, 4 slash, 5 back-slash.
  int StartCap = 1;
  int EndCap = 1;
  // In metres with SizeInMeters, else millimetres; 0 draws one pixel wide.
  double LineWidth = 0;
  TColor LineColor = 0xC0C0C0;
  // The direction the leader is drawn in, degrees counter-clockwise from the plane's x axis.
  double LineRotAngle = 0;
  // 0 centred along the leader, 1 at the start, 2 at the end, others at Position.
  int TextAlign = 0;
  // The band about the leader the editor hits, plane metres, closed; empty before a drawing.
  TAXYZ LineBoundPoly;

  std::string ClassName() const override { return "TGPDrawingTextArrow"; }
  void Draw() override;
  std::string ToJSONString(bool AsTemplate) const override;
  // With AsTemplate the text, the position, the points and LineRotAngle stay.
  void FromJSONString(const std::string& JSContent, bool AsTemplate) override;

  // Whether the world point lies in the band about the leader; false on any failure.
  bool UnderPoint(const TXYZ& p) const override;

 protected:
  // The band 5 widths to each side of the segment from a to b.
  static TAXYZ LeaderBand(const TXYZ& a, const TXYZ& b, double widthMetres);};

class TGPDrawing3PointsTextArrow : public TGPDrawingTextArrow {
 public:
  // Alignment 0 turns the text along start → middle; the text is anchored at the start (0, 1),
  // the middle (2) or the end (3).
  TGPDrawing3PointsTextArrow(TGDIPPlot* fParentPlot, TCustomDrawingItem* fParentDrawingItem, const TXYZ& fStart,
                             const TXYZ& fMid, const TXYZ& fEnd, int fAlign, const std::string& fText);

  TXYZ MidPoint;
  int MidCap = 0;

  std::string ClassName() const override { return "TGPDrawing3PointsTextArrow"; }
  // The text turns with the segment it stands at; afterwards LineRotAngle is the second
  // segment's direction.
  void Draw() override;
  std::string ToJSONString(bool AsTemplate) const override;
  void FromJSONString(const std::string& JSContent, bool AsTemplate) override;
};
