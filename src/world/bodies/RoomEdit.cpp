// Editing a room: joining collinear walls, moving and deleting corners, cutting a wall, the room
// height. Everything an edit frees goes through the world's purge path first.

#include <algorithm>

#include "core/CommonFunctions.h"
#include "core/ObjectLists.h"
#include "noise/model/SoundObj.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/FloorGap.h"
#include "world/bodies/Gap.h"
#include "world/bodies/InteriorSupport.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomFloorWall.h"
#include "world/bodies/RoomWall.h"
#include "world/selection/WorldSelection.h"

namespace {

// Normals of collinear walls agree within this on every axis.
constexpr double kNormalTolerance = 0.001;
// A cut point must lie this close to the wall and this far from its ends.
constexpr double kCutTolerance = 0.001;
// A room keeps at least this many walls.
constexpr std::size_t kMinRoomWalls = 3;

// Takes the wall out of the ring, joining its neighbours.
void UnlinkWall(TRoomWall* wall) {
  if (wall->Prev != nullptr) wall->Prev->Next = wall->Next;
  if (wall->Next != nullptr) wall->Next->Prev = wall->Prev;
}

}  // namespace

void TRoom::Simplify() {
  if (RoomWalls.empty()) return;
  TWorld* world = ParentWorld();
  TRoomWall* first = RoomWalls.front().get();
  TRoomWall* current = first;
  const std::size_t bound = RoomWalls.size();
  for (std::size_t step = 0; step < bound && current != nullptr; ++step) {
    TRoomWall* next = current->Next;
    if (next == nullptr || next == current) break;
    if (!SamePoint3D(current->Normal, next->Normal, kNormalTolerance)) {
      current = next;
      if (current == first) break;
      continue;
    }
    const bool firstAbsorbed = next == first;
    const double length = Distance2D(current->v1->pnt, current->v2->pnt);
    TMyVertex* joint = next->v1;
    current->v2 = next->v2;
    current->Next = next->Next;
    if (next->Next != nullptr) next->Next->Prev = current;
    for (const auto& gap : next->Gaps) {
      TGap* copy = current->MakeGap(gap->GapWidth, gap->GapHeight, gap->XShift + length, gap->ZShift);
      if (copy == nullptr) continue;
      copy->Props.Assign(gap->Props);
      RebindDiagrams(world, gap.get(), copy);
    }
    std::vector<const TWorldBasis*> freed{next, joint};
    next->CollectOwnedObjects(freed);
    PurgeFromWorld(world, freed);
    TakeOutOf(Verts, joint).reset();
    TakeOutOf(RoomWalls, static_cast<const TRoomWall*>(next)).reset();
    if (firstAbsorbed) break;
    current = current->Next;
    if (current == first) break;
  }
  // Walls that have shrunk to a point leave the ring.
  std::vector<const TRoomWall*> empty;
  for (const auto& wall : RoomWalls) {
    if (wall->v1 == wall->v2) empty.push_back(wall.get());
  }
  for (const TRoomWall* wall : empty) {
    UnlinkWall(const_cast<TRoomWall*>(wall));
    std::vector<const TWorldBasis*> freed{wall};
    wall->CollectOwnedObjects(freed);
    PurgeFromWorld(world, freed);
    TakeOutOf(RoomWalls, wall).reset();
  }
  Recalc();
}

bool TRoom::ChangeVertex(TMyVertex* v, const TXYZ& NewCoord) {
  if (!Owns(Verts, v)) return false;
  const TRoomWall* ending = nullptr;
  const TRoomWall* starting = nullptr;
  for (const auto& wall : RoomWalls) {
    if (ending == nullptr && wall->v2 == v) ending = wall.get();
    if (starting == nullptr && wall->v1 == v) starting = wall.get();
  }
  if (ending != nullptr && starting != nullptr) {
    for (const auto& gap : ending->Gaps) {
      if (Distance2D(ending->v1->pnt, NewCoord) < gap->XShift + gap->GapWidth) return false;
    }
    for (const auto& gap : starting->Gaps) {
      if (Distance2D(starting->v2->pnt, NewCoord) < gap->XShift + gap->GapWidth) return false;
    }
  }
  v->pnt.x = NewCoord.x;
  v->pnt.y = NewCoord.y;
  Recalc();
  return true;
}

void TRoom::DeleteVertex(TMyVertex* v) {
  if (RoomWalls.size() == kMinRoomWalls) return;
  auto ending = std::find_if(RoomWalls.begin(), RoomWalls.end(), [v](const auto& w) { return w->v2 == v; });
  if (v == nullptr || ending == RoomWalls.end()) return;
  TRoomWall* W = ending->get();
  TRoomWall* N = W->Next;
  if (N == nullptr || N == W) return;
  TWorld* world = ParentWorld();

  W->v2 = N->v2;
  W->Next = N->Next;
  if (N->Next != nullptr) N->Next->Prev = W;

  // The openings of both walls go, and with them every composite source standing on either wall
  // or on one of those openings, and their insolation diagrams (through the purge).
  std::vector<const TWorldBasis*> freed{N, v};
  N->CollectOwnedObjects(freed);
  W->CollectOwnedObjects(freed);
  DeleteRoomComplexSounds(*this, [&](const TSoundObj& s) {
    return s.ParentRoomWall == W || s.ParentRoomWall == N ||
           std::find(freed.begin(), freed.end(), static_cast<const TWorldBasis*>(s.ParentRWGap)) !=
               freed.end();
  });
  if (world != nullptr && N->Selected) {
    DeleteFromSelection(*world, N);
    DeleteClassFromSelection(*world, "TMyVertex");
    DeleteClassFromSelection(*world, "TGap");
    DeleteClassFromSelection(*world, "TRoomWall");
  }
  PurgeFromWorld(world, freed);
  TakeOutOf(RoomWalls, static_cast<const TRoomWall*>(N)).reset();
  TakeOutOf(Verts, static_cast<const TMyVertex*>(v)).reset();
  while (!W->Gaps.empty()) W->Gaps.pop_back();
  Recalc();
}

TRoomWall* TRoom::CutWallByPoint(const TXYZ& p, TRoomWall* rw) {
  if (rw == nullptr || rw->v1 == nullptr || rw->v2 == nullptr) return nullptr;
  const double off = DistanceToSegment3D(rw->v1->pnt, rw->v2->pnt, p);
  if (off < 0 || off > kCutTolerance) return nullptr;
  if (SamePoint3D(p, rw->v1->pnt, kCutTolerance) || SamePoint3D(p, rw->v2->pnt, kCutTolerance))
    return nullptr;
  TMyVertex* v = AddVertex(p);
  const double d = Distance2D(rw->v1->pnt, p);
  auto cut = std::make_unique<TRoomWall>(this);
  TRoomWall* X = cut.get();
  X->v1 = v;
  X->v2 = rw->v2;
  X->BodyWall = rw->BodyWall;
  X->Props.Assign(rw->Props);
  rw->v2 = v;
  // The new wall joins the ring after the cut one.
  X->Prev = rw;
  X->Next = rw->Next;
  if (rw->Next != nullptr) rw->Next->Prev = X;
  rw->Next = X;
  std::vector<TGap*> cutThrough;
  for (auto it = rw->Gaps.end(); it != rw->Gaps.begin();) {
    --it;
    TGap* gap = it->get();
    if (gap->XShift > d) {
      // Openings beyond the cut move to the new wall, measured from its start.
      gap->XShift -= d;
      gap->RoomWall = X;
      X->Gaps.insert(X->Gaps.begin(), std::move(*it));
      it = rw->Gaps.erase(it);
    } else if (gap->XShift < d && d < gap->XShift + gap->GapWidth) {
      cutThrough.push_back(gap);
    }
  }
  for (TGap* gap : cutThrough) rw->DeleteGap(gap);
  RoomWalls.push_back(std::move(cut));
  ReorderRoomWalls();
  Recalc();
  return X;
}

void TRoom::ChangeRoomHeight(const std::string& StrNewHeight) {
  double newHeight = 0;
  try {
    newHeight = CheckedStrToFloat(StrNewHeight);
  } catch (const EConvertError&) {
    // The number is not taken: the room keeps its value, which its sheet shows.
    return;
  }
  const double dz = newHeight - RoomHeight;
  RoomHeight = newHeight;
  Recalc();
  for (TSoundObj* sound : ComplexSounds) {
    if (sound->ParentRoomFloorWall == RoomUpWall.get()) sound->ShiftSound(TXYZ{0, 0, dz}, true);
  }
  for (const auto& gap : RoomUpWall->Gaps) gap->UpdatePoints();
}

int TRoom::GapsCount() const {
  int count = 0;
  for (const auto& wall : RoomWalls) count += static_cast<int>(wall->Gaps.size());
  return count;
}
