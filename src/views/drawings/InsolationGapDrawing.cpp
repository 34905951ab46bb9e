/*
 * Builds a dimensioned drawing of a window opening from a sheet's insolation diagram: a plan, a
 * vertical section above it, the shading angles and a north arrow. FillData moves the diagram's
 * world points into the sheet's plane, derives the wall corners from them and creates the child
 * items through TBuilder. Draw and ObjectUnderPoint then work on those children alone, so FillData
 * has to run first. It adds children without clearing earlier ones, so a second call would add a
 * second set.
 */
#include "views/drawings/InsolationGapDrawing.h"

#include <cmath>
#include <stdexcept>

#include "core/Angles.h"
#include "core/Transforms.h"
#include "core/VectorMath.h"
#include "factors/InsolationLib.h"
#include "platform/NumberFormat.h"
#include "views/drawings/DrawingSets.h"
#include "views/drawings/GDIPPlot.h"
#include "views/drawings/GPDrawingSectorArrow.h"
#include "views/drawings/GPDrawingTextArrow.h"
#include "world/bodies/Gap.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomWall.h"

namespace {

constexpr TColor kRed = 0x0000FF;
constexpr TColor kGrey = 0x808080;
constexpr TColor kSilver = 0xC0C0C0;
constexpr std::uint8_t kSolid = 0;
constexpr std::uint8_t kDash = 1;
constexpr std::uint8_t kDot = 2;
constexpr std::uint8_t kForwardDiagonal = 4;
constexpr std::uint8_t kDiagonalCross = 7;
constexpr int kNoCap = 0;
constexpr int kArrowCap = 1;
constexpr int kCircleCap = 2;
constexpr int kTickCap = 4;

TXYZ At(double x, double y) {
  return {x, y, 0};
}

std::string Metres(double value) {
  return FormatFloat("0.00", value) + "м";
}

std::string Degrees(const char* pattern, double value) {
  return FormatFloat(pattern, value) + "°";
}

// The point on the ray from a through b at the distance |ab| + extra from a, in plan.
TXYZ Beyond(const TXYZ& a, const TXYZ& b, double extra) {
  return PointAlongLine2D(a, b, Distance2D(a, b) + extra);
}

// Creates children of one owner in the few styles this drawing uses. It holds references to the
// sheet and the owner, so it must not outlive them; FillData keeps it as a local. The returned
// references let the caller adjust a single item after the common style is set.
class TBuilder {
 public:
  TBuilder(TGDIPPlot& plot, TCustomDrawingItem& owner) : plot_(plot), owner_(owner) {}

  TDrawingSimplePolygonsSet& Polygons(const char* name, std::uint8_t brushStyle) {
    auto& set = MakeDrawingItem<TDrawingSimplePolygonsSet>(plot_, &owner_);
    set.Name = name;
    set.tag = 1;
    set.PenColor = 0;
    set.BrushColor = kGrey;
    set.BrushStyle = brushStyle;
    // With PenInMeters false the outline width does not follow the sizes in metres used for the
    // texts and dimensions.
    set.PenWidth = 0.5;
    set.PenInMeters = false;
    set.isPlane = true;
    return set;
  }

  TDrawingPolyLinesSet& Lines(const char* name, int tag, TColor colour, std::uint8_t penStyle, double width) {
    auto& set = MakePlaneLineSet(plot_, &owner_, name, colour, penStyle, width);
    set.tag = tag;
    return set;
  }

  // A shading angle's value.
  void AngleLabel(const TXYZ& at, const std::string& text) {
    auto& label = MakeDrawingItem<TGPDrawingText>(plot_, &owner_);
    label.Position = at;
    label.Text = text;
    // The height is in metres of the plane, so the label grows and shrinks together with the drawn
    // walls.
    label.SizeInMeters = true;
    label.TxtSize = 0.3;
    label.RotAngle = 0;
    label.isPlane = true;
    label.WinFont.Color = kRed;
    label.DrawOverPoint = true;
    label.Name = text;
  }

  TGPDrawingTextArrow& Dimension(const TXYZ& from, const TXYZ& to, const std::string& text, int startCap,
                                 int endCap, int align = 0) {
    auto& arrow = MakeDrawingItem<TGPDrawingTextArrow>(plot_, &owner_, from, to, align, text);
    Style(arrow);
    arrow.StartCap = startCap;
    arrow.EndCap = endCap;
    return arrow;
  }

  // A three-point callout with its text at the point the alignment names (1 start, 2 middle,
  // 3 end), positioned there.
  TGPDrawing3PointsTextArrow& Dimension3(const TXYZ& start, const TXYZ& middle, const TXYZ& end, int align,
                                         const TXYZ& position, const std::string& text, int startCap, int midCap,
                                         int endCap) {
    auto& arrow = MakeDrawingItem<TGPDrawing3PointsTextArrow>(plot_, &owner_, start, middle, end, align, text);
    Style(arrow);
    arrow.RotAngle = 0;
    arrow.Position = position;
    arrow.StartCap = startCap;
    arrow.MidCap = midCap;
    arrow.EndCap = endCap;
    return arrow;
  }

 // The window block B and the rebate Q before the outer face x, and both together, on the line y.
  void BlockDimensions(double x, double y, double B, double Q) {
    // The inner side of the rebate, where the block ends. With x = 0, B = 0.2 and Q = 0.1 the
    // block spans -0.3 to -0.1 and the rebate -0.1 to 0; the total of 0.3 is drawn 0.4 lower. The
    // block's text stands to the left and the other two to the right, so they do not run into each
    // other.
    const double q = x - Q;
    Dimension3(At(q - B - 0.5, y), At(q - B, y), At(q, y), 1, At(q - B, y), "Δоб = " + Metres(B), kNoCap, kTickCap,
               kTickCap);
    Dimension3(At(q, y), At(x, y), At(x + 0.5, y), 3, At(x + 0.5, y), "dч. = " + Metres(Q), kTickCap, kTickCap,
               kNoCap);
    Dimension3(At(q - B, y - 0.4), At(x, y - 0.4), At(x + 0.5, y - 0.4), 3, At(x + 0.5, y - 0.4),
               "dпр. = " + Metres(B + Q), kTickCap, kTickCap, kNoCap);
  }

 private:
  static void Style(TGPDrawingTextArrow& arrow) {
    arrow.SizeInMeters = true;
    arrow.TxtSize = 0.2;
    arrow.isPlane = true;
    arrow.WinFont.Color = 0;
    arrow.DrawOverPoint = true;
    arrow.LinePenStyle = kSolid;
    arrow.LineWidth = 0.01;
  }

  TGDIPPlot& plot_;
  TCustomDrawingItem& owner_;
};

}  // namespace

void TInsolationGapDrawing::Draw() {
  DrawChilds();
}

TCustomDrawingItem* TInsolationGapDrawing::ObjectUnderPoint(const TXYZ& p) const {
  try {
    // Children that are not texts, such as the walls and leader lines, are passed over. The first
    // hit is returned as a plain pointer, and the child still belongs to this item.
    for (const auto& child : Childs)
      if (const auto* text = dynamic_cast<const TGPDrawingText*>(child.get()); text != nullptr && text->UnderPoint(p))
        return child.get();
  } catch (const std::exception& error) {
    LogDrawingFailure(Name, error);
  }
  return nullptr;
}

void TInsolationGapDrawing::FillData() {
  if (ParentPlot == nullptr) return;
  try {
    TGDIPPlot& plot = *ParentPlot;
    const TMeanSolarDiagramm* diagram = plot.ParentDiagramm;
    // The whole chain from diagram to window to wall to room is checked before the first child is
    // made, so a missing link is logged and adds nothing to the drawing.
    if (diagram == nullptr) throw std::runtime_error("у листа нет диаграммы инсоляции");
    const auto* gap = dynamic_cast<const TGap*>(diagram->GapObj);
    if (gap == nullptr) throw std::runtime_error("у диаграммы нет окна");
    const TRoomWall* wall = gap->RoomWall;
    if (wall == nullptr || wall->v1 == nullptr || wall->v2 == nullptr || wall->ParentRoom == nullptr)
      throw std::runtime_error("у окна нет стены помещения");
    const auto P = [&plot](const TXYZ& w) { return TransformPoint(w, plot.PlaneMatrix); };
    const double B = gap->Props.BlockSize;
    const double Q = gap->Props.QuartaWidth;
    const double w = wall->Props.Width;
    // The level of the wall's first vertex serves as the floor; heights in the section are counted
    // from it.
    const double z0 = wall->v1->pnt.z;
    const double roomHeight = wall->ParentRoom->RoomHeight;
    const bool loggia = diagram->LodgObj != nullptr;
    const bool balcony = diagram->BalconObj != nullptr;

    // Corners of the two wall pieces beside the opening. The code takes the plane to be turned so
    // that the wall runs along Y, with its outer face at the larger X: R is the piece below the
    // opening and L the piece above it.
    const TXYZ R0 = P(gap->OutPoints[0]);
    const TXYZ R1 = P(gap->Points[0]);
    const TXYZ R2 = At(R1.x, R1.y - gap->XShift);
    const TXYZ R3 = At(R0.x, R2.y);
    const TXYZ L0 = P(gap->Points[1]);
    const TXYZ L1 = P(gap->OutPoints[1]);
    const double D = Distance2D(wall->v1->pnt, wall->v2->pnt);
    // What remains of the wall past the opening: a wall of 5 m with a window of 1.5 m placed 1 m
    // from its start leaves 2.5 m. L2 and L3 are not constant because a long left contour may
    // still push them outward.
    TXYZ L2 = At(L1.x, L1.y + D - gap->GapWidth - gap->XShift);
    TXYZ L3 = At(L0.x, L2.y);
    // The outer corners moved inward by block and rebate, which puts them on the inner side of the
    // window block. The plan's shading rays start here.
    const TXYZ O0 = At(P(gap->OutPoints[0]).x - (B + Q), P(gap->OutPoints[0]).y);
    const TXYZ O1 = At(P(gap->OutPoints[1]).x - (B + Q), P(gap->OutPoints[1]).y);
    const TXYZ S = P(diagram->GapStartOuterPoint);
    const TXYZ E = P(diagram->GapStopOuterPoint);
    const TXYZ U = P(diagram->GapUpOuterPoint);
    const TXYZ DC = P(diagram->GapDownCenterInnerPoint);
    const TXYZ C = P(diagram->SolarPoint);
    const TXYZ BL = P(diagram->BalconLeftPoint);
    const TXYZ BR = P(diagram->BalconRightPoint);

    TAXYZ LC = TransformedPoints(diagram->LeftWallContur, plot.PlaneMatrix);
    // The contour is open, so it is closed into a wall outline: 0.3 past its last point, across to
    // the inner face and back to the opening's corner. An empty contour stays empty, which later
    // selects the plain rectangle.
    if (!LC.empty()) {
      const TXYZ last = LC.back();
      LC.push_back(At(last.x, last.y + 0.3));
      LC.push_back(At(L0.x, last.y + 0.3));
      LC.push_back(At(L0.x, L0.y));
      // If the contour reaches past the wall piece, the piece's end follows it. With last.y = 4
      // and L3.y = 4.1 both corners move to 4.3. This has to happen before y0 is computed, or the
      // section could overlap the contour.
      if (last.y + 0.3 > L3.y) {
        L2.y = last.y + 0.3;
        L3.y = last.y + 0.3;
      }
    }
    TAXYZ RC = TransformedPoints(diagram->RightWallContur, plot.PlaneMatrix);
    // The mirror case: this contour begins at its far end, so it is closed through the opening's
    // corner and 0.3 below its first point.
    if (!RC.empty()) {
      const TXYZ first = RC.front();
      RC.push_back(R1);
      RC.push_back(At(R1.x, first.y - 0.3));
      RC.push_back(At(first.x, first.y - 0.3));
    }
    const TAXYZ HC = TransformedPoints(diagram->HorizBaclonCountur, plot.PlaneMatrix);

    // The section's floor line, 2 m beyond the end of the plan.
    const double y0 = L3.y + 2;
    // Keeps the X of the plan and replaces Y with the height above the floor, so both views line
    // up vertically. With y0 = 6, a point 0.9 m above the floor lands at 6.9.
    const auto section = [&P, y0, z0](const TXYZ& world) { return At(P(world).x, y0 + world.z - z0); };
    const TXYZ Cs = section(diagram->SolarPoint);
    const TXYZ BU = section(diagram->BalconUpPoint);
    // K is the wall below the window, from the floor to the sill, and T the wall above it, up to
    // the room's height. The space between K2 and T1 is the opening itself.
    const TXYZ K0 = At(L3.x, y0);
    const TXYZ K1 = At(L2.x, y0);
    const TXYZ K2 = At(L2.x, y0 + gap->ZShift);
    const TXYZ K3 = At(L3.x, y0 + gap->ZShift);
    const TXYZ T0 = At(L3.x, K2.y + gap->GapHeight);
    const TXYZ T1 = At(L2.x, K2.y + gap->GapHeight);
    const TXYZ T2 = At(L2.x, y0 + roomHeight);
    const TXYZ T3 = At(L3.x, y0 + roomHeight);

    TBuilder make(plot, *this);
    // 1-3: the plan's walls, loggia and balcony.
    auto& planWall = make.Polygons("Стена с проёмом (план)", kDiagonalCross);
    // A contour replaces the rectangle when the diagram asks for it and it has points; otherwise
    // the corners computed above are used.
    planWall.Polygons.push_back(diagram->UseLeftWallBorder() && !LC.empty() ? LC : TAXYZ{L0, L1, L2, L3});
    planWall.Polygons.push_back(diagram->UseRightWallBorder() && !RC.empty() ? RC : TAXYZ{R0, R1, R2, R3});
    if (loggia) {
      auto& sides = make.Polygons("Лоджия (план)", kForwardDiagonal);
      // The side walls are 0.2 thick and lie outside the loggia's width, one above BL and one
      // below BR, each reaching back to the outer face.
      sides.Polygons.push_back({BL, At(BL.x, BL.y + 0.2), At(L2.x, BL.y + 0.2), At(L2.x, BL.y)});
      sides.Polygons.push_back({BR, At(R3.x, BR.y), At(R3.x, BR.y - 0.2), At(BR.x, BR.y - 0.2)});
    }
    if (!HC.empty()) make.Lines("Контур балкона", 2, kGrey, kDot, 0.5).AddLine(HC);
    // 4-5: the section's walls and slabs.
    const double slab = K1.x - w - 1.5;
    auto& cutWall = make.Polygons("Стена с проёмом (разрез)", kDiagonalCross);
    cutWall.Polygons = {{T0, T1, T2, T3},
                        {K0, K1, K2, K3},
                        {K1, At(slab, y0), At(slab, y0 - 0.2), At(K1.x, y0 - 0.2)},
                        {T2, At(T2.x, T2.y + 0.2), At(T2.x - w - 1.5, T2.y + 0.2), At(T2.x - w - 1.5, T2.y)}};
    if (loggia || balcony) {
      auto& slabs = make.Polygons(loggia ? "Лоджия (разрез)" : "Балкон (разрез)", kForwardDiagonal);
      slabs.Polygons = {{BU, At(BU.x, BU.y + 0.2), At(T2.x, BU.y + 0.2), At(T2.x, BU.y)},
                        {At(BU.x, y0 - 0.2), At(BU.x, y0), At(K1.x, y0), At(K1.x, y0 - 0.2)}};
    }
    // 6-10: the shading angles.
    const TXYZ A1 = Beyond(O1, E, 1.5);
    const TXYZ A2 = Beyond(O0, S, 1.5);
    auto& planAngles = make.Lines("Теневые углы (план)", 2, kRed, kSolid, 0.5);
    planAngles.AddLine({O1, A1});
    planAngles.AddLine({O0, A2});
    // The sign of the angle depends on the turning direction, so the magnitude is shown. The
    // longer prefix is chosen when a loggia or a wall contour on that side takes part in the
    // shading.
    make.AngleLabel(A1, std::string(loggia || !RC.empty() ? "ßпз. = " : "ßп. = ") +
                            Degrees("0.##", std::abs(SignedAngleAtVertex2D(diagram->GapStartInnerPoint,
                                                                           diagram->GapStopOuterPoint,
                                                                           diagram->GapStopInnerPoint))));
    make.AngleLabel(A2, std::string(loggia || !LC.empty() ? "ßлз. = " : "ßл. = ") +
                            Degrees("0.##", std::abs(SignedAngleAtVertex2D(diagram->GapStopInnerPoint,
                                                                           diagram->GapStartOuterPoint,
                                                                           diagram->GapStartInnerPoint))));
    const TXYZ Q1 = At(O0.x, K2.y);
    // Only the difference of the two heights is used, so the plane's own zero level cancels out:
    // an upper point 1.5 m above the lower one is drawn 1.5 m above the sill line.
    const TXYZ Q2 = At(U.x, K2.y + U.z - DC.z);
    const TXYZ Q2far = Beyond(Q1, Q2, 1.5);
    make.Lines("Теневой угол (разрез)", 2, kRed, kSolid, 0.5).AddLine({Q1, Q2far});
    if (loggia || balcony) {
      // H is placed at the height of SolarPoint to give the angle a horizontal side, which makes
      // the label an elevation.
      const TXYZ H{diagram->GapUpOuterPoint.x, diagram->GapUpOuterPoint.y, diagram->SolarPoint.z};
      make.AngleLabel(Q2far, "Yз. = " + Degrees("0.##", std::abs(SignedAngleAtVertex(diagram->SolarPoint, H,
                                                                                    diagram->BalconUpPoint))));
    }
    // 11: the calculation point in plan and in section.
    auto& point = make.Lines("Расчетная точка", 0, kRed, kSolid, 0.3);
    // C and Cs have the same X, so this is a vertical line joining the point in both views.
    point.AddLine({C, Cs});
    // 12-13: the plan's dimensions.
    auto& planLeaders = make.Lines("Выноски (план)", 10, kSilver, kSolid, 0.2);
    // With a loggia the leader begins 0.5 outside the outer face, because the loggia's offset
    // dimensions stand at 0.4 there and need a line to end on. At the other end it passes the
    // opening's dimension, which stands 1 m inside.
    planLeaders.AddLine({At(loggia ? R0.x + 0.5 : R1.x, R1.y), At(R1.x - 1.5, R1.y)});
    planLeaders.AddLine({At(loggia ? L1.x + 0.5 : L0.x, L0.y), At(L0.x - 1.5, L0.y)});
    planLeaders.AddLine({R0, At(R0.x, R2.y - 1)});
    // The rebate's leader stops at 0.7 because it bounds only the upper dimension line at 0.5. The
    // ones at both ends of the block and rebate go on to 1, past the total at 0.9.
    planLeaders.AddLine({At(R0.x - Q, L0.y), At(R0.x - Q, R2.y - 0.7)});
    planLeaders.AddLine({At(R0.x - Q - B, L0.y), At(R0.x - Q - B, R2.y - 1)});
    if (loggia) planLeaders.AddLine({BL, BR});
    const double d = R2.y - 0.5;
    make.BlockDimensions(R0.x, d, B, Q);
    make.Dimension(At(R1.x - 1, R1.y), At(L0.x - 1, L0.y), "Bo = " + Metres(gap->GapWidth), kTickCap, kTickCap);
    if (loggia) {
      make.Dimension3(At(L2.x, BL.y - 0.4), At(BL.x, BL.y - 0.4), At(BL.x + 0.2, BL.y - 0.4), 3,
                      At(BL.x + 0.2, BL.y - 0.4), "dл = " + Metres(diagram->BalconDepth), kTickCap, kTickCap, kNoCap);
      // The distances from the opening to the loggia's sides are taken from the plane points, and
      // the absolute value keeps the text positive whichever way they lie.
      make.Dimension(At(R0.x + 0.4, BR.y), At(R0.x + 0.4, R0.y), "bпр(п) = " + Metres(std::abs(BR.y - R0.y)),
                     kTickCap, kTickCap);
      make.Dimension(At(L1.x + 0.4, L1.y), At(L1.x + 0.4, BL.y), "bпр(л) = " + Metres(std::abs(BL.y - L1.y)),
                     kTickCap, kTickCap);
    }
    // 14-15: the section's dimensions.
    auto& cutLeaders = make.Lines("Выноски (разрез)", 10, kSilver, kSolid, 0.2);
    cutLeaders.AddLine({K3, At(K3.x - 0.9, K3.y)});
    cutLeaders.AddLine({T0, At(T0.x - 0.9, T0.y)});
    // The same arrangement as in the plan: the outer leaders reach 1 below the floor line to cover
    // both dimension rows, and the middle one stops at 0.7.
    cutLeaders.AddLine({T1, At(T1.x, y0 - 1)});
    cutLeaders.AddLine({At(T1.x - Q, T1.y), At(T1.x - Q, y0 - 0.7)});
    cutLeaders.AddLine({At(T1.x - Q - B, T1.y), At(T1.x - Q - B, y0 - 1)});
    if (loggia || balcony) cutLeaders.AddLine({BU, At(BU.x, y0)});
    const double e = y0 - 0.5;
    make.BlockDimensions(T1.x, e, B, Q);
    make.Dimension(At(K3.x - 0.7, K3.y), At(T0.x - 0.7, T0.y), "ho = " + Metres(gap->GapHeight), kTickCap, kTickCap);
    make.Dimension(At(K0.x - 0.7, K0.y), At(K3.x - 0.7, K3.y), "hпд. = " + Metres(gap->ZShift), kTickCap, kTickCap)
        .CanMove = true;
    // Placed 1.2 from the inner face so that it clears the sill and opening heights, which share
    // the line at 0.7.
    make.Dimension(At(K0.x - 1.2, K0.y), At(T3.x - 1.2, T3.y), "hпом. = " + Metres(roomHeight), kTickCap, kTickCap);
    // The callout climbs 0.3 diagonally from the point and then runs 0.5 level. The value is the
    // height above the floor, not the world height.
    auto& pointHeight = make.Dimension3(Cs, At(Cs.x + 0.3, Cs.y + 0.3), At(Cs.x + 0.8, Cs.y + 0.3), 2,
                                        At(Cs.x + 0.8, Cs.y + 0.3), "hрт. = " + Metres(diagram->SolarPoint.z - z0),
                                        kTickCap, kNoCap, kNoCap);
    pointHeight.WinFont.Color = kRed;
    pointHeight.LineColor = kRed;
    if (diagram->NeedHackHeight) {
      // The radius is the true distance to the calculation point plus 0.2, so the arc passes just
      // beyond the point instead of through it.
      auto& arc = MakeDrawingItem<TGPDrawingArcArrow>(
          plot, this, At(K2.x - Q - B, K2.y),
          Distance3D(diagram->GapDownCenterInnerPoint, diagram->SolarPoint) + 0.2, 0, diagram->HackHeightAngle,
          Degrees("0.#", diagram->HackHeightAngle));
      arc.isPlane = true;
      arc.SizeInMeters = true;
      arc.TxtSize = 0.2;
      arc.TextAlign = 0;
      arc.LinePenStyle = kDash;
      arc.DrawOverPoint = false;
      arc.LineWidth = 0.01;
      arc.WinFont.Color = kGrey;
      arc.LineColor = kGrey;
    }
    if (loggia || balcony) {
      make.Dimension3(At(T2.x, BU.y - 0.4), At(BU.x, BU.y - 0.4), At(BU.x + 0.2, BU.y - 0.4), 3,
                      At(BU.x + 0.2, BU.y - 0.4), (balcony ? "dб = " : "dл = ") + Metres(diagram->BalconDepth),
                      kTickCap, kTickCap, kNoCap)
          .CanMove = true;
    }
    // 16: the north arrow.
    const TXYZ N0 = At(T3.x + 3, T3.y + 2);
    // The sheet's rotation is added to 90 degrees, so an unrotated sheet has north pointing up and
    // a rotation of 30 turns the arrow to 120. The text and line angles below repeat the sum and
    // have to change along with it.
    const TXYZ N1 = PointByPolarAngles(N0, 1, plot.RotAngByZ + 90, 0);
    auto& north = make.Dimension(N0, N1, "Север", kCircleCap, kArrowCap, 1);
    north.TextAlign = 0;
    north.RotAngle = plot.RotAngByZ + 90;
    north.LineRotAngle = plot.RotAngByZ + 90;
  } catch (const std::exception& error) {
    // Children made before the failure remain, so the sheet may show a partial drawing.
    LogDrawingFailure(Name, error);
  }
}
