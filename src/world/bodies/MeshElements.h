#pragma once
// The elements of a body mesh: vertices, edges and triangular faces with their cross references.
//
// A mesh (a body, a polygon object or the world's loose mesh) owns its elements; the elements
// only refer to each other. A face lists its three vertices and three edges, and every vertex and
// edge lists the faces that use it; each edge is listed by its two end vertices. The owner keeps
// these lists in step when it adds or frees elements (see TBody in Body.h), and a freed element
// takes itself out of the lists of the elements it names (its destructor), so that the world's
// purge need not walk the elements of every mesh (it walks them only in checks).
//
// The moves of edges and vertices are in EdgeMoves.cpp, the crossing and reflection questions of a
// face in FaceQueries.cpp.
//
// Kind codes (the byte `tip`, stored in the body geometry text):
//   vertex: 0 free, 1 outline, 2 fixed (never deleted);
//   edge:   0 interior, 1 feature (outline, vertical corner), 2 relief skirt;
//   face:   0 side, 1 bottom, 2 top, 3 relief surface, 4 hidden.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/GeometryTypes.h"
#include "core/WorldBasis.h"

class TMyVertex;
class TEdge;
class TFace;
class TRoom;
class TRoomWall;

inline constexpr std::uint8_t kVertexFree = 0;
inline constexpr std::uint8_t kVertexOutline = 1;
inline constexpr std::uint8_t kVertexFixed = 2;

inline constexpr std::uint8_t kEdgeInterior = 0;
inline constexpr std::uint8_t kEdgeFeature = 1;
inline constexpr std::uint8_t kEdgeReliefSkirt = 2;

inline constexpr std::uint8_t kFaceSide = 0;
inline constexpr std::uint8_t kFaceBottom = 1;
inline constexpr std::uint8_t kFaceTop = 2;
inline constexpr std::uint8_t kFaceRelief = 3;
inline constexpr std::uint8_t kFaceHidden = 4;

// Two points within this distance on every axis are one mesh vertex.
inline constexpr double kMeshPointTolerance = 0.001;
// Two unit face normals that agree this well on every component belong to one plane.
inline constexpr double kSameNormalTolerance = 0.001;

// Grey, the colour of a vertex marker.
inline constexpr TColor kDefaultVertexColor = 128 | (128 << 8) | (128 << 16);

class TMyVertex : public TWorldBasis {
 public:
  TMyVertex();
  TMyVertex(const TXYZ& point, std::uint8_t kind);
  ~TMyVertex() override;
  TMyVertex(const TMyVertex&) = delete;
  TMyVertex& operator=(const TMyVertex&) = delete;
  const char* ClassName() const override { return "TMyVertex"; }
  void WalkReferences(TReferenceWalk& walk) override;

  TXYZ pnt;
  std::uint8_t tip = kVertexFree;
  // Working mark of the mesh checks and repairs.
  std::uint8_t tag = 0;
  std::uint8_t DebugTag = 0;
  // Faces and edges that use the vertex, the meshes it belongs to (bodies, polyline and polygon
  // objects), and the rooms and room walls that use it as an outline point.
  std::vector<TFace*> Faces;
  std::vector<TEdge*> Edges;
  std::vector<TWorldBasis*> Bodyes;
  std::vector<TRoom*> Rooms;
  std::vector<TRoomWall*> RoomWalls;
  TColor Color = kDefaultVertexColor;
  // The lower skirt corner of a relief paired with this upper corner (set both ways).
  TMyVertex* PairVertex = nullptr;
  // The cross edge of a road or screen body that this polyline vertex belongs to.
  TEdge* PLEdge = nullptr;
  // An owner other than a body.
  TWorldBasis* ParentObj = nullptr;

  // Moves the point; a paired skirt corner of kind 2 goes along.
  void Shift(const TXYZ& TheShift);
  // Multiplies every coordinate by the factor.
  void SetScale(double scale);
  // True when every neighbour of the vertex (the other corners of its faces) lies within
  // |heightDelta| of its height; a vertex without faces gives true (BodyRepair.cpp).
  bool CanSimplify(double heightDelta) const;
  // "x:y:z" with two decimals each.
  std::string MakeXYZStr() const;
  std::string Describe() const;
};

// Whether the object is a vertex, an edge or a face of a mesh.
bool IsMeshElement(const TWorldBasis& obj);

// One slot of a face: a vertex with the next and the previous vertex of the face's cycle.
struct TFaceNode {
  TMyVertex* v = nullptr;
  TMyVertex* next = nullptr;
  TMyVertex* prev = nullptr;
};

// One edge slot of a face: the edge of the slot with the next and the previous edge.
struct TFaceRib {
  TEdge* e = nullptr;
  TEdge* next = nullptr;
  TEdge* prev = nullptr;
};

class TEdge : public TWorldBasis {
 public:
  TEdge();
  TEdge(TMyVertex* first, TMyVertex* second, std::uint8_t kind);
  ~TEdge() override;
  TEdge(const TEdge&) = delete;
  TEdge& operator=(const TEdge&) = delete;
  const char* ClassName() const override { return "TEdge"; }
  void WalkReferences(TReferenceWalk& walk) override;

  std::uint8_t tip = kEdgeInterior;
  std::uint8_t state = 0;
  std::uint8_t tag = 0;
  // 1 lower, 2 upper cross edge of a body built from a polyline.
  std::uint8_t PLBtip = 0;
  TMyVertex* v1 = nullptr;
  TMyVertex* v2 = nullptr;
  std::vector<TFace*> Faces;
  std::vector<TWorldBasis*> Bodyes;
  // The polyline vertices generated from this edge (their PLEdge is this edge).
  std::vector<TMyVertex*> PLVerts;
  TEdge* PairEdge = nullptr;

  TXYZ GetCenterPoint() const;

  // ---- Moves (EdgeMoves.cpp) ----
  // Moves both ends (TMyVertex::Shift), then the polyline vertices made from the edge.
  void Shift(const TXYZ& TheShift);
  // Moves the polyline vertices made from this edge and updates the objects they belong to.
  void ShiftOnlyChilds(const TXYZ& TheShift);
  // Moves the edge vertically so that its midpoint lies at zVal.
  void SetZ(double zVal);
  // Moves the edge sideways in plan: a positive distance to the right of v1 -> v2.
  void ShiftByNormal(double Dist);
  // Lengthens (Dist >= 0) or shortens the edge symmetrically about its midpoint; a shortening by
  // more than half the length does nothing.
  void ExtendV1V2(double Dist);
  // Puts v1 (v2) on the edge's line at L + Dist from the other end.
  void ExtendV1(double Dist);
  void ExtendV2(double Dist);

  // True when the edge joins the two vertices in either direction.
  bool Joins(const TMyVertex* a, const TMyVertex* b) const {
    return (v1 == a && v2 == b) || (v1 == b && v2 == a);
  }
};

class TFace : public TWorldBasis {
 public:
  TFace();
  ~TFace() override;
  TFace(const TFace&) = delete;
  TFace& operator=(const TFace&) = delete;
  const char* ClassName() const override { return "TFace"; }
  void WalkReferences(TReferenceWalk& walk) override;

  // The plane A*x + B*y + C*z + D = 0 with (A, B, C) = (P2 - P1) x (P3 - P1), not normalised.
  double A = 0;
  double B = 0;
  double C = 0;
  double D = 0;
  double Gval = 1.0;
  // Slots 1, 2, 3 of the face are the entries 0, 1, 2. For vertices a, b, c the nodes are
  // (a, b, c), (b, c, a), (c, a, b) and the edges ab, bc, ca: the edge of a slot joins the vertex
  // of that slot and of the next one.
  std::array<TFaceNode, 3> Nodes{};
  std::array<TFaceRib, 3> Ribs{};
  TXYZ Normal;
  TXYZ Centroid;
  std::uint8_t tip = kFaceSide;
  std::uint8_t tag = 0;
  std::vector<TWorldBasis*> Bodyes;

  // Fills Nodes from the three vertices in this cyclic order.
  void SetNodes(TMyVertex* a, TMyVertex* b, TMyVertex* c);
  // Fills Ribs from the three edges of slots 1, 2, 3.
  void SetRibs(TEdge* ab, TEdge* bc, TEdge* ca);
  void SetNormal();
  // Reverses the face: a, b, c becomes a, c, b with its edges re-slotted to match.
  void InvertNormal();
  double FaceSurface() const;
  TEdge* GetEdge(const TMyVertex* a, const TMyVertex* b) const;
  TEdge* GetOrientedEdge(const TMyVertex* a, const TMyVertex* b) const;
  // Slot 1..3 of the edge or vertex, -1 when absent.
  int IndexOfEdge(const TEdge* e) const;
  int IndexOfVertex(const TMyVertex* v) const;
  TEdge* GetMaxRib() const;
  TEdge* GetMinRib() const;
  double GetMaxRibLength() const;
  double GetMinRibLength() const;
  TEdge* GetMaxRib2D() const;
  // Puts New in the place of Old among the vertices and edge ends of this face; the caller
  // keeps Old's Faces and both vertices' Edges lists.
  void ChangeVertexByVertex(TMyVertex* Old, TMyVertex* New);
  // Puts New in the place of Old among the edges; the caller keeps Old's Faces.
  void CangeRibByRib(TEdge* Old, TEdge* New);
  // True when the face runs through the three vertices in this cyclic order.
  bool HasCycle(const TMyVertex* a, const TMyVertex* b, const TMyVertex* c) const;

  // ---- Crossings and reflections (FaceQueries.cpp) ----
  // These only read the face: the parallel point calculations call them from worker tasks.
  //
  // The plane value of p, not normalised: positive in front of the face.
  double PlaneValue(const TXYZ& p) const { return A * p.x + B * p.y + C * p.z + D; }
  // The segment crosses the plane strictly between its ends (both at least 0.001 off it) and the
  // crossing SecP lies strictly inside the triangle. SecP is written whenever the plane is crossed.
  bool HasIntersect(const TXYZ& pStart, const TXYZ& pEnd, TXYZ& SecP) const;
  // HasIntersect for a segment starting on or in front of the plane (entering the body).
  bool HasFrontIntersect(const TXYZ& pStart, const TXYZ& pEnd, TXYZ& SecP) const;
  // HasIntersect for a segment starting on or behind the plane (leaving the body).
  bool HasBackIntersect(const TXYZ& pStart, const TXYZ& pEnd, TXYZ& SecP) const;
  // Like HasIntersect, and a crossing on the boundary counts too: SecObj is the face for a crossing
  // strictly inside, else the first node, else the first edge within 0.001 m of the crossing.
  bool HasObjectIntersect(const TXYZ& pStart, const TXYZ& pEnd, TXYZ& SecP, TWorldBasis*& SecObj);
  bool HasObjectFrontIntersect(const TXYZ& pStart, const TXYZ& pEnd, TXYZ& SecP, TWorldBasis*& SecObj);
  // p lies in the triangle by the area test (0.0001 square metres).
  bool PointOnFace(const TXYZ& p) const;
  // The mirror reflection from FromPnt to ToPnt on the face's plane; RefOnFace (written only on
  // success) tells whether RefPnt lies inside the face. A ZeroRadius above 0 limits both the
  // source's distance from the plane and the length of the reflected path.
  bool CanReflect(const TXYZ& FromPnt, const TXYZ& ToPnt, TXYZ& RefPnt, bool& RefOnFace,
                  double ZeroRadius) const;
};

// Completes a new face over v1, v2, v3: its nodes and plane, the edges of slots 1..3 (v1-v2,
// v2-v3, v3-v1) and the cross references (the face in the Faces of its edges and vertices).
void ConnectNewFace(TFace& face, TMyVertex* v1, TMyVertex* v2, TMyVertex* v3, TEdge* e12, TEdge* e23,
                    TEdge* e31);

// Joins a set of edges into one point chain, closed when it comes back to its start (first point
// repeated at the end). Empty for an empty set or a chain that cannot be continued within n*n
// passes (n edges).
TAXYZ BuildBoundaryPoly(const std::vector<TEdge*>& ListofEdges);

