#pragma once
// The calculation commander of a world: the one place that owns the world's noise sources and
// calculation points, keeps them in flat lists and in two group trees, holds the calculation
// parameters and the reference lists loaded from the reference database (kinds of calculation
// point with their permissible levels, default directivity diagrams, default construction
// records, the literature cited), lists the rooms that hold sources, and registers, numbers,
// files, renumbers, sorts, shows and hides sources and points.
//
// Ownership: Sounds and Microfs own the objects; the two root groups own their subgroups; the
// flat group lists, the groups, the rooms and the results hold references only. Sources and
// points leave through the world's delete operations (TWorld::DeleteSoundObj, DeleteMicrofObj),
// which unlink them everywhere before these lists release them. The world frees its bodies
// before its commander, so the commander's destructor touches no room and no body.
//
// The class spans several units: construction, reference lists and destruction here
// (SoundCommander.cpp), the operations on sources, points and groups (SoundCommanderOps.cpp),
// the lists of active sources, the refresh after edits and the export of sources
// (SoundCommanderLists.cpp). The room acoustics
// (noise/rooms) work on the commander from outside it: its room lists, the rooms' acoustic
// constants, the room preparation and the composite sources; the model asks them only for a
// room's diffuseness, through RoomServices.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/GroupTrees.h"
#include "core/WorldBasis.h"
#include "noise/model/AcousticProps.h"
#include "noise/model/Directivity.h"
#include "noise/model/SoundCalcParams.h"
#include "noise/model/RoomServicesHook.h"
#include "noise/model/PropagationServices.h"
#include "noise/model/SoundPowerHook.h"
#include "noise/model/SourceLib.h"

class TWorld;
class TBody;
class TFloor;
class TSoundObj;
class TMicrofObj;
class TRoom;
class TRoomWall;
class TGap;
class TRoomFloorWall;
class TFloorGap;
class TSoundsGroup;
class TMicrofsGroup;
class TCalcContext;
class TContributionFailures;
namespace platform {
class IFeedback;
}

// Kinds of source group (TSoundsGroup::GroupType): which sources the commander files there.
inline constexpr int kSoundsGroupPlain = 0;
inline constexpr int kSoundsGroupRoot = 1;
inline constexpr int kSoundsGroupInRooms = 2;
inline constexpr int kSoundsGroupAirToRoom = 3;
inline constexpr int kSoundsGroupRoomToAir = 4;
inline constexpr int kSoundsGroupRoomToRoom = 5;
inline constexpr int kSoundsGroupTerritory = 6;

// Which sources PrepareActiveSounds prepares.
enum class TSoundsToPrepare { AllListed, OutdoorOnly };

class TSoundCommander : public TWorldBasis {
 public:
  // The defaults, the lists, the two root groups, the literature of the reference database and
  // the reference lists (LoadLists). A database error on the way is raised to the world.
  explicit TSoundCommander(TWorld* fWorld);
  ~TSoundCommander() override;
  TSoundCommander(const TSoundCommander&) = delete;
  TSoundCommander& operator=(const TSoundCommander&) = delete;
  const char* ClassName() const override { return "TSoundCommander"; }
  // The rooms with sources and the rooms in their tracing order.
  void WalkReferences(TReferenceWalk& walk) override;

  TWorld* ParentWorld = nullptr;
  // Order of the flat source list (0..7, see DoSort) and the sources shown (0..4, see DoFilter).
  int SortType = 0;
  int FilterType = 0;
  bool Sorted = false;
  // Copied into every point's AutoCalc by UpdateAutoCalcStatus.
  bool AutoCalc = true;
  TSoundCalcParams SoundParams;
  std::vector<std::unique_ptr<TMicrofObj>> Microfs;
  std::vector<std::unique_ptr<TSoundObj>> Sounds;
  // Every source group and every point group at every depth; a group's GroupID is its position
  // here and item 0 is the root.
  std::vector<TSoundsGroup*> SoundsGroups;
  std::vector<TMicrofsGroup*> MicrofGroups;
  // The last Index given to a source and to a point; numbers are never given twice.
  int MaxSndIndex = -1;
  int MaxMicIndex = -1;
  // Scene labels: names shown, labels facing the viewer (heights then in pixels), the result
  // value shown after a point's name (-1 none), heights in metres and in pixels.
  bool ShowSndNames = true;
  bool ShowMicNames = true;
  bool UseFacedFonts = true;
  int ValueIndexForShow = -1;
  double SoundLabelHeight = 1.0;
  double MicrofLabelHeight = 1.0;
  int SoundLabelPixelsHeight = 8;
  int MicrofLabelPixelsHeight = 8;
  // The texts GetSourceAlias has numbered.
  std::vector<std::string> Sources;
  // The literature and data sources the world cites; item 0 is the user's own input data.
  TSourceList SourcesList;
  // Rooms that hold an ordinary or an air-to-room composite source, and the order in which the
  // room tracing processed the rooms.
  std::vector<TRoom*> SoundRooms;
  std::vector<TRoom*> CalcSoundRooms;
  std::string SourceID0Name;
  // Kinds of calculation point with their permissible levels, in Tip order.
  std::vector<TNMicrofTips> MicrofTips;
  // Default directivity of a point source (ventilation grille) and of a window or door.
  TOktavDirectivity DefaultOktavDirectivity;
  TOktavDirectivity DefaultOktavGapDirectivity;
  TSoundWallAbsorption DefaultAbsorption;
  TSoundWallAbsorption DefaultGapAbsorption;
  TSoundWallAbsorption DefaultFloorAbsorption;
  TSoundWallAbsorption DefaultUpFloorAbsorption;
  TSoundWallIsolation DefaultIsolation;
  TSoundWallIsolation DefaultGapIsolation;
  TSoundWallIsolation DefaultFloorWallIsolation;
  TSoundWallReflection DefaultReflection;

  // ---- Reference lists (SoundCommander.cpp) ----
  // (Re)loads the kinds of calculation point, the default directivity diagrams and the default
  // construction records from the reference database. A list that cannot be read whole (a row
  // that fails ends it) is told with its reason; the lists after it are read all the same.
  void LoadLists();

  // ---- Sources, points and groups (SoundCommanderOps.cpp) ----
  // Takes the source over and registers it: numbers it, files it into its room's lists (a
  // composite source gets its companion point) and into a group. A source that is registered
  // already is a second owner: it changes nothing, the list stays its one owner, and
  // std::logic_error is raised.
  TSoundObj* AddSoundToList(std::unique_ptr<TSoundObj> Snd);
  // Takes the point over and registers it: numbers it and files it into the group its GroupID
  // names, else into the root group (GroupID 0). A registered point is refused as a source is.
  TMicrofObj* AddMicrofToList(std::unique_ptr<TMicrofObj> Mic);
  // The first source group of that kind, else the root; none when there are no groups.
  TSoundsGroup* GetDefaultSoundsGroup(int GroupTypeForFind) const;
  // Delete the group with its subgroups; its sources are deleted or filed into the parent. The
  // root cannot be deleted (SoundsGroupDeletionQuestions says what to ask first).
  bool DeleteSoundsGroup(TSoundsGroup* SG, bool withSounds);
  // Delete the point group with its subgroups; the points are deleted (through the world) or
  // moved into the parent group. The root cannot be deleted (MicrofsGroupDeletionQuestions says
  // what to ask first).
  bool DeleteMicrofsGroup(TMicrofsGroup* MG, bool withPoints);
  // GroupID of every group := its position; members take it and GlobalIndex := GroupID * 10000
  // + their position in the group.
  void ResetGroupsIDs();

  // Exchange sort of Sounds: key 0 Index, 1 day La of Lw, 2 night La of Lw, 3 Name (ordinal);
  // isDesc true gives ascending order, false descending. Other keys sort nothing.
  void Sort(std::uint8_t SortByField, bool isDesc);
  void DoSort();
  void UnSort();
  // Shows and hides the sources by FilterType: 1 HideAll, 2 ShowOnlyNoPulse, 3 ShowOnlyPulse,
  // 4 InvertShow, anything else ShowAll.
  void DoFilter();
  void ShowAll();
  void HideAll();
  void InvertShow();
  void ShowOnlyPulse();
  void ShowOnlyNoPulse();
  void ShowAllMicrofs();
  void HideAllMicrofs();
  void InvertShowMicrofs();
  // The visible points, depth first from the root point group (hidden groups walked as well).
  void MakeActiveMicrofsList(std::vector<TMicrofObj*>& fList) const;

  // ---- Lists of active sources (SoundCommanderLists.cpp) ----
  // A source of a shown group is active unless its parent body or its room's building is hidden;
  // it is usable when it is also visible, not Disabled and not BadGeometry.
  //
  // The preparation, on the UI thread before any collection: every usable ordinary (not
  // composite) source of the shown groups, in tree order, is prepared for calculation
  // (PrepareForCalc: power, zero radius, height, protocol header); OutdoorOnly prepares only
  // those outside rooms, as the point and field calculations need. Window events run between
  // sources through the feedback of the command. Composite sources keep the power their room
  // calculation gave them.
  void PrepareActiveSounds(TSoundsToPrepare which, platform::IFeedback& feedback);
  // The shared preparation of a point or field calculation whose tasks only read: the relief
  // made visible when it is hidden (the ground under sources and points), the face indexes of
  // the bodies built, the group numbers renewed (ResetGroupsIDs) and the outdoor sources
  // prepared (PrepareActiveSounds OutdoorOnly, through the command's feedback).
  void PrepareCalculation(platform::IFeedback& feedback);
  // The const collection, safe from any task: the shown groups and their usable sources in tree
  // order, each group before its sources, the sources numbered from 1 in the context
  // (FillIndex of the context's record). Reads the sources as the preparation left them.
  void CollectActiveSounds(std::vector<const TWorldBasis*>& fList, TCalcContext& context) const;
  // For the reports, on the UI thread: the preparation of every listed source, then the
  // collection, with each listed source's number also kept in its CalcState.FillIndex.
  void MakeActiveSoundsList(std::vector<TWorldBasis*>& fList, platform::IFeedback& feedback);
  // Every source re-checks its composite geometry or looks up its room again and refreshes the
  // derived values of its initial data (the power itself is not kept); then every point looks up
  // its room.
  void RefreshSndAndMicStates();
  // A copy of the source in another open world named "exp_" + its name, with its own geometry
  // object there; null for a traffic-flow line source.
  TSoundObj* ExportSound(const TSoundObj* snd, TWorld* OtherWorld);
  // The citation mark "[n]" of a text numbered in Sources; SourceID0Name for the user's data.
  std::string GetSourceAlias(const std::string& SourceName);
  // La of the default backgrounds from their bands, then copied into every point that uses
  // the defaults.
  void UpdateDefaultFon();
  void UpdateAutoCalcStatus();
  // A copy of the point in another open world, named "ex_" + its name.
  TMicrofObj* ExportMicrof(const TMicrofObj* mic, TWorld* OtherWorld);
  // The sound power of a source's initial data; replaceable (tests install a fake). It starts as
  // the hook installed when the commander was made: the emission models' dispatcher
  // EmissionSoundPower once they are installed (SoundPowerHook.h).
  TSoundPowerHook SoundPower = InstalledSoundPower();
  // The operations of the outdoor propagation the model asks for: the splitting of a line for the
  // world's sector splitting, the splitting of an area (PropagationServices.h).
  TPropagationServices Propagation = InstalledPropagationServices();
  // The operation of the room acoustics the model asks for, a room's diffuseness: the one
  // installed when the commander was made (RoomServicesHook.h).
  TRoomServices RoomServices = InstalledRoomServices();
  // Registers the data source SourceID with its place SubSourceID in SourcesList and points the
  // reference at it (SourceObj, SSListIDX). Raises a database error.
  void RegisterSource(TSourceProps& Source);

  // ---- Rooms with sources (SoundCommanderOps.cpp) ----
  // Appends the room to SoundRooms unless it is listed already.
  void AddToSoundRoomsList(TRoom* Item);

  // ---- A calculation in progress ----
  // A calculation of this commander's world runs on the UI thread (TCalculationRunning).
  bool CalculationRunning() const { return calculationsRunning_ > 0; }
  // The failures of the command whose calculation is running, if it gave them.
  TContributionFailures* RunningCalculationFailures() const { return companionFailures_; }
  // The feedback of the command whose calculation is running, if it gave one: the companion
  // points calculated meanwhile let the window events run through it.
  platform::IFeedback* RunningCalculationFeedback() const { return runningFeedback_; }

  TSoundsGroup* RootSoundsGroup() const { return rootSoundsGroup_.get(); }
  TMicrofsGroup* RootMicrofsGroup() const { return rootMicrofsGroup_.get(); }

 private:
  void LoadLiterature();
  void LoadMicrofTips();
  void LoadDirectivityNames();
  void LoadDirectivityDiagrams();
  void LoadDefaultRecords();
  void FileSoundIntoRoom(TSoundObj& Snd, int& GroupType);
  void MakeCompanionPoint(TSoundObj& Snd);
  void FileSoundIntoGroup(TSoundObj& Snd, int GroupType);

  std::unique_ptr<TSoundsGroup> rootSoundsGroup_;
  std::unique_ptr<TMicrofsGroup> rootMicrofsGroup_;
  // Calculations running on the UI thread (they nest: a point's room preparation calculates the
  // companion points of entering composite sources).
  int calculationsRunning_ = 0;
  // Where the companion points' failed contributions go while a calculation runs (none: they
  // stay on the companion points alone).
  TContributionFailures* companionFailures_ = nullptr;
  // The feedback of the outermost running calculation that gave one.
  platform::IFeedback* runningFeedback_ = nullptr;
  friend class TCalculationRunning;
};

// What deleting the group asks of the person before DeleteSoundsGroup and DeleteMicrofsGroup.
TGroupDeletionQuestions SoundsGroupDeletionQuestions(const TSoundsGroup& group);
TGroupDeletionQuestions MicrofsGroupDeletionQuestions(const TMicrofsGroup& group);

// Marks a calculation of the commander's world as running for its lifetime (UI thread only).
// Given the failures of the command that started it, it collects there the sources whose
// contribution failed at the companion points of composite sources calculated meanwhile (a
// point's room preparation, a source's power), so that the command tells them with its own;
// given the command's feedback, those companion points let the window events run through it. A
// calculation nested in one that collects keeps the outer collector, and the outer feedback.
class TCalculationRunning {
 public:
  explicit TCalculationRunning(TSoundCommander& commander, TContributionFailures* companionFailures = nullptr,
                               platform::IFeedback* feedback = nullptr)
      : commander_(commander),
        outerFailures_(commander.companionFailures_),
        outerFeedback_(commander.runningFeedback_) {
    ++commander_.calculationsRunning_;
    if (outerFailures_ == nullptr) commander_.companionFailures_ = companionFailures;
    if (outerFeedback_ == nullptr) commander_.runningFeedback_ = feedback;
  }
  ~TCalculationRunning() {
    --commander_.calculationsRunning_;
    commander_.companionFailures_ = outerFailures_;
    commander_.runningFeedback_ = outerFeedback_;
  }
  TCalculationRunning(const TCalculationRunning&) = delete;
  TCalculationRunning& operator=(const TCalculationRunning&) = delete;

 private:
  TSoundCommander& commander_;
  TContributionFailures* outerFailures_;
  platform::IFeedback* outerFeedback_;
};
