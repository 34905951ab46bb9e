#include "app/DXFCommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/WorldFiles.h"
#include "core/Delone.h"
#include "exchange/DXFTestSupport.h"
#include "exchange/DXFObject.h"
#include "platform/Feedback.h"
#include "platform/MainWindowServices.h"
#include "factors/InsolationLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "support/EzdxfReader.h"
#include "support/TestPaths.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/BodyFixtures.h"

namespace {

using dxftest::TPairs;
namespace fs = std::filesystem;

// A drawing file with the header extents given and one line on each layer, from (x0, y0) to
// (x1, y1).
std::string DrawingText(const std::vector<std::string>& layers, double x0, double y0, double x1, double y1) {
  const auto num = [](double v) { return std::to_string(v); };
  TPairs pairs = {{0, "SECTION"}, {2, "HEADER"},     {9, "$EXTMIN"}, {10, num(x0)}, {20, num(y0)},
                  {9, "$EXTMAX"}, {10, num(x1)},     {20, num(y1)},  {0, "ENDSEC"}, {0, "SECTION"},
                  {2, "ENTITIES"}};
  for (const std::string& layer : layers) {
    pairs.insert(pairs.end(), {{0, "LINE"}, {8, layer}, {10, num(x0)}, {20, num(y0)}, {30, "0"}, {11, num(x1)},
                               {21, num(y1)}, {31, "0"}});
  }
  pairs.insert(pairs.end(), {{0, "ENDSEC"}, {0, "EOF"}});
  return dxftest::DxfOf(pairs);
}

std::vector<std::string> LayerNames(int count) {
  std::vector<std::string> names;
  for (int k = 1; k <= count; ++k) names.push_back("Слой " + std::to_string(k));
  return names;
}

std::vector<std::string> LayerNamesOf(const TDXFObject& drawing) {
  std::vector<std::string> names;
  for (const TLayer& layer : drawing.Layers) names.push_back(layer.LayerName);
  return names;
}

// A world over (0, 0, 0)-(100, 100, 10) with a scripted person and a folder for its files.
struct DrawingWorld {
  DrawingWorld() { world.BoundBox = {MakeXYZ(0, 0, 0), MakeXYZ(100, 100, 10)}; }
  std::string Write(const std::string& name, const std::string& text) {
    testsupport::WriteFileBytes(dir / name, text);
    return (dir / name).string();
  }
  std::vector<std::string> Questions() const {
    std::vector<std::string> asked;
    for (const platform::ShownText& shown : user.ui->Shown())
      if (shown.kind == platform::ShownText::Kind::Question) asked.push_back(shown.text);
    return asked;
  }
  dxftest::TUserScope user;
  testsupport::TempDir dir;
  TWorld world;
};

// A reading log that keeps the lines.
struct LogLines : IReadingLog {
  void SetFileName(const std::string&) override {}
  void AppendMessage(const std::string& message) override { lines.push_back(message); }
  std::vector<std::string> lines;
};

}  // namespace

TEST(DXFCommands, LoadingNeedsAnOpenProject) {
  DrawingWorld f;
  EXPECT_FALSE(LoadDXFIntoWorld(nullptr, f.Write("a.dxf", DrawingText({"A"}, 1, 1, 2, 2))));
  EXPECT_EQ(f.user.ui->Messages(), std::vector<std::string>{kLoadDXFNeedsProject});
}

// Five layers stay shown; a sixth hides them all and says where to show them.
// The object tree is filled again after a drawing is loaded, so that «Топооснова» lists it with
// its layers; a drawing that cannot be read fills nothing.
TEST(DXFCommands, ALoadedDrawingFillsTheObjectTreeAgain) {
  DrawingWorld f;
  auto window = std::make_unique<platform::RecordingMainWindow>();
  platform::RecordingMainWindow& recording = *window;
  const platform::ScopedMainWindowServices services(std::move(window));
  ASSERT_TRUE(LoadDXFIntoWorld(&f.world, f.Write("a.dxf", DrawingText(LayerNames(2), 10, 10, 90, 90))));
  EXPECT_EQ(recording.TreeRefreshes(), 1);
  EXPECT_FALSE(LoadDXFIntoWorld(&f.world, f.Write("b.dxf", "AutoCAD Binary DXF\r\n")));
  EXPECT_EQ(recording.TreeRefreshes(), 1);
}

TEST(DXFCommands, ADrawingOfMoreThanFiveLayersComesWithItsLayersHidden) {
  for (const int layers : {5, 6}) {
    DrawingWorld f;
    ASSERT_TRUE(LoadDXFIntoWorld(&f.world, f.Write("a.dxf", DrawingText(LayerNames(layers), 10, 10, 90, 90))));
    ASSERT_EQ(f.world.DXFList.size(), 1U);
    const TDXFObject& drawing = *f.world.DXFList[0];
    EXPECT_TRUE(drawing.Visible);
    ASSERT_EQ(drawing.Layers.size(), static_cast<std::size_t>(layers));
    for (const TLayer& layer : drawing.Layers) EXPECT_EQ(layer.Visible, layers == 5) << layers;
    EXPECT_EQ(f.user.ui->Messages(), layers == 5 ? std::vector<std::string>{} : std::vector<std::string>{kDXFLayersHidden});
    EXPECT_FALSE(f.world.Saved);
  }
}

// Every CAD program names the layers "0" and "Defpoints" in the layer table, mostly empty: only
// the layers that hold entities count towards the five.
TEST(DXFCommands, OnlyLayersHoldingEntitiesCountTowardsTheFiveShown) {
  struct Case {
    int holding;
    std::vector<std::string> emptyTableLayers;
    bool hidden;
  };
  const std::vector<Case> cases = {
      {4, {"0", "Defpoints"}, false},
      {5, {"0", "Defpoints", "Пустой"}, false},
      {6, {"0"}, true},
  };
  for (const Case& c : cases) {
    DrawingWorld f;
    std::string text = DrawingText(LayerNames(c.holding), 10, 10, 90, 90);
    TPairs table = {{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LAYER"}};
    for (const std::string& name : c.emptyTableLayers) table.insert(table.end(), {{0, "LAYER"}, {2, name}, {62, "7"}});
    table.insert(table.end(), {{0, "ENDTAB"}, {0, "ENDSEC"}});
    text = dxftest::DxfOf(table) + text;
    ASSERT_TRUE(LoadDXFIntoWorld(&f.world, f.Write("a.dxf", text)));
    const TDXFObject& drawing = *f.world.DXFList.at(0);
    ASSERT_EQ(drawing.Layers.size(), c.holding + c.emptyTableLayers.size());
    for (const TLayer& layer : drawing.Layers) EXPECT_EQ(layer.Visible, !c.hidden) << c.holding << " " << layer.LayerName;
    EXPECT_EQ(f.user.ui->Messages(), c.hidden ? std::vector<std::string>{kDXFLayersHidden} : std::vector<std::string>{})
        << c.holding;
  }
}

// A drawing inside the project's box (a millimetre counts as inside) loads without a question;
// one reaching outside asks, and Yes widens the bounds by both corners while No keeps them.
TEST(DXFCommands, ADrawingOutsideTheProjectAsksWhetherTheBoundsAreWidened) {
  struct Case {
    double x0, y0, x1, y1;
    bool asked;
    platform::Answer answer;
  };
  for (const Case& c : {Case{-0.0009, 0, 100.0009, 100, false, platform::Answer::Yes},
                        Case{-50, 10, 90, 200, true, platform::Answer::Yes},
                        Case{-50, 10, 90, 200, true, platform::Answer::No}}) {
    DrawingWorld f;
    f.world.WorldZeroHeight = 4;
    f.user.ui->QueueAnswer(c.answer);
    ASSERT_TRUE(LoadDXFIntoWorld(&f.world, f.Write("a.dxf", DrawingText({"A"}, c.x0, c.y0, c.x1, c.y1))));
    EXPECT_EQ(f.Questions(), c.asked ? std::vector<std::string>{kDXFBoundsQuestion} : std::vector<std::string>{})
        << c.x0;
    ASSERT_EQ(f.world.DXFList.size(), 1U) << "the drawing stays loaded whatever the answer";
    const TDXFObject& drawing = *f.world.DXFList[0];
    EXPECT_EQ(drawing.CubeShift.z, 4.1);
    EXPECT_EQ(drawing.Layers[0].AcLines[0].p1.z, 4) << "raised to the zero height";
    const bool widened = c.asked && c.answer == platform::Answer::Yes;
    EXPECT_EQ(f.world.BoundBox[0].x <= -50, widened);
    EXPECT_EQ(f.world.BoundBox[1].y >= 200, widened);
  }
}

// A drawing without header extents is placed by what it holds, not by a box at the origin.
TEST(DXFCommands, ADrawingWithoutHeaderExtentsIsPlacedByItsContent) {
  DrawingWorld f;
  const std::string text = dxftest::EntitiesDxf(
      {{0, "LINE"}, {8, "A"}, {10, "20"}, {20, "30"}, {30, "0"}, {11, "40"}, {21, "50"}, {31, "0"}});
  f.world.BoundBox = {MakeXYZ(10, 10, 0), MakeXYZ(100, 100, 10)};
  ASSERT_TRUE(LoadDXFIntoWorld(&f.world, f.Write("a.dxf", text)));
  EXPECT_TRUE(f.Questions().empty());
  EXPECT_EQ(f.world.DXFList[0]->BoundBox[0], MakeXYZ(20, 30, 0));
}

// A file that cannot be read, or a drawing with nothing in it, is told and changes nothing: no
// drawing added, no question of the bounds, the project's bounds and its saved state as they
// were. An empty drawing of a CAD program writes its header extents inverted (±1e20); one
// without a header has none: neither gives the drawing a box.
TEST(DXFCommands, AnUnreadableOrEmptyDrawingIsToldAndChangesNothing) {
  struct Case {
    const char* what;
    std::string text;
    std::string message;
  };
  const std::string comma =
      dxftest::EntitiesDxf({{0, "LINE"}, {8, "A"}, {10, "1,5"}, {20, "0"}, {11, "2"}, {21, "0"}});
  const std::string inverted = dxftest::DxfOf(
      {{0, "SECTION"}, {2, "HEADER"},  {9, "$EXTMIN"}, {10, "1e+20"},   {20, "1e+20"}, {30, "1e+20"},
       {9, "$EXTMAX"}, {10, "-1e+20"}, {20, "-1e+20"}, {30, "-1e+20"},  {0, "ENDSEC"}, {0, "SECTION"},
       {2, "TABLES"},  {0, "TABLE"},   {2, "LAYER"},   {0, "LAYER"},    {2, "0"},      {62, "7"},
       {0, "ENDTAB"},  {0, "ENDSEC"},  {0, "SECTION"}, {2, "ENTITIES"}, {0, "ENDSEC"}, {0, "EOF"}});
  const std::string bare = dxftest::EntitiesDxf({});
  for (const Case& c :
       {Case{"a decimal comma", comma, "Ошибка в файле DXF, строка "},
        Case{"binary", "AutoCAD Binary DXF\r\n\x1a", kDXFBinaryNotSupported},
        Case{"missing", "", kDXFCannotOpen}, Case{"empty with inverted extents", inverted, "a.dxf"},
        Case{"empty without a header", bare, "a.dxf"}, Case{"empty as ezdxf writes it", "ezdxf", "a.dxf"}}) {
    SCOPED_TRACE(c.what);
    DrawingWorld f;
    f.world.Saved = true;
    const std::array<TXYZ, 2> bounds = f.world.BoundBox;
    std::string path = (f.dir / "missing.dxf").string();
    if (c.text == "ezdxf") {
      path = (f.dir / "a.dxf").string();
      testsupport::WriteDxfWithEzdxf("empty", "R2000", path);
    } else if (!c.text.empty()) {
      path = f.Write("a.dxf", c.text);
    }
    EXPECT_FALSE(LoadDXFIntoWorld(&f.world, path));
    EXPECT_TRUE(f.world.DXFList.empty());
    ASSERT_EQ(f.user.ui->Messages().size(), 1U);
    const std::string told = f.user.ui->Messages()[0];
    if (c.message == "a.dxf") {
      EXPECT_EQ(told, EmptyDrawingMessage(path));
    } else {
      EXPECT_EQ(told.rfind(c.message, 0), 0U) << told;
    }
    EXPECT_TRUE(f.Questions().empty());
    EXPECT_EQ(f.world.BoundBox, bounds);
    EXPECT_TRUE(f.world.Saved);
  }
}

// A drawing's box comes from what it holds, whatever its header says: header extents far beyond
// its entities neither ask to widen the project nor place the drawing there.
TEST(DXFCommands, ADrawingsBoxIsWhatItHoldsNotWhatItsHeaderSays) {
  DrawingWorld f;
  std::string text = DrawingText({"A"}, 20, 30, 40, 50);
  const std::string header = "$EXTMAX";
  // The header claims a box reaching a kilometre out.
  text.replace(text.find("40.000000", text.find(header)), 9, "1000.0000");
  ASSERT_TRUE(LoadDXFIntoWorld(&f.world, f.Write("a.dxf", text)));
  EXPECT_TRUE(f.Questions().empty()) << "the drawing lies within the project";
  ASSERT_EQ(f.world.DXFList.size(), 1U);
  EXPECT_EQ(f.world.DXFList[0]->BoundBox[1].x, 40);
}

// Stored layer headers apply to the layers of that name whatever the letter case.
TEST(DXFCommands, LayerHeadersMatchLayerNamesWithoutRegardToCase) {
  TDXFObject drawing;
  for (const char* name : {"Walls", "Дороги", "Trees"}) {
    TLayer& layer = drawing.Layers.emplace_back();
    layer.LayerName = name;
    layer.Visible = layer.LinesVisible = layer.TextsVisible = true;
  }
  TDXFLayerHeader walls{false, "WALLS", false, true, true, true, false};
  walls.DXFPointsVisible = false;
  TDXFLayerHeader roads{true, "ДОРОГИ", true, false, false, false, false};
  roads.Faces3DVisible = false;
  for (TLayer& layer : drawing.Layers) layer.DXFPointsVisible = layer.Faces3DVisible = true;
  ApplyLayerHeaders(drawing, {walls, roads});
  // Every switch of the tree, points and 3D faces too.
  EXPECT_FALSE(drawing.Layers[0].DXFPointsVisible);
  EXPECT_TRUE(drawing.Layers[0].Faces3DVisible);
  EXPECT_TRUE(drawing.Layers[1].DXFPointsVisible);
  EXPECT_FALSE(drawing.Layers[1].Faces3DVisible);
  EXPECT_FALSE(drawing.Layers[0].Visible);
  EXPECT_FALSE(drawing.Layers[0].LinesVisible);
  EXPECT_TRUE(drawing.Layers[0].ArcsVisible);
  EXPECT_TRUE(drawing.Layers[1].Visible);
  EXPECT_FALSE(drawing.Layers[1].TextsVisible);
  EXPECT_TRUE(drawing.Layers[2].TextsVisible) << "a layer without a header keeps its visibility";
  EXPECT_EQ(drawing.Layers[0].LayerName, "Walls") << "names keep their spelling";
}

// The drawings a project names: found under their stored path or beside the project, placed
// and shown as stored; a missing one is listed and an unreadable one told, both kept for saving.
TEST(DXFCommands, AProjectsDrawingsAreFoundBesideTheProjectAndMissingOnesListed) {
  DrawingWorld f;
  std::string planText = DrawingText({"Walls", "Roads"}, 0, 0, 50, 50);
  // A header naming extents far beyond what the drawing holds.
  planText.replace(planText.find("50.000000", planText.find("$EXTMAX")), 9, "900.00000");
  const std::string beside = f.Write("plan.dxf", planText);
  f.Write("broken.dxf", dxftest::EntitiesDxf({{0, "LINE"}, {8, "A"}, {10, "x"}}));
  f.world.WorldZeroHeight = 2;
  TDXFHeader moved;
  moved.FileName = "C:\\old place\\plan.dxf";
  moved.Visible = true;
  moved.CubeShift = MakeXYZ(1, 2, 3);
  moved.LayerHeaders = {{false, "WALLS", true, true, true, true, true}};
  TDXFHeader missing;
  missing.FileName = "D:\\gone\\lost.dxf";
  TDXFHeader broken;
  broken.FileName = (f.dir / "broken.dxf").string();
  f.world.DXFs = {missing, moved, broken};
  LogLines log;
  platform::HeadlessFeedback feedback;
  const TDrawingsLoad load = LoadProjectDrawings(f.world, f.dir.Path().string(), log, feedback);
  EXPECT_EQ(load.loaded, 1);
  EXPECT_EQ(load.missing, "lost.dxf\n\r");
  EXPECT_EQ(load.unreadable.rfind(broken.FileName + ": Ошибка в файле DXF, строка ", 0), 0U) << load.unreadable;
  ASSERT_EQ(f.world.DXFList.size(), 1U);
  const TDXFObject& drawing = *f.world.DXFList[0];
  EXPECT_EQ(drawing.Topo.FileName, beside);
  EXPECT_TRUE(drawing.Visible);
  EXPECT_EQ(drawing.CubeShift, MakeXYZ(1, 2, 3));
  EXPECT_EQ(drawing.BoundBox[1].x, 50) << "its box is what it holds, not what its header says";
  EXPECT_EQ(drawing.Layers[0].AcLines[0].p1.z, 2);
  EXPECT_FALSE(drawing.Layers[0].Visible);
  EXPECT_TRUE(drawing.Layers[1].Visible);
  ASSERT_EQ(f.world.DXFs.size(), 2U) << "the references not loaded stay";
  EXPECT_EQ(f.world.DXFs[0].FileName, missing.FileName);
  EXPECT_EQ(f.world.DXFs[1].FileName, broken.FileName);
  ASSERT_GE(log.lines.size(), 4U);
  EXPECT_EQ(log.lines[0], "Чтение DXF - файлов ...");
  EXPECT_EQ(log.lines[1], "lost.dxf\n\r");
  EXPECT_EQ(log.lines[2], "Чтение " + beside);

  const std::vector<std::string> closing = load.Messages();
  ASSERT_EQ(closing.size(), 2U);
  EXPECT_EQ(closing[0], std::string(kMissingDrawings) + "lost.dxf\n\r");
  EXPECT_EQ(closing[1], std::string(kUnreadableDrawings) + load.unreadable);
}

// A new project's base drawing: its box reduced to what it holds and widened by 10 m in plan.
TEST(DXFCommands, ABaseDrawingGivesItsReducedBoxWidenedByTenMetres) {
  DrawingWorld f;
  const std::string text = dxftest::EntitiesDxf({{0, "LINE"}, {8, "A"}, {10, "20"}, {20, "30"}, {30, "1"},
                                                 {11, "40"}, {21, "50"}, {31, "7"}});
  const TDXFDrawing drawing = ReadBaseDrawing(f.Write("a.dxf", text), 0);
  ASSERT_NE(drawing, nullptr);
  EXPECT_TRUE(drawing->Visible);
  EXPECT_EQ(drawing->CubeShift.z, 0.1);
  const std::array<TXYZ, 2> bounds = BaseDrawingBounds(*drawing);
  // Lines are read in plan.
  EXPECT_EQ(bounds[0], MakeXYZ(10, 20, 0));
  EXPECT_EQ(bounds[1], MakeXYZ(50, 60, 0));

  EXPECT_EQ(ReadBaseDrawing(f.Write("b.dxf", "AutoCAD Binary DXF\r\n"), 0), nullptr);
  EXPECT_EQ(f.user.ui->Messages(), std::vector<std::string>{std::string(kBaseDrawingUnreadable) + "\n\r" +
                                                            kDXFBinaryNotSupported});
}

// A new project on a drawing another CAD program wrote: its bounds hold every entity the
// drawing shows, 3D faces and points too, as ezdxf finds them, widened by 10 m in plan; a
// drawing of faces alone gets the faces' box. A drawing with nothing in it gives no bounds: it is
// refused, saying so.
TEST(DXFCommands, ANewProjectsBoundsHoldEveryEntityOfItsDrawing) {
  for (const char* name : {"relief", "faces"}) {
    SCOPED_TRACE(name);
    DrawingWorld f;
    const fs::path file = f.dir / (std::string(name) + ".dxf");
    testsupport::WriteDxfWithEzdxf(name, "R2000", file);
    const testsupport::EzdxfDocument read = testsupport::ReadDxfWithEzdxf(file);
    ASSERT_FALSE(read.entities.empty());
    std::array<double, 3> low{1e300, 1e300, 1e300};
    std::array<double, 3> high{-1e300, -1e300, -1e300};
    for (const testsupport::EzdxfEntity& e : read.entities) {
      for (const auto& p : e.points) {
        for (std::size_t k = 0; k < 3; ++k) {
          const double reach = k < 2 && e.kind == "CIRCLE" ? e.radius : 0;
          low[k] = std::min(low[k], p[k] - reach);
          high[k] = std::max(high[k], p[k] + reach);
        }
      }
    }
    const TDXFDrawing drawing = ReadBaseDrawing(file.string(), 0);
    ASSERT_NE(drawing, nullptr);
    EXPECT_TRUE(f.user.ui->Messages().empty()) << testing::PrintToString(f.user.ui->Messages());
    const std::array<TXYZ, 2> bounds = BaseDrawingBounds(*drawing);
    EXPECT_NEAR(bounds[0].x, low[0] - 10, 1e-6);
    EXPECT_NEAR(bounds[0].y, low[1] - 10, 1e-6);
    EXPECT_NEAR(bounds[1].x, high[0] + 10, 1e-6);
    EXPECT_NEAR(bounds[1].y, high[1] + 10, 1e-6);
    EXPECT_NEAR(bounds[0].z, low[2], 1e-6);
    EXPECT_NEAR(bounds[1].z, high[2], 1e-6);
  }

  DrawingWorld f;
  const fs::path file = f.dir / "empty.dxf";
  testsupport::WriteDxfWithEzdxf("empty", "R2000", file);
  EXPECT_TRUE(testsupport::ReadDxfWithEzdxf(file).entities.empty());
  EXPECT_EQ(ReadBaseDrawing(file.string(), 0), nullptr);
  EXPECT_EQ(f.user.ui->Messages(), std::vector<std::string>{BaseDrawingEmpty(file.string())});
}

// The project export: buildings, points, sources, the horizontal fields' isolines (asking about
// layers only when there are fields) and the insolation layer, in that order.
TEST(DXFCommands, AProjectIsExportedLayerByLayerAndOnlyHorizontalFieldsGiveIsolines) {
  struct Case {
    std::vector<TXYZ> normals;
    std::vector<std::string> layers;
  };
  const std::vector<std::string> plain{"Buildings", "Microfs", "Sounds", "Insolation"};
  for (const Case& c : {Case{{}, plain}, Case{{MakeXYZ(1, 0, 0)}, plain},
                        Case{{MakeXYZ(0, 1, 0), MakeXYZ(0, 0, 1)},
                             {"Buildings", "Microfs", "Sounds", "Isolines_4", "Insolation"}}}) {
    DrawingWorld f;
    bodytest::AddBuilding(f.world, 10, 10, 20, 20, 0, 9);
    f.world.SoundCommander->Microfs.push_back(std::make_unique<TMicrofObj>(&f.world));
    f.world.SoundCommander->Microfs.back()->Coord = MakeXYZ(5, 5, 1.5);
    f.world.SoundCommander->Sounds.push_back(std::make_unique<TSoundObj>(&f.world));
    f.world.SoundCommander->Sounds.back()->SetPointGeometry(MakeXYZ(7, 7, 1));
    for (const TXYZ& normal : c.normals) {
      auto field = std::make_unique<TDelone>();
      field->IsolinesStep = 0;
      field->Normal = normal;
      f.world.DeloneList.push_back(std::move(field));
    }
    const std::string path = (f.dir / "project.dxf").string();
    ASSERT_TRUE(ExportWorldToDXF(&f.world, path));
    EXPECT_EQ(f.Questions(), c.normals.empty() ? std::vector<std::string>{}
                                               : std::vector<std::string>{kIsolineLayersQuestion});
    TDXFObject written;
    ASSERT_TRUE(written.ReadFileUCase(path));
    EXPECT_EQ(LayerNamesOf(written), c.layers);
    EXPECT_EQ(written.Xmin, 0);
    EXPECT_EQ(written.Ymax, 100);
  }
  DrawingWorld none;
  EXPECT_FALSE(ExportWorldToDXF(nullptr, (none.dir / "x.dxf").string()));
  EXPECT_FALSE(ExportInsolationToDXF(nullptr, (none.dir / "x.dxf").string()));
  EXPECT_FALSE(ExportIsolinesToDXF(nullptr, (none.dir / "x.dxf").string()));
  EXPECT_EQ(none.user.ui->Messages(), std::vector<std::string>(3, kNoProjectSelected));
  EXPECT_FALSE(fs::exists(none.dir / "x.dxf"));
}

// The isoline export writes the active field only, one layer or one per level as answered; the
// insolation export the buildings and the diagrams.
TEST(DXFCommands, IsolinesOfTheActiveFieldAndInsolationDiagramsAreExportedAlone) {
  DrawingWorld f;
  bodytest::AddBuilding(f.world, 10, 10, 20, 20, 0, 9);
  auto field = std::make_unique<TDelone>();
  field->IsolinesStep = 0;
  field->Normal = MakeXYZ(0, 0, 1);
  for (const double level : {45.0, 50.4}) {
    TIsoline& isoline = field->Isolines.emplace_back();
    isoline.val = level;
    isoline.visible = true;
    isoline.Lines.emplace_back().XY = {MakeXYZ(0, 0, 0), MakeXYZ(1, 1, 0)};
  }
  const std::string path = (f.dir / "isolines.dxf").string();
  ASSERT_TRUE(ExportIsolinesToDXF(&f.world, path)) << "no active field: a drawing without isoline layers";
  TDXFObject empty;
  ASSERT_TRUE(empty.ReadFileUCase(path));
  EXPECT_TRUE(empty.Layers.empty());

  f.world.ActiveDelone = field.get();
  f.world.DeloneList.push_back(std::move(field));
  for (const platform::Answer answer : {platform::Answer::Yes, platform::Answer::No}) {
    f.user.ui->QueueAnswer(answer);
    const std::string levels = (f.dir / (answer == platform::Answer::Yes ? "each.dxf" : "one.dxf")).string();
    ASSERT_TRUE(ExportIsolinesToDXF(&f.world, levels));
    TDXFObject written;
    ASSERT_TRUE(written.ReadFileUCase(levels));
    const std::vector<std::string> expected = answer == platform::Answer::Yes
                                                  ? std::vector<std::string>{"Isolines_1_value_45", "Isolines_2_value_50"}
                                                  : std::vector<std::string>{"Isolines_1"};
    EXPECT_EQ(LayerNamesOf(written), expected);
  }

  ASSERT_TRUE(ExportInsolationToDXF(&f.world, (f.dir / "sun.dxf").string()));
  TDXFObject sun;
  ASSERT_TRUE(sun.ReadFileUCase((f.dir / "sun.dxf").string()));
  EXPECT_EQ(LayerNamesOf(sun), (std::vector<std::string>{"Buildings", "Insolation"}));
}

// No to the overwrite question leaves the file as it was and tells nothing more; Yes replaces it;
// a write that fails is told with the file's name.
TEST(DXFCommands, RefusingToReplaceAFileLeavesItUntouched) {
  DrawingWorld f;
  const std::string path = f.Write("old.dxf", "old bytes");
  f.user.ui->QueueAnswer(platform::Answer::No);
  EXPECT_FALSE(ExportInsolationToDXF(&f.world, path));
  EXPECT_EQ(testsupport::FileBytes(path), "old bytes");
  EXPECT_EQ(f.Questions(), std::vector<std::string>{kDXFOverwriteQuestion});
  EXPECT_TRUE(f.user.ui->Messages().empty());

  f.user.ui->QueueAnswer(platform::Answer::Yes);
  EXPECT_TRUE(ExportInsolationToDXF(&f.world, path));
  EXPECT_NE(testsupport::FileBytes(path), "old bytes");
  EXPECT_EQ(f.Questions().size(), 2U);
  EXPECT_TRUE(f.user.ui->Messages().empty());

  const std::string missing = (f.dir / "нет" / "sun.dxf").string();
  EXPECT_FALSE(ExportInsolationToDXF(&f.world, missing));
  EXPECT_EQ(f.Questions().size(), 2U) << "a new file is not asked for";
  ASSERT_EQ(f.user.ui->Messages().size(), 1U);
  EXPECT_EQ(f.user.ui->Messages()[0].rfind("Не удалось записать файл " + missing + "!\n", 0), 0U)
      << f.user.ui->Messages()[0];
}
