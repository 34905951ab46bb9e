// Builds the sample project "Квартал" (examples/district) with the model's own operations: a
// residential quarter of about 300 x 300 m beside a motor road, with a relief, five buildings with
// storeys, rooms and windows, a screen and a forest strip along the road, point, line and area
// sources, calculation points in nested groups and a calculated noise field over the site.
//
// Usage: make-district <output folder> <reference database file>
// The reference database is read from a temporary copy (connecting may upgrade a file), and the
// reference lists are loaded from it as at the program's start. The project is written into the
// output folder under a bare file name, so that the files name no folder of this machine; the
// field is then made and calculated in the project as read back from that file and written
// beside it, read back and recalculated at the nodes as its file keeps them, and the project is
// read and written once more, so that the committed text is the reader's canonical form.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/Delone.h"
#include "noise/calculation/FieldRuns.h"
#include "noise/model/DataModuleUnit.h"
#include "noise/model/MicrofsGroup.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/ReferenceLists.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/rooms/CompositeSourceCreation.h"
#include "platform/Feedback.h"
#include "platform/XmlDocument.h"
#include "project/Calculations.h"
#include "project/ProjectOpening.h"
#include "project/XMLData.h"
#include "world/Architect.h"
#include "world/ArchitectNames.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomWall.h"
#include "world/bodies/Wall.h"
#include "world/fields/FieldCalc.h"
#include "world/fields/FieldMakers.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kProjectName = "Квартал";
constexpr const char* kProjectFile = "district.hgw";
constexpr const char* kFieldFile = "district.hgd";
constexpr double kSite = 300;
constexpr double kStoreyHeight = 3;
// The road runs along the south edge of the site; screen and forest strip lie between it and
// the houses.
constexpr double kRoadY = 20;
constexpr double kRoadWidth = 15;
constexpr double kScreenY = 32;
constexpr double kScreenHeight = 3;
constexpr double kScreenWidth = 0.3;
constexpr double kForestHeight = 8;
// Calculation points stand this far in front of a facade, at mid-height of their storey.
constexpr double kFacadeOffset = 2;
// The norms of the outdoor points: kinds of point of the reference database (СанПиН 1.2.3685-21,
// table 5.35): the territory next to residential buildings, which the facade points 2 m in front
// of a facade and the points of the yard and the site's edge stand on, and the playground.
constexpr int kTerritoryNextToHouses = 25;
constexpr int kPlaygroundTerritory = 28;
// The field's height over the relief and its step, as typed into the field command's boxes.
constexpr double kFieldHeight = 1.5;
constexpr double kFieldStep = 10;

struct THouse {
  const char* name;
  double x0, y0, x1, y1;
  int storeys;
  int rooms;
};

// The building facing the road comes first.
const std::vector<THouse> kHouses = {
    {"Дом 1", 40, 70, 100, 82, 12, 3},   {"Дом 2", 140, 70, 200, 82, 5, 2}, {"Дом 3", 230, 70, 280, 84, 4, 4},
    {"Дом 4", 60, 160, 90, 190, 3, 2},   {"Дом 5", 160, 170, 220, 184, 3, 2},
};

TAXYZ Rectangle(double x0, double y0, double x1, double y1, double z = 0) {
  return {MakeXYZ(x0, y0, z), MakeXYZ(x1, y0, z), MakeXYZ(x1, y1, z), MakeXYZ(x0, y1, z)};
}

void Fail(const std::string& what) {
  throw std::runtime_error("Не удалось построить пример: " + what);
}

// The generator's side of the field runs: headless, their messages printed, their questions
// answered No as the person's default; a field is never saved through it.
class TGeneratorFieldFeedback final : public platform::HeadlessFeedbackOf<IFieldRunFeedback> {
 public:
  void Tell(const std::string& message) override { std::fprintf(stderr, "%s\n", message.c_str()); }
  void ResaveField(TDelone&) override { Fail("сохранение поля во время расчёта"); }
  void SaveActiveField() override { Fail("сохранение поля во время расчёта"); }
};

// The relief rises gently to the north: 1 m at the middle of the site and 3 m near its far edge.
void MakeRelief(TWorld& world) {
  TBody* relief = world.AddSimpleRelief(MakeXYZ(0, 0, 0), MakeXYZ(kSite, kSite, 0));
  if (relief == nullptr) Fail("рельеф");
  if (!relief->AddIsoline({MakeXYZ(5, 150, 1), MakeXYZ(kSite - 5, 150, 1)}, 1).done ||
      !relief->AddIsoline({MakeXYZ(5, 280, 3), MakeXYZ(kSite - 5, 280, 3)}, 3).done)
    Fail("горизонтали рельефа");
}

// Storeys of 3 m, each split into rooms along the building's length, with a window in every
// facade wall of a room.
void MakeInterior(TBody& building, const THouse& house) {
  building.FillFloors(kStoreyHeight);
  if (static_cast<int>(building.Floors.size()) != house.storeys) Fail("этажи " + std::string(house.name));
  const double length = house.x1 - house.x0;
  for (const auto& floor : building.Floors) {
    for (int cut = house.rooms - 1; cut >= 1; --cut) {
      const double x = house.x0 + length * cut / house.rooms;
      TRoom* room = floor->RoomOfPoint(MakeXYZ(x - 1, (house.y0 + house.y1) / 2, floor->RoomFloorLevel() + 1));
      if (room == nullptr) Fail("комнаты " + std::string(house.name));
      // The cut runs across the room from its south wall to its north wall.
      double south = room->Perimeter.front().y, north = south;
      for (const TXYZ& p : room->Perimeter) {
        south = std::min(south, p.y);
        north = std::max(north, p.y);
      }
      if (!floor->CutRoom(room, {MakeXYZ(x, south, 0), MakeXYZ(x, north, 0)}).done)
        Fail("комнаты " + std::string(house.name));
    }
    for (const auto& room : floor->Rooms)
      for (const auto& wall : room->RoomWalls)
        if (wall->BodyWall != nullptr && wall->WallLength > 3)
          wall->MakeGap(1.5, 1.5, (wall->WallLength - 1.5) / 2, 0.9);
  }
}

std::vector<TBody*> MakeBuildings(TWorld& world) {
  std::vector<TBody*> buildings;
  for (const THouse& house : kHouses) {
    TBody* building = world.AddSimpleHouse(0, house.storeys * kStoreyHeight, 90,
                                           Rectangle(house.x0, house.y0, house.x1, house.y1), house.name);
    if (building == nullptr) Fail(house.name);
    MakeInterior(*building, house);
    buildings.push_back(building);
  }
  return buildings;
}

void MakeScreenAndForest(TWorld& world) {
  TPolyLineBody* axis =
      world.AddPolyLineBody({MakeXYZ(20, kScreenY, 0), MakeXYZ(kSite - 20, kScreenY, 0)}, kPolyLineScreen, nullptr);
  TEditOutcome made;
  if (axis == nullptr || axis->MakeShieldBody(kScreenHeight, kScreenWidth, made) == nullptr) Fail("экран");
  TPolygonBody* strip = world.AddPolygonBody(Rectangle(20, 40, kSite - 20, 55), kPolygonForest);
  if (strip == nullptr) Fail("лесополоса");
  strip->Height = kForestHeight;
  if (strip->MakeForestBody(kForestHeight, kBodyForest) == nullptr) Fail("лесополоса");
}

// The power of a source from its initial data, as a calculation's preparation computes it.
TSoundObj* Register(TWorld& world, std::unique_ptr<TSoundObj> snd) {
  TSoundCommander& commander = *world.SoundCommander;
  snd->InitialData.GetKorrScale();
  snd->InitialData.GetVariant();
  snd->Lw = commander.SoundPower(snd->InitialData, false);
  return commander.AddSoundToList(std::move(snd));
}

void SetOktav(TSoundVals& vals, const TOktavArray& levels) {
  vals.Okt = levels;
  vals.isempty = false;
}

// Two lanes each way at 60 km/h with its road body.
void MakeRoadSource(TWorld& world) {
  auto snd = std::make_unique<TSoundObj>(&world);
  snd->Name = "Улица Садовая";
  TInitialSoundVals& data = snd->InitialData;
  data.SoundTip = kSoundTipTransport;
  TNRoad& road = data.Road;
  road.RoadTip = kRoadTipMotorway;
  road.MethodTip = kRoadMethodHandbook;
  road.RoadName = "Улица Садовая";
  road.RoadWidth = kRoadWidth;
  road.RowsCount = 4;
  road.CalcLa = true;
  road.Na = 1800;
  road.NaNight = 450;
  road.Va = 60;
  road.TrackPercent = 15;
  road.DieselPercent = 10;
  road.SoundHeight = 0.5;
  road.AxisLine = {MakeXYZ(0, kRoadY, 0), MakeXYZ(kSite, kRoadY, 0)};
  data.isPulse = true;
  data.DayHours = 16;
  data.NightHours = 8;
  snd->RestoreGeometry("");
  if (snd->Geometry == nullptr || snd->ParentBody == nullptr) Fail("дорога");
  Register(world, std::move(snd));
}

// A roof fan with a short duct list on the first building.
void MakeRoofFan(TWorld& world, const TBody& building) {
  auto snd = std::make_unique<TSoundObj>(&world);
  snd->Name = "Крышный вентилятор";
  snd->PointCoord = MakeXYZ(60, 76, building.BoundBox[1].z + 1);
  TInitialSoundVals& data = snd->InitialData;
  data.SoundTip = kSoundTipVentilation;
  data.DayHours = 16;
  data.NightHours = 8;
  TNVent& vent = data.Vent;
  vent.VentName = "ВКР-5";
  vent.useKat = true;
  vent.KatOut = {0, 82, 85, 84, 80, 76, 72, 66, 60};
  vent.KatOkr = {0, 75, 78, 77, 73, 69, 65, 59, 53};
  vent.Vozduhovod.push_back(TNVozduhovod{"Воздуховод", 1, 400, 6});
  TNPovorot bend;
  bend.Name = "Отвод";
  bend.PovorotTip = 1;
  bend.D = 400;
  vent.Povorot.push_back(bend);
  snd->RestoreGeometry("");
  Register(world, std::move(snd));
}

// A transformer with measured octave levels at 1 m.
void MakeMeasuredSource(TWorld& world) {
  auto snd = std::make_unique<TSoundObj>(&world);
  snd->Name = "Трансформаторная подстанция";
  snd->PointCoord = MakeXYZ(250, 130, 1.5);
  TInitialSoundVals& data = snd->InitialData;
  data.SoundTip = 0;
  data.isOktav = true;
  data.isLp = true;
  data.Ro = 1;
  data.DayHours = 16;
  data.NightHours = 8;
  SetOktav(data.SoundVals, {0, 72, 70, 66, 62, 58, 54, 50, 46});
  snd->RestoreGeometry("");
  Register(world, std::move(snd));
}

// A car park as an area source on the relief.
void MakeCarPark(TWorld& world) {
  TPolygonBody* area = world.AddPolygonBody(Rectangle(110, 100, 150, 130), kPolygonSoundSurface);
  if (area == nullptr) Fail("автостоянка");
  auto snd = std::make_unique<TSoundObj>(&world);
  snd->Name = "Автостоянка";
  snd->GeomTip = kSoundArea;
  TInitialSoundVals& data = snd->InitialData;
  data.SoundTip = 0;
  data.isOktav = true;
  data.DayHours = 16;
  data.NightHours = 8;
  SetOktav(data.SoundVals, {0, 62, 60, 57, 55, 53, 50, 46, 40});
  snd->RestoreGeometry(std::to_string(world.WPolygonBodyes.size() - 1));
  if (snd->Geometry == nullptr) Fail("автостоянка");
  Register(world, std::move(snd));
}

// A ventilation room on the ground floor of the last building: its fan makes composite sources
// at the room's windows.
void MakeVentilationRoom(TWorld& world, TBody& building, const THouse& house) {
  TFloor& ground = *building.Floors.front();
  const TXYZ inside = MakeXYZ(house.x0 + 3, (house.y0 + house.y1) / 2, ground.RoomFloorLevel() + 1.5);
  TRoom* room = ground.RoomOfPoint(inside);
  if (room == nullptr) Fail("венткамера");
  room->Name = "Венткамера";
  auto snd = std::make_unique<TSoundObj>(&world);
  snd->Name = "Приточная установка";
  snd->PointCoord = inside;
  snd->ParentBody = &building;
  snd->ParentFloor = &ground;
  snd->ParentRoom = room;
  TInitialSoundVals& data = snd->InitialData;
  data.SoundTip = 0;
  data.isOktav = true;
  data.DayHours = 16;
  data.NightHours = 8;
  SetOktav(data.SoundVals, {0, 88, 90, 89, 86, 82, 78, 72, 66});
  snd->RestoreGeometry("");
  Register(world, std::move(snd));
  if (MakeRoomComplexSounds(*world.SoundCommander, room) == 0) Fail("составные источники");
}

// A facade group on the building facing the road, a subgroup per storey with two points each,
// and free points in the quarter.
void MakePoints(TWorld& world, TBody& facing) {
  TSoundCommander& commander = *world.SoundCommander;
  const auto addPoint = [&](const std::string& name, const TXYZ& at, TMicrofsGroup* group, int kind) {
    auto mic = std::make_unique<TMicrofObj>(&world);
    mic->Name = name;
    mic->Coord = at;
    mic->Tip = kind;
    TMicrofObj* added = commander.AddMicrofToList(std::move(mic));
    if (group != nullptr) group->AddItemToGroup(added, false);
  };
  TMicrofsGroup* facade = commander.RootMicrofsGroup()->AddChildGroup<TMicrofsGroup>(&commander);
  commander.MicrofGroups.push_back(facade);
  facade->GroupName = "Фасад дома 1";
  facade->ParentBody = &facing;
  const THouse& house = kHouses.front();
  for (std::size_t s = 0; s < facing.Floors.size(); ++s) {
    TMicrofsGroup* storey = facade->AddChildGroup<TMicrofsGroup>(&commander);
    commander.MicrofGroups.push_back(storey);
    storey->GroupName = std::to_string(s + 1) + "-й этаж";
    const double z = facing.Floors[s]->RoomFloorLevel() + kStoreyHeight / 2;
    for (int k = 1; k <= 2; ++k) {
      const double x = house.x0 + (house.x1 - house.x0) * k / 3;
      addPoint("Ф" + std::to_string(s + 1) + "." + std::to_string(k), MakeXYZ(x, house.y0 - kFacadeOffset, z),
               storey, kTerritoryNextToHouses);
    }
  }
  addPoint("Детская площадка", MakeXYZ(120, 150, 1.5), nullptr, kPlaygroundTerritory);
  addPoint("Двор", MakeXYZ(190, 130, 1.5), nullptr, kTerritoryNextToHouses);
  addPoint("Граница участка", MakeXYZ(150, 290, 1.5), nullptr, kTerritoryNextToHouses);
}

// The noise field 1.5 m over the relief of the whole site at a 10 m step, made and calculated
// as the person does it: the field over the relief with its height and step, and "рассчитать
// поле" chosen among the build options. The calculation's clock stands still, so that the files
// come out the same at every run.
TDelone* MakeField(TWorld& world) {
  world.FieldCalcClock = [] { return 0.0; };
  TGeneratorFieldFeedback feedback;
  TDelone* field = Add3dDelone(world, Rectangle(0, 0, kSite, kSite), kFieldHeight, kFieldStep, feedback);
  if (field == nullptr) Fail("поле");
  ApplyFieldBuildOption(world, field, kCalculateField, feedback);
  field->Name = "Шум на высоте 1,5 м";
  for (const TNode* node : field->NodesList)
    if (!node->Calculated) Fail("расчёт поля");
  return field;
}

void BuildDistrict(TWorld& world) {
  world.Name = kProjectName;
  world.MakeDefaultsCurrent();
  world.MakeInitialBodiesGroups();
  // Composite sources are made where the sample asks for them (the ventilation room), not at
  // every window when the project is opened.
  world.SoundCommander->SoundParams.ManualCreateComplexSounds = true;
  MakeRelief(world);
  MakeRoadSource(world);
  MakeScreenAndForest(world);
  const std::vector<TBody*> buildings = MakeBuildings(world);
  MakeRoofFan(world, *buildings.front());
  MakeMeasuredSource(world);
  MakeCarPark(world);
  MakeVentilationRoom(world, *buildings.back(), kHouses.back());
  MakePoints(world, *buildings.front());
  world.CalcLimits();
}

bool SaveProject(TWorld& world) {
  platform::XmlDocument doc;
  TXMLReader writer(doc);
  writer.CurWorld = &world;
  return writer.SaveWorldToXML(kProjectFile, false, false);
}

// The project as a person has it after opening it: the world opened from the project file with
// the field it names. Whatever the opening had to tell stops the making.
std::unique_ptr<TWorld> ReadProject() {
  platform::HeadlessFeedback feedback;
  TProjectOpening opening = OpenProject(kProjectFile, feedback);
  if (opening.world == nullptr || opening.status != TWorldReadStatus::Ok) Fail("чтение проекта");
  for (const std::string& message : feedback.Messages()) Fail(message);
  for (const std::string& message : opening.ClosingMessages()) Fail(message);
  return std::move(opening.world);
}

int Run(const fs::path& folder, const fs::path& database) {
  const fs::path copy = fs::temp_directory_path() / ("make-district-" + std::to_string(::getpid()) + ".db3");
  fs::copy_file(database, copy, fs::copy_options::overwrite_existing);
  SQLiteDM = std::make_unique<TSQLiteDM>();
  SQLiteDM->HGDBFileName = copy.string();
  if (!SQLiteDM->ADOConnectSQLite()) Fail("справочная база " + database.string());
  // The reference lists the emission models read, loaded as the program loads them at start-up.
  if (!InitNoiseTables()) Fail("справочные списки");
  fs::create_directories(folder);
  fs::current_path(folder);
  {
    TWorld world;
    world.FileName = kProjectFile;
    BuildDistrict(world);
    // The bodies named as the program names them when it opens a project (the road, the screen and
    // the forest strip have no names of their own), so that the sample opened and saved unchanged
    // is the same file.
    RenameBodyes(world, true);
    if (!SaveProject(world)) Fail("запись проекта");
  }
  // The field is made in the project as read from its file, as a person opening the sample makes
  // it: the world the maker built holds more than its file keeps (coordinates to all their
  // digits), and the committed values must be what a recalculation of the opened project gives.
  {
    const std::unique_ptr<TWorld> opened = ReadProject();
    TDelone* field = MakeField(*opened);
    platform::XmlDocument doc;
    TXMLReader writer(doc);
    if (field == nullptr || !writer.SaveDeloneToXML(*field, *opened, kFieldFile)) Fail("запись поля");
    if (!SaveProject(*opened)) Fail("запись проекта");
  }
  // The field file keeps its nodes' coordinates to three decimals: the values beside it are
  // calculated once more at the nodes as read back, so that they belong to the nodes it holds.
  {
    const std::unique_ptr<TWorld> opened = ReadProject();
    if (opened->DeloneList.size() != 1) Fail("чтение поля");
    TDelone* field = opened->DeloneList.front().get();
    opened->FieldCalcClock = [] { return 0.0; };
    TGeneratorFieldFeedback feedback;
    RecalcDeloneSounds(*opened, field, feedback);
    platform::XmlDocument doc;
    TXMLReader writer(doc);
    if (!writer.SaveDeloneToXML(*field, *opened, kFieldFile)) Fail("запись поля");
  }
  // The committed text is the reader's form: read back (the field stays in its file) and written.
  if (!SaveProject(*ReadProject())) Fail("запись проекта");
  SQLiteDM->ADODisconnectSQLite();
  fs::remove(copy);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make-district <output folder> <reference database>\n");
    return 2;
  }
  // The calculations its worlds use, as the program installs them at its start.
  InstallCalculations();
  try {
    return Run(fs::absolute(argv[1]), fs::absolute(argv[2]));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}
