#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "DXFTestSupport.h"
#include "core/Delone.h"
#include "exchange/DXFObject.h"
#include "factors/InsolationLib.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/BodyFixtures.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"

namespace {

using dxftest::Rgb;
constexpr TColor kRed = 255;
constexpr TColor kGreen = 32768;

// A drawing with a small colour table: 1 red, 2 green, 3 blue.
TDXFObject ExportDrawing() {
  TDXFObject d;
  d.DXFColors = {Rgb(0, 0, 0), Rgb(255, 0, 0), Rgb(0, 128, 0), Rgb(0, 0, 255)};
  return d;
}

std::vector<std::string> LayerNames(const TDXFObject& d) {
  std::vector<std::string> names;
  for (const TLayer& layer : d.Layers) names.push_back(layer.LayerName);
  return names;
}

void ExpectPoint(const TXYZ& p, double x, double y, double z) {
  EXPECT_NEAR(p.x, x, 1e-9);
  EXPECT_NEAR(p.y, y, 1e-9);
  EXPECT_NEAR(p.z, z, 1e-9);
}

TEST(DXFExportLayers, VisibleBuildingsBecomeClosedOutlinesOfTheirFaceColourAndWallWidth) {
  std::vector<std::unique_ptr<TBody>> bodies;
  bodies.push_back(bodytest::MakeBuilding(0, 0, 10, 5, 2, 9));
  bodies.push_back(bodytest::MakeBuilding(20, 0, 30, 5, 0, 9));
  bodies.push_back(bodytest::MakeReliefGrid(2, 2, 50, bodytest::Flat));
  bodies[0]->Visible = true;
  bodies[0]->FaceColor = kRed;
  bodies[0]->GlobalWallProps.Width = 0.4;
  bodies[1]->Visible = false;
  bodies[2]->Visible = true;
  TDXFObject d = ExportDrawing();
  d.MakeBuildingsLayer(bodies);
  ASSERT_EQ(LayerNames(d), std::vector<std::string>{"Buildings"});
  const TLayer& layer = d.Layers[0];
  ASSERT_EQ(layer.Splines.size(), 1U) << "the hidden building and the relief are left out";
  const TSpline& s = layer.Splines[0];
  EXPECT_TRUE(s.Closed);
  EXPECT_EQ(s.Color, 1);
  EXPECT_EQ(s.Thickness, 0.4);
  ASSERT_EQ(s.XY.size(), 5U);
  EXPECT_EQ(s.XY.front(), s.XY.back()) << "the first corner again at the end";
  for (const TXYZ& corner : {MakeXYZ(0, 0, 2), MakeXYZ(10, 0, 2), MakeXYZ(10, 5, 2), MakeXYZ(0, 5, 2)})
    EXPECT_NE(std::find(s.XY.begin(), s.XY.end(), corner), s.XY.end());
  EXPECT_EQ(s.Elevation, 2) << "the outline stands on the building's base";
  EXPECT_EQ(s.Height, 9) << "and rises by the building's height";
  EXPECT_EQ(layer.SplinesCount, 0) << "the builders leave the counts";
  EXPECT_FALSE(layer.Visible);

  const std::vector<std::string> e = [&] {
    std::vector<std::string> lines;
    const std::string text = d.DXFText();
    for (std::size_t from = 0, end; (end = text.find("\r\n", from)) != std::string::npos; from = end + 2)
      lines.push_back(text.substr(from, end - from));
    return lines;
  }();
  EXPECT_EQ(std::count(e.begin(), e.end(), "VERTEX"), 5);
  EXPECT_EQ(std::count(e.begin(), e.end(), "SEQEND"), 1);
  const auto polyline = std::find(e.begin(), e.end(), "POLYLINE");
  ASSERT_NE(polyline, e.end());
  // A closed plan polyline at the base's elevation, extruded by the height.
  EXPECT_EQ(std::vector<std::string>(polyline + 5, polyline + 18),
            (std::vector<std::string>{" 66", "1", " 10", "0", " 20", "0", " 30", "2", " 39", "9", " 70", "1", "  0"}));

  TDXFObject none = ExportDrawing();
  none.MakeBuildingsLayer({});
  EXPECT_TRUE(none.Layers.empty()) << "an empty list adds no layer";
}

// A horizontal field placed at (100, 200, 3) with isolines made by hand (a step of 0 keeps them
// when the builder rebuilds the isolines).
struct HandMadeField {
  HandMadeField() {
    field.IsolinesStep = 0;
    field.Normal = MakeXYZ(0, 0, 1);
    field.Matrix3D = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {100, 200, 3, 1}}};
  }
  // A level with one piece of n points along a half circle, the curve running right to left.
  TIsoline& AddLevel(double val, std::size_t points, bool visible = true) {
    TIsoline& level = field.Isolines.emplace_back();
    level.val = val;
    level.color = kGreen;
    level.visible = visible;
    TSingleIsoline& piece = level.Lines.emplace_back();
    for (std::size_t k = 0; k < points; ++k) piece.XY.push_back(MakeXYZ(-static_cast<double>(k), 0.5 * k, 0));
    return level;
  }
  TDelone field;
};

TEST(DXFExportLayers, IsolinePiecesOfMoreThanTenPointsGetALabelAboveTheirMiddle) {
  HandMadeField f;
  f.field.IsolinesTextHeight = 0;
  f.AddLevel(45, 10);
  TIsoline& labelled = f.AddLevel(50, 11);
  labelled.Lines[0].closed = true;
  labelled.Lines.emplace_back().visible = false;
  TDXFObject d = ExportDrawing();
  d.MakeDeloneLayer(&f.field, false);
  ASSERT_EQ(LayerNames(d), std::vector<std::string>{"Isolines_1"});
  const TLayer& layer = d.Layers[0];
  ASSERT_EQ(layer.Splines.size(), 2U) << "the hidden piece is left out";
  EXPECT_EQ(layer.Splines[0].Color, 2);
  EXPECT_FALSE(layer.Splines[0].Closed);
  EXPECT_TRUE(layer.Splines[1].Closed);
  ASSERT_EQ(layer.Splines[1].XY.size(), 11U);
  ExpectPoint(layer.Splines[1].XY[3], 97, 201.5, 3);
  ASSERT_EQ(layer.TextLabels.size(), 1U);
  const TTextLabel& label = layer.TextLabels[0];
  EXPECT_EQ(label.Text, "50");
  EXPECT_EQ(label.Color, 2);
  EXPECT_EQ(f.field.IsolinesTextHeight, 1) << "a field without a text height gets 1";
  EXPECT_EQ(label.DefHeight, 1);
  // From point 5 to point 6 the piece runs towards 153.43 degrees: the label reads along it from
  // left to right, at -26.57 degrees.
  EXPECT_NEAR(label.Angle, 153.434948822922 - 180, 1e-9);
  // It stands over point 5 (95, 202.5), lifted 0.1 off the field: the point lies under its
  // baseline, within the length of its two digits and less than a text height below.
  const double c = std::cos(label.Angle * std::numbers::pi / 180);
  const double s = std::sin(label.Angle * std::numbers::pi / 180);
  const double along = (95 - label.p.x) * c + (202.5 - label.p.y) * s;
  const double across = -(95 - label.p.x) * s + (202.5 - label.p.y) * c;
  EXPECT_GT(along, 0);
  EXPECT_LT(along, 2 * label.DefHeight);
  EXPECT_LT(across, 0);
  EXPECT_GT(across, -label.DefHeight);
  EXPECT_NEAR(label.p.z, 3.1, 1e-9);
}

TEST(DXFExportLayers, OneLayerPerVisibleLevelIsNamedByItsPositionAndWholeValue) {
  for (const bool oneValOneLayer : {true, false}) {
    SCOPED_TRACE(oneValOneLayer);
    HandMadeField f;
    f.AddLevel(45, 2);
    f.AddLevel(47, 2, false);
    f.AddLevel(50.4, 2);
    TDXFObject d = ExportDrawing();
    for (const char* name : {"Buildings", "Microfs", "Sounds"}) d.Layers.emplace_back().LayerName = name;
    d.MakeDeloneLayer(&f.field, oneValOneLayer);
    std::vector<std::string> expected = {"Buildings", "Microfs", "Sounds"};
    if (oneValOneLayer) {
      expected.insert(expected.end(), {"Isolines_4_value_45", "Isolines_5_value_50"});
    } else {
      expected.push_back("Isolines_4");
    }
    EXPECT_EQ(LayerNames(d), expected);
    EXPECT_EQ(d.Layers.back().Splines.size(), oneValOneLayer ? 1U : 2U);
  }
}

TEST(DXFExportLayers, IsolineLabelsShowTheDecimalsTheirLevelsNeed) {
  HandMadeField f;
  // Each level's piece 10 m beside the last, so that every label has room.
  double apart = 0;
  for (const double val : {0.0, 0.05, 45.0, 50.4, -3.5, 0.1234567}) {
    for (TXYZ& p : f.AddLevel(val, 12).Lines[0].XY) p.y += apart;
    apart += 10;
  }
  TDXFObject d = ExportDrawing();
  d.MakeDeloneLayer(&f.field, false);
  std::vector<std::string> texts;
  for (const TTextLabel& t : d.Layers[0].TextLabels) texts.push_back(t.Text);
  EXPECT_EQ(texts, (std::vector<std::string>{"0", "0.05", "45", "50.4", "-3.5", "0.123457"}));
}

TEST(DXFExportLayers, LabelsOfVerticalAndSlantedFieldsTurnAlongThePieceOrNot) {
  struct Case {
    TXYZ normal;
    double angle;
  };
  // The piece runs from point 7 to point 8 towards 153.43 degrees: along it on a vertical field,
  // read from left to right at -26.57 degrees; not turned on a slanted one.
  const double along = 153.434948822922 - 180;
  for (const Case& c : {Case{MakeXYZ(1, 0, 0), along}, Case{MakeXYZ(0, 0.6, 0.8), 0}}) {
    HandMadeField f;
    f.field.Normal = c.normal;
    f.field.is3D = true;
    f.AddLevel(10, 14);
    TDXFObject d = ExportDrawing();
    d.MakeDeloneLayer(&f.field, false);
    ASSERT_EQ(d.Layers[0].TextLabels.size(), 1U);
    EXPECT_NEAR(d.Layers[0].TextLabels[0].Angle, c.angle, 1e-9);
    // A draped field's points as stored.
    ExpectPoint(d.Layers[0].Splines[0].XY[7], -7, 3.5, 0);
    ExpectPoint(d.Layers[0].TextLabels[0].p, -7 + 0.1 * c.normal.x, 3.5 + 0.1 * c.normal.y, 0.1 * c.normal.z);
  }
  HandMadeField f;
  TIsoline& level = f.AddLevel(10, 11);
  for (TXYZ& p : level.Lines[0].XY) p.y = -p.y;
  TDXFObject d = ExportDrawing();
  d.MakeDeloneLayer(&f.field, false);
  EXPECT_NEAR(d.Layers[0].TextLabels[0].Angle, 26.565051177078, 1e-9) << "206.57 turned back by 180";
}

// Isolines crowded together: the labels of pieces running side by side 0.5 m apart would stand
// on one another over their middle points; each is moved along its line to the first free place,
// and a piece with no free place left is not labelled. A label that would cross the drawing's box
// moves inward along its line. Every label reads from left to right, whichever way its piece runs.
TEST(DXFExportLayers, CrowdedIsolineLabelsMoveAlongTheirLinesOrAreLeftOut) {
  const auto horizontalField = [](double textHeight) {
    auto field = std::make_unique<TDelone>();
    field->IsolinesStep = 0;
    field->IsolinesTextHeight = textHeight;
    field->Normal = MakeXYZ(0, 0, 1);
    field->Matrix3D = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    return field;
  };
  const auto addLevel = [](TDelone& field, double val, const TAXYZ& points) {
    TIsoline& level = field.Isolines.emplace_back();
    level.val = val;
    level.Lines.emplace_back().XY = points;
  };
  const auto drawingOf = [](TDelone& field) {
    TDXFObject d = ExportDrawing();
    d.BoundBox = {MakeXYZ(0, 0, 0), MakeXYZ(80, 60, 0)};
    d.MakeDeloneLayer(&field, false);
    return d;
  };
  const auto upright = [](const TTextLabel& label) {
    EXPECT_GT(label.Angle, -90) << label.Text;
    EXPECT_LE(label.Angle, 90) << label.Text;
  };

  // Six levels along x from 0 to 60, 0.5 m apart, every other one running right to left.
  const std::unique_ptr<TDelone> side = horizontalField(1);
  for (int k = 0; k < 6; ++k) {
    TAXYZ points;
    for (int x = 0; x <= 60; x += 2) points.push_back(MakeXYZ(k % 2 == 0 ? x : 60 - x, 10 + 0.5 * k, 0));
    addLevel(*side, 50 + 5 * k, points);
  }
  const TDXFObject moved = drawingOf(*side);
  const std::vector<TTextLabel>& labels = moved.Layers[0].TextLabels;
  ASSERT_EQ(labels.size(), 6U) << "every level finds room";
  for (const TTextLabel& label : labels) {
    upright(label);
    EXPECT_NEAR(label.Angle, 0, 1e-9);
  }
  // Two labels over lines nearer than a text's reach (a height and a third) stand apart by more
  // than the width of their two digits.
  int apart = 0;
  for (std::size_t j = 0; j < labels.size(); ++j)
    for (std::size_t k = 0; k < j; ++k)
      if (std::abs(labels[j].p.y - labels[k].p.y) < 1.35) {
        EXPECT_GE(std::abs(labels[j].p.x - labels[k].p.x), 1.8)
            << labels[j].Text << " and " << labels[k].Text;
        ++apart;
      }
  EXPECT_GE(apart, 5) << "the lines are crowded";

  // A piece of eleven points ending at the box's right edge, its points crowded at the end: the
  // label over its middle point would cross the edge and stands farther in.
  const std::unique_ptr<TDelone> edge = horizontalField(4);
  addLevel(*edge, 90,
           {MakeXYZ(60, 30, 0), MakeXYZ(76, 30, 0), MakeXYZ(77, 30, 0), MakeXYZ(78, 30, 0),
            MakeXYZ(78.5, 30, 0), MakeXYZ(79, 30, 0), MakeXYZ(79.2, 30, 0), MakeXYZ(79.4, 30, 0),
            MakeXYZ(79.6, 30, 0), MakeXYZ(79.8, 30, 0), MakeXYZ(80, 30, 0)});
  // And one running down the left edge: read upwards, standing left of its line, outside the box.
  TAXYZ down;
  for (int y = 50; y >= 40; --y) down.push_back(MakeXYZ(0.5, y, 0));
  addLevel(*edge, 95, down);
  const TDXFObject inward = drawingOf(*edge);
  ASSERT_EQ(inward.Layers[0].TextLabels.size(), 1U) << "no room left of the left edge";
  const TTextLabel& inside = inward.Layers[0].TextLabels[0];
  EXPECT_EQ(inside.Text, "90");
  upright(inside);
  EXPECT_GE(inside.p.x, 60);
  EXPECT_LE(inside.p.x + 2 * 0.9 * 4, 80) << "the text ends within the box";

  // Six pieces of eleven points 0.2 m apart: the labels of all six would stand one over another
  // at any one place, and the pieces leave room for five side by side.
  const std::unique_ptr<TDelone> tight = horizontalField(1);
  for (int k = 0; k < 6; ++k) {
    TAXYZ points;
    for (int x = 0; x <= 10; ++x) points.push_back(MakeXYZ(x, 10 + 0.2 * k, 0));
    addLevel(*tight, 50 + 5 * k, points);
  }
  const TDXFObject crowded = drawingOf(*tight);
  EXPECT_EQ(crowded.Layers[0].TextLabels.size(), 5U) << "no room for the sixth";
  EXPECT_EQ(crowded.Layers[0].Splines.size(), 6U) << "the lines stay";
}

TEST(DXFExportLayers, CalculationPointsBecomePointsWithTheirNamesAndShownValue) {
  TWorld world;
  TSoundCommander& commander = *world.SoundCommander;
  for (int k = 0; k < 3; ++k) {
    commander.Microfs.push_back(std::make_unique<TMicrofObj>(&world));
    TMicrofObj& m = *commander.Microfs.back();
    m.Visible = k != 1;
    m.Coord = MakeXYZ(k, 2 * k, 1.5);
    m.Name = "РТ " + std::to_string(k + 1);
    m.Lp.Day.La = 54.26;
    m.Lp.Day.MaxLa = 70;
    m.Lp.Day.Okt[1] = 61.04;
    m.Lp.Night.La = 44.44;
    m.Lp.Night.Okt[8] = 12.35;
  }
  struct Case {
    int index;
    std::string text;
  };
  for (const Case& c : {Case{0, "РТ 1 (54.3)"}, Case{1, "РТ 1 (70)"}, Case{3, "РТ 1 (61)"}, Case{11, "РТ 1 (44.4)"},
                        Case{21, "РТ 1 (12.4)"}, Case{22, "РТ 1"}, Case{-1, "РТ 1"}}) {
    commander.ValueIndexForShow = c.index;
    commander.ShowMicNames = true;
    commander.MicrofLabelHeight = 2.5;
    TDXFObject d = ExportDrawing();
    d.MakeMicrofsLayer(commander.Microfs, kGreen, 0.1);
    ASSERT_EQ(LayerNames(d), std::vector<std::string>{"Microfs"});
    const TLayer& layer = d.Layers[0];
    ASSERT_EQ(layer.DXFPoints.size(), 2U) << "the hidden point is left out";
    ExpectPoint(layer.DXFPoints[1].p, 2, 4, 1.5);
    EXPECT_EQ(layer.DXFPoints[1].Thickness, 0.1);
    EXPECT_EQ(layer.DXFPoints[1].Color, 2);
    ASSERT_EQ(layer.TextLabels.size(), 2U);
    EXPECT_EQ(layer.TextLabels[0].Text, c.text) << c.index;
    EXPECT_EQ(layer.TextLabels[1].DefHeight, 2.5);
    EXPECT_EQ(layer.TextLabels[1].p, layer.DXFPoints[1].p);
  }
  commander.ShowMicNames = false;
  TDXFObject d = ExportDrawing();
  d.MakeMicrofsLayer(commander.Microfs, kGreen, 0.1);
  EXPECT_TRUE(d.Layers[0].TextLabels.empty());
}

TEST(DXFExportLayers, SourcesBecomePointsAndOutlinesByTheirGeometry) {
  TWorld world;
  TSoundCommander& commander = *world.SoundCommander;
  commander.ShowSndNames = true;
  commander.SoundLabelHeight = 3;
  const auto add = [&](const std::string& name) -> TSoundObj& {
    commander.Sounds.push_back(std::make_unique<TSoundObj>(&world));
    TSoundObj& s = *commander.Sounds.back();
    s.Name = name;
    s.Visible = true;
    return s;
  };
  add("Вентилятор").SetPointGeometry(MakeXYZ(1, 2, 3));
  TSoundObj& road = add("Дорога");
  world.WPolyLineBodyes.push_back(std::make_unique<TPolyLineBody>());
  TPolyLineBody* axis = world.WPolyLineBodyes.back().get();
  for (const TXYZ& p : {MakeXYZ(0, 0, 0), MakeXYZ(10, 0, 0), MakeXYZ(10, 10, 1), MakeXYZ(20, 10, 1)}) axis->AddVertex(p, 1);
  road.GeomTip = kSoundLine;
  road.Geometry = axis;
  TSoundObj& area = add("Площадка");
  area.GeomTip = kSoundArea;
  area.Geometry = world.AddPolygonBody({MakeXYZ(0, 0, 0), MakeXYZ(5, 0, 0), MakeXYZ(5, 5, 0)}, kPolygonSoundSurface,
                                       MakeXYZ(0, 0, 1));
  ASSERT_NE(area.AreaGeometry(), nullptr);
  add("Скрытый").SetPointGeometry(MakeXYZ(9, 9, 9));
  commander.Sounds.back()->Visible = false;
  add("Составной").SetPointGeometry(MakeXYZ(8, 8, 8));
  commander.Sounds.back()->isComplexSound = true;

  TDXFObject d = ExportDrawing();
  d.MakeSoundsLayer(commander.Sounds, kRed, 0.1);
  ASSERT_EQ(LayerNames(d), std::vector<std::string>{"Sounds"});
  const TLayer& layer = d.Layers[0];
  ASSERT_EQ(layer.DXFPoints.size(), 1U);
  ExpectPoint(layer.DXFPoints[0].p, 1, 2, 3);
  EXPECT_EQ(layer.DXFPoints[0].Color, 1);
  EXPECT_EQ(layer.DXFPoints[0].Thickness, 0.1);
  // Every source shown is named: a point source at its point, a line source halfway along its
  // line, an area source at the centre of its box.
  ASSERT_EQ(layer.TextLabels.size(), 3U);
  const char* names[] = {"Вентилятор", "Дорога", "Площадка"};
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(layer.TextLabels[k].Text, names[k]);
    EXPECT_EQ(layer.TextLabels[k].DefHeight, 3);
    EXPECT_EQ(layer.TextLabels[k].Color, 1);
  }
  ExpectPoint(layer.TextLabels[0].p, 1, 2, 3);
  ExpectPoint(layer.TextLabels[1].p, 10, 5, 0.5);
  ExpectPoint(layer.TextLabels[2].p, 2.5, 2.5, 0);
  ASSERT_EQ(layer.Splines.size(), 2U);
  EXPECT_FALSE(layer.Splines[0].Closed);
  ASSERT_EQ(layer.Splines[0].XY.size(), 4U);
  ExpectPoint(layer.Splines[0].XY[2], 10, 10, 1);
  EXPECT_EQ(layer.Splines[0].Thickness, 0.1);
  // The area source's outline is its surface's border, closing at its first corner.
  EXPECT_TRUE(layer.Splines[1].Closed);
  EXPECT_EQ(layer.Splines[1].XY, world.WPolygonBodyes.front()->Perimeter);
  EXPECT_EQ(layer.Splines[1].XY.size(), 4U);
}

TEST(DXFExportLayers, InsolationDiagramsBecomeRaysWithTheirClockTimes) {
  TInsolationManager manager;
  manager.SetDecretHours(1);
  auto diagram = std::make_unique<TMeanSolarDiagramm>(MakeXYZ(10, 20, 5));
  manager.AssignPropsToDiagramm(*diagram);
  TMeanSolarDiagramm* d1 = manager.AddDiagramm(std::move(diagram));
  d1->Name = "Окно 1";
  d1->TextColor = kRed;
  d1->LineColor = kGreen;
  d1->LineWidth = 0.5;
  d1->TextHeight = 0.8;
  THiddenSector sunlit;
  sunlit.begIdx = 480;
  sunlit.endIdx = 960;
  d1->HiddenSectors = {sunlit};
  auto shaded = std::make_unique<TMeanSolarDiagramm>(MakeXYZ(0, 0, 0));
  manager.AssignPropsToDiagramm(*shaded);
  TMeanSolarDiagramm* d2 = manager.AddDiagramm(std::move(shaded));
  THiddenSector first = sunlit;
  first.endIdx = 600;
  THiddenSector hidden;
  hidden.isHidden = true;
  hidden.begIdx = 601;
  hidden.endIdx = 700;
  hidden.begHr = 12.345;
  hidden.endHr = 7;
  hidden.track = {MakeXYZ(0, 10, 0), MakeXYZ(5, 5, 0), MakeXYZ(10, 0, 0)};
  THiddenSector last = sunlit;
  last.begIdx = 701;
  last.endIdx = 900;
  d2->HiddenSectors = {first, hidden, last};
  manager.AddDiagramm(std::make_unique<TMeanSolarDiagramm>(MakeXYZ(1, 1, 1)))->Visible = false;

  TDXFObject d = ExportDrawing();
  d.MakeInsolationLayer(&manager);
  ASSERT_EQ(LayerNames(d), std::vector<std::string>{"Insolation"});
  const TLayer& layer = d.Layers[0];
  std::vector<std::string> texts;
  for (const TTextLabel& t : layer.TextLabels) texts.push_back(t.Text);
  EXPECT_EQ(texts, (std::vector<std::string>{"Окно 1", "09:00", "17:00", "", "09:00", "11:01 - Hр = 12.35",
                                             "12:40 - Hр = 7", "16:00"}));
  ASSERT_EQ(layer.AcLines.size(), 6U);
  const TAcLine& ray = layer.AcLines[0];
  EXPECT_EQ(ray.Color, 2);
  EXPECT_EQ(ray.Thickness, 0.5);
  EXPECT_EQ(ray.X1, 10);
  EXPECT_EQ(ray.Y1, 20);
  const TXYZ Q = MakeXYZ(ray.X2, ray.Y2, 0);
  const TXYZ sun = d1->SunPoint(480);
  EXPECT_NEAR(DirectionAngle2D(Q, MakeXYZ(10, 20, 0)), DirectionAngle2D(sun, d1->SolarPoint), 1e-9);
  EXPECT_EQ(layer.TextLabels[0].Color, 1);
  EXPECT_EQ(layer.TextLabels[0].DefHeight, 0.8);
  EXPECT_EQ(layer.TextLabels[0].p, MakeXYZ(10, 20, 5));
  const TAcLine& toTrack = layer.AcLines[3];
  EXPECT_EQ(toTrack.X2, 0);
  EXPECT_EQ(toTrack.Y2, 10);
  EXPECT_EQ(layer.AcLines[4].X2, 10);
  EXPECT_EQ(layer.AcLines[4].Y2, 0);
  ExpectPoint(layer.TextLabels[5].p, 0, 5, 0);
  EXPECT_EQ(layer.TextLabels[5].Angle, 90);

  TDXFObject notAManager = ExportDrawing();
  TMicrofObj point(nullptr);
  notAManager.MakeInsolationLayer(&point);
  notAManager.MakeInsolationLayer(nullptr);
  EXPECT_TRUE(notAManager.Layers.empty());
}

}  // namespace
