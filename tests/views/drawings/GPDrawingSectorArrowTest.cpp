/*
 * Checks two callouts on a sheet: one with a line across the two rays of an angle, the other with
 * an arc and its two radii. Angle and Arc add an item with plane coordinates; a test sets its
 * fields, paints and compares recorded points with positions computed from the geometry. Drawing
 * also writes back to the item, for example its text angle and a distance brought into range, so
 * several checks read fields after Paint. Both callouts have a template reading from JSON, which
 * takes the style but leaves the text and the place of the item.
 */
#include "views/drawings/GPDrawingSectorArrow.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/Angles.h"
#include "core/Transforms.h"
#include "core/VectorMath.h"
#include "views/drawings/GDIPPlot.h"
#include "views/drawings/SheetJson.h"
#include "views/drawings/RecordedSheet.h"
#include "views/drawings/SheetTestFixtures.h"
#include "views/drawings/canvas/RecordingCanvas.h"

namespace {

using drawing::RecordingCanvas;
using drawing::TCanvasCall;
using drawing::TRecordedCall;
using sheet_tests::ExpectPagePoint;
using sheet_tests::OnPage;
using sheet_tests::PageF;
using sheet_tests::Paint;
using sheet_tests::PlanSheet;

// Pixels per metre on the sheets of PlanSheet, used to turn text sizes in pixels into metres.
constexpr double kSK = 8.8;

// The vertex (50, 25) with a ray of 10 m along +x and one of 4 m along +y, in plane points.
TGPDrawingSectorArrow& Angle(TGDIPPlot& plot, const std::string& text = "n2 = 3") {
  auto& arrow =
      MakeDrawingItem<TGPDrawingSectorArrow>(plot, nullptr, TXYZ{50, 25, 0}, TXYZ{60, 25, 0}, TXYZ{50, 29, 0}, text);
  arrow.isPlane = true;
  return arrow;
}

// At creation the angle is that of the line between the ray ends, about 158.2 degrees. Position is
// the end of the first ray, and Name is taken from the text.
TEST(GPDrawingSectorArrow, CreatedAlongTheLineFromTheFirstRayToTheSecond) {
  const auto plot = PlanSheet();
  const auto& arrow = Angle(*plot);
  // From the first ray's end (60, 25) to the second's (50, 29).
  const double direction = std::atan2(4.0, -10.0) * 180 / M_PI;
  EXPECT_NEAR(arrow.RotAngle, direction, 1e-12);
  EXPECT_EQ(arrow.LineRotAngle, arrow.RotAngle);
  EXPECT_EQ(arrow.Position, (TXYZ{60, 25, 0}));
  EXPECT_EQ(arrow.Name, "n2 = 3");
  EXPECT_EQ(arrow.ArrowFromStartDist, 75);
  EXPECT_EQ(arrow.LineColor, 0xC0C0C0);
  EXPECT_EQ(arrow.TextAlign, 0);
  EXPECT_TRUE(arrow.DrawOverPoint);
  EXPECT_EQ(arrow.ClassName(), "TGPDrawingSectorArrow");
}

// 75 % of the shorter ray, 4 m, is 3 m, and this distance is used on both rays. Equal distances on
// perpendicular rays give a line at 135 degrees, which replaces the 158.2 degrees set at creation.
TEST(GPDrawingSectorArrow, TheLineCrossesBothRaysAtThreeQuartersOfTheShorter) {
  const auto plot = PlanSheet();
  auto& arrow = Angle(*plot);
  arrow.StartCap = 0;
  arrow.EndCap = 0;
  const auto lines = Paint(*plot).CallsOf(TCanvasCall::DrawLineF);
  ASSERT_EQ(lines.size(), 1u);
  // 3 m from the vertex on both rays.
  ExpectPagePoint(OnPage(lines[0], 0), PageF(plot->PlaneToPage({53, 25, 0})), "on the first ray");
  ExpectPagePoint(OnPage(lines[0], 1), plot->PlaneToPageF({50, 28, 0}), "on the second ray", 1.5);
  // The line is recorded in its own turned coordinates, where X of the end is its length: sqrt(18)
  // * 8.8, about 37.3 pixels. OnPage brings such points back to the page.
  EXPECT_FLOAT_EQ(lines[0].Points[1].X, static_cast<float>(std::sqrt(18.0) * kSK));
  EXPECT_EQ(arrow.LineRotAngle, 135);
}

// Drawing limits the percentage to 1 to 100 and stores the result in the item. A value of 40 is
// within the range, so it stays and puts the line at 4 * 0.4 = 1.6 m from the vertex.
TEST(GPDrawingSectorArrow, TheDistanceIsKeptWithinOneToAHundredPercent) {
  struct Case {
    int given;
    int kept;
  };
  for (const Case& c : {Case{0, 1}, Case{-5, 1}, Case{150, 100}, Case{100, 100}, Case{40, 40}}) {
    const auto plot = PlanSheet();
    auto& arrow = Angle(*plot);
    arrow.StartCap = 0;
    arrow.ArrowFromStartDist = c.given;
    const auto lines = Paint(*plot).CallsOf(TCanvasCall::DrawLineF);
    EXPECT_EQ(arrow.ArrowFromStartDist, c.kept) << c.given;
    ASSERT_FALSE(lines.empty());
    const double s = 4 * 0.01 * c.kept;
    ExpectPagePoint(OnPage(lines[0], 0), PageF(plot->PlaneToPage({50 + s, 25, 0})), std::to_string(c.given));
  }
}

// Cap sizes are multiples of the line width w, and arrow heads are left out on a line no longer
// than 8w, here 16 pixels. Round caps are drawn even on such a short line.
TEST(GPDrawingSectorArrow, CapsOnTheLineFollowTheCalloutsShapes) {
  const auto plot = PlanSheet();
  // Rays of 1 m: at 75 % the line is 0.75·√2 m, 9.3 pixels, not longer than 8w with w = 2.
  auto& arrow =
      MakeDrawingItem<TGPDrawingSectorArrow>(*plot, nullptr, TXYZ{50, 25, 0}, TXYZ{51, 25, 0}, TXYZ{50, 26, 0}, "Т");
  arrow.isPlane = true;
  arrow.LineWidth = 0.5;
  EXPECT_EQ(Paint(*plot).CallsOf(TCanvasCall::DrawLineF).size(), 1u) << "no arrow heads";
  arrow.StartCap = 2;
  arrow.EndCap = 2;
  const auto arcs = Paint(*plot).CallsOf(TCanvasCall::DrawArc);
  ASSERT_EQ(arcs.size(), 2u);
  EXPECT_EQ(arcs[0].Rect.Width, 8) << "4w at the start";
  EXPECT_EQ(arcs[1].Rect.Width, 12) << "6w at the end";
  arrow.StartCap = 3;
  arrow.EndCap = 6;
  // One line is the callout itself, the other comes from the caps.
  EXPECT_EQ(Paint(*plot).CallsOf(TCanvasCall::DrawLineF).size(), 2u);
}

TEST(GPDrawingSectorArrow, ACentredTextFollowsTheLineAndShrinksToIt) {
  const auto plot = PlanSheet();
  auto& arrow = Angle(*plot, "abcdefghijklmnop");  // 120 pixels on a 37.3-pixel line: n = 4
  arrow.DrawOverPoint = false;
  const auto texts = Paint(*plot).CallsOf(TCanvasCall::DrawString);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].Font.Size, 4);
  EXPECT_EQ(arrow.RotAngle, 135);
  const double c = std::sqrt(18.0);
  // Half of the room left over on the line, in metres: (4.243 - 3.409) / 2, about 0.417. The
  // anchor lies that far from the first ray, towards the second.
  const double along = (c - 120 / kSK / 4) / 2;
  const TXYZ anchor{53 - along / std::sqrt(2.0), 25 + along / std::sqrt(2.0), 0};
  ExpectPagePoint(OnPage(texts[0], 0), PageF(plot->PlaneToPage(anchor)), "centred");
}

// A RotAngle that differs from LineRotAngle counts as the text's own and is kept, while the line's
// angle is still updated. Such a text is neither shrunk nor centred by its width: it is anchored
// at the middle of (53, 25) and (50, 28).
TEST(GPDrawingSectorArrow, ATextWithItsOwnAngleStaysAtThatAngleInTheLinesMiddle) {
  const auto plot = PlanSheet();
  auto& arrow = Angle(*plot, "abcdefghijklmnop");
  arrow.DrawOverPoint = false;
  arrow.RotAngle = 10;
  const auto texts = Paint(*plot).CallsOf(TCanvasCall::DrawString);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(arrow.RotAngle, 10);
  EXPECT_EQ(arrow.LineRotAngle, 135);
  EXPECT_EQ(texts[0].Font.Size, 15) << "not shrunk";
  ExpectPagePoint(OnPage(texts[0], 0), PageF(plot->PlaneToPage({51.5, 26.5, 0})), "middle");
  // Redrawn, it stays so.
  Paint(*plot);
  EXPECT_EQ(arrow.RotAngle, 10);
}

// Alignment 1 puts the text on the first ray's end of the line and 2 on the second's. With 5 it
// stands at Position, which has no effect in the other two cases.
TEST(GPDrawingSectorArrow, TextAtEitherEndOrAtItsPosition) {
  struct Case {
    int align;
    TXYZ anchor;
  };
  for (const Case& c : {Case{1, {53, 25, 0}}, Case{2, {50, 28, 0}}, Case{5, {40, 40, 0}}}) {
    const auto plot = PlanSheet();
    auto& arrow = Angle(*plot);
    arrow.DrawOverPoint = false;
    arrow.TextAlign = c.align;
    arrow.Position = {40, 40, 0};
    const auto texts = Paint(*plot).CallsOf(TCanvasCall::DrawString);
    ASSERT_EQ(texts.size(), 1u);
    ExpectPagePoint(OnPage(texts[0], 0), PageF(plot->PlaneToPage(c.anchor)), std::to_string(c.align));
  }
}

// The colour has red in its lowest byte, so 0x00FFFF is red plus green, yellow in the ARGB value.
// A single filled polygon also means that the line's caps are not drawn as polygons.
TEST(GPDrawingSectorArrow, ItsBoxIsDrawnWhenUseFonIsSet) {
  const auto plot = PlanSheet();
  auto& arrow = Angle(*plot);
  arrow.UseFon = true;
  arrow.FonColor = 0x00FFFF;
  const RecordingCanvas canvas = Paint(*plot);
  const auto fills = canvas.CallsOf(TCanvasCall::FillPolygon);
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0].Brush.Fore, drawing::MakeArgb(255, 255, 255, 0));
  EXPECT_EQ(arrow.BoundPoly.size(), 5u);
}

// Every value here would change in a full drawing: both angles to 135, since they are equal, and
// 300 to 100. A hidden item or one with an empty text is skipped before that, so the stored values
// stay.
TEST(GPDrawingSectorArrow, AHiddenOrEmptyCalloutKeepsItsStoredValues) {
  const auto plot = PlanSheet();
  auto& arrow = Angle(*plot);
  arrow.RotAngle = 7;
  arrow.LineRotAngle = 7;
  arrow.ArrowFromStartDist = 300;
  arrow.visible = false;
  EXPECT_TRUE(Paint(*plot).DrawingCalls().size() == 1u) << "the page only";
  arrow.visible = true;
  arrow.Text.clear();
  Paint(*plot);
  EXPECT_EQ(arrow.RotAngle, 7);
  EXPECT_EQ(arrow.LineRotAngle, 7);
  EXPECT_EQ(arrow.ArrowFromStartDist, 300);
  // Nothing was drawn, so the box is still five default points.
  EXPECT_EQ(arrow.BoundPoly, TAXYZ(5));
}

// Without isPlane the three points are world points and pass through PlaneMatrix first. The rays
// are again 10 and 4 m, here along x and z, so the line crosses them 3 m from the vertex.
TEST(GPDrawingSectorArrow, InWorldModeOnASectionTheLineLiesAtThePlanePositions) {
  const auto plot = sheet_tests::SectionSheet();
  const TXYZ vertex{50, 3, 10};
  const TXYZ left{60, 3, 10};
  const TXYZ right{50, 3, 14};
  auto& arrow = MakeDrawingItem<TGPDrawingSectorArrow>(*plot, nullptr, vertex, left, right, "Т");
  arrow.StartCap = 0;
  arrow.EndCap = 0;
  const auto lines = Paint(*plot).CallsOf(TCanvasCall::DrawLineF);
  ASSERT_EQ(lines.size(), 1u);
  const TXYZ v = TransformPoint(vertex, plot->PlaneMatrix);
  // The distance is laid off after the transformation, in the drawing plane.
  const TXYZ PL = PointAlongLine2D(v, TransformPoint(left, plot->PlaneMatrix), 3);
  const TXYZ PR = PointAlongLine2D(v, TransformPoint(right, plot->PlaneMatrix), 3);
  ExpectPagePoint(OnPage(lines[0], 0), PageF(plot->PlaneToPage(PL)), "first ray");
  ExpectPagePoint(OnPage(lines[0], 1), plot->PlaneToPageF(PR), "second ray", 1.5);
}

// The second argument of FromJSONString selects the template reading: caps, distance and isPlane
// are taken, while text, position, the three points and both angles stay. With false everything is
// read, and writing the item again gives the same string.
TEST(GPDrawingSectorArrow, JsonKeysAndTheTemplateReading) {
  const auto plot = PlanSheet();
  auto& source = Angle(*plot, "Образец");
  source.LineWidth = 0.3;
  source.EndCap = 2;
  source.ArrowFromStartDist = 60;
  source.RotAngle = 20;
  const std::string json = source.ToJSONString(false);
  const std::string tail =
      R"("LinePenStyle":0,"StartPointX":50,"StartPointY":25,"StartPointZ":0,"RightPointX":50,"RightPointY":29,)"
      R"("RightPointZ":0,"LeftPointX":60,"LeftPointY":25,"LeftPointZ":0,"StartCap":1,"EndCap":2,"LineWidth":0.3,)"
      R"("LineRotAngle":158.198590513648,"LineColor":"clSilver","TextAlign":0,"ArrowFromStartDist":60})";
  // Stops the test before a shorter string would make the unsigned subtraction wrap around.
  ASSERT_GT(json.size(), tail.size());
  // Compares only the end of the string, the keys that follow the ones about the text.
  EXPECT_EQ(json.substr(json.size() - tail.size()), tail);
  auto& reader =
      MakeDrawingItem<TGPDrawingSectorArrow>(*plot, nullptr, TXYZ{1, 1, 0}, TXYZ{2, 1, 0}, TXYZ{1, 2, 0}, "Свой");
  reader.FromJSONString(json, true);
  EXPECT_EQ(reader.Text, "Свой");
  EXPECT_EQ(reader.Position, (TXYZ{2, 1, 0}));
  EXPECT_EQ(reader.StartPoint, (TXYZ{1, 1, 0}));
  EXPECT_EQ(reader.LeftPoint, (TXYZ{2, 1, 0}));
  EXPECT_EQ(reader.RightPoint, (TXYZ{1, 2, 0}));
  EXPECT_EQ(reader.RotAngle, 135) << "an angle callout keeps its own angle, from (2, 1) to (1, 2)";
  EXPECT_EQ(reader.LineRotAngle, 135);
  EXPECT_EQ(reader.EndCap, 2);
  EXPECT_EQ(reader.ArrowFromStartDist, 60);
  EXPECT_TRUE(reader.isPlane);
  reader.FromJSONString(json, false);
  EXPECT_EQ(reader.ToJSONString(false), json);
  // Keys missing after X raise an error, as does any incomplete form.
  EXPECT_THROW(reader.FromJSONString(R"({"Text":"x","X":1})", false), ESheetJsonError);
}

// ---- Arc callout ---------------------------------------------------------------------------------

TGPDrawingArcArrow& Arc(TGDIPPlot& plot, double from, double to, const std::string& text = "30°") {
  auto& arc = MakeDrawingItem<TGPDrawingArcArrow>(plot, nullptr, TXYZ{50, 25, 0}, 10.0, from, to, text);
  arc.isPlane = true;
  return arc;
}

// Position starts at the centre, unlike the angle callout, whose text starts at the end of a ray.
TEST(GPDrawingArcArrow, CreatedAtItsCentre) {
  const auto plot = PlanSheet();
  const auto& arc = Arc(*plot, 30, 60);
  EXPECT_EQ(arc.Position, (TXYZ{50, 25, 0}));
  EXPECT_EQ(arc.Radius, 10);
  EXPECT_EQ(arc.Name, "30°");
  EXPECT_TRUE(arc.DrawOverPoint);
  EXPECT_EQ(arc.StartCap, 1);
  EXPECT_EQ(arc.ClassName(), "TGPDrawingArcArrow");
}

// The page's y axis points down, so plane angles change sign: the arc from 30 to 60 starts at -30
// and sweeps by -30. The radii are two separate lines from the centre, in the order start, end,
// and they share the arc's dash style and caps.
TEST(GPDrawingArcArrow, AnArcEndsWhereItsRadiiEnd) {
  const auto plot = PlanSheet();
  auto& arc = Arc(*plot, 30, 60);
  arc.LinePenStyle = 1;
  arc.StartCap = 2;
  arc.EndCap = 20;
  const RecordingCanvas canvas = Paint(*plot);
  const auto arcs = canvas.CallsOf(TCanvasCall::DrawArc);
  const auto lines = canvas.CallsOf(TCanvasCall::DrawLineF);
  ASSERT_EQ(arcs.size(), 1u);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(arcs[0].A, -30) << "clockwise on the page";
  EXPECT_EQ(arcs[0].B, -30);
  // The recorded box has whole pixels, so the arc's ends computed from it may be off by a little;
  // hence the tolerance of 1.5 below.
  const TGPRect box = arcs[0].Rect;
  const double cx = box.X + box.Width / 2.0;
  const double cy = box.Y + box.Height / 2.0;
  const double r = box.Width / 2.0;
  for (const double degrees : {30.0, 60.0}) {
    const TGPPointF arcEnd{static_cast<float>(cx + r * std::cos(degrees * M_PI / 180)),
                           static_cast<float>(cy - r * std::sin(degrees * M_PI / 180))};
    const TRecordedCall& radius = lines[degrees == 30 ? 0 : 1];
    ExpectPagePoint(radius.Points[0], PageF(plot->PlaneToPage({50, 25, 0})), "from the centre");
    ExpectPagePoint(radius.Points[1], arcEnd, "to the arc's end", 1.5);
  }
  for (const TRecordedCall& call : {arcs[0], lines[0], lines[1]}) {
    EXPECT_EQ(call.Pen.DashStyle, drawing::TDashStyle::Dash);
    EXPECT_EQ(call.Pen.StartCap, 2);
    EXPECT_EQ(call.Pen.EndCap, 20);
  }
  EXPECT_NEAR(arc.RotAngle, DirectionAngle2D(PointByPolarAngles({50, 25, 0}, 10, 30, 0),
                                             PointByPolarAngles({50, 25, 0}, 10, 60, 0)),
              1e-12);
}

// Drawing sets the angle and DrawOverPoint from TextAlign alone. Alignment 0 follows the chord, 1
// and 2 are horizontal, and 2 also stands over its point; the unlisted 7 takes the chord's angle
// as 0 does.
TEST(GPDrawingArcArrow, TheTextStandsByItsAlignmentWhateverWasRead) {
  struct Case {
    int align;
    double angle;
    bool over;
  };
  const double chord = DirectionAngle2D(PointByPolarAngles({50, 25, 0}, 10, 0, 0), PointByPolarAngles({50, 25, 0}, 10, 90, 0));
  for (const Case& c : {Case{0, chord, false}, Case{1, 0, false}, Case{2, 0, true}, Case{7, chord, false}}) {
    const auto plot = PlanSheet();
    auto& arc = Arc(*plot, 0, 90);
    arc.TextAlign = c.align;
    // 45 degrees and the opposite flag are expected by none of the checks, so a pass proves that
    // both were overwritten.
    arc.RotAngle = 45;
    arc.DrawOverPoint = !c.over;
    const auto texts = Paint(*plot).CallsOf(TCanvasCall::DrawString);
    ASSERT_EQ(texts.size(), 1u) << c.align;
    EXPECT_NEAR(arc.RotAngle, c.angle, 1e-12) << c.align;
    if (c.align != 7) {
      EXPECT_EQ(arc.DrawOverPoint, c.over) << c.align;
    }
  }
}

TEST(GPDrawingArcArrow, AtItsEndTheTextStandsUprightAboveIt) {
  const auto plot = PlanSheet();
  auto& arc = Arc(*plot, 0, 90, "ab");
  arc.TextAlign = 2;
  const auto texts = Paint(*plot).CallsOf(TCanvasCall::DrawString);
  ASSERT_EQ(texts.size(), 1u);
  // B = (50, 35); the text's lower left corner on it.
  EXPECT_EQ(texts[0].Points[0], plot->PlaneToPageF({50, 35 + 18.75 / kSK, 0}));
}

// The chord points along -x, yet the text gets angle 0, so it is readable from left to right.
TEST(GPDrawingArcArrow, AlongTheChordTheTextIsCentredRunningBack) {
  const auto plot = PlanSheet();
  auto& arc = Arc(*plot, 0, 180, "ab");  // chord from (60, 25) to (40, 25), the text runs back along +x
  const auto texts = Paint(*plot).CallsOf(TCanvasCall::DrawString);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(arc.RotAngle, 0);
  const double w = 15 / kSK;
  // Two letters take 15 pixels, about 1.7 m. The text starts at 60 - (20 + 1.7) / 2 = 49.15 and
  // ends at 50.85, with its middle at 50 on the chord.
  EXPECT_EQ(texts[0].Points[0], plot->PlaneToPageF({60 - (20 + w) / 2, 25, 0}));
}

// Only the centre passes through PlaneMatrix; radius and angles are applied in the drawing plane.
// The end radius at 90 degrees therefore points up on the section.
TEST(GPDrawingArcArrow, InWorldModeOnASectionArcAndRadiiLieAtThePlanePositions) {
  const auto plot = sheet_tests::SectionSheet();
  const TXYZ centre{40, 2, 20};
  auto& arc = MakeDrawingItem<TGPDrawingArcArrow>(*plot, nullptr, centre, 8.0, 0.0, 90.0, "Т");
  const auto lines = Paint(*plot).CallsOf(TCanvasCall::DrawLineF);
  ASSERT_EQ(lines.size(), 2u);
  const TXYZ c = TransformPoint(centre, plot->PlaneMatrix);
  ExpectPagePoint(lines[0].Points[0], plot->PlaneToPageF(c), "centre");
  ExpectPagePoint(lines[0].Points[1], plot->PlaneToPageF(PointByPolarAngles(c, 8, 0, 0)), "start radius");
  ExpectPagePoint(lines[1].Points[1], plot->PlaneToPageF(PointByPolarAngles(c, 8, 90, 0)), "end radius");
  EXPECT_FALSE(arc.isPlane);
}

// The template reading keeps text, centre and both angles of the arc, but takes RotAngle, in
// contrast to the angle callout. That does little harm, since the next drawing derives it from
// TextAlign.
TEST(GPDrawingArcArrow, JsonKeysAndTheTemplateReading) {
  const auto plot = PlanSheet();
  auto& source = Arc(*plot, 30, 60, "Образец");
  source.LineColor = 0x0000FF;
  source.TextAlign = 1;
  source.RotAngle = 12;
  const std::string json = source.ToJSONString(true);
  const std::string tail =
      R"("LinePenStyle":0,"CentrX":50,"CentrY":25,"CentrZ":0,"StartAng":30,"EndAng":60,"StartCap":1,"EndCap":1,)"
      R"("LineWidth":0,"LineColor":"clRed","TextAlign":1})";
  ASSERT_GT(json.size(), tail.size());
  EXPECT_EQ(json.substr(json.size() - tail.size()), tail);
  EXPECT_EQ(json.find("Radius"), std::string::npos);
  auto& reader = MakeDrawingItem<TGPDrawingArcArrow>(*plot, nullptr, TXYZ{1, 1, 0}, 3.0, 10.0, 20.0, "Свой");
  reader.FromJSONString(json, true);
  EXPECT_EQ(reader.Text, "Свой");
  EXPECT_EQ(reader.Centr, (TXYZ{1, 1, 0}));
  EXPECT_EQ(reader.Position, (TXYZ{1, 1, 0}));
  EXPECT_EQ(reader.StartAng, 10);
  EXPECT_EQ(reader.EndAng, 20);
  EXPECT_EQ(reader.RotAngle, 12) << "taken, until the next drawing";
  EXPECT_EQ(reader.LineColor, 0x0000FF);
  EXPECT_EQ(reader.TextAlign, 1);
  reader.FromJSONString(json, false);
  // Source and reader have radii of 10 and 3 and still write the same string below, so whoever
  // restores an arc from JSON has to supply its radius separately.
  EXPECT_EQ(reader.Radius, 3) << "the radius is not in the JSON form";
  EXPECT_EQ(reader.StartAng, 30);
  EXPECT_EQ(reader.ToJSONString(false), json);
}

}  // namespace
