#pragma once
// Geometry snapshots: self-contained, index-based copies of the geometry of a body (mesh, facade
// walls, ground factors, facade records), a storey (rooms with walls, windows, doors and slab
// openings, room settings and records), a polyline object and a polygon object. They hold no
// reference to a model object, so they outlive what they were made from and can be restored into
// another body or storey. They serve undo, copying between worlds and the project file.
//
// Each array has a text form: an encoder (Gen...String) and a decoder (Fill...). The texts are
// the geometry of project files, so their formats, tuple widths and conversions are fixed:
// numbers use "." whatever the locale, booleans are written "-1"/"0" and read "-1"/"1"/"0",
// every tuple ends with ";". A decoder that meets a text it cannot convert stops there silently
// and keeps what it decoded (later elements zero). Indices are not checked by the decoders: the
// restore operations check each against the snapshot's own arrays before using it.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/GeometryTypes.h"
#include "noise/model/AcousticProps.h"
#include "world/bodies/PropertyRecords.h"

// Undo keeps at most this many snapshots per body and per storey.
inline constexpr int kGeometryHistoryDepth = 20;

struct TGeometryVert {
  TXYZ p;
  std::uint8_t tip = 0;
};

struct TGeometryEdge {
  std::array<int, 2> nodes{};
  std::uint8_t tip = 0;
};

struct TGeometryFace {
  std::array<int, 3> nodes{};
  std::uint8_t tip = 0;
};

struct TGeometryWall {
  std::vector<int> faces;
  std::uint8_t tip = 0;
  int propsidx = 0;
};

// The snapshot of a body.
struct TBodyGeometry {
  std::vector<TGeometryVert> Verts;
  std::vector<TGeometryEdge> Edges;
  std::vector<TGeometryFace> Faces;
  std::vector<TGeometryWall> Walls;
  // Ground factor of each face of a relief; empty for other bodies.
  std::vector<double> GVals;
  // 0: the common facade record; 1 for a screen: the back side; then the walls' own records.
  std::vector<TWallProps> WallProps;

  std::string GenVertsString() const;
  std::string GenEdgesString() const;
  std::string GenFacesString() const;
  std::string GenGValsString() const;
  std::string GenWallsString() const;
  std::string GenWallPropsString() const;
  void FillVerts(std::string_view Str);
  void FillEdges(std::string_view Str);
  void FillFaces(std::string_view Str);
  void FillGvals(std::string_view Str);
  void FillWalls(std::string_view Str);
  void FillWallProps(std::string_view Str);
};

struct TFloorGeometryRoomWall {
  std::array<int, 2> Nodes{};
  int propsidx = 0;
};

struct TFloorGeometryGap {
  int RoomWallIDX = 0;
  double GapHeight = 0;
  double GapWidth = 0;
  double XShift = 0;
  double ZShift = 0;
  int propsidx = 0;
};

struct TFloorGeometryFloorGap {
  int RoomIDX = 0;
  // 1: an opening of the floor slab; 0: of the ceiling.
  int isFloor = 0;
  double GapLength = 0;
  double GapWidth = 0;
  double X0 = 0;
  double Y0 = 0;
  // Plan direction from the first corner to the second, degrees 0..360 from the x axis.
  double HorizAng = 0;
  int propsidx = 0;
};

struct TFloorGeometryRoom {
  std::vector<int> RWIndexes;
  // The room's daylight type.
  std::uint8_t tip = 0;
  int FlatTip = 0;
  int TerrTip = 0;
  int CalcMethod = 0;
  int AlfaMeanListIndex = 0;
  double Vpr = 0;
  std::string Name;
  double Temperature = 0;
  double Humidity = 0;
  bool UserDefinedCalcPoint = false;
  TXYZ CalcPoint;
  int FloorPropsIDX = 0;
  int UpFloorPropsIDX = 0;
  std::vector<TSoundAbsorber> Absorbers;
  double CalcPointHeight = 0;
  double RoomHeight = 0;
};

// The snapshot of a storey.
struct TFloorGeometry {
  // The storey's vertices, then each room's; a vertex listed in several lists once per list.
  std::vector<TGeometryVert> Verts;
  std::vector<int> Bound;
  std::vector<TFloorGeometryRoomWall> RoomWalls;
  std::vector<TFloorGeometryGap> Gaps;
  std::vector<TFloorGeometryFloorGap> FloorGaps;
  std::vector<TFloorGeometryRoom> Rooms;
  // 0, 1, 2: the common room-wall, floor-slab and ceiling records; then own records.
  std::vector<TRoomWallProps> RoomWallProps;
  // 0: the common opening record; then own records.
  std::vector<TGapProps> GapProps;

  std::string GenVertsString() const;
  std::string GenBoundString() const;
  std::string GenRoomWallsString() const;
  std::string GenGapsString() const;
  std::string GenFloorGapsString() const;
  std::string GenRoomsString() const;
  std::string GenRoomWallPropsString() const;
  std::string GenGapPropsString() const;
  void FillVerts(std::string_view Str);
  void FillBound(std::string_view Str);
  void FillRoomWalls(std::string_view Str);
  void FillGaps(std::string_view Str);
  void FillFloorGaps(std::string_view Str);
  void FillRooms(std::string_view Str);
  void FillRoomWallProps(std::string_view Str);
  void FillGapProps(std::string_view Str);
};

struct TPolyLineGeometryVert {
  TXYZ p;
  std::uint8_t tip = 0;
  // Index of the parent body's edge the vertex belongs to; -1 for none.
  int ParentEdgeIDX = -1;
};

// The snapshot of a polyline object.
struct TPolyLineBodyGeometry {
  std::vector<TPolyLineGeometryVert> Verts;

  std::string GenVertsString() const;
  void FillVerts(std::string_view Str);
};

// The snapshot of a polygon object.
struct TPolygonBodyGeometry {
  std::vector<TGeometryVert> Verts;
  std::vector<TGeometryEdge> Edges;
  std::vector<TGeometryFace> Faces;

  std::string GenVertsString() const;
  std::string GenEdgesString() const;
  std::string GenFacesString() const;
  void FillVerts(std::string_view Str);
  void FillEdges(std::string_view Str);
  void FillFaces(std::string_view Str);
};

// A name as the texts carry it: ":" becomes "," and ";" becomes "." so that the name cannot end
// its token or its tuple.
std::string GeometryTextName(std::string_view name);
