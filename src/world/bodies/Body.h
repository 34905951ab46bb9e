#pragma once
// A body of a world: the relief, a building, a road, a noise screen, a forest strip or a
// ground-porosity area, kept as a mesh of triangular faces over shared edges and vertices.
//
// The body owns its mesh, its facade walls and its storeys; every other link (parent and child
// bodies, linked bodies, the polyline and polygon objects, sources and calculation points placed
// on it, the world) is a plain reference that the teardown clears. The find-or-create operations
// keep the mesh free of duplicates: one vertex per point (within 0.001 m on every axis), one edge
// per vertex pair, one face per cyclic vertex order.
//
// The class spans several units: the mesh in BodyMesh.cpp, bounds and areas in BodyBounds.cpp,
// the common property records in BodyProps.cpp, creation and teardown in BodyLifecycle.cpp, the
// moves of the whole body in BodyTransforms.cpp, the links between bodies in BodyLinks.cpp, the
// topology check in BodyTopology.cpp, the face index of the segment questions in
// BodyFaceIndex.cpp, the relief's construction in ReliefFrame.cpp, ReliefImport.cpp, ReliefCut.cpp
// and exchange/DXFRelief.cpp (the drawing's faces), the relief edits in ReliefEdits.cpp and
// ReliefAreas.cpp, the bands of side faces in BodyBands.cpp, the cross-sections of roads and
// screens in RoadCuts.cpp, the facade sectors in BodyFronts.cpp, the draping in BodyDraping.cpp
// and the road source in RoadSound.cpp.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/EditOutcome.h"
#include "core/GeometryTypes.h"
#include "core/ScratchBuffers.h"
#include "core/WorldBasis.h"
#include "world/bodies/DaylightSector.h"
#include "world/bodies/FaceIndex.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/PropertyRecords.h"
#include "world/queries/ReflectionResult.h"

namespace platform {
class IFeedback;
}
class TWorld;
class TWall;
class TFloor;
class TRoom;
class TPolyLineBody;
class TPolygonBody;
class TSoundObj;
class TMicrofObj;
class TBodiesGroup;
class TMeshVertexIndex;
class TReliefSurfaceSource;
struct TBodyGeometry;
struct TGeometryWall;
struct TMeshLists;

// Body kinds (BodyTip).
inline constexpr std::uint8_t kBodyRelief = 0;
inline constexpr std::uint8_t kBodyBuilding = 1;
inline constexpr std::uint8_t kBodyRoad = 2;
inline constexpr std::uint8_t kBodyScreen = 3;
inline constexpr std::uint8_t kBodyForest = 4;
inline constexpr std::uint8_t kBodyPorosity = 5;

class TBody : public TWorldBasis {
 public:
  explicit TBody(std::uint8_t tip);
  ~TBody() override;
  TBody(const TBody&) = delete;
  TBody& operator=(const TBody&) = delete;

  const char* ClassName() const override { return "TBody"; }
  // Walks the links to other objects: parent, links to bodies, sources and points, its own
  // mesh elements kept for drawing, the daylight sectors (BodyLifecycle.cpp).
  void WalkReferences(TReferenceWalk& walk) override;

  TWorld* ParentWorld = nullptr;
  TBody* ParentBody = nullptr;
  // Position of ParentBody in the world's list, used while a project file is read or written.
  int ParentBodyIDX = 0;
  TRoom* ParentRoom = nullptr;
  bool KeepParentBody = false;
  bool Detalized = false;
  bool LinkedToRelief = false;
  bool UseColorSheme = false;
  bool ShowNonRegularRibs = false;
  int ColorShemeIDX = 0;
  std::string Name;
  std::string Prim;
  std::uint8_t BodyTip = kBodyBuilding;
  double Alfa = 0.6;
  double BodyHeight = 0;
  double PrevBodyHeight = 0;
  double Body0Height = 0;
  TColor FaceColor = 0;
  TColor RibColor = 0;
  TColor MinColor = 0;
  TColor MaxColor = 0;
  double GAlpha = 0.2;
  TXYZ BoundCentr;
  // Half extents of the bounding box along x, y and z.
  TXYZ BoundRadiusPnt;
  double MaxBoundRadius = 0;
  double Gval = 0;
  double BodyPerimeter = 0;
  // Minimum corner, then maximum corner.
  std::array<TXYZ, 2> BoundBox{};
  // The first vertex ever added (cleared when it is deleted).
  TMyVertex* Reper = nullptr;
  std::vector<std::unique_ptr<TMyVertex>> Verts;
  std::vector<std::unique_ptr<TEdge>> Edges;
  std::vector<std::unique_ptr<TFace>> Faces;
  // A working subset of Faces for the reflection queries and the scene.
  std::vector<TFace*> ActiveFaces;
  // Facade walls and storeys (storeys bottom to top); empty until first built.
  std::vector<std::unique_ptr<TWall>> Walls;
  std::vector<std::unique_ptr<TFloor>> Floors;
  std::vector<TBody*> LinkedBodyes;
  std::vector<TPolyLineBody*> LinkedPLBodyes;
  std::vector<TPolygonBody*> LinkedPLGBodyes;
  std::vector<TSoundObj*> LinkedSounds;
  std::vector<TMicrofObj*> LinkedMicrofs;
  std::vector<TBody*> ChildBodyes;
  // The lower outline's vertices in ring order and the outline as a closed point ring.
  std::vector<TMyVertex*> DownVertsBound;
  TAXYZ DownBound;
  std::vector<TAXYZ> RoomsCut;
  TGapProps GlobalGapProps;
  TWallProps GlobalWallProps;
  TWallProps ShieldBackSideProps;
  TRoomWallProps GlobalRoomWallProps;
  TRoomWallProps GlobalRoomFloorProps;
  TRoomWallProps GlobalRoomUpFloorProps;
  // For bodies built from a polyline: the lower and upper cross edge at each polyline vertex.
  std::vector<TEdge*> DownPLEdges;
  std::vector<TEdge*> UpPLEdges;

  // ---- Mesh (BodyMesh.cpp) ----
  // With noDuplets the first vertex within 0.001 m on every axis is returned (its kind raised to
  // tip); otherwise a new vertex is appended.
  TMyVertex* AddVertex(const TXYZ& pnt, std::uint8_t tip, bool noDuplets);
  // The edge joining v1 and v2 in either direction (the newest one), its kind raised to tip, or
  // a new edge v1-v2.
  TEdge* AddEdge(TMyVertex* v1, TMyVertex* v2, std::uint8_t tip);
  TEdge* AddEdge(const TXYZ& p1, const TXYZ& p2, std::uint8_t tip);
  // Null when two vertices are the same object; the existing face of this cyclic order; or a new
  // face with its three edges.
  TFace* AddFace(TMyVertex* v1, TMyVertex* v2, TMyVertex* v3, std::uint8_t tip);
  TFace* AddFace(const TXYZ& p1, const TXYZ& p2, const TXYZ& p3, std::uint8_t tip);
  TMyVertex* FindVertex(const TXYZ& pnt) const;
  // The first face with an edge running exactly from v1 to v2.
  TFace* FindFace(const TMyVertex* v1, const TMyVertex* v2) const;
  TFace* FindFace(const TXYZ& p1, const TXYZ& p2) const;
  // The first edge joining the two vertices in either direction.
  TEdge* GetEdge(const TMyVertex* v1, const TMyVertex* v2) const;
  TWall* FindWall(const TFace* f) const;
  // False for a hidden face of a relief; otherwise the face is freed.
  bool DeleteFace(TFace* f);
  // Deletes the vertex with its faces and edges, optionally filling the hole with relief faces.
  void DeleteVertex(TMyVertex* v, bool Retriangulate);

  // While a scope lives, AddVertex and FindVertex look vertices up in a grid index instead of
  // scanning the list (same answers). Open it around bulk building only: the index knows the
  // points the vertices had when they were indexed, so vertices must not be moved meanwhile.
  class VertexIndexScope {
   public:
    explicit VertexIndexScope(TBody& body);
    ~VertexIndexScope();
    VertexIndexScope(const VertexIndexScope&) = delete;
    VertexIndexScope& operator=(const VertexIndexScope&) = delete;

   private:
    TBody& body_;
    bool owns_ = false;
  };

  // Joins two rings of equal length point by point (BodyBands.cpp): vertices of the rings' kinds,
  // a fixed edge up each pair and along both rings, and per segment the side faces (lower i-1,
  // lower i, upper i-1) and (upper i-1, lower i, upper i), which step gets with the segment's
  // corners from the lower start to the upper start. The lower vertices in ring order.
  using TRingBandStep = std::function<void(const std::array<TMyVertex*, 4>& corners, TFace* first, TFace* second)>;
  std::vector<TMyVertex*> AddRingBand(const TAXYZ& lower, const TAXYZ& upper, std::uint8_t lowerKind,
                                      std::uint8_t upperKind, const TRingBandStep& step = {});
  // The band of a prism building: a facade wall of kind 0 per segment (its two faces, the first
  // face's normal, its corners), appended to Walls; the lower vertices in ring order.
  std::vector<TMyVertex*> AddFacadeWalls(const TAXYZ& lower, const TAXYZ& upper);

  // ---- Bounds, outline and areas (BodyBounds.cpp) ----
  // The flag has no effect; it is kept for the callers.
  void SetBoundBox(bool UpdateWorldBounds);
  // Points the camera of the world's first view at BoundCentr (BodyViewRequests.cpp).
  void ZoomCamera();
  void GetDownBoundArray();
  double GetSurface() const;
  double GetDownSurface() const;
  double GetUpSurface() const;
  double GetWallsSurface() const;
  TBodiesGroup* GetBodiesGroup() const;

  // ---- Storey and room of a point (BodyPointQueries.cpp) ----
  // Read only: the parallel point calculation asks them from its tasks.
  // The first storey (bottom up) that holds the point; none without storeys.
  const TFloor* FloorOfPoint(const TXYZ& p) const;
  TFloor* FloorOfPoint(const TXYZ& p) { return const_cast<TFloor*>(std::as_const(*this).FloorOfPoint(p)); }
  // The room of the body that holds the point: of the rooms found storey by storey, the one
  // with the smallest volume (the lower on a tie); none when the point lies outside the body's
  // box or in no room.
  const TRoom* RoomOfPoint(const TXYZ& p) const;
  TRoom* RoomOfPoint(const TXYZ& p) { return const_cast<TRoom*>(std::as_const(*this).RoomOfPoint(p)); }

  // ---- Common property records (BodyProps.cpp) ----
  void ApplyGlobalWallProps();
  void ApplyGlobalGapProps();
  void ApplyGlobalRoomWallProps();
  void ApplyGlobalRoomFloorProps();
  void ApplyGlobalRoomUpFloorProps();

  // ---- Storeys (BodyFloors.cpp) ----
  // A storey of room height floorH and base thickness BaseDZ on top of the others; none when it
  // would rise above the building (the second form refuses in the outcome the command tells).
  TFloor* AddFloor(double floorH, double BaseDZ, const std::string& FloorName);
  TFloor* AddFloor(double floorH, double BaseDZ, const std::string& FloorName, TEditOutcome& outcome);
  // Fills the building with storeys of that height, as many as fit; nothing when fewer than two
  // fit.
  void FillFloors(double floorH);
  // Deletes the top storey with its rooms; false for a storey with one above it.
  bool DeleteFloor(TFloor* f);
  // Floor takes SrcFloor's plan, rooms, walls and openings at its own level, and the point
  // sources of SrcFloor's rooms are copied into the rooms at the same positions; the outcome notes
  // what did not fit the new storey.
  TEditOutcome CopyFloor(TFloor* SrcFloor, TFloor* Floor);
  // Each storey's bounds, then each of its rooms recalculated.
  void UpdateFloors();
  // Each storey's outline again from the mesh (buildings only).
  void RemakeFloors();
  // Each room finds the child bodies that lie in it.
  void AddBodiesInRooms();
  // RoomsCut := the sections of the rooms by the plane: at a level, the outlines of the rooms of
  // the storey it passes through; in a vertical plane, one rectangle per pair of wall crossings
  // of a room, up to its storey's top (RoomSections.cpp).
  void CutRoomsByPlane(const TXYZ& p1, const TXYZ& p2, const TXYZ& p3);
  // Storeys are changed on the storey itself; this changes nothing.
  TFloor* ChangeFloor(TFloor* /*Floor*/, double /*floorH*/, double /*BaseZ*/) { return nullptr; }

  // ---- Snapshots and undo (BodySnapshots.cpp) ----
  // Undo snapshots of the mesh, oldest first, at most kGeometryHistoryDepth.
  std::vector<TBodyGeometry> BodyGeometryHistory;
  TBodyGeometry MakeBodyGeometry() const;
  // Rebuilds the mesh and facade walls from the snapshot; false for an empty snapshot (body
  // unchanged) or a failed rebuild.
  bool RestoreBodyGeometry(const TBodyGeometry& bg, bool UpdateWorldBounds);
  // The same, taking the snapshot over instead of copying it.
  bool RestoreBodyGeometry(TBodyGeometry&& bg, bool UpdateWorldBounds);
  void SaveLastBodyGeometry();
  // Replaces the mesh and facade walls by the newest snapshot; everything else of the body stays.
  void UndoLastBodyGeometry();
  // Replaces the mesh and facade walls by the snapshot, as the undo does; an empty snapshot
  // leaves the body without mesh.
  void TakeBackGeometry(const TBodyGeometry& snapshot);
  // Runs an edit of the mesh that a failure must not leave half done: on a failure the body takes
  // back the mesh it had before (and the undo history it had), and the failure goes on to the
  // command that tells it.
  void EditWholeOrUndone(const std::function<void()>& edit);
  // The texts of the body's snapshot as the report window lists them: each part's caption, then
  // its text.
  std::vector<std::string> GeometryListing() const;
  // Relief only: deletes, with retriangulation, every vertex whose neighbours all lie within
  // heightDelta of its height, and takes the edit back when the mesh check fails afterwards
  // (ReliefSimplify.cpp).
  TEditOutcome SimplifyVerts(double heightDelta);

  // ---- Relief construction (ReliefFrame.cpp, ReliefImport.cpp, ReliefCut.cpp) ----
  // Relief only. The skirt: four lower corners (kind 2) below the four surface corners of the
  // box, closed by hidden faces 5 m under the lowest vertex; an existing skirt is only lowered.
  void SetReliefBackSide();
  // Relief with a skirt: the four upper corners move to the corners of the world's extent at
  // their own heights, the lower ones follow in plan; then the views are redrawn.
  void SetReliefBounds();
  // Replaces the surface inside the frame by the text mesh of the file (faces listed counter-
  // clockwise unless isCCW is false; every coordinate multiplied by scaleFactor), with the
  // progress and the stop of the command's feedback. The world's extent and zero point follow the
  // mesh. A failure after the surface was touched restores the relief and the world; an error
  // then reaches the caller. Not done for a body that is no relief or a file without a usable mesh.
  TEditOutcome AddTIN(const std::string& fName, bool isCCW, double scaleFactor,
                      platform::IFeedback& feedback);
  // The common frame of the imports: done when the new surface took the old one's place, else
  // refused with the reason (stopped by the person through the feedback, or a surface that could
  // not be joined).
  TEditOutcome ImportReliefSurface(TReliefSurfaceSource& source, platform::IFeedback& feedback);
  // Cuts the ring (world coordinates) into the surface and retriangulates between it and the
  // untouched surface; with NeedHole the ring's inside stays open. Pushes a snapshot even when
  // the body is no relief; true when the surface changed.
  bool AddPolygon(const TAXYZ& Poly, bool NeedHole);
  // Replaces the surface inside Bound by a regular triangulated grid of that step; refused (the
  // relief as before) when the mesh that results fails its check.
  TEditOutcome AddRegularHeightField(const TAXYZ& Bound, double RegularStep);
  // The flat square of the world's relief makers: the four corners (kind 1) at z 0, the four
  // edges round them (kind 1) and two faces of kind 3 (ReliefFrame.cpp).
  void AddFlatSurface(const TXYZ& MinBound, const TXYZ& MaxBound);
  // Frees the whole mesh and the facade walls through the world's purge (storeys stay).
  void ClearMesh();

  // ---- Relief edits (ReliefEdits.cpp, ReliefAreas.cpp) ----
  // Relief only. The vertex at a clicked point: an existing one within 0.1 m, else a new one
  // inserted into the face under it (splitting the edge it lies on); null on no face or on a
  // border edge. With doFlip the mesh is improved by flips afterwards. An edge split that makes
  // fewer than its four faces is noted in the outcome.
  TMyVertex* AddNewFacePoint(const TXYZ& pnt, std::uint8_t tip, bool doFlip, TEditOutcome& outcome);
  // Forces the straight line v1-v2 into the mesh as a chain of edges of that kind, splitting the
  // faces it crosses; appends the chain's edges to EdgesList in order from v1.
  void AddUserEdge2(TMyVertex* v1, TMyVertex* v2, std::uint8_t tip, std::vector<TEdge*>& EdgesList);
  // Lays the polyline into the surface at height PolyZ; refused (the relief as before) when the
  // mesh check fails.
  TEditOutcome AddIsoline(const TAXYZ& Poly, double PolyZ);
  // Gives the ground factor to the faces inside the ring; refused (the relief as before) when the
  // ring cannot be laid into the mesh.
  TEditOutcome AddGPolygon(const TAXYZ& Poly, double fGval);
  // Flattens the inside of the ring to height PolyZ (an iso-surface); refused as AddGPolygon.
  TEditOutcome AddPolygon2(const TAXYZ& Poly, double PolyZ);
  // A slope (tip 2: a platform |NewZ| above BaseZ), a cutting (3: a pit |NewZ| below) with sides
  // at uklon degrees, or an iso-surface (4: the ring flattened at BaseZ); refused with the reason
  // when the ring or the sides cannot be built.
  TEditOutcome AddPolyObject(std::uint8_t tip, double BaseZ, double NewZ, double uklon, const TAXYZ& Poly);

  // ---- Bodies built from a polyline (RoadCuts.cpp) ----
  // Road or screen: a new cross-section where the cut line p1-p2 crosses the body between two
  // sections; the axis objects get a vertex there.
  void AddRoadPointByCut(const TXYZ& p1, const TXYZ& p2);
  // Lifts the cross-sections whose lower corners lie under the relief up to it.
  void DoUp_DownPlEdges();
  // DownVertsBound along the lower cross edges (out along their second vertices, back along
  // their first) and the lower outline from it.
  void RebuildDownVertsFromCrossEdges();

  // ---- Facade sectors, draping, road source (BodyFronts.cpp, BodyDraping.cpp, RoadSound.cpp) ----
  // The parts of the section polygons that face p1 inside the angle p2-p1-p3 and are not hidden
  // by nearer ones, as daylight sectors of this body.
  std::vector<TSector> FindBodyFront(TXYZ p1, TXYZ p2, TXYZ p3, const TAAXYZ& PlaneCut);
  // FindBodyFront for a body standing higher than p1: searched 0.2 m over its foot, the sectors
  // brought back to p1's height.
  std::vector<TSector> FindBodyFrontXY(TXYZ p1, TXYZ p2, TXYZ p3, const TAAXYZ& PlaneCut);
  // The parts of the surface (hidden and bottom faces left out) inside the plan polygon, as
  // triangles on the faces.
  TASimpleTr MakeFacedPolygons(const TAXYZ& Poly) const;
  // The same with the polygon projected onto each face along its normal.
  TASimpleTr MakeFacedPolygons2(const TAXYZ& Poly) const;
  // Road: makes a road noise source along the road's axis, of the width the person typed (the
  // command asks RoadSoundWidthQuestion first), shown in the scenes and selected alone; a text
  // that is no number is refused. The command then shows it in the object tree with its
  // properties.
  TEditOutcome MakeRoadSound(const std::string& widthText);

  // ---- Teardown (BodyLifecycle.cpp) ----
  // Empties the body: out of its group, storeys, walls and mesh freed, dependants unlinked, linked
  // transport sources deleted from the world. With FreeLists false the body stays usable.
  void ClearAllBodyFeatures(bool FreeLists);
  // Appends the body's own sub-objects (storeys with their rooms, walls, faces, edges, vertices):
  // everything that goes with the body when it is freed (the mesh elements only when asked).
  void CollectOwnedObjects(std::vector<const TWorldBasis*>& out, bool withMeshElements = true) const;

  // ---- Moves of the whole body (BodyTransforms.cpp) ----
  // The body and what follows it (polyline and polygon objects it was built from, attached
  // sources and calculation points, attached child bodies) move by the vector.
  void ShiftBody(const TXYZ& shift);
  // Turns by ang degrees about the vertical axis through BoundCentr; attached children follow.
  void RotateBody(double ang);
  // Turns about the vertical axis through RotPoint; every child follows, attached or not.
  void RotateBody(double ang, const TXYZ& RotPoint);
  // Applies the height already written into BodyHeight to the geometry. A building is not made
  // lower than its storeys: that is refused with a message and BodyHeight set back.
  TEditOutcome ChangeBodyHeight();
  // Moves the body up or down so that its lowest point comes to Body0Height.
  void ChangeBody0Height();
  // Takes the text as the body's ground factor; refuses values outside 0..1 with a message.
  // A text that is no number raises EConvertError.
  TEditOutcome ChangeGVal(const std::string& val);
  // Road or screen: the cross edges from e1 to e2 climb evenly from z1 to z2.
  void ChangeEdgesHeight(TEdge* e1, TEdge* e2, double z1, double z2);
  // The recomputation every geometry change ends with: bounds, normals, active faces, lower
  // outline, wall normals and bounds, the topology check, relief feature edges. The flag has no
  // effect; it is kept for the callers.
  void UpdateGeometry(bool UpdateWorldBounds);

  // ---- Links between bodies (BodyLinks.cpp) ----
  // Links both ways; LinkedToRelief follows a relief among the links.
  void AddToLinkedBodyes(TBody* Body);
  void DeleteFromLinkedBodyes(TBody* Body);
  // True for the body itself, its parent, its children and, recursively, the links of the
  // children.
  bool HasBodyInLinks(const TBody* Body) const;
  // The topmost ancestor reached through attached parents.
  TBody* FirstParent();
  // A message naming the topmost ancestor.
  TEditOutcome DoFindFirstParent();
  // Detaches the body from its parent.
  void UnLink();

  // ---- Face index of the segment questions (BodyFaceIndex.cpp) ----
  // Bodies with fewer faces than this are scanned: the index would not pay.
  static constexpr std::size_t kMinIndexedFaces = 128;
  // Builds the plan index of the faces (or drops it for a small body). Done in the preparation
  // of a calculation, on the UI thread; every change of the mesh or of the bounds drops it, and
  // the questions then scan every face again until the next preparation.
  void BuildFaceIndex();
  void DropFaceIndex() { faceIndex_.reset(); }
  bool HasFaceIndex() const { return faceIndex_ != nullptr; }
  // Calls visit(TFace*) on every face of Faces that the segment p1-p2 may cross, in list order:
  // the index's candidates when it is current, else every face. A visit returning bool ends the
  // walk when it returns false. Read only.
  template <typename Visit>
  void ForEachFaceNearSegment(const TXYZ& p1, const TXYZ& p2, Visit visit) const;

  // ---- Ray and reflection questions (BodyQueries.cpp) ----
  // These only read the body: the parallel point calculations ask them from their tasks.
  //
  // The crossing nearest to p1 over all faces entered from the front (left from behind), with the
  // facade wall holding that face; equal distances keep the earlier face.
  bool HasFrontIntersect(const TXYZ& p1, const TXYZ& p2, TXYZ& FirstIntersect, TFace*& SecFace,
                         TWall*& SecWall) const;
  bool HasBackIntersect(const TXYZ& p1, const TXYZ& p2, TXYZ& FirstIntersect, TFace*& SecFace,
                        TWall*& SecWall) const;
  // The nearest crossing entered from the front, boundary hits included: SecObj is the face, node
  // or edge hit.
  bool HasObjectFrontIntersect(const TXYZ& p1, const TXYZ& p2, TXYZ& FirstIntersect,
                               TWorldBasis*& SecObj) const;
  // Every mirror reflection from FromPnt to ToPnt on the body within ZeroRadius, one per
  // reflecting wall or face.
  TReflectionResultArray CanReflect(const TXYZ& FromPnt, const TXYZ& ToPnt, double ZeroRadius) const;
  // The walls and faces among which that search finds every reflection, whatever its points:
  // the facade walls whose first face is not hidden (when the body has walls) or the faces it
  // tests less those that never count (hidden faces, a road's top, the relief's nearly level
  // faces), in the search's order. Both empty for a forest strip; whether the body is shown is
  // left to the search.
  void ReflectingSurfaces(std::vector<TWall*>& walls, std::vector<TFace*>& faces) const;
  // The first mirror reflection on the body, without distance limit.
  bool CanReflect(const TXYZ& FromPnt, const TXYZ& ToPnt, TXYZ& RefPnt, TWall*& RefWall,
                  TFace*& RefFace) const;
  // The smallest size in metres of the surface carrying the reflection; -1 without a face.
  double ReflectionMinGabarit(const TReflectionResult& ref) const;
  // The ground factor along the plan segment over this body (the relief): the length-weighted
  // mean of the faces' Gval; -1 when it cannot be found.
  double GetGBySegment(const TXYZ& p1, const TXYZ& p2) const;
  // The length of a road or screen along its axis.
  double GetLineBodyLength() const;
  // For a screen built from one polyline: the face lies on the right of the polyline.
  bool IsRightFace(const TFace* f) const;
  // The feature edge (any edge of a relief) nearest to the pick segment within 1 m.
  TEdge* CheckEdgeByLine(const TXYZ& l1, const TXYZ& l2) const;
  // The vertex nearest to the pick segment within 1 m; FromUp: the one nearest to l1 in plan and
  // space together, when it is within 1 m of l1 in plan.
  TMyVertex* CheckVertexByLine(const TXYZ& l1, const TXYZ& l2, bool FromUp) const;
  // For a road or screen: the segment p1-p2 across the body at the axis segment nearest to p.
  void ClosestPerpendicular(const TXYZ& p, TXYZ& p1, TXYZ& p2) const;

  // ---- Cuts (BodySections.cpp) ----
  // Every section polyline of the body by the plane through the three points, tidied; closed
  // where the mesh is closed.
  TAAXYZ CutByPlane(const TXYZ& p1, const TXYZ& p2, const TXYZ& p3) const;
  // A horizontal cut at a viewpoint p1; a viewpoint below the body's foot cuts 0.2 m above it.
  TAAXYZ CutByPlaneXY(TXYZ p1, TXYZ p2, TXYZ p3) const;
  // The section polyline through TheFace.
  TAXYZ OneCutByPlane(const TXYZ& p1, const TXYZ& p2, const TXYZ& p3, TFace* TheFace) const;
  // The first section joined with the sections of the visible child bodies that overlap it.
  TAXYZ CutByPlaneWithChilds(const TXYZ& p1, const TXYZ& p2, const TXYZ& p3) const;
  // The section through TheFace limited by the relief's section (in the cut's local frame) and
  // joined with the sections of the linked bodies, recursively; each body joined goes into
  // DoneLinkedBodyes.
  TAXYZ OneCutByPlaneWithLinkedBodyes(const TXYZ& p1, const TXYZ& p2, const TXYZ& p3, TFace* TheFace,
                                      std::vector<TBody*>& DoneLinkedBodyes, TAAXYZ ReliefCut) const;
  // The same, joined by DoManyPolygons with p1 and SecPoint as the reference points.
  TAXYZ OneCutByPlaneWithLinkedBodyes2015(const TXYZ& p1, const TXYZ& p2, const TXYZ& p3,
                                          const TXYZ& SecPoint, TFace* TheFace,
                                          std::vector<TBody*>& DoneLinkedBodyes, TAAXYZ ReliefCut) const;
  // The segment draped over the surface: p1, every crossing with a mesh edge, p2 (missing when the
  // path leaves the mesh or runs longer than the body has faces).
  TAXYZ CutBySegment(const TXYZ& p1, const TXYZ& p2, const TXYZ& normal, bool useNormal) const;
  // One sector per polygon of PlaneCut reaching into the angle p2-p1-p3.
  std::vector<TSector> CutBySector(const TXYZ& p1, const TXYZ& p2, const TXYZ& p3, const TAAXYZ& PlaneCut);

  // ---- Checks and repair (BodyRepair.cpp) ----
  // The consistency of the mesh: every edge has both ends in Verts (an edge without exactly two
  // faces gets its faces looked up again), every face has its three vertices.
  bool CheckGeometry();
  // For a building, whether its lower outline runs counter-clockwise; true for other kinds.
  bool CheckCCW();
  // Tells "bad body" for a clockwise lower outline.
  TEditOutcome CheckCCWProc();
  // Turns the side faces of a building with a clockwise outline outwards.
  void InvertWalls();
  // Vertex tags: 10 for the corners of a face with an edge below 0.1 m, 11 for the corners of a
  // face whose corners lie on one line within 0.1 m. Hidden faces are left alone.
  void MarkBadFaces();
  // Edge tag 0x31 for every edge without exactly two faces, with a message counting them.
  TEditOutcome MarkBadRibs();
  // A message counting the edges with three or more faces.
  TEditOutcome CalcGarbageEdges() const;
  // Removes empty entries from the edge's face list.
  void KillEdgeGarbageFaces(TEdge* rib);
  // Repairs degenerate faces: KillTip 0 collapses short edges, 1 flips the long edge of faces
  // whose corners lie on one line. Kills counts the repairs.
  void KillBadFaces(int& Kills, std::uint8_t KillTip);
  // Replaces the edge between two triangles by the other diagonal of their quadrilateral; smart
  // mode flips only coplanar non-feature edges and never makes the worst angle worse.
  bool FlipRib(TEdge* Rib, bool isSmart);
  // FlipRib (smart) over the edges, then the views are rebuilt.
  void FlipRibs();
  // Merges vertices that coincide within 0.001 m: the later ones are deleted with
  // retriangulation; messages count them and say they went.
  TEditOutcome KillDuplicatedVerts();
  // Rebuilds a building as a prism over its lower outline at Body0Height with BodyHeight: side
  // walls of two faces per outline segment, a base and a roof wall; other kinds stay as they are.
  void ReAddBodyFaces();

  // ---- Topology (BodyTopology.cpp) ----
  // Links this body and BodyToCheck when they touch or cross (only while the world's topology
  // switch is on). WithExisted re-examines an existing link instead of keeping it.
  void CheckTopology(TBody* BodyToCheck, bool WithExisted);
  // The check against every body of the world, existing links kept.
  void CheckTopology(bool WithExisted);
  // The body's links for the project file: "3:0:7;" for body 3 linked to 0 and 7; empty without
  // links.
  std::string GenTopologyStr() const;

 private:
  friend class VertexIndexScope;
  // Each body of a chain of parent links moves once, even when the links close a cycle.
  void ShiftBodyOnce(const TXYZ& shift, std::vector<const TBody*>& moved);
  void RotateBodyOnce(double ang, const TXYZ& centre, bool attachedChildrenOnly,
                      std::vector<const TBody*>& moved);
  bool TouchesBody(const TBody& other) const;
  bool CollapseShortEdge(TFace* F, int slot);
  bool FlipLongEdge(TFace* F, int slot);
  // Drops every reference to the elements and frees them (edges and vertices of this body).
  void FreeMeshElements(const std::vector<TEdge*>& edges, TMyVertex* vertex);
  // Purges the mesh and facade walls through the world and frees them (storeys stay).
  void ForgetMeshAndWalls();
  // A facade wall from its snapshot entry; dropped when it names a face or record not there.
  void RestoreWall(const TGeometryWall& w, const std::vector<TFace*>& faces,
                   const std::vector<TWallProps>& props);
  // The lists and find-or-create rules of the body's mesh (BodyMesh.cpp).
  TMeshLists MeshLists();
  void ForgetMeshElements(const std::vector<const TWorldBasis*>& freed);
  void FreeEdge(TEdge* e);
  void FreeVertex(TMyVertex* v);
  // Frees the elements at once through one purge: the faces, then the edges, then the vertices.
  void DeleteMeshElements(const std::vector<TFace*>& faces, const std::vector<TEdge*>& edges,
                          const std::vector<TMyVertex*>& vertices);
  // Steps of a surface import (ReliefImport.cpp): the surface faces and what only they held go,
  // giving the frame outline; a drawing's stray triangles go; the new surface's border, at its
  // own heights, is joined to the frame; the body is updated and selected.
  TAXYZ ClearReliefSurface();
  void DropStrayTriangles(std::vector<TFace*>& added);
  void JoinSurfaceToFrame(const std::vector<TFace*>& added, TAXYZ& frameOutline);
  void FinishReliefImport();
  // Steps of the edits (ReliefEdits.cpp): the two faces of an edge split at a vertex on it (the
  // number of faces made); one step of a forced line; the lines between consecutive points as
  // pairs of edge ends (edges may not outlive later splits).
  int SplitEdgeAt(TEdge* edge, TMyVertex* v, std::uint8_t faceKind);
  TMyVertex* ForceLineStep(TMyVertex* from, TMyVertex* to, std::uint8_t tip, std::vector<TEdge*>& EdgesList);
  std::vector<std::pair<TMyVertex*, TMyVertex*>> ForceLines(const std::vector<TMyVertex*>& points, std::uint8_t tip);
  // Steps of a cut (RoadCuts.cpp) and of the facade search (BodyFronts.cpp).
  void LinkCutToAxes(const TXYZ& p1, const TXYZ& p2, TEdge* up);
  void PlaceSectorOnWall(TSector& s, const TXYZ& p1);
  void AddRingFronts(TPolyPoint* start, const TXYZ& p1, const TXYZ& p2, const TAXYZ& polygon,
                     std::vector<TSector>& sectors);
  void HideOccludedFronts(const TXYZ& p1, const TXYZ& p2, std::vector<TSector>& sectors) const;
  std::unique_ptr<TMeshVertexIndex> vertexIndex_;
  // The candidates of the segment when the index is current (it indexes exactly the faces of
  // the list, at their positions); false when the faces must be scanned.
  bool IndexedCandidates(const TXYZ& p1, const TXYZ& p2, std::vector<int>& candidates) const;
  // The same for the plane A*x + B*y + C*z + D = 0: the faces it may pass through or come within
  // `tolerance` of (in plane value).
  bool IndexedPlaneCandidates(double A, double B, double C, double D, double tolerance,
                              std::vector<int>& candidates) const;
  std::unique_ptr<TFaceIndex> faceIndex_;
};

template <typename Visit>
void TBody::ForEachFaceNearSegment(const TXYZ& p1, const TXYZ& p2, Visit visit) const {
  const auto call = [&visit](TFace* face) {
    if constexpr (std::is_same_v<decltype(visit(face)), bool>) {
      return visit(face);
    } else {
      visit(face);
      return true;
    }
  };
  TIntScratch scratch;
  std::vector<int>& candidates = scratch.Items();
  if (!IndexedCandidates(p1, p2, candidates)) {
    for (const auto& face : Faces) {
      if (!call(face.get())) return;
    }
    return;
  }
  for (int position : candidates) {
    if (!call(Faces[static_cast<std::size_t>(position)].get())) return;
  }
}

// Colour value of red, green and blue (red in the lowest byte).
constexpr TColor RGBColor(int r, int g, int b) {
  return r | (g << 8) | (b << 16);
}
