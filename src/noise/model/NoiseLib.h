#pragma once
// The calculation point (receiver) of a world: a position with a kind that fixes its
// permissible levels, an optional room or building facade it belongs to, the protected room
// behind the facade, and the results of its last calculation; with the records of one source's
// contribution at a point and of a source left out of its sum.
//
// The world's commander owns the points (a composite source owns its companion point). A point
// leaves through the world's delete operation, which takes it out of its group, its room, its
// body's list of attached points and the selection first.

#include <cstdint>
#include <string>
#include <vector>

#include "core/GeometryTypes.h"
#include "core/WorldBasis.h"
#include "noise/model/AcousticProps.h"
#include "noise/model/SoundValues.h"

class TWorld;
class TSoundCommander;
class TSoundObj;
class TBody;
class TFloor;
class TWall;
class TFace;
class TRoom;
namespace platform {
class IObjectEditor;
}

// One source's contribution at a point.
struct TSoundCalcResults {
  // A filled entry.
  bool InUse = false;
  TSoundObj* Snd = nullptr;
  // The source's sound power as it stood at the calculation, and its level at the point.
  TDayNightVals Lw;
  TDayNightVals Lp;
  // Required reduction of this source for the territory and for the protected room (bands).
  TDayNightVals ReduceTerr;
  TDayNightVals ReduceFlat;
};

// A source left out of a point's sum by the level-difference rule.
struct TRejectResults {
  TSoundObj* Snd = nullptr;
  TDayNightVals Lw;
  // Cleared, with RejectReason 4.
  TDayNightVals Lp;
};

// The smallest distance of a facade point from its facade, m.
inline constexpr double kMinParentDeltaShift = 0.1;
// The calculation-point kinds a new point takes: the point's own and the protected room's.
inline constexpr int kDefaultMicrofTip = 1;
inline constexpr int kDefaultMicrofFlatTip = 9;

class TMicrofObj : public TWorldBasis {
 public:
  // A point of the world with the commander's defaults: its backgrounds, ground factor and
  // automatic recalculation, and as permissible levels the first and the ninth kind of point.
  explicit TMicrofObj(TWorld* fParentWorld);
  // Closes the point's editing window; the owner has unlinked the point already.
  ~TMicrofObj() override;
  TMicrofObj(const TMicrofObj&) = delete;
  TMicrofObj& operator=(const TMicrofObj&) = delete;
  const char* ClassName() const override { return "TMicrofObj"; }
  // Its links, the sources collected for its calculation and the source of every result entry
  // (the entries stay, without their source); a point that loses its body no longer follows one
  // (MicrofMoves.cpp).
  void WalkReferences(TReferenceWalk& walk) override;

  TSoundCommander* Commander = nullptr;
  // The dialog window open on this point, or none.
  platform::IObjectEditor* VisualEditor = nullptr;
  // Kind of the point and of the protected room behind the facade (Tip of MicrofTips).
  int Tip = kDefaultMicrofTip;
  int FlatTip = kDefaultMicrofFlatTip;
  // Periods evaluated: 0 day and night, 1 day only, 2 night only.
  int TimeTip = 0;
  // Order of the result lists, 0 to 5.
  int SortType = 0;
  TXYZ Coord;
  int Index = 0;
  std::string Name;
  // Name of the window construction of the protected room.
  std::string BarierName;
  std::string Description;
  TWorld* ParentWorld = nullptr;
  // The room that holds the point (indoor point), or none.
  TRoom* ParentRoom = nullptr;
  // For the companion point of a composite source: the room that source feeds.
  TRoom* ComplexRoom = nullptr;
  // The composite source this point serves, or none.
  TSoundObj* ComplexSound = nullptr;
  TBody* ParentBody = nullptr;
  TFloor* ParentFloor = nullptr;
  TWall* ParentWall = nullptr;
  TFace* ParentFace = nullptr;
  // Results: levels at the point and in the protected room.
  TDayNightVals Lp;
  TDayNightVals LpFlat;
  // Background levels outdoors and in a room.
  TDayNightVals TerrFon;
  TDayNightVals FlatFon;
  // Results: effective insulation of the protected room and required insulation of its window.
  TSoundVals FlatIsolation;
  TSoundVals NeedableFlatIsolation;
  // Permissible levels of the point's kind and of the protected room's kind.
  TNMicrofTips PDUTerr;
  TNMicrofTips PDUFlat;
  // The backgrounds are the point's own, not the commander's defaults.
  bool NoDefaultFon = false;
  // Insulation R of the protected room's window; when empty its La stands for every band.
  TSoundVals Barier;
  // Room data of the protected room: 0 from Bpom, Vpom and Kdif; 1 from OktBpom, OktAlfaMean.
  int BarrierCalcMethod = 0;
  TOktavArray OktBpom{};
  TOktavArray OktAlfaMean{};
  // Ground factor at the point.
  double TerrainG = 0;
  // Window area, m²; room area (kept); room constant at 1000 Hz, m²; diffuseness; volume, m³.
  double Sbar = 0;
  double Spom = 0;
  double Bpom = 0;
  double Kdif = 0;
  double Vpom = 0;
  double HeightToGround = 0;
  // Evaluate the protected room behind the facade.
  bool useBarier = false;
  bool ShowSoundLevel = false;
  bool AutoCalc = false;
  std::uint8_t OktavToShow = 0;
  // Every source's contribution; the same split into impulsive sources and the others.
  std::vector<TSoundCalcResults> CalcResults;
  std::vector<TSoundCalcResults> PulseResults;
  std::vector<TSoundCalcResults> NoPulseResults;
  std::vector<TRejectResults> RejectResults;
  // Corrections of the permissible levels: -5 dB wins over +10 dB.
  bool UseMinus5 = false;
  bool UsePlus10 = false;
  // Report and protocol options.
  bool ShortRoads = false;
  bool ShortReflections = false;
  bool NoPrintLtreb = false;
  bool ShortDifractions = false;
  bool PrintMaxCalc = false;
  bool UseCascadeRooms = false;
  bool NoPrintZeroComplexSounds = false;
  // The sources collected for the current calculation.
  std::vector<TSoundObj*> SoundsForCalc;
  // The point is attached to a building facade and follows it.
  bool KeepParentBody = false;
  // The facade point the point is attached to and the facade's outward unit normal there.
  TXYZ ParentPoint;
  TXYZ ParentNormal;
  // Distance from the facade along the normal, m (at least kMinParentDeltaShift).
  double ParentDeltaShift = 0;
  // Window of the protected room, m.
  double GapWidth = 0;
  double GapHeight = 0;
  // Result: some level exceeds its permissible level.
  bool HasTroubles = false;

  // Copies the settings of another point (its position and facade point with assignCoords);
  // Index becomes -1. Name, parents, results and permissible levels are not copied.
  void Assign(const TMicrofObj& srcmic, bool assignCoords);
  // Permissible levels of the point's kind and of the protected room's kind, corrected by -5 dB
  // or +10 dB. A kind missing from the list keeps the levels held as they are.
  void GetPDU();
  // HeightToGround: the distance down to the first body face below the point (its z when nothing
  // is below, 0 for a negative z or on a failure); with SetGval a relief face hit gives the
  // point its ground factor.
  void Get_HeightToGround(bool SetGval);
  // After the person changed ParentDeltaShift of a facade point: at least kMinParentDeltaShift,
  // and the point placed that far in front of the facade along its normal. The views repaint.
  void OnChangeParentDeltaShift();
  // Finds the room that holds the point (in its room's building first) and files the point into
  // that room's list (with AddToRoomMicrofsList); a room it leaves forgets it. A facade point is
  // left alone.
  void SetRoom(bool AddToRoomMicrofsList = true);
  // The room SetRoom would bind the point to if it stood at `at`: searched first in the building
  // of the point's room, then in the whole world; none outside every room. Writes nothing: the
  // tasks of a calculation ask it instead of SetRoom.
  const TRoom* FindRoom(const TXYZ& at) const;
  // Detaches the point from its building.
  void UnLink();
  // Whether the pick segment p1-p2 passes within the world's pick tolerance; the distance from
  // p1 to the point then.
  bool CheckByLine(const TXYZ& p1, const TXYZ& p2, double& DistToP1) const;
  // Window area from its size.
  void CalcSbar();

  // Moves the point; a point kept on its body moves its facade point too (MicrofMoves.cpp).
  void Shift(const TXYZ& pShift);
  // Turns the point by ang degrees about the vertical axis through RotationPoint, its facade
  // normal with it.
  void RotateAroundPoint(double ang, const TXYZ& RotationPoint);
};
