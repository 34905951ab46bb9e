// Composite sources: their radiating surface, the checks of their geometry with the re-binding
// to the rooms their points lie in, and moving them along or away from their element.

#include <exception>
#include <string>

#include "core/CommonFunctions.h"
#include "core/NumberText.h"
#include "core/ObjectLists.h"
#include "core/PointLists.h"
#include "core/Predicates.h"
#include "core/VectorMath.h"
#include "noise/model/ComplexSurfaces.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundObj.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/FloorGap.h"
#include "world/bodies/Gap.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/PolygonBody.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomFloorWall.h"
#include "world/bodies/RoomWall.h"
#include "world/queries/WorldQueries.h"

namespace {

// Computes the radiating surface of a composite source, checks its points against rooms and
// building elements, and moves it. The pair ParentRoom and ComplexRoom steers nearly everything:
// when they are equal, noise enters that room from outdoors and ComplexPoint lies outside;
// otherwise ComplexPoint lies in ParentRoom and the source stands in ComplexRoom, or outdoors when
// that is null. Moves and the full check re-bind the source when its point leaves ComplexRoom,
// keeping the room's InSounds list in step with the pointer. The light check re-binds nothing and
// only decides whether the source stays enabled.
TAXYZ ClosedCorners(const auto& corners) {
  TAXYZ poly(corners.begin(), corners.end());
  // Repeating the first corner closes the ring, so four corners give five points. An empty list
  // stays empty, since front() needs an element.
  if (!poly.empty()) poly.push_back(poly.front());
  return poly;
}

// The room found is ignored, so a true result alone does not mean that the point is inside a wall
// or slab. Callers that need that meaning ask for the room first and come here only when there is
// none.
bool InsideABody(const TWorld& world, const TXYZ& p) {
  TBody* body = nullptr;
  TFloor* floor = nullptr;
  TRoom* room = nullptr;
  TWorldQueries(world).FindObjectsOfPoint(p, body, floor, room);
  return body != nullptr;
}

}  // namespace

TXYZ TSoundObj::PointOffElement() const {
  return PointAlongDirection(ParentPoint, ParentNormal, ParentDeltaShift);
}

TXYZ TSoundObj::ComplexSourcePoint() const {
  // A channel is placed by its own vertex. For other sources the point is derived from the
  // element, so it follows ParentPoint, ParentNormal and ParentDeltaShift even if the vertex
  // differs.
  if (const TMyVertex* v = PointGeometry(); v != nullptr && isSoundChannel) return v->pnt;
  return PointOffElement();
}

void TSoundObj::GetComplexSurface() {
  if (!isComplexSound || isSoundChannel) return;
  ComplexSurface = 0;
  if (ParentRoomFloorWall != nullptr) {
    const bool full = ParentRoomFloorWall->Props.SoundProps.UseFullIsolation;
    // Full isolation makes the whole slab radiate even when the source is bound to a gap;
    // otherwise the gap alone counts.
    if (full || ParentFloorGap == nullptr) {
      // Between two different rooms only the part of the slab common to both perimeters radiates.
      // For one room, or with open air on the other side, the whole slab does.
      if (ComplexRoom != nullptr && ComplexRoom != ParentRoom) {
        TAXYZ poly;
        double area = 0;
        if (!SlabsOverlapSurface(ParentRoom->Perimeter, ParentRoom->RoomSurface, ComplexRoom->Perimeter,
                                 ComplexRoom->RoomSurface, ParentPoint.z, poly, area))
          return;
        ComplexSurfacePoly = poly;
        ComplexSurface = area;
      } else {
        ComplexSurface = ParentRoomFloorWall->GetSurface();
        ComplexSurfacePoly = ParentRoom->Perimeter;
        // The perimeter is brought to the height of ParentPoint, so that the outline lies at the
        // source's element.
        SetPointsZ(ComplexSurfacePoly, ParentPoint.z);
      }
    } else {
      ComplexSurface = ParentFloorGap->GapSurface();
      ComplexSurfacePoly = ClosedCorners(ParentFloorGap->OutPoints);
    }
    return;
  }
  // A source that has lost its element has no surface to measure.
  if (ParentRoomWall == nullptr || ParentRoom == nullptr) {
    // With the area already zeroed, the emptied outline makes ChangePointToSurface report a
    // failure instead of building a body.
    ComplexSurfacePoly.clear();
    return;
  }
  if (!ParentRoomWall->Props.SoundProps.UseFullIsolation && ParentRWGap != nullptr) {
    ComplexSurface = ParentRWGap->GapSurface();
    ComplexSurfacePoly = ClosedCorners(ParentRWGap->OutPoints);
    return;
  }
  const TXYZ& v1 = ParentRoomWall->v1->pnt;
  const TXYZ& v2 = ParentRoomWall->v2->pnt;
  double area = 0;
  TAXYZ poly;
  if (ComplexRoom != nullptr && ComplexRoom != ParentRoom) {
    const TXYZ P = PointOffElement();
    // The wall of the other room that faces the source is the first one crossed in plan by the
    // line from ComplexPoint to the source point. The search stops there, even if the overlap
    // turns out to be zero.
    for (const auto& wall : ComplexRoom->RoomWalls) {
      TXYZ crossing;
      if (!SegmentsIntersection2D(wall->v1->pnt, wall->v2->pnt, ComplexPoint, P, crossing)) continue;
      area = WallsOverlapSurface(v1, v2, ParentRoom->Centroid.z, ParentRoom->RoomHeight, wall->v1->pnt,
                                 wall->v2->pnt, ComplexRoom->Centroid.z, ComplexRoom->RoomHeight, poly);
      break;
    }
  }
  // Zero means that there is no second room, that no wall was crossed or that the walls do not
  // overlap. In each case the whole parent wall is taken.
  if (area == 0) {
    area = ParentRoomWall->GetSurface();
    poly = WholeWallSurface(v1, v2, ParentNormal, ParentRoomWall->Props.Width, ParentRoom->RoomHeight);
  }
  ComplexSurface = area;
  ComplexSurfacePoly = poly;
}

std::string TSoundObj::ChangePointToSurface() {
  if (!isComplexSound || isSoundChannel || ParentWorld == nullptr) return {};
  GetComplexSurface();
  if (ComplexSurfacePoly.empty()) return "Не удалось вычислить площадь источника!";
  TPolygonBody* area = ParentWorld->AddPolygonBody(ComplexSurfacePoly, kPolygonSoundSurface, ParentNormal);
  if (area == nullptr) return "Не удалось создать геометрию источника!";
  // The old point geometry is dropped only once the new body exists, so both failures above leave
  // the source's geometry as it was.
  ClearGeometry();
  area->Height = ParentDeltaShift;
  Geometry = area;
  GeomTip = kSoundArea;
  ParentWorld->ReBuildMirrors();
  return {};
}

// Returns the reason why the source does not fit its element, or an empty string when it fits.
// ParentRoom must not be null; both callers return before this call if it is. A slab is tested
// first, then a wall gap, then the wall itself.
std::string TSoundObj::ElementCheck(const TXYZ& P) const {
  const double z = P.z;
  const double floorLevel = ParentRoom->Centroid.z;
  const double height = ParentRoom->RoomHeight;
  const bool sameRoom = ComplexRoom == ParentRoom;
  if (ParentRoomFloorWall != nullptr) {
    const double width = ParentRoomFloorWall->Props.Width;
    if (ParentRoomFloorWall->isFloor) {
      // Compared by identity: the slab must still be the one the room owns now.
      if (ParentRoomFloorWall != ParentRoom->RoomFloorWall.get())
        return "Не обнаружена преграда (пол помещения)";
      if (sameRoom) return floorLevel > z ? "Источник ниже пола помещения" : "";
      // The source must be clear of the slab's thickness. With the floor at 3 and a width of 0.3,
      // a source on the far side at 2.8 is rejected and one at 2.6 passes; in the same room it
      // only has to be no lower than 3.
      return z > floorLevel - width ? "Источник в перекрытии" : "";
    }
    if (ParentRoomFloorWall != ParentRoom->RoomUpWall.get())
      return "Не обнаружена преграда (потолок помещения)";
    if (sameRoom) return z > floorLevel + height ? "Источник выше помещения" : "";
    // The same rule upwards: floor at 3, height 2.7 and width 0.3 put the far face at 6, so 5.8 is
    // rejected and 6.2 passes.
    return floorLevel + width + height > z ? "Источник в перекрытии" : "";
  }
  if (ParentRWGap != nullptr) {
    TXYZ crossing;
    const auto& corners = ParentRWGap->Points;
    // The crossing is found in plan only, so the height is compared separately with the opening's
    // bottom and top.
    const bool crosses = SegmentsIntersection2D(P, ComplexPoint, corners[0], corners[1], crossing);
    if (!crosses || z < corners[0].z || z > corners[0].z + ParentRWGap->GapHeight)
      return "Линия источника не пересекает проём.";
    return "";
  }
  if (ParentRoomWall != nullptr) {
    TXYZ crossing;
    if (!SegmentsIntersection2D(P, ComplexPoint, ParentRoomWall->v1->pnt, ParentRoomWall->v2->pnt, crossing))
      return "Не обнаружена преграда (стена помещения)";
    if (z > floorLevel + height || z < floorLevel) return "Комплексный источник внутри родительской комнаты";
  }
  return "";
}

// ComplexRoom must not be null on entry. The source leaves the old room's list before the pointer
// is overwritten, as the old room could not be reached afterwards. A point in no room but within a
// body disables the source; in open air it just stays without a room.
void TSoundObj::MoveIntoComplexRoomAt(const TXYZ& P) {
  ListRemoveAll(ComplexRoom->InSounds, this);
  ComplexRoom = TWorldQueries(*ParentWorld).RoomOfPoint(P);
  if (ComplexRoom != nullptr) {
    ListAddUnique(ComplexRoom->InSounds, this);
  } else if (InsideABody(*ParentWorld, P)) {
    Disabled = true;
  }
}

// Full check, which may also repair the room links. The result goes to BadGeometry and
// BadGeometryReason, cleared first so that an earlier failure does not linger.
void TSoundObj::RecalcComplexSoundGeometry() {
  BadGeometry = false;
  BadGeometryReason.clear();
  if (!isComplexSound) return;
  const auto fail = [this](const std::string& reason) {
    BadGeometry = true;
    BadGeometryReason = reason;
  };
  if (ParentRoom == nullptr) return fail("потеряно родительское помещение");
  const TXYZ P = ComplexSourcePoint();
  if (ComplexRoom == ParentRoom) {
    // Here the noise comes from outdoors, so ComplexPoint may not lie in any body.
    if (InsideABody(*ParentWorld, ComplexPoint))
      return fail("Комплексная точка источника попала внутрь другого здания.");
    if (!ParentRoom->PointInRoom(P, false, 0)) {
      // Only a channel may move to another room here, because other sources are tied to an element
      // of ParentRoom. Both room pointers are set to the room found, which keeps them equal and
      // the source an incoming one.
      TRoom* found = isSoundChannel ? TWorldQueries(*ParentWorld).RoomOfPoint(P) : nullptr;
      if (found == nullptr) return fail("Точка внешнего комплексного источника находится вне помещения.");
      ListRemoveAll(ParentRoom->AirComplexSounds, this);
      ParentRoom = found;
      ComplexRoom = found;
      ListAddUnique(found->AirComplexSounds, this);
    }
  } else {
    if (!ParentRoom->PointInRoom(ComplexPoint, false, 0))
      return fail("Комплексная точка источника находится вне помещения.");
    if (ComplexRoom == nullptr) {
      TBody* body = nullptr;
      TFloor* floor = nullptr;
      TRoom* room = nullptr;
      TWorldQueries(*ParentWorld).FindObjectsOfPoint(P, body, floor, room);
      if (room != nullptr) {
        ComplexRoom = room;
        ListAddUnique(room->InSounds, this);
      } else if (body != nullptr) {
        // There is no return here, so the element check still runs, and a reason from it replaces
        // this one.
        fail("Источник в перекрытии");
      }
    } else if (!ComplexRoom->PointInRoom(P, false, 0)) {
      MoveIntoComplexRoomAt(P);
    }
  }
  if (isSoundChannel) return;
  const std::string reason = ElementCheck(P);
  if (!reason.empty()) fail(reason);
}

void TSoundObj::CheckComplexSoundParentsLite() {
  if (!isComplexSound) return;
  const bool wasDisabled = Disabled;
  // Disabled is set in advance, so every early return below leaves the source off. Only a full
  // pass restores the former value, and a source that was already disabled stays so.
  Disabled = true;
  if (ParentRoom == nullptr) return;
  const TMyVertex* vertex = PointGeometry();
  // Unlike ComplexSourcePoint, this takes the actual vertex of any point source, not just of a
  // channel.
  const TXYZ P = vertex != nullptr ? vertex->pnt : PointOffElement();
  if (ComplexRoom != nullptr && !ComplexRoom->PointInRoom(P, false, 0)) return;
  if (ComplexRoom != nullptr && ComplexRoom != ParentRoom &&
      !ParentRoom->PointInRoom(ComplexPoint, false, 0))
    return;
  if (!isSoundChannel && !ElementCheck(P).empty()) return;
  Disabled = wasDisabled;
}

void TSoundObj::OnShiftComplexSound(const std::string& val) {
  if (!isComplexSound) return;
  const double d = CheckedStrToFloat(val);
  Disabled = false;
  if (d <= 0) return;
  // Measured from ParentPoint and not from the present position, so repeated shifts do not add up.
  const TXYZ P = PointAlongDirection(ParentPoint, ParentNormal, d);
  if (ComplexRoom == nullptr) {
    TBody* body = nullptr;
    TFloor* floor = nullptr;
    TRoom* room = nullptr;
    TWorldQueries(*ParentWorld).FindObjectsOfPoint(P, body, floor, room);
    if (room != nullptr) {
      ComplexRoom = room;
      ListAddUnique(room->InSounds, this);
    } else if (body != nullptr) {
      Visible = false;
    }
  } else if (!ComplexRoom->PointInRoom(P, false, 0)) {
    MoveIntoComplexRoomAt(P);
  }
  if (TMyVertex* vertex = PointGeometry()) {
    vertex->pnt = P;
    ParentDeltaShift = d;
  } else if (AreaGeometry() != nullptr) {
    ParentDeltaShift = d;
  }
}

void TSoundObj::OnShiftComplexMicrof(const std::string& val) {
  if (!isComplexSound) return;
  const double d = CheckedStrToFloat(val);
  double w = 0;
  if (ParentRoomWall != nullptr) {
    w = ParentRoomWall->Props.Width;
  } else if (ParentRoomFloorWall != nullptr) {
    w = ParentRoomFloorWall->Props.Width;
  }
  if (d <= 0) return;
  // The element's width is added to the distance: d = 1 with a width of 0.5 puts the point 1.5
  // from ParentPoint, against Direction.
  const TXYZ Q = PointAlongDirection(ParentPoint, Direction, -(d + w));
  // Unless the noise comes from outdoors, the point must stay inside ParentRoom; otherwise nothing
  // changes.
  if (ComplexRoom != ParentRoom && (ParentRoom == nullptr || !ParentRoom->PointInRoom(Q, false, 0))) return;
  if (ComplexMicrof != nullptr) ComplexMicrof->Coord = Q;
  ComplexPoint = Q;
}

void TSoundObj::RebindAfterSlide(const TXYZ& C) {
  // Needed only when the source ends up in open air: the face and wall are looked up again on the
  // line from ComplexPoint to the vertex, and the height above ground is measured anew. Without a
  // hit the old face and wall remain.
  const auto renewFaceAndHeight = [this, &C] {
    TBody* building = ParentRoom != nullptr && ParentRoom->ParentFloor != nullptr
                          ? ParentRoom->ParentFloor->ParentBody
                          : nullptr;
    const TMyVertex* vertex = PointGeometry();
    if (building != nullptr && vertex != nullptr) {
      TXYZ hit;
      TFace* face = nullptr;
      TWall* wall = nullptr;
      if (building->HasBackIntersect(ComplexPoint, vertex->pnt, hit, face, wall)) {
        ParentFace = face;
        ParentWall = wall;
      }
    }
    Get_HeightToGround(C);
  };
  if (ComplexRoom != nullptr) {
    if (ComplexRoom->PointInRoom(C, false, 0)) return;
    ListRemoveAll(ComplexRoom->InSounds, this);
    ComplexRoom = TWorldQueries(*ParentWorld).RoomOfPoint(C);
    if (ComplexRoom != nullptr) {
      ListAddUnique(ComplexRoom->InSounds, this);
      return;
    }
    if (InsideABody(*ParentWorld, C)) {
      Disabled = true;
    } else {
      renewFaceAndHeight();
    }
    return;
  }
  TBody* body = nullptr;
  TFloor* floor = nullptr;
  TRoom* room = nullptr;
  TWorldQueries(*ParentWorld).FindObjectsOfPoint(C, body, floor, room);
  if (room != nullptr) {
    ComplexRoom = room;
    ListAddUnique(room->InSounds, this);
  } else if (body != nullptr) {
    Disabled = true;
  } else {
    renewFaceAndHeight();
  }
}

// Moves a point source over its element. On a slab dx and dy are plan offsets; on a wall or wall
// gap dx runs along it and dy is vertical. The vertex, ComplexPoint and ParentPoint get the same
// offset, which preserves their relative position. Sources in a floor gap do not slide.
void TSoundObj::SlideComplexSound(double dx, double dy) {
  TMyVertex* vertex = PointGeometry();
  if (!isComplexSound || vertex == nullptr || ParentFloorGap != nullptr || ParentWorld == nullptr) return;
  const auto followMicrof = [this] {
    if (ComplexMicrof != nullptr) ComplexMicrof->Coord = ComplexPoint;
  };
  if (ParentRoomFloorWall != nullptr) {
    const TXYZ shift = MakeXYZ(dx, dy, 0);
    const TXYZ movedVertex = AddXYZ(vertex->pnt, shift);
    const TXYZ movedComplex = AddXYZ(ComplexPoint, shift);
    if (ParentRoom != nullptr && ParentRoom->PointInRoom2D(movedComplex, false)) {
      vertex->pnt = movedVertex;
      ComplexPoint = movedComplex;
      if (ComplexMicrof != nullptr) ComplexMicrof->Coord = AddXYZ(ComplexMicrof->Coord, shift);
      ParentPoint = AddXYZ(ParentPoint, shift);
    }
    RebindAfterSlide(movedVertex);
    return;
  }
  // Along a window, door or wall: u runs from its second end to its first.
  TXYZ a, b;
  double length = 0;
  double bottom = 0;
  double top = 0;
  bool plan = false;
  if (ParentRWGap != nullptr) {
    a = ParentRWGap->Points[0];
    b = ParentRWGap->Points[1];
    length = Distance3D(a, b);
    bottom = ParentRWGap->Points[0].z;
    top = ParentRWGap->Points[2].z;
  } else if (ParentRoomWall != nullptr && ParentRoom != nullptr) {
    a = ParentRoomWall->v1->pnt;
    b = ParentRoomWall->v2->pnt;
    length = Distance2D(a, b);
    bottom = a.z;
    top = a.z + ParentRoom->RoomHeight;
    plan = true;
  } else {
    return;
  }
  TXYZ u = SubtractXYZ(a, b);
  NormalizeVector(u);
  // Projecting the vertex onto the element's line removes its offset from the wall, so only the
  // position along the wall is compared with the length.
  const TXYZ foot = ProjectPointToLine3D(b, a, vertex->pnt);
  const TXYZ target = PointAlongDirection(foot, u, dx);
  // The distance is taken from the end being left behind. With a length of 4 and the foot 3 from
  // b, dx = 0.5 gives 3.5 and is allowed, while dx = 1 gives 4 and is refused.
  const TXYZ& farEnd = dx > 0 ? b : a;
  const double reach = plan ? Distance2D(target, farEnd) : Distance3D(target, farEnd);
  if (dx != 0 && reach < length) {
    const TXYZ along = MakeXYZ(u.x * dx, u.y * dx, u.z * dx);
    vertex->pnt = AddXYZ(vertex->pnt, along);
    ComplexPoint = AddXYZ(ComplexPoint, along);
    ParentPoint = AddXYZ(ParentPoint, along);
    followMicrof();
  }
  const TXYZ afterSlide = vertex->pnt;
  const double z = vertex->pnt.z + dy;
  // The vertical part is judged on its own, so it can apply when the slide along the wall was
  // refused, and the reverse. The bounds are strict: between 0 and 3, a source at 2.5 may rise by
  // 0.4 but not by 0.5.
  if (z > bottom && z < top) {
    vertex->pnt.z += dy;
    ComplexPoint.z += dy;
    ParentPoint.z += dy;
    followMicrof();
  }
  RebindAfterSlide(afterSlide);
}
