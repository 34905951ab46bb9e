/*
 * Checks the daylight sketches of a window, a plan and a vertical section, from the sheet's box to
 * the stored styles. A TWindowSketch holds the world and the ray record; Sheet(true) makes a plan
 * from it and Sheet(false) a section, and FillWorldObjects then builds the items. The record
 * therefore has to be changed before its sheet is made. Items come in a fixed order of frame, room
 * sector, body sectors, sky sectors and title block, and many checks reach items and their
 * children by position, so a new child shifts the indices used here.
 */
#include "views/drawings/DrawingSector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "core/Transforms.h"
#include "views/drawings/DrawingBorder.h"
#include "views/drawings/DrawingSets.h"
#include "views/drawings/GDIPPlot.h"
#include "views/drawings/GPDrawingSectorArrow.h"
#include "views/drawings/GPDrawingTextArrow.h"
#include "views/drawings/GPHorizGostStamp.h"
#include "views/drawings/RecordedSheet.h"
#include "views/drawings/SheetView.h"
#include "views/drawings/SheetJson.h"
#include "views/drawings/WindowSketchFixture.h"
#include "world/bodies/InteriorFixtures.h"

namespace {

using interiortest::Rect;

using sketchtest::TWindowSketch;

// Keeps the order of the items, so comparing the result checks both which items exist and where
// they stand. It serves a sheet's items and a sector's children alike.
std::vector<std::string> Names(const std::vector<std::unique_ptr<TCustomDrawingItem>>& items) {
  std::vector<std::string> names;
  for (const auto& item : items) names.push_back(item->Name);
  return names;
}

TEST(DaylightSketchInit, BoxOfTheWorkedExampleAndTheAxisAlongX) {
  TWindowSketch sketch;
  auto plot = sketch.Sheet(true);
  EXPECT_EQ(plot->PlotType, 2);
  EXPECT_EQ(plot->BordersMM, (TSheetBorders{5, 5, 5, 5}));
  EXPECT_NEAR(plot->BBox2D[0].x, -9, 1e-9);
  // The content runs from -8 to 6.5 along the axis. A seventh of that length, 14.5 / 7, is added
  // at the right, and then a margin of 1, which gives about 9.57; the left side gets the margin
  // only.
  EXPECT_NEAR(plot->BBox2D[1].x, 6.5 + 14.5 / 7 + 1, 1e-9);
  EXPECT_NEAR(plot->BBox2D[0].y, -6, 1e-9);
  EXPECT_NEAR(plot->BBox2D[1].y, 7, 1e-9);
  EXPECT_EQ(plot->BBox3D[1].x, plot->BBox2D[1].x);
  // The sheet's copy is in the plane, the main axis along +x; the world's record is untouched.
  const TSector& copy = plot->GapRay.RaySector;
  EXPECT_NEAR(copy.BegPnt.x, 0, 1e-9);
  EXPECT_NEAR(copy.EndPnt.x, 10, 1e-9);
  EXPECT_NEAR(copy.EndPnt.y, 0, 1e-9);
  EXPECT_EQ(copy.Cnormal, (TXYZ{1, 0, 0}));
  EXPECT_EQ(sketch.rays.RaySector.EndPnt, (TXYZ{2, -10, 0.8}));
  // fmod keeps the sign of its first argument, so 720 is added to bring a negative angle into the
  // range from 0 to 360: -270 would become 450 and then 90.
  EXPECT_NEAR(std::fmod(plot->RotAngByZ + 720, 360), 90, 1e-9);
}

TEST(DaylightSketchInit, TheBoxTakesInEveryBodySectorDeadOrAlive) {
  TWindowSketch sketch;
  // A sector made with true gets no item when the sheet is filled, as the fill test shows, yet it
  // still has to widen the box.
  sketch.rays.SecBodies.push_back(sketch.OpposingFacade("Дом", true, 0));
  auto plot = sketch.Sheet(true);
  // The facade 20 m out along the axis, 6 m to either side.
  EXPECT_NEAR(plot->BBox2D[1].x, 20 + (20 + 8.0) / 7 + 1, 1e-9);
  // The facade reaches 6 m to both sides, so the lower edge moves from -6 to -7. The upper edge
  // was already at 7 and stays there.
  EXPECT_NEAR(plot->BBox2D[0].y, -6 - 1, 1e-9);
  EXPECT_NEAR(plot->BBox2D[1].y, 7, 1e-9);
}

TEST(DaylightSketchInit, SectionLiesAcrossTheAxisFromBelowTheFloorToAboveTheCeiling) {
  TWindowSketch sketch;
  auto plot = sketch.Sheet(false);
  EXPECT_EQ(plot->PlotType, 3);
  EXPECT_DOUBLE_EQ(plot->RotAngByZ, 0);
  // The normal lies to the right of the axis (south): west.
  EXPECT_NEAR(plot->Normal.x, -1, 1e-9);
  EXPECT_NEAR(plot->Normal.y, 0, 1e-9);
  // The box runs from -4.8 to 6, measured from the level of the window point, which lies 0.8 above
  // the floor.
  EXPECT_NEAR(plot->BBox2D[0].y, -3 - 0.8 - 1, 1e-9);
  EXPECT_NEAR(plot->BBox2D[1].y, 3 + 2 + 1, 1e-9);
}

// Filling twice must not double the items. The sectors made with true, the second house and the
// second sky, are left out on both sheets.
TEST(DaylightSketchFill, PlanMakesFrameSectorsAndHiddenTitleBlockInOrder) {
  TWindowSketch sketch;
  sketch.rays.SecBodies = {sketch.OpposingFacade("Дом 1", false, 2), sketch.OpposingFacade("Дом 2", true, 1),
                           sketch.OpposingFacade("Дом 3", false, 0)};
  sketch.rays.SecSpace = {sketch.Sky("Небо 1", false), sketch.Sky("Небо 2", true), sketch.Sky("Небо 3", false)};
  for (bool plan : {true, false}) {
    auto plot = sketch.Sheet(plan);
    plot->FillWorldObjects();
    plot->isNew = false;
    plot->FillWorldObjects();
    EXPECT_EQ(Names(plot->Items), (std::vector<std::string>{"Рамка", plan ? "Помешение" : "Помещение", "Дом 1",
                                                             "Дом 3", "Небо 1", "Небо 3", "Штамп"}));
    const auto& frame = dynamic_cast<const TDrawingBorder&>(*plot->Items[0]);
    EXPECT_FALSE(frame.isManual);
    EXPECT_FALSE(frame.NetVisible);
    EXPECT_DOUBLE_EQ(frame.BorderWidthMM, 0.2);
    const auto& stamp = dynamic_cast<const TGPHorizGostStamp&>(*plot->Items[6]);
    EXPECT_FALSE(stamp.visible);
    EXPECT_DOUBLE_EQ(stamp.LineWidth, 0.2);
    // The first entry stands for the frame and is not read, since the loop starts at 1. Body and
    // sky sectors have index 0 in plan; in section they count from 1 within their kind and over
    // the drawn ones only, so the third house gets 2.
    const int expected[] = {0, 0, plan ? 0 : 1, plan ? 0 : 2, plan ? 0 : 1, plan ? 0 : 2};
    for (std::size_t k = 1; k < 6; ++k)
      EXPECT_EQ(dynamic_cast<const TCustomDrawingSector&>(*plot->Items[k]).SectorIndex, expected[k]) << plan << k;
  }
}

TEST(DaylightSketchFill, WindowSectorChildrenInPlanAndSection) {
  TWindowSketch sketch;
  auto plan = sketch.Sheet(true);
  plan->FillWorldObjects();
  const auto& planSector = *plan->Items[1];
  EXPECT_EQ(Names(planSector.Childs),
            (std::vector<std::string>{"Стена с проёмом", "Световой угол", "Контур помещения",
                                      "Реальный контур помещения", "Выноски", "dп = 6.00", "Δст = 0.50", "Lt = 1.00",
                                      "Ап = 5.00", "Север", "bо = 1.50"}));
  EXPECT_FALSE(planSector.Childs[3]->visible);
  const auto& thickness = dynamic_cast<const TGPDrawingTextArrow&>(*planSector.Childs[6]);
  EXPECT_EQ(thickness.EndCap, 0);
  EXPECT_EQ(thickness.Position, thickness.EndPoint);
  // The north arrow points to the world's north on the plane.
  const auto& north = dynamic_cast<const TGPDrawingTextArrow&>(*planSector.Childs[9]);
  // The image of the origin is subtracted to remove the shift of the plane, leaving only the
  // direction. The main axis points south and lies along +x, so north comes out as (-1, 0) and the
  // arrow as (-1.5, 0).
  const TXYZ northOnPlane =
      SubtractXYZ(TransformPoint(TXYZ{0, 1, 0}, plan->PlaneMatrix), TransformPoint(TXYZ{0, 0, 0}, plan->PlaneMatrix));
  const TXYZ arrow = SubtractXYZ(north.EndPoint, north.StartPoint);
  EXPECT_NEAR(arrow.x, 1.5 * northOnPlane.x, 1e-9);
  EXPECT_NEAR(arrow.y, 1.5 * northOnPlane.y, 1e-9);
  EXPECT_EQ(north.StartCap, 2);

  // Set after the plan has been checked and before the section is made, because a sheet works from
  // the record it was given. This contour is what adds the loggia to the section's children.
  sketch.rays.LeftContur = {{1, 0, 0.8}, {1, -1, 0.8}};
  auto section = sketch.Sheet(false);
  section->FillWorldObjects();
  const auto& sectionSector = *section->Items[1];
  EXPECT_EQ(Names(sectionSector.Childs),
            (std::vector<std::string>{"Стена с проёмом", "Контур помещения", "Реальный контур помещения", "Выноски",
                                      "Лоджия", "h = 3.00", "hо = 1.50", "hпд.= 0.80", "Lt = 1.00", "Δст = 0.50"}));
  EXPECT_FALSE(sectionSector.Childs[2]->visible);
  EXPECT_EQ(dynamic_cast<const TGPDrawingTextArrow&>(*sectionSector.Childs[9]).EndCap, 3);
}

TEST(DaylightSketchFill, LightAngleRaysAreCutAtTheBoxEdgeOrRunWhole) {
  // The probe sheet only supplies the matrix from plane to world, so the rays can be written in
  // plane coordinates and still be stored as world points.
  TWindowSketch sketch;
  // World points of plane points of the sketch: the left ray from far beyond the box's top edge
  // to the window, the right one wholly inside the box.
  auto probe = sketch.Sheet(true);
  const auto world = [&probe](double x, double y) { return TransformPoint(TXYZ{x, y, 0}, probe->WorldMatrix); };
  sketch.rays.RaySector.LeftGPnt = world(5, 50);
  sketch.rays.RaySector.LeftWndGPnt = world(0.5, 0.5);
  sketch.rays.RaySector.RightGPnt = world(3, -2);
  sketch.rays.RaySector.RightWndGPnt = world(0.5, -0.5);
  auto plot = sketch.Sheet(true);
  plot->FillWorldObjects();
  const auto& light = dynamic_cast<const TDrawingPolyLinesSet&>(*plot->Items[1]->Childs[1]);
  ASSERT_EQ(light.PolyLines.size(), 2u);
  EXPECT_NEAR(light.PolyLines[0][0].y, plot->BBox2D[1].y, 1e-9);
  // With the top edge at 7, the ray from (5, 50) to (0.5, 0.5) is cut at x = 0.5 + 4.5 * 6.5 /
  // 49.5, about 1.09. The cut thus slides the far end along the ray instead of only clamping its
  // y.
  EXPECT_GT(light.PolyLines[0][0].x, 0.5);
  EXPECT_LT(light.PolyLines[0][0].x, 5);
  EXPECT_NEAR(light.PolyLines[1][0].x, 3, 1e-9);
  EXPECT_NEAR(light.PolyLines[1][0].y, -2, 1e-9);
}

TEST(DaylightSectors, BodySectorInPlanAndSection) {
  TWindowSketch sketch;
  sketch.rays.SecBodies = {sketch.OpposingFacade("Дом", false, 2)};
  auto plan = sketch.Sheet(true);
  plan->FillWorldObjects();
  const auto& body = *plan->Items[2];
  EXPECT_EQ(Names(body.Childs), (std::vector<std::string>{"Проекция", "Фасад", "Выноски", "Aзд.(1) = 12.30",
                                                           "Lзд.(1) = 20.00", "Часть 1", "Часть 2"}));
  // Five children precede the parts in plan but three in section, so part 1 is child 5 here and
  // part 2 is child 4 in the section. The number in brackets in these texts is that of the part.
  const auto& part = *body.Childs[5];
  ASSERT_EQ(part.Childs.size(), 2u);
  EXPECT_EQ(dynamic_cast<const TGPDrawingSectorArrow&>(*part.Childs[1]).Text, "N2'(1)=2.8");

  auto section = sketch.Sheet(false);
  section->FillWorldObjects();
  const auto& cut = *section->Items[2];
  EXPECT_EQ(Names(cut.Childs), (std::vector<std::string>{"Фасад", "Выноски", "Hр(1) = 9.00", "Часть 1", "Часть 2"}));
  const auto& facade = dynamic_cast<const TDrawingPolyLinesSet&>(*cut.Childs[0]);
  ASSERT_EQ(facade.PolyLines.size(), 1u);
  // From the floor of the window's room (z 0, 0.8 below the point) to the top of the facade.
  EXPECT_NEAR(facade.PolyLines[0][0].y, -0.8, 1e-9);
  // The top at z = 9.8 lies 9.0 above the window point, which is also the height that the
  // dimension text shows.
  EXPECT_NEAR(facade.PolyLines[0][1].y, 9.8 - 0.8, 1e-9);
  EXPECT_EQ(dynamic_cast<const TGPDrawingSectorArrow&>(*cut.Childs[4]->Childs[1]).Text, "N1'(2)=2.3");
}

TEST(DaylightSectors, SkySectorHasAnArcOnlyInSection) {
  TWindowSketch sketch;
  sketch.rays.SecSpace = {sketch.Sky("1", false), sketch.Sky("2", false)};
  auto plan = sketch.Sheet(true);
  plan->FillWorldObjects();
  // Without body sectors the sky sectors follow the room sector directly, so item 3 is the second
  // sky, and its text carries the number 2.
  ASSERT_EQ(plan->Items[3]->Childs.size(), 2u);
  EXPECT_EQ(plan->Items[3]->Childs[0]->Name, "Линии сектора");
  EXPECT_EQ(dynamic_cast<const TGPDrawingSectorArrow&>(*plan->Items[3]->Childs[1]).Text, "N2(2)=4.5");
  auto section = sketch.Sheet(false);
  section->FillWorldObjects();
  const auto& second = *section->Items[3];
  ASSERT_EQ(second.Childs.size(), 3u);
  const auto& arc = dynamic_cast<const TGPDrawingArcArrow&>(*second.Childs[2]);
  EXPECT_DOUBLE_EQ(arc.Radius, 1 + 0.5 + 8);
  EXPECT_EQ(arc.Text, "35.3°");
  EXPECT_EQ(arc.TextAlign, 2);
}

// The top-level key names both the kind of sector and the sheet, so a plan's styles cannot be
// loaded into a section. The array under it has one entry for each child, matched by position.
TEST(DaylightSectorFiles, KeysByKindAndSheetAndPositionalReading) {
  TWindowSketch sketch;
  sketch.rays.SecBodies = {sketch.OpposingFacade("Дом", false, 0)};
  auto plan = sketch.Sheet(true);
  plan->FillWorldObjects();
  auto section = sketch.Sheet(false);
  section->FillWorldObjects();
  auto& planMain = dynamic_cast<TMainDrawingSector&>(*plan->Items[1]);
  auto& sectionMain = dynamic_cast<TMainDrawingSector&>(*section->Items[1]);
  const std::string planFile = planMain.ToJSONString();
  const auto parsed = nlohmann::json::parse(planFile);
  ASSERT_TRUE(parsed.contains("HorizMainSector"));
  EXPECT_EQ(parsed.at("HorizMainSector").size(), planMain.Childs.size());
  const std::string before = sectionMain.Childs[0]->ToJSONString(false);
  EXPECT_THROW(sectionMain.FromJSONString(planFile), ESheetJsonError);
  // A refused file must change nothing; the first child's own JSON is compared before and after
  // the exception.
  EXPECT_EQ(sectionMain.Childs[0]->ToJSONString(false), before);

  // A body sector without sub-sectors writes an empty sub-sector array; another kind's file fails.
  auto& body = dynamic_cast<TBodyDrawingSector&>(*plan->Items[2]);
  const auto bodyFile = nlohmann::json::parse(body.ToJSONString());
  EXPECT_TRUE(bodyFile.at("HorizBodySubSector").empty());
  EXPECT_EQ(bodyFile.at("HorizBodySector").size(), body.Childs.size());
  EXPECT_THROW(body.FromJSONString(planFile), ESheetJsonError);

  // A restyled text comes back by position, keeping its own text.
  auto& text = dynamic_cast<TGPDrawingTextArrow&>(*planMain.Childs[5]);
  text.LineColor = 0x0000AA;
  const std::string restyled = planMain.ToJSONString();
  // Both the colour and the text are altered after saving, so that reading shows which of them the
  // file restores: the colour comes back and the text stays.
  text.LineColor = 0;
  text.Text = "своя";
  planMain.FromJSONString(restyled);
  EXPECT_EQ(text.LineColor, 0x0000AA);
  EXPECT_EQ(text.Text, "своя");
}

TEST(DaylightSectorFiles, OneSubSectorArrayRestylesEveryGroup) {
  TWindowSketch sketch;
  sketch.rays.SecBodies = {sketch.OpposingFacade("Дом", false, 3), sketch.OpposingFacade("Дом 2", false, 1)};
  auto plan = sketch.Sheet(true);
  plan->FillWorldObjects();
  auto& three = dynamic_cast<TBodyDrawingSector&>(*plan->Items[2]);
  auto& one = dynamic_cast<TBodyDrawingSector&>(*plan->Items[3]);
  // Only the first of the three parts is recoloured, which makes it possible to see how far that
  // style spreads when the file is read.
  dynamic_cast<TDrawingPolyLinesSet&>(*three.Childs[5]->Childs[0]).PenColor = 0x00AA00;
  // The reader has fewer children of its own: take the file of a sector like it.
  auto& rays = dynamic_cast<TDrawingPolyLinesSet&>(*one.Childs[5]->Childs[0]);
  auto file = nlohmann::json::parse(one.ToJSONString());
  // The main array stays that of the reader, since the two sectors have different numbers of
  // children; only the sub-sector array is exchanged.
  file["HorizBodySubSector"] = nlohmann::json::parse(three.ToJSONString())["HorizBodySubSector"];
  one.FromJSONString(file.dump());
  EXPECT_EQ(rays.PenColor, 0x00AA00);
  three.FromJSONString(three.ToJSONString());
  // After the sector reads its own file, parts 2 and 3 are green as well: one set of sub-sector
  // styles is stored and applied to each part.
  for (std::size_t k = 5; k < 8; ++k)
    EXPECT_EQ(dynamic_cast<TDrawingPolyLinesSet&>(*three.Childs[k]->Childs[0]).PenColor, 0x00AA00) << k;
}

TEST(DaylightSectors, ArrowUnderPointFindsDimensionTextsOnly) {
  TWindowSketch sketch;
  sketch.rays.SecSpace = {sketch.Sky("1", false)};
  auto plot = sketch.Sheet(true);
  plot->FillWorldObjects();
  // The recorded canvas is discarded; the search for an arrow simply runs on a sheet that has been
  // painted.
  sheet_tests::Paint(*plot);
  auto& main = dynamic_cast<TMainDrawingSector&>(*plot->Items[1]);
  const auto& dimension = dynamic_cast<const TGPDrawingTextArrow&>(*main.Childs[5]);
  const TXYZ middle{(dimension.StartPoint.x + dimension.EndPoint.x) / 2, (dimension.StartPoint.y + dimension.EndPoint.y) / 2,
                    0};
  // ArrowUnderPoint takes a world point, so the middle of the dimension line is first brought back
  // from the plane. It returns the child itself, which is why the addresses are compared.
  EXPECT_EQ(main.ArrowUnderPoint(TransformPoint(middle, plot->WorldMatrix)), &dimension);
  auto& sky = dynamic_cast<TSpaceDrawingSector&>(*plot->Items[2]);
  // In plan a sky sector holds only its lines and a sector arrow, neither of them a dimension
  // text, so the search has to give null.
  EXPECT_EQ(sky.ArrowUnderPoint(TXYZ{2, -3, 0.8}), nullptr);
}

using sheet_tests::TSheetView;

// The gap pointer is cleared on deletion, and the refill must then leave the items alone. Without
// bodies or sky these are the frame, the room sector and the title block, three in all.
TEST(DaylightSketchFill, KeepsItsPictureWhenTheWorldDeletesTheWindow) {
  TWindowSketch sketch;
  auto plot = sketch.Sheet(false);
  plot->FillWorldObjects();
  TSheetView view(sketch.building.world, *plot);
  ASSERT_TRUE(sketch.window->RoomWall->DeleteGap(sketch.window));
  EXPECT_EQ(plot->GapRay.Gap, nullptr);
  plot->FillWorldObjects();
  EXPECT_EQ(plot->Items.size(), 3u);
  EXPECT_FALSE(sheet_tests::Paint(*plot).DrawingCalls().empty());
}

}  // namespace
