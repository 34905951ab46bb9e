/*
 * Checks how text labels and groups of labels are placed, drawn, hit-tested and carried through
 * JSON. Most tests build a sheet, add labels, paint into a recording canvas and compare the
 * recorded calls with hand-computed plane or page coordinates; two render a real image and measure
 * its dark pixels. Painting is also what fills a label's BoundPoly, the rectangle UnderPoint
 * tests, so hit tests depend on an earlier paint. Plane y grows upwards while page y grows
 * downwards, which explains the opposite signs in the expected values.
 */
#include "views/drawings/GPDrawingText.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cmath>

#include "core/Transforms.h"
#include "views/drawings/GDIPPlot.h"
#include "views/drawings/RenderedPixels.h"
#include "views/drawings/SheetJson.h"
#include "views/drawings/RecordedSheet.h"
#include "views/drawings/SheetTestFixtures.h"
#include "views/drawings/canvas/RecordingCanvas.h"

namespace {

using drawing::MakeArgb;
using drawing::RecordingCanvas;
using drawing::TCanvasCall;
using drawing::TRecordedCall;
using sheet_tests::ExpectPagePoint;
using sheet_tests::OnPage;
using sheet_tests::PageF;
using sheet_tests::Paint;
using sheet_tests::PlanSheet;
using sheet_tests::PlanSheetAtScale;
using sheet_tests::TProbeItem;

// The calls of one paint of the sheet.
TGPDrawingText& Label(TGDIPPlot& plot, const std::string& text, const TXYZ& at, TCustomDrawingItem* parent = nullptr) {
  // A null parent puts the label directly on the sheet; passing a group makes it a child of that
  // group. The reference lets a test change fields after creation, and the changes take effect at
  // the next paint.
  auto& label = MakeDrawingItem<TGPDrawingText>(plot, parent);
  label.Text = text;
  label.Position = at;
  return label;
}

// Compares x and y only, so a difference in z goes unnoticed here. The text in what is printed
// with a failure to tell which point was meant.
void ExpectNear(const TXYZ& actual, const TXYZ& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-9) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-9) << what;
}

TEST(GPDrawingText, CreatedWithItsDefaults) {
  const auto plot = PlanSheet();
  const auto& label = MakeDrawingItem<TGPDrawingText>(*plot, nullptr);
  EXPECT_EQ(label.TxtSize, 5.0);
  EXPECT_EQ(label.FonColor, 0xFFFFFF);
  EXPECT_EQ(label.PenFonColor, 0);
  EXPECT_EQ(label.WinFont.Name, "Times New Roman");
  EXPECT_FALSE(label.SizeInMeters || label.DrawOverPoint || label.UseFon || label.isPlane);
  // Before the first paint the rectangle already has its five points, all default ones, so code
  // that indexes the corners finds them even on an undrawn label.
  EXPECT_EQ(label.BoundPoly, TAXYZ(5));
  EXPECT_EQ(label.Name, "#1");
  EXPECT_EQ(label.ClassName(), "TGPDrawingText");
}

TEST(GPDrawingText, TheEmSizeComesFromMillimetresOfThePageOrMetresOfThePlan) {
  // One zoom and unit combination with the font size expected from the default TxtSize of 5. In
  // millimetres the zoom drops out: 5 × 3 = 15 at each SK. In metres the size follows SK: 5 × 8.8
  // = 44, and 5 × 2.5 = 12.5 is rounded up to 13.
  struct Case {
    double SK;
    bool inMetres;
    float em;
  };
  // 3 pixels per millimetre at 96 dpi whatever the zoom; Ceil(5 × 2.5) = 13 in metres.
  for (const Case& c : {Case{8.8, false, 15}, Case{17.6, false, 15}, Case{2.5, false, 15}, Case{2.5, true, 13},
                        Case{8.8, true, 44}}) {
    const auto plot = PlanSheetAtScale(c.SK);
    // Guards the premise of the case: if the fixture came out at another scale, the expected sizes
    // in metres would mean nothing.
    ASSERT_DOUBLE_EQ(plot->SK, c.SK);
    auto& label = Label(*plot, "Дом", {10, 10, 0});
    label.SizeInMeters = c.inMetres;
    const auto texts = Paint(*plot).CallsOf(TCanvasCall::DrawString);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].Font.Size, c.em) << c.SK << (c.inMetres ? " m" : " mm");
    EXPECT_EQ(texts[0].Text, "Дом");
    EXPECT_EQ(texts[0].Font.Family, "Times New Roman");
  }
}

TEST(GPDrawingText, AHangingLabelsRectangleHangsFromItsAnchor) {
  const auto plot = PlanSheet();
  auto& label = Label(*plot, "abcd\nef", {20, 30, 0});
  const auto texts = Paint(*plot).CallsOf(TCanvasCall::DrawString);
  ASSERT_EQ(texts.size(), 1u);
  // Without DrawOverPoint or rotation, the anchor is the top left corner of the text, so the
  // string is drawn exactly at the page image of Position.
  EXPECT_EQ(texts[0].Points[0], plot->PlaneToPageF({20, 30, 0}));
  // Fixed metrics: 4 characters of 7.5 pixels, two lines of 18.75 pixels.
  const double w = 30 / plot->SK;
  // Pixels divided by SK give plane units. The widest line decides the width, 4 × 7.5 = 30 pixels,
  // and the number of lines the height, 2 × 18.75 = 37.5 pixels.
  const double h = 37.5 / plot->SK;
  // Corner order is top left, bottom left, bottom right, top right, then the first again to close
  // the outline. Other tests rely on it when they take index 0 as the top left and index 2 as the
  // bottom right.
  const TAXYZ expected{{20, 30, 0}, {20, 30 - h, 0}, {20 + w, 30 - h, 0}, {20 + w, 30, 0}, {20, 30, 0}};
  ASSERT_EQ(label.BoundPoly.size(), 5u);
  for (std::size_t k = 0; k < 5; ++k) ExpectNear(label.BoundPoly[k], expected[k], "corner");
  // The centre of the rectangle is a hit, while its mirror image above the anchor is not, which
  // proves that the text hangs below its point.
  EXPECT_TRUE(label.UnderPoint({20 + w / 2, 30 - h / 2, 0}));
  EXPECT_FALSE(label.UnderPoint({20 + w / 2, 30 + h / 2, 0}));
}

TEST(GPDrawingText, StandingOnItsPointTurnedNinetyDegreesTheTextReadsUpwardsOnTheSideOfSmallerX) {
  const auto plot = PlanSheet();
  auto& label = Label(*plot, "ab", {50, 25, 0});
  // DrawOverPoint stands the text on its point, so before turning the top left corner would be at
  // (50, 25 + h). Turning by 90 degrees counterclockwise about the point takes the offset (0, h)
  // to (-h, 0), giving (50 - h, 25) as the first corner.
  label.DrawOverPoint = true;
  label.RotAngle = 90;
  const auto texts = Paint(*plot).CallsOf(TCanvasCall::DrawString);
  ASSERT_EQ(texts.size(), 1u);
  const double w = 15 / plot->SK;
  const double h = 18.75 / plot->SK;
  // The corners keep their order relative to the text, not to the page: index 1 is still the
  // bottom left of the text and now coincides with Position, and the width w runs along plane y.
  const TAXYZ expected{{50 - h, 25, 0}, {50, 25, 0}, {50, 25 + w, 0}, {50 - h, 25 + w, 0}, {50 - h, 25, 0}};
  for (std::size_t k = 0; k < 5; ++k) ExpectNear(label.BoundPoly[k], expected[k], "corner");
  // Drawn at the page image of the moved anchor, in a frame turned so that x runs up the page.
  const TGPPoint anchor = plot->PlaneToPage({50 - h, 25, 0});
  // With rotation the recorded point is local to the turned frame, so it has to pass through the
  // recorded Transform before it can be compared with a page position.
  const TGPPointF origin = texts[0].Transform.Map(texts[0].Points[0]);
  EXPECT_NEAR(origin.X, anchor.X, 1e-3);
  EXPECT_NEAR(origin.Y, anchor.Y, 1e-3);
  // A step of 10 along the local x axis must land 10 pixels above the anchor. The minus sign on Y
  // means up, because page y grows downwards.
  const TGPPointF along = texts[0].Transform.Map({10, 0});
  EXPECT_NEAR(along.X, anchor.X, 1e-3);
  EXPECT_NEAR(along.Y, anchor.Y - 10, 1e-3);
  EXPECT_TRUE(label.UnderPoint({50 - h / 2, 25 + w / 2, 0}));
  EXPECT_FALSE(label.UnderPoint({50 + h / 2, 25 + w / 2, 0}));
}

TEST(GPDrawingText, ARenderedStandingTurnedLabelLiesLeftOfItsPointAndAboveIt) {
  const auto plot = PlanSheet();
  auto& label = Label(*plot, "Текст", {50, 25, 0});
  label.DrawOverPoint = true;
  label.RotAngle = 90;
  label.TxtSize = 6;
  QImage page;
  ASSERT_EQ(plot->DrawToTImage2(page), TDrawStatus::dsDone);
  const TGPPoint point = plot->PlaneToPage({50, 25, 0});
  // Real glyphs do not fill their line box exactly, so the ink is compared with limits and one
  // pixel of slack rather than with exact coordinates.
  const sheet_tests::TPixelBox ink = sheet_tests::DarkPixelBox(page);
  ASSERT_FALSE(ink.Empty()) << "the text is drawn";
  EXPECT_LE(ink.right, point.X + 1) << "the body on the side of smaller x";
  EXPECT_GE(ink.left, point.X - 18 - 1) << "one line of 18 pixels";
  EXPECT_LE(ink.bottom, point.Y + 1) << "starting at the point";
  EXPECT_LT(ink.top, point.Y - 40) << "reading upwards";
}

TEST(GPDrawingText, TheRectangleKeptFollowsTheRenderedText) {
  const auto plot = PlanSheet();
  auto& label = Label(*plot, "Жилой дом\nкорп. 2", {30, 30, 0});
  label.WinFont.Name = "Arial";
  label.TxtSize = 4;
  QImage page;
  ASSERT_EQ(plot->DrawToTImage2(page), TDrawStatus::dsDone);
  const sheet_tests::TPixelBox ink = sheet_tests::DarkPixelBox(page);
  ASSERT_FALSE(ink.Empty());
  // An unturned hanging label has its extreme corners at indices 0 and 2, so these two are enough
  // to bound the ink on the page.
  const TGPPoint topLeft = plot->PlaneToPage(label.BoundPoly[0]);
  const TGPPoint bottomRight = plot->PlaneToPage(label.BoundPoly[2]);
  EXPECT_GE(ink.left, topLeft.X - 1);
  EXPECT_GE(ink.top, topLeft.Y - 1);
  EXPECT_LE(ink.right, bottomRight.X + 1);
  EXPECT_LE(ink.bottom, bottomRight.Y + 1);
  // The checks above would also pass with a rectangle far too large. These two set a lower limit:
  // ink over more than 80 percent of the width, and over more than half the height, which a single
  // one of the two lines could not reach.
  EXPECT_GT(ink.right - ink.left, (bottomRight.X - topLeft.X) * 8 / 10) << "the rectangle is the text's, not larger";
  EXPECT_GT(ink.bottom - ink.top, (bottomRight.Y - topLeft.Y) / 2) << "two lines";
}

TEST(GPDrawingText, AnEmptyOrHiddenLabelDrawsNothingAndKeepsItsRectangle) {
  const auto plot = PlanSheet();
  auto& label = Label(*plot, "Дом", {20, 30, 0});
  Paint(*plot);
  // The rectangle of the first paint is the reference. Position is changed next, so a paint that
  // recomputed the rectangle for an empty or hidden label would move it and fail the comparison.
  const TAXYZ drawn = label.BoundPoly;
  label.Position = {60, 10, 0};
  label.Text.clear();
  EXPECT_TRUE(Paint(*plot).CallsOf(TCanvasCall::DrawString).empty());
  EXPECT_EQ(label.BoundPoly, drawn);
  label.Text = "Дом";
  label.visible = false;
  EXPECT_TRUE(Paint(*plot).CallsOf(TCanvasCall::DrawString).empty());
  EXPECT_EQ(label.BoundPoly, drawn);
  // The point lies just inside the old rectangle at (20, 30), not near the new Position at (60,
  // 10): the hit test uses the last drawn place.
  EXPECT_TRUE(label.UnderPoint({20.5, 29.5, 0})) << "the hit test does not look at visible";
}

TEST(GPDrawingText, ALabelNeverDrawnCannotBeHit) {
  const auto plot = PlanSheet();
  const auto& label = Label(*plot, "Дом", {0, 0, 0});
  // The label stands at the origin, where its default rectangle also lies. With all five points
  // equal the polygon has no area, so even the anchor itself must not count as a hit.
  for (const TXYZ& p : {TXYZ{0, 0, 0}, TXYZ{0.1, -0.1, 0}, TXYZ{-0.1, 0.1, 0}}) EXPECT_FALSE(label.UnderPoint(p));
}

TEST(GPDrawingText, ASelectedLabelDrawsInTheSelectionColourOverItsOwnBox) {
  const auto plot = PlanSheet();
  auto& label = Label(*plot, "Дом", {20, 30, 0});
  // Colours hold red in the lowest byte, the reverse of the ARGB order: 0x0000FF is expected as
  // (255, 0, 0). Alfa 0.5 gives 255 × 0.5 = 127.5, cut to 127, and applies to fill, outline and
  // text alike.
  label.WinFont.Color = 0x00FF00;
  label.UseFon = true;
  label.FonColor = 0x0000FF;
  label.PenFonColor = 0xFF0000;
  label.Alfa = 0.5;
  // Only the text brush may differ between the two passes: blue when selected, the font's own
  // green otherwise. Fill and outline keep FonColor and PenFonColor in both.
  for (const bool selected : {false, true}) {
    label.selected = selected;
    const RecordingCanvas canvas = Paint(*plot);
    const auto fills = canvas.CallsOf(TCanvasCall::FillPolygon);
    const auto outlines = canvas.CallsOf(TCanvasCall::DrawPolygon);
    const auto texts = canvas.CallsOf(TCanvasCall::DrawString);
    ASSERT_EQ(fills.size(), 1u);
    ASSERT_EQ(outlines.size(), 1u);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(fills[0].Brush.Fore, MakeArgb(127, 255, 0, 0));
    EXPECT_EQ(outlines[0].Pen.Color, MakeArgb(127, 0, 0, 255));
    EXPECT_EQ(outlines[0].Pen.Width, 1);
    EXPECT_EQ(texts[0].Brush.Fore, selected ? MakeArgb(127, 0, 0, 255) : MakeArgb(127, 0, 255, 0));
    EXPECT_EQ(fills[0].Points.size(), 5u) << "the box is the text's rectangle";
  }
  // The box lies under the text.
  const auto calls = Paint(*plot).DrawingCalls();
  // Gives the position of the first call of a kind in drawing order. A kind that is absent would
  // give the length of the list, but the loop above has already established that both kinds are
  // recorded.
  const auto first = [&](TCanvasCall kind) {
    return std::find_if(calls.begin(), calls.end(), [kind](const TRecordedCall& c) { return c.Kind == kind; }) -
           calls.begin();
  };
  EXPECT_LT(first(TCanvasCall::FillPolygon), first(TCanvasCall::DrawString));
}

TEST(GPDrawingText, AFontDrawsWithOneStyleOnly) {
  const auto plot = PlanSheet();
  auto& label = Label(*plot, "Дом", {20, 30, 0});
  // Bold stays set through both paints, yet the recorded style is plain italic and then plain
  // underline. Styles are not combined, and either of these two takes precedence over bold.
  label.WinFont.Bold = true;
  label.WinFont.Italic = true;
  EXPECT_EQ(Paint(*plot).CallsOf(TCanvasCall::DrawString)[0].Font.Style, drawing::fsItalic);
  label.WinFont.Italic = false;
  label.WinFont.Underline = true;
  EXPECT_EQ(Paint(*plot).CallsOf(TCanvasCall::DrawString)[0].Font.Style, drawing::fsUnderline);
}

TEST(GPDrawingText, AWorldLabelStandsAtItsPointsPlanePosition) {
  const auto plot = sheet_tests::SectionSheet();
  auto& label = Label(*plot, "Окно", {30, 0, 12});
  const auto texts = Paint(*plot).CallsOf(TCanvasCall::DrawString);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].Points[0], plot->WorldToPageF({30, 0, 12}));
  // Position is a world point here, and PlaneMatrix takes it into the plane of the section.
  // BoundPoly is kept in plane coordinates, so the anchor has to be transformed before the
  // comparison.
  const TXYZ anchor = TransformPoint({30, 0, 12}, plot->PlaneMatrix);
  ExpectNear(label.BoundPoly[0], anchor, "the rectangle is in the plane");
  // With isPlane set, Position is read as a plane point. Giving the transformed anchor must
  // therefore draw at the same page point as the world position did.
  label.isPlane = true;
  label.Position = anchor;
  EXPECT_EQ(Paint(*plot).CallsOf(TCanvasCall::DrawString)[0].Points[0], plot->WorldToPageF({30, 0, 12}));
}

TEST(GPDrawingText, JsonKeepsEveryKeyInItsOrder) {
  const auto plot = PlanSheet();
  auto& label = Label(*plot, "Дом \"1\"\nкорп. 2", {1.5, -2.25, 3});
  label.SizeInMeters = true;
  label.DrawOverPoint = true;
  label.TxtSize = 2.5;
  label.WinFont.Color = 0x0000FF;
  label.WinFont.Name = "Arial";
  label.WinFont.Italic = true;
  label.FonColor = 0x00FFFF;
  label.UseFon = true;
  label.RotAngle = 30;
  const std::string json = label.ToJSONString(false);
  // The whole string is compared, so key order and value forms are part of the format: booleans
  // are the strings \"-1\" and \"0\", these colours are written by name, and italic alone gives
  // the font style 0100.
  EXPECT_EQ(json,
            "{\"Text\":\"Дом \\\"1\\\"\\nкорп. 2\",\"X\":1.5,\"Y\":-2.25,\"Z\":3,\"SizeInMeters\":\"-1\","
            "\"DrawOverPoint\":\"-1\",\"TxtSize\":2.5,\"WinColor\":\"clRed\",\"FonColor\":\"clYellow\","
            "\"PenFonColor\":\"clBlack\",\"UseFon\":\"-1\",\"isPlane\":\"0\",\"RotAngle\":30,\"FontName\":\"Arial\","
            "\"FontStyle\":\"0100\"}");
  EXPECT_EQ(label.ToJSONString(true), json);
  auto& copy = MakeDrawingItem<TGPDrawingText>(*plot, nullptr);
  // Writing the copy again and comparing strings covers all the keys at once, including the
  // escaped quotes and the line break in Text.
  copy.FromJSONString(json, false);
  EXPECT_EQ(copy.ToJSONString(false), json);
}

TEST(GPDrawingText, ReadAsATemplateALabelKeepsItsTextAndPlaceAndTakesTheRest) {
  const auto plot = PlanSheet();
  auto& source = Label(*plot, "Образец", {1, 2, 3});
  source.TxtSize = 7;
  source.RotAngle = 45;
  source.WinFont.Bold = true;
  source.UseFon = true;
  auto& reader = Label(*plot, "Свой", {10, 20, 30});
  // The true argument asks for template reading: Text and Position of the reader survive, while
  // size, rotation, bold and background come from the source.
  reader.FromJSONString(source.ToJSONString(false), true);
  EXPECT_EQ(reader.Text, "Свой");
  EXPECT_EQ(reader.Position, (TXYZ{10, 20, 30}));
  EXPECT_EQ(reader.TxtSize, 7);
  EXPECT_EQ(reader.RotAngle, 45);
  EXPECT_TRUE(reader.WinFont.Bold);
  EXPECT_TRUE(reader.UseFon);
}

TEST(GPDrawingText, ReadingStopsAtABadKeyKeepingWhatWasReadBefore) {
  const auto plot = PlanSheet();
  auto& label = Label(*plot, "Было", {0, 0, 0});
  // Input that is not a JSON object fails before any field is touched, so the text stays as it
  // was.
  EXPECT_THROW(label.FromJSONString("[1,2]", false), ESheetJsonError);
  EXPECT_THROW(label.FromJSONString("не JSON", false), ESheetJsonError);
  EXPECT_EQ(label.Text, "Было");
  // Fields are assigned one by one as they are read. Text and X are already stored when Y fails,
  // so the position ends as (4, 0, 0); a caller that catches the error is left with a partly
  // changed label.
  EXPECT_THROW(label.FromJSONString(R"({"Text":"Стало","X":4,"Y":"abc","Z":1})", false), ESheetJsonError);
  EXPECT_EQ(label.Text, "Стало");
  EXPECT_EQ(label.Position, (TXYZ{4, 0, 0}));
  EXPECT_THROW(label.FromJSONString(R"({"Text":"Снова","X":1,"Y":2,"Z":3})", false), ESheetJsonError)
      << "a missing key";
  EXPECT_EQ(label.Position, (TXYZ{1, 2, 3}));
}

// ---- User text group -----------------------------------------------------------------------------

TGPDrawingTextGroup& Group(TGDIPPlot& plot) {
  // The group goes directly on the sheet; labels join it when it is passed to Label as the parent.
  return MakeDrawingItem<TGPDrawingTextGroup>(plot, nullptr);
}

TEST(GPDrawingTextGroup, ReadingAppendsManualVisibleLabels) {
  const auto plot = PlanSheet();
  auto& group = Group(*plot);
  EXPECT_EQ(group.WinFont.Name, "Arial");
  EXPECT_EQ(group.TxtSize, 0);
  group.FromJSONString(R"({"UserTexts":[]})", false);
  EXPECT_TRUE(group.Childs.empty());
  auto& own = Label(*plot, "Свой", {5, 5, 0}, &group);
  // The string is built once, before any reading, so both calls below append the same two labels.
  const std::string value = "{\"UserTexts\":[" + own.ToJSONString(false) + "," +
                            R"({"Text":"Второй","X":1,"Y":2,"Z":0,"SizeInMeters":"0","DrawOverPoint":"0","TxtSize":4,)"
                            R"("WinColor":"clBlack","FonColor":"clWhite","PenFonColor":"clBlack","UseFon":"0",)"
                            R"("isPlane":"0","RotAngle":0,"FontName":"Arial","FontStyle":"0000"}]})";
  // Reading adds to the children and does not replace them: 1 label made by the test + 2 + 2 = 5.
  // The template flag of the second call does not keep the texts back, as the last two entries of
  // the expected list show.
  group.FromJSONString(value, false);
  group.FromJSONString(value, true);
  ASSERT_EQ(group.Childs.size(), 5u);
  const char* texts[] = {"Свой", "Свой", "Второй", "Свой", "Второй"};
  // Starts at 1 because child 0 was made by the test itself and not by reading, so the manual flag
  // is not expected of it.
  for (std::size_t k = 1; k < 5; ++k) {
    const auto& label = dynamic_cast<const TGPDrawingText&>(*group.Childs[k]);
    EXPECT_EQ(label.Text, texts[k]) << k;
    EXPECT_TRUE(label.isManual && label.visible) << k;
    EXPECT_EQ(label.ParentDrawingItem, &group);
  }
  EXPECT_EQ(dynamic_cast<const TGPDrawingText&>(*group.Childs[2]).Position, (TXYZ{1, 2, 0}))
      << "a template value carries the texts' places";
}

TEST(GPDrawingTextGroup, AnElementThatFailsStaysHalfReadAndNotManual) {
  const auto plot = PlanSheet();
  auto& group = Group(*plot);
  // The first element lacks Y, so its reading stops after Text and X. The group swallows that
  // error, keeps the half-read label and goes on to the next element; isManual is set only for a
  // label read to its end.
  group.FromJSONString(R"({"UserTexts":[{"Text":"Сломан","X":7},{"Text":"Цел","X":1,"Y":2,"Z":0,)"
                       R"("SizeInMeters":"0","DrawOverPoint":"0","TxtSize":4,"WinColor":"clBlack",)"
                       R"("FonColor":"clWhite","PenFonColor":"clBlack","UseFon":"0","isPlane":"0","RotAngle":0,)"
                       R"("FontName":"Arial","FontStyle":"0000"}]})",
                       false);
  ASSERT_EQ(group.Childs.size(), 2u);
  const auto& broken = dynamic_cast<const TGPDrawingText&>(*group.Childs[0]);
  EXPECT_EQ(broken.Text, "Сломан");
  EXPECT_EQ(broken.Position.x, 7);
  EXPECT_FALSE(broken.isManual);
  EXPECT_TRUE(dynamic_cast<const TGPDrawingText&>(*group.Childs[1]).isManual);
  // A missing or non-array UserTexts is an error of the whole value, unlike a bad element. It is
  // thrown to the caller and adds no children.
  EXPECT_THROW(group.FromJSONString(R"({"Texts":[]})", false), ESheetJsonError);
  EXPECT_THROW(group.FromJSONString(R"({"UserTexts":"нет"})", false), ESheetJsonError);
  EXPECT_EQ(group.Childs.size(), 2u);
}

TEST(GPDrawingTextGroup, WritesItsLabelsUnderUserTexts) {
  const auto plot = PlanSheet();
  auto& group = Group(*plot);
  EXPECT_EQ(group.ToJSONString(false), R"({"UserTexts":[]})");
  auto& a = Label(*plot, "А", {1, 1, 0}, &group);
  auto& b = Label(*plot, "Б", {2, 2, 0}, &group);
  // Labels are written in child order with their full JSON, and the flag makes no difference to
  // the group's output.
  EXPECT_EQ(group.ToJSONString(true), "{\"UserTexts\":[" + a.ToJSONString(false) + "," + b.ToJSONString(false) + "]}");
}

TEST(GPDrawingTextGroup, AChildThatFailsEndsTheGroupsDrawing) {
  const auto plot = PlanSheet();
  std::vector<std::string> log;
  auto& group = Group(*plot);
  Label(*plot, "Первый", {10, 10, 0}, &group);
  // The failing probe sits between two labels. The text before it is drawn, the one after it is
  // not, and the failure stays inside the group, so the probe placed on the sheet afterwards still
  // logs its name.
  MakeDrawingItem<TProbeItem>(*plot, &group, &log).Fails = true;
  Label(*plot, "Третий", {20, 20, 0}, &group);
  auto& after = MakeDrawingItem<TProbeItem>(*plot, nullptr, &log);
  const auto texts = Paint(*plot).CallsOf(TCanvasCall::DrawString);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].Text, "Первый");
  EXPECT_EQ(log, (std::vector<std::string>{"#2", after.Name})) << "the next item of the sheet still draws";
  // Hiding the group is enough to keep its labels from being drawn, though their own visible flags
  // are untouched.
  group.visible = false;
  log.clear();
  EXPECT_TRUE(Paint(*plot).CallsOf(TCanvasCall::DrawString).empty());
}

TEST(GPDrawingTextGroup, TextUnderPointAnswersTheFirstLabelHit) {
  const auto plot = PlanSheet();
  auto& group = Group(*plot);
  auto& first = Label(*plot, "Первый", {10, 10, 0}, &group);
  auto& second = Label(*plot, "Второй", {10.5, 9.5, 0}, &group);
  // The labels need this paint to get their rectangles; without it no point could hit them.
  Paint(*plot);
  EXPECT_EQ(group.TextUnderPoint({11, 9.0, 0}), &first) << "both hold the point";
  // Both texts have six letters and so the same size, but the second starts half a unit lower.
  // This point is below the first rectangle and still inside the second.
  EXPECT_EQ(group.TextUnderPoint({10.6, 7.5, 0}), &second);
  EXPECT_EQ(group.TextUnderPoint({40, 40, 0}), nullptr);
}

TEST(GPDrawingTextGroup, HandsItsValuesToEveryLabel) {
  const auto plot = PlanSheet();
  auto& group = Group(*plot);
  auto& a = Label(*plot, "А", {1, 1, 0}, &group);
  auto& b = Label(*plot, "Б", {2, 2, 0}, &group);
  group.WinFont = TFont{"Courier New", true, false, true, false, 0x123456, 14};
  // The group's values reach the labels through explicit calls, a separate one for the font, the
  // opacity, the unit and the text size. Code that changes a group field has to make the matching
  // call.
  group.UpdateChildsFont();
  for (const TGPDrawingText* label : {&a, &b}) {
    EXPECT_EQ(label->WinFont.Name, "Courier New");
    EXPECT_TRUE(label->WinFont.Bold && label->WinFont.Underline);
    EXPECT_FALSE(label->WinFont.Italic);
    EXPECT_EQ(label->WinFont.Color, 0x123456);
    EXPECT_EQ(label->WinFont.Size, 14);
  }
  group.Alfa = 0.25;
  group.SizeInMeters = true;
  group.TxtSize = 1.5;
  group.UpdateChildsAlfa();
  group.UpdateChildsSizeInMeters();
  group.UpdateChildsTxtSize();
  for (const TGPDrawingText* label : {&a, &b}) {
    EXPECT_EQ(label->Alfa, 0.25);
    EXPECT_TRUE(label->SizeInMeters);
    EXPECT_EQ(label->TxtSize, 1.5);
  }
}

}  // namespace
