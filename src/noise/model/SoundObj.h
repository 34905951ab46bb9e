#pragma once
// The noise source of a world: a point, line or area source with its initial data, its sound
// power and its links to the building model (the body it is attached to, the room it stands in,
// and for a composite source the wall, slab or opening of a room it stands for), with the
// working values a calculation leaves on it.
//
// The world's commander owns the sources. A point source owns its vertex and a composite source
// its companion point; the polyline or polygon object of a line or area source belongs to the
// world's list. A source leaves through the world's delete operation (TWorld::DeleteSoundObj),
// which unlinks it from its group, its rooms, its body and the selection and takes its line or
// area object out of the world first; its destructor only frees what it owns.
//
// Its operations live in SoundObj.cpp, SoundObjPrepare.cpp, SoundObjLinks.cpp,
// SoundObjPlacing.cpp, SoundObjRotation.cpp and SoundObjComplexGeometry.cpp. Its levels at a point outdoors
// are the outdoor propagation's (noise/propagation: PropagationEntry.h, PathTracing.h, QuickEstimate.h and
// the units they name), its level inside a room the room acoustics' (noise/rooms/IndoorPropagation.h); the
// calculations ask them directly (noise/calculation/PointCalculation.h).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/GeometryTypes.h"
#include "core/WorldBasis.h"
#include "noise/model/InitialSoundVals.h"
#include "noise/model/SoundCalcState.h"
#include "noise/model/SoundValues.h"
#include "world/queries/ReflectionResult.h"

class TWorld;
class TExcelReport;
class TSoundCommander;
class TSoundsGroup;
class TMicrofObj;
class TMyVertex;
class TPolyLineBody;
class TPolygonBody;
class TBody;
class TFace;
class TWall;
class TFloor;
class TRoom;
class TRoomWall;
class TGap;
class TFloorGap;
class TRoomFloorWall;
class TCalcContext;
namespace platform {
class IObjectEditor;
}

// Geometry kinds (GeomTip).
inline constexpr std::uint8_t kSoundPoint = 0;
inline constexpr std::uint8_t kSoundLine = 1;
inline constexpr std::uint8_t kSoundArea = 2;
// Source kind (InitialData.SoundTip) of road, rail and other transport flows.
inline constexpr int kSoundTipTransport = 7;
// Solid angle of radiation into full space (4π as the program has always rounded it), sr.
inline constexpr double kFullSpaceTeta = 12.57;

class TSoundObj;

// Orders sources by an exchange sort (ExchangeSort.h) on one key: 0 the number Number gives (the
// commander's Index, a group's IndexInGroup), 1 the day La of Lw, 2 the night La of Lw, 3 Name in
// ordinal order; isDesc true gives ascending order. Other keys change nothing.
void SortSounds(std::vector<TSoundObj*>& list, std::uint8_t SortByField, bool isDesc,
                int (*Number)(const TSoundObj&));

class TSoundObj : public TWorldBasis {
 public:
  // A point source of the world with the working defaults of the initial data; its data
  // sources are the commander's default source.
  explicit TSoundObj(TWorld* fParentWorld);
  ~TSoundObj() override;
  TSoundObj(const TSoundObj&) = delete;
  TSoundObj& operator=(const TSoundObj&) = delete;
  const char* ClassName() const override { return "TSoundObj"; }
  // Its geometry and every place it is attached to (SoundObjLinks.cpp); a source that loses its
  // body no longer follows one.
  void WalkReferences(TReferenceWalk& walk) override;

  TSoundCommander* Commander = nullptr;
  // The properties dialog open on this source, or none.
  platform::IObjectEditor* VisualEditor = nullptr;
  // Left out of calculations; also set by the composite-source checks.
  bool Disabled = false;
  // The composite-source geometry check failed (with its message); left out of calculations.
  bool BadGeometry = false;
  std::string BadGeometryReason;
  // Carried, copied and saved; no operation reads it.
  bool isGrouped = false;
  // The source follows the body it is attached to.
  bool KeepParentBody = false;
  bool isComplexSound = false;
  // A composite source placed by its own point, with no radiating surface.
  bool isSoundChannel = false;
  // Radiating surface of a composite source.
  TAXYZ ComplexSurfacePoly;
  // The source's number in the commander.
  int Index = 0;
  std::string Name;
  std::string Description;
  // Directivity factor (1 without directivity) and solid angle of radiation, sr.
  double Fi = 1.0;
  double Teta = kFullSpaceTeta;
  TInitialSoundVals InitialData;
  // Distance at which the free-field level falls to the background, m (0 below 1 m).
  double ZeroRadius = 0;
  double HeightToGround = 0;
  // Carried and copied; no operation reads it.
  double LineWidth = 0;
  std::uint8_t GeomTip = kSoundPoint;
  // How a measured level becomes the power per metre of a line source (0 or 1).
  int LineLwEquation = 0;
  // Day and night sound power (per metre of a line, per m² of an area).
  TDayNightVals Lw;
  // Sound pressure at a composite source's measuring point.
  TDayNightVals ComplexLp;
  // The point source's vertex, the line source's polyline object or the area source's polygon
  // object (see PointGeometry, LineGeometry, AreaGeometry).
  TWorldBasis* Geometry = nullptr;
  // The calculation point at ComplexPoint of a composite source, owned by the source.
  std::unique_ptr<TMicrofObj> ComplexMicrof;
  // Area of a composite source's radiating surface, m²; 0 or less: not computed yet.
  double ComplexSurface = 0;
  TWorld* ParentWorld = nullptr;
  TBody* ParentBody = nullptr;
  TFace* ParentFace = nullptr;
  TWall* ParentWall = nullptr;
  TRoom* ParentRoom = nullptr;
  TRoomWall* ParentRoomWall = nullptr;
  TGap* ParentRWGap = nullptr;
  TFloorGap* ParentFloorGap = nullptr;
  TRoomFloorWall* ParentRoomFloorWall = nullptr;
  // For a composite source: the room on the other side of its element, its own room for
  // outdoor noise entering the room, none for sound leaving to the outside.
  TRoom* ComplexRoom = nullptr;
  // Where a composite source's incoming level is measured.
  TXYZ ComplexPoint;
  TFloor* ParentFloor = nullptr;
  // The point on the body or envelope the source is attached to, the normal there and the
  // source's distance from it along the normal, m.
  TXYZ ParentPoint;
  TXYZ ParentNormal;
  double ParentDeltaShift = 0;
  // A parent source; carried, not used.
  TSoundObj* ParentSound = nullptr;
  // The source has a main direction (directivity).
  bool UseDirection = false;
  // Point coordinate of a source read from an older project without geometry text.
  TXYZ PointCoord;
  TXYZ Direction;
  // Ground factor under the source.
  double TerrainG = 0;
  bool ShowZeroRadius = false;
  // Outline of the machine footprint drawn for sources in rooms of the SP 254 method.
  TAXYZ GabaritPoints;
  // What the last calculation on the UI thread left on the source for the views; calculations
  // work on their own records (TCalcContext) and copy them here at their end.
  TSoundCalcState CalcState;

  // Copies the settings of another source (none: nothing happens). Name, geometry, PointCoord
  // and links are never copied; Direction only to a source without a body or WithGeometry, which
  // also copies ComplexPoint, ParentPoint and ParentNormal.
  void Assign(const TSoundObj* SrcSnd, bool WithGeometry);
  // The kind of source group the source belongs in (kSoundsGroup... of SoundCommander.h).
  int GetDefaultSoundGroupType() const;
  // The commander's group at GroupID; none for an index outside the list.
  TSoundsGroup* GetSoundsGroup() const;
  // The geometry text of the project file: a point "x:y:z;" with three decimals, a line or area
  // its object's position in the world's list.
  std::string GeometryToStr() const;
  // The machine footprint around a point source of a room calculated by the SP 254 method.
  void GetGabaritPoints();
  // ZeroRadius from the sound power, the background and the solid angle.
  void FindZeroRadius();
  // Picking by the segment p1-p2: a point or a line within the pick tolerance (a line's is half
  // its width when it has one), an area when the segment crosses one of its faces; DistToP1 the
  // distance from p1 to the hit. Invisible sources answer false.
  bool CheckByLine(const TXYZ& p1, const TXYZ& p2, double& DistToP1) const;

  // Makes a point source of this source at the point: the source owns the vertex.
  TMyVertex* SetPointGeometry(const TXYZ& point);
  // The vertex the source owns (the last one SetPointGeometry made), or null.
  TMyVertex* OwnedVertex() const { return ownVertex_.get(); }
  // The geometry object by kind; null when the source has another kind or no geometry.
  TMyVertex* PointGeometry() const;
  TPolyLineBody* LineGeometry() const;
  TPolygonBody* AreaGeometry() const;

  // Moves the source by the vector with its geometry (see ShiftMovesGeometry); a composite source
  // moves only with ShiftComplexSounds (a sound channel's vertex alone moves without it).
  void ShiftSound(const TXYZ& Shift, bool ShiftComplexSounds);
  // Whether ShiftSound carries a line or area source's polyline or polygon object with it.
  bool ShiftMovesGeometry() const;
  // Turns the source with its geometry by ang degrees about the vertical axis through
  // RotationPoint (SoundObjRotation.cpp).
  void RotateAroundPoint(double ang, const TXYZ& RotationPoint);

  // ---- Preparing for a calculation (SoundObjPrepare.cpp) ----
  // Lw from the emission models, the zero radius and the height above the ground; while the
  // detailed protocol is written, first the source's header block (a composite source ends
  // there, keeping the power the room calculation gave it). A failure reaches the calculation's
  // preparation, which tells it.
  void PrepareForCalc();
  // Writes the header block of the source into the report; true for a composite source.
  bool WriteProtocolHeader(TExcelReport& report);
  // Where the source is, as the protocol notes it after its name: a point's coordinates, a
  // line's length or an area's surface; empty without geometry.
  std::string PlaceNote() const;

  // ---- Geometry text and attachment (SoundObjLinks.cpp) ----
  // The geometry from the project file's text; an empty text (older projects) makes a point at
  // PointCoord, or for a traffic flow the route's polyline with its road body. A text that names
  // no object leaves the source without geometry.
  void RestoreGeometry(const std::string& Str);
  // HeightToGround at the position: a traffic flow's sound height, a horizontal area's height,
  // else the distance down to the first body face.
  void Get_HeightToGround(const TXYZ& CurPosition);
  // After the distance from the body changed: a point source is put back at that distance in
  // front of its body (at least 0.1 m), a line on a body likewise vertex by vertex, an area
  // source takes it as its height.
  void OnChangeParentDeltaShift();
  void OnChangeRoadWidth();
  // The route's vertices follow its lateral shift across the road body's cross edges.
  void ShiftRoad();
  // Detaches the source from its body.
  void UnLink();

  // ---- Rooms (SoundObjPlacing.cpp) ----
  // Binds an ordinary source to the room that holds it (composite sources keep their links); a
  // line or area source belongs to a room only when all of it lies in the room.
  void SetRoom();
  // The point by which a source is placed in a room: its vertex, its first polyline vertex or its
  // first polygon vertex; false without geometry.
  bool ReferencePoint(TXYZ& R) const;
  // Turns a line source about its first vertex and an area source about its centre; a point
  // source stays as it is.
  void RotateAroundSelf(double ang);

  // ---- Composite sources' geometry (SoundObjComplexGeometry.cpp) ----
  // ComplexSurface and ComplexSurfacePoly: the opening's area when its wall or slab does not
  // isolate fully, else the common part with the room on the other side, else the whole element;
  // an empty outline for a source that has lost its element. Not for sound channels.
  void GetComplexSurface();
  // Turns a composite point source into an area source over its radiating surface. Gives the
  // message, for the command to tell, when the surface or its object cannot be made (the source
  // stays a point); empty otherwise.
  std::string ChangePointToSurface();
  // BadGeometry with its reason, and the re-binding of ComplexRoom (and of a sound channel's
  // ParentRoom) to the rooms the source's points lie in.
  void RecalcComplexSoundGeometry();
  // Leaves the source disabled unless its points and element fit; changes no room link.
  void CheckComplexSoundParentsLite();
  // After-change operations of the source's distance from its element and of its measuring
  // point's distance (texts as typed, a comma accepted).
  void OnShiftComplexSound(const std::string& val);
  void OnShiftComplexMicrof(const std::string& val);
  // Moves a composite point source along its window, door, wall or slab (slab openings stay).
  void SlideComplexSound(double dx, double dy);

 private:
  TXYZ PointOffElement() const;
  TXYZ ComplexSourcePoint() const;
  std::string ElementCheck(const TXYZ& P) const;
  void MoveIntoComplexRoomAt(const TXYZ& P);
  void RebindAfterSlide(const TXYZ& C);
  void ClearGeometry();
  void RestoreTransportRoute();
  std::unique_ptr<TMyVertex> ownVertex_;
};
