// The overlay of daylight rays, room cuts and insolation points: the rays the user ticked in a
// room's daylight window, the cuts of a selected room for each of its selected windows, the
// room's daylight calculation point, the points of window insolation diagrams and the site's
// sun-path diagram.

#include <algorithm>

#include "daylight/DaylightResults.h"
#include "views/scene/SceneFailures.h"
#include "core/VectorMath.h"
#include "daylight/GapRays.h"
#include "daylight/KEOSector.h"
#include "factors/InsolationLib.h"
#include "views/scene/SceneObjectKit.h"
#include "views/scene/ScenePainter.h"
#include "views/scene/SceneView.h"
#include "world/Architect.h"
#include "world/bodies/Gap.h"
#include "world/bodies/Room.h"

using namespace scenecolor;

namespace {

// Takes the point by value, so the caller's copy keeps its own height: (3, 4, 1) at height 7 comes
// back as (3, 4, 7).
TXYZ AtHeight(TXYZ p, double z) {
  p.z = z;
  return p;
}

}  // namespace

// The mark appears while the last selected room has at least one gap, and turns yellow for the
// time the point is being moved.
void TSceneViewForm::DDrawKEOCalcPoint() {
  if (CurWorld == nullptr) return;
  const TRoom* room = CurWorld->LastSelectedRoom;
  if (room == nullptr || room->GapsCount() <= 0) return;
  TXYZ p = room->CalcPoint;
  // The mark stands above the stored point by the room's height. A zero or negative height lifts
  // it by 0.1 instead: z 3 with height 0.8 draws at 3.8, with height 0 at 3.1.
  p.z += room->CalcPointHeight > 0 ? room->CalcPointHeight : 0.1;
  DDrawPoint(p, 6, ActiveOperation == TWorldOperations::wMoveCalcPoint ? kYellow : kRed, 1.0);
}

void TSceneViewForm::DDrawMeanSolarDiagram(TMeanSolarDiagramm* SolarDiagramm) {
  if (SolarDiagramm == nullptr || !SolarDiagramm->Visible) return;
  DDrawPoint(SolarDiagramm->SolarPoint, 5, SolarDiagramm->Selected ? kYellow : kRed, 1.0);
}

// Builds four corners from two plan points and two heights; the z of right and left themselves is
// ignored. The apex keeps its own z.
void TSceneViewForm::DDrawSectorPyramid(const TXYZ& apex, const TXYZ& right, const TXYZ& left, double down, double up,
                                        TColor color) {
  const TXYZ Rd = AtHeight(right, down);
  const TXYZ Ld = AtHeight(left, down);
  const TXYZ Ru = AtHeight(right, up);
  const TXYZ Lu = AtHeight(left, up);
  // The first three pairs close the lower triangle, the next three the upper one, and the last two
  // join them upright. The first element has to spell out std::pair, because the type of the whole
  // list is deduced from it.
  for (const auto& [a, b] : {std::pair{apex, Rd}, {Rd, Ld}, {Ld, apex}, {apex, Ru}, {Ru, Lu}, {Lu, apex}, {Ru, Rd},
                             {Lu, Ld}})
    DDrawLine(a, b, 1, color, 1.0);
}

// The two indices of an entry work together, with -1 meaning none. A pair (2, 0) draws
// SecBodies[2] with its SubSectors[0], (-1, 0) draws SecSpace[0], and (-1, -1) draws nothing. An
// index outside its list throws from at(), which ends the loop.
void TSceneViewForm::DDrawGapRaysArray() {
  if (CurWorld == nullptr) return;
  try {
    for (const TGapRaysSelection::TEntry& entry : RaysSelection(*CurWorld).RaysArray) {
      const TGapRays& G = entry.Rays;
      if (G.Gap == nullptr) continue;
      const int i = entry.bidx;
      const int j = entry.sidx;
      const TXYZ apex = G.RaySector.BegPnt;
      if (i != -1) {
        const TSector& S = G.SecBodies.at(static_cast<std::size_t>(i));
        DDrawXYZArr(S.Poly, kBlack, 1, false, 1.0);
        DDrawXYZArr(S.Front, kRed, 3, false, 1.0);
        const double zd = S.DownPnt.z;
        const double zu = S.UpPnt.z;
        // The corners take their plan position from CRightPnt and CLeftPnt but their height from
        // DownPnt and UpPnt, so the four lines form an upright frame.
        const TXYZ rd = AtHeight(S.CRightPnt, zd);
        const TXYZ ld = AtHeight(S.CLeftPnt, zd);
        const TXYZ ru = AtHeight(S.CRightPnt, zu);
        const TXYZ lu = AtHeight(S.CLeftPnt, zu);
        for (const auto& [a, b] : {std::pair{rd, ld}, {ru, lu}, {rd, ru}, {ld, lu}}) DDrawLine(a, b, 1, kRed, 1.0);
        if (!S.SubSectors.empty() && j != -1) {
          const TSubSector& T = S.SubSectors.at(static_cast<std::size_t>(j));
          DDrawSectorPyramid(apex, T.RightPnt, T.LeftPnt, T.DownPnt.z, T.UpPnt.z, kBlue);
        }
      } else if (j != -1) {
        const TSector& S = G.SecSpace.at(static_cast<std::size_t>(j));
        DDrawSectorPyramid(apex, S.RightPnt, S.LeftPnt, S.DownPnt.z, S.UpPnt.z, kYellow);
      }
    }
  } catch (...) {
    scene::ReportSceneFailure("DDrawGapRaysArray");
    // The rest of the rays is skipped for this frame.
  }
}

// Shared by DDrawRoomCuts, which wants the whole cut, and DDrawSelectedGapRay, which wants the one
// picked sub-sector and the lines to its window points. BodyIDX and SpaceIDX are tested
// separately, so one call can draw both parts. A bad index throws to the caller.
void TSceneViewForm::DDrawRaysCut(const TGapRays& C, bool pickedRays) {
  const TSector& ray = C.RaySector;
  const TXYZ A = ray.BegPnt;
  if (!pickedRays) {
    IScenePainter& painter = OverlayPainter();
    painter.SetColor(PainterColor(kBlue, 0.2));
    // A line strip does not close itself, so A is given again as the fourth point to get the third
    // side.
    painter.Draw(TScenePrimitive::LineStrip,
                 {PointToScene(A), PointToScene(ray.RightPnt), PointToScene(ray.LeftPnt), PointToScene(A)});
  }
  if (C.BodyIDX != -1) {
    const TSector& S = C.SecBodies.at(static_cast<std::size_t>(C.BodyIDX));
    DDrawXYZArr(S.Poly, kBlack, 1, false, 1.0);
    DDrawXYZArr(S.Front, kRed, 3, false, 1.0);
    DDrawLine(S.CRightPnt, S.CLeftPnt, 2, kBlue, 1.0);
    DDrawLine(S.UpPnt, S.DownPnt, 2, kMagenta, 1.0);
    if (pickedRays) {
      DDrawLine(S.LeftWndGPnt, S.LeftGPnt, 1, kYellow, 1.0);
      DDrawLine(S.RightWndGPnt, S.RightGPnt, 1, kGreen, 1.0);
    }
    // Draws two triangles from A, one through the right and left points and one through the lower
    // and upper points.
    const auto subSector = [&](const TSubSector& T) {
      const auto triangle = [&](const TXYZ& b, const TXYZ& c, TColor seen, TColor other) {
        // The sign of CrossSum3D picks the colour, so the order in which b and c are passed
        // matters. A result of exactly 0 takes the second colour.
        const TColor color = CrossSum3D(A, b, c) > 0 ? seen : other;
        DDrawLine(A, b, 2, color, 1.0);
        DDrawLine(b, c, 2, color, 1.0);
        DDrawLine(c, A, 2, color, 1.0);
      };
      // The picked rays show the back of a sky sub-sector in stronger colours.
      const TColor skyPlanBack = pickedRays ? kRed : kAqua;
      const TColor skyVerticalBack = pickedRays ? kLime : kSilver;
      triangle(T.RightPnt, T.LeftPnt, T.isSpace ? kYellow : kBlue, T.isSpace ? skyPlanBack : kRed);
      triangle(T.DownPnt, T.UpPnt, T.isSpace ? kPaleGreen : kRed, T.isSpace ? skyVerticalBack : kMagenta);
    };
    if (!pickedRays) {
      for (const TSubSector& T : S.SubSectors) subSector(T);
    } else if (!S.SubSectors.empty() && C.SecIDX != -1) {
      // SecIDX counts within the sub-sectors of the body chosen by BodyIDX, so it has no meaning
      // without that body.
      subSector(S.SubSectors.at(static_cast<std::size_t>(C.SecIDX)));
    }
  }
  if (C.SpaceIDX != -1) {
    const TSector& S = C.SecSpace.at(static_cast<std::size_t>(C.SpaceIDX));
    DDrawLine(S.BegPnt, S.RightPnt, 2, kYellow, 1.0);
    DDrawLine(S.BegPnt, S.LeftPnt, 2, kYellow, 1.0);
    DDrawLine(S.LeftPnt, S.RightPnt, 2, kYellow, 1.0);
    DDrawLine(S.BegPnt, S.UpPnt, 2, kPaleGreen, 1.0);
    DDrawLine(S.BegPnt, S.DownPnt, 2, kPaleGreen, 1.0);
    DDrawLine(S.UpPnt, S.DownPnt, 2, kPaleGreen, 1.0);
  }
}

// HorizCuts supplies the room's cuts, and a cut is drawn when its gap is in the world's selection.
// Objects are matched by address, and a cut without a gap is passed over.
void TSceneViewForm::DDrawRoomCuts(TRoom* Room) {
  if (Room == nullptr || CurWorld == nullptr) return;
  const std::vector<TWorldBasis*>& selection = CurWorld->Selection;
  const auto selected = [&selection](const TWorldBasis* object) {
    return object != nullptr && std::find(selection.begin(), selection.end(), object) != selection.end();
  };
  for (const TGapRays& C : HorizCuts(*Room))
    if (selected(C.Gap)) DDrawRaysCut(C, false);
}

void TSceneViewForm::DDrawSelectedGapRay() {
  if (CurWorld == nullptr) return;
  try {
    const TGapRays& C = SelectedGapRay;
    // A picked ray outlives a change of selection, so it is drawn just while its room is still the
    // last selected one.
    if (C.Room == nullptr || C.Room != CurWorld->LastSelectedRoom || C.Gap == nullptr) return;
    DDrawRaysCut(C, true);
  } catch (...) {
    scene::ReportSceneFailure("DDrawSelectedGapRay");
    // The rest of the picked rays is skipped for this frame.
  }
}

void TSceneViewForm::DDrawSolarDiagram(TSolarDiagramm* SolarDiagramm) {
  if (SolarDiagramm == nullptr || !SolarDiagramm->Visible) return;
  try {
    const TSolarDiagramm& D = *SolarDiagramm;
    const TXYZ o = D.SolarPoint;
    const auto toTick = [&](int index) {
      // A negative index turns into a huge unsigned value, so at() throws for it as for one past
      // the end, and the rest of the diagram is left out.
      const TSolarDiagrammTick& tick = D.SolarDiagrammTicks.at(static_cast<std::size_t>(index));
      DDrawLine(o, tick.Pnt2D, 1, kRed, 1.0);
      DDrawLine(o, tick.Pnt3D, 2, kYellow, 0.6);
    };
    // The sun's start and stop come before the hidden sectors, so they are already on screen if a
    // sector's index proves bad.
    toTick(D.SunStart());
    toTick(D.SunStop());
    for (const THiddenSector& sector : D.HiddenSectors) {
      toTick(sector.begIdx);
      toTick(sector.endIdx);
      DDrawXYZArr(sector.track, kRed, 5, false, 1.0);
    }
  } catch (...) {
    scene::ReportSceneFailure("DDrawSolarDiagram");
    // The rest of the diagram is skipped for this frame.
  }
}
