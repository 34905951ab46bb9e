/*
 * Checks how GIS layers are read, described, selected from and kept in a list. The tests that read
 * a layer write a small real file into a temporary folder from a GdalLayerSpec and open it again,
 * so their expectations cover the GDAL driver's round trip as well as the layer. The box and list
 * tests build TGISLayer straight from data in memory and touch no file. No state is shared between
 * the tests: each makes its own folder, layer or list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/GISImport.h"
#include "exchange/GISLayer.h"
#include "exchange/GISTestSupport.h"
#include "support/GdalLayers.h"
#include "support/TestPaths.h"

namespace {

using gistest::Feature;
using testsupport::GdalLayerSpec;

// One source layer and what must come of it. The captions in kinds are compared in order, and an
// empty list also means that the layer must be refused for import.
struct TypeCase {
  const char* driver;
  const char* file;
  const char* geometryType;
  const char* wkt;
  int shapeType;
  std::vector<std::string> kinds;
};

TEST(GISLayer, ShapeTypesComeFromTheGeometryTypeOfAnySource) {
  // The numbers are shapefile type codes, expected from GeoPackage sources too: a plain line is 3,
  // with z 13, with m 23. Lines and polygons keep their kinds when z is added, but the measured
  // line offers none, like the point, the mixed layer and the TIN.
  const std::vector<TypeCase> cases{
      {"ESRI Shapefile", "lines.shp", "LINESTRING", "LINESTRING (0 0,10 0)", 3, {"дороги", "дороги + источники шума", "Экраны"}},
      {"ESRI Shapefile", "lines3d.shp", "LINESTRING Z", "LINESTRING Z (0 0 1,10 0 2)", 13, {"дороги", "дороги + источники шума", "Экраны"}},
      {"ESRI Shapefile", "areas.shp", "POLYGON", "POLYGON ((0 0,0 5,5 5,0 0))", 5, {"здания", "лесополосы", "замкнутые экраны"}},
      {"GPKG", "areas3d.gpkg", "MULTIPOLYGON Z", "MULTIPOLYGON Z (((0 0 1,0 5 1,5 5 1,0 0 1)))", 15, {"здания", "лесополосы", "замкнутые экраны"}},
      {"ESRI Shapefile", "points.shp", "POINT", "POINT (1 2)", 1, {}},
      {"GPKG", "measured.gpkg", "LINESTRING M", "LINESTRING M (0 0 5,10 0 6)", 23, {}},
      {"GPKG", "mixed.gpkg", "GEOMETRY", "POINT (1 2)", 0, {}},
      {"GPKG", "tin.gpkg", "TIN Z", "TIN Z (((0 0 0,0 1 0,1 0 0,0 0 0)))", 31, {}},
  };
  testsupport::TempDir dir;
  for (const TypeCase& c : cases) {
    SCOPED_TRACE(c.file);
    GdalLayerSpec spec;
    spec.driver = c.driver;
    spec.geometryType = c.geometryType;
    spec.features = {Feature(c.wkt, "a", "1", "0")};
    auto layer = gistest::WriteAndOpen(dir, c.file, spec);
    EXPECT_EQ(layer->ShapeType(), c.shapeType);
    // Two separate calls must agree: a type can be imported exactly when it has at least one kind.
    EXPECT_EQ(CanImportShapeType(layer->ShapeType()), !c.kinds.empty());
    std::vector<std::string> kinds;
    for (TGISImportKind kind : KindsOfShapeType(layer->ShapeType())) kinds.push_back(KindCaption(kind));
    EXPECT_EQ(kinds, c.kinds);
    EXPECT_EQ(layer->NumShapes(), 1);
    // The layer was opened by its full path, yet it reports the bare file name.
    EXPECT_EQ(layer->LayerFileName(), c.file);
  }
}

TEST(GISLayer, InfoShowsProjectionTypeExtentsElevenShapesWithTheirCellsAndTheCoordinates) {
  testsupport::TempDir dir;
  GdalLayerSpec spec;
  spec.geometryType = "POLYGON";
  spec.epsg = 32637;
  // Twelve squares are one more than the eleven shapes that the information lists. Square i covers
  // x from 10i to 10i + 2.5 and y from 5 to 7.5, so the last one ends at 110 + 2.5 = 112.5. That
  // is the Xmax expected below: the extents count the twelfth shape although it gets no line.
  for (int i = 0; i < 12; ++i) {
    spec.features.push_back(Feature("POLYGON (" + gistest::SquareRing(10.0 * i, 5, 2.5, false) + ")",
                                    "n" + std::to_string(i), std::to_string(i), std::nullopt));
  }
  auto layer = gistest::WriteAndOpen(dir, "houses.shp", spec);
  const std::vector<std::string> lines = LayerInfoLines(*layer);
  // Six lines of heading (reference, type, four bounds), eleven shapes and one line on the
  // coordinates make 18. It is an ASSERT because the lines are indexed up to 17 below.
  ASSERT_EQ(lines.size(), 6U + 11U + 1U);
  // In Russian, with the names a person looks up kept as the formats give them: the system's
  // name and WKT, the shapefile's type name, the shapes' WKT and the fields' names.
  EXPECT_EQ(lines[0].rfind("Система координат: «" + layer->SpatialReferenceName() + "» (WKT: PROJCS[", 0), 0U)
      << lines[0];
  EXPECT_NE(lines[0].find("UTM zone 37N"), std::string::npos);
  EXPECT_EQ(lines[1], "Тип геометрии: Polygon (код 5)");
  EXPECT_EQ(lines[2], "Xmin=0");
  EXPECT_EQ(lines[3], "Xmax=112.5");
  EXPECT_EQ(lines[4], "Ymin=5");
  EXPECT_EQ(lines[5], "Ymax=7.5");
  // rfind with position 0 can match only at the start, so a result of 0 means "begins with".
  EXPECT_EQ(lines[6].rfind("Объект 1: POLYGON ((0 5,", 0), 0U) << lines[6];
  // Comparing from the end of the ring leaves out the coordinates between. The BASE cell was
  // written as nullopt and shows as an empty value, with its name still listed.
  EXPECT_EQ(lines[6].substr(lines[6].find(")); ")), ")); поля: NAME=n0|H=0|BASE=|");
  // The 30 counts bytes, not letters: the six Cyrillic letters take 12 bytes in UTF-8 and the rest
  // of the prefix 18. Shape 11 is square i = 10, hence the x of 100.
  EXPECT_EQ(lines[16].substr(0, 30), "Объект 11: POLYGON ((100");
  for (const std::string& line : lines) {
    for (const char* english : {"projection", "shape type", "shp:", "db:"})
      EXPECT_EQ(line.find(english), std::string::npos) << line;
  }
  // Last, how the coordinates are taken and why.
  EXPECT_EQ(lines[17], "Координаты: система координат слоя «" + layer->SpatialReferenceName() +
                           "» задана в метрах, координаты взяты в метрах.");
  EXPECT_FALSE(layer->Geographic());
  // The extra entry comes first, so the field at position i of the layer stands at i + 1 in the
  // list.
  EXPECT_EQ(FieldListItems(*layer, kGeneratedNameItem),
            (std::vector<std::string>{"автогенерация имени", "NAME", "H", "BASE"}));
  EXPECT_EQ(FieldListItems(*layer, kConstantValueItem),
            (std::vector<std::string>{"постоянное значение,м ->", "NAME", "H", "BASE"}));
}

TEST(GISLayer, PartsKeepLinesApartAndMarkTheHolesOfPolygons) {
  testsupport::TempDir dir;
  GdalLayerSpec spec;
  // A shapefile holds one shape type, so a GeoPackage with the type GEOMETRY is used to put lines
  // and polygons into one layer.
  spec.driver = "GPKG";
  spec.geometryType = "GEOMETRY";
  spec.features = {
      Feature("MULTILINESTRING ((0 0,10 0),(20 0,30 0,30 10))", "", "", ""),
      Feature("POLYGON ((0 0,30 0,30 30,0 30,0 0),(10 10,10 20,20 20,20 10,10 10))", "", "", ""),
      Feature("MULTIPOLYGON (((0 0,1 0,1 1,0 0)),((5 5,6 5,6 6,5 5)))", "", "", ""),
      Feature("", "", "", ""),
  };
  auto layer = gistest::WriteAndOpen(dir, "mixed.gpkg", spec);
  // The feature with empty WKT is counted as well, which keeps the indices of shapes in step with
  // the features written.
  ASSERT_EQ(layer->NumShapes(), 4);
  const auto& line = layer->Shape(0).Parts;
  ASSERT_EQ(line.size(), 2U);
  EXPECT_EQ(line[0].Points.size(), 2U);
  EXPECT_EQ(line[1].Points.size(), 3U);
  EXPECT_FALSE(line[0].Ring);
  const auto& holed = layer->Shape(1).Parts;
  ASSERT_EQ(holed.size(), 2U);
  // The outer ring comes before its hole, and a hole is still a ring: both flags are set on it.
  EXPECT_TRUE(holed[0].Ring && !holed[0].Hole);
  EXPECT_TRUE(holed[1].Ring && holed[1].Hole);
  const auto& two = layer->Shape(2).Parts;
  ASSERT_EQ(two.size(), 2U);
  // The second polygon of a multipolygon is an outer ring of its own. Being a later part of the
  // shape does not make a part a hole.
  EXPECT_FALSE(two[0].Hole || two[1].Hole);
  // A shape without geometry has no parts, so code that reads Parts[0] must check for that first.
  EXPECT_TRUE(layer->Shape(3).Parts.empty());
  EXPECT_EQ(layer->Shape(0).Text, "MULTILINESTRING ((0 0,10 0),(20 0,30 0,30 10))");
}

// z is kept for a layer with z, and in a layer of mixed types for each shape with z: each shape
// is taken by its own geometry.
TEST(GISLayer, ZIsKeptForLayersAndShapesWithZ) {
  testsupport::TempDir dir;
  GdalLayerSpec spec;
  spec.driver = "GPKG";
  spec.geometryType = "LINESTRING Z";
  spec.features = {Feature("LINESTRING Z (0 0 4,10 0 5)", "", "", "")};
  auto layer3d = gistest::WriteAndOpen(dir, "z.gpkg", spec);
  EXPECT_DOUBLE_EQ(layer3d->Shape(0).Parts[0].Points[1].z, 5);
  EXPECT_EQ(layer3d->ShapeTypeOf(0), kShpPolyLineZ);
  // The line with z stays in the specification and the flat polygon is added behind it, so the
  // mixed file has one shape of each sort.
  spec.geometryType = "GEOMETRY";
  spec.features.push_back(Feature("POLYGON ((0 0,0 5,5 5,0 0))", "", "", ""));
  auto mixed = gistest::WriteAndOpen(dir, "mixed.gpkg", spec);
  // A mixed layer has no type of its own, so the type has to be asked for shape by shape through
  // ShapeTypeOf.
  EXPECT_EQ(mixed->ShapeType(), kShpNull);
  EXPECT_EQ(mixed->ShapeTypeOf(0), kShpPolyLineZ);
  EXPECT_DOUBLE_EQ(mixed->Shape(0).Parts[0].Points[1].z, 5);
  EXPECT_EQ(mixed->ShapeTypeOf(1), kShpPolygon);
  // A shape without z reads as z = 0, even beside a shape that has z.
  EXPECT_DOUBLE_EQ(mixed->Shape(1).Parts[0].Points[1].z, 0);
  spec.driver = "ESRI Shapefile";
  spec.geometryType = "LINESTRING";
  // The features are replaced, not added to, because a shapefile of lines cannot take the polygon.
  spec.features = {Feature("LINESTRING (0 0,10 0)", "", "", "")};
  auto flat = gistest::WriteAndOpen(dir, "flat.shp", spec);
  EXPECT_DOUBLE_EQ(flat->Shape(0).Parts[0].Points[1].z, 0);
}

TEST(GISLayer, GeographicLayersAreKnownByTheirSpatialReference) {
  testsupport::TempDir dir;
  GdalLayerSpec spec;
  spec.geometryType = "POINT";
  spec.features = {Feature("POINT (37.6 55.7)", "", "", "")};
  // EPSG 4326 is WGS 84, whose coordinates are degrees.
  spec.epsg = 4326;
  EXPECT_TRUE(gistest::WriteAndOpen(dir, "wgs.shp", spec)->Geographic());
  // With epsg at 0 the layer comes back without a projection. The coordinates still look like
  // degrees (37.6, 55.7), but numbers alone do not make a layer geographic.
  spec.epsg = 0;
  auto bare = gistest::WriteAndOpen(dir, "bare.shp", spec);
  EXPECT_FALSE(bare->Geographic());
  EXPECT_EQ(bare->Projection(), "");
  // A GeoPackage without one stores GDAL's undefined reference: no projection either.
  spec.driver = "GPKG";
  // The epsg is still 0 here; just the driver has changed.
  auto undefined = gistest::WriteAndOpen(dir, "bare.gpkg", spec);
  EXPECT_FALSE(undefined->Geographic());
  EXPECT_EQ(undefined->Projection(), "");
  spec.epsg = 4326;
  EXPECT_TRUE(gistest::WriteAndOpen(dir, "wgs.gpkg", spec)->Geographic());
}

TEST(GISLayer, AFileThatIsNoLayerIsRefusedWithItsReason) {
  testsupport::TempDir dir;
  // A try block is used instead of EXPECT_THROW because the text of the error is checked too.
  try {
    TGISLayer::Open((dir / "missing.shp").string());
    // Reached only when Open returns without throwing; FAIL then leaves the test.
    FAIL() << "no error";
  } catch (const EGISLayerError& error) {
    EXPECT_EQ(std::string(error.what()).rfind("Не удалось открыть файл \"", 0), 0U) << error.what();
  }
}

// A box with the indices of the shapes it must give, in ascending order: touched for
// kSelectIntersection, inside for kSelectInclusion.
struct BoxCase {
  const char* what;
  TXYZ min;
  TXYZ max;
  std::vector<int> touched;
  std::vector<int> inside;
};

TEST(GISLayer, ABoxSelectsTheShapesItTouchesOrThoseWhollyInsideIt) {
  // 0: a square 0..10, 1: a square 20..30, 2: a line from (0,20) to (30,20), 3: a ring 40..70
  // with a hole 50..60.
  std::vector<TGISShape> shapes(4);
  // The two flags after the points are Ring and Hole. The rings are given by their four corners
  // without repeating the first, so the closing edge is implied.
  shapes[0].Parts = {{{MakeXYZ(0, 0, 0), MakeXYZ(10, 0, 0), MakeXYZ(10, 10, 0), MakeXYZ(0, 10, 0)}, true, false}};
  shapes[1].Parts = {{{MakeXYZ(20, 0, 0), MakeXYZ(30, 0, 0), MakeXYZ(30, 10, 0), MakeXYZ(20, 10, 0)}, true, false}};
  shapes[2].Parts = {{{MakeXYZ(0, 20, 0), MakeXYZ(30, 20, 0)}, false, false}};
  shapes[3].Parts = {{{MakeXYZ(40, 0, 0), MakeXYZ(70, 0, 0), MakeXYZ(70, 30, 0), MakeXYZ(40, 30, 0)}, true, false},
                     {{MakeXYZ(50, 10, 0), MakeXYZ(60, 10, 0), MakeXYZ(60, 20, 0), MakeXYZ(50, 20, 0)}, true, true}};
  // The layer has no fields and no rows, and it is declared as polygons although shape 2 is a
  // line: the selection must go by the parts of each shape.
  TGISLayer layer("mem.shp", kShpPolygon, {}, shapes, {});
  // Comparing corners would not be enough. The box 2..3 holds no corner of square 0 and crosses
  // none of its edges, yet touches it; the box 10..12 meets the line between its ends; the box
  // 52..58 lies within the outer ring of shape 3 but in its hole, and touches nothing. A box
  // shrunk to the point (0, 0) still touches the square whose corner it is.
  const std::vector<BoxCase> cases{
      {"around the first square", MakeXYZ(-1, -1, 0), MakeXYZ(11, 11, 0), {0}, {0}},
      {"across both squares", MakeXYZ(5, 2, 0), MakeXYZ(25, 4, 0), {0, 1}, {}},
      {"across the line between its ends", MakeXYZ(10, 15, 0), MakeXYZ(12, 25, 0), {2}, {}},
      {"inside a square, no corner of it", MakeXYZ(2, 2, 0), MakeXYZ(3, 3, 0), {0}, {}},
      {"inside the hole", MakeXYZ(52, 12, 0), MakeXYZ(58, 18, 0), {}, {}},
      {"on the solid part of the holed ring", MakeXYZ(42, 2, 0), MakeXYZ(45, 5, 0), {3}, {}},
      {"everything", MakeXYZ(-5, -5, 0), MakeXYZ(80, 40, 0), {0, 1, 2, 3}, {0, 1, 2, 3}},
      {"the zero box at the origin", MakeXYZ(0, 0, 0), MakeXYZ(0, 0, 0), {0}, {}},
      {"nowhere", MakeXYZ(100, 100, 0), MakeXYZ(110, 110, 0), {}, {}},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(layer.ShapesInBox(c.min, c.max, kSelectIntersection), c.touched);
    EXPECT_EQ(layer.ShapesInBox(c.min, c.max, kSelectInclusion), c.inside);
  }
  layer.SelectInBox(MakeXYZ(5, 2, 0), MakeXYZ(25, 4, 0), kSelectIntersection);
  EXPECT_TRUE(layer.ShapeSelected(0) && layer.ShapeSelected(1));
  EXPECT_EQ(layer.NumSelected(), 2);
  // A new box replaces the selection: the two squares picked before give way to the first one
  // alone.
  layer.SelectInBox(MakeXYZ(-1, -1, 0), MakeXYZ(11, 11, 0), kSelectInclusion);
  EXPECT_EQ(layer.NumSelected(), 1);
  EXPECT_TRUE(layer.ShapeSelected(0));
  // Extents()[1] is the upper corner. Its x is the right edge of shape 3 and covers the whole
  // layer, not the selected shape.
  EXPECT_DOUBLE_EQ(layer.Extents()[1].x, 70);
}

TEST(GISLayerList, LayersMoveAndGoByPositionWhileTheirHandlesStay) {
  TGISLayerList list;
  // Add returns a handle. Positions change as layers move, so the test keeps the handles to show
  // that they do not.
  const int a = list.Add(std::make_unique<TGISLayer>("a.shp", kShpPolygon, std::vector<std::string>{},
                                                     std::vector<TGISShape>{}, std::vector<std::vector<std::string>>{}));
  const int b = list.Add(std::make_unique<TGISLayer>("b.shp", kShpPolyLine, std::vector<std::string>{},
                                                     std::vector<TGISShape>{}, std::vector<std::vector<std::string>>{}));
  const int c = list.Add(std::make_unique<TGISLayer>("c.shp", kShpPoint, std::vector<std::string>{},
                                                     std::vector<TGISShape>{}, std::vector<std::vector<std::string>>{}));
  // Spells the order from position 0 upwards by the first letter of each file name.
  auto order = [&] {
    std::string names;
    for (int p = 0; p < list.NumLayers(); ++p) names += list.LayerAt(p)->LayerFileName().substr(0, 1);
    return names;
  };
  EXPECT_EQ(order(), "abc");
  // Up means towards the higher position: "abc" becomes "bac". The layer at the last position
  // cannot go up, nor the one at position 0 down; both calls return false.
  EXPECT_TRUE(list.MoveLayerUp(0));
  EXPECT_EQ(order(), "bac");
  EXPECT_FALSE(list.MoveLayerUp(2));
  EXPECT_TRUE(list.MoveLayerDown(2));
  EXPECT_EQ(order(), "bca");
  EXPECT_FALSE(list.MoveLayerDown(0));
  EXPECT_EQ(list.LayerHandle(0), b);
  // RemoveLayer takes a handle, while the move calls take a position.
  EXPECT_TRUE(list.RemoveLayer(c));
  EXPECT_EQ(order(), "ba");
  // Layer a has been moved, and a neighbour removed, yet its handle still finds it.
  EXPECT_EQ(list.Layer(a)->LayerFileName(), "a.shp");
  // A handle that was removed gives nullptr, and removing it again returns false; a position past
  // the end gives the handle -1.
  EXPECT_EQ(list.Layer(c), nullptr);
  EXPECT_EQ(list.LayerHandle(5), -1);
  EXPECT_FALSE(list.RemoveLayer(c));
}

}  // namespace
