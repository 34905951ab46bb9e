#pragma once
// A polyline object of a world: the axis of a road or a noise screen, or a line lying on a body
// surface (the geometry of line noise sources). It holds its own vertices, which belong to no
// mesh; a closed screen axis lists its first vertex again at the end.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/EditOutcome.h"
#include "core/GeometryTypes.h"
#include "core/WorldBasis.h"

class TWorld;
class TBody;
class TMyVertex;
class TMeshVertexIndex;
struct TPolyLineBodyGeometry;

// Polyline kinds (PLBodyTip).
inline constexpr std::uint8_t kPolyLineRoad = 0;
inline constexpr std::uint8_t kPolyLineScreen = 1;
inline constexpr std::uint8_t kPolyLineClosedScreen = 2;
inline constexpr std::uint8_t kPolyLineOnBody = 3;

class TPolyLineBody : public TWorldBasis {
 public:
  TPolyLineBody();
  // Leaves the parent body's LinkedPLBodyes and frees each vertex once.
  ~TPolyLineBody() override;
  TPolyLineBody(const TPolyLineBody&) = delete;
  TPolyLineBody& operator=(const TPolyLineBody&) = delete;
  const char* ClassName() const override { return "TPolyLineBody"; }
  // The body it lies on and its vertices in order.
  void WalkReferences(TReferenceWalk& walk) override;

  TWorld* ParentWorld = nullptr;
  TBody* ParentBody = nullptr;
  std::uint8_t PLBodyTip = kPolyLineRoad;
  std::string Name;
  // Road width, or the distance of a line on a body from the body surface.
  double Gabarit = 0;
  double LineLength = 0;
  bool Closed = false;
  // The vertices in order (a closed axis repeats its first vertex at the end); owned once each.
  std::vector<TMyVertex*> Verts;
  TXYZ BoundCentr;
  TXYZ BoundRadius;
  std::array<TXYZ, 2> BoundBox{};
  TAXYZ Perimeter;
  TAXYZ ParentNormals;
  TAXYZ LeftBorder;
  TAXYZ RightBorder;
  TASimpleTr TriagnsForDraw;

  // The first vertex within 0.001 m of the point on every axis (its kind raised to tip), or a new
  // vertex appended. A line built in bulk from empty passes an index of its vertices, which finds
  // the same vertex without a walk over them and takes in the new one.
  TMyVertex* AddVertex(const TXYZ& pnt, std::uint8_t tip, TMeshVertexIndex* index = nullptr);
  // Replaces the vertices by the points (kind 1; a repeated point is no second vertex); a closed
  // screen axis lists its first vertex again at the end. Then bounds and perimeter.
  void AddPoints(const TAXYZ& Poly);
  // A vertex for pnt right after PrevVertex: PrevVertex itself or its successor when pnt lies
  // within a millimetre of it (its kind raised to tip), else a new vertex inserted there; null
  // when PrevVertex is not a vertex of this object. An empty object takes the point as its first.
  TMyVertex* InsertVertex(const TXYZ& pnt, std::uint8_t tip, TMyVertex* PrevVertex);
  // Drapes the axis over the body (PolyLineBodyLinks.cpp): every segment takes up the body's
  // profile points under it. A line on a body (kind 3) becomes the body's, with the body's
  // surface normal under every vertex in ParentNormals, and stands 0.5 m off the surface.
  void LinkToBody(TBody* Body);
  // Perimeter from the vertices and LineLength as the sum of the segment lengths in space.
  void GetPerimeter();
  // Bounds from at least two vertices; the world's extent grows to both corners.
  void SetBoundBox();
  // Perimeter and bounds, and for a road axis its border lines and drawing triangles.
  void UpdateGeometry();
  // Moves every distinct vertex by the vector, then UpdateGeometry.
  void ShiftBody(const TXYZ& shift);
  // Turns every distinct vertex by ang degrees about the vertical axis through RotPoint, then
  // UpdateGeometry.
  void RotateBody(double ang, const TXYZ& RotPoint);
  // True when p lies to the right of the segment nearest to it in plan (the first of equally
  // near ones); false with fewer than two vertices.
  bool PointOnRightSide(const TXYZ& p) const;
  // The road body along the axis (PolyLineBodyBuilders.cpp): a slab dz thick and Width wide whose
  // top follows the axis raised by dz (a vertex on the top of a road already in the world stays),
  // with a cross-section at every axis vertex; the axis vertices are linked with their upper cross
  // edges. The body is added to the world; on a failure nothing is added, the axis is as before
  // and the failure goes on to the command.
  TBody* MakeRoadBody(double Width, double dz);
  // The screen body along the axis: a wall Width thick from the axis heights up to Height above
  // them (the axis ends on its top), without end caps on a closed axis. Null, refused in the
  // outcome with "Не удалось создать экран." (and the reason of a failure, which leaves the axis
  // as before), for a height or width that is not above 0 or an axis it cannot be built on.
  TBody* MakeShieldBody(double Height, double Width, TEditOutcome& outcome);
  // A cross line 2 m long at the nearest segment in plan, through the nearest point of it:
  // p1 1 m to the left, p2 1 m to the right; both stay p with fewer than two vertices.
  void ClosestPerpendicular(const TXYZ& p, TXYZ& p1, TXYZ& p2) const;
  // "x:y:z;" of every vertex with two decimals.
  std::string MakeXYZStr() const;
  // The snapshot of the vertices, each with its cross edge's position in the parent body's Edges
  // (-1 for none); and the vertices rebuilt from one (PolyObjectSnapshots.cpp).
  TPolyLineBodyGeometry MakeBodyGeometry() const;
  bool RestoreBodyGeometry(const TPolyLineBodyGeometry& pbg);
  // Every distinct vertex, each once.
  const std::vector<std::unique_ptr<TMyVertex>>& OwnedVerts() const { return ownedVerts_; }

 private:
  void MakeRoadBorders();
  // The position of the segment nearest to p in plan (the first of equally near ones).
  std::size_t NearestSegment(const TXYZ& p) const;
  TBody* BuildBody(std::uint8_t bodyTip, const std::function<void(TBody&)>& build);
  void BuildAlongAxis(TBody& body, const TAXYZ& left, const TAXYZ& right, double depth, bool caps);
  std::vector<std::unique_ptr<TMyVertex>> ownedVerts_;
};

// The screen body along the axis; the axis goes from its world when no screen is built, whether
// the screen was refused (null) or failed (the failure goes on to the caller): a screen that
// could not be made leaves no bare axis behind.
TBody* MakeScreenOrDropAxis(TPolyLineBody& axis, double height, double width, TEditOutcome& outcome);
