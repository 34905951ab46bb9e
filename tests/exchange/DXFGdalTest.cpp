// The program's DXF files against GDAL's DXF driver: GDAL reads what the program writes, and the
// program reads what GDAL writes.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "DXFExportedProject.h"
#include "DXFTestSupport.h"
#include "core/Delone.h"
#include "exchange/DXFObject.h"
#include "factors/InsolationLib.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "platform/ScriptedUserInteraction.h"
#include "platform/UserInteraction.h"
#include "support/GdalDxf.h"
#include "support/TestPaths.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/BodyFixtures.h"

namespace {

using dxftest::ExportedProject;
using testsupport::GdalDxfFeature;

// Matches the whole text and returns the first such feature, or null when there is none. The
// pointer leads into the caller's vector, so the vector must outlive it and stay unchanged while
// it is in use.
const GdalDxfFeature* FeatureWithText(const std::vector<GdalDxfFeature>& features, const std::string& text) {
  const auto it = std::find_if(features.begin(), features.end(), [&](const GdalDxfFeature& f) { return f.text == text; });
  return it == features.end() ? nullptr : &*it;
}

// Writes the small project to a temporary file and checks what GDAL's driver makes of it, so a
// mistake that the program's own writer and reader share would still show here.
TEST(DXFWithGdal, GdalReadsTheLayersGeometryAndCyrillicTextsWeWrite) {
  ExportedProject project;
  const testsupport::TempDir dir;
  // Stays in place until the test ends, so a question or message raised through the user
  // interaction service while writing meets the scripted one.
  platform::ScopedUserInteraction user(std::make_unique<platform::ScriptedUserInteraction>());
  ASSERT_TRUE(project.drawing.WriteDXF((dir / "project.dxf").string()));
  const std::vector<GdalDxfFeature> features = testsupport::ReadDxfWithGdal(dir / "project.dxf");

  std::set<std::string> layers;
  for (const GdalDxfFeature& f : features) layers.insert(f.layer);
  // The layers are gathered from the features, so a layer appears only if GDAL found at least one
  // entity on it. Comparing whole sets makes an extra layer fail as well as a lost one.
  EXPECT_EQ(layers, (std::set<std::string>{"Buildings", "Microfs", "Isolines_3", "Insolation"}));

  const auto building = std::find_if(features.begin(), features.end(),
                                     [](const GdalDxfFeature& f) { return f.layer == "Buildings"; });
  ASSERT_NE(building, features.end());
  // Four corners and the first one repeated at the end: GDAL gives the closed outline as 5 points.
  ASSERT_EQ(building->points.size(), 5U) << building->geometry;
  EXPECT_EQ(building->points.front(), building->points.back()) << "closed";
  for (const auto& p : building->points) EXPECT_EQ(p[2], 2) << "the outline's height is kept";
  // The set drops the repeated corner and the order, so the 5 points become 4 corners and the
  // check holds whichever corner the ring starts from and whichever way it runs.
  const std::set<std::array<double, 3>> corners(building->points.begin(), building->points.end());
  EXPECT_EQ(corners, (std::set<std::array<double, 3>>{{0, 0, 2}, {10, 0, 2}, {10, 5, 2}, {0, 5, 2}}));

  // Whole strings are compared, so the Cyrillic letters and the number sign must survive both the
  // writer's encoding and GDAL's decoding.
  for (const char* text : {"Точка №1 (54.3)", "Школа (54.3)", "Окно 1", "55"}) {
    const GdalDxfFeature* label = FeatureWithText(features, text);
    ASSERT_NE(label, nullptr) << text;
    EXPECT_EQ(label->geometry, "POINT");
  }
  // Not null here: the loop above has already looked up the same text, and its assertion ends the
  // test when it is missing.
  const GdalDxfFeature* school = FeatureWithText(features, "Школа (54.3)");
  EXPECT_EQ(school->points.at(0)[0], 20);
  EXPECT_EQ(school->points.at(0)[1], 30);
}

// Writes the project, reads the file into a fresh drawing and compares the two layer by layer,
// entity by entity. Everything is matched by position, so the reader must keep the order of the
// layers and of the entities within them.
TEST(DXFWithGdal, WeReadBackTheEntitiesWeWrite) {
  ExportedProject project;
  const testsupport::TempDir dir;
  platform::ScopedUserInteraction user(std::make_unique<platform::ScriptedUserInteraction>());
  ASSERT_TRUE(project.drawing.WriteDXF((dir / "project.dxf").string()));
  TDXFObject back;
  ASSERT_TRUE(back.ReadFileUCase((dir / "project.dxf").string()));
  // The sizes are asserted, not just expected, because the loops index both sides with one counter
  // and would run past the end of a shorter one. The same holds for the sizes inside the loop.
  ASSERT_EQ(back.Layers.size(), project.drawing.Layers.size());
  for (std::size_t k = 0; k < back.Layers.size(); ++k) {
    const TLayer& was = project.drawing.Layers[k];
    const TLayer& is = back.Layers[k];
    SCOPED_TRACE(was.LayerName);
    EXPECT_EQ(is.LayerName, was.LayerName);
    ASSERT_EQ(is.Splines.size(), was.Splines.size());
    for (std::size_t s = 0; s < was.Splines.size(); ++s) {
      EXPECT_EQ(is.Splines[s].Closed, was.Splines[s].Closed);
      EXPECT_EQ(is.Splines[s].Color, was.Splines[s].Color);
      EXPECT_EQ(is.Splines[s].XY, was.Splines[s].XY);
    }
    ASSERT_EQ(is.TextLabels.size(), was.TextLabels.size());
    for (std::size_t t = 0; t < was.TextLabels.size(); ++t) {
      EXPECT_EQ(is.TextLabels[t].Text, was.TextLabels[t].Text);
      EXPECT_NEAR(is.TextLabels[t].p.x, was.TextLabels[t].p.x, 1e-9);
      EXPECT_NEAR(is.TextLabels[t].p.y, was.TextLabels[t].p.y, 1e-9);
      EXPECT_NEAR(is.TextLabels[t].Angle, was.TextLabels[t].Angle, 1e-9);
    }
    // Points change their kind on the way: what was in DXFPoints comes back in Circles, with the
    // point's Thickness as the radius.
    ASSERT_EQ(is.Circles.size(), was.DXFPoints.size()) << "points are written as circles";
    for (std::size_t c = 0; c < was.DXFPoints.size(); ++c) EXPECT_EQ(is.Circles[c].Radius, was.DXFPoints[c].Thickness);
    ASSERT_EQ(is.AcLines.size(), was.AcLines.size());
    for (std::size_t l = 0; l < was.AcLines.size(); ++l) {
      // The written line keeps its end in X2 and Y2, while the reader fills p2, so the comparison
      // goes across two sets of fields. Only the end is compared, not the start.
      EXPECT_NEAR(is.AcLines[l].p2.x, was.AcLines[l].X2, 1e-9);
      EXPECT_NEAR(is.AcLines[l].p2.y, was.AcLines[l].Y2, 1e-9);
    }
  }
}

// The opposite direction: GDAL writes four features given as geometry text, layer and style, and
// the program's reader must sort them into layers as open lines, a closed ring and a label.
TEST(DXFWithGdal, AFileGdalWritesReadsBackToItsGeometryAndTexts) {
  const testsupport::TempDir dir;
  // The label becomes a multi-line text with its blank as "\~".
  testsupport::WriteDxfWithGdal(dir / "gdal.dxf", {{"LINESTRING (0 0,10 0,10 5)", "Walls", ""},
                                                   {"LINESTRING Z (0 0 1,5 5 2,9 1 3)", "Walls3D", ""},
                                                   {"POLYGON ((0 0,4 0,4 3,0 0))", "Parcels", ""},
                                                   {"POINT (2 3)", "Labels", "LABEL(t:\"Walls 12'30\")"}});
  TDXFObject d;
  ASSERT_TRUE(d.ReadFileUCase((dir / "gdal.dxf").string()));

  const TLayer* walls = dxftest::LayerNamed(d, "Walls");
  ASSERT_NE(walls, nullptr);
  ASSERT_EQ(walls->Splines.size(), 1U);
  EXPECT_FALSE(walls->Splines[0].Closed);
  // The source line has no heights, so its vertices must come back with z 0.
  EXPECT_EQ(walls->Splines[0].XY, (TAXYZ{MakeXYZ(0, 0, 0), MakeXYZ(10, 0, 0), MakeXYZ(10, 5, 0)}));

  const TLayer* walls3D = dxftest::LayerNamed(d, "Walls3D");
  ASSERT_NE(walls3D, nullptr);
  ASSERT_EQ(walls3D->Splines.size(), 1U);
  EXPECT_FALSE(walls3D->Splines[0].Closed);
  // Here each vertex has a height of its own, 1, 2 and 3, which must not be flattened to one
  // elevation for the whole line.
  EXPECT_EQ(walls3D->Splines[0].XY, (TAXYZ{MakeXYZ(0, 0, 1), MakeXYZ(5, 5, 2), MakeXYZ(9, 1, 3)}));

  const TLayer* parcels = dxftest::LayerNamed(d, "Parcels");
  ASSERT_NE(parcels, nullptr);
  ASSERT_EQ(parcels->Splines.size(), 1U);
  const TSpline& ring = parcels->Splines[0];
  EXPECT_TRUE(ring.Closed);
  // The source ring has four points, the last repeating the first. Only the first three are
  // compared, so the test accepts a reader that keeps the closing point and one that leaves it to
  // the Closed flag.
  ASSERT_GE(ring.XY.size(), 3U);
  EXPECT_EQ(TAXYZ(ring.XY.begin(), ring.XY.begin() + 3), (TAXYZ{MakeXYZ(0, 0, 0), MakeXYZ(4, 0, 0), MakeXYZ(4, 3, 0)}));

  const TLayer* labels = dxftest::LayerNamed(d, "Labels");
  ASSERT_NE(labels, nullptr);
  ASSERT_EQ(labels->TextLabels.size(), 1U);
  // The multi-line text must land among the ordinary labels, with its coded blank turned back into
  // a plain space and the apostrophe intact.
  EXPECT_EQ(labels->TextLabels[0].Text, "Walls 12'30");
  EXPECT_EQ(labels->TextLabels[0].p, MakeXYZ(2, 3, 0));
}

}  // namespace
