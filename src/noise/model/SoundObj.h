#pragma once
// The noise source of a world: a point, line or area source with its initial data, its sound
// power and its links to the building model (the body it is attached to, the room it stands in,
// and for a composite source the wall, slab or opening of a room it stands for).
//
// The world's commander owns the sources. A point source owns its vertex; the polyline or polygon
// object of a line or area source belongs to the world's list and is deleted with the source by
// the world (TWorld::DeleteSoundObj).

#include <cstdint>
#include <memory>
#include <string>

#include "core/GeometryTypes.h"
#include "core/WorldBasis.h"
#include "noise/emission/InitialSoundVals.h"
#include "noise/model/SoundValues.h"

class TWorld;
class TSoundCommander;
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

// Geometry kinds (GeomTip).
inline constexpr std::uint8_t kSoundPoint = 0;
inline constexpr std::uint8_t kSoundLine = 1;
inline constexpr std::uint8_t kSoundArea = 2;
// Source kind (InitialData.SoundTip) of road, rail and other transport flows.
inline constexpr int kSoundTipTransport = 7;

class TSoundObj : public TWorldBasis {
 public:
  explicit TSoundObj(TWorld* fParentWorld);
  ~TSoundObj() override;
  TSoundObj(const TSoundObj&) = delete;
  TSoundObj& operator=(const TSoundObj&) = delete;
  const char* ClassName() const override { return "TSoundObj"; }

  TSoundCommander* Commander = nullptr;
  bool KeepParentBody = false;
  bool isComplexSound = false;
  bool isSoundChannel = false;
  std::string Name;
  TInitialSoundVals InitialData;
  double ZeroRadius = 0;
  std::uint8_t GeomTip = kSoundPoint;
  // The point source's vertex, the line source's polyline object or the area source's polygon
  // object (see PointGeometry, LineGeometry, AreaGeometry).
  TWorldBasis* Geometry = nullptr;
  TWorld* ParentWorld = nullptr;
  TBody* ParentBody = nullptr;
  TFace* ParentFace = nullptr;
  TWall* ParentWall = nullptr;
  TRoom* ParentRoom = nullptr;
  TRoomWall* ParentRoomWall = nullptr;
  TGap* ParentRWGap = nullptr;
  TFloorGap* ParentFloorGap = nullptr;
  TRoomFloorWall* ParentRoomFloorWall = nullptr;
  TRoom* ComplexRoom = nullptr;
  TXYZ ComplexPoint;
  TFloor* ParentFloor = nullptr;
  TXYZ ParentPoint;
  TXYZ ParentNormal;
  double ParentDeltaShift = 0;
  TXYZ Direction;
  // The source has a main direction (Direction turns with the source).
  bool UseDirection = false;
  // The calculation point at ComplexPoint of a composite source, owned by the source.
  std::unique_ptr<TMicrofObj> ComplexMicrof;

  // Makes a point source of this source at the point: the source owns the vertex.
  TMyVertex* SetPointGeometry(const TXYZ& point);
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

 private:
  std::unique_ptr<TMyVertex> ownVertex_;
};
