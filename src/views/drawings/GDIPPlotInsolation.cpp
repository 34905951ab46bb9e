// The insolation sheet of a window (kind 4): the plane through the diagram's point turned so that
// x runs from the room outwards across the window's wall, the window's sketch in plan and in
// section, the frame and a hidden title block.

#include <algorithm>
#include <exception>

#include "core/Angles.h"
#include "core/Transforms.h"
#include "core/VectorMath.h"
#include "factors/InsolationLib.h"
#include "views/drawings/GDIPPlot.h"
#include "views/drawings/InsolationGapDrawing.h"
#include "world/bodies/Gap.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomWall.h"

namespace {

constexpr int kSketchMarginMM = 5;

}  // namespace

// Without a diagram or its window nothing is touched, not even the old borders. Any later failure
// is logged and leaves the borders empty.
void TGDIPPlot::Init(int, TMeanSolarDiagramm* fDiagramm) {
  if (fDiagramm == nullptr || fDiagramm->GapObj == nullptr) return;
  Border3D.clear();
  Border2D.clear();
  try {
    ParentDiagramm = fDiagramm;
    ParentWorld = fDiagramm->ParentWorldObj;
    BordersMM = {kSketchMarginMM, kSketchMarginMM, kSketchMarginMM, kSketchMarginMM};
    PlotType = 4;
    const auto* gap = dynamic_cast<const TGap*>(fDiagramm->GapObj);
    // Checked up front because the height of the box below needs both v2 and the room.
    if (gap == nullptr || gap->RoomWall == nullptr || gap->RoomWall->v2 == nullptr ||
        gap->RoomWall->ParentRoom == nullptr)
      throw std::runtime_error("у окна диаграммы нет стены помещения");
    ZeroPoint = fDiagramm->SolarPoint;
    Normal = {0, 0, 1};
    const TXYZ east = PointAlongDirection(ZeroPoint, TXYZ{1, 0, 0}, 100);
    // The negative distance goes against the wall's normal, to the outer side. Only the directions
    // of the two arms matter for the angle, so their lengths of 100 and 10 need not match.
    const TXYZ outside = PointAlongDirection(ZeroPoint, gap->RoomWall->Normal, -10);
    RotAngByZRad = -AngleAtVertexRad(ZeroPoint, east, outside);
    RotAngByZ = -AngleAtVertex(ZeroPoint, east, outside);
    BuildLocalFrame(PlaneMatrix, WorldMatrix, ZeroPoint, Normal, RotAngByZRad);
    const TXYZ S = TransformPoint(fDiagramm->GapStartOuterPoint, PlaneMatrix);
    const TXYZ T = TransformPoint(fDiagramm->GapStopOuterPoint, PlaneMatrix);
    TXYZ lo{-3, -(gap->GapWidth + gap->XShift), 0};
    // Either outer point may lie farther out, so the larger x decides; hi.y is filled in below.
    TXYZ hi{std::max(S.x, T.x) + 3, 0, 0};
    // T moves the lower edge only when it lies beneath it: with lo.y at -2, a T.y of -3 gives -5,
    // while a T.y of -1 changes nothing.
    if (lo.y > T.y) lo.y = T.y - 2;
    // The height adds the room's height to the plan distance up to v2: 2 + 2.7 + 3 = 7.7. If S
    // lies above that, the edge goes to S.y + 4 instead.
    hi.y = Distance2D(gap->OutPoints[0], gap->RoomWall->v2->pnt) + gap->RoomWall->ParentRoom->RoomHeight + 3;
    if (S.y > hi.y) hi.y = S.y + 4;
    BBox2D = {TXYZ{lo.x - 1, lo.y - 1, 0}, TXYZ{hi.x + 1, hi.y + 1, 0}};
    BBox3D = BBox2D;
    MakeBorder3DFromBox();
  } catch (const std::exception& error) {
    LogDrawingFailure("Init", error);
  }
}

// Init comes first: the ParentWorld it takes from the diagram gives the frame its net options.
void TGDIPPlot::FillInsolationCuts() {
  try {
    MakeSketchFrame();
    auto& sketch = MakeDrawingItem<TInsolationGapDrawing>(*this, nullptr);
    sketch.Name = "План и разрез";
    sketch.FillData();
    MakeSketchStamp();
  } catch (const std::exception& error) {
    LogDrawingFailure("FillInsolationCuts", error);
  }
}
