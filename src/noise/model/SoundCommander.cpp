#include "noise/model/SoundCommander.h"

#include "noise/model/DataModuleUnit.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundObj.h"

namespace {

// The fixed default reflection of facades.
TSoundWallReflection DefaultFacadeReflection() {
  TSoundWallReflection reflection;
  reflection.Name = "Стены зданий с окнами";
  reflection.Conditions.clear();
  reflection.Koef.isOktav = true;
  reflection.Koef.EqVal = 0.8;
  reflection.Koef.OktavVals.fill(0.8);
  reflection.Source.SourceID = 10;
  reflection.Source.SubSourceID = 13;
  return reflection;
}

// Rows of the reference database's WallAbsorption and WallIsolation tables that hold the
// default construction records.
constexpr int kWallAbsorptionID = 1;
constexpr int kGapAbsorptionID = 10;
constexpr int kFloorAbsorptionID = 6;
constexpr int kUpFloorAbsorptionID = 4;
constexpr int kWallIsolationID = 1;
constexpr int kGapIsolationID = 45;
constexpr int kFloorWallIsolationID = 8;

}  // namespace

TSoundCommander::TSoundCommander(TWorld* fWorld) : ParentWorld(fWorld) {
  Visible = true;
  IndexInGroup = -1;
  LoadDefaultRecords();
}

TSoundCommander::~TSoundCommander() {
  while (!Sounds.empty()) Sounds.pop_back();  // last first
  while (!Microfs.empty()) Microfs.pop_back();
}

void TSoundCommander::LoadDefaultRecords() {
  if (SQLiteDM != nullptr && SQLiteDM->Connected()) {
    SQLiteDM->GetAbsorptionByID(kWallAbsorptionID, DefaultAbsorption);
    SQLiteDM->GetIsolationByID(kWallIsolationID, DefaultIsolation);
    SQLiteDM->GetAbsorptionByID(kGapAbsorptionID, DefaultGapAbsorption);
    SQLiteDM->GetAbsorptionByID(kFloorAbsorptionID, DefaultFloorAbsorption);
    SQLiteDM->GetAbsorptionByID(kUpFloorAbsorptionID, DefaultUpFloorAbsorption);
    SQLiteDM->GetIsolationByID(kGapIsolationID, DefaultGapIsolation);
    SQLiteDM->GetIsolationByID(kFloorWallIsolationID, DefaultFloorWallIsolation);
  }
  DefaultReflection = DefaultFacadeReflection();
}
