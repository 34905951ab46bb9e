/*
 * Imports plan files written on the spot into a new TWorld and checks what the import builds,
 * reports and leaves out. String helpers put a plan together from layers and shields, the fixture
 * writes it to the test's folder, and a TXMLReader loads it with a scripted layer choice. What the
 * chooser was offered and the reader's dropped count stay in the fixture, so a test reads them
 * right after the import they belong to. The tests cover rejected files, the header grid, the
 * background picture, the layer choice and the bodies that shields become.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "core/CommonFunctions.h"
#include "core/Triangulation.h"
#include "project/ProjectTestSupport.h"
#include "world/Rasters.h"
#include "world/bodies/Body.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"

namespace {

using projecttest::ProjectFileTest;

std::string PlanText(const std::string& elements) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plan>" + elements + "</plan>\n";
}

std::string Layer(const std::string& name, int type, const std::string& content) {
  return "<layer><LayerType>" + std::to_string(type) + "</LayerType><LayerName>" + name + "</LayerName>" + content +
         "</layer>";
}

std::string Shield(const std::string& children) {
  return "<Shield>" + children + "</Shield>";
}

// The JPEG markers up to a frame header of that size.
std::string JpegBytes(int width, int height) {
  // The braces build the string from single characters, so the zero byte is kept; a plain literal
  // would end there. The segment length 0x0011 is 17: two bytes for itself, one for the precision,
  // four for the sizes and the ten filler bytes.
  std::string b = {'\xFF', '\xD8', '\xFF', '\xC0', '\x00', '\x11', '\x08'};
  b += {static_cast<char>(height >> 8), static_cast<char>(height & 0xFF)};
  b += {static_cast<char>(width >> 8), static_cast<char>(width & 0xFF)};
  b += std::string(10, '\x01');
  return b;
}

// Each import overwrites dropped, while offered changes only when the chooser is called, so a test
// with several imports sees the values of the latest one.
class PlanImport : public ProjectFileTest {
 protected:
  // Imports the plan; the chooser records what it was offered and chooses `choose`.
  bool Import(TWorld& world, const std::string& path, std::optional<std::vector<int>> choose = std::vector<int>{}) {
    platform::XmlDocument doc;
    TXMLReader reader(doc);
    reader.CurWorld = &world;
    reader.LayerChooser = [&](const std::vector<std::string>& names) {
      offered = names;
      return choose;
    };
    const bool read = reader.LoadPlanFromXML(path);
    dropped = reader.DroppedCount();
    Keep(reader);
    return read;
  }
  bool ImportText(TWorld& world, const std::string& elements, std::optional<std::vector<int>> choose = std::vector<int>{}) {
    return Import(world, WriteProject("p.axl", PlanText(elements)), choose);
  }
  // A plan with one layer holding the shields, chosen.
  void ImportShields(TWorld& world, const std::string& shields) {
    // ASSERT_TRUE in a helper leaves only the helper, so after a failed import the calling test
    // runs on; the tests assert sizes before they index.
    ASSERT_TRUE(ImportText(world, kHeader + Layer("Экраны", 1, "<Shields>" + shields + "</Shields>"), std::vector<int>{0}));
  }
  // The pointers are borrowed from the world, which owns the bodies, and keep the order of
  // WBodyes.
  static std::vector<TBody*> BodiesOfKind(const TWorld& world, int kind) {
    std::vector<TBody*> out;
    for (const auto& body : world.WBodyes)
      if (body->BodyTip == kind) out.push_back(body.get());
    return out;
  }

  // The bounds are 200 by 100, so squaring them is visible, and the grid steps differ in x and y,
  // so a swap shows. Flags are written as -1 for true.
  const std::string kHeader =
      "<Name>План</Name><Xmin>0</Xmin><Ymin>0</Ymin><Xmax>200</Xmax><Ymax>100</Ymax><isDrawNet>-1</isDrawNet>"
      "<Xstep>20</Xstep><Ystep>10</Ystep><Xsubstep>5</Xsubstep><Ysubstep>2</Ysubstep><showDigits>-1</showDigits>"
      "<NetXmin>1</NetXmin><NetYmin>2</NetYmin><NetXmax>150</NetXmax><NetYmax>90</NetYmax>";
  std::vector<std::string> offered;
  int dropped = 0;
};

TEST_F(PlanImport, FailuresImportNothingWithTheirMessages) {
  struct Case {
    const char* label;
    std::string bytes;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"cut", PlanText(kHeader).substr(0, 80), kProjectUnreadable},
      {"garbage", "plan", kProjectUnreadable},
      {"project", projecttest::WorldText("<Name>W</Name>"), kProjectWrongFormat},
  };
  for (const Case& c : cases) {
    TWorld world;
    EXPECT_FALSE(Import(world, WriteProject(std::string(c.label) + ".axl", c.bytes))) << c.label;
    EXPECT_EQ(Messages().back(), c.message) << c.label;
    EXPECT_TRUE(world.WBodyes.empty()) << c.label;
    EXPECT_TRUE(world.Name.empty()) << c.label;
  }
  TWorld world;
  const std::string missing = (dir / "нет.axl").string();
  EXPECT_FALSE(Import(world, missing));
  EXPECT_EQ(Messages().back(), "Не найден файл:\n\r" + missing);
}

TEST_F(PlanImport, TheHeaderGridAndAFlatReliefOverSquaredBounds) {
  TWorld world;
  const std::string path = WriteProject("p.axl", PlanText(kHeader));
  ASSERT_TRUE(Import(world, path, std::nullopt));
  EXPECT_EQ(world.Name, "План");
  EXPECT_EQ(world.FileName, path);
  const double width = world.BoundBox[1].x - world.BoundBox[0].x;
  const double depth = world.BoundBox[1].y - world.BoundBox[0].y;
  EXPECT_DOUBLE_EQ(width, depth);
  EXPECT_GE(width, 200);
  ASSERT_NE(world.Relief, nullptr);
  EXPECT_EQ(world.WBodyes.size(), 1u);
  EXPECT_EQ(world.BodiesGroups.size(), 4u);
  const TNetOptions& net = world.NetOptions;
  EXPECT_TRUE(net.ShowNet);
  // The plan gives steps for x and y only; z takes the x value, so 20 and 10 become 20, 10, 20.
  EXPECT_EQ(net.Step, MakeXYZ(20, 10, 20));
  EXPECT_EQ(net.SubStep, MakeXYZ(5, 2, 5));
  EXPECT_TRUE(net.ShowDigits);
  EXPECT_FALSE(net.ShowSubNet);
  EXPECT_EQ(net.NetMin.x, 1);
  EXPECT_EQ(net.NetMin.y, 2);
  // NetXmax and NetYmax are stored as they stand: NetLen.x is 150, not 150 minus the NetXmin of 1.
  EXPECT_EQ(net.NetLen.x, 150);
  EXPECT_EQ(net.NetLen.y, 90);
  EXPECT_EQ(net.Color, 8421504);
  EXPECT_TRUE(world.Nets.empty());
  EXPECT_TRUE(world.Textures.empty());
}

TEST_F(PlanImport, TheBackgroundIsFoundBesideThePlanOrReported) {
  const std::string background = "<IXmin>10</IXmin><IYmin>20</IYmin><IXmax>110</IXmax><IYmax>70</IYmax><Ivisible>-1</Ivisible>";
  // The temporary stream closes at the end of the statement, so the picture is complete on disk
  // before the import opens it.
  std::ofstream(dir / "фото.jpg", std::ios::binary) << JpegBytes(400, 200);
  {
    TWorld world;
    // Only the last part of the stored path counts here: фото.jpg is looked up in the plan's own
    // folder.
    ASSERT_TRUE(ImportText(world, kHeader + background + "<IFileName>D:\\старые\\фото.jpg</IFileName>"));
    ASSERT_EQ(world.Textures.size(), 1u);
    const TGLSRaster& raster = *world.Textures[0];
    EXPECT_EQ(raster.FileName, (dir / "фото.jpg").string());
    EXPECT_EQ(raster.RasterWidth, 400);
    EXPECT_EQ(raster.RasterHeight, 200);
    EXPECT_DOUBLE_EQ(raster.Ratio, 0.5);
    EXPECT_EQ(raster.RealWidth, 100);
    EXPECT_EQ(raster.RealHeight, 50);
    // Centre of the rectangle: (10 + 110) / 2 = 60 and (20 + 70) / 2 = 45. It is raised by 0.1,
    // while DownLeft stays at height 0.
    EXPECT_EQ(raster.Centroid, MakeXYZ(60, 45, 0.1));
    EXPECT_EQ(raster.DownLeft, MakeXYZ(10, 20, 0));
    EXPECT_EQ(raster.Ang, MakeXYZ(0, 0, 0));
    EXPECT_EQ(raster.Alfa, 1.0);
    EXPECT_TRUE(raster.Loaded);
    EXPECT_FALSE(raster.NoImageFile);
    EXPECT_TRUE(raster.Visible);
    EXPECT_EQ(raster.ParentWorld, &world);
  }
  {
    TWorld world;
    ASSERT_TRUE(ImportText(world, kHeader + background + "<IFileName>D:\\нет.jpg</IFileName>"));
    EXPECT_TRUE(world.Textures.empty());
    // A missing picture costs the background only. It is named by the path stored in the plan, the
    // broken one below by the path where it was found.
    EXPECT_EQ(Messages().back(), "Не найден файл подложки: D:\\нет.jpg\n\rПодложка отключена!");
    ASSERT_NE(world.Relief, nullptr);
  }
  {
    std::ofstream(dir / "битое.jpg", std::ios::binary) << "\x89PNG not a jpeg";
    TWorld world;
    ASSERT_TRUE(ImportText(world, kHeader + background + "<IFileName>битое.jpg</IFileName>"));
    EXPECT_TRUE(world.Textures.empty());
    EXPECT_EQ(Messages().back(), "Файл подложки \"" + (dir / "битое.jpg").string() +
                                     "\n\r\" повреждён или не соответствует формату JPEG! Подложка отключена!");
  }
}

TEST_F(PlanImport, LayersOfTypeZeroAreNotOfferedAndEachChosenEntryIsItsOwnLayer) {
  const std::string point = "<Microfs><Mic><Name>Т</Name><Coord>5:5:1.5</Coord></Mic></Microfs>";
  const std::string layers = Layer("Схема", 0, point) + Layer("Дом", 1, "") +
                             Layer("Точки", 1, "<Microfs><Mic><Name>первая</Name></Mic></Microfs>") +
                             Layer("Точки", 2, "<Microfs><Mic><Name>вторая</Name></Mic></Microfs>");
  {
    TWorld world;
    // Indices count the offered layers, not the plan's: Схема is left out, so 0 is Дом, 1 the
    // first Точки and 2 the second.
    ASSERT_TRUE(ImportText(world, kHeader + layers, std::vector<int>{2, 1}));
    EXPECT_EQ(offered, (std::vector<std::string>{"Дом", "Точки", "Точки"}));
    const auto& points = world.SoundCommander->Microfs;
    ASSERT_EQ(points.size(), 2u);
    // In the order chosen; the second layer of the name is its own.
    EXPECT_EQ(points[0]->Name, "вторая");
    EXPECT_EQ(points[1]->Name, "первая");
  }
  for (const std::optional<std::vector<int>>& choice : {std::optional<std::vector<int>>(), std::optional(std::vector<int>{})}) {
    TWorld world;
    ASSERT_TRUE(ImportText(world, kHeader + layers, choice));
    EXPECT_TRUE(world.SoundCommander->Microfs.empty());
    EXPECT_EQ(world.WBodyes.size(), 1u);
  }
  // A plan whose layers are all of type 0 offers nothing.
  TWorld world;
  // The chooser is asked even with nothing to offer: offered still held three names from the
  // imports above, so it can be empty only if the chooser was called with an empty list. The
  // answer 0 then points at no layer and is passed over.
  ASSERT_TRUE(ImportText(world, kHeader + Layer("Схема", 0, point), std::vector<int>{0}));
  EXPECT_TRUE(offered.empty());
  EXPECT_TRUE(world.SoundCommander->Microfs.empty());
}

TEST_F(PlanImport, AWindows1251PlanReadsItsCyrillicLayerNames) {
  // "Слой" and "План" in windows-1251.
  const std::string bytes = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<plan><Name>\xCF\xEB\xE0\xED</Name>"
                            "<layer><LayerType>1</LayerType><LayerName>\xD1\xEB\xEE\xE9</LayerName></layer></plan>";
  TWorld world;
  ASSERT_TRUE(Import(world, WriteProject("cp.axl", bytes)));
  EXPECT_EQ(world.Name, "План");
  EXPECT_EQ(offered, (std::vector<std::string>{"Слой"}));
}

// Four shields, two bodies: the third has a single point and the fourth a ShieldTip of 3, and
// neither leaves a screen or an axis.
TEST_F(PlanImport, ScreensTakeTheirWidthHeightAndReflection) {
  TWorld world;
  ImportShields(world,
                Shield("<ShieldTip>0</ShieldTip><H>0</H><UpH>3</UpH><Kall>0.8</Kall><usespec>0</usespec>"
                       "<XY>10:10:0;60:10:0;</XY>") +
                    Shield("<ShieldTip>0</ShieldTip><ShieldWidth>0.5</ShieldWidth><UpH>4</UpH><usespec>-1</usespec>"
                           "<Kall>0.9</Kall><Kspec>0.1:0.2:0.3:</Kspec><XY>10:40:0;60:40:0;</XY>") +
                    Shield("<ShieldTip>0</ShieldTip><UpH>3</UpH><XY>10:10:0;</XY>") +
                    Shield("<ShieldTip>3</ShieldTip><UpH>3</UpH><XY>10:10:0;50:50:0;</XY>"));
  const std::vector<TBody*> screens = BodiesOfKind(world, kBodyScreen);
  ASSERT_EQ(screens.size(), 2u);
  ASSERT_EQ(world.WPolyLineBodyes.size(), 2u);
  const TSoundKoef& plain = screens[0]->GlobalWallProps.SoundProps.Reflection.Koef;
  EXPECT_FALSE(plain.isOktav);
  EXPECT_EQ(plain.EqVal, 0.8);
  for (double band : plain.OktavVals) EXPECT_EQ(band, 0.8);
  const TSoundKoef& spec = screens[1]->GlobalWallProps.SoundProps.Reflection.Koef;
  EXPECT_TRUE(spec.isOktav);
  EXPECT_EQ(spec.EqVal, 0.9);
  // Three stored values spread over nine bands: 0.1 goes to the first two, 0.2 and 0.3 to the next
  // two, and the other five take Kall, 0.9.
  EXPECT_EQ(spec.OktavVals, (TOktavArray{0.1, 0.1, 0.2, 0.3, 0.9, 0.9, 0.9, 0.9, 0.9}));
  // A missing width is 0.3 m: the screen's footprint is that thick.
  const auto thickness = [](const TBody& body) {
    // Both axes run along x at one y, so the spread in y is the width of the screen.
    double low = 1e9, high = -1e9;
    for (const auto& v : body.Verts) {
      low = std::min(low, v->pnt.y);
      high = std::max(high, v->pnt.y);
    }
    return high - low;
  };
  EXPECT_NEAR(thickness(*screens[0]), 0.3, 1e-6);
  EXPECT_NEAR(thickness(*screens[1]), 0.5, 1e-6);
}

// A height of - is no number, so the shield gives neither body nor axis. The y of 40 shows that
// the surviving axis is the second shield's.
TEST_F(PlanImport, AScreenWithoutHeightIsSkippedWithItsAxis) {
  TWorld world;
  ImportShields(world, Shield("<ShieldTip>0</ShieldTip><UpH>-</UpH><XY>10:10:0;60:10:0;</XY>") +
                           Shield("<ShieldTip>0</ShieldTip><UpH>2</UpH><XY>10:40:0;60:40:0;</XY>"));
  EXPECT_EQ(BodiesOfKind(world, kBodyScreen).size(), 1u);
  ASSERT_EQ(world.WPolyLineBodyes.size(), 1u);
  EXPECT_EQ(world.WPolyLineBodyes[0]->Verts[0]->pnt.y, 40);
}

// Two equal points give an axis of no length, so no screen can be built on it, and the axis must
// not stay behind alone.
TEST_F(PlanImport, AScreenThatFailsIsCountedAsDroppedAndLeavesNoAxis) {
  TWorld world;
  ImportShields(world, Shield("<ShieldTip>0</ShieldTip><UpH>2</UpH><XY>10:10:0;10:10:0;</XY>") +
                           Shield("<ShieldTip>0</ShieldTip><UpH>2</UpH><XY>10:40:0;60:40:0;</XY>"));
  EXPECT_EQ(dropped, 1) << "the opening tells that the plan was read in part";
  EXPECT_EQ(BodiesOfKind(world, kBodyScreen).size(), 1u);
  ASSERT_EQ(world.WPolyLineBodyes.size(), 1u);
  EXPECT_EQ(world.WPolyLineBodyes[0]->Verts[0]->pnt.y, 40);
}

// The corners go up, right and down, which gives a signed area of -1600. The closed flag makes the
// axis a ring, for which the direction has a meaning.
TEST_F(PlanImport, AClosedClockwiseScreenIsReversed) {
  TWorld world;
  ImportShields(world, Shield("<ShieldTip>0</ShieldTip><closed>-1</closed><UpH>2</UpH>"
                              "<XY>10:10:0;10:50:0;50:50:0;50:10:0;</XY>"));
  ASSERT_EQ(world.WPolyLineBodyes.size(), 1u);
  TAXYZ axis;
  for (const auto& v : world.WPolyLineBodyes[0]->Verts) axis.push_back(v->pnt);
  EXPECT_TRUE(IsPolygonCCW3D(axis));
}

// In the first outline the edge from (10, 40) to (40, 10) crosses the closing edge from (40, 40)
// to (10, 10) at (25, 25); dropping one vertex leaves a triangle. The second is a plain clockwise
// square and keeps its four corners.
TEST_F(PlanImport, ATangledClockwiseHouseIsUntangledAndBuilt) {
  TWorld world;
  ImportShields(world, Shield("<Name>Дом 1</Name><ShieldTip>1</ShieldTip><H>0</H><UpH>9</UpH><Kall>0.7</Kall>"
                              "<XY>10:10:0;10:40:0;40:10:0;40:40:0;</XY>") +
                           Shield("<Name>Дом 2</Name><ShieldTip>1</ShieldTip><H>0</H><UpH>12</UpH>"
                                  "<XY>100:10:0;100:40:0;130:40:0;130:10:0;</XY>"));
  const std::vector<TBody*> houses = BodiesOfKind(world, kBodyBuilding);
  ASSERT_EQ(houses.size(), 2u);
  EXPECT_EQ(houses[0]->Name, "Дом 1");
  EXPECT_EQ(houses[1]->Name, "Дом 2");
  EXPECT_EQ(houses[0]->GlobalWallProps.SoundProps.Reflection.Koef.EqVal, 0.7);
  // The crossing outline lost the vertex that made it cross; both outlines run counter-clockwise.
  for (const TBody* house : houses) EXPECT_TRUE(IsPolygonCCW3D(house->DownBound)) << house->Name;
  // A ring may repeat its first point at the end; the repeat is not counted as a corner.
  const auto distinctCorners = [](const TAXYZ& ring) {
    std::size_t n = ring.size();
    if (n > 1 && SamePoint3D(ring.front(), ring.back(), 1e-6)) --n;
    return n;
  };
  EXPECT_EQ(distinctCorners(houses[0]->DownBound), 3u);
  EXPECT_EQ(distinctCorners(houses[1]->DownBound), 4u);
  double top = 0;
  for (const auto& v : houses[1]->Verts) top = std::max(top, v->pnt.z);
  EXPECT_NEAR(top, 12, 1e-6);
}

TEST_F(PlanImport, AForestStripLeavesOnlyItsBody) {
  TWorld world;
  ImportShields(world, Shield("<ShieldTip>2</ShieldTip><H>0</H><UpH>8</UpH><Kall>0.5</Kall>"
                              "<XY>10:60:0;10:90:0;80:90:0;80:60:0;</XY>"));
  EXPECT_EQ(BodiesOfKind(world, kBodyForest).size(), 1u);
  EXPECT_TRUE(world.WPolygonBodyes.empty());
}

TEST_F(PlanImport, ALayerReadsItsSourcesPointsAndShields) {
  TWorld world;
  const std::string content =
      "<Sounds><Snd><Name>Вентилятор</Name><Tip>0</Tip><Coord>20:20:2</Coord></Snd></Sounds>"
      "<Microfs><Mic><Name>Т1</Name><Coord>30:30:1.5</Coord></Mic></Microfs>"
      "<Shields>" + Shield("<ShieldTip>1</ShieldTip><UpH>6</UpH><XY>50:50:0;70:50:0;70:70:0;50:70:0;</XY>") + "</Shields>";
  // Set before the import, so a power asked for while the source is read comes from this stub:
  // cleared levels in place of a real calculation.
  world.SoundCommander->SoundPower = [](TInitialSoundVals&, bool) {
    TDayNightVals lw;
    lw.Clear();
    return lw;
  };
  ASSERT_TRUE(ImportText(world, kHeader + Layer("Всё", 1, content), std::vector<int>{0}));
  EXPECT_EQ(world.SoundCommander->Sounds.size(), 1u);
  EXPECT_EQ(world.SoundCommander->Microfs.size(), 1u);
  EXPECT_EQ(BodiesOfKind(world, kBodyBuilding).size(), 1u);
}

}  // namespace
