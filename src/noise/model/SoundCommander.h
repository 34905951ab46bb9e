#pragma once
// The calculation commander of a world: it owns the world's noise sources and calculation points,
// holds the calculation parameters and the default absorption, insulation and reflection records
// of the reference database, and lists the rooms that hold sources.

#include <memory>
#include <vector>

#include "core/WorldBasis.h"
#include "noise/model/AcousticProps.h"
#include "noise/model/SoundCalcParams.h"

class TWorld;
class TSoundObj;
class TMicrofObj;
class TRoom;

class TSoundCommander : public TWorldBasis {
 public:
  explicit TSoundCommander(TWorld* fWorld);
  ~TSoundCommander() override;
  TSoundCommander(const TSoundCommander&) = delete;
  TSoundCommander& operator=(const TSoundCommander&) = delete;
  const char* ClassName() const override { return "TSoundCommander"; }

  TWorld* ParentWorld = nullptr;
  int SortType = 0;
  int FilterType = 0;
  bool Sorted = false;
  bool AutoCalc = true;
  TSoundCalcParams SoundParams;
  std::vector<std::unique_ptr<TMicrofObj>> Microfs;
  std::vector<std::unique_ptr<TSoundObj>> Sounds;
  int MaxSndIndex = -1;
  int MaxMicIndex = -1;
  // Rooms that hold a source, and the order in which the room tracing processed them.
  std::vector<TRoom*> SoundRooms;
  std::vector<TRoom*> CalcSoundRooms;
  TSoundWallAbsorption DefaultAbsorption;
  TSoundWallAbsorption DefaultGapAbsorption;
  TSoundWallAbsorption DefaultFloorAbsorption;
  TSoundWallAbsorption DefaultUpFloorAbsorption;
  TSoundWallIsolation DefaultIsolation;
  TSoundWallIsolation DefaultGapIsolation;
  TSoundWallIsolation DefaultFloorWallIsolation;
  TSoundWallReflection DefaultReflection;

  // Reads the default construction records from the reference database; a record that cannot be
  // read keeps its previous value.
  void LoadDefaultRecords();
};
