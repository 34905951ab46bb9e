// Copying a body within its world and exporting it into another, from its geometry snapshot:
// the copy gets its own mesh, walls and storeys and, as the command's answers say, copies of the
// sources and points bound to it, of the sources in its rooms and of its child bodies. A failure on the way
// takes everything the call added back out of the target world before the error goes on.

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/CommonFunctions.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "world/Architect.h"
#include "world/ArchitectCopies.h"
#include "world/bodies/Body.h"
#include "world/bodies/BodyGeometry.h"
#include "world/bodies/Floor.h"
#include "world/bodies/FloorGap.h"
#include "world/bodies/Gap.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomFloorWall.h"
#include "world/bodies/RoomWall.h"

namespace {

// Dereferencing and taking the address again lets one search serve lists of plain pointers and of
// unique_ptr alike. An item that is not in the list gives -1.
template <typename T, typename Owned>
int PositionOf(const std::vector<Owned>& list, const T* item) {
  const auto it = std::find_if(list.begin(), list.end(), [item](const auto& p) { return &*p == item; });
  return it == list.end() ? -1 : static_cast<int>(std::distance(list.begin(), it));
}

// Partner of PositionOf: the pair carries a reference from the copied body to the copy by
// position, so both lists must have the same order. A failed search arrives here as -1 and throws,
// which ends the copying and leads to Undo.
template <typename Owned>
auto* At(const std::vector<Owned>& list, int position) {
  if (position < 0 || position >= static_cast<int>(list.size())) throw std::out_of_range("copied position");
  return &*list[static_cast<std::size_t>(position)];
}

// What a source is to the copied body.
enum class TSourceRole { Bound, Room, Composite };

}  // namespace

// One call of CopyBody or ExportBody: the target world, how names are made, and everything added
// to the target so far.
class TBodyCopier {
 public:
  // The extent, the Saved flag and the sound index are read here for Undo, so the copier must be
  // built before anything is added to the target.
  TBodyCopier(TWorld& source, TWorld& target, bool exporting)
      : source_(source), target_(target), exporting_(exporting), extent_(target.Extent()),
        saved_(target.Saved), soundIndex_(target.SoundCommander->MaxSndIndex) {}

  // Calls itself for child bodies through CopyChildren, so one copier records the whole tree and
  // one Undo takes all of it back.
  TBody* CopyBody(TBody& copied, bool withBodies, bool withSounds);
  // Takes every object the call added out of the target world, which ends as it was.
  void Undo();

 private:
  TBody& CopyMesh(TBody& copied);
  void CopyStoreys(TBody& copied, TBody& copy);
  // place sets the source's links before the commander files it (into its room's lists).
  TSoundObj* CopySound(const TSoundObj& src, TBody& copied, TBody& copy, TSourceRole role,
                       const std::function<void(TSoundObj&)>& place);
  TWorldBasis* CopyGeometry(const TSoundObj& src, TSoundObj& sound, TBody& copy, TSourceRole role);
  void CopyBoundObjects(TBody& copied, TBody& copy, bool withSounds);
  void CopyRoomSources(TBody& copied, TBody& copy);
  void CopyCompositeSources(TBody& copied, TBody& copy);
  void LinkCompositeCopy(const TSoundObj& src, const TRoom& room, TBody& copied, TBody& copy, TRoom& mine,
                         TSoundObj& s) const;
  void CopyChildren(TBody& copied, TBody& copy, bool withBodies, bool withSounds);
  TRoom* CorrespondingRoom(const TBody& copied, TBody& copy, const TRoom* room) const;

  // The same world as target_ when copying within a world, so lists read from it may be those the
  // copies are being added to.
  TWorld& source_;
  TWorld& target_;
  bool exporting_;
  TWorld::TExtent extent_;
  bool saved_;
  int soundIndex_;
  // Filled in order of creation, a parent before its children; Undo walks it backwards. The
  // pointers do not own: the bodies belong to the target world.
  std::vector<TBody*> bodies_;
  std::vector<TSoundObj*> sounds_;
  std::vector<TMicrofObj*> microfs_;
};

// Builds the whole body, storeys included, before the world sees it. A failure up to that point
// simply frees it with its unique_ptr, and it enters bodies_ once AddBody has returned.
TBody& TBodyCopier::CopyMesh(TBody& copied) {
  auto body = std::make_unique<TBody>(copied.BodyTip);
  body->ParentWorld = &target_;
  body->RestoreBodyGeometry(copied.MakeBodyGeometry(), true);
  // The upper and lower edge lists hold pointers into the copied body's mesh, so they are refilled
  // with the copy's own edges at the same positions in Edges. This needs the restored mesh to keep
  // the edge order. Without lower edges, whatever the restoring produced stays.
  if (!copied.DownPLEdges.empty()) {
    body->UpPLEdges.clear();
    body->DownPLEdges.clear();
    for (const TEdge* e : copied.UpPLEdges) {
      TEdge* mine = At(body->Edges, PositionOf(copied.Edges, e));
      mine->PLBtip = 2;
      body->UpPLEdges.push_back(mine);
    }
    for (const TEdge* e : copied.DownPLEdges) {
      TEdge* mine = At(body->Edges, PositionOf(copied.Edges, e));
      mine->PLBtip = 1;
      body->DownPLEdges.push_back(mine);
    }
    // Works from the lists just refilled, so it has to follow both loops.
    body->RebuildDownVertsFromCrossEdges();
  }
  CopyStoreys(copied, *body);
  body->Name = exporting_ ? "exp_" + copied.Name : copied.Name + " (копия)";
  // Passing true makes the target's extent grow to hold the copy; Undo puts the old extent back.
  TBody* added = target_.AddBody(std::move(body), true);
  bodies_.push_back(added);
  target_.AddBodyToScenes(added);
  return *added;
}

// Goes through the storeys in list order, which is from the bottom up, since each new one takes
// the last one made as its DownFloor. Equal order is also what lets CorrespondingRoom find rooms
// by position.
void TBodyCopier::CopyStoreys(TBody& copied, TBody& copy) {
  for (const auto& storey : copied.Floors) {
    auto floor = std::make_unique<TFloor>(&copy);
    TFloor* made = floor.get();
    made->Name = storey->Name;
    made->FloorBaseZ = storey->FloorBaseZ;
    made->FloorHeight = storey->FloorHeight;
    made->FloorBaseDz = storey->FloorBaseDz;
    // The two neighbours are linked both ways. The first storey has nothing below it and keeps its
    // DownFloor untouched.
    if (!copy.Floors.empty()) {
      made->DownFloor = copy.Floors.back().get();
      made->DownFloor->UpFloor = made;
    }
    // Listed and linked first, so the storey already stands in its place in the copy when its
    // geometry is restored.
    copy.Floors.push_back(std::move(floor));
    // The snapshot of a storey that stands rebuilds as it stands: its openings fit their walls.
    made->RestoreFloorGeometry(storey->MakeFloorGeometry());
  }
}

// The room of the copy at the storey and room position of the copied body's room.
TRoom* TBodyCopier::CorrespondingRoom(const TBody& copied, TBody& copy, const TRoom* room) const {
  // Null stays null. The second room of the third storey gives storey 2 and room position 1. A
  // room whose storey is not in the copied body gives -1, and At throws.
  if (room == nullptr) return nullptr;
  const int storey = PositionOf(copied.Floors, room->ParentFloor);
  TFloor* floor = At(copy.Floors, storey);
  return At(floor->Rooms, PositionOf(room->ParentFloor->Rooms, room));
}

// Makes the target's own point, polyline or polygon for a copied source and returns it as the
// source's geometry. Null means that the source had none or is of a kind without a case here.
TWorldBasis* TBodyCopier::CopyGeometry(const TSoundObj& src, TSoundObj& sound, TBody& copy, TSourceRole role) {
  // Bound sources tie their geometry to the copy in both directions, through ParentBody and the
  // body's linked list. Room and composite sources do so on export alone; within a world their
  // geometry stays without a parent body.
  const bool ownedByBody = role == TSourceRole::Bound || exporting_;
  switch (src.GeomTip) {
    case kSoundPoint:
      if (const TMyVertex* point = src.PointGeometry()) return sound.SetPointGeometry(point->pnt);
      return nullptr;
    case kSoundLine: {
      const TPolyLineBody* line = src.LineGeometry();
      if (line == nullptr) return nullptr;
      auto object = std::make_unique<TPolyLineBody>();
      object->ParentWorld = &target_;
      // The original polyline kind survives for room and composite sources copied within the
      // world; in the other cases the line becomes a road.
      object->PLBodyTip = role != TSourceRole::Bound && !exporting_ ? line->PLBodyTip : kPolyLineRoad;
      if (ownedByBody) object->ParentBody = &copy;
      object->Gabarit = line->Gabarit;
      object->RestoreBodyGeometry(line->MakeBodyGeometry());
      target_.WPolyLineBodyes.push_back(std::move(object));
      TPolyLineBody* added = target_.WPolyLineBodyes.back().get();
      // The object is updated after it has entered the world's list, through the pointer taken
      // from there, because the unique_ptr has been moved from.
      added->UpdateGeometry();
      if (ownedByBody) copy.LinkedPLBodyes.push_back(added);
      return added;
    }
    case kSoundArea: {
      const TPolygonBody* area = src.AreaGeometry();
      if (area == nullptr) return nullptr;
      auto object = std::make_unique<TPolygonBody>();
      object->ParentWorld = &target_;
      object->PLGBodyTip = kPolygonSoundSurface;
      if (ownedByBody) object->ParentBody = &copy;
      // A snapshot of a mesh names only the mesh's own vertices: it is never refused.
      object->RestoreBodyGeometry(area->MakeBodyGeometry());
      target_.WPolygonBodyes.push_back(std::move(object));
      TPolygonBody* added = target_.WPolygonBodyes.back().get();
      added->UpdateGeometry();
      if (ownedByBody) copy.LinkedPLGBodyes.push_back(added);
      return added;
    }
    default:
      return nullptr;
  }
}

// Shared by all three roles: the common properties and ParentBody are set here, and place adds
// what differs. The returned source is owned by the target's commander and recorded in sounds_.
TSoundObj* TBodyCopier::CopySound(const TSoundObj& src, TBody& copied, TBody& copy, TSourceRole role,
                                  const std::function<void(TSoundObj&)>& place) {
  auto sound = std::make_unique<TSoundObj>(&target_);
  sound->Assign(&src, false);
  sound->Name = exporting_ ? "exp_" + src.Name : src.Name + " копия";
  sound->GeomTip = src.GeomTip;
  // These two may still refer to the original's surroundings only as values; the links to body,
  // room and face are set separately to the copy's own objects.
  sound->ParentPoint = src.ParentPoint;
  sound->ParentNormal = src.ParentNormal;
  sound->ParentDeltaShift = src.ParentDeltaShift;
  sound->Direction = src.Direction;
  sound->ParentBody = &copy;
  place(*sound);
  // Listed before its geometry is made, so that it goes again with everything else on a failure.
  TSoundObj* added = target_.SoundCommander->AddSoundToList(std::move(sound));
  sounds_.push_back(added);
  added->Geometry = CopyGeometry(src, *added, copy, role);
  // Faces are matched by position too, so the copy's mesh must already be complete, with its faces
  // in the original order.
  if (src.ParentFace != nullptr) added->ParentFace = At(copy.Faces, PositionOf(copied.Faces, src.ParentFace));
  target_.AddSoundToScenes(added);
  return added;
}

// An empty text means there is nothing to ask. A body that has calculation points but no sources
// gets the question when copied and not when exported, because CopyBoundObjects leaves points out
// of an export.
TLinkedCopyQuestions LinkedCopyQuestions(const TBody& body, bool exporting) {
  TLinkedCopyQuestions questions;
  const bool points = !exporting && !body.LinkedMicrofs.empty();
  if (!body.LinkedSounds.empty() || points) {
    questions.Sounds = "Скопировать связанные c объектом \"" + body.Name +
                       (exporting ? "\" источники шума?" : "\" источники шума и расчётные точки?");
  }
  if (!body.ChildBodyes.empty())
    questions.Bodies = "Скопировать связанные с объектом \"" + body.Name + "\" тела?";
  return questions;
}

void TBodyCopier::CopyBoundObjects(TBody& copied, TBody& copy, bool withSounds) {
  if (!withSounds) return;
  // Loops over a copy of the list, so changes to the list while sources are being filed cannot
  // upset the iteration.
  for (TSoundObj* src : std::vector<TSoundObj*>(copied.LinkedSounds)) {
    const bool road = src->InitialData.SoundTip == kSoundTipTransport;
    // Sources that do not keep to the body are left behind, except transport sources on export.
    // Those go along and, like the rest, keep to the body in the copy.
    if (!src->KeepParentBody && !(exporting_ && road)) continue;
    TSoundObj* sound = CopySound(*src, copied, copy, TSourceRole::Bound,
                                 [](TSoundObj& s) { s.KeepParentBody = true; });
    copy.LinkedSounds.push_back(sound);
  }
  if (exporting_) return;
  for (TMicrofObj* src : std::vector<TMicrofObj*>(copied.LinkedMicrofs)) {
    if (!src->KeepParentBody) continue;
    auto microf = std::make_unique<TMicrofObj>(&target_);
    microf->Assign(*src, true);
    microf->Name = src->Name + " копия";
    microf->ParentBody = &copy;
    TMicrofObj* added = target_.SoundCommander->AddMicrofToList(std::move(microf));
    microfs_.push_back(added);
    // Called after ParentBody has been set to the copy, so that it works with the new parent and
    // not the original's.
    added->OnChangeParentDeltaShift();
    copy.LinkedMicrofs.push_back(added);
    target_.AddMicrofToScenes(added);
  }
}

// Runs whatever the answer about linked sources was: sources standing in the body's rooms belong
// to its storeys. They are found through the source world's list of rooms with sounds, filtered to
// this body.
void TBodyCopier::CopyRoomSources(TBody& copied, TBody& copy) {
  if (copied.Floors.empty()) return;
  // The list is copied because, within one world, the same commander is receiving new sources
  // during the loop.
  for (TRoom* room : std::vector<TRoom*>(source_.SoundCommander->SoundRooms)) {
    if (room->ParentFloor == nullptr || room->ParentFloor->ParentBody != &copied) continue;
    TRoom* mine = CorrespondingRoom(copied, copy, room);
    for (TSoundObj* src : std::vector<TSoundObj*>(room->Sounds)) {
      // The commander files the copy into its room's Sounds.
      CopySound(*src, copied, copy, TSourceRole::Room, [mine](TSoundObj& s) {
        s.KeepParentBody = false;
        s.ParentRoom = mine;
        s.ParentFloor = mine->ParentFloor;
      });
    }
  }
}

// Sources computed for a room's walls, slabs and openings, and those in its AirComplexSounds, are
// gone through room by room. Both kinds share the room and storey links set in copyComposite; the
// links argument adds the rest before the source is filed.
void TBodyCopier::CopyCompositeSources(TBody& copied, TBody& copy) {
  for (const auto& storey : copied.Floors) {
    for (const auto& room : storey->Rooms) {
      TRoom* mine = CorrespondingRoom(copied, copy, room.get());
      const auto copyComposite = [&](const TSoundObj& src, const std::function<void(TSoundObj&)>& links) {
        CopySound(src, copied, copy, TSourceRole::Composite, [&](TSoundObj& s) {
          s.KeepParentBody = false;
          s.ParentRoom = mine;
          s.ParentFloor = mine->ParentFloor;
          s.ComplexPoint = src.ComplexPoint;
          links(s);
        });
        target_.Saved = false;
      };
      for (TSoundObj* src : std::vector<TSoundObj*>(room->ComplexSounds)) {
        copyComposite(*src, [&](TSoundObj& s) { LinkCompositeCopy(*src, *room, copied, copy, *mine, s); });
      }
      for (TSoundObj* src : std::vector<TSoundObj*>(room->AirComplexSounds)) {
        // These take the copy's room itself as their ComplexRoom and need no wall or slab.
        copyComposite(*src, [mine](TSoundObj& s) { s.ComplexRoom = mine; });
      }
    }
  }
}

// The composite source's room, wall, slab and opening in the copy, by their positions.
void TBodyCopier::LinkCompositeCopy(const TSoundObj& src, const TRoom& room, TBody& copied, TBody& copy, TRoom& mine,
                                    TSoundObj& s) const {
  // ComplexRoom may differ from the room being walked, so it is looked up on its own. It has to
  // lie in the copied body, otherwise the lookup throws.
  s.ComplexRoom = CorrespondingRoom(copied, copy, src.ComplexRoom);
  if (src.ParentRoomWall != nullptr) {
    TRoomWall* wall = At(mine.RoomWalls, PositionOf(room.RoomWalls, src.ParentRoomWall));
    s.ParentRoomWall = wall;
    // An opening is searched for in the wall that holds it, so it is resolved after the wall: the
    // third gap of a wall becomes the third gap of the matching wall.
    if (src.ParentRWGap != nullptr)
      s.ParentRWGap = At(wall->Gaps, PositionOf(src.ParentRoomWall->Gaps, src.ParentRWGap));
  }
  if (src.ParentRoomFloorWall != nullptr) {
    // A room has one slab below and one above, so isFloor picks the match instead of a position.
    // If the copy's room lacks that slab, this throws just as At does.
    TRoomFloorWall* slab = src.ParentRoomFloorWall->isFloor ? mine.RoomFloorWall.get() : mine.RoomUpWall.get();
    if (slab == nullptr) throw std::out_of_range("copied slab");
    s.ParentRoomFloorWall = slab;
    if (src.ParentFloorGap != nullptr)
      s.ParentFloorGap = At(slab->Gaps, PositionOf(src.ParentRoomFloorWall->Gaps, src.ParentFloorGap));
  }
}

// Copies the children that keep to the body, each with its own children, so a chain of three
// bodies gives a chain of three copies. The links between parent and child are made after the
// child's copy is complete.
void TBodyCopier::CopyChildren(TBody& copied, TBody& copy, bool withBodies, bool withSounds) {
  if (!withBodies) return;
  for (TBody* child : std::vector<TBody*>(copied.ChildBodyes)) {
    if (!child->KeepParentBody) continue;
    TBody* childCopy = CopyBody(*child, withBodies, withSounds);
    copy.ChildBodyes.push_back(childCopy);
    childCopy->ParentBody = &copy;
    childCopy->KeepParentBody = true;
  }
}

// The mesh and storeys come first because every later step looks up faces, rooms or walls in the
// copy by position. withSounds governs bound sources and points alone; room sources are always
// copied, composite ones whenever this is not an export.
TBody* TBodyCopier::CopyBody(TBody& copied, bool withBodies, bool withSounds) {
  TBody& copy = CopyMesh(copied);
  CopyBoundObjects(copied, copy, withSounds);
  CopyRoomSources(copied, copy);
  if (!exporting_) CopyCompositeSources(copied, copy);
  CopyChildren(copied, copy, withBodies, withSounds);
  return &copy;
}

// Points and sources go before the bodies they refer to, and each list is emptied from its newest
// entry, so child copies leave before their parents.
void TBodyCopier::Undo() {
  for (auto it = microfs_.rbegin(); it != microfs_.rend(); ++it) target_.DeleteMicrofObj(*it);
  for (auto it = sounds_.rbegin(); it != sounds_.rend(); ++it) target_.DeleteSoundObj(*it);
  for (auto it = bodies_.rbegin(); it != bodies_.rend(); ++it) target_.RemoveBody(*it);
  // The saved values are put back last, so that nothing done by the deletions above can change
  // them again.
  target_.SoundCommander->MaxSndIndex = soundIndex_;
  target_.RestoreExtent(extent_);
  target_.Saved = saved_;
}

// ---- The world's operations --------------------------------------------------------------------

TBody* TWorld::CopyBody(TBody* CopiedBody, bool CopyWithLinkedBodyes, bool CopyWithLinkedSounds,
                        bool /*UpdateWorldBounds*/) {
  if (CopiedBody == nullptr) return nullptr;
  // Source and target are the same world here. The extent is always adjusted through AddBody,
  // whatever the unnamed last argument says.
  TBodyCopier copier(*this, *this, false);
  try {
    return copier.CopyBody(*CopiedBody, CopyWithLinkedBodyes, CopyWithLinkedSounds);
  } catch (...) {
    copier.Undo();
    // Rethrows the original exception, so the caller still learns of the failure after the world
    // has been restored.
    throw;
  }
}

TBody* TWorld::ExportBody(TBody* CopiedBody, TWorld* OtherWorld, bool CopyWithLinkedBodyes,
                          bool CopyWithLinkedSounds) {
  if (CopiedBody == nullptr || OtherWorld == nullptr) return nullptr;
  // This world is just read as the source; additions, and Undo after a failure, concern
  // OtherWorld.
  TBodyCopier copier(*this, *OtherWorld, true);
  try {
    return copier.CopyBody(*CopiedBody, CopyWithLinkedBodyes, CopyWithLinkedSounds);
  } catch (...) {
    copier.Undo();
    throw;
  }
}

namespace {

// The shift that brings the first point of the body's lower outline to pos in plan.
TXYZ ShiftToPos(const TBody& body, const TXYZ& pos) {
  // Needs a non-empty lower outline, which both callers check. With the first point at (10, 20, 3)
  // and pos at (15, 18, 7) the shift is (5, -2, 0): the height is kept.
  const TXYZ& d = body.DownBound.front();
  return MakeXYZ(pos.x - d.x, pos.y - d.y, 0);
}

}  // namespace

TBody* TWorld::CopyBodyToPos(const TXYZ& pos, TBody* CopiedBody, bool CopyWithLinkedBodyes,
                             bool CopyWithLinkedSounds) {
  // A body without a lower outline has no point to bring to pos.
  if (CopiedBody == nullptr || CopiedBody->DownBound.empty()) return nullptr;
  // Measured on the original, which serves the copy as well because it is created in the same
  // place.
  const TXYZ shift = ShiftToPos(*CopiedBody, pos);
  TBodyCopier copier(*this, *this, false);
  try {
    TBody* copy = copier.CopyBody(*CopiedBody, CopyWithLinkedBodyes, CopyWithLinkedSounds);
    // Shifted inside the try block, so a failure while moving also removes the finished copy.
    copy->ShiftBody(shift);
    return copy;
  } catch (...) {
    copier.Undo();
    throw;
  }
}

// Moves the body itself and returns it, or null when there is nothing to move.
TBody* TWorld::MoveBodyToPos(const TXYZ& pos, TBody* CopiedBody) {
  if (CopiedBody == nullptr || CopiedBody->DownBound.empty()) return nullptr;
  CopiedBody->ShiftBody(ShiftToPos(*CopiedBody, pos));
  // The extent grows to take in the new place, children included, but does not shrink back from
  // the old one.
  ArrangeBodyBounds(CopiedBody, true);
  return CopiedBody;
}
