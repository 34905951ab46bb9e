#pragma once
// The calculation point (receiver) of a world: a position with a kind that fixes its
// permissible levels, an optional room or building facade it belongs to, the protected room
// behind the facade, and the results of its last calculation; with the records of one source's
// contribution at a point and of a source left out of its sum.
//
// The world's commander owns the points (a composite source owns its companion point). A point
// leaves through the world's delete operation, which takes it out of its group, its room, its
// body's list of attached points and the selection first.
//
// The class spans several units: the object, its permissible levels and rooms (NoiseLib.cpp), its
// moves (MicrofMoves.cpp), its own steps of the calculation at the point: its boundary, its own
// values, the collection of sources and the finishing steps (NoiseLibSummation.cpp), the required reductions and the
// orders of the result lists (NoiseLibReductions.cpp), the level in the protected room behind
// a facade (NoiseLibProtectedRoom.cpp), and the bibliography sheet of its reports
// (NoiseReports.cpp).

#include <cstdint>
#include <exception>
#include <functional>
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
class TCalcContext;
class TContributionFailures;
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
// The norms of noise in force for dwellings and their territories: СанПиН 1.2.3685-21, which
// superseded СН 2.2.4/2.1.8.562-96 and which the reference cites as its source 23.
inline constexpr int kNormsInForceSourceID = 23;
// The kind of territory a new point is held against: the one next to dwellings, where points are
// placed most, in the norms in force.
inline constexpr const char* kTerritoryByDwellings = "Территории, непосредственно прилегающие к жилым";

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
  // Result: some level exceeds its permissible level, or the contribution of some source failed
  // (FailedSources) or the calculation itself did (CalcFailed), so that the levels shown are too
  // low to judge.
  bool HasTroubles = false;
  // Result: the names of the sources whose propagation to the point failed in the last
  // calculation; they contributed nothing (or what they had summed before the error). Taken
  // from the calculation's context on the UI thread after the run (TContributionFailures).
  std::vector<std::string> FailedSources;
  // Result: the last calculation ended on an error; its partial values stand, and the point is
  // marked as having troubles (MarkCalcFailed). Never stored in files.
  bool CalcFailed = false;
  // The calculation failed: the partial levels stand, and the point is shown as one whose levels
  // cannot be judged.
  void MarkCalcFailed() {
    CalcFailed = true;
    HasTroubles = true;
  }
  // Result: the levels stand for the point as it is: set by a calculation, clear while the point
  // has not been calculated since it was made or read (files keep no levels) or since it was
  // changed. The views then show no level ("—") rather than zeros that look like one.
  bool Calculated = false;
  // A calculation of the point is running.
  bool Calculating() const { return calculating_; }

  // Copies the settings of another point (its position and facade point with assignCoords);
  // Index becomes -1. Name, parents, results and permissible levels are not copied.
  void Assign(const TMicrofObj& srcmic, bool assignCoords);
  // Permissible levels of the point's kind and of the protected room's kind, corrected by -5 dB
  // or +10 dB. A kind missing from the list keeps the levels held as they are.
  void GetPDU();
  // HeightToGround: the distance down to the first body face below the point (its z when nothing
  // is below, 0 for a negative z); with SetGval a relief face hit gives the
  // point its ground factor.
  void Get_HeightToGround(bool SetGval);
  // After the person changed ParentDeltaShift of a facade point: at least kMinParentDeltaShift,
  // and the point placed that far in front of the facade along its normal. The views repaint.
  void OnChangeParentDeltaShift();
  // Finds the room that holds the point (in its room's building first) and files the point into
  // that room's list (with AddToRoomMicrofsList); a room it leaves forgets it. A facade point is
  // left alone. roomBodies: the world's TWorldQueries::BodiesWithRooms, taken once by a caller
  // that places many points; without it the world is asked.
  void SetRoom(bool AddToRoomMicrofsList = true, const std::vector<TBody*>* roomBodies = nullptr);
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
  // The point was moved or its data edited: its levels no longer stand for it (Calculated clear).
  void MarkChanged() { Calculated = false; }

  // Moves the point; a point kept on its body moves its facade point too (MicrofMoves.cpp).
  void Shift(const TXYZ& pShift);
  // Turns the point by ang degrees about the vertical axis through RotationPoint, its facade
  // normal with it.
  void RotateAroundPoint(double ang, const TXYZ& RotationPoint);

  // ---- The calculation at the point (NoiseLibSummation.cpp) ----
  // A point is calculated by the calculation (noise/calculation/PointCalculation.h:
  // CalculatePoint, CalculatePointAlone; a composite source's companion point
  // CalculateCompanionPoint), which runs the steps below in order around the rooms' preparation
  // and the summation. Each step reads the world, the commander, the sources and
  // the rooms and writes only this point and the context.

  // The boundary of a point's calculation around `steps`: a point already being calculated is a
  // fault of the caller (std::logic_error, raised); CalcFailed and FailedSources cleared; without
  // a commander nothing more; without the context's SharedPreparationDone the parameters loaded
  // into it and the relief shown. An error of the steps ends them where they stand and marks the
  // point (MarkCalcFailed); nothing is raised: the error is given back (none when the steps ended
  // well) for a caller that must not go on with a failed point. The result lists are fitted and
  // the point marked Calculated, a failed calculation's partial levels too. A stop the person
  // asked for (platform::WorkStopped, given back) leaves the point with no levels, not
  // Calculated, so that it shows "—" rather than a level summed in part.
  std::exception_ptr RunCalculation(TCalcContext& ctx, const std::function<void()>& steps);
  // The point's own values before its sources: levels cleared, its height above the ground, the
  // permissible levels, the backgrounds' La and maxima.
  void PrepareOwnValues();
  // The sources of this point's collection: composite sources without power and sources of
  // broken geometry left out of it (NoPrintZeroComplexSounds) in the context, then
  // FillSoundsForCalc.
  void CollectSources(TCalcContext& ctx);
  // After the outdoor summation: the periods of a composite source's companion point from its
  // contributions, the protected room behind a facade point (useBarier).
  void FinishOutdoorSum(TCalcContext& ctx);
  // The required reductions of every list, their orders and HasTroubles.
  void FinishCalculation(TCalcContext& ctx);

  // SoundsForCalc: the usable sources of the shown groups in tree order that reach the point
  // (none for a point in a room), numbered from 1 in the context (FillIndex). Without the
  // context's SharedPreparationDone each ordinary source is prepared for calculation first. The
  // window events run before each listed source through the context's feedback. A failure
  // reaches the caller.
  void FillSoundsForCalc(TCalcContext& ctx);
  // Whether any level of the point (or of its protected room with useBarier) exceeds its
  // permissible level, in either period, La, MaxLa or any of the nine bands; true as well when a
  // source's contribution failed (FailedSources), since the levels are then too low to judge.
  bool FindTroubles() const;

  // ---- Required reductions and orders (NoiseLibReductions.cpp) ----
  // ReduceTerr and ReduceFlat of every entry of Results (one of the point's result lists),
  // counted within that list: by how much each source would have to be reduced band by band for
  // the point (and its protected room) to meet its permissible levels.
  void FindReduction(std::vector<TSoundCalcResults>& Results) const;
  // CalcResults, and any result list, in the order of SortType (0 as collected, 1 reversed,
  // 2 and 3 day La down and up, 4 and 5 night La down and up; others leave the order). The
  // collection numbers come from the calculation's context, without one from the sources'
  // CalcState.
  void MainSort(const TCalcContext* ctx = nullptr);
  void MainSortResults(std::vector<TSoundCalcResults>& Results, const TCalcContext* ctx = nullptr);
  // The exchange sort of a result list by key 0 FillIndex, 1 day La, 2 night La (other keys:
  // nothing); isDesc gives ascending order. Before key 0 the commander renumbers its groups,
  // unless the context's shared preparation did.
  void Sort(std::vector<TSoundCalcResults>& Results, std::uint8_t SortByField, bool isDesc,
            const TCalcContext* ctx = nullptr);
  // Loudest first by day La (flag 0) or night La (flag 1); another flag does nothing.
  static void SortResultsForGrid(int flag, std::vector<TSoundCalcResults>& Results);

  // ---- The protected room behind the facade (NoiseLibProtectedRoom.cpp) ----
  // FlatIsolation, NeedableFlatIsolation and LpFlat from the outdoor Lp, the window and the room
  // data; CalcTip 4 writes the short protocol, any other value the full one, while the context
  // (without one: the world's report as the switches stand) writes protocol rows.
  void CalcFlat(int CalcTip);
  void CalcFlat(int CalcTip, TCalcContext& ctx);

  // ---- Reports (NoiseReports.cpp) ----
  // The bibliography sheet of the world's report from the commander's list of data sources
  // (every source but item 0, the user's own data, numbered as the protocols cite them); only
  // while ExcelProtocolOn is set. The reports that calculate the point as they write live with
  // the calculations (noise/calculation/MicrofReports.h, SourceReports.h).
  void LiteratureToExcel();

 private:
  // The start and the end of RunCalculation around its steps; a calculation the person stopped
  // leaves no level (ForgetLevels).
  bool BeginCalculation();
  void EndCalculation(bool stopped);
  void ForgetLevels();

  bool calculating_ = false;
};
