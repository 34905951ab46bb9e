/*
 * Checks text callouts: a label with a two-point leader, one with a leader broken at a middle
 * point, and the painting rules shared by the label family. A test puts an item on a plan or
 * section sheet, paints it into a recording canvas and compares text size, pens and page
 * positions; others read JSON back or examine a rendered image. Painting also writes to the item:
 * it fills the hit band LineBoundPoly and, for the broken leader, the text and line angles. Tests
 * that read those results therefore paint first.
 */
#include "views/drawings/GPDrawingTextArrow.h"

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <functional>
#include <cmath>

#include "core/Angles.h"
#include "core/Transforms.h"
#include "views/drawings/GDIPPlot.h"
#include "views/drawings/GPDrawingSectorArrow.h"
#include "views/drawings/RenderedPixels.h"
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

// The plan sheet has SK = 8.8 pixels per metre and 3 pixels per millimetre: a metre of a
// pixel count p is p / 8.8.
constexpr double kSK = 8.8;
// Lets a test give lengths in pixels while items take metres: Metres(44) is 5.
double Metres(double pixels) {
  return pixels / kSK;
}

// A straight callout along +x from (10, 10), lengthPx pixels long, with a text.
TGPDrawingTextArrow& Callout(TGDIPPlot& plot, double lengthPx, const std::string& text, int align = 0) {
  auto& callout = MakeDrawingItem<TGPDrawingTextArrow>(plot, nullptr, TXYZ{10, 10, 0},
                                                       TXYZ{10 + Metres(lengthPx), 10, 0}, align, text);
  return callout;
}

// Alignment 0 turns the text along the leader, here 90 degrees for a leader going straight up.
// Alignments 1 and 2 only choose the start or the end as the position and leave both angles at 0,
// whatever way the leader points. Any other value, such as 3 or 7, gives the zero point.
TEST(GPDrawingTextArrow, CreatedByItsAlignment) {
  const auto plot = PlanSheet();
  const TXYZ start{10, 10, 0};
  const TXYZ end{10, 20, 0};
  auto& centred = MakeDrawingItem<TGPDrawingTextArrow>(*plot, nullptr, start, end, 0, "Вверх");
  EXPECT_EQ(centred.RotAngle, 90);
  EXPECT_EQ(centred.LineRotAngle, 90);
  EXPECT_EQ(centred.Position, start);
  EXPECT_EQ(centred.Name, "Вверх");
  EXPECT_EQ(centred.Text, "Вверх");
  EXPECT_EQ(centred.LineColor, 0xC0C0C0);
  EXPECT_EQ(centred.StartCap, 1);
  EXPECT_EQ(centred.EndCap, 1);
  // Width 0 stands for a hairline, which is still drawn one pixel wide.
  EXPECT_EQ(centred.LineWidth, 0);
  EXPECT_TRUE(centred.LineBoundPoly.empty());
  EXPECT_EQ(centred.ClassName(), "TGPDrawingTextArrow");
  struct Case {
    int align;
    TXYZ position;
  };
  for (const Case& c : {Case{1, start}, Case{2, end}, Case{3, TXYZ{}}, Case{7, TXYZ{}}}) {
    const auto& callout = MakeDrawingItem<TGPDrawingTextArrow>(*plot, nullptr, start, end, c.align, "Т");
    EXPECT_EQ(callout.Position, c.position) << c.align;
    EXPECT_EQ(callout.RotAngle, 0) << c.align;
    EXPECT_EQ(callout.LineRotAngle, 0) << c.align;
  }
}

TEST(GPDrawingTextArrow, ATextWiderThanTheLeaderShrinksAndIsCentred) {
  // The divisor n is the smallest whole number that makes the text fit. Seven characters are 52.5
  // pixels wide; on a 10-pixel leader n = 5 leaves 10.5, still too wide, and n = 6 gives 8.75. The
  // em 15 / 6 = 2.5 is recorded as 3, but the anchor uses the unrounded width: (10 - 8.75) / 2 =
  // 0.625. Four characters on 31 pixels fit as they are and leave 0.5 on either side.
  struct Case {
    std::string text;
    double lengthPx;
    float em;
    double anchorPx;  // along the leader from its start
  };
  // 15-pixel em: 7.5 pixels a character. Five characters on 15 pixels: n = 3, em 5, the text
  // 12.5 pixels wide in the middle; two characters on 30 pixels keep 15 and stand 7.5 in.
  for (const Case& c : {Case{"abcde", 15, 5, 1.25}, Case{"ab", 30, 15, 7.5}, Case{"abcd", 31, 15, 0.5},
                        Case{"abcdefg", 10, 3, (10 - 52.5 / 6) / 2}}) {
    const auto plot = PlanSheet();
    Callout(*plot, c.lengthPx, c.text);
    const auto texts = Paint(*plot).CallsOf(TCanvasCall::DrawString);
    ASSERT_EQ(texts.size(), 1u) << c.text;
    EXPECT_EQ(texts[0].Font.Size, c.em) << c.text;
    EXPECT_EQ(texts[0].Points[0], plot->PlaneToPageF({10 + Metres(c.anchorPx), 10, 0})) << c.text;
  }
}

TEST(GPDrawingTextArrow, ATextTurnedByTheUserSitsAtTheLeadersMiddleAndKeepsItsSize) {
  const auto plot = PlanSheet();
  auto& callout = Callout(*plot, 20, "abcdefgh");
  // An angle that differs from the leader's switches off both shrinking and centring: eight
  // characters take 60 pixels on a 20-pixel leader and still keep the 15-pixel em.
  callout.RotAngle = 30;
  const auto texts = Paint(*plot).CallsOf(TCanvasCall::DrawString);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].Font.Size, 15);
  const TGPPoint middle = plot->PlaneToPage({10 + Metres(10), 10, 0});
  ExpectPagePoint(OnPage(texts[0], 0), PageF(middle), "text corner");
  // Ten pixels along the text show its direction: at 30 degrees that is 8.66 to the right and 5
  // up, negative because page y grows downwards.
  const TGPPointF along = texts[0].Transform.Map({10, 0});
  EXPECT_NEAR(along.X - middle.X, 10 * std::cos(M_PI / 6), 1e-3);
  EXPECT_NEAR(along.Y - middle.Y, -10 * std::sin(M_PI / 6), 1e-3);
  // Painting must leave the user's angle alone; for this callout it is not recomputed from the
  // leader.
  EXPECT_EQ(callout.RotAngle, 30);
  EXPECT_EQ(callout.LineRotAngle, 0);
}

TEST(GPDrawingTextArrow, StandingOnACentredLeaderTheTextsLowerEdgeLiesOnIt) {
  const auto plot = PlanSheet();
  auto& callout = Callout(*plot, 60, "ab");
  callout.DrawOverPoint = true;
  const auto texts = Paint(*plot).CallsOf(TCanvasCall::DrawString);
  ASSERT_EQ(texts.size(), 1u);
  // Two characters are 15 pixels wide, so the text begins (60 - 15) / 2 = 22.5 pixels along the
  // leader. It is raised by 18.75 pixels, 1.25 times the 15-pixel em, so that its lower edge and
  // not its top meets the leader.
  EXPECT_EQ(texts[0].Points[0], plot->PlaneToPageF({10 + Metres(22.5), 10 + Metres(18.75), 0}));
}

TEST(GPDrawingTextArrow, ShortLeadersShowNoArrowStrokesWhileOtherCapsAreDrawn) {
  // An arrow takes two strokes at either end, hence 4, and the limit is strict: 16 pixels, 8 times
  // w, still shows none. Caps 3, 4 and 5 take one stroke an end, cap 2 one arc an end. Values 0
  // and 9 draw no cap.
  struct Case {
    int cap;
    double lengthPx;
    std::size_t strokes;  // lines besides the leader
    std::size_t circles;
  };
  // 0.5 mm at 3 pixels a millimetre: w = 2, so arrows need more than 16 pixels.
  for (const Case& c : {Case{1, 10, 0, 0}, Case{1, 16, 0, 0}, Case{1, 17, 4, 0}, Case{2, 10, 0, 2}, Case{3, 10, 2, 0},
                        Case{4, 10, 2, 0}, Case{5, 10, 2, 0}, Case{0, 10, 0, 0}, Case{9, 10, 0, 0}}) {
    const auto plot = PlanSheet();
    auto& callout = Callout(*plot, c.lengthPx, "Т", 1);
    callout.LineWidth = 0.5;
    callout.StartCap = c.cap;
    callout.EndCap = c.cap;
    const RecordingCanvas canvas = Paint(*plot);
    const auto lines = canvas.CallsOf(TCanvasCall::DrawLineF);
    ASSERT_GE(lines.size(), 1u);
    // The leader is the first line drawn, so the remaining ones belong to the caps.
    EXPECT_EQ(lines.size() - 1, c.strokes) << "cap " << c.cap << " on " << c.lengthPx;
    EXPECT_EQ(canvas.CallsOf(TCanvasCall::DrawArc).size(), c.circles) << "cap " << c.cap;
    EXPECT_EQ(lines[0].Pen.Width, 2);
  }
}

TEST(GPDrawingTextArrow, CapsHaveTheirShapesInLeaderWidths) {
  const auto plot = PlanSheet();
  auto& callout = Callout(*plot, 40, "Т", 1);
  callout.LineWidth = 0.5;  // w = 2
  const TGPPointF start = plot->PlaneToPageF({10, 10, 0});
  // Page offset from the leader's start in pixels, with positive dy pointing down the page.
  const auto at = [&](float dx, float dy) { return TGPPointF{start.X + dx, start.Y + dy}; };
  callout.StartCap = 1;
  callout.EndCap = 1;
  auto lines = Paint(*plot).CallsOf(TCanvasCall::DrawLineF);
  // The leader comes first, then two strokes of the start arrow and two of the end arrow. The
  // barbs reach 16 pixels back along the leader, 8 times w, and 6 pixels to the side, 3 times w.
  ASSERT_EQ(lines.size(), 5u);
  ExpectPagePoint(OnPage(lines[0], 1), at(40, 0), "leader end");
  ExpectPagePoint(OnPage(lines[1], 1), at(16, 6), "start arrow");
  ExpectPagePoint(OnPage(lines[2], 1), at(16, -6), "start arrow");
  ExpectPagePoint(OnPage(lines[3], 0), at(40, 0), "end arrow");
  ExpectPagePoint(OnPage(lines[3], 1), at(24, 6), "end arrow");
  callout.StartCap = 2;
  callout.EndCap = 2;
  const auto arcs = Paint(*plot).CallsOf(TCanvasCall::DrawArc);
  ASSERT_EQ(arcs.size(), 2u);
  // Arc rectangles are recorded before the canvas transform, in the leader's own frame: x = 0 is
  // its start and x = 40 its end. The second one therefore runs from 34 to 46.
  EXPECT_EQ(arcs[0].Rect, (TGPRect{-4, -4, 8, 8})) << "radius 2w about the start";
  EXPECT_EQ(arcs[1].Rect, (TGPRect{34, -6, 12, 12})) << "radius 3w about the end";
  EXPECT_EQ(arcs[0].A, 0);
  EXPECT_EQ(arcs[0].B, 359);
  callout.StartCap = 4;
  callout.EndCap = 5;
  lines = Paint(*plot).CallsOf(TCanvasCall::DrawLineF);
  ASSERT_EQ(lines.size(), 3u);
  ExpectPagePoint(OnPage(lines[1], 0), at(-6, -6), "slash");
  ExpectPagePoint(OnPage(lines[1], 1), at(6, 6), "slash");
  ExpectPagePoint(OnPage(lines[2], 0), at(46, -6), "back-slash");
  ExpectPagePoint(OnPage(lines[2], 1), at(34, 6), "back-slash");
}

TEST(GPDrawingTextArrow, AHairlineLeaderIsOnePixelWithABandFivePixelsToEachSide) {
  const auto plot = PlanSheet();
  auto& callout = Callout(*plot, 40, "Т", 1);
  callout.LineColor = 0x00FF00;
  EXPECT_FALSE(callout.UnderPoint({10 + Metres(20), 10, 0})) << "no band before the first drawing";
  const auto lines = Paint(*plot).CallsOf(TCanvasCall::DrawLineF);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0].Pen.Width, 1);
  EXPECT_EQ(lines[0].Pen.Color, drawing::MakeArgb(255, 0, 255, 0));
  // The band is a closed ring, so its four corners take five points.
  ASSERT_EQ(callout.LineBoundPoly.size(), 5u);
  EXPECT_NEAR(callout.LineBoundPoly[0].y, 10 + Metres(5), 1e-9);
  EXPECT_NEAR(callout.LineBoundPoly[2].y, 10 - Metres(5), 1e-9);
  // The samples at 4 and 6 pixels lie on either side of the 5-pixel limit, and the one at 45 lies
  // past the end of the 40-pixel leader.
  for (const double off : {-4.0, 0.0, 4.0}) EXPECT_TRUE(callout.UnderPoint({10 + Metres(20), 10 + Metres(off), 0}));
  for (const double off : {-6.0, 6.0}) EXPECT_FALSE(callout.UnderPoint({10 + Metres(20), 10 + Metres(off), 0}));
  EXPECT_FALSE(callout.UnderPoint({10 + Metres(45), 10, 0}));
  // Hit by its leader, not by its text, whichever way it is asked; its text rectangle is not kept.
  const TGPDrawingText& asLabel = callout;
  // Asked through the base type as well, because code that holds callouts as labels has to get the
  // leader's answer too.
  EXPECT_FALSE(asLabel.UnderPoint({10.3, 8.5, 0})) << "under the text hanging from the start";
  EXPECT_TRUE(asLabel.UnderPoint({10 + Metres(20), 10, 0}));
  // Five default points: the label's own rectangle gets its size but no coordinates.
  EXPECT_EQ(callout.BoundPoly, TAXYZ(5));
}

TEST(GPDrawingTextArrow, NoBoxIsDrawnWhateverUseFonHolds) {
  const auto plot = PlanSheet();
  auto& callout = Callout(*plot, 40, "Т");
  // The flag is kept and copied with the style, but it has no effect on how a callout is painted.
  callout.UseFon = true;
  const RecordingCanvas canvas = Paint(*plot);
  EXPECT_TRUE(canvas.CallsOf(TCanvasCall::FillPolygon).empty());
  EXPECT_TRUE(canvas.CallsOf(TCanvasCall::DrawPolygon).empty());
  EXPECT_EQ(canvas.CallsOf(TCanvasCall::DrawString).size(), 1u);
}

TEST(GPDrawingTextArrow, ASelectedCalloutDrawsTextAndLeaderInTheSelectionColour) {
  const auto plot = PlanSheet();
  auto& callout = Callout(*plot, 40, "Т");
  callout.selected = true;
  const RecordingCanvas canvas = Paint(*plot);
  // Selection replaces the text colour and the leader colour alike with opaque blue, so neither
  // keeps its own.
  EXPECT_EQ(canvas.CallsOf(TCanvasCall::DrawString)[0].Brush.Fore, drawing::MakeArgb(255, 0, 0, 255));
  for (const TRecordedCall& line : canvas.CallsOf(TCanvasCall::DrawLineF))
    EXPECT_EQ(line.Pen.Color, drawing::MakeArgb(255, 0, 0, 255));
}

TEST(GPDrawingTextArrow, ALeaderWithoutLengthDrawsItsTextAtTheStartAndTheSheetGoesOn) {
  const auto plot = PlanSheet();
  std::vector<std::string> log;
  // Start and end coincide, so there is no length to fit the text to. The em stays at 15 and the
  // text goes to the start.
  MakeDrawingItem<TGPDrawingTextArrow>(*plot, nullptr, TXYZ{10, 10, 0}, TXYZ{10, 10, 0}, 0, "Точка");
  // The probe stands after the callout and logs its name when it is drawn, which proves that
  // painting did not stop at the leader of zero length.
  auto& next = MakeDrawingItem<sheet_tests::TProbeItem>(*plot, nullptr, &log);
  const auto texts = Paint(*plot).CallsOf(TCanvasCall::DrawString);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].Font.Size, 15);
  EXPECT_EQ(texts[0].Points[0], plot->PlaneToPageF({10, 10, 0}));
  EXPECT_EQ(log, std::vector<std::string>{next.Name});
}

TEST(GPDrawingTextArrow, ARenderedCentredTextStandsOverItsLeader) {
  const auto plot = PlanSheet();
  auto& callout = Callout(*plot, 300, "ЦЕНТР");
  callout.DrawOverPoint = true;
  callout.LineColor = 0xFFFFFF;  // only the text is dark
  callout.WinFont.Name = "Arial";
  QImage page;
  // This goes through real rendering instead of the recording canvas, so glyph shapes matter and
  // the limits below are loose.
  ASSERT_EQ(plot->DrawToTImage2(page), TDrawStatus::dsDone);
  const sheet_tests::TPixelBox ink = sheet_tests::DarkPixelBox(page);
  ASSERT_FALSE(ink.Empty());
  const TGPPoint start = plot->PlaneToPage({10, 10, 0});
  const double middle = (ink.left + ink.right) / 2.0;
  // The leader is 300 pixels long, so its middle is 150 from the start.
  EXPECT_NEAR(middle, start.X + 150, 12) << "centred on the leader";
  EXPECT_LE(ink.bottom, start.Y + 1) << "standing on it";
  // Together with the line above, the lowest dark pixel must lie from less than 8 pixels above the
  // leader to 1 pixel below it.
  EXPECT_GT(ink.bottom, start.Y - 8);
}

TEST(GPDrawingTextArrow, OnASectionSheetTheLeaderStartsAtTheStartsPlanePosition) {
  const auto plot = sheet_tests::SectionSheet();
  const TXYZ start{20, 5, 10};
  const TXYZ end{40, 5, 30};
  auto& callout = MakeDrawingItem<TGPDrawingTextArrow>(*plot, nullptr, start, end, 1, "Разрез");
  const TXYZ planeStart = TransformPoint(start, plot->PlaneMatrix);
  const TXYZ planeEnd = TransformPoint(end, plot->PlaneMatrix);
  // Alignment 1 leaves the stored direction at 0, so the test sets it to the direction within the
  // section plane. DirectionAngle2D takes the far point first and the origin second.
  callout.LineRotAngle = DirectionAngle2D(planeEnd, planeStart);
  const RecordingCanvas canvas = Paint(*plot);
  const auto lines = canvas.CallsOf(TCanvasCall::DrawLineF);
  ASSERT_FALSE(lines.empty());
  ExpectPagePoint(OnPage(lines[0], 0), PageF(plot->PlaneToPage(planeStart)), "leader start");
  // The start is compared with the point from PlaneToPage, the end with its exact position, so the
  // 1.5 pixel tolerance leaves room for the rounding of the start.
  ExpectPagePoint(OnPage(lines[0], 1), plot->PlaneToPageF(planeEnd), "leader end", 1.5);
  EXPECT_EQ(canvas.CallsOf(TCanvasCall::DrawString)[0].Points[0], plot->WorldToPageF(start));
}

TEST(GPDrawingTextArrow, JsonWritesTheLabelKeysThenTheLeaders) {
  const auto plot = PlanSheet();
  auto& callout = MakeDrawingItem<TGPDrawingTextArrow>(*plot, nullptr, TXYZ{1, 2, 3}, TXYZ{4, 5, 6}, 2, "Т");
  callout.LinePenStyle = 3;
  callout.LineWidth = 0.25;
  callout.LineRotAngle = 12.5;
  callout.EndCap = 4;
  const std::string json = callout.ToJSONString(false);
  const std::string tail =
      R"("LinePenStyle":3,"StartPointX":1,"StartPointY":2,"StartPointZ":3,"EndPointX":4,"EndPointY":5,)"
      R"("EndPointZ":6,"StartCap":1,"EndCap":4,"LineWidth":0.25,"LineRotAngle":12.5,"LineColor":"clSilver",)"
      R"("TextAlign":2})";
  // Must hold before the subtraction below: with a shorter text the unsigned difference would wrap
  // round and substr would throw.
  ASSERT_GT(json.size(), tail.size());
  EXPECT_EQ(json.substr(json.size() - tail.size()), tail);
  // Searching backwards from position 0 can match only at the very beginning, so this is a prefix
  // check. X, Y and Z are 4, 5, 6 because alignment 2 places the text at the end point.
  EXPECT_EQ(json.rfind("{\"Text\":\"Т\",\"X\":4,\"Y\":5,\"Z\":6,", 0), 0u);
  auto& copy = MakeDrawingItem<TGPDrawingTextArrow>(*plot, nullptr, TXYZ{}, TXYZ{}, 0, "");
  copy.FromJSONString(json, false);
  EXPECT_EQ(copy.ToJSONString(false), json);
  // A full read does not fill in what is left out: an object with nothing but a text is refused.
  EXPECT_THROW(copy.FromJSONString(R"({"Text":"x"})", false), ESheetJsonError);
}

TEST(GPDrawingTextArrow, ReadAsATemplateACalloutKeepsItsPlaceAndTakesItsStyle) {
  const auto plot = PlanSheet();
  auto& source = MakeDrawingItem<TGPDrawingTextArrow>(*plot, nullptr, TXYZ{1, 2, 0}, TXYZ{4, 6, 0}, 0, "Образец");
  source.LineColor = 0x0000FF;
  source.StartCap = 3;
  source.LineWidth = 1.5;
  source.TextAlign = 2;
  source.UseFon = true;
  auto& reader = MakeDrawingItem<TGPDrawingTextArrow>(*plot, nullptr, TXYZ{10, 10, 0}, TXYZ{10, 20, 0}, 0, "Свой");
  // With true the JSON serves as a template: text, points and the leader's direction stay the
  // reader's own, and the look comes from the source.
  reader.FromJSONString(source.ToJSONString(false), true);
  EXPECT_EQ(reader.Text, "Свой");
  EXPECT_EQ(reader.Position, (TXYZ{10, 10, 0}));
  EXPECT_EQ(reader.StartPoint, (TXYZ{10, 10, 0}));
  EXPECT_EQ(reader.EndPoint, (TXYZ{10, 20, 0}));
  EXPECT_EQ(reader.LineRotAngle, 90);
  EXPECT_EQ(reader.LineColor, 0x0000FF);
  EXPECT_EQ(reader.StartCap, 3);
  EXPECT_EQ(reader.LineWidth, 1.5);
  EXPECT_EQ(reader.TextAlign, 2);
  EXPECT_TRUE(reader.UseFon);
  // The source runs 3 across and 4 up, so its text angle is about 53.13 degrees. The reader takes
  // that angle while its leader still points to 90, so the two no longer agree.
  EXPECT_NEAR(reader.RotAngle, source.RotAngle, 1e-12) << "the text's angle is style";
}

// ---- Three-point callout -------------------------------------------------------------------------

TGPDrawing3PointsTextArrow& Broken(TGDIPPlot& plot, int align, const TXYZ& start = {10, 10, 0},
                                   const TXYZ& mid = {20, 20, 0}, const TXYZ& end = {30, 20, 0}) {
  return MakeDrawingItem<TGPDrawing3PointsTextArrow>(plot, nullptr, start, mid, end, align, "Выноска");
}

TEST(GPDrawing3PointsTextArrow, CreatedByItsAlignment) {
  const auto plot = PlanSheet();
  struct Case {
    int align;
    TXYZ position;
  };
  // Alignments 0 and 1 take the start, 2 the middle and 3 the end; anything else gives the zero
  // point. Only 0 turns the text when the callout is created.
  for (const Case& c : {Case{0, {10, 10, 0}}, Case{1, {10, 10, 0}}, Case{2, {20, 20, 0}}, Case{3, {30, 20, 0}},
                        Case{4, {}}}) {
    const auto& callout = Broken(*plot, c.align);
    EXPECT_EQ(callout.Position, c.position) << c.align;
    EXPECT_EQ(callout.EndPoint, (TXYZ{30, 20, 0}));
    EXPECT_EQ(callout.MidPoint, (TXYZ{20, 20, 0}));
    EXPECT_EQ(callout.MidCap, 0);
    EXPECT_EQ(callout.RotAngle, c.align == 0 ? 45 : 0) << c.align;
  }
}

TEST(GPDrawing3PointsTextArrow, TheTextTurnsWithItsSegmentWhateverItsStoredAngle) {
  struct Case {
    int align;
    TXYZ anchor;
    double angle;
    TXYZ bandFrom;
  };
  // Alignments 0 and 1 belong to the first segment, 2 and 3 to the second. For 3 the text stands
  // at the end while the hit band still begins at the middle point.
  for (const Case& c : {Case{0, {10, 10, 0}, 45, {10, 10, 0}}, Case{1, {10, 10, 0}, 45, {10, 10, 0}},
                        Case{2, {20, 20, 0}, 0, {20, 20, 0}}, Case{3, {30, 20, 0}, 0, {20, 20, 0}}}) {
    const auto plot = PlanSheet();
    // Created with an alignment outside the table, so the expected position and angle can only
    // come from painting after TextAlign is set.
    auto& callout = Broken(*plot, 9);
    callout.TextAlign = c.align;
    callout.RotAngle = 33;
    const auto texts = Paint(*plot).CallsOf(TCanvasCall::DrawString);
    ASSERT_EQ(texts.size(), 1u);
    // Unlike the two-point callout, painting overwrites the stored 33 with the segment's own
    // angle.
    EXPECT_EQ(callout.RotAngle, c.angle) << c.align;
    EXPECT_EQ(callout.LineRotAngle, 0) << "the second segment's direction";
    ExpectPagePoint(OnPage(texts[0], 0), PageF(plot->PlaneToPage(c.anchor)), "anchor");
    // The corner lies 5 pixels to the side of the segment's start. On the 45 degree segment that
    // is 0.568 metres at right angles, which moves x by -0.402 to about 9.598; on the level
    // segment the offset is only in y, so x does not change.
    EXPECT_NEAR(callout.LineBoundPoly[1].x, c.bandFrom.x + (c.angle == 45 ? -Metres(5) / std::sqrt(2.0) : 0), 1e-9);
  }
}

TEST(GPDrawing3PointsTextArrow, AnyOtherAlignmentKeepsTheBandAndTheAngle) {
  const auto plot = PlanSheet();
  auto& callout = Broken(*plot, 9);
  callout.RotAngle = 33;
  callout.Position = {50, 25, 0};
  const auto texts = Paint(*plot).CallsOf(TCanvasCall::DrawString);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(callout.RotAngle, 33);
  ExpectPagePoint(OnPage(texts[0], 0), PageF(plot->PlaneToPage({50, 25, 0})), "at the position");
  EXPECT_EQ(callout.LineBoundPoly, TAXYZ(5)) << "nowhere: it cannot be hit";
  // (15, 15) lies on the first segment, but with this alignment no segment owns the text and no
  // band is computed.
  EXPECT_FALSE(callout.UnderPoint({15, 15, 0}));
}

TEST(GPDrawing3PointsTextArrow, ADashedCalloutIsDashedOnBothSegmentsWithSolidCaps) {
  const auto plot = PlanSheet();
  auto& callout = Broken(*plot, 1);
  callout.LinePenStyle = 1;
  callout.StartCap = 3;
  callout.MidCap = 3;
  callout.EndCap = 3;
  const auto lines = Paint(*plot).CallsOf(TCanvasCall::DrawLineF);
  // The drawing order is first segment, start cap, middle cap, second segment, end cap. The
  // indices below depend on it: 0 and 3 are the dashed segments, 1, 2 and 4 the solid bars.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0].Pen.DashStyle, drawing::TDashStyle::Dash);
  EXPECT_EQ(lines[3].Pen.DashStyle, drawing::TDashStyle::Dash);
  for (const std::size_t cap : {1u, 2u, 4u}) EXPECT_EQ(lines[cap].Pen.DashStyle, drawing::TDashStyle::Solid) << cap;
  // The middle cap ends the first segment; the second segment has no cap at its start.
  const TGPPointF barA = OnPage(lines[2], 0);
  const TGPPointF barB = OnPage(lines[2], 1);
  ExpectPagePoint(TGPPointF{(barA.X + barB.X) / 2, (barA.Y + barB.Y) / 2}, plot->PlaneToPageF({20, 20, 0}),
                  "the middle cap's bar", 1.5);
  ExpectPagePoint(OnPage(lines[3], 0), PageF(plot->PlaneToPage({20, 20, 0})), "second segment start");
  // The second segment is 10 metres or 88 pixels long. The hairline counts as one pixel, so the
  // bar begins 3 line widths, 3 pixels, above its end.
  ExpectPagePoint(OnPage(lines[4], 0), TGPPointF{PageF(plot->PlaneToPage({20, 20, 0})).X + 10 * 8.8f,
                                                 PageF(plot->PlaneToPage({20, 20, 0})).Y - 3},
                  "end bar", 1e-3);
}

TEST(GPDrawing3PointsTextArrow, OnASectionSheetTheSecondSegmentStartsAtTheMiddlePointsPlanePosition) {
  const auto plot = sheet_tests::SectionSheet();
  const TXYZ start{10, 0, 10};
  const TXYZ mid{20, 0, 25};
  const TXYZ end{35, 0, 25};
  auto& callout = Broken(*plot, 2, start, mid, end);
  // Without caps, and with the middle one at 0 by default, the only lines left are the two
  // segments.
  callout.StartCap = 0;
  callout.EndCap = 0;
  const auto lines = Paint(*plot).CallsOf(TCanvasCall::DrawLineF);
  ASSERT_EQ(lines.size(), 2u);
  const TXYZ planeStart = TransformPoint(start, plot->PlaneMatrix);
  const TXYZ planeMid = TransformPoint(mid, plot->PlaneMatrix);
  const TXYZ planeEnd = TransformPoint(end, plot->PlaneMatrix);
  ExpectPagePoint(OnPage(lines[0], 0), PageF(plot->PlaneToPage(planeStart)), "first segment");
  ExpectPagePoint(OnPage(lines[0], 1), plot->PlaneToPageF(planeMid), "first segment end", 1.5);
  ExpectPagePoint(OnPage(lines[1], 0), PageF(plot->PlaneToPage(planeMid)), "second segment");
  ExpectPagePoint(OnPage(lines[1], 1), plot->PlaneToPageF(planeEnd), "second segment end", 1.5);
  // Painting leaves the direction of the second segment behind, measured in plane coordinates and
  // not in the world's.
  EXPECT_EQ(callout.LineRotAngle, DirectionAngle2D(planeEnd, planeMid));
}

TEST(GPDrawing3PointsTextArrow, JsonPutsTheMiddlePointAndCapBetweenTheOthers) {
  const auto plot = PlanSheet();
  auto& callout = Broken(*plot, 3);
  callout.MidCap = 2;
  const std::string json = callout.ToJSONString(false);
  EXPECT_NE(json.find(R"("StartPointZ":0,"MidPointX":20,"MidPointY":20,"MidPointZ":0,"EndPointX":30,)"),
            std::string::npos);
  EXPECT_NE(json.find(R"("StartCap":1,"MidCap":2,"EndCap":1,)"), std::string::npos);
  auto& reader = Broken(*plot, 1, {0, 0, 0}, {1, 1, 0}, {2, 1, 0});
  // Read as a template first: the reader keeps its own middle point but takes the cap and the
  // alignment. The full read further down then replaces the points too, which makes the texts
  // equal.
  reader.FromJSONString(json, true);
  EXPECT_EQ(reader.MidPoint, (TXYZ{1, 1, 0}));
  EXPECT_EQ(reader.MidCap, 2);
  EXPECT_EQ(reader.TextAlign, 3);
  reader.FromJSONString(json, false);
  EXPECT_EQ(reader.ToJSONString(false), json);
}

// ---- Every item of the label family -------------------------------------------------------------

TEST(GPDrawingLabelFamily, TextsComeBeforeLinesAndTheSurfaceIsLeftAsItCame) {
  // One maker for one kind of item, with angles that force the canvas to be turned. The check
  // below knows the arc callout by its index 4, so a change of order here has to be carried over
  // there.
  const std::function<void(TGDIPPlot&)> makers[] = {
      [](TGDIPPlot& sheet) {
        auto& label = MakeDrawingItem<TGPDrawingText>(sheet, nullptr);
        label.Text = "Т";
        label.RotAngle = 33;
        label.UseFon = true;
      },
      [](TGDIPPlot& sheet) {
        MakeDrawingItem<TGPDrawingTextArrow>(sheet, nullptr, TXYZ{10, 10, 0}, TXYZ{20, 17, 0}, 0, "Т").RotAngle = 5;
      },
      [](TGDIPPlot& sheet) {
        MakeDrawingItem<TGPDrawing3PointsTextArrow>(sheet, nullptr, TXYZ{10, 10, 0}, TXYZ{20, 17, 0}, TXYZ{25, 30, 0},
                                                    2, "Т");
      },
      [](TGDIPPlot& sheet) {
        MakeDrawingItem<TGPDrawingSectorArrow>(sheet, nullptr, TXYZ{10, 10, 0}, TXYZ{20, 17, 0}, TXYZ{5, 30, 0}, "Т");
      },
      [](TGDIPPlot& sheet) {
        MakeDrawingItem<TGPDrawingArcArrow>(sheet, nullptr, TXYZ{10, 10, 0}, 5.0, 20.0, 110.0, "Т").TextAlign = 0;
      },
  };
  for (std::size_t k = 0; k < std::size(makers); ++k) {
    const auto sheet = PlanSheet();
    makers[k](*sheet);
    const RecordingCanvas canvas = Paint(*sheet);
    // An item that turns or shifts the canvas has to undo it, otherwise the next item would be
    // drawn in its frame. The shifts are in pixels and get a wider tolerance than the matrix
    // terms.
    const drawing::TCanvasTransform& after = canvas.CurrentTransform();
    EXPECT_NEAR(after.M11, 1, 1e-9) << k;
    EXPECT_NEAR(after.M12, 0, 1e-9) << k;
    EXPECT_NEAR(after.Dx, 0, 1e-3) << k;
    EXPECT_NEAR(after.Dy, 0, 1e-3) << k;
    const auto calls = canvas.DrawingCalls();
    const auto text = std::find_if(calls.begin(), calls.end(),
                                   [](const TRecordedCall& c) { return c.Kind == TCanvasCall::DrawString; });
    // Without a text the iterator would be the end, and the comparison of positions below would
    // mean nothing.
    ASSERT_NE(text, calls.end()) << k;
    const bool arcCallout = k == 4;  // its arc and radii come first, the text over them
    // Both iterators point into the same list, so comparing them compares drawing order: lines
    // must follow the text, except in the arc callout, where they must precede it.
    for (auto call = calls.begin(); call != calls.end(); ++call)
      if (call->Kind == TCanvasCall::DrawLineF) EXPECT_EQ(call > text, !arcCallout) << k;
  }
}

}  // namespace
