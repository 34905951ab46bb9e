// Storey snapshots: making one, rebuilding a storey's rooms from one, and the undo history.

#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>

#include "core/CommonFunctions.h"
#include "world/Architect.h"
#include "world/WindowDiagramms.h"
#include "world/bodies/Body.h"
#include "world/bodies/BodyGeometry.h"
#include "world/bodies/Floor.h"
#include "world/bodies/FloorGap.h"
#include "world/bodies/Gap.h"
#include "world/bodies/InteriorSupport.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/MeshIndex.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomFloorWall.h"
#include "world/bodies/RoomWall.h"

namespace {

// Entries 0, 1, 2 of a storey snapshot's wall records and entry 0 of its opening records are
// the building's common records.
constexpr int kCommonRoomWallRecord = 0;
constexpr int kCommonFloorRecord = 1;
constexpr int kCommonCeilingRecord = 2;
constexpr int kCommonGapRecord = 0;

template <typename T>
bool InRange(const std::vector<T>& list, int index) {
  // Snapshot indices are signed, and -1 marks a vertex that was not found, so the lower bound is
  // needed as much as the upper one.
  return index >= 0 && index < static_cast<int>(list.size());
}

// A record index of an own record appended to the table, or the common one.
template <typename Record>
int RecordIndex(std::vector<Record>& table, const Record& props, int common) {
  // The table must already hold the common records, because own ones are numbered after them: with
  // three common wall records, the first own one gets index 3.
  if (!props.NoDefault) return common;
  table.push_back(props);
  return static_cast<int>(table.size()) - 1;
}

// Where a window sat in the storey: room, wall and opening position.
struct TWindowPlace {
  // Places are kept as positions rather than pointers, because the restore frees the rooms, walls
  // and openings a pointer would refer to.
  std::size_t Room = 0;
  std::size_t Wall = 0;
  std::size_t Gap = 0;
};

// A room entry that cannot be rebuilt.
struct ERoomEntryFailed {};

}  // namespace

// Flattens the storey into arrays that refer to each other by index, so that the snapshot stays
// usable after the vertices, walls and rooms it was made from are freed. RestoreFloorGeometry
// reads the same indices back.
TFloorGeometry TFloor::MakeFloorGeometry() const {
  // Plan vertices come first, then each room's vertices in room order. With four plan vertices,
  // the first room's vertices start at index 4.
  std::vector<const TMyVertex*> vertices;
  for (const auto& v : FloorVerts) vertices.push_back(v.get());
  for (const auto& room : Rooms) {
    for (const auto& v : room->Verts) vertices.push_back(v.get());
  }
  TFloorGeometry fg;
  // A storey without vertices or without a body gives an empty snapshot; restoring that leaves the
  // storey with no outline and no rooms.
  if (vertices.empty() || ParentBody == nullptr) return fg;
  std::unordered_map<const TMyVertex*, int> firstAt;
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    // Verts grows by one entry at each step, so the number stored for a vertex is its position in
    // that array.
    firstAt.emplace(vertices[i], static_cast<int>(i));
    fg.Verts.push_back({vertices[i]->pnt, vertices[i]->tip});
  }
  // A vertex outside the storey's lists gives -1. When the snapshot is restored, such an outline
  // point is left out, and a wall that names one makes its whole room fail.
  const auto position = [&firstAt](const TMyVertex* v) {
    const auto it = firstAt.find(v);
    return it == firstAt.end() ? -1 : it->second;
  };
  for (const TMyVertex* v : DownBound) fg.Bound.push_back(position(v));
  // The order must match the kCommon constants above: walls 0, floor 1, ceiling 2. It also has to
  // be filled before the rooms are walked, since RecordIndex appends behind it.
  fg.RoomWallProps = {ParentBody->GlobalRoomWallProps, ParentBody->GlobalRoomFloorProps,
                      ParentBody->GlobalRoomUpFloorProps};
  fg.GapProps = {ParentBody->GlobalGapProps};

  for (std::size_t r = 0; r < Rooms.size(); ++r) {
    const TRoom& room = *Rooms[r];
    TFloorGeometryRoom entry;
    // The stored type comes from the room's light record; RebuildRoom looks that record up again
    // by it, with 0 meaning that a default is chosen.
    entry.tip = static_cast<std::uint8_t>(room.LightProps.RoomType);
    entry.FlatTip = room.SoundProps.FlatTip;
    entry.TerrTip = room.SoundProps.TerrTip;
    entry.CalcMethod = room.SoundProps.CalcMethod;
    entry.AlfaMeanListIndex = room.SoundProps.AlfaMeanListIndex;
    entry.Vpr = room.SoundProps.Vpr;
    entry.Name = room.Name;
    entry.Temperature = room.SoundProps.Temperature;
    entry.Humidity = room.SoundProps.Humidity;
    entry.UserDefinedCalcPoint = room.UserDefinedCalcPoint;
    entry.CalcPoint = room.CalcPoint;
    entry.Absorbers = room.SoundProps.Absorbers;
    entry.CalcPointHeight = room.CalcPointHeight;
    entry.RoomHeight = room.RoomHeight;
    for (const auto& wall : room.RoomWalls) {
      // Wall numbers run through the whole storey, not per room: after a first room with four
      // walls, the second room's walls start at 4. Openings name their wall by this number alone.
      const int wallIndex = static_cast<int>(fg.RoomWalls.size());
      fg.RoomWalls.push_back({{position(wall->v1), position(wall->v2)},
                              RecordIndex(fg.RoomWallProps, wall->Props, kCommonRoomWallRecord)});
      entry.RWIndexes.push_back(wallIndex);
      for (const auto& gap : wall->Gaps) {
        fg.Gaps.push_back({wallIndex, gap->GapHeight, gap->GapWidth, gap->XShift, gap->ZShift,
                           RecordIndex(fg.GapProps, gap->Props, kCommonGapRecord)});
      }
    }
    // A slab opening is kept as its first corner, the direction of its first side and two sizes.
    // Its z is not stored, since the level follows from the room. An opening with fewer than two
    // corners keeps the entry's initial angle and position.
    const auto slabOpenings = [&](const TRoomFloorWall& slab, int isFloor) {
      for (const auto& gap : slab.Gaps) {
        TFloorGeometryFloorGap g;
        g.RoomIDX = static_cast<int>(r);
        g.isFloor = isFloor;
        if (gap->Points.size() >= 2) {
          // RebuildSlabOpening lays the first side out from P0 at this angle, so both places have
          // to keep the same sense of direction.
          g.HorizAng = DirectionAngle2D(gap->Points[1], gap->Points[0]);
          g.X0 = gap->Points[0].x;
          g.Y0 = gap->Points[0].y;
        }
        g.GapWidth = gap->GapWidth();
        g.GapLength = gap->GapLength();
        g.propsidx = RecordIndex(fg.GapProps, gap->Props, kCommonGapRecord);
        fg.FloorGaps.push_back(g);
      }
    };
    // Slab records share one table with the wall records, which is why RebuildRoom checks the
    // floor, ceiling and wall indices against the same array.
    entry.FloorPropsIDX = RecordIndex(fg.RoomWallProps, room.RoomFloorWall->Props, kCommonFloorRecord);
    slabOpenings(*room.RoomFloorWall, 1);
    entry.UpFloorPropsIDX = RecordIndex(fg.RoomWallProps, room.RoomUpWall->Props, kCommonCeilingRecord);
    slabOpenings(*room.RoomUpWall, 0);
    fg.Rooms.push_back(std::move(entry));
  }
  return fg;
}

namespace {

// One room from its snapshot entry; throws ERoomEntryFailed for an entry that cannot be rebuilt
// (no walls, or an index outside the snapshot's arrays). An opening that does not fit its wall is
// left out and noted.
std::unique_ptr<TRoom> RebuildRoom(TFloor& floor, const TFloorGeometry& fg, const TFloorGeometryRoom& entry,
                                   TEditOutcome& outcome) {
  // The room belongs to this function until it is returned, so an entry that throws halfway frees
  // its partly built room and never reaches the storey's list.
  auto room = std::make_unique<TRoom>(&floor);
  room->Name = entry.Name;
  room->RoomHeight = entry.RoomHeight;
  room->tip = entry.tip;
  // A stored 0 counts as not set and takes the room default; the same holds for TerrTip on the
  // next line.
  room->SoundProps.FlatTip = entry.FlatTip == 0 ? kRoomDefaultFlatTip : entry.FlatTip;
  room->SoundProps.TerrTip = entry.TerrTip == 0 ? kRoomDefaultTerrTip : entry.TerrTip;
  room->SoundProps.CalcMethod = entry.CalcMethod;
  room->SoundProps.AlfaMeanListIndex = entry.AlfaMeanListIndex;
  room->SoundProps.Vpr = entry.Vpr;
  room->SoundProps.Temperature = entry.Temperature;
  room->SoundProps.Humidity = entry.Humidity;
  room->UserDefinedCalcPoint = entry.UserDefinedCalcPoint;
  room->CalcPoint = entry.CalcPoint;
  room->CalcPointHeight = entry.CalcPointHeight;
  if (!InRange(fg.RoomWallProps, entry.FloorPropsIDX) || !InRange(fg.RoomWallProps, entry.UpFloorPropsIDX)) {
    throw ERoomEntryFailed{};
  }
  room->RoomFloorWall->Props = fg.RoomWallProps[static_cast<std::size_t>(entry.FloorPropsIDX)];
  room->RoomUpWall->Props = fg.RoomWallProps[static_cast<std::size_t>(entry.UpFloorPropsIDX)];
  if (entry.tip != 0) {
    room->LightProps = FindRoomLightProps(entry.tip);
  } else {
    // For a room without a type, a stored point height above 0 selects the office record and 0 the
    // ordinary one. Unless the user set the calculation point, the height is then replaced by that
    // of the chosen record.
    room->LightProps = entry.CalcPointHeight > 0 ? DefaultOfficeRoomLightProps() : DefaultRoomLightProps();
    if (!entry.UserDefinedCalcPoint) room->CalcPointHeight = room->LightProps.PointHeight;
  }
  for (int wallIndex : entry.RWIndexes) {
    if (!InRange(fg.RoomWalls, wallIndex)) throw ERoomEntryFailed{};
    const TFloorGeometryRoomWall& rw = fg.RoomWalls[static_cast<std::size_t>(wallIndex)];
    if (!InRange(fg.Verts, rw.Nodes[0]) || !InRange(fg.Verts, rw.Nodes[1]) ||
        !InRange(fg.RoomWallProps, rw.propsidx)) {
      throw ERoomEntryFailed{};
    }
    auto wall = std::make_unique<TRoomWall>(room.get());
    wall->v1 = room->AddVertex(fg.Verts[static_cast<std::size_t>(rw.Nodes[0])].p);
    wall->v2 = room->AddVertex(fg.Verts[static_cast<std::size_t>(rw.Nodes[1])].p);
    wall->Props = fg.RoomWallProps[static_cast<std::size_t>(rw.propsidx)];
    room->RoomWalls.push_back(std::move(wall));
    TRoomWall& made = *room->RoomWalls.back();
    // Normal and length are filled in before the openings are tried, so that OpeningMisfit and
    // MakeGap meet a wall whose own geometry is complete.
    made.SetNormal();
    made.WallLength = Distance2D(made.v1->pnt, made.v2->pnt);
    // The list covers the whole storey, so it is searched for this wall's number. Openings come
    // back in their stored order.
    for (const TFloorGeometryGap& g : fg.Gaps) {
      // An opening that names a record not there, or does not fit its wall, is skipped.
      if (g.RoomWallIDX != wallIndex || !InRange(fg.GapProps, g.propsidx)) continue;
      if (std::string misfit = made.OpeningMisfit(g.GapWidth, g.GapHeight, g.XShift, g.ZShift);
          !misfit.empty()) {
        outcome.Note(std::move(misfit));
        continue;
      }
      if (TGap* gap = made.MakeGap(g.GapWidth, g.GapHeight, g.XShift, g.ZShift)) {
        gap->Props = fg.GapProps[static_cast<std::size_t>(g.propsidx)];
      }
    }
  }
  if (room->RoomWalls.empty()) throw ERoomEntryFailed{};
  room->CloseWallRing();
  room->AssignBodyWalls();
  room->Recalc();
  // Set after Recalc, so the stored absorbers have the last word; an empty list keeps what the
  // room already has.
  if (!entry.Absorbers.empty()) room->SoundProps.Absorbers = entry.Absorbers;
  return room;
}

// A slab opening rebuilt as a rectangle: its width to the left of the first side.
void RebuildSlabOpening(TRoom& room, const TFloorGeometryFloorGap& g, const TGapProps& props) {
  TRoomFloorWall& slab = g.isFloor == 1 ? *room.RoomFloorWall : *room.RoomUpWall;
  // The z of 0 is only a filler: Recalc below sets the level from the room's centroid and height,
  // so the room must be fully rebuilt before its slab openings.
  const TXYZ p0{g.X0, g.Y0, 0};
  const TXYZ p1 = PointByPolarAngles(p0, g.GapLength, g.HorizAng, 0);
  // A first side from (1, 1) to (3, 1) with a width of 1 has the left normal (0, 1), which gives
  // the other two corners (3, 2) and (1, 2).
  TXYZ side = LeftNormal2D(p0, p1);
  ScaleXYZ(side, g.GapWidth);
  auto gap = std::make_unique<TFloorGap>(&slab);
  gap->Points = {p0, p1, AddXYZ(p1, side), AddXYZ(p0, side)};
  gap->Props = props;
  gap->Recalc();
  slab.Gaps.push_back(std::move(gap));
}

}  // namespace

// Replaces outline and rooms in a fixed order: note the diagrams' places, take the contents out,
// purge and free the old objects, build the new ones, then hand diagrams and contents over. It
// takes no snapshot itself, so an undo does not add to the history.
TEditOutcome TFloor::RestoreFloorGeometry(const TFloorGeometry& source) {
  TEditOutcome outcome;
  const TFloorGeometry fg = source;  // the snapshot may belong to this storey's own history
  TWorld* world = ParentWorld();
  // The windows that have insolation diagrams, by place, so that each diagram can go to the
  // window made again at its place; the diagrams are held out of the purge meanwhile.
  std::vector<std::pair<TWorldBasis*, TWindowPlace>> diagrams;
  IWindowDiagramms* diagramms = world != nullptr ? world->WindowDiagramms() : nullptr;
  if (diagramms != nullptr) {
    for (int i = 0; i < diagramms->DiagrammsCount(); ++i) {
      TWorldBasis* diagram = diagramms->GetDiagramm(i);
      const TWorldBasis* window = diagramms->WindowOf(*diagram);
      for (std::size_t r = 0; r < Rooms.size(); ++r) {
        for (std::size_t w = 0; w < Rooms[r]->RoomWalls.size(); ++w) {
          const auto& gaps = Rooms[r]->RoomWalls[w]->Gaps;
          for (std::size_t g = 0; g < gaps.size(); ++g) {
            if (window == gaps[g].get()) diagrams.push_back({diagram, {r, w, g}});
          }
        }
      }
    }
    for (auto& [diagram, place] : diagrams) diagramms->SetWindowOf(*diagram, nullptr);
  }
  TRoomContents contents;
  // Sources and calculation points leave the old rooms first, because FreeRoom is called below
  // without deleting them and expects the caller to have taken them out.
  for (const auto& room : Rooms) contents.TakeFrom(*room);
  std::vector<const TWorldBasis*> plan;
  for (const auto& v : FloorVerts) plan.push_back(v.get());
  // The purge works by object identity, so it has to run while the plan vertices still exist.
  PurgeFromWorld(world, plan);
  // DownBound holds plain pointers into FloorVerts and is emptied first, so it never refers to
  // freed vertices.
  DownBound.clear();
  FloorVerts.clear();
  while (!Rooms.empty()) FreeRoom(Rooms.back().get(), false);

  // The index starts empty like FloorVerts, and AddFloorVertex keeps the two in step. It also
  // closes the ring on the same object: the outline 0, 1, 2, 3, 0 makes four vertices and five
  // entries in DownBound.
  TMeshVertexIndex outlineIndex(std::vector<TMyVertex*>{});
  for (int index : fg.Bound) {
    if (InRange(fg.Verts, index))
      DownBound.push_back(AddFloorVertex(fg.Verts[static_cast<std::size_t>(index)].p, &outlineIndex));
  }
  // The rebuilt room of each snapshot entry (none for an entry that failed).
  std::vector<TRoom*> rebuilt(fg.Rooms.size(), nullptr);
  int failed = 0;
  for (std::size_t r = 0; r < fg.Rooms.size(); ++r) {
    try {
      std::unique_ptr<TRoom> room = RebuildRoom(*this, fg, fg.Rooms[r], outcome);
      // Kept under the entry's number, because Rooms closes up after a failure: if entry 1 of
      // three fails, entry 2 becomes Rooms[1] but stays rebuilt[2]. Slab openings name their room
      // by entry number.
      rebuilt[r] = room.get();
      Rooms.push_back(std::move(room));
    } catch (const ERoomEntryFailed&) {
      // An entry of the snapshot that cannot make a room is counted and told below.
      ++failed;
    }
  }
  SetBoundBox();
  for (const TFloorGeometryFloorGap& g : fg.FloorGaps) {
    // An opening whose room failed, or whose record index is out of range, is left out without a
    // note.
    if (!InRange(rebuilt, g.RoomIDX) || !InRange(fg.GapProps, g.propsidx)) continue;
    TRoom* room = rebuilt[static_cast<std::size_t>(g.RoomIDX)];
    if (room != nullptr) RebuildSlabOpening(*room, g, fg.GapProps[static_cast<std::size_t>(g.propsidx)]);
  }

  for (auto& [diagram, place] : diagrams) {
    TGap* gap = nullptr;
    if (place.Room < rebuilt.size() && rebuilt[place.Room] != nullptr) {
      const auto& walls = rebuilt[place.Room]->RoomWalls;
      // The walls and openings now present may be fewer than before, so each position is checked
      // before it is used.
      if (place.Wall < walls.size() && place.Gap < walls[place.Wall]->Gaps.size()) {
        gap = walls[place.Wall]->Gaps[place.Gap].get();
      }
    }
    if (gap != nullptr) {
      diagramms->SetWindowOf(*diagram, gap);
    } else {
      // The list of diagrams is filled only when there is a world, so the pointer needs no check
      // here.
      world->DeleteMeanSolarDiagramm(diagram);
    }
  }
  // Runs last, when the new rooms are listed and the contents can find their room among them.
  contents.Rehome();

  if (failed > 0) {
    const std::string bodyName = ParentBody != nullptr ? ParentBody->Name : std::string();
    outcome.Note("Не удалось собрать некоторые помещения в здании " + bodyName + " на этаже " + Name + " (" +
                 std::to_string(failed) + " из " + std::to_string(fg.Rooms.size()) + ")");
  }
  return outcome;
}

// Must be called before the edit changes anything, since it records the storey as it stands. A
// full history loses its oldest entry first, so the new one does not push it past its depth.
void TFloor::SaveLastFloorGeometry() {
  if (static_cast<int>(FloorGeometryHistory.size()) >= kGeometryHistoryDepth) {
    FloorGeometryHistory.erase(FloorGeometryHistory.begin());
  }
  FloorGeometryHistory.push_back(MakeFloorGeometry());
}

TEditOutcome TFloor::UndoLastFloorGeometry() {
  if (FloorGeometryHistory.empty()) return {false, {}};
  // The entry leaves the history before the restore, so repeated calls step further back: with A
  // and then B stored, the first undo restores B and the second A. An empty history returns an
  // outcome that is not done.
  const TFloorGeometry snapshot = std::move(FloorGeometryHistory.back());
  FloorGeometryHistory.pop_back();
  TEditOutcome outcome = RestoreFloorGeometry(snapshot);
  UpdateGeometry();
  if (TWorld* world = ParentWorld()) world->ReDrawMirrors();
  return outcome;
}
