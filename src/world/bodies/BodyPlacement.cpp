// The record of everything a move or turn of a body may change, and putting it back after a
// failure part way.

#include "world/bodies/BodyPlacement.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "noise/model/NoiseLib.h"
#include "noise/model/SoundObj.h"
#include "world/Architect.h"
#include "world/WindowDiagramms.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/FloorGap.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomFloorWall.h"

bool FollowsBody(const TPolyLineBody& line) {
  return line.PLBodyTip == kPolyLineScreen || line.PLBodyTip == kPolyLineClosedScreen;
}

bool FollowsBody(const TPolygonBody& area) {
  return area.PLGBodyTip == kPolygonForest;
}

namespace {

using TVertexList = std::vector<std::unique_ptr<TMyVertex>>;

template <typename T>
bool Holds(const std::vector<T*>& list, const T* item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// Saves pairs of an address and the value found there. The objects and fields must therefore stay
// where they are until Restore; only mesh vertices may be replaced, since they are reached through
// their list.
class TBodyPlacement {
 public:
  TBodyPlacement(TBody& body, const TFollowingChildren& children) : world_(body.ParentWorld) {
    if (world_ != nullptr) extent_ = world_->Extent();
    TakeBody(body, children.KeptOnly, children);
  }

  // Puts the values back, rebuilds what depends on them, then puts them back once more.
  void Restore() const {
    PutBack();
    Rebuild();
    // What the rebuild derives again from the coordinates (a lower outline, a height) takes the
    // value it had, which the file holds.
    PutBack();
    // The extent comes last, so nothing the rebuild did to it remains.
    if (world_ != nullptr) world_->RestoreExtent(extent_);
  }

 private:
  void PutBack() const {
    // Vertices are put back by position: a storey that raised the roof part way may have rebuilt
    // the mesh from its snapshot, with new vertices in the same order.
    for (const auto& [list, points] : vertexLists_) {
      // The shorter length rules if the list has changed size: with 8 points saved and 6 vertices
      // present, the first 6 are set and the other two points are ignored.
      const std::size_t n = std::min(list->size(), points.size());
      for (std::size_t i = 0; i < n; ++i) (*list)[i]->pnt = points[i];
    }
    for (const auto& [field, value] : points_) *field = value;
    for (const auto& [field, value] : outlines_) *field = value;
    for (const auto& [field, value] : values_) *field = value;
    for (const auto& [field, value] : flags_) *field = value;
  }

  void Rebuild() const {
    // Following lines and areas are rebuilt before the bodies, and the room diagrams last, when
    // rooms and storeys are back in place.
    for (TPolyLineBody* line : lines_) line->UpdateGeometry();
    for (TPolygonBody* area : areas_) area->UpdateGeometry();
    // Children first, as the move rebuilt them before their parent.
    for (auto it = bodies_.rbegin(); it != bodies_.rend(); ++it) {
      (*it)->UpdateGeometry(true);
      (*it)->UpdateFloors();
    }
    if (world_ != nullptr) {
      for (const TRoom* room : rooms_) RecastDiagrammsOfRoom(*world_, room);
    }
  }

  // Records the body before descending to its children, so reading bodies_ backwards gives
  // children before parents.
  void TakeBody(TBody& body, bool childrenKeptOnly, const TFollowingChildren& children) {
    bodies_.push_back(&body);
    Keep(body.Verts);
    outlines_.emplace_back(&body.DownBound, body.DownBound);
    values_.emplace_back(&body.BodyHeight, body.BodyHeight);
    // Saved with the coordinates, so the second PutBack also undoes what the rebuild does to this
    // flag.
    flags_.emplace_back(&body.NeedRebuild, body.NeedRebuild);
    for (const auto& floor : body.Floors) {
      Keep(floor->FloorVerts);
      for (const auto& room : floor->Rooms) TakeRoom(*room);
    }
    for (TPolyLineBody* line : body.LinkedPLBodyes) {
      if (FollowsBody(*line)) TakeLine(*line);
    }
    for (TPolygonBody* area : body.LinkedPLGBodyes) {
      if (FollowsBody(*area)) TakeArea(*area);
    }
    for (TSoundObj* sound : body.LinkedSounds) {
      if (sound->KeepParentBody) TakeSound(*sound);
    }
    for (TMicrofObj* microf : body.LinkedMicrofs) {
      if (microf->KeepParentBody) TakeMicrof(*microf);
    }
    for (TBody* child : body.ChildBodyes) {
      // With KeptOnly false and DeeperKeptOnly true, every direct child is taken, but a grandchild
      // only if its KeepParentBody is set. The Holds test takes each body once and ends the
      // recursion should the links form a ring.
      if ((childrenKeptOnly && !child->KeepParentBody) || Holds<TBody>(bodies_, child)) continue;
      TakeBody(*child, children.DeeperKeptOnly, children);
    }
  }

  void TakeRoom(TRoom& room) {
    rooms_.push_back(&room);
    Keep(room.Verts);
    Keep(room.CalcPoint);
    // Either slab may be absent. The gap outlines are saved whole, so a changed number of points
    // is undone as well.
    for (const TRoomFloorWall* slab : {room.RoomFloorWall.get(), room.RoomUpWall.get()}) {
      if (slab == nullptr) continue;
      for (const auto& gap : slab->Gaps) {
        outlines_.emplace_back(&gap->Points, gap->Points);
        outlines_.emplace_back(&gap->OutPoints, gap->OutPoints);
      }
    }
    // Unlike the sounds linked to the body, those in a room are taken without asking
    // KeepParentBody, and so are its calculation points.
    for (const auto* sounds : {&room.Sounds, &room.ComplexSounds, &room.AirComplexSounds}) {
      for (TSoundObj* sound : *sounds) TakeSound(*sound);
    }
    for (TMicrofObj* microf : room.Microfs) TakeMicrof(*microf);
  }

  void TakeSound(TSoundObj& sound) {
    Keep(sound.ParentPoint);
    Keep(sound.ParentNormal);
    Keep(sound.Direction);
    Keep(sound.ComplexPoint);
    if (sound.ComplexMicrof != nullptr) TakeMicrof(*sound.ComplexMicrof);
    // A source may have point, line or area geometry; each accessor returns null where there is
    // none. Lines and areas are taken here without the FollowsBody test.
    if (TMyVertex* vertex = sound.PointGeometry()) Keep(vertex->pnt);
    if (TPolyLineBody* line = sound.LineGeometry()) TakeLine(*line);
    if (TPolygonBody* area = sound.AreaGeometry()) TakeArea(*area);
  }

  void TakeMicrof(TMicrofObj& microf) {
    Keep(microf.Coord);
    Keep(microf.ParentPoint);
    Keep(microf.ParentNormal);
    // Goes back together with the coordinates, so a point that was marked calculated is so again
    // at its old place.
    flags_.emplace_back(&microf.Calculated, microf.Calculated);
  }

  void TakeLine(TPolyLineBody& line) {
    // A line can be reached both from a body and from a source; it is recorded and rebuilt once.
    if (Holds<TPolyLineBody>(lines_, &line)) return;
    lines_.push_back(&line);
    Keep(line.OwnedVerts());
  }

  void TakeArea(TPolygonBody& area) {
    if (Holds<TPolygonBody>(areas_, &area)) return;
    areas_.push_back(&area);
    Keep(area.Verts);
  }

  void Keep(TXYZ& p) { points_.emplace_back(&p, p); }

  // Keeps the address of the list, not of its vertices, so the list itself must outlive the
  // record. PutBack relies on the order of the vertices being unchanged.
  void Keep(const TVertexList& vertices) {
    TAXYZ points;
    points.reserve(vertices.size());
    for (const auto& v : vertices) points.push_back(v->pnt);
    vertexLists_.emplace_back(&vertices, std::move(points));
  }

  TWorld* world_ = nullptr;
  // Filled and read only when the body has a world.
  TWorld::TExtent extent_;
  std::vector<std::pair<const TVertexList*, TAXYZ>> vertexLists_;
  std::vector<std::pair<TXYZ*, TXYZ>> points_;
  std::vector<std::pair<TAXYZ*, TAXYZ>> outlines_;
  std::vector<std::pair<double*, double>> values_;
  std::vector<std::pair<bool*, bool>> flags_;
  // In the order taken: a body before its children.
  std::vector<TBody*> bodies_;
  std::vector<TRoom*> rooms_;
  std::vector<TPolyLineBody*> lines_;
  std::vector<TPolygonBody*> areas_;
};

}  // namespace

void MoveWholeOrPutBack(TBody& body, const TFollowingChildren& children, const std::function<void()>& move) {
  // Taken outside the try: if recording itself throws, nothing has moved yet and there is nothing
  // to put back.
  const TBodyPlacement before(body, children);
  try {
    move();
  } catch (...) {
    before.Restore();
    throw;
  }
}
