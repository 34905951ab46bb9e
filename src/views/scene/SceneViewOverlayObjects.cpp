// The overlay of noise sources, calculation points, selected bodies and their links. Point
// sources and calculation points are marked every frame by points whose size and colour tell
// their state; composite sources are arrows from where they radiate to their companion point;
// selected bodies show their edges by kind and by the marks of the topology check. The stacks and
// points of air dispersion and the antennas and points of the EMI calculation are marked too.

#include "core/VectorMath.h"
#include "factors/EMILib.h"
#include "factors/ONDLib.h"
#include "noise/model/MicrofsGrid.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "views/scene/SceneFailures.h"
#include "views/scene/SceneObjectKit.h"
#include "views/scene/SceneView.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomWall.h"
#include "world/bodies/Wall.h"
#include "world/queries/TraceResult.h"

using namespace scenecolor;

namespace {

// Edge marks: not bordering exactly two faces, of the topology code, inserted into a surface.
constexpr std::uint8_t kTagBadRib = '1';
// The tags are character codes, not small numbers: '2' is not 2. DDrawBody compares an edge's tag
// with them in edge editing.
constexpr std::uint8_t kTagTopology = '2';
constexpr std::uint8_t kTagInserted = '3';

// Climbs from room to floor to body. Null means that no building was found, which the caller takes
// as nothing to hide the point.
const TBody* BuildingOf(const TRoom* room) {
  if (room == nullptr || room->ParentFloor == nullptr) return nullptr;
  return room->ParentFloor->ParentBody;
}

}  // namespace

// Sources are drawn first and calculation points second, under one try, so a failure among the
// sources also drops the points for the frame.
void TSceneViewForm::DDrawPointSoundsAndMicrofs(TSceneRenderContext&) {
  if (CurWorld == nullptr || CurWorld->SoundCommander == nullptr) return;
  try {
    const TSoundCommander& commander = *CurWorld->SoundCommander;
    for (const auto& snd : commander.Sounds) {
      const TSoundObj& S = *snd;
      // A source disappears with its parent body even if its own Visible flag is set.
      if (!S.Visible || (S.ParentBody != nullptr && !S.ParentBody->Visible)) continue;
      // Null for sources of another geometry. Composite sources have a fallback for that, while
      // plain ones are skipped further down.
      const TMyVertex* vertex = S.GeomTip == kSoundPoint ? S.PointGeometry() : nullptr;
      if (S.isComplexSound) {
        // Without a vertex of its own, the arrow starts from ParentPoint, moved by
        // ParentDeltaShift along the source's direction.
        TXYZ P = vertex != nullptr ? vertex->pnt : PointAlongDirection(S.ParentPoint, S.Direction, S.ParentDeltaShift);
        TXYZ Q = S.ComplexPoint;
        // Both ends slide 0.2 along the line between the wall's vertices, so the arrow keeps its
        // length and direction. The slide is reversed when ComplexRoom is the parent room, which
        // sets two arrows with the same ends 0.4 apart.
        if (const TRoomWall* wall = S.ParentRoomWall; wall != nullptr && wall->v1 != nullptr && wall->v2 != nullptr) {
          TXYZ D = SubtractXYZ(wall->v1->pnt, wall->v2->pnt);
          NormalizeVector(D);
          if (S.ComplexRoom != nullptr && S.ComplexRoom == S.ParentRoom) NegateVector(D);
          P = PointAlongDirection(P, D, 0.2);
          Q = PointAlongDirection(Q, D, 0.2);
        }
        TColor arrow = kAqua;
        TColor start = kRed;
        TColor end = kGreen;
        double alfa = 0.6;
        bool normalLook = false;
        // The first matching state wins, so a disabled source that is also selected shows yellow,
        // not silver. The two selected states make the arrow opaque, and the others leave it at
        // 0.6.
        if (&S == SelectedSound) {
          arrow = start = end = kBlue;
          alfa = 1;
        } else if (S.Selected) {
          arrow = start = end = kYellow;
          alfa = 1;
        } else if (S.BadGeometry) {
          arrow = start = end = kRed;
        } else if (S.Disabled) {
          arrow = start = end = kSilver;
        } else {
          normalLook = true;
        }
        // Only the normal look fades the end marks.
        const double pointAlfa = normalLook ? 0.6 : 1.0;
        DDrawArrow(P, Q, 2, true, false, true, 10, 20, arrow, alfa);
        // The start is marked for point sources alone, whereas the end mark is drawn for each
        // composite source.
        if (S.GeomTip == kSoundPoint) DDrawPoint(P, 5, start, pointAlfa);
        DDrawPoint(Q, 5, end, pointAlfa);
        // The direction arrow is left out for a disabled composite source. The plain sources below
        // test UseDirection alone.
        if (S.UseDirection && !S.Disabled)
          DDrawArrow(P, PointAlongDirection(P, S.Direction, 1.5), 1, false, true, false, 0.3, 0.5, kBlue, 0.4);
        // Ends the composite case here, so such a source does not also get the plain marks below.
        continue;
      }
      if (vertex == nullptr) continue;
      const TXYZ P = vertex->pnt;
      if (&S == SelectedSound) {
        DDrawPoint(P, 7, kBlue, 1.0);
        if (!S.GabaritPoints.empty()) DDrawXYZArr(S.GabaritPoints, kBlue, 2, false, 1.0);
      } else {
        DDrawPoint(P, S.Selected ? 7 : 6, S.Selected ? kYellow : kRed, 1.0);
        if (!S.GabaritPoints.empty()) DDrawXYZArr(S.GabaritPoints, S.Selected ? kYellow : kRed, 1, false, 1.0);
      }
      if (S.UseDirection)
        DDrawArrow(P, PointAlongDirection(P, S.Direction, 1.5), 1, false, true, false, 0.3, 0.5, kBlue, 0.5);
    }
    for (const auto& mic : commander.Microfs) {
      const TMicrofObj& M = *mic;
      if (!M.Visible) continue;
      // A point in a room follows the visibility of the building that holds the room. A point
      // without a room depends on its own flag alone.
      if (M.ParentRoom != nullptr) {
        const TBody* building = BuildingOf(M.ParentRoom);
        if (building != nullptr && !building->Visible) continue;
      }
      if (&M == SelectedMicrof)
        DDrawPoint(M.Coord, 7, kBlue, 1.0);
      else
        DDrawPoint(M.Coord, M.Selected ? 7 : 6, M.Selected ? kLime : kGreen, 1.0);
    }
  } catch (...) {
    scene::ReportSceneFailure("DDrawPointSoundsAndMicrofs");
    // The rest of the sources and points is skipped for this frame.
  }
}

// Air dispersion and EMI are independent: either manager may be missing, and the other's objects
// are still drawn.
void TSceneViewForm::DDrawFactorObjects() {
  if (CurWorld == nullptr) return;
  // A selected object is drawn larger and in yellow, as sources and points are.
  const auto mark = [this](const TWorldBasis& object, const TXYZ& at, TColor colour) {
    DDrawPoint(at, object.Selected ? 8 : 6, object.Selected ? kYellow : colour, 1.0);
  };
  try {
    if (const TONDManager* air = CurWorld->ONDManager.get()) {
      // A stack: a line from its base to its mouth, the mouth marked.
      for (int i = 0; i < air->SourcesCount(); ++i) {
        const TPointONDSource& stack = *air->Sources(i);
        if (!stack.Visible) continue;
        // The mouth is straight above the base: a base at z 2 with a source height of 30 puts it
        // at z 32.
        const TXYZ mouth{stack.Position.x, stack.Position.y, stack.Position.z + stack.SourceHeight()};
        DDrawLine(stack.Position, mouth, stack.Selected ? 4 : 3, stack.Selected ? kYellow : kPurple, 1.0);
        mark(stack, mouth, kPurple);
      }
      for (int i = 0; i < air->CalcPointsCount(); ++i) {
        const TONDCalcPoint& point = *air->CalcPoints(i);
        if (point.Visible) mark(point, point.Position, kMagenta);
      }
    }
    if (const TEmiManager* emi = CurWorld->EMIManager.get()) {
      // An antenna: its place and an arrow along its main lobe.
      for (const auto& antenna : emi->Sources()) {
        if (!antenna->Visible) continue;
        mark(*antenna, antenna->Position, kNavy);
        DDrawArrow(antenna->Position, PointAlongDirection(antenna->Position, antenna->Direction, 3), 1, false, true,
                   false, 0.6, 1, antenna->Selected ? kYellow : kNavy, 0.8);
      }
      for (const auto& point : emi->CalcPoints())
        if (point->Visible) mark(*point, point->Position, kTeal);
    }
  } catch (...) {
    scene::ReportSceneFailure("DDrawFactorObjects");
  }
}

// Filters the edges first, then draws by one of two schemes. Edge editing shows selection and
// topology tags, and other operations show the plain look, where a relief is coloured by the
// number of faces at an edge.
void TSceneViewForm::DDrawBody(TBody* Body) {
  if (Body == nullptr || !Body->Visible) return;
  try {
    const bool relief = Body->BodyTip == kBodyRelief;
    for (const auto& edge : Body->Edges) {
      const TEdge& E = *edge;
      // Interior edges are hidden on ordinary bodies but kept on a relief, which in turn drops its
      // skirt and the edges that touch a fixed vertex.
      if (!relief && E.tip == kEdgeInterior) continue;
      if (relief && (E.tip == kEdgeReliefSkirt || E.v1->tip == kVertexFixed || E.v2->tip == kVertexFixed))
        continue;
      const TXYZ a = E.v1->pnt;
      const TXYZ b = E.v2->pnt;
      if (ActiveOperation == TWorldOperations::wEdgeEdit) {
        // The edge under edit is matched by address and outranks E.Selected. The two looks swap
        // colours: yellow line with blue ends here, blue line with yellow ends for the others.
        if (&E == SelectedEdge) {
          DDrawLine(a, b, 3, kYellow, 1.0);
          DDrawPoint(a, 6, kBlue, 1.0);
          DDrawPoint(b, 6, kBlue, 1.0);
        } else if (E.Selected) {
          DDrawLine(a, b, 2, kBlue, 1.0);
          DDrawPoint(a, 6, kYellow, 1.0);
          DDrawPoint(b, 6, kYellow, 1.0);
        } else {
          // A tag outranks the edge's kind. Silver therefore remains for untagged interior edges
          // of a relief, since those of other bodies were skipped above.
          TColor color = kSilver;
          if (E.tag == kTagTopology)
            color = kMagenta;
          else if (E.tag == kTagInserted)
            color = kRed;
          else if (E.tag == kTagBadRib)
            color = kAqua;
          else if (!relief || E.tip != kEdgeInterior)
            color = kLime;
          DDrawLine(a, b, 1, color, 1.0);
        }
        continue;
      }
      TColor color = kLime;
      if (relief) {
        const std::size_t faces = E.Faces.size();
        // Two faces are the regular case, lime or silver by kind. One face gives red, and any
        // other count, such as 0 or 3, gives magenta.
        color = faces == 2 ? (E.tip != kEdgeInterior ? kLime : kSilver) : faces == 1 ? kRed : kMagenta;
      }
      DDrawLine(a, b, 1, color, 1.0);
    }
  } catch (...) {
    scene::ReportSceneFailure("DDrawBody");
    // The remaining edges are skipped.
  }
}

// Drawn just while the topology check is switched on. Linked bodies show their vertices, and a
// linked relief is shown by this body's own lower outline instead.
void TSceneViewForm::DDrawBodyLinks(TBody* Body) {
  if (Body == nullptr || !Body->Visible || CurWorld == nullptr || !CurWorld->Params.CheckTopology ||
      Body->LinkedBodyes.empty())
    return;
  try {
    bool reliefLinked = false;
    for (const TBody* linked : Body->LinkedBodyes) {
      if (linked == nullptr || !linked->Visible) continue;
      if (linked->BodyTip == kBodyRelief) {
        // Noted rather than drawn at once, so that several linked reliefs still give one outline
        // after the loop.
        reliefLinked = true;
        continue;
      }
      for (const auto& v : linked->Verts) DDrawPoint(v->pnt, 3, kLime, 1.0);
    }
    if (reliefLinked && !Body->DownBound.empty()) {
      // Works on a copy: lowering DownBound itself by 0.1 would shift the body's stored outline
      // further with each frame.
      TAXYZ lowered = Body->DownBound;
      for (TXYZ& p : lowered) p.z -= 0.1;
      DDrawXYZArr(lowered, kRed, 1, false, 1.0);
    }
  } catch (...) {
    scene::ReportSceneFailure("DDrawBodyLinks");
    // The links end here this frame.
  }
}

// ---- Facade layouts, polyline objects, traces ------------------------------------------------------

void TSceneViewForm::DDrawMicrofLines(int PointSize, TColor PointColor) {
  if (CurWorld == nullptr) return;
  for (const auto& line : CurWorld->MicrofLines) {
    // A layout line is shown until its points have been created.
    if (line->MicsCreated) continue;
    const TAXYZ ends = line->LinePoints();
    // The segment needs exactly two ends, but the layout's points are drawn in either case.
    if (ends.size() == 2) DDrawLine(ends[0], ends[1], 2, kBlue, 1.0);
    for (const TXYZ& p : line->Points) DDrawPoint(p, PointSize, PointColor, 1.0);
  }
}

// The grid shows while the last selected object is a wall. With nothing selected the cast gives
// null, so nothing is drawn.
void TSceneViewForm::DDrawMicrofsGrid(int PointSize, TColor PointColor) {
  if (CurWorld == nullptr || CurWorld->MicrofsGrid == nullptr) return;
  if (dynamic_cast<TWall*>(CurWorld->LastSelected) == nullptr) return;
  for (const TAXYZ& row : CurWorld->MicrofsGrid->Points)
    for (const TXYZ& p : row) DDrawPoint(p, PointSize, PointColor, 1.0);
}

void TSceneViewForm::DDrawPolyLineBodyes() {
  if (CurWorld == nullptr) return;
  try {
    for (const auto& object : CurWorld->WPolyLineBodyes) {
      const int kind = object->PLBodyTip;
      // Kinds above 4 are not drawn here. Below, kinds up to 2 get a navy axis, and 3 and 4 a red
      // one.
      if (kind > 4) continue;
      const std::vector<TMyVertex*>& verts = object->Verts;
      for (const TMyVertex* v : verts) DDrawPoint(v->pnt, 4, v->tip == 1 ? kWhite : kGrey, 1.0);
      const TColor axis = kind <= 2 ? kNavy : kRed;
      // Starts at the second vertex and joins it to the one before, so the chain stays open and a
      // single vertex gives no line.
      for (std::size_t i = 1; i < verts.size(); ++i) DDrawLine(verts[i - 1]->pnt, verts[i]->pnt, 2, axis, 1.0);
    }
  } catch (...) {
    scene::ReportSceneFailure("DDrawPolyLineBodyes");
    // The other polyline objects are skipped for this frame.
  }
}

void TSceneViewForm::DDrawDXF() {}

// The straight line, its ends and the world's TempPolygons are drawn before HasTraces is tested,
// so they appear even when no way round was found.
void TSceneViewForm::DDrawTrace(const TTraceResult& Trace) {
  if (CurWorld == nullptr) return;
  try {
    DDrawPoint(Trace.pBeg, 4, kRed, 1.0);
    DDrawPoint(Trace.pEnd, 4, kBlue, 1.0);
    DDrawLine(Trace.pBeg, Trace.pEnd, 2, kRed, 1.0);
    for (const TAXYZ& polygon : CurWorld->TempPolygons) DDrawXYZArr(polygon, kAqua, 2, false, 1.0);
    if (!Trace.HasTraces) return;
    // The pairs hold addresses, so the four ways are not copied for each frame.
    for (const auto& [way, color] : {std::pair{&Trace.LeftTrace, kYellow}, {&Trace.RightTrace, kGreen},
                                     {&Trace.UpTrace, kBlue}, {&Trace.DownTrace, kMagenta}}) {
      // Skips this way alone; the remaining ones are still drawn.
      if (way->OffTrace) continue;
      const TAXYZ& points = way->TracePoints;
      for (std::size_t i = 1; i < points.size(); ++i) DDrawLine(points[i - 1], points[i], 2, color, 1.0);
    }
  } catch (...) {
    scene::ReportSceneFailure("DDrawTrace");
    // The rest of the trace is skipped for this frame.
  }
}
