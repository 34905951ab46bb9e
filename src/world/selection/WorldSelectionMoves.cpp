// Picking bodies and their interior along a ray in the scene, and moving and turning the
// selection by the keyboard steps (with the insolation diagrams that follow what moves).

#include "world/selection/WorldSelection.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>

#include "core/CommonFunctions.h"
#include "core/ObjectLists.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundObj.h"
#include "platform/MainWindowServices.h"
#include "world/Architect.h"
#include "world/WindowDiagramms.h"
#include "world/bodies/Body.h"
#include "world/bodies/EdgeShift.h"
#include "world/bodies/Floor.h"
#include "world/bodies/FloorGap.h"
#include "world/bodies/Gap.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomWall.h"

namespace {

constexpr int kRoadSoundTip = 7;

TXYZ Raised(const TXYZ& p, double h) {
  return TXYZ{p.x, p.y, p.z + h};
}

// The wall of the storey's rooms that the ray meets first, with its room and the hit point.
struct TWallHit {
  // Room and Wall are set together; a null Wall means that the ray met none, and Point then has no
  // meaning.
  TRoom* Room = nullptr;
  TRoomWall* Wall = nullptr;
  TXYZ Point;
};

// Each wall is taken as an upright rectangle over the line v1 to v2, as high as its room. Only
// hits closer to pBeg than limit count.
TWallHit NearestWallHit(const TFloor& floor, const TXYZ& pBeg, const TXYZ& pEnd, double limit) {
  TWallHit hit;
  double best = limit;
  for (const auto& room : floor.Rooms) {
    for (const auto& wall : room->RoomWalls) {
      const TXYZ a = wall->v1->pnt;
      const TXYZ b = wall->v2->pnt;
      const TXYZ bTop = Raised(b, room->RoomHeight);
      const TXYZ aTop = Raised(a, room->RoomHeight);
      // The two triangles share the diagonal from a to bTop. For a wall from (0,0,0) to (4,0,0)
      // with height 3, a hit at (1,0,2) lies above the diagonal, which is at 0.75 there, so the
      // second triangle finds it.
      for (const auto& tri : {std::array<TXYZ, 3>{a, b, bTop}, std::array<TXYZ, 3>{bTop, aTop, a}}) {
        TXYZ X;
        if (!SegmentTriangleIntersection(pBeg, pEnd, tri[0], tri[1], tri[2], X)) continue;
        const double d = Distance3D(pBeg, X);
        // The strict comparison keeps the earlier wall when two are hit at the same distance, as
        // can happen where walls of neighbouring rooms coincide.
        if (d < best) {
          best = d;
          hit = {room.get(), wall.get(), X};
        }
      }
    }
  }
  return hit;
}

// The first window or door of the wall whose rectangle holds the point.
TGap* GapAtPoint(const TRoomWall& wall, const TXYZ& p) {
  for (const auto& gap : wall.Gaps) {
    const auto& P = gap->Points;
    // The triangles share the edge P[1] to P[2], so together they cover the rectangle when that
    // edge is its diagonal. A change in the order of the corners would have to be carried over
    // here.
    if (PointInTriangle3D(P[0], P[1], P[2], p) || PointInTriangle3D(P[2], P[3], P[1], p)) return gap.get();
  }
  return nullptr;
}

// ShiftSelection for a selection led by a raster, a grid, a source, a calculation point or an
// insolation diagram.
void ShiftOtherSelection(TWorld& world, std::uint8_t dir, double s, const TXYZ& shift);

}  // namespace

// A first hit selects the body alone; a hit on the body that is already LastSelectedBody goes on
// to its interior. secpoint is written only when a face is hit.
bool SelectBodyesByLine(TWorld& world, const TXYZ& pBeg, const TXYZ& pEnd, bool Multiselect, TXYZ& secpoint) {
  bool result = false;
  const double d0 = Distance3D(pBeg, pEnd);
  double best = d0;
  TBody* hitBody = nullptr;
  TFace* hitFace = nullptr;
  TXYZ hitPoint;
  for (const auto& body : world.WBodyes) {
    // Hidden bodies and the relief can neither be picked nor block the ray.
    if (!body->Visible || body->BodyTip == kBodyRelief) continue;
    // The box test spares the loop over the faces for bodies the ray does not come near.
    if (!SegmentBoxOverlap(pBeg, pEnd, body->BoundBox[0], body->BoundBox[1])) continue;
    for (const auto& face : body->Faces) {
      TXYZ X;
      if (!face->HasFrontIntersect(pBeg, pEnd, X)) continue;
      const double d = Distance3D(pBeg, X);
      // The nearest face over all bodies wins. The search starts from the full length of the ray,
      // so a hit exactly at pEnd is not taken.
      if (d < best) {
        best = d;
        hitBody = body.get();
        hitFace = face.get();
        hitPoint = X;
      }
    }
  }
  if (hitBody == nullptr) {
    ClearSelectionBuffer(world);
    return false;
  }
  // These are marks only. The face is not put into world.Selection, and AddToSelection goes by the
  // list, so marking the body first does not make it count as selected.
  hitBody->Selected = true;
  hitFace->Selected = true;
  secpoint = hitPoint;
  result = true;
  if (hitBody != world.LastSelectedBody) {
    AddToSelection(world, hitBody, Multiselect, true);
    return result;
  }
  // A second click on the selected body picks its storey, room, wall and window.
  TFloor* storey = nullptr;
  // Both bounds are strict. With storeys from 0 to 3 and 3 to 6, a hit at height 4.2 gives the
  // upper one, while a hit at exactly 3 gives none and no interior is picked.
  for (const auto& floor : hitBody->Floors) {
    if (floor->BoundBox[0].z < hitPoint.z && floor->BoundBox[1].z > hitPoint.z) storey = floor.get();
  }
  if (storey != nullptr) {
    AddToSelection(world, storey, false, true);
    // The ray is followed again from its start over its full length, because room walls are
    // separate from the outer face that was hit.
    const TWallHit wallHit = NearestWallHit(*storey, pBeg, pEnd, d0);
    if (wallHit.Wall != nullptr) {
      AddToSelection(world, wallHit.Room, false, true);
      AddToSelection(world, wallHit.Wall, false, true);
      if (TGap* gap = GapAtPoint(*wallHit.Wall, wallHit.Point)) AddToSelection(world, gap, false, true);
      // The room is picked a second time so that it, and not the wall or window, ends as
      // LastSelected. ShiftSelection and RotateSelection act on that reference, so the next
      // keyboard step addresses the room.
      AddToSelection(world, wallHit.Room, false, true);
    }
  }
  hitBody->NeedRebuild = true;
  return result;
}

// What moves is decided by LastSelected: first the body, then its parts, then the objects handled
// by ShiftOtherSelection.
void ShiftSelection(TWorld& world, std::uint8_t dir, TSelectionTool tool, platform::TSelectionSteps& steps) {
  if (world.LastSelected == nullptr) return;
  world.Saved = false;
  const double s = steps.MainDeltaShift;
  TXYZ shift;
  // The codes lie as on a number pad seen in plan, with 0 and 1 for height. With a step of 0.5,
  // code 4 gives (-0.5, 0, 0).
  switch (dir) {
    case 0:
      shift = {0, 0, -s};
      break;
    case 1:
      shift = {0, 0, s};
      break;
    case 2:
      shift = {0, -s, 0};
      break;
    case 4:
      shift = {-s, 0, 0};
      break;
    case 6:
      shift = {s, 0, 0};
      break;
    case 8:
      shift = {0, s, 0};
      break;
    default:
      break;
  }
  steps.ShiftTotal = AddXYZ(steps.ShiftTotal, shift);

  if (world.LastSelectedBody != nullptr) {
    TBody* body = world.LastSelectedBody;
    if (world.LastSelectedBody == world.LastSelected) {
      if (tool != TSelectionTool::Plain) return;
      // All selected bodies move, not just the last one. The loop runs over a copy, so changes to
      // world.Selection during the moves cannot invalidate it.
      for (TWorldBasis* obj : std::vector<TWorldBasis*>(world.Selection)) {
        if (auto* selected = dynamic_cast<TBody*>(obj)) {
          selected->ShiftBody(shift);
          world.ArrangeBodyBounds(selected, true);
        }
      }
      // The diagrams and mirrors are renewed once, after the last body has reached its new place.
      RecastDiagramms(world);
      world.ReDrawMirrors();
      return;
    }
    if (world.LastSelectedRoom != nullptr && world.LastSelectedRoom == world.LastSelected) {
      if (tool == TSelectionTool::Plain) world.LastSelectedRoom->ShiftRoom(shift);
    } else if (world.LastSelectedRoomWall != nullptr && world.LastSelectedRoomWall == world.LastSelected) {
      // A wall moves only along its own normal, so just the sign of the step is taken from the
      // direction. With a step of 0.5, south and west give -0.5, north and east give 0.5, and up
      // and down leave the wall alone.
      if (dir == 2 || dir == 4) world.LastSelectedRoomWall->ShiftByNormal(-s);
      if (dir == 6 || dir == 8) world.LastSelectedRoomWall->ShiftByNormal(s);
    } else if (auto* floorGap = dynamic_cast<TFloorGap*>(world.LastSelected)) {
      if (tool == TSelectionTool::Plain) {
        floorGap->ManualShift(shift);
        world.ReDrawMirrors();
      }
      return;
    } else if (world.LastSelectedEdge != nullptr && world.LastSelectedEdge == world.LastSelected) {
      if (tool != TSelectionTool::EdgeEdit) return;
      std::vector<TEdge*> edges;
      for (TWorldBasis* obj : world.Selection) {
        auto* edge = dynamic_cast<TEdge*>(obj);
        // Edges of other selected bodies are left out, because only this body has its geometry
        // updated afterwards. The chosen edges go to ShiftEdgesOnce as one set.
        if (Owns(body->Edges, edge)) edges.push_back(edge);
      }
      ShiftEdgesOnce(edges, shift);
    } else if (world.LastSelectedVertex != nullptr && world.LastSelectedVertex == world.LastSelected) {
      if (tool != TSelectionTool::VertexEdit) return;
      for (TWorldBasis* obj : world.Selection) {
        auto* vertex = dynamic_cast<TMyVertex*>(obj);
        if (Owns(body->Verts, vertex)) vertex->Shift(shift);
      }
      // The geometry is updated after all vertices have moved, and the bounds are arranged from
      // the result.
      body->UpdateGeometry(true);
      world.ArrangeBodyBounds(body, true);
      world.ReDrawMirrors();
      return;
    } else {
      // A body can still be the last selected one while, say, a source leads the selection.
      ShiftOtherSelection(world, dir, s, shift);
      return;
    }
    // Shared end of the room, wall and edge cases, which change the body from within; the other
    // cases return earlier.
    body->UpdateGeometry(true);
    world.ReDrawMirrors();
    return;
  }
  ShiftOtherSelection(world, dir, s, shift);
}

namespace {

// The first matching type takes the step. A raster, grid or texture moves alone, while plain
// sources and calculation points take along the selected objects of their exact class.
void ShiftOtherSelection(TWorld& world, std::uint8_t dir, double s, const TXYZ& shift) {
  if (auto* raster = dynamic_cast<TGLSRaster*>(world.LastSelected)) {
    raster->ShiftRaster(shift);
    world.ReDrawMirrors();
    return;
  }
  if (auto* net = dynamic_cast<TCoordNet*>(world.LastSelected)) {
    net->ShiftNet(shift);
    world.ReDrawMirrors();
    return;
  }
  if (auto* texture = dynamic_cast<TTexture*>(world.LastSelected)) {
    texture->ShiftRaster(shift);
    world.ReDrawMirrors();
    return;
  }
  if (auto* sound = dynamic_cast<TSoundObj*>(world.LastSelected)) {
    if (!sound->isComplexSound) {
      for (TWorldBasis* obj : std::vector<TWorldBasis*>(world.Selection)) {
        // The exact class name is what makes the static_cast below valid.
        if (std::string(obj->ClassName()) != "TSoundObj") continue;
        auto* selected = static_cast<TSoundObj*>(obj);
        if (selected->InitialData.SoundTip == kRoadSoundTip) continue;
        selected->ShiftSound(shift, false);
        // The room is set after the shift, so that it follows from the new position.
        selected->SetRoom();
      }
    } else if (sound->isSoundChannel) {
      sound->ShiftSound(shift, false);
    } else {
      // Any other composite source slides on its wall, window or slab.
      switch (dir) {
        // Sliding has two axes on the carrying surface. West and east use the first; down and
        // south share the negative second, up and north the positive. With a step of 0.2, codes 0
        // and 2 both give (0, -0.2).
        case 0:
        case 2:
          sound->SlideComplexSound(0, -s);
          break;
        case 1:
        case 8:
          sound->SlideComplexSound(0, s);
          break;
        case 4:
          sound->SlideComplexSound(-s, 0);
          break;
        case 6:
          sound->SlideComplexSound(s, 0);
          break;
        default:
          break;
      }
    }
    world.ReDrawMirrors();
    return;
  }
  if (dynamic_cast<TMicrofObj*>(world.LastSelected) != nullptr) {
    for (TWorldBasis* obj : std::vector<TWorldBasis*>(world.Selection)) {
      if (std::string(obj->ClassName()) != "TMicrofObj") continue;
      auto* microf = static_cast<TMicrofObj*>(obj);
      // The coordinate changes before SetRoom, so the room is found for the new place.
      microf->Coord = AddXYZ(microf->Coord, shift);
      microf->SetRoom();
    }
    world.ReDrawMirrors();
    return;
  }
  // Diagrams come last, and the mirrors are redrawn only if one took the step.
  if (ShiftSelectedDiagramm(world, dir, s, shift)) world.ReDrawMirrors();
}

}  // namespace

void RotateSelection(TWorld& world, bool isUp, TSelectionTool tool, platform::TSelectionSteps& steps) {
  if (world.LastSelected == nullptr) return;
  // The sign carries the sense of the turn: with a step of 15, up adds 15 to the running total and
  // down takes 15 off.
  const double a = isUp ? steps.MainAngleShift : -steps.MainAngleShift;
  world.Saved = false;
  steps.AngleTotal += a;
  if (world.LastSelectedBody != nullptr && world.LastSelectedBody == world.LastSelected) {
    // Each selected body is turned by its own call and has its bounds arranged before the next
    // one.
    for (TWorldBasis* obj : std::vector<TWorldBasis*>(world.Selection)) {
      if (auto* body = dynamic_cast<TBody*>(obj)) {
        body->RotateBody(a);
        world.ArrangeBodyBounds(body, true);
      }
    }
    RecastDiagramms(world);
    world.ReDrawMirrors();
    return;
  }
  if (world.LastSelectedBody != nullptr && world.LastSelectedRoom != nullptr && world.LastSelectedRoom == world.LastSelected) {
    // Only the last selected room turns, after which the geometry of its body has to be updated.
    world.LastSelectedRoom->RotateRoomAroundSelf(a);
    world.LastSelectedBody->UpdateGeometry(true);
    world.ReDrawMirrors();
    return;
  }
  if (auto* raster = dynamic_cast<TGLSRaster*>(world.LastSelected)) {
    // Rasters and textures just add to their angle, which is not wrapped here: thirty steps of 15
    // add 450.
    raster->Ang.z += a;
  } else if (auto* net = dynamic_cast<TCoordNet*>(world.LastSelected)) {
    net->RotateNet(a);
  } else if (auto* texture = dynamic_cast<TTexture*>(world.LastSelected)) {
    texture->Ang.z += a;
  } else if (auto* floorGap = dynamic_cast<TFloorGap*>(world.LastSelected)) {
    // Among the objects turned here, this is the only one that depends on the tool.
    if (tool == TSelectionTool::Plain) floorGap->ManualRotate(a);
  } else if (dynamic_cast<TSoundObj*>(world.LastSelected) != nullptr) {
    for (TWorldBasis* obj : std::vector<TWorldBasis*>(world.Selection)) {
      if (std::string(obj->ClassName()) == "TSoundObj") static_cast<TSoundObj*>(obj)->RotateAroundSelf(a);
    }
  }
  // Kinds without a turning case, such as calculation points, come straight to this redraw
  // unchanged.
  world.ReDrawMirrors();
}
