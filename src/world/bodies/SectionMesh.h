#pragma once
// A body's faces, edges and vertices laid out in flat lists for the plane section walks. A section
// of a large relief walks a few hundred faces from neighbour to neighbour; over the mesh objects
// every step waits on memory (face, its edges, their vertices, the faces of an edge), while these
// lists are small enough to stay in the cache. The walk takes exactly the steps the walk over the
// objects takes: the faces of an edge and of a vertex in their lists' order, the ribs of a face in
// slot order, the same crossing routine on copies of the same coordinates, so it gives the same
// polylines point for point.
//
// Like the face index that holds it, the layout is a snapshot: made in the preparation of a
// calculation and dropped with the index by every change of the mesh. A mesh whose edges or
// vertices lead to faces outside the body's list is not laid out (the walk over the objects is
// taken then).

#include <array>
#include <memory>
#include <vector>

#include "core/GeometryTypes.h"
#include "world/bodies/SurfaceWalk.h"

class TFace;

class TSectionMesh {
 public:
  // Null when the faces' edges or vertices lead to faces outside the list.
  static std::unique_ptr<TSectionMesh> Make(const std::vector<const TFace*>& faces);

  // The polylines of the plane section walked from each face at the given list positions in
  // turn (faces a walk has passed are skipped), before any tidying: what the walk over the
  // objects started from the same faces gives.
  TAAXYZ Cut(const TWalkPlane& plane, const std::vector<int>& starts) const;

  // The list positions, ascending, of the faces that the plane a*x + b*y + c*z + d = 0 may pass
  // through or come within `tolerance` of (in plane value): every face but those whose vertices
  // (its nodes and its edges' ends) all lie beyond the tolerance on one side. The plane value
  // is taken once per vertex, so a small mesh answers faster than a box tree's walk and sort.
  // False (out untouched) for a mesh of more than kMaxScannedFaces faces, which a box tree
  // answers faster, and when a vertex is not a finite point.
  static constexpr std::size_t kMaxScannedFaces = 1500;
  bool NearPlane(double a, double b, double c, double d, double tolerance, std::vector<int>& out) const;

 private:
  TSectionMesh() = default;

  struct TEdgeEnds {
    TXYZ first;   // v1's point
    TXYZ second;  // v2's point
    int secondVertex = -1;
    // The faces of the edge are edgeFaces_[facesBegin .. facesEnd), in the edge's order.
    int facesBegin = 0;
    int facesEnd = 0;
  };
  struct TFaceRibs {
    std::array<int, 3> edge{-1, -1, -1};  // Ribs[k].e, -1 for none
    std::array<int, 3> next{-1, -1, -1};  // Ribs[k].next
    std::array<int, 3> vertex{-1, -1, -1};  // Nodes[k].v
  };
  struct TCrossing {
    int edge = -1;
    int code = 0;
    TXYZ point;
  };

  void LayOutPlanePoints(const std::vector<const TFace*>& faces);
  bool Crosses(int edge, const TWalkPlane& plane, TCrossing& crossing) const;
  bool FirstCrossing(int face, const TWalkPlane& plane, TCrossing& crossing) const;
  bool NextFace(int current, const TCrossing& crossing, const TWalkPlane& plane, int& next,
                TCrossing& nextCrossing) const;
  TAXYZ Walk(int start, const TCrossing& first, const TWalkPlane& plane) const;

  std::vector<TFaceRibs> faces_;
  std::vector<TEdgeEnds> edges_;
  std::vector<int> edgeFaces_;
  // The faces of vertex v are vertexFaces_[vertexStart_[v] .. vertexStart_[v + 1]).
  std::vector<int> vertexStart_;
  std::vector<int> vertexFaces_;
  // The vertices a plane test of face f reads are planePoints_[facePoints_[k]] for k in
  // [facePointsStart_[f], facePointsStart_[f + 1]).
  std::vector<TXYZ> planePoints_;
  std::vector<int> facePointsStart_;
  std::vector<int> facePoints_;
  // Every face has three: face f's are facePoints_[3 f .. 3 f + 3).
  bool threePointFaces_ = true;
  // The largest magnitude of each coordinate over planePoints_: bounds a plane value's rounding.
  TXYZ largest_{0, 0, 0};
  // Laid out for NearPlane, every vertex finite.
  bool planeScan_ = false;
};
