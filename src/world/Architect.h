#pragma once
// The world: the root object of one open project. It owns every model object of the project
// (bodies, polyline and polygon objects, the calculation commander with the sources and points,
// the managers of the other calculations, the calculated fields and their groups), holds the
// project settings, the default property records, the bounds, the selection and the body groups,
// and tells the views that mirror it what changed.
//
// Objects leave the world only through its delete operations, and every one of them runs the one
// purge path (ForgetObjects) first: the object and everything freed with it leaves the selection,
// the selection history, every last/previous reference and the views, the insolation diagrams of
// its windows go, and every other object of the world drops its references to it in its own
// WalkReferences (groups, the commander's room lists, the links of bodies, sources and points).
//
// The class spans several units named after the concern: ArchitectLifecycle.cpp (creation and
// destruction, the walk over every object), ArchitectBodies.cpp (placing bodies, the world mesh,
// body groups), ArchitectDelete.cpp (deletes and the purge path), ArchitectBounds.cpp,
// ArchitectViews.cpp, ArchitectProps.cpp, ArchitectNames.cpp (default body names, finding and
// counting bodies, the initial groups), ArchitectTopology.cpp (the links between bodies),
// ArchitectUnderlays.cpp (coordinate grids and rasters) and ArchitectInsolation.cpp (the sun-path
// diagram and the recasts of the insolation diagrams when windows, rooms and bodies move).
//
// The spatial questions the calculations ask of the world's bodies are answered by a read-only
// service over it, TWorldQueries (world/queries/WorldQueries.h): the room and storey of a point,
// the crossings of a segment, the sound-path tracing, the near-path search, the forest path and
// the reflections, the line-source sectors. The world keeps the index of its bodies' boxes that
// they walk (BuildFaceIndexes, BodyIndex.h).
//
// What works on the world from outside has units of its own: the selection
// (world/selection/WorldSelection.h) and the calculated fields (world/fields/: building them,
// calculating them, fitting a read one in, showing them, their groups).

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/EditOutcome.h"
#include "core/GeometryTypes.h"
#include "core/GroupTrees.h"
#include "platform/OpenMark.h"
#include "platform/SideFiles.h"
#include "world/CoordNet.h"
#include "world/FactorObjectHolder.h"
#include "world/Rasters.h"
#include "world/bodies/PropertyRecords.h"

class TWorldBasis;
class IPurgeListener;
class TReferenceWalk;
class TMyVertex;
class TEdge;
class TFace;
class TBody;
class TBodyIndex;
class TFloor;
class TRoom;
class TRoomWall;
class TPolyLineBody;
class TPolygonBody;
class TBodiesGroup;
class TDelone;
class TDeloneGroup;
class TSoundCommander;
class TSoundObj;
class TMicrofObj;
class TONDManager;
class TEmiManager;
class TInsolationManager;
class IWindowDiagramms;
class TMicrofsGrid;
class TMicrofsLine;
class TSolarDiagramm;
class TGap;
class TWorldObserver;
class TExcelReport;
class TDXFObject;
struct TMeshLists;
namespace platform {
class IFeedback;
}

// The project settings held by a world.
struct TWorldParams {
  double GlobalGapWidth = 0;
  double GlobalBalconDepth = 0;
  // Check the topology of a body against every other body after each geometry change.
  bool CheckTopology = false;
  int ColorShemeIDX = 0;
  // Save a field automatically while it is calculated, every AutosaveDeloneTime minutes.
  bool DoAutosaveDelone = true;
  int AutosaveDeloneTime = 5;
  TKEOParams KEOParams;
  bool ShowRoomWallLength = true;
  double RoomWallLengthTextHeight = 0.2;
};

// What deleting the group asks of the person before DeleteBodiesGroup and DeleteDeloneGroup.
TGroupDeletionQuestions BodiesGroupDeletionQuestions(const TBodiesGroup& group);
TGroupDeletionQuestions DeloneGroupDeletionQuestions(const TDeloneGroup& group);

struct TFieldRunOutcome;

// The links between bodies made anew (TWorld::MakeTopology), as its progress and work are named.
inline constexpr const char* kTopologyWork = "Построение топологии";

class TWorld {
 public:
  TWorld();
  ~TWorld();
  TWorld(const TWorld&) = delete;
  TWorld& operator=(const TWorld&) = delete;

  // ---- Bounds ----
  double BoundDelta = 0;
  double MaxDist = 0;
  bool Saved = false;
  // Tolerance with which a picking line hits a source or a point; set by the scene window.
  double SearchRadius = 0;
  TWorldParams Params;
  bool isSetLimits = false;
  // Minimum and maximum corner of the world's extent.
  std::array<TXYZ, 2> BoundBox{};
  double WorldZeroHeight = 0;

  // ---- Model ----
  // The loose mesh: elements that belong to no body.
  std::vector<std::unique_ptr<TMyVertex>> WVerts;
  std::vector<std::unique_ptr<TEdge>> WEdges;
  std::vector<std::unique_ptr<TFace>> WFaces;
  std::vector<std::unique_ptr<TBody>> WBodyes;
  std::vector<std::unique_ptr<TPolyLineBody>> WPolyLineBodyes;
  std::vector<std::unique_ptr<TPolygonBody>> WPolygonBodyes;
  std::unique_ptr<TSoundCommander> SoundCommander;
  TFactorObjectHolder<TONDManager> ONDManager;
  TFactorObjectHolder<TEmiManager> EMIManager;
  TBody* Relief = nullptr;
  // The spreadsheet report being written.
  std::unique_ptr<TExcelReport> ExcelReport;

  // ---- Selection (kept by world/selection/WorldSelection.h) ----
  std::vector<TWorldBasis*> Selection;
  std::vector<TWorldBasis*> SelectionHistory;
  int CurSelectionHistoryIndex = -1;
  std::vector<TWorldBasis*> CopyBuffer;
  TWorldBasis* LastSelected = nullptr;
  TWorldBasis* PrevSelected = nullptr;
  TBody* LastSelectedBody = nullptr;
  TBody* PrevSelectedBody = nullptr;
  TFloor* LastSelectedFloor = nullptr;
  TFloor* PrevSelectedFloor = nullptr;
  TRoom* LastSelectedRoom = nullptr;
  TRoom* PrevSelectedRoom = nullptr;
  TRoomWall* LastSelectedRoomWall = nullptr;
  TRoomWall* PrevSelectedRoomWall = nullptr;
  TMyVertex* LastSelectedVertex = nullptr;
  TMyVertex* PrevSelectedVertex = nullptr;
  TFace* LastSelectedFace = nullptr;
  TFace* PrevSelectedFace = nullptr;
  TEdge* PrevSelectedEdge = nullptr;
  TEdge* LastSelectedEdge = nullptr;
  TWorldBasis* LastSelectedSoundsGroup = nullptr;
  TBodiesGroup* LastSelectedBodiesGroup = nullptr;
  TWorldBasis* LastSelectedMicrofsGroup = nullptr;

  // ---- Fields ----
  std::vector<std::unique_ptr<TDelone>> DeloneList;
  TDelone* ActiveDelone = nullptr;
  TDelone* PrevDelone = nullptr;
  // Every field group; item 0 is the root group "Поля", owned by the world.
  std::vector<TDeloneGroup*> DeloneGroups;

  // ---- Views ----
  // The views of the world (not owned: a view closes itself and leaves the list).
  std::vector<TWorldObserver*> MirrorWindows;
  // Not views, yet holding references into the world's objects: see AddPurgeListener.
  std::vector<IPurgeListener*> PurgeListeners;
  TWorldObserver* ActiveWnd = nullptr;

  // ---- Groups ----
  // Every body group at every depth; a group's GroupID is its position here.
  std::vector<TBodiesGroup*> BodiesGroups;

  // ---- Identity ----
  std::string Name;
  std::string FileName;
  std::string Notes;
  std::string AutoSaveFileName;
  // The project was read from FileName only in part (the reader dropped something or stopped
  // early, or met elements it does not know): auto-save never writes over that file, and a save
  // asks first.
  bool ReadIncomplete = false;
  // FileName as the disk held it when the project was read from it or last saved there: a save
  // that finds it otherwise (another program saved it meanwhile) asks before replacing it.
  std::optional<platform::FileStamp> FileStamp;
  // Opened read-only: another running program had the project open. No save replaces FileName
  // without the person's word.
  bool ReadOnly = false;
  // The mark that the project is open in this program, held while the world is open with its
  // file; none when another program held it at the opening.
  std::unique_ptr<platform::OpenMark> OpenMark;

  // ---- Scratch data kept for drawing ----
  TASimpleTr TempTriangs;
  TSimpleTr TempFace{};
  TAXYZ TempPoints;
  std::vector<TAXYZ> TempPolygons;
  TAXYZ LastVertCut;
  TAXYZ LastHorCut;
  TAAXYZ Distances;
  std::vector<TAXYZ> ConstPlaneCut;
  std::vector<TAXYZ> RoadPointsForShow;
  std::vector<TRoadSectors> RoadSectorsForShow;

  // ---- Underlays (ArchitectUnderlays.cpp) ----
  // The grid options the world draws in the plan view.
  TNetOptions NetOptions;
  std::vector<std::unique_ptr<TCoordNet>> Nets;
  std::vector<std::unique_ptr<TGLSRaster>> Textures;
  std::vector<std::unique_ptr<TTexture>> BigTextures;
  // Surfaces laid under the model; owned and freed last, after the grids. Nothing fills it yet.
  std::vector<std::unique_ptr<TWorldBasis>> GSurfaces;
  // Raster elements of the project file whose pictures were found nowhere, kept for saving.
  std::vector<TUnresolvedRaster> UnresolvedRasters;

  // ---- Project ----
  std::vector<TDXFHeader> DXFs;
  // The DXF drawings loaded as underlays, in loading order; freed with the world, each by the
  // deleter it was made with (the drawing is the files layer's, complete only there).
  std::vector<std::shared_ptr<TDXFObject>> DXFList;
  std::vector<TDeloneHeader> Delones;

  // The facade window grid prepared for making calculation points (used once, then freed), and
  // the facade point lines the scene draws; both go when their wall is freed.
  std::unique_ptr<TMicrofsGrid> MicrofsGrid;
  std::vector<std::unique_ptr<TMicrofsLine>> MicrofLines;

  TFactorObjectHolder<TInsolationManager> SolarManager;
  // The world's sun-path diagram; none until InitSolarDiagramm (factors/InsolationLib.h).
  TFactorObjectHolder<TSolarDiagramm> SolarDiagramm;
  TCameraBookmarks CameraBookmarks;
  TGLSCameraPosition FullExtent2D;
  TGLSCameraPosition FullExtent3D;
  // A camera with focal length -1 is unset.
  TGLSCameraPosition LastExtent;

  // ---- Default property records ----
  TWallProps DefWallProps;
  TRoomWallProps DefRoomWallProps;
  TRoomWallProps DefRoomFloorProps;
  TRoomWallProps DefRoomUpFloorProps;
  TGapProps DefGapProps;

  // ---- Bodies and the loose mesh (ArchitectBodies.cpp) ----
  // Takes the body over, places it in the bounds (with ArrangeBounds) and in a body group.
  TBody* AddBody(std::unique_ptr<TBody> Body, bool ArrangeBounds);
  TMyVertex* AddVertex(const TXYZ& pnt, std::uint8_t tip);
  TEdge* AddEdge(TMyVertex* v1, TMyVertex* v2, std::uint8_t tip);
  TFace* AddFace(TMyVertex* v1, TMyVertex* v2, TMyVertex* v3, std::uint8_t tip);
  // Makes the four initial body groups in a world that has none.
  void MakeInitialBodiesGroups();
  // GroupID of every group := its position; every body of a group takes it and its position.
  void ResetBodiesGroupsIDs();
  // A new root body group of this world, entered into BodiesGroups with its position as GroupID.
  TBodiesGroup* CreateRootBodiesGroup(const std::string& name);
  // Takes the body out of whichever group holds it (the group its GroupID names, else any).
  void TakeBodyOutOfItsGroup(const TBody* Body);

  // ---- Coordinate grids (ArchitectUnderlays.cpp) ----
  // A grid from the options, whose NetLen holds the far corner: named "Основная сетка" when it
  // is the first grid (then with angle 0), else "Сетка #" and its number; lifted to 0.1 when at
  // height 0. Clears Saved.
  TCoordNet* AddCoordNet(const TNetOptions& Options);
  // A grid at the zero point with that rotation, named as above; Saved is not changed.
  TCoordNet* AddCoordNet(const TXYZ& fZeroPoint, double fAngle);
  // Refuses the main grid (position 0) with a message; deletes any other grid of Nets through
  // the purge path and clears Saved. Not done for the main grid and for a grid not in the list.
  TEditOutcome DeleteCoordNet(TCoordNet* Net);

  // ---- Rasters (ArchitectUnderlays.cpp) ----
  // A scene raster of a ".jpg", ".jpeg" or ".bmp" picture (in any letter case), BoundDelta wide
  // in the picture's proportions, centred BoundDelta / 2 inside the box's lowest corner,
  // appended to Textures (Saved cleared). A missing file or another extension is refused in the
  // outcome; a picture whose size cannot be read gives none without a message.
  TGLSRaster* AddGLSRaster(const std::string& aFileName, TEditOutcome& outcome);
  // Takes the scene raster out of Textures through the purge path and frees it (Saved cleared);
  // false when it is not in the list.
  bool DeleteGLSRaster(TGLSRaster* raster);
  // The large underlay likewise out of BigTextures; the views are rebuilt.
  bool DeleteTexture(TTexture* raster);
  // A copy of the scene raster in OtherWorld (added there from the same file) with this one's
  // sizes and placement; none when the other world cannot read the file (the outcome says why).
  TGLSRaster* ExportGLSRaster(const TGLSRaster* raster, TWorld* OtherWorld, TEditOutcome& outcome);
  // A copy of the underlay in OtherWorld's BigTextures with this one's sizes and placement; its
  // textures are built when the other world's views draw it.
  TTexture* ExportTexture(const TTexture* raster, TWorld* OtherWorld);
  // A new unplaced underlay of the file in this world's BigTextures; none on an error.
  TTexture* GetTextureFromFile(const std::string& FileName);

  // ---- Polyline and polygon objects (ArchitectMakers.cpp) ----
  // A polyline object over the points, of kind tip, linked as the kind asks: a road axis (0)
  // draped over the relief; a screen axis or a line on a body (1, 2, 3) over BodyToLink, else the
  // body under its first point, else the relief; 5 a road axis keeping its own heights (stored
  // as 0); other kinds not linked. Null for fewer than two points.
  TPolyLineBody* AddPolyLineBody(const TAXYZ& Poly, int tip, TBody* BodyToLink);
  // The surface of an area source of the given orientation over the contour (kind 1 only): the
  // cleaned contour triangulated in its plane, every face facing along normal; registered as
  // "#" + the number of polygon objects. Null when nothing was made.
  TPolygonBody* AddPolygonBody(const TAXYZ& Poly, std::uint8_t tip, const TXYZ& normal);
  // A polygon object draped by kind: forest areas (0) and areas on the relief (2) over the relief,
  // an area-source surface (1) over the body under its first point, which must be flat; other
  // kinds not linked. Null when it gets no face.
  TPolygonBody* AddPolygonBody(const TAXYZ& Poly, std::uint8_t tip);
  // The surface of an area source (kind 1) on a face of the body or, with a room, on the room's
  // floor (at its level unless it is a composite source's surface). Every point must lie on the
  // face (within 0.1 m) or inside the room, except for a composite source. Null otherwise.
  TPolygonBody* AddPolygonBody(const TAXYZ& Poly, std::uint8_t tip, TBody* fParentBody, TFace* ParentFace,
                               TRoom* fParentRoom, bool isComplexSound);
  // A road body straight from its axis: a top UpWidth wide (raised to 0.2 m where the axis lies at
  // 0) over an underside DownWidth wide at height 0.
  TBody* AddRoad(const TAXYZ& RoadPoints, double UpWidth, double DownWidth, const std::string& Name);

  // ---- Building and relief makers (ArchitectBuildingMakers.cpp) ----
  // A prism building over the plan outline standing at H, UpH high, its facade walls sloped at
  // Uklon degrees (90 vertical): a facade wall per outline segment, a base and a roof wall, no
  // storey. Null for fewer than three distinct points or a roof that cannot be made; a failure
  // goes on to the command.
  TBody* AddSimpleHouse(double H, double UpH, double Uklon, const TAXYZ& XYZ, const std::string& BdName);
  TBody* AddSimpleHouse(double H, double UpH, double Uklon, const std::vector<TRealXY>& XY,
                        const std::string& BdName);
  // A flat relief at z 0 over the plan rectangle, closed by its skirt; it becomes the Relief.
  TBody* AddSimpleRelief(const TXYZ& MinBound, const TXYZ& MaxBound);
  // The relief's mesh replaced by the flat rectangle over the world's extent; a failure leaves
  // the relief as it was.
  void UpdateReliefToSimple();
  // A relief from contour rings (and the band between the first two); Relief is left as it is.
  TBody* AddRelief(const TXYZ& MinBound, const TXYZ& MaxBound, const std::vector<TAXYZ>& ReliefPols);
  // Cuts the lower outline of every other body into the relief.
  void AddBodyesToRelief();
  // Marks in red (world vertices) where edges of ChildBody pierce faces of MainBody, and in blue
  // the edge ends in front of the faces.
  void SplitBodyes(TBody* MainBody, TBody* ChildBody);

  // ---- Copying and exporting bodies (ArchitectCopies.cpp) ----
  // A copy of the body in this world, named "<name> (копия)", with (as the flags say: the
  // command asks LinkedCopyQuestions, world/ArchitectCopies.h) the sources and points bound to
  // it and its child bodies, and the sources of its rooms. An error takes everything the call
  // added back out of the world and reaches the caller.
  TBody* CopyBody(TBody* CopiedBody, bool CopyWithLinkedBodyes, bool CopyWithLinkedSounds,
                  bool UpdateWorldBounds);
  // A copy whose lower outline starts at pos in plan; the body itself moved there. Null for a
  // body without a lower outline. A failure leaves the world as it was and reaches the caller.
  TBody* CopyBodyToPos(const TXYZ& pos, TBody* CopiedBody, bool CopyWithLinkedBodyes,
                       bool CopyWithLinkedSounds);
  TBody* MoveBodyToPos(const TXYZ& pos, TBody* CopiedBody);
  // The copy in another world, named "exp_<name>", with its bound sources (road sources always)
  // and the sources of its rooms.
  TBody* ExportBody(TBody* CopiedBody, TWorld* OtherWorld, bool CopyWithLinkedBodyes,
                    bool CopyWithLinkedSounds);

  // ---- Body names and initial groups: world/ArchitectNames.h ----

  // ---- Links between bodies (ArchitectTopology.cpp) ----
  // The links as stored in the project file: "0:3;3:0:5;5:3;" (positions in WBodyes).
  std::string GenTopologyStr() const;
  void RestoreTopologyFromStr(const std::string& Str);
  // Recomputes every link between bodies from the geometry, with the progress shown through the
  // command's feedback (a long work named kTopologyWork at the person's desk).
  void MakeTopology(platform::IFeedback& feedback);
  // Relinks child bodies to their parents by ParentBodyIDX after reading.
  void RestoreChildBodyes();

  // ---- Deleting (ArchitectDelete.cpp) ----
  bool DeleteBody(TBody* Body);
  bool DeletePLBody(TPolyLineBody* PLBody);
  bool DeletePolygonBody(TPolygonBody* plg);
  bool DeleteSoundObj(TSoundObj* Obj);
  bool DeleteMicrofObj(TMicrofObj* Obj);
  // Deletes several points through one purge (a point group's points); points that are not the
  // commander's are skipped. The number deleted.
  int DeleteMicrofObjs(const std::vector<TMicrofObj*>& Objs);
  // Deletes the group with its subgroups; its bodies go too, or are handed up to the parent
  // group. False for a root group (BodiesGroupDeletionQuestions says what to ask first).
  bool DeleteBodiesGroup(TBodiesGroup* BG, bool withBodies);
  // Takes the insolation diagram through the purge path and frees it; nothing for none.
  void DeleteMeanSolarDiagramm(TWorldBasis* diag);
  // The purge path: every reference the world and its objects hold to these objects, which are
  // about to be freed, is dropped (see the header comment). The objects are still alive.
  // fromViews false leaves the objects' scene objects to the caller.
  void ForgetObjects(const std::vector<const TWorldBasis*>& freed, bool fromViews = true);
  // The listeners told by ForgetObjects (after the world's own references are dropped) and by
  // the world's destruction (first of all). A listener may remove itself while it is told.
  void AddPurgeListener(IPurgeListener* listener);
  void RemovePurgeListener(IPurgeListener* listener);
  // The world's own references: the selection with its history, the last and previous
  // references, the copy buffer, the active fields and the relief.
  void WalkReferences(TReferenceWalk& walk);
  // Every model object of the world: the bodies with everything they own, the polyline and
  // polygon objects, the body groups, the commander with its sources (and their companion
  // points), points and groups, the coordinate grids and rasters, the fields and their groups,
  // the managers and the diagrams;
  // the vertices, edges and faces of the meshes (and the sources' own vertices) only
  // withMeshElements.
  void ForEachObject(const std::function<void(TWorldBasis&)>& visit, bool withMeshElements);

  // ---- Distances measured in the scene (ArchitectViews.cpp) ----
  // The distance polylines measured by the user in the scene: a copy appended; all removed.
  void AddToDistances(const TAXYZ& newdist);
  void ClearDistances();

  // ---- The bodies' index (queries/LineQueries.cpp) ----
  // The preparation of a calculation, on the UI thread: every body builds the index of its faces
  // that the spatial questions (queries/WorldQueries.h) walk instead of the whole face list
  // (TBody::BuildFaceIndex), and the world the index of its bodies' boxes (BodyIndex.h) that they
  // walk instead of the whole list.
  void BuildFaceIndexes();
  // A body's box or the list of bodies changed: the questions scan every body again until the
  // next preparation.
  void DropBodyIndex();
  // The index of the bodies as the last preparation made it; none when dropped since.
  const TBodyIndex* BodyIndex() const { return bodyIndex_.get(); }
  TBodyIndex* BodyIndex() { return bodyIndex_.get(); }

  // ---- Bounds (ArchitectBounds.cpp) ----
  void CalcLimits();
  void GrowBoundBox(const TXYZ& p);
  bool AddPointToBoundBox(const TXYZ& p);
  void ArrangeBodyBounds(TBody* Body, bool WithLinked);
  void ArrangeAllBodyes();
  TEditOutcome ChangeBounds(const TXYZ& newLeftBottom, const TXYZ& newRightTop);
  void ShiftZeroPoint(const TXYZ& NewZeroPoint, const TXYZ& OldZeroPoint);
  // The extent with what CalcLimits derives from it, to be put back after a failed operation.
  struct TExtent {
    std::array<TXYZ, 2> BoundBox{};
    double BoundDelta = 0;
    double MaxDist = 0;
    double WorldZeroHeight = 0;
  };
  TExtent Extent() const;
  void RestoreExtent(const TExtent& extent);

  // ---- Views (ArchitectViews.cpp) ----
  void AddMirror(TWorldObserver* view);
  // A closing view takes itself out; the active view becomes none when it was this one.
  void RemoveMirror(TWorldObserver* view);
  void ReDrawMirrors();
  void ReBuildMirrors();
  void RenderMirrors();
  void DeleteObjFromMirrors(const TWorldBasis* Obj);
  // The scene windows drop their selection marks; a failing window is told, the others go on.
  void ForgetSelectionInMirrors();
  // Every 3D scene window shows the new object; a failing window's error reaches the caller.
  void AddBodyToScenes(TBody* Body);
  void AddSoundToScenes(TSoundObj* Sound);
  void AddMicrofToScenes(TMicrofObj* Microf);
  void AddDeloneToScenes(TDelone* Field);

  // ---- Calculating fields (world/fields/FieldCalc.h) ----
  // Nodes handed to the tasks at once; 0 sizes each batch to about 100 ms of work.
  int FieldCalcBatchSize = 0;
  // The clock of the field calculations, in days; the system clock when empty.
  std::function<double()> FieldCalcClock;

  // ---- Deleting fields (ArchitectDelete.cpp; the other field work in world/fields/) ----
  // Deletes the field through the purge path (out of the field list, its group, the selection
  // and its history, the active and previous field); the scene objects are left to the caller.
  // False when the world does not own it.
  bool DeleteDelone(TDelone* dl);
  // Deletes the group, with its fields or handing them up, and renumbers the remaining groups
  // and their fields. False for the root group and a group not in the list
  // (DeloneGroupDeletionQuestions says what to ask first).
  bool DeleteDeloneGroup(TDeloneGroup* DG, bool withFields);
  // The root field group "Поля".
  TDeloneGroup* RootDeloneGroup() const { return rootDeloneGroup_.get(); }

  // ---- Insolation (ArchitectLifecycle.cpp) ----
  // The insolation diagrams as the model keeps them with their windows: the list SolarManager
  // holds (ArchitectLifecycle.cpp); none while the world has no insolation manager.
  IWindowDiagramms* WindowDiagramms() const;
  // The diagrams following their windows: world/WindowDiagramms.h.

  // ---- Default property records (ArchitectProps.cpp) ----
  void ApplyGlobalWallProps();
  void ApplyGlobalGapProps();
  void ApplyGlobalRoomWallProps();
  void ApplyGlobalRoomFloorProps();
  void ApplyGlobalRoomUpFloorProps();
  // Makes this world's defaults the current default records new bodies start from.
  void MakeDefaultsCurrent() const;

 private:
  friend class TBodyCopier;
  TMeshLists LooseMeshLists();
  // Deletes the body through the purge without touching the selection (reliefs too).
  void RemoveBody(TBody* Body);
  // Helpers of the makers (ArchitectMakers.cpp).
  TBody* BodyUnderPoint(const TXYZ& p) const;
  TPolygonBody* RegisterPolygonBody(std::unique_ptr<TPolygonBody> object);
  bool SurfacePointFits(const TXYZ& p, const TXYZ& N, const TBody* body, const TRoom* room) const;
  void SetDefaultProps();
  void CloseViews();
  std::vector<std::unique_ptr<TBodiesGroup>> rootBodiesGroups_;
  std::unique_ptr<TDeloneGroup> rootDeloneGroup_;
  std::unique_ptr<TBodyIndex> bodyIndex_;
};
