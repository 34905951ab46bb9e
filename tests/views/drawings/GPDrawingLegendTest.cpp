/*
 * Checks a colour legend on a drawing sheet: its layout in pixels, its labels, its hit test, the
 * choice of a scheme and its JSON form. The colours come from the shell service, which the fixture
 * replaces, and the legend holds only a scheme index. Painting computes the frame and stores its
 * size and plane box in the legend, and the hit test and the written JSON read these results, so a
 * test paints before it checks them. Layout counts in units of the tick height, 3 mm or 9 pixels
 * here.
 */
#include "views/drawings/GPDrawingLegend.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <cmath>
#include <memory>
#include <optional>

#include "platform/MainWindowServices.h"
#include "platform/ShellServices.h"
#include "views/drawings/GDIPPlot.h"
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

// A shell whose colour schemes are those of the test: 0 has three colours from 35 in steps of
// 5, 1 three from 37.5 in steps of 2.5, 2 none.
struct LegendTest : ::testing::Test {
  // Owned by the scope below once SetUp has handed it over; this pointer only gives access while
  // the scope lives.
  platform::FakeShellServices* shell = nullptr;
  std::unique_ptr<platform::ScopedShellServices> scope;

  void SetUp() override {
    auto fake = std::make_unique<platform::FakeShellServices>();
    // The pointer is taken before the move, which leaves the local owner empty.
    shell = fake.get();
    // Each entry gives the name, index, step, first value and colours. Red is in the low byte, so
    // 0x0000FF is red and scheme 0 runs red, green, blue.
    shell->Schemes() = {
        {"Шум", 0, 5, 35, {0x0000FF, 0x00FF00, 0xFF0000}, false},
        {"Мелкий шаг", 1, 2.5, 37.5, {0x000080, 0x008000, 0x800000}, false},
        {"Пустая", 2, 1, 0, {}, false},
    };
    scope = std::make_unique<platform::ScopedShellServices>(std::move(fake));
  }

  // Puts a legend with its upper left corner at 20, 40 on the plane and a unit of 3 mm, as a
  // column unless told otherwise.
  static TGPDrawingLegend& Legend(TGDIPPlot& plot, int scheme, bool column = true) {
    return MakeDrawingItem<TGPDrawingLegend>(plot, nullptr, scheme, TXYZ{20, 40, 0}, 3.0, column);
  }
};

// The legend's calls, without the page's white fill.
std::vector<TRecordedCall> Rectangles(const RecordingCanvas& canvas, TCanvasCall kind) {
  auto calls = canvas.CallsOf(kind);
  // The sheet fills its page before any item paints, so the first fill is the page's. Outlines
  // need no such step, as the page draws none.
  if (kind == TCanvasCall::FillRectangle && !calls.empty()) calls.erase(calls.begin());
  return calls;
}

std::vector<std::string> Labels(const RecordingCanvas& canvas) {
  std::vector<std::string> texts;
  for (const TRecordedCall& call : canvas.CallsOf(TCanvasCall::DrawString)) texts.push_back(call.Text);
  return texts;
}

TEST_F(LegendTest, CreatedWithItsDefaults) {
  const auto plot = PlanSheet();
  const auto& legend = Legend(*plot, 1);
  EXPECT_TRUE(legend.CanMove);
  EXPECT_EQ(legend.ShemeIDX, 1);
  EXPECT_EQ(legend.TickHeightMM, 3);
  EXPECT_TRUE(legend.isVert);
  EXPECT_EQ(legend.PenWidthMM, 0.2);
  EXPECT_EQ(legend.PenColor, 0);
  EXPECT_EQ(legend.BrushColor, 0xFFFFFF);
  EXPECT_FALSE(legend.HasTitle || legend.SizeInMeters);
  EXPECT_EQ(legend.TxtFont.Name, "Arial");
  EXPECT_EQ(legend.ClassName(), "TGPDrawingLegend");
}

TEST_F(LegendTest, LabelsRunFromTheMinimumInSteps) {
  const auto plot = PlanSheet();
  Legend(*plot, 0);
  EXPECT_EQ(Labels(Paint(*plot)), (std::vector<std::string>{"35", "40", "45"}));
  // The first legend is hidden so that the second paint holds only the labels of scheme 1: 37.5,
  // then 37.5 + 2.5 = 40, then 42.5.
  plot->Items.front()->visible = false;
  Legend(*plot, 1);
  EXPECT_EQ(Labels(Paint(*plot)), (std::vector<std::string>{"37.5", "40", "42.5"}));
}

TEST_F(LegendTest, AColumnOfThreeColoursAtThreePixelsAMillimetre) {
  const auto plot = PlanSheet();
  auto& legend = Legend(*plot, 0);
  const RecordingCanvas canvas = Paint(*plot);
  const TGPPoint corner = plot->WorldToPage({20, 40, 0});
  const int X = corner.X;
  const int Y = corner.Y;
  const auto fills = Rectangles(canvas, TCanvasCall::FillRectangle);
  const auto outlines = Rectangles(canvas, TCanvasCall::DrawRectangle);
  // One rectangle for the frame and one for each of the three colours, both filled and outlined.
  ASSERT_EQ(fills.size(), 4u);
  ASSERT_EQ(outlines.size(), 4u);
  // a = 9 pixels; the frame 6 units by 1.4 × 4 units of 3 mm.
  EXPECT_EQ(fills[0].Rect, (TGPRect{X, Y, 54, 50}));
  EXPECT_EQ(fills[0].Brush.Fore, MakeArgb(255, 255, 255, 255));
  EXPECT_EQ(outlines[0].Pen.Width, 1) << "Ceil(0.2 mm × 3)";
  EXPECT_EQ(legend.BoundRect, (TGPRect{X, Y, 54, 50}));
  EXPECT_DOUBLE_EQ(legend.WidthMM, 18);
  // Three colours and one more pitch for the margins make 4 × 1.4 = 5.6 units of 3 mm, or 16.8 mm;
  // the width is a fixed 6 units, 18 mm.
  EXPECT_DOUBLE_EQ(legend.HeightMM, 16.8);
  // The boxes start one unit down and follow at 1.4 × 9 = 12.6 pixels: 9, 21.6 and 34.2, cut to 9,
  // 21 and 34. The steps are 12 and 13 because the sum is cut, not the pitch.
  const int tops[] = {Y + 9, Y + 21, Y + 34};
  const drawing::TArgb colours[] = {MakeArgb(255, 255, 0, 0), MakeArgb(255, 0, 255, 0), MakeArgb(255, 0, 0, 255)};
  const auto labels = canvas.CallsOf(TCanvasCall::DrawString);
  ASSERT_EQ(labels.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(fills[i + 1].Rect, (TGPRect{X + 9, tops[i], 16, 9})) << i;
    EXPECT_EQ(fills[i + 1].Brush.Fore, colours[i]) << i;
    EXPECT_EQ(outlines[i + 1].Rect, fills[i + 1].Rect) << i;
    EXPECT_EQ(labels[i].Points[0], (TGPPointF{static_cast<float>(X + 28), static_cast<float>(tops[i])})) << i;
    EXPECT_EQ(labels[i].Font.Size, 9);
    EXPECT_EQ(labels[i].Font.Family, "Arial");
    EXPECT_EQ(labels[i].Brush.Fore, MakeArgb(255, 0, 0, 0));
  }
  // The plane box of the frame, 54 by 50 pixels from the corner down.
  EXPECT_NEAR(legend.BoundBox[0].x, 20, 1e-12);
  // 16.8 × 3 = 50.4 is rounded up to 51 for the plane box but cut to 50 for the pixel frame, so
  // the box used by the hit test reaches slightly below the drawn one.
  EXPECT_NEAR(legend.BoundBox[0].y, 40 - 51 / plot->SK, 1e-12) << "Ceil(16.8 mm × 3)";
  EXPECT_NEAR(legend.BoundBox[1].x, 20 + 54 / plot->SK, 1e-12);
  EXPECT_NEAR(legend.BoundBox[1].y, 40, 1e-12);
}

// A titled column: the unit over the boxes, which move down one pitch with the frame's bottom; a
// title switched off or empty leaves the column as it was.
TEST_F(LegendTest, ATitleNamesTheUnitAboveTheBoxes) {
  const auto plot = PlanSheet();
  auto& legend = Legend(*plot, 0);
  legend.HasTitle = true;
  legend.TitleText = "дБ(А)";
  const RecordingCanvas canvas = Paint(*plot);
  const TGPPoint corner = plot->WorldToPage({20, 40, 0});
  const auto fills = Rectangles(canvas, TCanvasCall::FillRectangle);
  ASSERT_EQ(fills.size(), 4u);
  // One more pitch of 1.4 units of 3 mm: 16.8 + 4.2 mm.
  EXPECT_EQ(fills[0].Rect, (TGPRect{corner.X, corner.Y, 54, 63}));
  // Five pitches instead of four: 5 × 1.4 × 3 = 21 mm, and 21 × 3 = 63 pixels.
  EXPECT_DOUBLE_EQ(legend.HeightMM, 21);
  EXPECT_EQ(legend.PageRect(), std::optional<TGPRect>(legend.BoundRect)) << "known before the drawing";
  const auto labels = canvas.CallsOf(TCanvasCall::DrawString);
  ASSERT_EQ(labels.size(), 4u);
  EXPECT_EQ(labels[0].Text, "дБ(А)");
  // Half of 9 pixels is 4.5, cut to 4.
  EXPECT_EQ(labels[0].Points[0].Y, static_cast<float>(corner.Y + 4)) << "half a unit from the top";
  EXPECT_EQ(fills[1].Rect, (TGPRect{corner.X + 9, corner.Y + 12 + 9, 16, 9}))
      << "the first box a pitch lower";
  // The title's text must end above the first box: 4 + 9 = 13 against 21.
  EXPECT_LT(labels[0].Points[0].Y + labels[0].Font.Size, static_cast<float>(fills[1].Rect.Y) + 1);
  // The first pass has a text but the switch off, the second the switch on but no text; either way
  // no room is reserved for the title.
  for (const bool shown : {false, true}) {
    legend.HasTitle = shown;
    legend.TitleText = shown ? "" : "дБ(А)";
    EXPECT_EQ(Labels(Paint(*plot)), (std::vector<std::string>{"35", "40", "45"}));
    EXPECT_DOUBLE_EQ(legend.HeightMM, 16.8);
  }
}

TEST_F(LegendTest, ARowIsTwoUnitsAColourWideAndThreePointTwoHigh) {
  const auto plot = PlanSheet();
  auto& legend = Legend(*plot, 0, false);
  const RecordingCanvas canvas = Paint(*plot);
  const TGPPoint corner = plot->WorldToPage({20, 40, 0});
  const auto fills = Rectangles(canvas, TCanvasCall::FillRectangle);
  ASSERT_EQ(fills.size(), 4u);
  // Two units per colour and two for the margins: (3 × 2 + 2) × 9 = 72 pixels. The height of 3.2 ×
  // 9 = 28.8 is cut to 28.
  EXPECT_EQ(fills[0].Rect, (TGPRect{corner.X, corner.Y, 72, 28})) << "24 mm by 9.6 mm";
  EXPECT_DOUBLE_EQ(legend.WidthMM, 24);
  const auto labels = canvas.CallsOf(TCanvasCall::DrawString);
  ASSERT_EQ(labels.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    // The boxes are 18 pixels apart but 16 wide, which leaves a gap of two between neighbours.
    EXPECT_EQ(fills[i + 1].Rect, (TGPRect{corner.X + 9 + 18 * i, corner.Y + 9, 16, 9})) << i;
    EXPECT_EQ(labels[i].Points[0], (TGPPointF{static_cast<float>(corner.X + 9 + 18 * i),
                                              static_cast<float>(corner.Y + 18)}))
        << "under its box";
  }
}

TEST_F(LegendTest, ASchemeWithoutColoursGivesAnEmptyFrameOfTheMargins) {
  const auto plot = PlanSheet();
  auto& legend = Legend(*plot, 2);
  RecordingCanvas canvas = Paint(*plot);
  // With no colours only the margin pitch is left in the height, while a column's width does not
  // depend on the colours. In a row it is the other way round: the width shrinks to two units and
  // the height stays.
  EXPECT_DOUBLE_EQ(legend.HeightMM, 1.4 * 3);
  EXPECT_DOUBLE_EQ(legend.WidthMM, 18);
  EXPECT_EQ(Rectangles(canvas, TCanvasCall::FillRectangle).size(), 1u);
  EXPECT_TRUE(canvas.CallsOf(TCanvasCall::DrawString).empty());
  legend.isVert = false;
  canvas = Paint(*plot);
  EXPECT_DOUBLE_EQ(legend.WidthMM, 2 * 3);
  EXPECT_DOUBLE_EQ(legend.HeightMM, 3.2 * 3);
}

TEST_F(LegendTest, ASchemePositionNamingNoSchemeDrawsNothing) {
  // The fixture has indices 0 to 2, so 3 is just past the end. Unlike an empty scheme, an unknown
  // index draws no frame either, and the width stays at 0 since nothing is measured.
  for (const int scheme : {3, -1, 1000}) {
    const auto plot = PlanSheet();
    auto& legend = Legend(*plot, scheme);
    const RecordingCanvas canvas = Paint(*plot);
    EXPECT_EQ(canvas.DrawingCalls().size(), 1u) << scheme << ": the page only";
    EXPECT_EQ(legend.WidthMM, 0);
  }
}

TEST_F(LegendTest, InMillimetresThePageSizeStaysAtEveryZoomInMetresItFollowsThePlan) {
  struct Case {
    bool inMetres;
    double SK;
    TGPRect frameSize;  // width and height only
    float penWidth;
  };
  // In metres u = 3 m: a = Ceil(3 × SK) pixels a unit; the frame line stays 1 mm = 3 pixels.
  for (const Case& c : {Case{false, 8.8, {0, 0, 54, 50}, 3}, Case{false, 17.6, {0, 0, 54, 50}, 3},
                        Case{true, 8.8, {0, 0, 162, 151}, 3}, Case{true, 4.4, {0, 0, 84, 78}, 3}}) {
    const auto plot = sheet_tests::PlanSheetAtScale(c.SK);
    auto& legend = Legend(*plot, 0);
    legend.SizeInMeters = c.inMetres;
    legend.PenWidthMM = 1;
    const RecordingCanvas canvas = Paint(*plot);
    const auto fills = Rectangles(canvas, TCanvasCall::FillRectangle);
    ASSERT_EQ(fills.size(), 4u);
    EXPECT_EQ(fills[0].Rect.Width, c.frameSize.Width) << c.inMetres << " at " << c.SK;
    EXPECT_EQ(fills[0].Rect.Height, c.frameSize.Height) << c.inMetres << " at " << c.SK;
    EXPECT_EQ(Rectangles(canvas, TCanvasCall::DrawRectangle)[0].Pen.Width, c.penWidth);
    // The plane box holds the frame's pixels, unrounded in metres, rounded up in millimetres.
    const double widthPx = c.inMetres ? legend.WidthMM : std::ceil(legend.WidthMM * 3);
    // In metres WidthMM and HeightMM hold pixels in spite of their names, 162 for the width at
    // 8.8, so they are used as they are; otherwise they are millimetres and need the factor 3.
    const double heightPx = c.inMetres ? legend.HeightMM : std::ceil(legend.HeightMM * 3);
    EXPECT_NEAR(legend.BoundBox[1].x - legend.BoundBox[0].x, widthPx / c.SK, 1e-9);
    EXPECT_NEAR(legend.BoundBox[1].y - legend.BoundBox[0].y, heightPx / c.SK, 1e-9);
  }
}

TEST_F(LegendTest, UnderPointTestsTheFrameOfTheLastDrawing) {
  const auto plot = PlanSheet();
  auto& legend = Legend(*plot, 0);
  EXPECT_FALSE(legend.UnderPoint({21, 39, 0})) << "never drawn";
  Paint(*plot);
  // The right and lower edges of the plane box, from the rounded-up 51 pixels. Points exactly on
  // an edge or a corner count as hits.
  const double right = 20 + 54 / plot->SK;
  const double bottom = 40 - 51 / plot->SK;
  for (const TXYZ& p : {TXYZ{21, 39, 0}, TXYZ{20, 40, 0}, TXYZ{right, bottom, 0}}) EXPECT_TRUE(legend.UnderPoint(p));
  for (const TXYZ& p : {TXYZ{19.9, 39, 0}, TXYZ{21, 40.1, 0}, TXYZ{right + 0.1, 39, 0}, TXYZ{21, bottom - 0.1, 0}})
    EXPECT_FALSE(legend.UnderPoint(p));
  legend.LeftTop = {70, 10, 0};
  // Moving the legend does not update its box; only painting does. Code that moves it has to paint
  // before it tests points again.
  EXPECT_TRUE(legend.UnderPoint({21, 39, 0})) << "found at its old place until it is drawn again";
  // Visibility is tested besides the box, so a hidden legend is not found even though its last box
  // is still stored.
  legend.visible = false;
  EXPECT_FALSE(legend.UnderPoint({21, 39, 0}));
}

TEST_F(LegendTest, TheSchemeWindowsChoiceIsTakenOnlyFromSelect) {
  auto recorder = std::make_unique<platform::RecordingMainWindow>();
  platform::RecordingMainWindow* window = recorder.get();
  const platform::ScopedMainWindowServices services(std::move(recorder));
  const auto plot = PlanSheet();
  auto& legend = Legend(*plot, 1);
  // With no answer set the recorder acts as a cancelled window, and the index must stay unchanged.
  legend.QuerySheme();
  EXPECT_EQ(legend.ShemeIDX, 1) << "cancelled: the legend keeps its scheme";
  window->SetColorShemeAnswer(2);
  legend.QuerySheme();
  EXPECT_EQ(legend.ShemeIDX, 2);
  ASSERT_EQ(window->ColorShemeQueries().size(), 2u);
  EXPECT_EQ(window->ColorShemeQueries()[0].SenderObject, &legend);
  EXPECT_EQ(window->ColorShemeQueries()[0].ShemeIDX, 1);
  // The window receives the index from before the choice. It is 1 both times, since the first
  // query was cancelled and the second answer is applied only after the call.
  EXPECT_EQ(window->ColorShemeQueries()[1].ShemeIDX, 1);
}

TEST_F(LegendTest, JsonKeepsTheTitleDrawnAboveTheBoxes) {
  const auto plot = PlanSheet();
  auto& legend = Legend(*plot, 1, false);
  legend.HasTitle = true;
  legend.TitleText = "Уровни звука, дБА";
  legend.SizeInMeters = true;
  legend.Alfa = 0.5;
  legend.LeftTop = {1.5, -2, 3};
  legend.PenColor = 0x0000FF;
  legend.PenWidthMM = 0.35;
  // The paint comes before the JSON is written because it fills in the width and height; the title
  // is drawn first, then the labels.
  EXPECT_EQ(Labels(Paint(*plot)), (std::vector<std::string>{"Уровни звука, дБА", "37.5", "40", "42.5"}));
  // Switches are written as the texts "0" and "-1", points as numbers joined by colons, and the
  // colour 0x0000FF as clRed. The size is in pixels because the legend is in metres: 8 × 26 = 208
  // wide and (3.2 + 1.4) × 26 = 119.6 high.
  const std::string json = legend.ToJSONString(false);
  // A row of 3.2 units and the title's 1.4, of 26 pixels each.
  EXPECT_EQ(json,
            "{\"Alfa\":0.5,\"isVert\":\"0\",\"HasTitle\":\"-1\",\"SizeInMeters\":\"-1\",\"ShemeIDX\":1,"
            "\"TickHeightMM\":3,\"TitleText\":\"Уровни звука, дБА\",\"LeftTop\":\"1.5:-2:3\",\"WidthMM\":208,"
            "\"HeightMM\":119.6,\"PenWidthMM\":0.35,\"PenColor\":\"clRed\",\"BrushColor\":\"clWhite\"}");
  // The copy starts as a column of another scheme and is never painted, so equal JSON shows that
  // every written key is read back, the stored size included.
  auto& copy = Legend(*plot, 0);
  copy.FromJSONString(json, true);
  EXPECT_EQ(copy.ToJSONString(false), json);
  EXPECT_TRUE(copy.HasTitle);
  EXPECT_EQ(copy.TitleText, "Уровни звука, дБА");
}

TEST_F(LegendTest, ReadingStopsAtABadKeyKeepingWhatWasRead) {
  const auto plot = PlanSheet();
  auto& legend = Legend(*plot, 0);
  // Keys are applied one at a time as they are read, without undoing: Alfa and isVert are already
  // changed when the bad HasTitle throws. A caller that needs all or nothing has to keep its own
  // copy. An array in place of an object is refused as well.
  EXPECT_THROW(legend.FromJSONString(R"({"Alfa":0.5,"isVert":"0","HasTitle":"x"})", false), ESheetJsonError);
  EXPECT_EQ(legend.Alfa, 0.5);
  EXPECT_FALSE(legend.isVert);
  EXPECT_THROW(legend.FromJSONString("[]", false), ESheetJsonError);
}

TEST_F(LegendTest, ARenderedLegendShowsItsColoursInItsBoxes) {
  const auto plot = PlanSheet();
  auto& legend = Legend(*plot, 0);
  QImage page;
  ASSERT_EQ(plot->DrawToTImage2(page), TDrawStatus::dsDone);
  const TGPRect frame = legend.BoundRect;
  const QColor expected[] = {Qt::red, Qt::green, Qt::blue};
  // The same cut box tops as in the column test, 9, 21 and 34; the first is supplied in the loop.
  const int tops[] = {21, 34};
  for (int i = 0; i < 3; ++i) {
    const int top = i == 0 ? 9 : tops[i - 1];
    // Samples the middle of a 16 by 9 box, 8 across and 4 down, away from the outline, whose
    // pixels would have another colour.
    const QColor inside = page.pixelColor(frame.X + 9 + 8, frame.Y + top + 4);
    EXPECT_EQ(inside.rgb(), expected[i].rgb()) << i;
  }
  // Four pixels in from the corner lies within the 9 pixel margin, past the outline and before the
  // first box.
  EXPECT_EQ(page.pixelColor(frame.X + 4, frame.Y + 4).rgb(), QColor(Qt::white).rgb()) << "the frame's fill";
}

}  // namespace
