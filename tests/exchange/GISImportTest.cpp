#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Triangulation.h"
#include "exchange/GISImport.h"
#include "exchange/GISLayer.h"
#include "exchange/GISTestSupport.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "platform/Feedback.h"
#include "platform/ScriptedUserInteraction.h"
#include "support/DebianPython.h"
#include "support/ReferenceDatabaseFixture.h"
#include "support/TestPaths.h"
#include "world/Architect.h"
#include "world/bodies/BodiesGroup.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/PolyLineBody.h"

namespace {

using gistest::Feature;
using testsupport::GdalLayerSpec;

// A projection in metres (UTM zone 37N).
constexpr int kMetricProjection = 32637;
constexpr const char* kHousesGroup = "Импорт из SHP, слой: \"houses.shp\"";

class GISImportTest : public ::testing::Test {
 protected:
  GISImportTest() {
    auto service = std::make_unique<platform::ScriptedUserInteraction>();
    ui = service.get();
    scope = std::make_unique<platform::ScopedUserInteraction>(std::move(service));
  }

  std::unique_ptr<TGISLayer> Layer(const std::string& file, const GdalLayerSpec& spec) {
    return gistest::WriteAndOpen(dir, file, spec);
  }
  // Settings that import into the first open project (one is opened when none is).
  TGISImportSettings IntoOpenProject(TGISImportKind kind) {
    if (shell.Count() == 0) shell.Add(gistest::OpenProject("проект"));
    TGISImportSettings settings;
    settings.Kind = kind;
    settings.Target = 1;
    return settings;
  }
  TWorld& Project() { return *shell.World(0); }
  std::vector<TBody*> BodiesOfKind(const TWorld& world, int tip) {
    std::vector<TBody*> bodies;
    for (const auto& b : world.WBodyes)
      if (b->BodyTip == tip) bodies.push_back(b.get());
    return bodies;
  }
  std::vector<TBodiesGroup*> SubgroupsNamed(const TWorld& world, std::size_t parent, const std::string& name) {
    std::vector<TBodiesGroup*> found;
    for (const auto& g : world.BodiesGroups[parent]->ChildGroups)
      if (g->GroupName == name) found.push_back(g.get());
    return found;
  }
  // The import run as the window runs it, with the person's feedback over the scripted desk: what
  // it gives to tell is kept in told, in order.
  TGISImportResult Import(TGISLayer& layer, const TGISImportSettings& settings, IGISImportShell& target) {
    platform::DeskFeedback person;
    TGISImportResult result = ImportGISLayer(layer, settings, target, person);
    told.insert(told.end(), result.Notes.begin(), result.Notes.end());
    if (!result.Message.empty()) told.push_back(result.Message);
    return result;
  }
  std::string LastMessage() const { return told.empty() ? std::string() : told.back(); }
  void TearDown() override { EXPECT_TRUE(ui->Messages().empty()) << "the import tells nobody"; }

  std::vector<std::string> told;

  testsupport::TempDir dir;
  platform::ScriptedUserInteraction* ui = nullptr;
  std::unique_ptr<platform::ScopedUserInteraction> scope;
  gistest::FakeShell shell;
};

TEST_F(GISImportTest, ClockwiseSquaresBecomeFlatRoofedBuildingsFromTheirBaseUpByTheirHeight) {
  auto layer = Layer("houses.shp", gistest::Houses());
  TGISImportSettings settings = IntoOpenProject(TGISImportKind::Buildings);
  settings.NameField = 1;
  settings.HeightField = 2;
  settings.BaseField = 3;
  const TGISImportResult result = Import(*layer, settings, shell);
  EXPECT_EQ(LastMessage(), "Импортировано объектов: 4");
  EXPECT_EQ(result.Processed, 4);
  const auto buildings = BodiesOfKind(Project(), 1);
  ASSERT_EQ(buildings.size(), 4U);
  EXPECT_EQ(buildings[0]->Name, "A");
  EXPECT_EQ(buildings[3]->Name, "D");
  for (TBody* b : buildings) {
    EXPECT_NEAR(b->BoundBox[0].z, 3, 1e-9);
    EXPECT_NEAR(b->BoundBox[1].z, 15, 1e-9);
    EXPECT_TRUE(IsPolygonCCW2D(b->DownBound));
  }
  EXPECT_NEAR(buildings[1]->BoundBox[0].x, 20, 1e-9);
  const auto groups = SubgroupsNamed(Project(), 0, kHousesGroup);
  ASSERT_EQ(groups.size(), 1U);
  EXPECT_EQ(groups[0]->Bodies.size(), 4U);
  EXPECT_EQ(shell.treeWorlds, std::vector<TWorld*>{&Project()});
  EXPECT_FALSE(Project().Saved);
  EXPECT_FALSE(ui->ScriptedProgressRun().Shown());
  EXPECT_EQ(ui->ScriptedProgressRun().Caption(), "Импорт объектов");
  EXPECT_EQ(ui->ScriptedProgressRun().Max(), 4);
  EXPECT_FALSE(layer->ShapeSelected(0));

  // A second run makes a second subgroup of the same name, with generated names this time.
  settings.NameField = 0;
  Import(*layer, settings, shell);
  EXPECT_EQ(SubgroupsNamed(Project(), 0, kHousesGroup).size(), 2U);
  const auto all = BodiesOfKind(Project(), 1);
  ASSERT_EQ(all.size(), 8U);
  EXPECT_EQ(all[6]->Name, "здание #3");
}

TEST_F(GISImportTest, ACellThatIsNoNumberFailsItsRecordAndTheRunGoesOn) {
  GdalLayerSpec spec = gistest::Houses();
  spec.features.push_back(Feature("POLYGON (" + gistest::SquareRing(100, 0, 10, true) + ")", "", "12", "3"));
  spec.features[2].cells[1] = "abc";
  auto layer = Layer("houses.shp", spec);
  TGISImportSettings settings = IntoOpenProject(TGISImportKind::Buildings);
  settings.NameField = 1;
  settings.HeightField = 2;
  settings.HeightText = "";  // not in use: the heights come from the field
  settings.BaseField = 3;
  Import(*layer, settings, shell);
  // The failed object is named by its number in the layer and its name, with the reason.
  EXPECT_EQ(LastMessage(), "Не удалось импортировать:1. Успешно импортировано: 4\nНе импортированы:\n"
                           "объект 3 «C»: в поле H не число: «abc»");
  const auto buildings = BodiesOfKind(Project(), 1);
  ASSERT_EQ(buildings.size(), 4U);
  EXPECT_EQ(buildings[2]->Name, "D");
  EXPECT_EQ(buildings[3]->Name, "");  // an empty NAME cell
}

TEST_F(GISImportTest, AnEmptyConstantInUseStopsTheImportBeforeAnythingIsMade) {
  auto layer = Layer("houses.shp", gistest::Houses());
  TGISImportSettings settings;
  settings.Kind = TGISImportKind::Buildings;
  settings.BaseText = "";
  const TGISImportResult result = Import(*layer, settings, shell);
  EXPECT_FALSE(result.Started);
  EXPECT_EQ(told, std::vector<std::string>{"Это не вещественное число!"});
  EXPECT_TRUE(shell.asked.empty());
  EXPECT_EQ(shell.Count(), 0U);
  EXPECT_EQ(layer->NumSelected(), 0);
}

TEST_F(GISImportTest, ANewProjectTakesTheBoundsConfirmedOverTheImportExtents) {
  auto layer = Layer("houses.shp", gistest::Houses());
  TGISImportSettings settings;
  settings.Kind = TGISImportKind::Buildings;
  shell.bounds = std::array<TXYZ, 2>{MakeXYZ(-10, -20, 0), MakeXYZ(100, 50, 0)};
  const TGISImportResult result = Import(*layer, settings, shell);
  ASSERT_EQ(shell.asked.size(), 1U);
  EXPECT_DOUBLE_EQ(shell.asked[0][0].x, 0);
  EXPECT_DOUBLE_EQ(shell.asked[0][1].x, 70);
  EXPECT_DOUBLE_EQ(shell.asked[0][1].y, 10);
  ASSERT_EQ(shell.Count(), 1U);
  TWorld* made = shell.World(0);
  EXPECT_EQ(result.NewWorld, made);
  EXPECT_EQ(made->Name, "houses.shp");
  ASSERT_EQ(shell.shownBounds.size(), 1U);
  EXPECT_DOUBLE_EQ(shell.shownBounds[0][0].x, -10);
  EXPECT_DOUBLE_EQ(shell.shownBounds[0][0].y, -20);
  EXPECT_DOUBLE_EQ(shell.shownBounds[0][1].x, 100);
  EXPECT_DOUBLE_EQ(shell.shownBounds[0][1].y, 50);
  EXPECT_EQ(shell.shownGroups[0], 4U);
  EXPECT_EQ(made->BodiesGroups[0]->GroupName, "Строения");
  EXPECT_EQ(made->BodiesGroups[3]->GroupName, "Лесонасаждения");
  EXPECT_EQ(BodiesOfKind(*made, 1).size(), 4U);

  // A second run into "новый проект" makes a second project; the first is then item 1.
  Import(*layer, settings, shell);
  EXPECT_EQ(shell.Count(), 2U);
  settings.Target = 1;
  Import(*layer, settings, shell);
  EXPECT_EQ(BodiesOfKind(*made, 1).size(), 8U);
  EXPECT_EQ(shell.Count(), 2U);
}

TEST_F(GISImportTest, ACancelledPlanDialogEndsTheImportWithNothingMade) {
  auto layer = Layer("houses.shp", gistest::Houses());
  TGISImportSettings settings;
  settings.Kind = TGISImportKind::Buildings;
  shell.confirm = false;
  Import(*layer, settings, shell);
  EXPECT_EQ(told, std::vector<std::string>{"Импорт прерван."});
  EXPECT_EQ(shell.Count(), 0U);
  EXPECT_EQ(ui->ScriptedProgressRun().Caption(), "");
}

TEST_F(GISImportTest, TheSelectionTakesTheShapesOfTheLastBoxInTheCurrentMode) {
  auto layer = Layer("houses.shp", gistest::Houses());
  TGISImportSettings settings = IntoOpenProject(TGISImportKind::Buildings);
  settings.WholeLayer = false;
  // Before any box: the zero box at the origin touches the first house only.
  Import(*layer, settings, shell);
  EXPECT_EQ(LastMessage(), "Импортировано объектов: 1");
  settings.LastBBox = {MakeXYZ(5, 5, 0), MakeXYZ(35, 20, 0)};
  Import(*layer, settings, shell);
  EXPECT_EQ(LastMessage(), "Импортировано объектов: 2");
  EXPECT_EQ(layer->NumSelected(), 2);
  // Wholly inside the box: none, which is told as a selection without objects.
  settings.LastSelectMode = kSelectInclusion;
  Import(*layer, settings, shell);
  EXPECT_EQ(LastMessage(), EmptySelectionMessage("houses.shp"));
  settings.LastBBox = {MakeXYZ(-1, -1, 0), MakeXYZ(31, 11, 0)};
  Import(*layer, settings, shell);
  EXPECT_EQ(LastMessage(), "Импортировано объектов: 2");
  // A new project over the box.
  settings.Target = 0;
  Import(*layer, settings, shell);
  EXPECT_DOUBLE_EQ(shell.asked.back()[1].x, 31);
}

TEST_F(GISImportTest, StoppingTheProgressAfterTwoRecordsReportsTwo) {
  auto layer = Layer("houses.shp", gistest::Houses());
  ui->ScriptedProgressRun().CancelAfterSteps(2);
  Import(*layer, IntoOpenProject(TGISImportKind::Buildings), shell);
  EXPECT_EQ(LastMessage(), "Импортировано объектов: 2");
  EXPECT_EQ(BodiesOfKind(Project(), 1).size(), 2U);
}

TEST_F(GISImportTest, AnErrorDuringTheRunEndsItWithItsReasonAndClosesTheProgress) {
  auto layer = Layer("houses.shp", gistest::Houses());
  // The windows answering the third step fail: an error in the middle of a run.
  ui->ScriptedProgressRun().FailAtStep(3, "сбой окна прогресса");
  const TGISImportResult result = Import(*layer, IntoOpenProject(TGISImportKind::Buildings), shell);
  EXPECT_EQ(LastMessage(), "Импорт прерван из-за ошибки: сбой окна прогресса. Успешно импортировано: 3");
  EXPECT_FALSE(ui->ScriptedProgressRun().Shown());
  EXPECT_EQ(result.Processed, 3);
  EXPECT_TRUE(shell.treeWorlds.empty());
}

TEST_F(GISImportTest, HolesAreSkippedAndEachPolygonOfAShapeIsABuilding) {
  GdalLayerSpec spec;
  spec.driver = "GPKG";
  spec.epsg = kMetricProjection;
  spec.geometryType = "MULTIPOLYGON";
  spec.features = {
      Feature("MULTIPOLYGON (((0 0,30 0,30 30,0 30,0 0),(10 10,10 20,20 20,20 10,10 10)))", "двор", "9", "0"),
      Feature("MULTIPOLYGON (((50 0,60 0,60 10,50 10,50 0)),((70 0,80 0,80 10,70 10,70 0)))", "пара", "6", "0"),
  };
  auto layer = Layer("blocks.gpkg", spec);
  Import(*layer, IntoOpenProject(TGISImportKind::Buildings), shell);
  EXPECT_EQ(LastMessage(), "Импортировано объектов: 3\nПропущено отверстий в полигонах: 1");
  const auto buildings = BodiesOfKind(Project(), 1);
  ASSERT_EQ(buildings.size(), 3U);
  // The courtyard's building stands on its outer ring alone.
  EXPECT_EQ(buildings[0]->DownBound.size(), 5U);
  EXPECT_NEAR(buildings[0]->BoundBox[1].x, 30, 1e-9);
  EXPECT_NEAR(buildings[1]->BoundBox[0].x, 50, 1e-9);
  EXPECT_NEAR(buildings[2]->BoundBox[0].x, 70, 1e-9);
}

TEST_F(GISImportTest, RoadsOfATwoPartLineAreTwoAndLeaveNoAxisObjects) {
  GdalLayerSpec spec;
  spec.geometryType = "LINESTRING";
  spec.features = {Feature("MULTILINESTRING ((0 50,40 50),(100 50,140 50,140 90))", "ул", "7", "0")};
  auto layer = Layer("streets.shp", spec);
  TGISImportSettings settings = IntoOpenProject(TGISImportKind::Roads);
  settings.HeightField = 2;
  Import(*layer, settings, shell);
  EXPECT_EQ(LastMessage(), "Импортировано объектов: 2");
  const auto roads = BodiesOfKind(Project(), 2);
  ASSERT_EQ(roads.size(), 2U);
  EXPECT_EQ(roads[0]->Name, "дорога #1");
  EXPECT_EQ(roads[1]->Name, "дорога #2");
  // No segment joins the parts: the first road ends at x 40, the second starts at 100.
  EXPECT_LT(roads[0]->BoundBox[1].x, 45);
  EXPECT_GT(roads[1]->BoundBox[0].x, 95);
  // Width 7 across the first road.
  EXPECT_NEAR(roads[0]->BoundBox[1].y - roads[0]->BoundBox[0].y, 7, 1e-6);
  EXPECT_TRUE(Project().WPolyLineBodyes.empty());
  EXPECT_EQ(SubgroupsNamed(Project(), 1, "Импорт из SHP, слой: \"streets.shp\"").size(), 1U);
}

TEST_F(GISImportTest, AScreenKeepsItsAxisObjectAndTakesTheBaseHeightAsItsThickness) {
  GdalLayerSpec spec;
  spec.geometryType = "LINESTRING";
  spec.features = {Feature("LINESTRING (0 50,40 50)", "", "4", "0.5")};
  auto layer = Layer("walls.shp", spec);
  TGISImportSettings settings = IntoOpenProject(TGISImportKind::Screens);
  settings.HeightField = 2;
  settings.BaseField = 3;
  Import(*layer, settings, shell);
  const auto screens = BodiesOfKind(Project(), 3);
  ASSERT_EQ(screens.size(), 1U);
  EXPECT_EQ(screens[0]->Name, "экран #1");
  EXPECT_NEAR(screens[0]->BoundBox[1].y - screens[0]->BoundBox[0].y, 0.5, 1e-6);
  EXPECT_NEAR(screens[0]->BoundBox[1].z - screens[0]->BoundBox[0].z, 4, 1e-6);
  ASSERT_EQ(Project().WPolyLineBodyes.size(), 1U);
  EXPECT_EQ(Project().WPolyLineBodyes[0]->PLBodyTip, kPolyLineScreen);
  EXPECT_EQ(SubgroupsNamed(Project(), 2, "Импорт из SHP, слой: \"walls.shp\"").size(), 1U);
}

// A screen of no height is not built: what the screen says comes before the closing report,
// which names the object.
TEST_F(GISImportTest, AScreenWithoutHeightIsToldAndNamedInTheReport) {
  GdalLayerSpec spec;
  spec.geometryType = "LINESTRING";
  spec.features = {Feature("LINESTRING (0 50,40 50)", "", "0", "0.5"),
                   Feature("LINESTRING (0 60,40 60)", "", "4", "0.5")};
  auto layer = Layer("walls.shp", spec);
  TGISImportSettings settings = IntoOpenProject(TGISImportKind::Screens);
  settings.HeightField = 2;
  settings.BaseField = 3;
  Import(*layer, settings, shell);
  ASSERT_EQ(told.size(), 2U);
  EXPECT_EQ(told[0], "Не удалось создать экран.");
  EXPECT_EQ(told[1],
            "Не удалось импортировать:1. Успешно импортировано: 1\nНе импортированы:\n"
            "объект 1 «экран #1»: тело не построено по его контуру");
  EXPECT_EQ(BodiesOfKind(Project(), 3).size(), 1U);
}

TEST_F(GISImportTest, AClosedScreenFollowsTheOrientedPointsNotTheCleanedOutline) {
  GdalLayerSpec spec;
  spec.driver = "GPKG";
  spec.epsg = kMetricProjection;
  spec.geometryType = "POLYGON";
  // Clockwise, with a vertex in the middle of its first side that the outline would drop.
  spec.features = {Feature("POLYGON ((10 10,10 20,10 30,30 30,30 10,10 10))", "", "", "")};
  auto layer = Layer("fence.gpkg", spec);
  TGISImportSettings settings = IntoOpenProject(TGISImportKind::ClosedScreens);
  settings.HeightText = "3";
  settings.BaseText = "0.3";
  Import(*layer, settings, shell);
  EXPECT_EQ(LastMessage(), "Импортировано объектов: 1");
  ASSERT_EQ(Project().WPolyLineBodyes.size(), 1U);
  const TPolyLineBody& axis = *Project().WPolyLineBodyes[0];
  EXPECT_EQ(axis.PLBodyTip, kPolyLineClosedScreen);
  TAXYZ points;
  for (const TMyVertex* v : axis.Verts) points.push_back(v->pnt);
  ASSERT_GE(points.size(), 5U);
  EXPECT_TRUE(IsPolygonCCW2D(points));
  EXPECT_TRUE(std::any_of(points.begin(), points.end(),
                          [](const TXYZ& p) { return std::abs(p.x - 10) < 1e-6 && std::abs(p.y - 20) < 1e-6; }));
  EXPECT_EQ(BodiesOfKind(Project(), 3).size(), 1U);
}

TEST_F(GISImportTest, AForestStripLeavesNoPolygonObject) {
  GdalLayerSpec spec;
  spec.geometryType = "POLYGON";
  spec.features = {Feature("POLYGON (" + gistest::SquareRing(60, 60, 20, true) + ")", "роща", "15", "0")};
  auto layer = Layer("trees.shp", spec);
  TGISImportSettings settings = IntoOpenProject(TGISImportKind::Forests);
  settings.HeightField = 2;
  Import(*layer, settings, shell);
  EXPECT_EQ(LastMessage(), "Импортировано объектов: 1");
  const auto forests = BodiesOfKind(Project(), 4);
  ASSERT_EQ(forests.size(), 1U);
  EXPECT_EQ(forests[0]->Name, "лесополоса #1");
  EXPECT_NEAR(forests[0]->BoundBox[1].z, 15, 1e-6);
  EXPECT_TRUE(Project().WPolygonBodyes.empty());
  EXPECT_EQ(SubgroupsNamed(Project(), 3, "Импорт из SHP, слой: \"trees.shp\"").size(), 1U);
}

// Coordinates are taken as metres: a layer in degrees would make buildings a few centimetres
// wide, none of which stands. It is refused with the reason and its spatial reference named.
TEST_F(GISImportTest, AGeographicLayerIsRefusedNamingItsSpatialReference) {
  GdalLayerSpec spec = gistest::Houses();
  spec.epsg = 4326;
  auto layer = Layer("houses.shp", spec);
  TGISImportSettings settings = IntoOpenProject(TGISImportKind::Buildings);
  const TGISImportResult result = Import(*layer, settings, shell);
  EXPECT_FALSE(result.Started);
  EXPECT_TRUE(ui->Shown().empty());
  EXPECT_EQ(result.Message, GeographicLayerRefusal(*layer));
  EXPECT_NE(result.Message.find("Перепроецируйте слой"), std::string::npos);
  EXPECT_NE(result.Message.find("Система координат слоя: WGS 84."), std::string::npos) << result.Message;
  EXPECT_TRUE(BodiesOfKind(Project(), 1).empty());
  EXPECT_TRUE(Project().WBodyes.size() == 1U) << "only the relief";
}

// What ogrinfo, GDAL's own tool, says of the first layer of a file.
struct OgrinfoLayer {
  std::array<double, 4> extent{};
  std::string crsKind;
  std::string crsName;
  std::string geometry;
  int features = 0;
};

OgrinfoLayer Ogrinfo(const std::filesystem::path& file) {
  const nlohmann::json answer = nlohmann::json::parse(testsupport::RunDebianPython(
      testsupport::SupportScript("ogrinfo_layer.py"), {file.string()}, "ogrinfo refused " + file.string()));
  OgrinfoLayer layer;
  if (!answer.at("extent").is_null()) layer.extent = answer.at("extent").get<std::array<double, 4>>();
  layer.crsKind = answer.at("crs_kind").get<std::string>();
  layer.crsName = answer.at("crs_name").get<std::string>();
  layer.geometry = answer.at("geometry").get<std::string>();
  layer.features = answer.at("features").get<int>();
  return layer;
}

// A GeoJSON file as a person's other program writes it: the features' geometries (GeoJSON
// objects), each with the fields NAME and H, and the "crs" member given (none without).
std::string GeoJson(const std::vector<std::string>& geometries, const std::string& crs = {}) {
  std::string text = "{\"type\": \"FeatureCollection\",";
  if (!crs.empty()) text += "\"crs\": " + crs + ",";
  text += "\"features\": [";
  for (std::size_t k = 0; k < geometries.size(); ++k) {
    text += std::string(k == 0 ? "" : ",") + "{\"type\": \"Feature\", \"properties\": {\"NAME\": \"f" +
            std::to_string(k + 1) + "\", \"H\": \"7\"}, \"geometry\": " + geometries[k] + "}";
  }
  return text + "]}";
}

// GDAL takes a GeoJSON without a coordinate system for WGS 84 (ogrinfo says so too), whatever its
// numbers. A layer in local metres, x from 20 to 200, cannot be degrees: it is imported without a
// question, and the window's box says that its extent decided. A survey of 10...80 by 10...60 m
// could be either: the person is asked, and the answer decides, «Нет» metres (imported), «Да»
// degrees (refused as before). A GeoJSON that names WGS 84 in its "crs" member is degrees by its
// system and extent, refused without a question.
TEST_F(GISImportTest, ALayerNamingNoCoordinateSystemIsMetresByItsExtentOrByTheAnswer) {
  const std::string crs84 = R"({"type": "name", "properties": {"name": "urn:ogc:def:crs:OGC:1.3:CRS84"}})";
  struct Case {
    const char* file;
    std::string text;
    std::optional<platform::Answer> answer;
    bool degrees;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"local.geojson", GeoJson({R"({"type": "LineString", "coordinates": [[20, 10], [200, 80]]})"}), std::nullopt,
       false,
       "файл слоя не называет системы координат (GDAL принимает для него WGS 84 по правилу формата, каковы бы ни "
       "были числа), а протяжённость слоя (X от 20 до 200, Y от 10 до 80) выходит за ±180 по X или ±90 по Y и "
       "градусами быть не может: координаты взяты в метрах"},
      {"survey.geojson", GeoJson({R"({"type": "LineString", "coordinates": [[10, 10], [80, 60]]})"}),
       platform::Answer::No, false,
       "а протяжённость слоя (X от 10 до 80, Y от 10 до 60) годится и для метров, и для градусов: по ответу "
       "пользователя координаты взяты в метрах"},
      {"map.geojson", GeoJson({R"({"type": "LineString", "coordinates": [[37.6, 55.7], [37.61, 55.71]]})"}),
       platform::Answer::Yes, true, "годится и для метров, и для градусов: по ответу пользователя координаты — градусы"},
      {"named.geojson", GeoJson({R"({"type": "LineString", "coordinates": [[37.6, 55.7], [37.61, 55.71]]})"}, crs84),
       std::nullopt, true,
       "система координат слоя «WGS 84» задана в градусах, и протяжённость слоя (X от 37.6 до 37.61, Y от 55.7 до "
       "55.71) лежит в пределах ±180 по X и ±90 по Y: координаты — градусы"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    testsupport::WriteFileBytes(dir / c.file, c.text);
    std::unique_ptr<TGISLayer> layer = TGISLayer::Open((dir / c.file).string());
    const OgrinfoLayer ogr = Ogrinfo(dir / c.file);
    EXPECT_EQ(ogr.crsKind, "GEOGCRS") << "GDAL gives the layer WGS 84";
    EXPECT_EQ(ogr.crsName, layer->SpatialReferenceName());
    EXPECT_TRUE(layer->Geographic());
    EXPECT_EQ(layer->ReferenceNamed(), c.text.find("\"crs\"") != std::string::npos);
    for (int k = 0; k < 2; ++k) {
      EXPECT_NEAR(ogr.extent[static_cast<std::size_t>(k)],
                  k == 0 ? layer->Extents()[0].x : layer->Extents()[0].y, 1e-6);
      EXPECT_NEAR(ogr.extent[static_cast<std::size_t>(k + 2)],
                  k == 0 ? layer->Extents()[1].x : layer->Extents()[1].y, 1e-6);
    }
    EXPECT_EQ(JudgeLayerCoordinates(*layer).Undecided, c.answer.has_value());

    const std::size_t shown = ui->Shown().size();
    const std::size_t before = told.size();
    if (c.answer) ui->QueueAnswer(*c.answer);
    TGISImportSettings settings = IntoOpenProject(TGISImportKind::Roads);
    settings.HeightField = 2;
    const TGISImportResult result = Import(*layer, settings, shell);
    EXPECT_EQ(result.Started, !c.degrees);
    // Asked once, before anything else, only when the numbers could be either.
    ASSERT_EQ(ui->Shown().size(), shown + (c.answer ? 1 : 0));
    if (c.answer) {
      EXPECT_EQ(ui->Shown()[shown].kind, platform::ShownText::Kind::Question);
      EXPECT_EQ(ui->Shown()[shown].text, LayerUnitsQuestion(*layer));
    }
    const TGISCoordinates judged = JudgeLayerCoordinates(*layer);
    EXPECT_FALSE(judged.Undecided);
    EXPECT_EQ(judged.Degrees, c.degrees);
    EXPECT_NE(judged.Reason.find(c.reason), std::string::npos) << judged.Reason;
    EXPECT_EQ(LayerInfoLines(*layer).back(), "Координаты: " + judged.Reason + ".");
    ASSERT_GT(told.size(), before);
    if (c.degrees) {
      EXPECT_EQ(told.back(), GeographicLayerRefusal(*layer));
      EXPECT_NE(told.back().find(c.reason), std::string::npos);
    } else {
      EXPECT_EQ(told.back(), "Импортировано объектов: 1");
    }
  }
  // A survey in a shapefile without a projection file is asked about as well; closing the box
  // takes the numbers for metres, as before.
  GdalLayerSpec spec = gistest::Houses();
  auto houses = Layer("houses.shp", spec);
  EXPECT_TRUE(JudgeLayerCoordinates(*houses).Undecided);
  const std::size_t shown = ui->Shown().size();
  EXPECT_TRUE(Import(*houses, IntoOpenProject(TGISImportKind::Buildings), shell).Started);
  ASSERT_EQ(ui->Shown().size(), shown + 1);
  EXPECT_EQ(ui->Shown()[shown].text, LayerUnitsQuestion(*houses));
  EXPECT_EQ(houses->DegreesAnswer(), std::optional<bool>(false));
}

// A layer with no features, as GDAL's own ogrinfo counts them (a shapefile, a GeoPackage and a
// GeoJSON written so), is told as empty when it is opened and is not added; a layer made without
// shapes, or a selection that takes none, imports nothing: no project is asked for or made, no
// question of far bounds, nothing shown in the tree, and the run says why.
TEST_F(GISImportTest, ALayerWithoutFeaturesIsToldAsEmptyAndChangesNothing) {
  struct Case {
    const char* file;
    const char* driver;
  };
  for (const Case& c : {Case{"empty.shp", "ESRI Shapefile"}, Case{"empty.gpkg", "GPKG"}}) {
    SCOPED_TRACE(c.file);
    GdalLayerSpec spec;
    spec.driver = c.driver;
    spec.geometryType = "POLYGON";
    testsupport::WriteGdalLayer(dir / c.file, spec);
    EXPECT_EQ(Ogrinfo(dir / c.file).features, 0);
    try {
      TGISLayer::Open((dir / c.file).string());
      ADD_FAILURE() << "an empty layer opened";
    } catch (const EGISLayerError& error) {
      EXPECT_EQ(std::string(error.what()), EmptyLayerMessage(c.file));
    }
  }
  testsupport::WriteFileBytes(dir / "empty.geojson", GeoJson({}));
  EXPECT_EQ(Ogrinfo(dir / "empty.geojson").features, 0);
  EXPECT_THROW(TGISLayer::Open((dir / "empty.geojson").string()), EGISLayerError);

  // Into a new project and into an open one: nothing asked, made or shown.
  TGISLayer none("none.shp", kShpPolygon, {"NAME"}, {}, {});
  for (const int target : {0, 1}) {
    TGISImportSettings settings = IntoOpenProject(TGISImportKind::Buildings);
    Project().Saved = true;
    settings.Target = target;
    const std::size_t bodies = Project().WBodyes.size();
    const TGISImportResult result = Import(none, settings, shell);
    EXPECT_FALSE(result.Started);
    EXPECT_EQ(result.NewWorld, nullptr);
    EXPECT_EQ(result.Message, EmptyLayerMessage("none.shp"));
    EXPECT_EQ(shell.Count(), 1U) << "no new project";
    EXPECT_EQ(Project().WBodyes.size(), bodies);
    EXPECT_TRUE(Project().Saved);
  }
  // A box that takes none of the houses.
  auto houses = Layer("houses.shp", gistest::Houses());
  houses->AnswerDegrees(false);
  TGISImportSettings settings = IntoOpenProject(TGISImportKind::Buildings);
  settings.WholeLayer = false;
  settings.LastBBox = {MakeXYZ(500, 500, 0), MakeXYZ(600, 600, 0)};
  const std::size_t bodies = Project().WBodyes.size();
  const TGISImportResult result = Import(*houses, settings, shell);
  EXPECT_FALSE(result.Started);
  EXPECT_EQ(result.Message, EmptySelectionMessage("houses.shp"));
  EXPECT_EQ(Project().WBodyes.size(), bodies);
  EXPECT_TRUE(shell.asked.empty());
  EXPECT_TRUE(shell.treeWorlds.empty());
  EXPECT_TRUE(Project().Saved) << "the project is as it was";
}

// A GeoJSON of two polygons, a line and a point (ogrinfo: "Unknown (any)"): each shape is taken
// by its own geometry, the polygons as the kind of «Результат импорта», the line as the lines'
// kind; the point, which no kind takes, is named in the report with its count and reason, as are
// the lines when the person leaves them out. A layer whose shapes no kind takes says so.
TEST_F(GISImportTest, AMixedLayerImportsEachShapeByItsOwnGeometryAndNamesWhatItLeavesOut) {
  const std::string text =
      GeoJson({R"({"type": "Polygon", "coordinates": [[[190, 10], [210, 10], [210, 30], [190, 30], [190, 10]]]})",
               R"({"type": "Polygon", "coordinates": [[[220, 10], [240, 10], [240, 30], [220, 30], [220, 10]]]})",
               R"({"type": "LineString", "coordinates": [[190, 50], [240, 50]]})",
               R"({"type": "Point", "coordinates": [200, 70]})"});
  testsupport::WriteFileBytes(dir / "mixed.geojson", text);
  const OgrinfoLayer ogr = Ogrinfo(dir / "mixed.geojson");
  EXPECT_EQ(ogr.geometry, "Unknown (any)");
  EXPECT_EQ(ogr.features, 4);
  std::unique_ptr<TGISLayer> layer = TGISLayer::Open((dir / "mixed.geojson").string());
  EXPECT_EQ(layer->ShapeType(), kShpNull);
  const TGISLayerKinds kinds = KindsOfLayer(*layer);
  EXPECT_EQ(kinds.Main, KindsOfShapeType(kShpPolygon));
  EXPECT_EQ(kinds.Lines, KindsOfShapeType(kShpPolyLine));
  EXPECT_EQ(LayerInfoLines(*layer)[1], "Тип геометрии: разный (код 0), объектов: Polygon — 2, PolyLine — 1, Point — 1");

  const std::string point = "Пропущено объектов: 1 — точки (Point): по точке не строится ни один из видов объектов импорта";
  TGISImportSettings settings = IntoOpenProject(TGISImportKind::Buildings);
  settings.LineKind = TGISImportKind::Roads;
  settings.NameField = 1;
  const TGISImportResult result = Import(*layer, settings, shell);
  EXPECT_TRUE(result.Started);
  EXPECT_EQ(LastMessage(), "Импортировано объектов: 3\n" + point);
  const auto buildings = BodiesOfKind(Project(), kBodyBuilding);
  ASSERT_EQ(buildings.size(), 2U);
  EXPECT_EQ(buildings[0]->Name, "f1");
  EXPECT_EQ(buildings[1]->Name, "f2");
  ASSERT_EQ(BodiesOfKind(Project(), kBodyRoad).size(), 1U);
  EXPECT_EQ(BodiesOfKind(Project(), kBodyRoad)[0]->Name, "f3");
  EXPECT_EQ(SubgroupsNamed(Project(), 0, "Импорт из SHP, слой: \"mixed.geojson\"").size(), 1U);
  EXPECT_EQ(SubgroupsNamed(Project(), 1, "Импорт из SHP, слой: \"mixed.geojson\"").size(), 1U);

  settings.LineKind.reset();
  Import(*layer, settings, shell);
  EXPECT_EQ(LastMessage(), "Импортировано объектов: 2\nПропущено объектов: 1 — линии (PolyLine): для линий не "
                           "выбран вид объектов\n" + point);
  EXPECT_EQ(BodiesOfKind(Project(), kBodyRoad).size(), 1U) << "no road more";

  testsupport::WriteFileBytes(dir / "wells.geojson", GeoJson({R"({"type": "Point", "coordinates": [200, 70]})",
                                                              R"({"type": "Point", "coordinates": [210, 70]})"}));
  std::unique_ptr<TGISLayer> wells = TGISLayer::Open((dir / "wells.geojson").string());
  const std::size_t bodies = Project().WBodyes.size();
  const TGISImportResult none = Import(*wells, settings, shell);
  EXPECT_FALSE(none.Started);
  EXPECT_EQ(LastMessage(), "Из слоя «wells.geojson» ничего не импортировано.\nПропущено объектов: 2 — точки "
                           "(Point): по точке не строится ни один из видов объектов импорта");
  EXPECT_EQ(Project().WBodyes.size(), bodies);
}

// A layer at real map coordinates, 413 km from a project of 300 m: asked about before anything is
// made. "Yes" shifts the layer's extents onto the project's bounds, "No" imports as is, "Cancel"
// makes nothing.
TEST_F(GISImportTest, ALayerFarFromTheProjectIsShiftedOntoItOrTakenAsIsOnRequest) {
  GdalLayerSpec spec;
  spec.geometryType = "POLYGON";
  for (int i = 0; i < 2; ++i)
    spec.features.push_back(
        gistest::Feature("POLYGON (" + gistest::SquareRing(413000 + 20.0 * i, 6170000, 10, true) + ")", "", "12", "0"));
  auto layer = Layer("far.shp", spec);
  struct Case {
    platform::Answer answer;
    std::size_t buildings;
    double firstX;
  };
  // The project's bounds -50..250: the layer's extents 413000..413030 centred on 100.
  const std::vector<Case> cases = {{platform::Answer::Yes, 2, 85}, {platform::Answer::No, 2, 413000},
                                   {platform::Answer::Cancel, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.answer));
    gistest::FakeShell own;
    own.Add(gistest::OpenProject("проект"));
    TGISImportSettings settings;
    settings.Kind = TGISImportKind::Buildings;
    settings.Target = 1;
    const std::size_t shown = ui->Shown().size();
    const std::array<TXYZ, 2> bounds = own.World(0)->BoundBox;
    ui->QueueAnswer(c.answer);
    const TGISImportResult result = Import(*layer, settings, own);
    ASSERT_GT(ui->Shown().size(), shown);
    const platform::ShownText& question = ui->Shown()[shown];
    EXPECT_EQ(question.kind, platform::ShownText::Kind::Question);
    EXPECT_EQ(question.text, FarLayerQuestion(layer->Extents(), bounds, MakeXYZ(-412915, -6169905, 0)));
    const auto buildings = BodiesOfKind(*own.World(0), 1);
    ASSERT_EQ(buildings.size(), c.buildings);
    if (!buildings.empty()) EXPECT_NEAR(buildings[0]->BoundBox[0].x, c.firstX, 1e-6);
    EXPECT_EQ(result.Started, c.answer != platform::Answer::Cancel);
    if (c.answer == platform::Answer::Cancel) EXPECT_EQ(LastMessage(), "Импорт прерван.");
  }
}

TEST_F(GISImportTest, ALayerThatCannotBeImportedMakesNothingAndSaysWhy) {
  GdalLayerSpec spec;
  spec.geometryType = "POINT";
  spec.features = {Feature("POINT (1 1)", "", "", "")};
  auto layer = Layer("wells.shp", spec);
  const TGISImportResult result = Import(*layer, TGISImportSettings{}, shell);
  EXPECT_FALSE(result.Started);
  EXPECT_TRUE(ui->Shown().empty()) << "nothing to import: no question of its numbers";
  EXPECT_TRUE(shell.asked.empty());
  EXPECT_EQ(result.Message, "Из слоя «wells.shp» ничего не импортировано.\nПропущено объектов: 1 — точки (Point): "
                            "по точке не строится ни один из видов объектов импорта");
}

// Road sources need the reference data of their correction scale.
class GISImportRoadSources : public testsupport::ReferenceDatabaseTest {
 protected:
  void SetUp() override { ASSERT_TRUE(Connect(CopyShipped())); }
};

TEST_F(GISImportRoadSources, EachRecordMakesARoadAndARoadSourceOnIt) {
  GdalLayerSpec spec;
  spec.geometryType = "LINESTRING";
  spec.features = {Feature("LINESTRING (0 50,40 50)", "", "8", ""),
                   Feature("LINESTRING (0 100,60 100,60 140)", "", "10", ""),
                   Feature("LINESTRING (5 5)", "", "10", "")};
  spec.driver = "GPKG";
  spec.epsg = kMetricProjection;
  auto layer = gistest::WriteAndOpen(dir, "traffic.gpkg", spec);
  gistest::FakeShell shell;
  TWorld* world = shell.Add(gistest::OpenProject("город"));
  TGISImportSettings settings;
  settings.Kind = TGISImportKind::RoadsWithSources;
  settings.Target = 1;
  settings.HeightField = 2;
  platform::HeadlessFeedback feedback;
  const TGISImportResult result = ImportGISLayer(*layer, settings, shell, feedback);
  ASSERT_EQ(world->SoundCommander->Sounds.size(), 2U);
  std::vector<TBody*> roads;
  for (const auto& b : world->WBodyes)
    if (b->BodyTip == 2) roads.push_back(b.get());
  ASSERT_EQ(roads.size(), 2U);
  EXPECT_EQ(roads[1]->Name, "дорога #2");
  const TSoundObj* second = world->SoundCommander->Sounds[1].get();
  EXPECT_EQ(second->ParentBody, roads[1]);
  EXPECT_EQ(second->Name, "ИШ-2");
  EXPECT_DOUBLE_EQ(second->InitialData.Road.RoadWidth, 10);
  EXPECT_EQ(roads[1]->LinkedSounds, std::vector<TSoundObj*>{const_cast<TSoundObj*>(second)});
  // The line of one point makes no road: one record failed, named.
  EXPECT_EQ(result.Message,
            "Не удалось импортировать:1. Успешно импортировано: 2\nНе импортированы:\n"
            "объект 3 «дорога #3»: тело не построено по его контуру");
}

}  // namespace
