// The daylight sketch of a window (kinds 2 and 3): the sheet's own copy of the window's rays in
// the plane of the sketch, the window sector, the live sectors of opposing buildings and of the
// sky, and the frame and title block the sketch sheets share with the insolation sheet.

#include <exception>

#include "core/Angles.h"
#include "core/Transforms.h"
#include "core/VectorMath.h"
#include "views/drawings/DrawingBorder.h"
#include "views/drawings/DrawingSector.h"
#include "views/drawings/GDIPPlot.h"
#include "views/drawings/GPHorizGostStamp.h"
#include "world/Architect.h"
#include "world/bodies/Gap.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/RoomWall.h"

namespace {

// Page margin in millimetres, used for all four sides in BordersMM.
constexpr int kSketchMarginMM = 5;
// How far the sketch's x range reaches from the calculation point, metres.
constexpr double kSketchReach = 3;
// Added on the far side of x, past s.Lt + s.dLst, before the bodies widen the box.
constexpr double kSketchOutside = 5;
// Added on each side in x and y once the box has taken in the sectors.
constexpr double kSketchBoxMargin = 1;

}  // namespace

// The borders are emptied first and built by the last step, so an exception on the way is logged
// and leaves them empty, while PlotType and GapRay may already be set. FillDaylightSketch reads
// both, so Init has to come before it.
void TGDIPPlot::Init(int, const TGapRays& fGR, bool isPlan) {
  Border3D.clear();
  Border2D.clear();
  try {
    BordersMM = {kSketchMarginMM, kSketchMarginMM, kSketchMarginMM, kSketchMarginMM};
    // The steps below rewrite sectors and contours in place, so they work on the sheet's GapRay
    // and not on fGR.
    GapRay.Assign(fGR);
    PlotType = isPlan ? 2 : 3;
    const TSector& main = GapRay.RaySector;
    ZeroPoint = main.BegPnt;
    if (isPlan) {
      Normal = {0, 0, 1};
      // The second arm of the angle: a point 100 along world x from BegPnt. The box below counts
      // on the turned frame having the ray BegPnt to EndPnt along +x.
      const TXYZ east = PointAlongDirection(main.BegPnt, TXYZ{1, 0, 0}, 100);
      RotAngByZRad = -AngleAtVertexRad(main.BegPnt, east, main.EndPnt);
      RotAngByZ = -AngleAtVertex(main.BegPnt, east, main.EndPnt);
    } else {
      // The section stands upright on the ray, so its normal is the ray's 2D normal and no turn is
      // needed.
      Normal = RightNormal2D(main.BegPnt, main.EndPnt);
      RotAngByZRad = 0;
      RotAngByZ = 0;
    }
    BuildLocalFrame(PlaneMatrix, WorldMatrix, ZeroPoint, Normal, RotAngByZRad);
    // From here on main holds plane coordinates, being a reference to this sector. ZeroPoint,
    // Normal and the angles must therefore be taken before this step.
    SectorToPlaneCoord(GapRay.RaySector);
    for (TSector& sector : GapRay.SecBodies) SectorToPlaneCoord(sector);
    for (TSector& sector : GapRay.SecSpace) SectorToPlaneCoord(sector);
    for (TAXYZ* contour : {&GapRay.RightContur, &GapRay.LeftContur, &GapRay.UpContur, &GapRay.DownContur})
      TransformPointsInPlace(*contour, PlaneMatrix);

    const TSector& s = GapRay.RaySector;
    // BegPnt is the origin here. With dP 2, Lt 1.5 and dLst 0.5, x runs from -3 - 0.5 = -3.5 to
    // 1.5 + 0.5 + 5 = 7.
    TXYZ lo{-kSketchReach - (s.dP - s.Lt), 0, 0};
    TXYZ hi{s.Lt + s.dLst + kSketchOutside, 0, 0};
    if (isPlan) {
      const TGap* gap = GapRay.Gap;
      if (gap == nullptr || gap->RoomWall == nullptr || gap->RoomWall->v1 == nullptr || gap->RoomWall->v2 == nullptr)
        throw std::runtime_error("у окна нет стены помещения");
      // The wall's corners are still world points, while s.BegPnt is already in the plane, so they
      // go through PlaneMatrix first. Distances of 2 to v1 and 4 to v2 give y from -5 to 7.
      const double d1 = Distance2D(s.BegPnt, TransformPoint(gap->RoomWall->v1->pnt, PlaneMatrix));
      const double d2 = Distance2D(s.BegPnt, TransformPoint(gap->RoomWall->v2->pnt, PlaneMatrix));
      lo.y = -kSketchReach - d1;
      hi.y = d2 + kSketchReach;
    } else {
      lo.y = -kSketchReach - s.Hrt;
      hi.y = s.Hpom + 2;
    }
    // Dead bodies count here too, although FillDaylightSketch does not draw them, so the box may
    // be larger than the visible sketch needs.
    for (const TSector& body : GapRay.SecBodies)
      for (const TXYZ& p : {body.LeftPnt, body.RightPnt, body.FrontLine[0], body.FrontLine[1], body.CLeftPnt,
                            body.CRightPnt})
        GrowBox(lo, hi, p);
    for (const TXYZ& p : {s.LeftPnt, s.RightPnt, s.UpPnt}) GrowBox(lo, hi, p);
    // A seventh of the width is added on the right only: x from -4 to 10 becomes -4 to 12, and the
    // margin then makes it -5 to 13.
    hi.x += (hi.x - lo.x) / 7;
    lo = {lo.x - kSketchBoxMargin, lo.y - kSketchBoxMargin, lo.z};
    hi = {hi.x + kSketchBoxMargin, hi.y + kSketchBoxMargin, hi.z};
    BBox2D = {lo, hi};
    BBox3D = BBox2D;
    MakeBorder3DFromBox();
  } catch (const std::exception& error) {
    LogDrawingFailure("Init", error);
  }
}

// The net options are optional: the Init of the daylight sketch does not set ParentWorld, and
// without it the frame gets null.
void TGDIPPlot::MakeSketchFrame() {
  auto& frame = MakeFrame(ParentWorld != nullptr ? &ParentWorld->NetOptions : nullptr, false);
  frame.BorderWidthMM = 0.2;
  frame.isManual = false;
}

// The title block is created with the sheet but starts hidden.
void TGDIPPlot::MakeSketchStamp() {
  auto& stamp = MakeDrawingItem<TGPHorizGostStamp>(*this, nullptr);
  stamp.LineWidth = 0.2;
  stamp.Name = "Штамп";
  stamp.visible = false;
}

void TGDIPPlot::FillHorCutScene() {
  FillDaylightSketch("Помешение");
}

void TGDIPPlot::FillVertCutScene() {
  FillDaylightSketch("Помещение");
}

void TGDIPPlot::FillDaylightSketch(const char* mainName) {
  try {
    MakeSketchFrame();
    auto& main = MakeDrawingItem<TMainDrawingSector>(*this, nullptr, GapRay.RaySector, 0);
    main.FillData();
    main.Name = mainName;
    const bool section = PlotType == 3;
    // Numbers are given in the section only, to live sectors only, and start again at 1 for the
    // sky. Bodies that are live, dead and live get 1, none and 2.
    int index = 0;
    for (const TSector& sector : GapRay.SecBodies) {
      if (sector.isDead) continue;
      auto& body = MakeDrawingItem<TBodyDrawingSector>(*this, nullptr, sector, 2);
      if (section) body.SectorIndex = ++index;
      body.FillData();
      body.Name = sector.SecName;
    }
    index = 0;
    for (const TSector& sector : GapRay.SecSpace) {
      if (sector.isDead) continue;
      auto& sky = MakeDrawingItem<TSpaceDrawingSector>(*this, nullptr, sector, 2);
      if (section) sky.SectorIndex = ++index;
      sky.FillData();
      sky.Name = sector.SecName;
    }
    MakeSketchStamp();
  } catch (const std::exception& error) {
    LogDrawingFailure("FillDaylightSketch", error);
  }
}
