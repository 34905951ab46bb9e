/*
 * Drives one sheet through its outputs: printer, preview, screen image, page image and files.
 * Recording canvases and a recording printer keep the calls made on them, so those tests compare
 * rectangles, pens and call order, while the image and file tests read back pixels and leading
 * bytes. Much of it concerns state the outputs share on the sheet, namely the view port, the draft
 * flag and the selection, which a test sets beforehand and inspects again after the output.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <optional>

#include "platform/HeadlessUserInteraction.h"
#include "support/TestPaths.h"
#include "views/drawings/DrawingSets.h"
#include "views/drawings/GDIPPlot.h"
#include "views/drawings/SheetTestFixtures.h"
#include "views/drawings/canvas/PrinterSink.h"
#include "views/drawings/canvas/RecordingCanvas.h"

namespace {

using drawing::MakeArgb;
using drawing::RecordingCanvas;
using drawing::RecordingPrinterSink;
using drawing::TCanvasCall;
using sheet_tests::PlanSheet;

// An item that notes the view port in force at each of its draws.
class TViewPortProbe : public TCustomDrawingItem {
 public:
  using TCustomDrawingItem::TCustomDrawingItem;
  // One entry for each draw, so its length also tells how many times the sheet was painted; an
  // empty optional means that no view port was set at that moment.
  std::vector<std::optional<TGPRect>> Seen;
  void Draw() override { Seen.push_back(ParentPlot->ViewPortSet ? std::optional(ParentPlot->ViewPort) : std::nullopt); }
};

// A plan sheet of the given page size at 96 dpi (the extent widened to the page's proportions).
std::unique_ptr<TGDIPPlot> SheetOfPage(int width, int height) {
  // Replaces the page size that PlanSheet gave, so the tests can choose sizes that divide evenly,
  // or just fail to, into printer pages.
  auto plot = PlanSheet();
  plot->SetPageWH(width, height, 96, true);
  return plot;
}

// A filled polygon over the whole plane extent and beyond it.
TDrawingSimplePolygonsSet& AddCoveringPolygon(TGDIPPlot& plot, TColor colour) {
  // Being far larger than the sheet, the polygon makes the clip alone decide where colour ends.
  // Pen and brush share the colour, so the edge pixels match the inside.
  auto& set = MakeDrawingItem<TDrawingSimplePolygonsSet>(plot, nullptr);
  set.BrushColor = colour;
  set.PenColor = colour;
  set.isPlane = true;
  set.Polygons = {{{-1000, -1000, 0}, {1000, -1000, 0}, {1000, 1000, 0}, {-1000, 1000, 0}}};
  return set;
}

// A folder of its own for each test: the tests of this file run at once as separate processes.
class TempFolder {
 public:
  // Only joins the path and creates nothing, so a name may point into a folder that does not
  // exist.
  std::string operator/(const char* name) const { return (dir_ / name).string(); }

 private:
  testsupport::TempDir dir_;
};

// ---- Printer ---------------------------------------------------------------------------------

TEST(GDIPPlotOutput, ALargerPageIsPrintedColumnByColumn) {
  struct Case {
    int width;
    int height;
    std::vector<TGPRect> tiles;
  };
  // The printer takes 1000 by 1400 pixels. A width of 2000 fills two columns exactly, while 2001
  // needs a third column one pixel wide. At 1500 by 2000 there are two columns of two tiles, and
  // the left column is finished, with its 600-pixel remainder, before the right one starts at x =
  // 1000.
  const Case cases[] = {
      {2000, 1400, {{0, 0, 1000, 1400}, {1000, 0, 1000, 1400}}},
      {2001, 1400, {{0, 0, 1000, 1400}, {1000, 0, 1000, 1400}, {2000, 0, 1, 1400}}},
      {1500, 2000, {{0, 0, 1000, 1400}, {0, 1400, 1000, 600}, {1000, 0, 500, 1400}, {1000, 1400, 500, 600}}},
  };
  for (const Case& c : cases) {
    const auto plot = SheetOfPage(c.width, c.height);
    ASSERT_EQ(plot->AllImageRect, (TGPRect{0, 0, c.width, c.height}));
    auto& probe = MakeDrawingItem<TViewPortProbe>(*plot, nullptr);
    RecordingPrinterSink printer(1000, 1400, 96);
    EXPECT_EQ(plot->DrawToPrinter5(printer), TDrawStatus::dsDone);
    // One draw for each tile; the loop below indexes both lists by tile, hence the assertions on
    // their sizes.
    ASSERT_EQ(probe.Seen.size(), c.tiles.size()) << c.width;
    ASSERT_EQ(printer.Pages().size(), c.tiles.size());
    for (std::size_t k = 0; k < c.tiles.size(); ++k) {
      EXPECT_EQ(probe.Seen[k], std::optional(c.tiles[k])) << c.width << " tile " << k;
      const auto clips = printer.Pages()[k]->CallsOf(TCanvasCall::SetClip);
      ASSERT_EQ(clips.size(), 1u);
      // For the second tile, at x = 1000, the clip moves 1000 pixels to the left, which brings
      // that part of the page to the printer's origin.
      EXPECT_EQ(clips[0].Rect.X, plot->BorderRect.X - c.tiles[k].X) << "the page moved by the tile";
    }
    std::vector<std::string> log{"BeginDoc"};
    // Starts at 1 because BeginDoc already opens the first page, so n tiles give n - 1 NewPage
    // entries.
    for (std::size_t k = 1; k < c.tiles.size(); ++k) log.push_back("NewPage");
    log.push_back("EndDoc");
    EXPECT_EQ(printer.Log(), log);
    EXPECT_FALSE(plot->ViewPortSet) << "the view port is unset afterwards";
  }
}

TEST(GDIPPlotOutput, APageOfOnePrintableAreaPrintsWithoutViewPort) {
  const auto plot = SheetOfPage(1000, 1400);
  auto& probe = MakeDrawingItem<TViewPortProbe>(*plot, nullptr);
  // A view port left over from the screen must not reach the paper: the probe has to see none.
  plot->SetViewPort(10, 10, 100, 100);
  RecordingPrinterSink printer(1000, 1400, 96);
  EXPECT_EQ(plot->DrawToPrinter5(printer), TDrawStatus::dsDone);
  EXPECT_EQ(probe.Seen, (std::vector<std::optional<TGPRect>>{std::nullopt}));
  EXPECT_EQ(printer.Log(), (std::vector<std::string>{"BeginDoc", "EndDoc"}));
}

TEST(GDIPPlotOutput, APrintThatFailsIsAbortedAndSaysSo) {
  const auto plot = SheetOfPage(2000, 1400);
  RecordingPrinterSink printer(1000, 1400, 96);
  // Pages count from zero here: the log shows the first page done and NewPage called before the
  // abort. Abort stands in place of EndDoc.
  printer.FailOnPage(1);
  EXPECT_EQ(plot->DrawToPrinter5(printer), TDrawStatus::dsFailed);
  EXPECT_EQ(printer.Log(), (std::vector<std::string>{"BeginDoc", "NewPage", "Abort"}));
  EXPECT_FALSE(plot->ViewPortSet);

  // An area of zero by zero cannot be divided into tiles, so the print has to fail before
  // BeginDoc.
  RecordingPrinterSink noArea(0, 0, 96);
  EXPECT_EQ(plot->DrawToPrinter5(noArea), TDrawStatus::dsFailed);
  EXPECT_TRUE(noArea.Log().empty()) << "no document was started";
}

TEST(GDIPPlotOutput, PrintingPaintsTheWholeDrawingInItsOwnColours) {
  const auto plot = SheetOfPage(1000, 1400);
  auto& set = AddCoveringPolygon(*plot, 0x00FF00);
  // Selection and draft mode would each change the picture, so both are switched on before
  // printing. Afterwards the selection is gone for good, whereas the draft flag returns.
  set.Select();
  plot->SelectedItem = &set;
  plot->isDraftDraw = true;
  RecordingPrinterSink printer(1000, 1400, 96);
  EXPECT_EQ(plot->DrawToPrinter5(printer), TDrawStatus::dsDone);
  const auto fills = printer.Pages()[0]->CallsOf(TCanvasCall::FillPolygon);
  ASSERT_EQ(fills.size(), 1u) << "the fill is painted although the sheet was in draft";
  const auto outlines = printer.Pages()[0]->CallsOf(TCanvasCall::DrawPolygon);
  ASSERT_EQ(outlines.size(), 1u);
  EXPECT_EQ(outlines[0].Pen.Color, MakeArgb(255, 0, 255, 0)) << "not in the selection colour";
  EXPECT_FALSE(set.selected);
  EXPECT_EQ(plot->SelectedItem, nullptr);
  EXPECT_TRUE(plot->isDraftDraw) << "the draft flag is given back";
}

// ---- Preview and screen ------------------------------------------------------------------------

TEST(GDIPPlotOutput, ThePreviewFitsThePageWholeAndCentresIt) {
  const auto plot = SheetOfPage(1000, 800);
  RecordingCanvas canvas;
  // The scale is the smaller of 800/1000 and 400/800, so 0.5. The page then takes 500 of the 800
  // pixels in width, leaving 150 on each side, and since the shift is given in page units it is
  // 150 / 0.5 = 300.
  ASSERT_TRUE(plot->PaintPreview(canvas, 800, 400, 1, 1));
  const auto scales = canvas.CallsOf(TCanvasCall::SetPageScale);
  ASSERT_EQ(scales.size(), 1u);
  EXPECT_EQ(scales[0].A, 0.5f);
  const auto moves = canvas.CallsOf(TCanvasCall::TranslateTransform);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].A, 300) << "150 image pixels";
  EXPECT_EQ(moves[0].B, 0);
  EXPECT_TRUE(canvas.CallsOf(TCanvasCall::DrawLine).empty()) << "one printer page: no split lines";
  const auto outlines = canvas.CallsOf(TCanvasCall::DrawRectangle);
  ASSERT_EQ(outlines.size(), 1u);
  EXPECT_EQ(outlines[0].Rect, plot->AllImageRect);
  // Pen widths are in page units too, so they are divided by the scale to keep three pixels on the
  // screen.
  EXPECT_EQ(outlines[0].Pen.Width, 6) << "Ceil(3 / 0.5)";
  EXPECT_EQ(outlines[0].Pen.Color, MakeArgb(255, 128, 128, 128));
  const auto clips = canvas.CallsOf(TCanvasCall::SetClip);
  ASSERT_EQ(clips.size(), 2u);
  EXPECT_EQ(clips[1].Rect, plot->AllImageRect);

  const auto portrait = SheetOfPage(600, 1200);
  // The recorder adds up calls, and index 0 below would otherwise still find those of the first
  // preview.
  canvas.Clear();
  // Here the width decides: 300/600 is 0.5 and 900/1200 is 0.75. The page becomes 600 pixels high,
  // and half of the remaining 300 goes above it.
  ASSERT_TRUE(portrait->PaintPreview(canvas, 300, 900, 1, 1));
  EXPECT_EQ(canvas.CallsOf(TCanvasCall::SetPageScale)[0].A, 0.5f);
  EXPECT_EQ(canvas.CallsOf(TCanvasCall::TranslateTransform)[0].A, 0);
  EXPECT_EQ(canvas.CallsOf(TCanvasCall::TranslateTransform)[0].B, 300) << "150 image pixels down";
}

TEST(GDIPPlotOutput, ThePreviewShowsWhereThePageIsSplit) {
  const auto plot = SheetOfPage(1000, 800);
  RecordingCanvas canvas;
  // The last two arguments are the printer pages across and down. Two each way give one line per
  // direction, at half of 1000 and half of 800, in page units and across the full page.
  ASSERT_TRUE(plot->PaintPreview(canvas, 500, 400, 2, 2));
  const auto lines = canvas.CallsOf(TCanvasCall::DrawLine);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].Points, (std::vector<TGPPointF>{{500, 0}, {500, 800}}));
  EXPECT_EQ(lines[1].Points, (std::vector<TGPPointF>{{0, 400}, {1000, 400}}));
  EXPECT_EQ(lines[0].Pen.Color, MakeArgb(128, 0, 0, 255));
  EXPECT_EQ(lines[0].Pen.Width, 4) << "Ceil(2 / 0.5)";

  TGDIPPlot empty;
  EXPECT_FALSE(empty.PaintPreview(canvas, 500, 400, 2, 2)) << "a page without size";
}

TEST(GDIPPlotOutput, TheScreenImageShowsThePageOutlineThroughTheViewPort) {
  const auto plot = PlanSheet();
  // The view port's corner becomes the image's origin, so page coordinates lose 500 and 300: the
  // outline starts at (-500, -300) and keeps its full size of 1000 by 560.
  plot->SetViewPort(500, 300, 400, 200);
  RecordingCanvas canvas;
  plot->PaintViewPortImage(canvas);
  ASSERT_FALSE(canvas.Calls().empty());
  // The outline has to be the very first call, which puts it beneath whatever is drawn later.
  const auto& outline = canvas.Calls()[0];
  ASSERT_EQ(outline.Kind, TCanvasCall::DrawRectangle);
  EXPECT_EQ(outline.Rect, (TGPRect{-500, -300, 1000, 560}));
  EXPECT_EQ(outline.Pen.DashStyle, drawing::TDashStyle::Dash);
  EXPECT_EQ(outline.Pen.Color, MakeArgb(255, 192, 192, 192));
  EXPECT_EQ(outline.Pen.Width, 1);
  EXPECT_EQ(canvas.CallsOf(TCanvasCall::SetClip)[0].Rect.X, 59 - 500);

  QImage bitmap;
  plot->isDraftDraw = true;
  // The bitmap takes its size from the arguments, not from the 400 by 200 view port.
  EXPECT_EQ(plot->DrawToTImageViewPort(bitmap, 300, 200), TDrawStatus::dsDone);
  EXPECT_EQ(bitmap.size(), QSize(300, 200));
  EXPECT_TRUE(plot->isDraftDraw);
}

// ---- Page image and files ----------------------------------------------------------------------

TEST(GDIPPlotOutput, ThePageImageKeepsItsBackgroundAlphaAndNothingInTheMargins) {
  const auto plot = PlanSheet();
  // TColor holds red in its low byte, so 0x0000FF must come out as pure red in the pixels below.
  AddCoveringPolygon(*plot, 0x0000FF);
  QImage page;
  ASSERT_EQ(plot->DrawToTImage2(page), TDrawStatus::dsDone);
  ASSERT_EQ(page.size(), QSize(1000, 560));
  // The drawing area with its one-pixel border is (59, 59)-(940, 500).
  for (const QPoint& p : {QPoint(30, 30), QPoint(58, 300), QPoint(941, 300), QPoint(500, 58), QPoint(500, 501),
                          QPoint(999, 559)}) {
    // The points lie just outside each edge of the drawing area, plus two out in the margins. The
    // polygon covers them as well, so a missing clip would turn them red.
    const QColor c = page.pixelColor(p);
    EXPECT_EQ(c, QColor(255, 255, 255, 125)) << p.x() << "," << p.y();
  }
  for (const QPoint& p : {QPoint(59, 59), QPoint(500, 300), QPoint(940, 500)})
    EXPECT_EQ(page.pixelColor(p), QColor(255, 0, 0)) << p.x() << "," << p.y();
}

TEST(GDIPPlotOutput, FilesAreWrittenInTheFormatOfTheirExtension) {
  TempFolder folder;
  struct Case {
    const char* name;
    // Only as many leading bytes as this text has are compared. The names also mix upper and lower
    // case, since the extension must be recognised in either.
    const char* magic;
  };
  for (const Case& c : {Case{"plan.png", "\x89PNG"}, Case{"PLAN2.PNG", "\x89PNG"}, Case{"plan.tif", "II*"},
                        Case{"plan.tiff", "II*"}, Case{"plan.gif", "GIF8"}, Case{"plan.bmp", "BM"},
                        Case{"plan.jpg", "\xFF\xD8"}, Case{"plan.JPEG", "\xFF\xD8"}, Case{"plan.svg", "<?xml"},
                        Case{"plan.pdf", "%PDF"}}) {
    const auto plot = PlanSheet();
    const std::string path = folder / c.name;
    EXPECT_EQ(plot->DrawToFile(path), TDrawStatus::dsDone) << c.name;
    std::ifstream file(path, std::ios::binary);
    // Preset to eight zero bytes, so a file that is missing or too short fails the comparison
    // instead of leaving the string shorter than the substr needs.
    std::string start(8, '\0');
    file.read(start.data(), 8);
    EXPECT_EQ(start.substr(0, std::strlen(c.magic)), c.magic) << c.name;
  }
}

TEST(GDIPPlotOutput, AnUnknownExtensionIsReportedAndWritesNothing) {
  TempFolder folder;
  // The last name has its dot in the folder part, which must not count as an extension.
  for (const char* name : {"plan.txt", "plan", "plan.emf", "dir.png/plan"}) {
    auto ui = std::make_unique<platform::HeadlessUserInteraction>();
    // Taken before the move, since the scope object owns the interaction afterwards. Each name
    // gets a fresh one, so exactly one message is expected.
    platform::HeadlessUserInteraction* shown = ui.get();
    platform::ScopedUserInteraction scope(std::move(ui));
    const auto plot = PlanSheet();
    EXPECT_EQ(plot->DrawToFile(folder / name), TDrawStatus::dsUnknownExtension) << name;
    EXPECT_EQ(shown->Messages(), (std::vector<std::string>{"Не опознано расширение файла!\nПовторите ввод."}));
    EXPECT_FALSE(std::filesystem::exists(folder / name)) << name;
  }
}

TEST(GDIPPlotOutput, RasterFilesCarryTheResolutionAndTheRightBackground) {
  TempFolder folder;
  struct Case {
    const char* name;
    QColor background;
    // JPEG is lossy, so its white may be off by two; the other formats must give it back exactly.
    int tolerance;
  };
  for (const Case& c : {Case{"page.png", QColor(255, 255, 255, 125), 0}, Case{"page.tif", QColor(255, 255, 255, 125), 0},
                        Case{"page.bmp", QColor(255, 255, 255), 0}, Case{"page.jpg", QColor(255, 255, 255), 2},
                        Case{"page.gif", QColor(255, 255, 255), 0}}) {
    auto plot = std::make_unique<TGDIPPlot>();
    plot->Init(300, TXYZ{0, 0, 0}, TXYZ{0, 0, 1}, sheet_tests::PlanOutline(), 0);
    plot->SetPageWidth(1000, 300);
    ASSERT_EQ(plot->DrawToFile(folder / c.name), TDrawStatus::dsDone) << c.name;
    QImageReader reader(QString::fromStdString(folder / c.name));
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull()) << c.name;
    // Nothing was added to this sheet, so a pixel well inside the page shows the bare background.
    // PNG and TIFF keep its alpha of 125, while the other three are expected opaque.
    const QColor pixel = image.pixelColor(500, 200);
    EXPECT_EQ(pixel.alpha(), c.background.alpha()) << c.name;
    EXPECT_NEAR(pixel.red(), 255, c.tolerance) << c.name;
    EXPECT_NEAR(pixel.green(), 255, c.tolerance) << c.name;
    EXPECT_NEAR(pixel.blue(), 255, c.tolerance) << c.name;
    // GIF has no field for a resolution, so there is nothing to compare.
    if (std::string(c.name) != "page.gif") {
      // Qt stores whole dots per metre, and 0.0254 turns them into dots per inch: 300 dpi is kept
      // as 11811, which gives 299.9994, hence the tolerance.
      EXPECT_NEAR(image.dotsPerMeterX() * 0.0254, 300, 1) << c.name;
    }
  }
}

TEST(GDIPPlotOutput, AFileOutputUnselectsAndPaintsInFullWithoutTheViewPort) {
  TempFolder folder;
  const auto plot = PlanSheet();
  auto& set = AddCoveringPolygon(*plot, 0x00FF00);
  set.Select();
  plot->SelectedItem = &set;
  plot->isDraftDraw = true;
  // A view port smaller than the page: if the file followed it, the size check below would not
  // find 1000 by 560.
  plot->SetViewPort(200, 100, 300, 200);
  ASSERT_EQ(plot->DrawToFile(folder / "selected.png"), TDrawStatus::dsDone);
  const QImage image(QString::fromStdString(folder / "selected.png"));
  ASSERT_EQ(image.size(), QSize(1000, 560)) << "the whole page";
  EXPECT_EQ(image.pixelColor(500, 300), QColor(0, 255, 0)) << "filled, in its own colour";
  // One pixel inside the corner of the drawing area, which begins at (59, 59).
  EXPECT_EQ(image.pixelColor(60, 60), QColor(0, 255, 0)) << "not moved by the view port";
  EXPECT_FALSE(set.selected);
  EXPECT_TRUE(plot->isDraftDraw);
  EXPECT_TRUE(plot->ViewPortSet) << "the view-port flag is given back";
}

TEST(GDIPPlotOutput, AFailedWriteLeavesTheTargetAsItWas) {
  TempFolder folder;
  // A folder that already bears the target's name makes the write fail, and it must still be a
  // folder afterwards.
  std::filesystem::create_directories(folder / "taken.png");
  const auto plot = PlanSheet();
  EXPECT_EQ(plot->DrawToFile(folder / "taken.png"), TDrawStatus::dsFailed);
  EXPECT_TRUE(std::filesystem::is_directory(folder / "taken.png"));
  // The parent folder is absent; the output reports failure rather than creating it.
  EXPECT_EQ(plot->DrawToFile(folder / "missing/plan.png"), TDrawStatus::dsFailed);
}

TEST(GDIPPlotOutput, APageTooLargeForMemoryIsSaidSo) {
  TempFolder folder;
  // At this width the page would run to tens of thousands of millions of pixels, more than an
  // image can hold. The status must differ from dsFailed, which is what a page without size gets.
  const auto plot = PlanSheet(400000, 96);
  QImage page;
  EXPECT_EQ(plot->DrawToTImage2(page), TDrawStatus::dsPageTooLarge);
  EXPECT_EQ(plot->DrawToFile(folder / "huge.png"), TDrawStatus::dsPageTooLarge);
  EXPECT_FALSE(std::filesystem::exists(folder / "huge.png"));
  TGDIPPlot empty;
  EXPECT_EQ(empty.DrawToTImage2(page), TDrawStatus::dsFailed) << "a page without size";
}

}  // namespace
