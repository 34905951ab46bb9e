// The DXF files the program writes as a user's CAD program reads them: ezdxf (Debian's
// python3-ezdxf) reads each with its recovering reader, its auditor finds nothing wrong, the
// layers hold what the program put in them, the buildings stand as outlines with their base and
// height, and ezdxf's drawing add-on draws them. The picture of the exported sample is kept in
// the build folder (exchange/sample-export.png).

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "DXFExportedProject.h"
#include "DXFTestSupport.h"
#include "core/Delone.h"
#include "core/NumberText.h"
#include "core/VectorMath.h"
#include "examples/DistrictSampleSupport.h"
#include "exchange/DXFObject.h"
#include "exchange/DXFProjectExport.h"
#include "noise/model/ReferenceLists.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "platform/ColorShemeStore.h"
#include "platform/NumberFormat.h"
#include "platform/ShellServices.h"
#include "project/ProjectTestSupport.h"
#include "support/EzdxfReader.h"
#include "support/PolygonMatchers.h"
#include "support/ReferenceDatabaseFixture.h"
#include "support/ReferenceListsGuard.h"
#include "support/TestPaths.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"

namespace {

namespace fs = std::filesystem;
using testsupport::EzdxfDocument;
using testsupport::EzdxfEntity;

// Entities per layer and kind, as the program put them and as ezdxf found them.
using TCounts = std::map<std::pair<std::string, std::string>, int>;

TCounts WrittenCounts(const TDXFObject& drawing) {
  TCounts counts;
  for (const TLayer& layer : drawing.Layers) {
    const auto add = [&](const char* kind, std::size_t n) {
      if (n > 0) counts[{layer.LayerName, kind}] += static_cast<int>(n);
    };
    add("POLYLINE", layer.Splines.size());
    add("CIRCLE", layer.DXFPoints.size());
    add("TEXT", layer.TextLabels.size());
    add("LINE", layer.AcLines.size());
  }
  return counts;
}

TCounts ReadCounts(const EzdxfDocument& doc) {
  TCounts counts;
  for (const EzdxfEntity& e : doc.entities) ++counts[{e.layer, e.kind}];
  return counts;
}

std::vector<const EzdxfEntity*> EntitiesOn(const EzdxfDocument& doc, const std::string& layer, const std::string& kind) {
  std::vector<const EzdxfEntity*> out;
  for (const EzdxfEntity& e : doc.entities)
    if (e.layer == layer && e.kind == kind) out.push_back(&e);
  return out;
}

// What every file the program writes must be to a CAD reader: release 12, nothing for the
// auditor to find or mend, every layer of the drawing in the layer table and its entities there.
void ExpectAcceptedWithItsLayers(const EzdxfDocument& doc, const TDXFObject& drawing) {
  EXPECT_EQ(doc.version, "AC1009");
  EXPECT_TRUE(doc.errors.empty()) << testing::PrintToString(doc.errors);
  EXPECT_TRUE(doc.fixes.empty()) << testing::PrintToString(doc.fixes);
  for (const TLayer& layer : drawing.Layers)
    EXPECT_NE(std::find(doc.layers.begin(), doc.layers.end(), layer.LayerName), doc.layers.end()) << layer.LayerName;
  EXPECT_EQ(ReadCounts(doc), WrittenCounts(drawing));
}

// Each outline of the drawing's Buildings layer comes out as a closed plan polyline standing from
// its elevation by its height, through the same corners.
void ExpectStandingOutlines(const EzdxfDocument& doc, const TDXFObject& drawing) {
  const TLayer* buildings = dxftest::LayerNamed(drawing, "Buildings");
  ASSERT_NE(buildings, nullptr);
  const std::vector<const EzdxfEntity*> read = EntitiesOn(doc, "Buildings", "POLYLINE");
  ASSERT_EQ(read.size(), buildings->Splines.size());
  for (std::size_t k = 0; k < read.size(); ++k) {
    const TSpline& written = buildings->Splines[k];
    const EzdxfEntity& outline = *read[k];
    SCOPED_TRACE("outline " + std::to_string(k));
    EXPECT_TRUE(outline.closed);
    EXPECT_FALSE(outline.is3d);
    EXPECT_GT(written.Height, 0);
    EXPECT_NEAR(outline.elevation, written.Elevation, 1e-9);
    EXPECT_NEAR(outline.thickness, written.Height, 1e-9);
    ASSERT_EQ(outline.points.size(), written.XY.size());
    for (std::size_t v = 0; v < written.XY.size(); ++v) {
      EXPECT_NEAR(outline.points[v][0], written.XY[v].x, 1e-9);
      EXPECT_NEAR(outline.points[v][1], written.XY[v].y, 1e-9);
    }
  }
}

class DXFWithEzdxf : public testsupport::ReferenceDatabaseTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Connect(CopyShipped()));
    ASSERT_TRUE(InitNoiseTables());
  }

  // The sample project with its field, as the program opens it.
  static std::unique_ptr<TWorld> ReadSample() { return testsupport::OpenDistrictSample(); }

  EzdxfDocument Written(TDXFObject& drawing, const std::string& name, const fs::path& picture = {}) {
    const fs::path file = dir / name;
    EXPECT_TRUE(drawing.WriteDXF(file.string()));
    return testsupport::ReadDxfWithEzdxf(file, picture);
  }

  testsupport::ReferenceListsGuard lists;
  dxftest::TUserScope user;
  testsupport::TempDir dir;
};

TEST_F(DXFWithEzdxf, TheExportedSampleIsAcceptedWithItsLayersAndStandingBuildings) {
  const std::unique_ptr<TWorld> world = ReadSample();
  TDXFObject drawing;
  FillProjectDrawing(drawing, *world, true);
  ASSERT_FALSE(dxftest::LayerNamed(drawing, "Buildings")->Splines.empty());
  ASSERT_NE(dxftest::LayerNamed(drawing, "Microfs"), nullptr);
  ASSERT_NE(dxftest::LayerNamed(drawing, "Sounds"), nullptr);

  const fs::path pictures = testsupport::BinaryDir() / "exchange";
  fs::create_directories(pictures);
  const EzdxfDocument doc = Written(drawing, "sample.dxf", pictures / "sample-export.png");
  ExpectAcceptedWithItsLayers(doc, drawing);
  ExpectStandingOutlines(doc, drawing);
  EXPECT_GT(doc.inked, 1000) << "the drawing add-on draws the buildings";
}

TEST_F(DXFWithEzdxf, TheIsolinesAndTheInsolationDiagramsAreAccepted) {
  const std::unique_ptr<TWorld> world = ReadSample();
  ASSERT_FALSE(world->DeloneList.empty());
  for (const bool layerPerLevel : {false, true}) {
    TDXFObject isolines;
    isolines.BoundBox = world->BoundBox;
    isolines.MakeDeloneLayer(world->DeloneList.front().get(), layerPerLevel);
    ASSERT_FALSE(isolines.Layers.empty());
    SCOPED_TRACE(layerPerLevel ? "a layer per level" : "one layer");
    ExpectAcceptedWithItsLayers(Written(isolines, layerPerLevel ? "levels.dxf" : "isolines.dxf"), isolines);
  }

  // A small project with an insolation diagram of one sunlit run: its rays and their labels.
  dxftest::ExportedProject project;
  ASSERT_FALSE(dxftest::LayerNamed(project.drawing, "Insolation")->AcLines.empty());
  const EzdxfDocument doc = Written(project.drawing, "diagrams.dxf");
  ExpectAcceptedWithItsLayers(doc, project.drawing);
  ExpectStandingOutlines(doc, project.drawing);
}

// The sample exported with the names of its points and sources shown: as ezdxf reads the file,
// every label stands at the height of what it names (a point's label at its circle, not on the
// ground), and every source is named, line and area sources too: a line source halfway along,
// an area source at the centre of its box, where the scene shows it.
TEST_F(DXFWithEzdxf, LabelsStandAtTheHeightOfWhatTheyNameAndEverySourceIsNamed) {
  const std::unique_ptr<TWorld> world = ReadSample();
  TSoundCommander& commander = *world->SoundCommander;
  commander.ShowMicNames = true;
  commander.ShowSndNames = true;
  TDXFObject drawing;
  FillProjectDrawing(drawing, *world, false);
  const EzdxfDocument doc = Written(drawing, "named.dxf");
  ExpectAcceptedWithItsLayers(doc, drawing);

  const auto circles = EntitiesOn(doc, "Microfs", "CIRCLE");
  const auto labels = EntitiesOn(doc, "Microfs", "TEXT");
  ASSERT_EQ(labels.size(), circles.size());
  ASSERT_FALSE(labels.empty());
  for (std::size_t k = 0; k < labels.size(); ++k) {
    EXPECT_EQ(labels[k]->points[0], circles[k]->points[0]) << labels[k]->text;
    EXPECT_GT(labels[k]->points[0][2], 0) << "the sample's points stand above the ground";
  }

  const auto named = EntitiesOn(doc, "Sounds", "TEXT");
  std::map<std::string, std::array<double, 3>> at;
  for (const EzdxfEntity* e : named) at[e->text] = e->points[0];
  int lines = 0;
  int areas = 0;
  for (const auto& snd : commander.Sounds) {
    if (!snd->Visible || snd->isComplexSound) continue;
    SCOPED_TRACE(snd->Name);
    ASSERT_TRUE(at.contains(snd->Name)) << "every source is named";
    const std::array<double, 3> p = at[snd->Name];
    if (snd->GeomTip == kSoundPoint) {
      const TXYZ v = snd->PointGeometry()->pnt;
      EXPECT_EQ(p, (std::array<double, 3>{v.x, v.y, v.z}));
    } else if (snd->GeomTip == kSoundLine) {
      ++lines;
      // Halfway along: as far from the first vertex along the line as from the last.
      TAXYZ vertices;
      for (const TMyVertex* v : snd->LineGeometry()->Verts) vertices.push_back(v->pnt);
      double before = 0;
      double total = 0;
      bool reached = false;
      for (std::size_t k = 1; k < vertices.size(); ++k) {
        const double length = Distance3D(vertices[k - 1], vertices[k]);
        total += length;
        const TXYZ q = MakeXYZ(p[0], p[1], p[2]);
        if (!reached &&
            std::abs(Distance3D(vertices[k - 1], q) + Distance3D(q, vertices[k]) - length) < 1e-6) {
          before += Distance3D(vertices[k - 1], q);
          reached = true;
        } else if (!reached) {
          before += length;
        }
      }
      EXPECT_TRUE(reached) << "on the line";
      EXPECT_NEAR(before, total / 2, 1e-6);
    } else if (snd->GeomTip == kSoundArea) {
      ++areas;
      const TXYZ c = snd->AreaGeometry()->BoundCentr;
      EXPECT_EQ(p, (std::array<double, 3>{c.x, c.y, c.z}));
    }
  }
  EXPECT_GT(lines, 0) << "the sample has line sources";
  EXPECT_GT(areas, 0) << "the sample has area sources";
}

// The area of a ring in plan, by the shoelace formula (signed: anticlockwise positive).
double PlanArea(const std::vector<std::array<double, 3>>& ring) {
  double twice = 0;
  for (std::size_t k = 0; k < ring.size(); ++k) {
    const auto& a = ring[k];
    const auto& b = ring[(k + 1) % ring.size()];
    twice += a[0] * b[1] - b[0] * a[1];
  }
  return twice / 2;
}

TAXYZ PointsOf(const EzdxfEntity& e) {
  TAXYZ points;
  for (const auto& p : e.points) points.push_back(MakeXYZ(p[0], p[1], p[2]));
  return points;
}

// Every closed polyline of the file, as ezdxf reads it, is a simple ring: no edge crosses or
// touches another. The closed outlines of the area sources enclose the plan area of their
// surface's triangles.
void ExpectSimpleClosedOutlines(const EzdxfDocument& doc, const TWorld& world) {
  int closed = 0;
  for (const EzdxfEntity& e : doc.entities) {
    if ((e.kind != "POLYLINE" && e.kind != "LWPOLYLINE") || !e.closed) continue;
    ++closed;
    SCOPED_TRACE(e.layer + " outline " + std::to_string(closed));
    EXPECT_TRUE(testsupport::SimpleRingInPlan(PointsOf(e), 1e-6));
  }
  EXPECT_GT(closed, 0);
  const auto outlines = EntitiesOn(doc, "Sounds", "POLYLINE");
  std::size_t k = 0;
  for (const auto& snd : world.SoundCommander->Sounds) {
    if (!snd->Visible || snd->isComplexSound || snd->GeomTip == kSoundPoint) continue;
    ASSERT_LT(k, outlines.size());
    const EzdxfEntity& outline = *outlines[k++];
    if (snd->GeomTip != kSoundArea) continue;
    SCOPED_TRACE(snd->Name);
    EXPECT_TRUE(outline.closed);
    // The plan area of the surface's triangles.
    double surface = 0;
    for (const auto& face : snd->AreaGeometry()->Faces) {
      const TXYZ& a = face->Nodes[0].v->pnt;
      const TXYZ& b = face->Nodes[1].v->pnt;
      const TXYZ& c = face->Nodes[2].v->pnt;
      surface += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    EXPECT_NEAR(std::abs(PlanArea(outline.points)), surface, 1e-6) << "the outline encloses the source's surface";
  }
}

// The sample's car park is a rectangle in the scene and on the sheet: in the exported file it is
// that rectangle, not a ring through the corners of its triangles in their order. So is every
// closed outline of the sample, and of a new project with a U-shaped area source beside an
// L-shaped building.
TEST_F(DXFWithEzdxf, EveryClosedOutlineIsTheSimpleRingTheSceneDraws) {
  {
    const std::unique_ptr<TWorld> world = ReadSample();
    TDXFObject drawing;
    FillProjectDrawing(drawing, *world, false);
    const EzdxfDocument doc = Written(drawing, "sample-rings.dxf");
    SCOPED_TRACE("the sample");
    ExpectSimpleClosedOutlines(doc, *world);
    bool carPark = false;
    for (const auto& snd : world->SoundCommander->Sounds) carPark = carPark || snd->Name == "Автостоянка";
    EXPECT_TRUE(carPark);
  }
  TWorld world;
  const TAXYZ u = {MakeXYZ(0, 0, 0),   MakeXYZ(60, 0, 0),  MakeXYZ(60, 40, 0), MakeXYZ(45, 40, 0),
                   MakeXYZ(45, 15, 0), MakeXYZ(15, 15, 0), MakeXYZ(15, 40, 0), MakeXYZ(0, 40, 0)};
  TPolygonBody* area = world.AddPolygonBody(u, kPolygonSoundSurface, MakeXYZ(0, 0, 1));
  ASSERT_NE(area, nullptr);
  world.SoundCommander->Sounds.push_back(std::make_unique<TSoundObj>(&world));
  TSoundObj& snd = *world.SoundCommander->Sounds.back();
  snd.Name = "Площадка П";
  snd.Visible = true;
  snd.GeomTip = kSoundArea;
  snd.Geometry = area;
  const TAXYZ l = {MakeXYZ(100, 0, 0),  MakeXYZ(140, 0, 0),  MakeXYZ(140, 10, 0),
                   MakeXYZ(110, 10, 0), MakeXYZ(110, 40, 0), MakeXYZ(100, 40, 0)};
  TBody* house = world.AddSimpleHouse(0, 9, 90, l, "Дом Г");
  ASSERT_NE(house, nullptr);
  house->Visible = true;
  TDXFObject drawing;
  FillProjectDrawing(drawing, world, false);
  ASSERT_EQ(dxftest::LayerNamed(drawing, "Buildings")->Splines.size(), 1U);
  const EzdxfDocument doc = Written(drawing, "new-rings.dxf");
  SCOPED_TRACE("a new project");
  ExpectAcceptedWithItsLayers(doc, drawing);
  ExpectSimpleClosedOutlines(doc, world);
  EXPECT_NEAR(std::abs(PlanArea(EntitiesOn(doc, "Buildings", "POLYLINE").at(0)->points)), 40 * 10 + 10 * 30, 1e-6);
}

// The sample's isolines exported a layer per level: each level's layer and its lines take the
// colour the field's legend shows at the level's value (the nearest colour index), so the levels
// differ in a CAD program as they do on the map.
TEST_F(DXFWithEzdxf, EachIsolineLevelTakesTheLegendsColour) {
  std::vector<platform::TColorSheme> schemes;
  int current = 0;
  ASSERT_TRUE(platform::LoadColorShemas(SQLiteDM->Connection(), schemes, current));
  auto shell = std::make_unique<platform::FakeShellServices>();
  shell->Schemes() = schemes;
  const platform::ScopedShellServices scope(std::move(shell));
  const std::unique_ptr<TWorld> world = ReadSample();
  TDelone& field = *world->DeloneList.front();
  TDXFObject drawing;
  drawing.BoundBox = world->BoundBox;
  drawing.MakeDeloneLayer(&field, true);
  const EzdxfDocument doc = Written(drawing, "levels.dxf");
  ExpectAcceptedWithItsLayers(doc, drawing);
  std::set<int> colours;
  for (const TIsoline& level : field.Isolines) {
    if (!level.visible || level.Lines.empty()) continue;
    const TColor legend = ColorByValue(level.val, field.ColorShemeIDX);
    const int aci = drawing.NearestACI(legend);
    for (const TLayer& layer : drawing.Layers) {
      if (!layer.LayerName.ends_with("_value_" + FormatFloat("0", level.val))) continue;
      SCOPED_TRACE(layer.LayerName);
      EXPECT_EQ(doc.layerColors.at(layer.LayerName), aci);
      for (const EzdxfEntity* e : EntitiesOn(doc, layer.LayerName, "POLYLINE")) EXPECT_EQ(e->color, aci);
      // The colour ezdxf shows is near the legend's.
      const std::array<int, 3> shown = doc.rgb.at(aci);
      const int rgb[] = {static_cast<int>(legend & 0xFF), static_cast<int>((legend >> 8) & 0xFF),
                         static_cast<int>((legend >> 16) & 0xFF)};
      for (int c = 0; c < 3; ++c) EXPECT_LE(std::abs(shown[c] - rgb[c]), 64) << "channel " << c;
      colours.insert(aci);
    }
  }
  EXPECT_GE(colours.size(), 3U) << "the levels differ in colour";
}

// The corners of a text box in plan.
TAXYZ PlanBoxOf(const EzdxfEntity& text) {
  TAXYZ box;
  for (const auto& p : text.box) box.push_back(MakeXYZ(p[0], p[1], 0));
  if (box.size() > 1 && box.front() == box.back()) box.pop_back();
  return box;
}

// The sample's map exported as a person exports it, one layer and a layer per level, and read by
// ezdxf: every isoline label reads from left to right (its rotation within (-90, 90]), the boxes
// ezdxf measures for the labels in its font overlap none other, and every box lies within the
// drawing's frame, the extents of its header. Most pieces keep their label: one is left out only
// where no place along its line is free.
TEST_F(DXFWithEzdxf, TheSampleMapsIsolineLabelsReadUprightApartAndWithinTheFrame) {
  for (const bool layerPerLevel : {false, true}) {
    SCOPED_TRACE(layerPerLevel ? "a layer per level" : "one layer");
    const std::unique_ptr<TWorld> world = ReadSample();
    TDXFObject drawing;
    FillProjectDrawing(drawing, *world, layerPerLevel);
    std::size_t labelled = 0;
    for (const TIsoline& level : world->DeloneList.front()->Isolines)
      for (const TSingleIsoline& piece : level.Lines)
        if (level.visible && piece.visible && piece.XY.size() > 10) ++labelled;
    const EzdxfDocument doc = Written(drawing, layerPerLevel ? "labels-levels.dxf" : "labels.dxf");
    ExpectAcceptedWithItsLayers(doc, drawing);
    std::vector<const EzdxfEntity*> labels;
    for (const EzdxfEntity& e : doc.entities)
      if (e.kind == "TEXT" && e.layer.starts_with("Isolines_")) labels.push_back(&e);
    ASSERT_GE(labelled, 20U) << "the sample's map has its isolines";
    EXPECT_GE(labels.size() * 4, labelled * 3) << labels.size() << " of " << labelled << " pieces labelled";
    const auto& frame = doc.extents;
    for (std::size_t k = 0; k < labels.size(); ++k) {
      const EzdxfEntity& label = *labels[k];
      SCOPED_TRACE("label " + label.text + " at " + std::to_string(label.points[0][0]) + ", " +
                   std::to_string(label.points[0][1]));
      EXPECT_GT(label.rotation, -90);
      EXPECT_LE(label.rotation, 90);
      const TAXYZ box = PlanBoxOf(label);
      ASSERT_EQ(box.size(), 4U);
      for (const TXYZ& corner : box) {
        EXPECT_GE(corner.x, frame[0][0]);
        EXPECT_GE(corner.y, frame[0][1]);
        EXPECT_LE(corner.x, frame[1][0]);
        EXPECT_LE(corner.y, frame[1][1]);
      }
      for (std::size_t j = 0; j < k; ++j)
        EXPECT_FALSE(testsupport::ConvexOverlapInPlan(box, PlanBoxOf(*labels[j])))
            << "overlaps label " << labels[j]->text << " at " << labels[j]->points[0][0] << ", "
            << labels[j]->points[0][1];
    }
  }
}

}  // namespace
