// The commander's construction with its reference lists, and its destruction.

#include "noise/model/SoundCommander.h"

#include <functional>
#include <string>

#include "noise/model/DataModuleUnit.h"
#include "noise/model/MicrofsGroup.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundObj.h"
#include "noise/model/SoundsGroup.h"
#include "platform/ErrorText.h"
#include "platform/FailurePoints.h"
#include "platform/SqlDatabase.h"
#include "platform/UserInteraction.h"
#include "platform/Workbook.h"
#include "world/Architect.h"

namespace {

constexpr const char* kReferenceListNotRead = "Справочный список прочитан из базы данных не полностью, ";

constexpr const char* kRootSoundsGroupName = "Источники шума";
constexpr const char* kRootMicrofsGroupName = "Расчётные точки";
constexpr const char* kSourceID0Name = "исходные данные";

// Kind names longer than this are cut and marked "..." for narrow displays.
constexpr int kShortNameLength = 100;
// Characters of a data source's citation kept as its short name in the kind list.
constexpr int kShortSourceNameLength = 6;
// A night permissible level of -1 marks a kind evaluated by day only.
constexpr double kNoNightNorm = -1;

// Rows of the reference database's absorption and insulation tables that hold the default
// construction records.
constexpr int kWallAbsorptionID = 1;
constexpr int kGapAbsorptionID = 10;
constexpr int kFloorAbsorptionID = 6;
constexpr int kUpFloorAbsorptionID = 4;
constexpr int kWallIsolationID = 1;
constexpr int kGapIsolationID = 45;
constexpr int kFloorWallIsolationID = 8;

// The default directivity diagrams used when the database has none: a ventilation grille and a
// window or door, with their names and data sources.
struct TDefaultDiagram {
  const char* Name;
  int SourceID;
  int SubSourceID;
  std::vector<std::pair<double, double>> Directions;  // angle, correction in dB
};
const TDefaultDiagram kGrilleDiagram{
    "Решетка вентсети", 4, 1, {{0, 5}, {45, 3}, {90, 0}, {135, -5}, {180, -10}}};
const TDefaultDiagram kGapDiagram{"Окно", 1, 14, {{0, 0}, {75, 0}, {80, -5}, {180, -5}}};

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

// The first count characters (not bytes) of a UTF-8 text.
std::string FirstCharacters(const std::string& text, int count) {
  return text.substr(0, platform::Utf8Offset(text, count));
}

std::string ShortKindName(const std::string& name) {
  if (platform::Utf8Length(name) <= kShortNameLength) return name;
  return FirstCharacters(name, kShortNameLength) + "...";
}

bool DatabaseReady() {
  return SQLiteDM != nullptr && SQLiteDM->Connected();
}

template <typename Root>
void FreeLastFirst(std::vector<std::unique_ptr<Root>>& list) {
  while (!list.empty()) list.pop_back();
}

}  // namespace

TSoundCommander::TSoundCommander(TWorld* fWorld)
    : ParentWorld(fWorld), SourcesList(kSourceID0Name), SourceID0Name(kSourceID0Name) {
  Visible = true;
  IndexInGroup = -1;

  rootSoundsGroup_ = std::make_unique<TSoundsGroup>(nullptr);
  rootSoundsGroup_->Commander = this;
  rootSoundsGroup_->GroupName = kRootSoundsGroupName;
  rootSoundsGroup_->GroupID = 0;
  rootSoundsGroup_->GroupType = kSoundsGroupRoot;
  SoundsGroups.push_back(rootSoundsGroup_.get());

  rootMicrofsGroup_ = std::make_unique<TMicrofsGroup>(nullptr, this);
  rootMicrofsGroup_->GroupName = kRootMicrofsGroupName;
  rootMicrofsGroup_->GroupID = 0;
  // The root point group is of type 1, as a project file gives it back.
  rootMicrofsGroup_->GroupType = kSoundsGroupRoot;
  MicrofGroups.push_back(rootMicrofsGroup_.get());

  LoadLiterature();
  LoadLists();
}

TSoundCommander::~TSoundCommander() {
  FreeLastFirst(Sounds);
  FreeLastFirst(Microfs);
  // The lists are emptied first: each group would otherwise look itself up in its list as it goes.
  SoundsGroups.clear();
  rootSoundsGroup_.reset();
  MicrofGroups.clear();
  rootMicrofsGroup_.reset();
  CalcSoundRooms.clear();
  SoundRooms.clear();
}

void TSoundCommander::LoadLiterature() {
  if (!DatabaseReady()) return;
  platform::SqlQuery query(SQLiteDM->Connection(),
                           "select SourceID,Descr,ShortName,WebLink from Sources where (AgregatTip=-1) and "
                           "(SourceID<>0) order by SourceID");
  while (query.Next()) {
    const int id = static_cast<int>(query.AsInteger("SourceID"));
    TSourceObj* source = SourcesList.AddSource(query.AsText("Descr"), id);
    if (source == nullptr) continue;
    source->isDefault = true;
    source->ShortName = query.AsText("ShortName");
    source->WebLink = query.AsText("WebLink");
  }
}

void TSoundCommander::RegisterSource(TSourceProps& Source) {
  // Without the reference database the names are unknown: empty, as for a source id of 0.
  const bool ready = DatabaseReady();
  Source.SourceObj =
      SourcesList.AddSource(ready ? SQLiteDM->GetSourceName(Source.SourceID) : std::string(), Source.SourceID);
  if (Source.SourceObj != nullptr)
    Source.SSListIDX = Source.SourceObj->AddSubSource(
        ready ? SQLiteDM->GetSubSourceName(Source.SourceID, Source.SubSourceID) : std::string());
}

void TSoundCommander::LoadLists() {
  // The boundary of reading the lists: each list under a guard of its own, so that a list that
  // cannot be read whole is told with its reason and the lists after it are read all the same.
  const auto load = [](const char* list, const std::function<void()>& loader) {
    try {
      loader();
    } catch (...) {
      platform::ShowMessage(std::string(kReferenceListNotRead) + list + ": " + platform::CurrentErrorText());
    }
  };
  if (DatabaseReady()) {
    load("виды расчётных точек", [this] { LoadMicrofTips(); });
    load("названия диаграмм направленности", [this] { LoadDirectivityNames(); });
  }
  load("диаграммы направленности", [this] { LoadDirectivityDiagrams(); });
  load("записи ограждающих конструкций по умолчанию", [this] { LoadDefaultRecords(); });
}

void TSoundCommander::LoadMicrofTips() {
  platform::SqlQuery query(SQLiteDM->Connection(),
                           "select Tip,Name,d_dBa,d_dBaMax,n_dBa,n_dBaMax,isPom,d31,d63,d125,d250,d500,d1000,"
                           "d2000,d4000,d8000,n31,n63,n125,n250,n500,n1000,n2000,n4000,n8000,SourceID,"
                           "SubSourceID from MicrofTips order by Tip");
  static constexpr const char* kDayBands[kOktavCount] = {"d31",   "d63",   "d125",  "d250", "d500",
                                                         "d1000", "d2000", "d4000", "d8000"};
  static constexpr const char* kNightBands[kOktavCount] = {"n31",   "n63",   "n125",  "n250", "n500",
                                                           "n1000", "n2000", "n4000", "n8000"};
  std::size_t row = 0;
  // The list shrinks to the rows read even when a row fails half-way.
  struct TrimToRows {
    std::vector<TNMicrofTips>& list;
    const std::size_t& rows;
    ~TrimToRows() {
      if (list.size() > rows) list.resize(rows);
    }
  } trim{MicrofTips, row};
  while (query.Next()) {
    platform::FailurePoint(platform::TFailurePoint::ReferenceRows);
    if (MicrofTips.size() <= row) MicrofTips.resize(row + 1);
    TNMicrofTips& kind = MicrofTips[row];
    ++row;
    kind.Tip = static_cast<int>(query.AsInteger("Tip"));
    kind.Name = query.AsText("Name");
    kind.Day.La = query.AsReal("d_dBa");
    kind.Day.MaxLa = query.AsReal("d_dBaMax");
    kind.Night.La = query.AsReal("n_dBa");
    kind.Night.MaxLa = query.AsReal("n_dBaMax");
    kind.isPom = query.AsBoolean("isPom");
    kind.OnlyDay = kind.Night.La == kNoNightNorm;
    for (int band = 0; band < kOktavCount; ++band) {
      kind.Day.Okt[band] = query.AsReal(kDayBands[band]);
      kind.Night.Okt[band] = query.AsReal(kNightBands[band]);
    }
    kind.Source.SourceID = static_cast<int>(query.AsInteger("SourceID"));
    kind.Source.SubSourceID = static_cast<int>(query.AsInteger("SubSourceID"));
    RegisterSource(kind.Source);
    kind.ShortSourceName = kind.Source.SourceObj != nullptr
                               ? FirstCharacters(kind.Source.SourceObj->SourceName, kShortSourceNameLength)
                               : std::string();
    kind.ShortName = ShortKindName(kind.Name);
  }
}

void TSoundCommander::LoadDirectivityNames() {
  platform::SqlQuery query(SQLiteDM->Connection(),
                           "select Name,SourceID,SubSourceID,DiagID from DiagrammsList order by DiagID");
  for (TOktavDirectivity* diagram : {&DefaultOktavDirectivity, &DefaultOktavGapDirectivity}) {
    const TDefaultDiagram& fallback = diagram == &DefaultOktavDirectivity ? kGrilleDiagram : kGapDiagram;
    if (query.Next()) {
      diagram->Name = query.AsText("Name");
      diagram->Source.SourceID = static_cast<int>(query.AsInteger("SourceID"));
      diagram->Source.SubSourceID = static_cast<int>(query.AsInteger("SubSourceID"));
    } else {
      diagram->Name = fallback.Name;
      diagram->Source.SourceID = fallback.SourceID;
      diagram->Source.SubSourceID = fallback.SubSourceID;
    }
    RegisterSource(diagram->Source);
  }
}

void TSoundCommander::LoadDirectivityDiagrams() {
  const struct {
    TOktavDirectivity* diagram;
    const char* sql;
    const TDefaultDiagram* fallback;
  } diagrams[] = {
      {&DefaultOktavDirectivity, "select Angle,Val from Diagramms where DiagID=1", &kGrilleDiagram},
      {&DefaultOktavGapDirectivity, "select Angle,Val from Diagramms where DiagID=2", &kGapDiagram},
  };
  for (const auto& d : diagrams) {
    bool anyRow = false;
    if (DatabaseReady()) {
      platform::SqlQuery query(SQLiteDM->Connection(), d.sql);
      while (query.Next()) {
        anyRow = true;
        d.diagram->AddDirection(query.AsReal("Angle"), query.AsReal("Val"));
      }
    }
    if (!anyRow) {
      for (const auto& [angle, val] : d.fallback->Directions) d.diagram->AddDirection(angle, val);
    }
  }
}

void TSoundCommander::LoadDefaultRecords() {
  if (DatabaseReady()) {
    const auto absorption = [this](int id, TSoundWallAbsorption& rec) {
      SQLiteDM->GetAbsorptionByID(id, rec);
      RegisterSource(rec.Source);
    };
    const auto isolation = [this](int id, TSoundWallIsolation& rec) {
      SQLiteDM->GetIsolationByID(id, rec);
      RegisterSource(rec.Source);
    };
    absorption(kWallAbsorptionID, DefaultAbsorption);
    isolation(kWallIsolationID, DefaultIsolation);
    absorption(kGapAbsorptionID, DefaultGapAbsorption);
    absorption(kFloorAbsorptionID, DefaultFloorAbsorption);
    absorption(kUpFloorAbsorptionID, DefaultUpFloorAbsorption);
    isolation(kGapIsolationID, DefaultGapIsolation);
    isolation(kFloorWallIsolationID, DefaultFloorWallIsolation);
  }
  DefaultReflection = DefaultFacadeReflection();
  if (DatabaseReady()) RegisterSource(DefaultReflection.Source);
}

void TSoundCommander::WalkReferences(TReferenceWalk& walk) {
  walk.List(SoundRooms);
  walk.List(CalcSoundRooms);
}
