/*
 * Tests the insolation drawing sheet on one small building world whose measurements are simple
 * enough to check the plane coordinates by hand. The fixture builds the room, window and diagram
 * and then hands out an initialised sheet. Most tests fill that sheet, pick children of the sketch
 * by their displayed names and compare points, labels or polygon counts. Because names carry the
 * formatted measurements, a lookup checks the number as well as the presence of an item. Two
 * further tests cover the sheet's initialisation itself, and painting goes to a recording canvas.
 */
#include "views/drawings/InsolationGapDrawing.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/Transforms.h"
#include "factors/InsolationLib.h"
#include "views/drawings/DrawingBorder.h"
#include "views/drawings/DrawingSets.h"
#include "views/drawings/GDIPPlot.h"
#include "views/drawings/GPDrawingSectorArrow.h"
#include "views/drawings/GPDrawingTextArrow.h"
#include "views/drawings/GPHorizGostStamp.h"
#include "views/drawings/RecordedSheet.h"
#include "world/bodies/InteriorFixtures.h"

namespace {

using interiortest::Rect;

// A room of 7 × 5 m, 2.7 m high, whose wall from (0,0) to (7,0) is 0.5 m thick and holds a window
// 1.5 × 1.5 m, 2 m from the wall's start and 0.8 m above the floor, with a window block of 0.1 m
// and a rebate of 0.12 m; the diagram's point stands on the inner face 0.25 m before the
// window's middle, at (2.75, 0), 1 m above the floor.
struct TInsolationWindow {
  // Declared first, so it is constructed before the constructor body uses it. The raw pointers
  // below refer to objects placed in this world and are not deleted here, so they are usable only
  // while the fixture lives.
  interiortest::BuildingWorld building{7, 5, 3};
  TRoom* room = nullptr;
  TRoomWall* wall = nullptr;
  TGap* window = nullptr;
  TMeanSolarDiagramm* diagram = nullptr;

  TInsolationWindow() {
    TFloor* floor = interiortest::AddPlainFloor(*building.body, Rect(0, 0, 7, 5), 0, 3);
    room = interiortest::AddRoom(*floor, Rect(0, 0, 7, 5), "Комната", 2.7);
    room->RoomHeight = 2.7;
    wall = interiortest::WallAlong(*room, TXYZ{0, 0, 0}, TXYZ{7, 0, 0});
    wall->Props.Width = 0.5;
    window = wall->MakeGap(1.5, 1.5, 2, 0.8);
    window->GapWidth = 1.5;
    window->GapHeight = 1.5;
    window->XShift = 2;
    window->ZShift = 0.8;
    // Both outlines run start-bottom, end-bottom, end-top, start-top. The inner one lies on y = 0
    // and the outer one on y = -0.5, the wall's thickness away; heights go from 0.8 to 0.8 + 1.5 =
    // 2.3.
    window->Points = {TXYZ{2, 0, 0.8}, TXYZ{3.5, 0, 0.8}, TXYZ{3.5, 0, 2.3}, TXYZ{2, 0, 2.3}};
    window->OutPoints = {TXYZ{2, -0.5, 0.8}, TXYZ{3.5, -0.5, 0.8}, TXYZ{3.5, -0.5, 2.3}, TXYZ{2, -0.5, 2.3}};
    window->Props.BlockSize = 0.1;
    window->Props.QuartaWidth = 0.12;
    diagram = interiortest::AddDiagram(building.world, window);
    diagram->SolarPoint = {2.75, 0, 1};
    diagram->GapStartOuterPoint = {2, -0.5, 0.8};
    diagram->GapStopOuterPoint = {3.5, -0.5, 0.8};
    // The inner points lie where the rebate ends, seen from outside: 0.5 - 0.12 = 0.38 m from the
    // inner face, hence y = -0.38.
    diagram->GapStartInnerPoint = {2, -0.38, 0.8};
    diagram->GapStopInnerPoint = {3.5, -0.38, 0.8};
    diagram->GapUpOuterPoint = {2.75, -0.5, 2.3};
    diagram->GapDownCenterInnerPoint = {2.75, -0.38, 0.8};
  }

  // The insolation sheet with its plane moved so that the inner face's point before the window's
  // middle is the plane's (0, -0.25): the frame of the worked example.
  std::unique_ptr<TGDIPPlot> Sheet() {
    auto plot = std::make_unique<TGDIPPlot>();
    plot->Init(96, diagram);
    // Init has to run first, because it sets the Normal and RotAngByZRad read here and places the
    // origin at the solar point. This call then moves the origin 0.25 m along the wall, from x =
    // 2.75 to x = 3. Afterwards plane x is minus world y and plane y is world x - 3, so the
    // window's end at 3.5 lands on 0.5.
    BuildLocalFrame(plot->PlaneMatrix, plot->WorldMatrix, TXYZ{3, 0, 1}, plot->Normal, plot->RotAngByZRad);
    plot->SetPageWidth(900, 96);
    return plot;
  }
};

// Returns the first child with exactly this name, or nullptr when there is none. The pointer still
// belongs to the sketch, so the sheet must outlive it.
const TCustomDrawingItem* Child(const TCustomDrawingItem& sketch, const std::string& name) {
  for (const auto& child : sketch.Childs)
    if (child->Name == name) return child.get();
  return nullptr;
}

// Compares only x and y; z is left unchecked, as the expected values are positions in the drawing
// plane.
void ExpectAt(const TXYZ& p, double x, double y, const std::string& what) {
  EXPECT_NEAR(p.x, x, 1e-9) << what;
  EXPECT_NEAR(p.y, y, 1e-9) << what;
}

TEST(InsolationSheetInit, XRunsOutwardsAcrossTheWallAndYAlongItForEveryWallDirection) {
  TInsolationWindow w;
  for (const auto& roomWall : w.room->RoomWalls) {
    // The prepared window serves its own wall, and each other wall gets a fresh opening, so the
    // same expectations run for every wall direction of the room.
    TGap* gap = roomWall.get() == w.wall ? w.window : roomWall->MakeGap(1, 1, 1, 0.8);
    ASSERT_NE(gap, nullptr);
    w.diagram->GapObj = gap;
    // The wall's normal points into the room: one metre along it is the solar point, and one metre
    // against it is the outside point used below.
    const TXYZ inside = PointAlongDirection(roomWall->v1->pnt, roomWall->Normal, 1);
    w.diagram->SolarPoint = {inside.x, inside.y, 1};
    TGDIPPlot plot;
    plot.Init(96, w.diagram);
    const TXYZ start = TransformPoint(roomWall->v1->pnt, plot.PlaneMatrix);
    const TXYZ end = TransformPoint(roomWall->v2->pnt, plot.PlaneMatrix);
    const TXYZ outside = TransformPoint(PointAlongDirection(roomWall->v1->pnt, roomWall->Normal, -1), plot.PlaneMatrix);
    EXPECT_NEAR(start.x, end.x, 1e-9);
    EXPECT_GT(end.y, start.y);
    EXPECT_NEAR(outside.x - start.x, 1, 1e-9);
    // The origin sits at the solar point, one metre inside the wall's start. The inner face is
    // therefore at x = 1 and the start at y = 0, while the point one metre outside is at x = 2.
    EXPECT_NEAR(start.x, 1, 1e-9);
    EXPECT_NEAR(start.y, 0, 1e-9);
    EXPECT_EQ(plot.PlotType, 4);
    EXPECT_EQ(plot.ParentWorld, &w.building.world);
    EXPECT_EQ(plot.BordersMM, (TSheetBorders{5, 5, 5, 5}));
  }
}

TEST(InsolationSheetInit, WithoutAWindowChangesNothing) {
  TInsolationWindow w;
  w.diagram->GapObj = nullptr;
  TGDIPPlot plot;
  // A border of one point marks the earlier state; its size would show if Init cleared or rebuilt
  // the outline before noticing that there is no window.
  plot.Border3D = {{1, 1, 0}};
  plot.Init(96, w.diagram);
  // The typed null selects the overload that takes a diagram, so a missing diagram is covered
  // along with a diagram that has no window.
  plot.Init(96, static_cast<TMeanSolarDiagramm*>(nullptr));
  EXPECT_EQ(plot.PlotType, 0);
  EXPECT_EQ(plot.ParentDiagramm, nullptr);
  EXPECT_EQ(plot.Border3D.size(), 1u);
}

// Collects matching names in the order of the children, which lets callers check which label was
// added first. Searching backwards from position 0 can match only at the very start, so rfind acts
// as a prefix test.
std::vector<std::string> LabelsStartingWith(const TCustomDrawingItem& sketch, const std::string& prefix) {
  std::vector<std::string> labels;
  for (const auto& child : sketch.Childs)
    if (child->Name.rfind(prefix, 0) == 0) labels.push_back(child->Name);
  return labels;
}

TEST(InsolationSketch, TheWorkedExample) {
  TInsolationWindow w;
  auto plot = w.Sheet();
  plot->FillWorldObjects();
  // The order of the items is fixed: frame, sketch, stamp. Other tests rely on it when they take
  // the sketch as Items[1].
  ASSERT_EQ(plot->Items.size(), 3u);
  EXPECT_EQ(plot->Items[0]->Name, "Рамка");
  EXPECT_EQ(plot->Items[2]->Name, "Штамп");
  const auto& sketch = dynamic_cast<const TInsolationGapDrawing&>(*plot->Items[1]);
  EXPECT_EQ(sketch.Name, "План и разрез");
  EXPECT_EQ(sketch.ToJSONString(), "");

  const auto& plan = dynamic_cast<const TDrawingSimplePolygonsSet&>(*Child(sketch, "Стена с проёмом (план)"));
  ASSERT_EQ(plan.Polygons.size(), 2u);
  // With plane y = world x - 3, the first piece runs from the window's end (3.5 gives 0.5) to the
  // wall's end (7 gives 4). The second runs from the window's start (2 gives -1) back to the
  // wall's start (0 gives -3). Plane x spans the thickness, 0 to 0.5.
  const double planPieces[2][4][2] = {{{0, 0.5}, {0.5, 0.5}, {0.5, 4}, {0, 4}}, {{0.5, -1}, {0, -1}, {0, -3}, {0.5, -3}}};
  for (int k = 0; k < 2; ++k)
    for (int i = 0; i < 4; ++i)
      ExpectAt(plan.Polygons[static_cast<std::size_t>(k)][static_cast<std::size_t>(i)], planPieces[k][i][0],
               planPieces[k][i][1], "plan piece");
  const auto& cut = dynamic_cast<const TDrawingSimplePolygonsSet&>(*Child(sketch, "Стена с проёмом (разрез)"));
  ASSERT_EQ(cut.Polygons.size(), 4u);
  // The section's floor stands at 6, which is 2 above the plan's top edge at 4. Heights are added
  // to it: sill 6 + 0.8 = 6.8, window top 6 + 2.3 = 8.3, ceiling 6 + 2.7 = 8.7. Piece 1 is below
  // the window and piece 0 above it.
  EXPECT_NEAR(cut.Polygons[1][0].y, 6, 1e-9);
  EXPECT_NEAR(cut.Polygons[1][2].y, 6.8, 1e-9);
  EXPECT_NEAR(cut.Polygons[0][0].y, 8.3, 1e-9);
  EXPECT_NEAR(cut.Polygons[0][2].y, 8.7, 1e-9);
  EXPECT_NEAR(cut.Polygons[2][1].x, -1.5, 1e-9);
  EXPECT_NEAR(cut.Polygons[3][2].x, -1.5, 1e-9);
  const auto& point = dynamic_cast<const TDrawingPolyLinesSet&>(*Child(sketch, "Расчетная точка"));
  // The solar point is 1 m above the floor, so in the section it is drawn at 6 + 1 = 7 on the
  // inner face, x = 0.
  ExpectAt(point.PolyLines[0][1], 0, 7, "point in section");

  const auto* block = dynamic_cast<const TGPDrawing3PointsTextArrow*>(Child(sketch, "Δоб = 0.10м"));
  ASSERT_NE(block, nullptr);
  // The arrow measures the window block across the wall: it ends at the rebate, 0.5 - 0.12 = 0.38,
  // and its middle is one block size back, 0.38 - 0.1 = 0.28. The start lies a further 0.5 back,
  // at -0.22.
  ExpectAt(block->StartPoint, -0.22, -3.5, "block start");
  ExpectAt(block->MidPoint, 0.28, -3.5, "block middle");
  ExpectAt(block->EndPoint, 0.38, -3.5, "block end");
  const auto* height = dynamic_cast<const TGPDrawing3PointsTextArrow*>(Child(sketch, "hрт. = 1.00м"));
  ASSERT_NE(height, nullptr);
  ExpectAt(height->StartPoint, 0, 7, "point height");
  EXPECT_EQ(height->LineColor, 0x0000FF);
  const auto* north = dynamic_cast<const TGPDrawingTextArrow*>(Child(sketch, "Север"));
  ASSERT_NE(north, nullptr);
  ExpectAt(north->StartPoint, 3, 10.7, "north");
  const TXYZ towards = PointByPolarAngles(north->StartPoint, 1, plot->RotAngByZ + 90, 0);
  ExpectAt(north->EndPoint, towards.x, towards.y, "north end");
  // World north on the plane.
  const TXYZ up = SubtractXYZ(TransformPoint(TXYZ{0, 1, 0}, plot->PlaneMatrix), TransformPoint(TXYZ{}, plot->PlaneMatrix));
  // Subtracting the transformed origin removes the plane's shift and leaves only the direction.
  // This ties the arrow's angle to the plane matrix independently of the polar calculation above.
  ExpectAt(SubtractXYZ(north->EndPoint, north->StartPoint), up.x, up.y, "points north");

  const auto labels = LabelsStartingWith(sketch, "ß");
  // Only the prefixes are compared because the angles follow in the same name; the right-hand
  // label comes before the left-hand one.
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_EQ(labels[0].rfind("ßп. = ", 0), 0u);
  EXPECT_EQ(labels[1].rfind("ßл. = ", 0), 0u);
  EXPECT_EQ(Child(sketch, "Лоджия (план)"), nullptr);
  EXPECT_EQ(Child(sketch, "Балкон (разрез)"), nullptr);
  EXPECT_EQ(Child(sketch, "dл = 0.00м"), nullptr);
  EXPECT_FALSE(sheet_tests::Paint(*plot).DrawingCalls().empty());
}

TEST(InsolationSketch, VariantsOfLoggiaBalconyAndWallContours) {
  struct TCase {
    const char* what;
    bool loggia, balcony, leftContour, rightContour;
    const char* right;
    const char* left;
    const char* section;
    const char* depth;
  };
  const TCase cases[] = {
      {"plain", false, false, false, false, "ßп. = ", "ßл. = ", nullptr, nullptr},
      {"loggia", true, false, false, false, "ßпз. = ", "ßлз. = ", "Лоджия (разрез)", "dл = "},
      {"balcony", false, true, false, false, "ßп. = ", "ßл. = ", "Балкон (разрез)", "dб = "},
      {"left contour", false, false, true, false, "ßп. = ", "ßлз. = ", nullptr, nullptr},
      {"right contour", false, false, false, true, "ßпз. = ", "ßл. = ", nullptr, nullptr},
  };
  for (const TCase& c : cases) {
    TInsolationWindow w;
    TGap* other = interiortest::WallAlong(*w.room, TXYZ{7, 5, 0}, TXYZ{0, 5, 0})->MakeGap(1, 1, 1, 0.8);
    if (c.loggia) w.diagram->LodgObj = other;
    if (c.balcony) w.diagram->BalconObj = w.building.body;
    // The depth and the balcony points are set in every case, so what changes the sketch is the
    // loggia or balcony object. The points lie at y = -1.7, the outer face at -0.5 plus the depth
    // of 1.2.
    w.diagram->BalconDepth = 1.2;
    w.diagram->BalconLeftPoint = {4, -1.7, 0.8};
    w.diagram->BalconRightPoint = {1, -1.7, 0.8};
    w.diagram->BalconUpPoint = {2.75, -1.7, 3};
    // Each contour is a side wall running one metre outwards, 0.1 m beyond the window's edge. Left
    // and right are as seen from the room looking out, so the left one has the larger world x: 3.6
    // against 1.9.
    if (c.leftContour) w.diagram->LeftWallContur = {{3.6, -0.5, 0}, {3.6, -1.5, 0}};
    if (c.rightContour) w.diagram->RightWallContur = {{1.9, -1.5, 0}, {1.9, -0.5, 0}};
    auto plot = w.Sheet();
    plot->FillWorldObjects();
    const auto& sketch = *plot->Items[1];
    const std::string right = c.right;
    const std::string left = c.left;
    bool hasRight = false;
    bool hasLeft = false;
    // The dot in the prefix keeps the two forms apart: "ßп. = " does not match a name beginning
    // with "ßпз. = ", so a wrong variant fails the check.
    for (const auto& child : sketch.Childs) {
      hasRight = hasRight || child->Name.rfind(right, 0) == 0;
      hasLeft = hasLeft || child->Name.rfind(left, 0) == 0;
    }
    EXPECT_TRUE(hasRight) << c.what;
    EXPECT_TRUE(hasLeft) << c.what;
    if (c.section != nullptr) {
      EXPECT_NE(Child(sketch, c.section), nullptr) << c.what;
    }
    EXPECT_EQ(Child(sketch, "Лоджия (план)") != nullptr, c.loggia) << c.what;
    if (c.depth != nullptr) {
      EXPECT_NE(Child(sketch, std::string(c.depth) + "1.20м"), nullptr) << c.what;
    }
    const auto& leaders = dynamic_cast<const TDrawingPolyLinesSet&>(*Child(sketch, "Выноски (план)"));
    // With a loggia the leaders of the opening start half a metre outside the outer face.
    EXPECT_NEAR(leaders.PolyLines[0][0].x, c.loggia ? 1.0 : 0.0, 1e-9) << c.what;
    const bool angleLabel = Child(sketch, "Yз. = ") != nullptr ||
                            std::any_of(sketch.Childs.begin(), sketch.Childs.end(),
                                        [](const auto& child) { return child->Name.rfind("Yз. = ", 0) == 0; });
    EXPECT_EQ(angleLabel, c.loggia || c.balcony) << c.what;
  }
}

TEST(InsolationSketch, WallBordersContoursAndTheRaisedHeight) {
  TInsolationWindow w;
  w.diagram->SetUseLeftWallBorder(true);
  auto plain = w.Sheet();
  plain->FillWorldObjects();
  const auto& plan = dynamic_cast<const TDrawingSimplePolygonsSet&>(*Child(*plain->Items[1], "Стена с проёмом (план)"));
  // The border is switched on while the contour has no points yet, so the piece must keep its
  // plain corner at the wall's end.
  ExpectAt(plan.Polygons[0][2], 0.5, 4, "plain piece with an empty contour");

  // A left contour reaching to plane y 5 raises the section's floor to 5.3 + 2.
  w.diagram->LeftWallContur = {{3.6, -0.5, 0}, {8, -0.5, 0}};
  // Changes to the diagram are followed by a new sheet, since the first one was already filled
  // from the earlier state.
  w.diagram->NeedHackHeight = true;
  w.diagram->HackHeightAngle = 12.34;
  auto raised = w.Sheet();
  raised->FillWorldObjects();
  const auto& sketch = *raised->Items[1];
  const auto& contour = dynamic_cast<const TDrawingSimplePolygonsSet&>(*Child(sketch, "Стена с проёмом (план)"));
  EXPECT_EQ(contour.Polygons[0].size(), 5u);
  const auto& cut = dynamic_cast<const TDrawingSimplePolygonsSet&>(*Child(sketch, "Стена с проёмом (разрез)"));
  EXPECT_NEAR(cut.Polygons[1][0].y, 5.3 + 2, 1e-9);
  const auto* arc = dynamic_cast<const TGPDrawingArcArrow*>(Child(sketch, "12.3°"));
  ASSERT_NE(arc, nullptr);
  // The label is rounded to one decimal, 12.34 to 12.3, but the arc itself must keep the full
  // angle.
  EXPECT_DOUBLE_EQ(arc->EndAng, 12.34);
}

TEST(InsolationSketch, ObjectUnderPointFindsTextsAndNeverTheSets) {
  TInsolationWindow w;
  auto plot = w.Sheet();
  plot->FillWorldObjects();
  sheet_tests::Paint(*plot);
  const auto& sketch = dynamic_cast<const TInsolationGapDrawing&>(*plot->Items[1]);
  const auto* bo = dynamic_cast<const TGPDrawingTextArrow*>(Child(sketch, "Bo = 1.50м"));
  ASSERT_NE(bo, nullptr);
  // The middle of the arrow is computed in the drawing plane and then taken through WorldMatrix,
  // because ObjectUnderPoint is asked in page coordinates. The result is compared by identity with
  // the child found by name.
  const TXYZ middle{(bo->StartPoint.x + bo->EndPoint.x) / 2, (bo->StartPoint.y + bo->EndPoint.y) / 2, 0};
  EXPECT_EQ(sketch.ObjectUnderPoint(TransformPoint(middle, plot->WorldMatrix)), bo);
  // Inside the plan's wall piece, away from every text.
  EXPECT_EQ(sketch.ObjectUnderPoint(TransformPoint(TXYZ{0.25, 2.5, 0}, plot->WorldMatrix)), nullptr);
}

}  // namespace
