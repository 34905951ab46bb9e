// What the ray drawings show: the window's own sector with the window wall, the room outline,
// the compass, the ground and the dimensions of the daylight method; the facades and the sky
// sectors with their ray counts; the loggia outline; the labels over everything.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/Angles.h"
#include "core/VectorMath.h"
#include "daylight/KEOLib.h"
#include "daylight/RayDrawing.h"
#include "platform/NumberFormat.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/Gap.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomWall.h"

namespace {

// Colours hold red in the lowest byte and blue in the third, the reverse of the usual web order.
constexpr TColor kBlack = 0x000000;
constexpr TColor kRed = 0x0000FF;
constexpr TColor kBlue = 0xFF0000;
constexpr TColor kGrey = 0x808080;
constexpr TColor kSilver = 0xC0C0C0;
constexpr double kDegToRad = std::numbers::pi / 180;

// These values index canvases_ and are also stored as a label's src, so they must stay 0 and 1.
constexpr int kPlan = 0;
constexpr int kSection = 1;

std::string Value(double v) {
  return FormatFloat("0.00", v);
}

TXYZ Shifted(const TXYZ& p, double dx, double dy, double dz = 0) {
  return MakeXYZ(p.x + dx, p.y + dy, p.z + dz);
}

// The point at distance r from c in the direction a (degrees from +x) of the drawing's plane.
TXYZ Polar(int drawing, const TXYZ& c, double r, double a) {
  // Angles run counter-clockwise as seen on the drawing. The vertical part goes to y in the plan
  // and to z in the section, and the remaining coordinate is kept from c.
  const double dx = r * std::cos(a * kDegToRad);
  const double dv = r * std::sin(a * kDegToRad);
  return drawing == kPlan ? Shifted(c, dx, dv) : Shifted(c, dx, 0, dv);
}

}  // namespace

// The drawing steps over one TRayPlot and its two canvases.
class TRayPlotComposer {
 public:
  // The canvas order must match kPlan and kSection. Both canvases are held by pointer and have to
  // outlive the composer.
  TRayPlotComposer(TRayPlot& plot, IRayPlotCanvas& plan, IRayPlotCanvas& section)
      : plot_(plot), canvases_{&plan, &section} {}

  // Sectors are drawn from the window outward to the sky. DrawSector repeats the label list after
  // the sectors it draws, so lines of a later sector don't stay on top of earlier labels.
  void DrawAll() {
    DrawSector(plot_.GapRay.RaySector, 0);
    DrawPolyLine(kPlan, plot_.GapRay.LeftContur, kBlack, TPlotPenStyle::Solid, 2);
    DrawPolyLine(kPlan, plot_.GapRay.RightContur, kBlack, TPlotPenStyle::Solid, 2);
    DrawPolyLine(kSection, plot_.GapRay.UpContur, kBlack, TPlotPenStyle::Solid, 2);
    DrawPolyLine(kSection, plot_.GapRay.DownContur, kBlack, TPlotPenStyle::Solid, 2);
    for (const TSector& facade : plot_.GapRay.SecBodies) DrawSector(facade, 1);
    for (const TSector& sky : plot_.GapRay.SecSpace) DrawSector(sky, 2);
    // Cleared only after the whole first pass, since each step up to here may still add labels.
    // Later passes redraw the kept list and add nothing.
    plot_.ListIsEmpty = false;
  }

 private:
  // ---- Primitives in plane metres ----
  TPlotPixel Px(int drawing, const TXYZ& p) const {
    // Each drawing has its own pixel origin; a section row is not offset by the plan's height.
    return {plot_.IX(p.x), drawing == kPlan ? plot_.IY(p.y) : plot_.IZ(p.z)};
  }
  IRayPlotCanvas& Canvas(int drawing) { return *canvases_[drawing]; }

  void DrawLine(int d, const TXYZ& a, const TXYZ& b, int width, TColor color,
                TPlotPenStyle style = TPlotPenStyle::Solid) {
    Canvas(d).Line(Px(d, a), Px(d, b), width, color, style);
  }
  void DrawPolyLine(int d, const TAXYZ& points, TColor color, TPlotPenStyle style, int width) {
    // An outline that is empty or has a single point draws nothing.
    if (points.size() < 2) return;
    std::vector<TPlotPixel> px;
    for (const TXYZ& p : points) px.push_back(Px(d, p));
    Canvas(d).PolyLine(px, width, color, style);
  }
  // The points go over without repeating the first one, as the canvas closes the polygon.
  void DrawPoly(int d, const TAXYZ& points) {
    std::vector<TPlotPixel> px;
    for (const TXYZ& p : points) px.push_back(Px(d, p));
    Canvas(d).HatchedPolygon(px);
  }
  void DrawPoint(int d, const TXYZ& p, int size, TColor color) {
    const TPlotPixel c = Px(d, p);
    // For size 4 the rectangle runs from 2 pixels before the centre to 3 after it.
    Canvas(d).Disc({c.X - size / 2, c.Y - size / 2}, {c.X + size / 2 + 1, c.Y + size / 2 + 1}, color);
  }
  void DrawArc(int d, const TXYZ& centre, double radius, double startDeg, double endDeg, TColor color,
               TPlotPenStyle style) {
    // The canvas takes a span, not an end angle: 10 to 35 degrees is passed as start 10, span 25.
    // The radius changes from metres to whole pixels.
    Canvas(d).Arc(Px(d, centre), static_cast<int>(radius * plot_.SK), startDeg, endDeg - startDeg, color, style);
  }
  // A dimension line with open arrowheads at both ends.
  void DrawLRArrow(int d, const TXYZ& a, const TXYZ& b, int width, TColor color,
                   TPlotPenStyle style = TPlotPenStyle::Solid) {
    DrawLine(d, a, b, width, color, style);
    const double du = b.x - a.x;
    const double dv = d == kPlan ? b.y - a.y : b.z - a.z;
    const double length = std::hypot(du, dv);
    // Without a length there is no direction to divide by, so the arrowheads are left out.
    if (length < 1e-9) return;
    // Lines up to 2 m get heads of a third of their length, so two heads always leave a gap
    // between them; longer lines get a fixed 0.5 m.
    const double head = length <= 2 ? length / 3 : 0.5;
    const double ux = du / length;
    const double uv = dv / length;
    // Each stroke goes from the tip back along the line by head and sideways by half of it. For a
    // line from x 0 to 3 the head at b ends at x 2.5, 0.25 to either side. Strokes are solid even
    // when the line itself is dashed.
    const auto stroke = [&](const TXYZ& end, double sign) {
      for (double side : {-1.0, 1.0}) {
        const double x = end.x - sign * ux * head - side * uv * head / 2;
        const double v = (d == kPlan ? end.y : end.z) - sign * uv * head + side * ux * head / 2;
        DrawLine(d, end, d == kPlan ? MakeXYZ(x, v, end.z) : MakeXYZ(x, end.y, v), width, color);
      }
    };
    // The sign turns the heads outward: back from b means toward a, and the other way round.
    stroke(b, 1);
    stroke(a, -1);
  }
  void DrawTextUnderPoint(int d, const TXYZ& p, double angle, double height, const std::string& text) {
    // Labels are created in the first pass alone. Afterwards this returns at once, which preserves
    // moved, edited or deleted labels, but also means changed values don't reach existing texts.
    if (!plot_.ListIsEmpty) return;
    plot_.LabelsList.push_back(std::make_unique<TPlotText>(static_cast<std::uint8_t>(d), p, angle, height, text));
    plot_.LabelsList.back()->TxtFont = plot_.DefaultFont;
  }
  void DrawLabels() {
    // A label picks its canvas by src, so one pass over the list serves both drawings.
    for (const auto& label : plot_.LabelsList) label->Draw(plot_, Canvas(label->src == 0 ? kPlan : kSection));
  }

  // ---- Sectors ----
  void DrawSector(const TSector& sector, int type) {
    // Type 0 is the window's own sector, 1 a facade and 2 the sky. A dead facade leaves before the
    // labels are redrawn, which costs nothing because it has drawn no lines.
    if (type == 0) {
      DrawWindowSector(sector);
    } else if (type == 1) {
      if (sector.isDead) return;
      DrawFacade(sector);
    } else {
      DrawSky(sector);
    }
    DrawLabels();
  }

  // Ray lines, the n2 label in the plan and the n1 arc with its label in the section.
  void DrawRayCounts(const TXYZ& beg, const TXYZ& end, const TXYZ& left, const TXYZ& right, const TXYZ& up,
                     const TXYZ& down, double downAng, double upAng, double n1, double n2, const std::string& n1Text,
                     const std::string& n2Text, const std::string& name) {
    // Shared by the sky sectors and the parts of facades; the two text prefixes tell them apart.
    // Each prefix brings the opening bracket that is closed after the name, as in "N1(" + name +
    // ")=".
    const double small = plot_.SmallFontHeight;
    DrawLine(kPlan, beg, left, 1, kBlack);
    DrawLine(kPlan, beg, right, 1, kBlack);
    DrawLine(kSection, beg, up, 1, kBlack);
    DrawLine(kSection, beg, down, 1, kBlack);
    const TXYZ m = MakeXYZ((left.x + right.x) / 2, (left.y + right.y) / 2, (left.z + right.z) / 2);
    // Moves from the midpoint m a quarter of the way back to beg. With beg at 0 and m at 20, the
    // label sits at 15, inside the wedge between the two rays.
    const TXYZ q = AddXYZ(m, MakeXYZ((beg.x - m.x) / 4, (beg.y - m.y) / 4, (beg.z - m.z) / 4));
    DrawTextUnderPoint(kPlan, q, SignedAngleAtVertex(beg, end, q), small, n2Text + name + ")=" + Value(n2));
    // The same distance serves as the arc radius in the section, so the plan label and the arc lie
    // equally far from the calculation point.
    const double r = Distance3D(beg, q);
    // The dot sits halfway along the arc: for 10 to 30 degrees it is at 20.
    const double mean = downAng + (upAng - downAng) / 2;
    const TXYZ dot = Polar(kSection, beg, r, mean);
    DrawPoint(kSection, dot, 4, kBlue);
    // The lean of 45 plus the mean elevation taken in radians is the one users know.
    DrawTextUnderPoint(kSection, Shifted(dot, 0.3, 0), 45 + mean * kDegToRad, small, n1Text + name + ")=" + Value(n1));
    DrawArc(kSection, beg, r, downAng, upAng, kBlack, TPlotPenStyle::Solid);
  }

  void DrawFacade(const TSector& s) {
    const double large = plot_.LargeFontHeight;
    const std::string& name = s.SecIDXName;
    DrawLine(kPlan, s.CLeftPnt, s.CRightPnt, 1, kGrey, TPlotPenStyle::Dash);
    DrawLine(kPlan, s.FrontLine[0], s.FrontLine[1], 2, kBlue);
    // The extension lines run 3 m out while the dimension line crosses them at 2.5, which leaves
    // 0.5 m of overshoot. The section's dimensions below use the same pair of numbers.
    DrawLine(kPlan, s.CLeftPnt, Shifted(s.CLeftPnt, 3, 0), 1, kGrey);
    DrawLine(kPlan, s.CRightPnt, Shifted(s.CRightPnt, 3, 0), 1, kGrey);
    DrawLRArrow(kPlan, Shifted(s.CLeftPnt, 2.5, 0), Shifted(s.CRightPnt, 2.5, 0), 1, kGrey);
    DrawTextUnderPoint(kPlan, Shifted(s.CLeftPnt, 2.5, 0), 270, large, "Aзд.(" + name + ") = " + Value(s.Azd));
    // Measures Lzd back from the facade toward the window, along -x because the plan's main ray is
    // +x. The two short lines that follow mark this end with a cross 2 m across.
    const TXYZ back = Shifted(s.Cpoint, -s.Lzd, 0);
    DrawLRArrow(kPlan, s.Cpoint, back, 1, kGrey, TPlotPenStyle::DashDot);
    DrawLine(kPlan, Shifted(back, 0, -1), Shifted(back, 0, 1), 1, kGrey);
    DrawLine(kPlan, Shifted(back, -1, 0), Shifted(back, 1, 0), 1, kGrey);
    DrawTextUnderPoint(kPlan, Shifted(back, 10, 0), 0, large, "Lзд.(" + name + ") = " + Value(s.Lzd));

    // A plane height, used for drawing; with no body it becomes 0, level with the calculation
    // point.
    const double bodyLow = (s.Body != nullptr ? s.Body->BoundBox[0].z : plot_.ZeroPoint.z) - plot_.ZeroPoint.z;
    // Stays in world height, unlike bodyLow, because it goes only into the number of the label
    // below and not into a coordinate.
    const double bodyTop = s.Body != nullptr ? s.Body->BoundBox[1].z : plot_.ZeroPoint.z;
    const double x = s.Cpoint.x;
    // Zmax was already lowered by ZeroPoint.z when the sector was converted, so it can be drawn
    // beside bodyLow without a further shift.
    DrawLine(kSection, MakeXYZ(x, 0, bodyLow), MakeXYZ(x, 0, s.Zmax), 2, kBlack);
    DrawLine(kSection, MakeXYZ(x, 0, s.Cpoint.z), MakeXYZ(x + 3, 0, s.Cpoint.z), 1, kGrey);
    DrawLine(kSection, MakeXYZ(x, 0, s.Zmax), MakeXYZ(x + 3, 0, s.Zmax), 1, kGrey);
    const double floor = RoomFloor();
    DrawLRArrow(kSection, MakeXYZ(x + 2.5, 0, floor), MakeXYZ(x + 2.5, 0, s.Zmax), 1, kGrey);
    DrawTextUnderPoint(kSection, MakeXYZ(x + 2.5, 0, floor + 1), 90, large, "Hр(" + name + ") = " + Value(s.Hp));
    // Shares its x and its start at floor level with the arrow above, so the two dimensions form
    // one vertical chain from the body's lowest point to Zmax.
    DrawLRArrow(kSection, MakeXYZ(x + 2.5, 0, floor), MakeXYZ(x + 2.5, 0, bodyLow), 1, kGrey);
    DrawTextUnderPoint(kSection, MakeXYZ(x + 2.5, 0, bodyLow + 1), 90, large,
                       "Hзд - Hр(" + name + ") = " + Value(bodyTop - s.Hp));
    for (const TSubSector& part : s.SubSectors) {
      // Parts open to the sky get no ray counts here.
      if (part.isSpace) continue;
      DrawRayCounts(s.BegPnt, s.EndPnt, part.LeftPnt, part.RightPnt, part.UpPnt, part.DownPnt, part.DownAng,
                    part.UpAng, part.N1val, part.N2val, "N1'(", "N2'(", part.SubSecIDXName);
    }
    // The outline is drawn as given; it closes only if Poly repeats its first point.
    DrawPolyLine(kPlan, s.Poly, kBlack, TPlotPenStyle::Dot, 1);
  }

  void DrawSky(const TSector& s) {
    DrawRayCounts(s.BegPnt, s.EndPnt, s.LeftPnt, s.RightPnt, s.UpPnt, s.DownPnt, s.DownAng, s.UpAng, s.N1val,
                  s.N2val, "N1(", "N2(", s.SecIDXName);
    // Takes Lt from the window's sector, not from s, so the angle arcs of all sky sectors share a
    // radius when they start at the same point: with Lt 5 it is 15 m.
    const TXYZ p = Shifted(s.BegPnt, plot_.GapRay.RaySector.Lt + 10, 0);
    const double r = Distance2D(s.BegPnt, p);
    DrawArc(kSection, s.BegPnt, r, 0, s.AngleHeight, kBlack, TPlotPenStyle::Dot);
    DrawLine(kSection, s.BegPnt, RaiseByAngle(s.BegPnt, p, s.AngleHeight), 1, kGrey, TPlotPenStyle::Dash);
    // The value stands at half the elevation angle, 1 m to the right of that point, beside the
    // dotted arc.
    DrawTextUnderPoint(kSection, Shifted(RaiseByAngle(s.BegPnt, p, s.AngleHeight / 2), 1, 0), 0,
                       plot_.SmallFontHeight, Value(s.AngleHeight) + "°");
  }

  // ---- The window's own sector ----
  const TGap* Window() const { return plot_.GapRay.Gap; }
  // Null when the record has no window, so a wall that is not null also proves there is a window.
  const TRoomWall* Wall() const { return Window() != nullptr ? Window()->RoomWall : nullptr; }
  const TFloor* Storey() const { return plot_.GapRay.Room != nullptr ? plot_.GapRay.Room->ParentFloor : nullptr; }
  // The room's floor in plane heights: the height of the window wall's first vertex.
  double RoomFloor() const {
    const TRoomWall* wall = Wall();
    // Without a wall or its first vertex the floor is taken at 0, the height of the calculation
    // point.
    return wall != nullptr && wall->v1 != nullptr ? plot_.ToPlane(wall->v1->pnt).z : 0;
  }

  // Draws the ray from inner toward far, cut where it crosses edgeY, so a distant end does not run
  // past the plan's extent in y.
  void DrawLimitingRay(const TXYZ& far, const TXYZ& inner, double edgeY) {
    TXYZ from = far;
    const double dy = far.y - inner.y;
    // A ray running along x has no crossing with edgeY and would divide by almost zero; it is
    // drawn whole.
    if (std::fabs(dy) > 1e-9) {
      // The share of the way from inner to far: with inner at y 1, far at 41 and the edge at 21, t
      // is 0.5 and the line starts halfway. Outside 0 to 1 the edge is not crossed and the ray
      // stays uncut.
      const double t = (edgeY - inner.y) / dy;
      if (t > 0 && t < 1) from = MakeXYZ(inner.x + t * (far.x - inner.x), edgeY, inner.z + t * (far.z - inner.z));
    }
    DrawLine(kPlan, from, inner, 1, kRed, TPlotPenStyle::Dot);
  }

  void DrawWindowSector(const TSector& s) {
    // The left ray is cut at the greatest y and the right one at the least, as left of the main
    // ray is +y in the plan.
    DrawLimitingRay(s.LeftGPnt, s.LeftWndGPnt, plot_.PlotBBox[4]);
    DrawLimitingRay(s.RightGPnt, s.RightWndGPnt, plot_.PlotBBox[1]);
    const TRoomWall* wall = Wall();
    // The limiting rays above need no wall and are drawn regardless; everything after this line
    // does.
    if (wall == nullptr || wall->v1 == nullptr || wall->v2 == nullptr) return;
    const double w = wall->Props.Width;
    const TXYZ v1 = plot_.ToPlane(wall->v1->pnt);
    const TXYZ v2 = plot_.ToPlane(wall->v2->pnt);
    // The code relies on the order of Points: 0 and 1 give the sill height and the two side edges,
    // 2 gives the head height. At least three points are required.
    const TXYZ p0 = plot_.ToPlane(Window()->Points[0]);
    const TXYZ p1 = plot_.ToPlane(Window()->Points[1]);
    const TXYZ top = plot_.ToPlane(Window()->Points[2]);
    const double floor = v1.z;
    // With no storey the sector's own room height Hpom stands in for the storey height.
    const double ceiling = floor + (Storey() != nullptr ? Storey()->FloorHeight : s.Hpom);
    // One x serves for the whole inner face, which presumes a wall square to the main ray. The
    // outer face lies at larger x, away from the room.
    const double inner = v1.x;
    const double outer = inner + w;
    // Depth is counted from the outer face and includes the wall: with outer 5.5, dP 6 and dLst
    // 0.5 the back wall is at -1.
    const double back = outer - (s.dP + s.dLst);
    const double sill = p0.z;
    const double head = top.z;

    // The piers beside the window and the wall below and above it.
    DrawPoly(kPlan, {v1, p0, Shifted(p0, w, 0), Shifted(v1, w, 0)});
    // The piers join v1 to p0 and p1 to v2, so the window's first two points must run in the same
    // direction as the wall's vertices; otherwise the hatching would cover the opening.
    DrawPoly(kPlan, {p1, v2, Shifted(v2, w, 0), Shifted(p1, w, 0)});
    const auto sec = [](double x, double z) { return MakeXYZ(x, 0, z); };
    DrawPoly(kSection, {sec(inner, floor), sec(inner, sill), sec(outer, sill), sec(outer, floor)});
    DrawPoly(kSection, {sec(inner, head), sec(inner, ceiling), sec(outer, ceiling), sec(outer, head)});
    // The opening is not hatched; thin lines carry both wall faces across it, here in the plan and
    // below in the section.
    DrawLine(kPlan, p0, p1, 1, kGrey);
    DrawLine(kPlan, Shifted(p0, w, 0), Shifted(p1, w, 0), 1, kGrey);
    DrawLine(kSection, sec(inner, sill), sec(inner, head), 1, kGrey);
    DrawLine(kSection, sec(outer, sill), sec(outer, head), 1, kGrey);

    // The room outline.
    const TXYZ o1 = MakeXYZ(outer, v1.y, 0);
    const TXYZ o2 = MakeXYZ(outer, v2.y, 0);
    const TXYZ b1 = MakeXYZ(back, v1.y, 0);
    const TXYZ b2 = MakeXYZ(back, v2.y, 0);
    DrawLine(kPlan, o1, b1, 2, kBlack);
    DrawLine(kPlan, o2, b2, 2, kBlack);
    DrawLine(kPlan, b1, b2, 2, kBlack);
    DrawLine(kSection, sec(outer, floor), sec(back, floor), 2, kBlack);
    DrawLine(kSection, sec(outer, ceiling), sec(back, ceiling), 2, kBlack);
    DrawLine(kSection, sec(back, floor), sec(back, ceiling), 2, kBlack);

    DrawCompass(s, b2);
    // Goes down from the floor by the storey's base height. Without a storey the ground coincides
    // with the floor and the two vertical lines below have no length.
    const double ground = floor - (Storey() != nullptr ? Storey()->FloorBaseZ + Storey()->FloorBaseDz : 0);
    DrawLine(kSection, sec(outer, floor), sec(outer, ground), 2, kGrey);
    DrawLine(kSection, sec(back, floor), sec(back, ground), 2, kGrey);
    DrawLine(kSection, sec(outer, ground), sec(back, ground), 2, kGrey);
    // The ground outside continues to the far end of the main ray, in a lighter colour than under
    // the room.
    DrawLine(kSection, sec(outer, ground), sec(s.EndPnt.x, ground), 2, kSilver);

    // Filled by position, so the order must follow the fields of TWindowFrame. The wall's ends are
    // sorted because v1 may have the larger y; the window's edges keep their own order.
    TWindowFrame f{inner, outer, back, floor, ceiling, ground, sill, head, std::min(v1.y, v2.y),
                   std::max(v1.y, v2.y), p0.y, p1.y};
    DrawWindowDimensions(s, f);
  }

  void DrawCompass(const TSector& s, const TXYZ& backCorner) {
    const double small = plot_.SmallFontHeight;
    // The compass scales with the room: its half-length is a third of the depth including the
    // wall, and it is centred that far right of the back corner and 1.5 times as far up.
    const double d = (s.dP + s.dLst) / 3;
    const TXYZ centre = Shifted(backCorner, d, 1.5 * d);
    const double rot = plot_.RotAng;
    // World +y is north; the plane was turned by RotAng, so north points at RotAng + 90. A
    // rotation of -30 puts it at 60 degrees.
    const TXYZ north = Polar(kPlan, centre, d, rot + 90);
    const TXYZ south = Polar(kPlan, centre, d, rot + 270);
    DrawLine(kPlan, north, south, 2, kBlack);
    // Straight back along the needle is rot + 270, so 230 and 310 spread the arrowhead 40 degrees
    // to each side.
    for (double a : {rot + 230, rot + 310}) DrawLine(kPlan, north, Polar(kPlan, north, d / 8, a), 2, kBlack);
    DrawTextUnderPoint(kPlan, north, rot + 90, small, "C");
    DrawTextUnderPoint(kPlan, south, rot + 90, small, "Ю");
    // The dotted line follows +x, the main ray's direction, and its label names that direction
    // from AngFromNorth.
    const TXYZ end = Shifted(centre, 2.5 * d, 0);
    DrawLine(kPlan, Shifted(centre, -d, 0), end, 1, kBlack, TPlotPenStyle::Dot);
    DrawTextUnderPoint(kPlan, end, 0, small, GetCompassShortName(s.AngFromNorth));
    DrawPoint(kPlan, centre, 4, kBlack);
  }

  // Positions are plane metres: x for inner, outer and back, z from floor to head, and y for the
  // last four.
  struct TWindowFrame {
    double inner, outer, back, floor, ceiling, ground, sill, head, yLow, yHigh, yEdge0, yEdge1;
  };

  // The lines are placed from the frame, but the printed numbers come from the sector's own
  // fields, so a label can differ from the length drawn beside it.
  void DrawWindowDimensions(const TSector& s, const TWindowFrame& f) {
    const double small = plot_.SmallFontHeight;
    const double large = plot_.LargeFontHeight;
    const auto sec = [](double x, double z) { return MakeXYZ(x, 0, z); };
    const auto plan = [](double x, double y) { return MakeXYZ(x, y, 0); };
    // Sill and window heights outside the outer face.
    for (double z : {f.floor, f.sill, f.head}) DrawLine(kSection, sec(f.outer, z), sec(f.outer + 3, z), 1, kGrey);
    // One line passes the sill and head and runs 5 m above the head, giving the upright ho label
    // something to stand along.
    DrawLine(kSection, sec(f.outer + 2.5, f.floor), sec(f.outer + 2.5, f.head + 5), 1, kGrey);
    DrawTextUnderPoint(kSection, sec(f.outer + 3.2, f.floor), 0, small, "hпд.=" + Value(s.Hpod));
    DrawTextUnderPoint(kSection, sec(f.outer + 2.4, f.head), 90, small, "ho=" + Value(s.Hwnd));
    // The length of the window's wall behind the back wall.
    DrawLine(kPlan, plan(f.back, f.yLow), plan(f.back - 3, f.yLow), 1, kGrey);
    DrawLine(kPlan, plan(f.back, f.yHigh), plan(f.back - 3, f.yHigh), 1, kGrey);
    // Starts 0.5 m before the wall's lower end and stops 0.5 m past the upper one, so it
    // overshoots both extension lines.
    const TXYZ across = plan(f.back - 2.5, f.yLow - 0.5);
    DrawLine(kPlan, across, plan(f.back - 2.5, f.yHigh + 0.5), 1, kGrey);
    DrawTextUnderPoint(kPlan, Shifted(across, 0, 1), 90, large, "Ап = " + Value(s.dW));
    // Room height and floor level behind the back wall.
    DrawLRArrow(kSection, sec(f.back - 2.5, f.floor), sec(f.back - 2.5, f.ceiling), 1, kGrey);
    DrawTextUnderPoint(kSection, sec(f.back - 2.5, f.floor + 0.5), 90, small, "h=" + Value(s.Hpom));
    DrawLine(kSection, sec(f.back, f.floor), sec(f.back - 3, f.floor), 1, kGrey);
    DrawLine(kSection, sec(f.back, f.ground), sec(f.back - 3, f.ground), 1, kGrey);
    DrawLRArrow(kSection, sec(f.back - 2.5, f.floor), sec(f.back - 2.5, f.ground), 1, kGrey);
    DrawTextUnderPoint(kSection, sec(f.back - 2.5, f.ground + 0.5), 90, small, "Hпола=" + Value(s.Hpola));
    // Room depth, the calculation point's distance and the wall thickness below the plan.
    const double depthY = f.yLow - 8;
    // Dimensions below the plan are stacked by distance from yLow: Lt at 4 m, wall thickness at
    // 7.5 and room depth at 8. A new row has to avoid these.
    DrawLine(kPlan, plan(f.inner, f.yLow), plan(f.inner, depthY), 1, kGrey);
    DrawLine(kPlan, plan(f.back, f.yLow), plan(f.back, depthY), 1, kGrey);
    DrawLine(kPlan, plan(f.inner, depthY), plan(f.back, depthY), 1, kGrey);
    DrawTextUnderPoint(kPlan, plan(f.back - 2, depthY), 0, small, "dп = " + Value(s.dP));
    const double ltY = f.yLow - 4;
    DrawLine(kPlan, plan(f.inner, f.yLow), plan(f.inner, ltY), 1, kGrey);
    // The calculation point is the origin of the plane, so the Lt dimension starts at x 0.
    DrawLine(kPlan, plan(0, 0), plan(0, ltY), 1, kGrey);
    DrawLRArrow(kPlan, plan(f.inner, ltY), plan(0, ltY), 1, kGrey);
    DrawTextUnderPoint(kPlan, plan(-0.3, ltY), 0, small, "Lt = " + Value(s.Lt));
    // The section repeats the Lt dimension 2 m below the floor, again from x 0 to the inner face.
    const double ltZ = f.floor - 2;
    DrawLine(kSection, sec(f.inner, f.floor), sec(f.inner, ltZ), 1, kGrey);
    DrawLine(kSection, sec(0, 0), sec(0, ltZ), 1, kGrey);
    DrawLRArrow(kSection, sec(f.inner, ltZ), sec(0, ltZ), 1, kGrey);
    DrawTextUnderPoint(kSection, sec(-0.3, ltZ), 0, small, "Lt = " + Value(s.Lt));
    const double wallY = f.yLow - 7.5;
    DrawLine(kPlan, plan(f.inner, wallY), plan(f.outer, wallY), 1, kGrey);
    DrawTextUnderPoint(kPlan, plan(f.outer + 0.3, wallY), 0, small, "Dст. = " + Value(s.dLst));
    // The window's width outside the outer face.
    DrawLine(kPlan, plan(f.outer, f.yEdge0), plan(f.outer + 5, f.yEdge0), 1, kGrey);
    DrawLine(kPlan, plan(f.outer, f.yEdge1), plan(f.outer + 5, f.yEdge1), 1, kGrey);
    DrawLine(kPlan, plan(f.outer + 5, f.yEdge0), plan(f.outer + 5, f.yEdge1), 1, kGrey);
    // The label reads upward, so it starts at the lower edge, whichever of the two points that is.
    DrawTextUnderPoint(kPlan, plan(f.outer + 5, std::min(f.yEdge0, f.yEdge1)), 90, small, "b0 = " + Value(s.b0));
  }

  // Held by reference because drawing writes to the plot: it appends labels and clears
  // ListIsEmpty.
  TRayPlot& plot_;
  std::array<IRayPlotCanvas*, 2> canvases_;
};

// The composer lives for this one call; what persists between drawings, such as labels and their
// last pixels, is kept in the plot.
void TRayPlot::DrawAll(IRayPlotCanvas& plan, IRayPlotCanvas& section) {
  TRayPlotComposer(*this, plan, section).DrawAll();
}
