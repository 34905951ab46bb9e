// The editor's files and printing: templates saved and opened, export names and failures, and
// printing at a scale over whole pages on the fake printer.
#include "views/drawings/editor/SheetFiles.h"

#include <gtest/gtest.h>

#include <QImageReader>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "platform/ScriptedUserInteraction.h"
#include "support/TestPaths.h"
#include "views/drawings/DrawingBorder.h"
#include "views/drawings/DrawingSector.h"
#include "views/drawings/GDIPPlot.h"
#include "views/drawings/GPDrawingLegend.h"
#include "views/drawings/GPHorizGostStamp.h"
#include "views/drawings/SheetTestFixtures.h"
#include "views/drawings/WindowSketchFixture.h"
#include "views/drawings/canvas/PagePrinting.h"
#include "views/drawings/canvas/PrinterSink.h"
#include "views/drawings/canvas/RecordingCanvas.h"

namespace {

// A file that can't be opened gives no lines at all. An empty line between two others counts as an
// empty string, while the line break at the very end adds none, so a text of three terminated
// lines gives exactly three entries.
std::vector<std::string> FileLines(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// A loading failure's message: the fixed text, then the file, then the reason.
bool Names(const std::string& message, const char* text, const std::filesystem::path& file) {
  // The separator is a line feed followed by a carriage return, in this order, and the comparison
  // is exact.
  const std::string head = std::string(text) + "\n\r" + file.string() + "\n\r";
  // The size must be strictly greater, so a message that stops after the file name fails: some
  // reason has to follow. Its wording is left to the tests that care about it.
  return message.size() > head.size() && message.compare(0, head.size(), head) == 0;
}

// Shared by the file tests and, through PrintTest, by the printing tests. Files go into a
// directory of the fixture, and messages are read through ui, which points into the object that
// scope owns.
struct SheetFilesTest : ::testing::Test {
  testsupport::TempDir dir;
  platform::ScriptedUserInteraction* ui = nullptr;
  std::unique_ptr<platform::ScopedUserInteraction> scope;

  void SetUp() override {
    auto scripted = std::make_unique<platform::ScriptedUserInteraction>();
    ui = scripted.get();
    scope = std::make_unique<platform::ScopedUserInteraction>(std::move(scripted));
  }
};

// The extension typed chooses the format when the sheet writes it, whatever entry is chosen; a
// name without one, or with another, gets the entry's.
TEST(SheetExportNames, ATypedExtensionTheSheetWritesChoosesTheFormat) {
  // Only the last part of the path is searched for an extension: in maps.png.d/plan the dot
  // belongs to the folder, so entry 5 still adds .jpg. An unknown extension is kept and the
  // entry's is appended, which makes plan.v2 into plan.v2.png. Letter case doesn't matter for the
  // match, and the typed spelling is preserved.
  const struct {
    const char* typed;
    int entry;
    const char* written;
  } cases[] = {
      {"sheet1.pdf", 3, "sheet1.pdf"},
      {"plan.jpeg", 3, "plan.jpeg"},
      {"plan.SVG", 7, "plan.SVG"},
      {"plan.TIF", 3, "plan.TIF"},
      {"plan", 1, "plan.bmp"},
      {"plan", 6, "plan.svg"},
      {"plan.v2", 3, "plan.v2.png"},
      {"maps.png.d/plan.png", 3, "maps.png.d/plan.png"},
      {"maps.png.d/plan", 5, "maps.png.d/plan.jpg"},
      {"a.b/c.tiff", 4, "a.b/c.tiff"},
  };
  for (const auto& c : cases) EXPECT_EQ(editor::ExportFileName(c.typed, c.entry), c.written) << c.typed;
}

TEST_F(SheetFilesTest, ExportsRastersAndVectorsAndReportsWhatFails) {
  auto sheet = sheet_tests::PlanSheet(800);
  // Kept for comparison, because an export lays the sheet out at its own width and has to put this
  // one back afterwards.
  const int screen = sheet->AllImageRect.Width;
  const std::string png = (dir / "plan.png").string();
  // The width comes as text, the way it is typed, and is parsed inside. The written picture is 400
  // pixels wide although the resolution passed is 150, so the resolution does not scale the width.
  ASSERT_TRUE(editor::ExportSheet(*sheet, png, "400", 150, screen, 96));
  QImageReader reader(QString::fromStdString(png));
  EXPECT_EQ(reader.size().width(), 400);
  EXPECT_EQ(sheet->AllImageRect.Width, screen) << "the page comes back to the screen's";
  const std::string svg = (dir / editor::ExportFileName("plan", 6)).string();
  ASSERT_TRUE(editor::ExportSheet(*sheet, svg, "400", 96, screen, 96));
  std::ifstream in(svg);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("<svg"), std::string::npos);
  EXPECT_TRUE(ui->Messages().empty());
  // A missing folder; a width that is no integer (nothing written, sheet unchanged).
  EXPECT_FALSE(editor::ExportSheet(*sheet, (dir / "missing" / "plan.png").string(), "400", 96, screen, 96));
  EXPECT_EQ(ui->Messages(), (std::vector<std::string>{editor::kFileNotSaved}));
  // This path lies in a folder that exists. The missing file therefore shows that the bad width
  // was refused before any writing, and not that the writing failed.
  const std::string notWritten = (dir / "other.png").string();
  EXPECT_FALSE(editor::ExportSheet(*sheet, notWritten, "12.5", 96, screen, 96));
  EXPECT_EQ(ui->Messages().back(), editor::kBadNumber);
  EXPECT_FALSE(std::filesystem::exists(notWritten));
  EXPECT_EQ(sheet->AllImageRect.Width, screen);
}

TEST_F(SheetFilesTest, AViewTemplateOpenedOnItsSheetChangesNothing) {
  auto sheet = sheet_tests::PlanSheet(800);
  // The legend goes on the first sheet only. The second is built the same way without it, and must
  // give the same template text once the file has been opened on it.
  MakeDrawingItem<TGPDrawingLegend>(*sheet, nullptr, 0, TXYZ{10, 10, 0}, 3.0, true).isManual = true;
  const std::string file = (dir / "view.json").string();
  ASSERT_TRUE(editor::SaveViewTemplate(*sheet, file));
  EXPECT_EQ(FileLines(file).size(), 1U);
  auto other = sheet_tests::PlanSheet(800);
  ASSERT_TRUE(editor::OpenViewTemplate(*other, file));
  EXPECT_EQ(other->MakeTemplateJSONString(), sheet->MakeTemplateJSONString());
  EXPECT_FALSE(editor::OpenViewTemplate(*other, (dir / "none.json").string()));
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before the next line opens it.
  std::ofstream(dir / "bad.json") << "{ not json";
  EXPECT_FALSE(editor::OpenViewTemplate(*other, (dir / "bad.json").string()));
  // Two messages for two failed openings also show that the successful save and opening above said
  // nothing. The assertion stops the test here, since the lines below index into the list.
  ASSERT_EQ(ui->Messages().size(), 2U);
  EXPECT_TRUE(Names(ui->Messages()[0], editor::kTemplateNotLoaded, dir / "none.json")) << ui->Messages()[0];
  EXPECT_TRUE(Names(ui->Messages()[1], editor::kTemplateNotLoaded, dir / "bad.json")) << ui->Messages()[1];
  EXPECT_FALSE(editor::SaveViewTemplate(*sheet, (dir / "missing" / "view.json").string()));
  EXPECT_EQ(ui->Messages().back(), editor::kTemplateNotSaved);
}

TEST_F(SheetFilesTest, APlaneTemplateWithoutABodySectorStillHasThreeLinesAndOpens) {
  sketchtest::TWindowSketch sketch;
  // One sky sector and no building sector, so one of the three parts of the template has nothing
  // to write.
  sketch.rays.SecSpace = {sketch.Sky("1", false)};
  auto plan = sketch.Sheet(true);
  plan->FillWorldObjects();
  const std::string file = (dir / "plane.txt").string();
  ASSERT_TRUE(editor::SavePlaneTemplate(*plan, file));
  const std::vector<std::string> lines = FileLines(file);
  // The parts are told apart by their line number alone. An absent part must leave its line empty,
  // or the part after it would be read in its place.
  ASSERT_EQ(lines.size(), 3U);
  EXPECT_FALSE(lines[0].empty());
  EXPECT_TRUE(lines[1].empty()) << "no building sector";
  EXPECT_FALSE(lines[2].empty());
  auto again = sketch.Sheet(true);
  again->FillWorldObjects();
  ASSERT_TRUE(editor::OpenPlaneTemplate(*again, file));
  EXPECT_TRUE(ui->Messages().empty());
  // The same two texts without the empty line between them. Each is still readable by itself, so
  // the refusal comes from the line count and has its own message instead of the general loading
  // one.
  std::ofstream(dir / "two.txt") << lines[0] << "\n" << lines[2] << "\n";
  EXPECT_FALSE(editor::OpenPlaneTemplate(*again, (dir / "two.txt").string()));
  EXPECT_EQ(ui->Messages(), (std::vector<std::string>{editor::kBadTemplateFormat}));
}

TEST_F(SheetFilesTest, SectorAndStampFilesActOnlyOnTheirKindSelected) {
  sketchtest::TWindowSketch sketch;
  auto plan = sketch.Sheet(true);
  plan->FillWorldObjects();
  auto* main = dynamic_cast<TMainDrawingSector*>(plan->GetItemByClassName("TMainDrawingSector"));
  ASSERT_NE(main, nullptr);
  const std::string file = (dir / "sector.txt").string();
  // The sheet's SelectedItem decides what these functions work on. With a main sector selected,
  // saving a stamp returns false and doesn't even create the file.
  plan->SelectedItem = main;
  EXPECT_FALSE(editor::SaveStamp(*plan, file));
  EXPECT_FALSE(std::filesystem::exists(file));
  ASSERT_TRUE(editor::SaveMainSector(*plan, file));
  EXPECT_TRUE(editor::OpenMainSector(*plan, file));
  plan->SelectedItem = nullptr;
  EXPECT_FALSE(editor::SaveMainSector(*plan, (dir / "none.txt").string()));
  EXPECT_FALSE(std::filesystem::exists(dir / "none.txt"));
  // The sector is selected again so that the next call gets as far as reading the file. With
  // nothing selected it would fail for that reason instead.
  plan->SelectedItem = main;
  // Well-formed JSON that holds no sector: parsing succeeds, and it is the content that has to be
  // refused.
  std::ofstream(dir / "bad.txt") << "{}";
  EXPECT_FALSE(editor::OpenMainSector(*plan, (dir / "bad.txt").string()));
  // The single message belongs to bad.txt. The earlier refusals, for a wrong kind and for no
  // selection, returned false without telling the user anything.
  ASSERT_EQ(ui->Messages().size(), 1U);
  EXPECT_TRUE(Names(ui->Messages()[0], editor::kFileNotLoaded, dir / "bad.txt")) << ui->Messages()[0];
}

// Files nested far deeper than any the editor writes are refused by name before the reading
// recurses through them, and the sheet keeps what it had.
TEST_F(SheetFilesTest, FilesNestedTooDeepAreRefusedByName) {
  sketchtest::TWindowSketch sketch;
  auto plan = sketch.Sheet(true);
  plan->FillWorldObjects();
  auto* main = dynamic_cast<TMainDrawingSector*>(plan->GetItemByClassName("TMainDrawingSector"));
  auto* stamp = dynamic_cast<TGPHorizGostStamp*>(plan->GetItemByClassName("TGPHorizGostStamp"));
  ASSERT_NE(main, nullptr);
  ASSERT_NE(stamp, nullptr);
  // About 300 KB: an array in an array, 150 000 levels deep, as the value of the item's key.
  const auto deep = [](const std::string& key) {
    // The brackets balance, so the text is valid JSON and only its depth can be the ground for
    // refusing it.
    return "{\"" + key + "\":" + std::string(150000, '[') + std::string(150000, ']') + "}";
  };
  // Taken before any file is opened. Each case is compared with all three texts, so a loader that
  // changes a part it wasn't asked for is caught as well.
  const std::string viewTemplate = plan->MakeTemplateJSONString();
  const std::string mainSector = main->ToJSONString();
  const std::string stampText = stamp->ToJSONString();
  // Stamp and sector loaders need their item selected, so their lambdas select it first. The plane
  // template gets three line breaks after the deep text to make up its three lines; with fewer it
  // would be refused for its line count, with the other message, and the depth would not be
  // tested.
  const struct {
    const char* file;
    std::string text;
    const char* message;
    std::function<bool(const std::string&)> open;
  } cases[] = {
      {"stamp.txt", deep("HorizStamp"), editor::kFileNotLoaded,
       [&](const std::string& f) { plan->SelectedItem = stamp; return editor::OpenStamp(*plan, f); }},
      {"sector.txt", deep("MainSector"), editor::kFileNotLoaded,
       [&](const std::string& f) { plan->SelectedItem = main; return editor::OpenMainSector(*plan, f); }},
      {"plane.txt", deep("MainSector") + "\n\n\n", editor::kTemplateNotLoaded,
       [&](const std::string& f) { return editor::OpenPlaneTemplate(*plan, f); }},
      {"view.json", deep("Legends"), editor::kTemplateNotLoaded,
       [&](const std::string& f) { return editor::OpenViewTemplate(*plan, f); }},
  };
  for (const auto& c : cases) {
    // Messages pile up over the cases, so each one is measured against the count before it and
    // must add exactly one.
    const std::size_t before = ui->Messages().size();
    const std::filesystem::path file = dir / c.file;
    std::ofstream(file, std::ios::binary) << c.text;
    EXPECT_FALSE(c.open(file.string())) << c.file;
    ASSERT_EQ(ui->Messages().size(), before + 1) << c.file;
    const std::string message = ui->Messages().back();
    EXPECT_TRUE(Names(message, c.message, file)) << message;
    EXPECT_NE(message.find("вложены глубже"), std::string::npos) << message;
    EXPECT_EQ(plan->MakeTemplateJSONString(), viewTemplate) << c.file;
    EXPECT_EQ(main->ToJSONString(), mainSector) << c.file;
    EXPECT_EQ(stamp->ToJSONString(), stampText) << c.file;
  }
}

TEST(SheetPrintSizing, ScaleWidth) {
  // The same arithmetic as in the paging test below: 200 × 4800 / 203 = 4729.06, cut to 4729, plus
  // the same 920 gives 5649.
  EXPECT_EQ(editor::MetricPrintWidth(20, 20, 600, 4800, 203, 200, 1000), 5649);
}

// The sheet and the printer are member initialisers, so they are built before SetUp installs the
// scripted interaction. The printer records pages of 4800 by 8000 pixels instead of printing them.
struct PrintTest : SheetFilesTest {
  std::unique_ptr<TGDIPPlot> sheet = sheet_tests::PlanSheet(800);
  drawing::RecordingPrinterSink printer{4800, 8000, 600};
  std::vector<std::pair<int, int>> previews;
  bool printIt = true;

  editor::TPrintSteps Steps(TPrintScaling scaling, const char* scale = "200") {
    // The lambda stands in for the preview: it notes the pages across and down, and its result
    // decides whether printing goes on. It captures this, so printIt is read when the preview is
    // shown and the steps must not outlive the fixture.
    return {scaling, scale, [this](int nx, int ny) {
              previews.emplace_back(nx, ny);
              return printIt;
            }};
  }
};

TEST_F(PrintTest, AMetricScaleSpreadsOverWholePagesAndTheScreenWidthComesBack) {
  const int screen = sheet->AllImageRect.Width;
  // The plan is 100 m wide: at 1:200 Trunc(500 × 4800 / 203.2) + 920 = 12 731 printer pixels,
  // three pages across, and half as high: one page down.
  ASSERT_TRUE(editor::PrintSheet(*sheet, printer, Steps(TPrintScaling::MetricScale, "200"), screen, 96));
  // The preview comes once for the whole job, not once per page. 12 731 / 4800 is about 2.65 and
  // rounds up to three pages across; half of 12 731 is below 8000, so one page down is enough.
  ASSERT_EQ(previews.size(), 1U);
  EXPECT_EQ(previews[0].first, 3);
  EXPECT_EQ(previews[0].second, 1);
  EXPECT_EQ(printer.Pages().size(), 3U);
  EXPECT_EQ(printer.Log().back(), "EndDoc");
  EXPECT_EQ(sheet->AllImageRect.Width, screen) << "not 1.5 times wider";
  EXPECT_TRUE(ui->Messages().empty());
}

TEST_F(PrintTest, ABadScalePrintsNothing) {
  EXPECT_FALSE(editor::PrintSheet(*sheet, printer, Steps(TPrintScaling::MetricScale, "abc"), 800, 96));
  EXPECT_EQ(ui->Messages(), (std::vector<std::string>{drawing::kBadPrintScale}));
  EXPECT_TRUE(previews.empty());
  // The log is empty, so the scale is checked before the printer is touched and there is no
  // started job to abort.
  EXPECT_TRUE(printer.Log().empty());
}

// A plan twice as wide as high fitted on a portrait sheet of paper: the map keeps its bounds, so
// nothing (no grid of a widened map) is drawn on the lower half of the paper, and nothing is
// asked, printed or cancelled.
TEST_F(PrintTest, FittingOnOnePageKeepsTheMapsBoundsAndLeavesTheRestOfThePaperWhite) {
  // The frame with its 20 m grid, drawn over the whole of the map's bounds.
  auto& frame = MakeDrawingItem<TDrawingBorder>(*sheet, nullptr);
  frame.NetXStep = 20;
  frame.NetYStep = 20;
  // A copy, so that it keeps the bounds from before printing while the sheet's own are compared
  // with it.
  const auto box = sheet->BBox2D;
  // Printing goes first and cancelling second, on the same printer. The single page counted after
  // the loop therefore also proves that the cancelled round added none.
  for (const bool print : {true, false}) {
    SCOPED_TRACE(print ? "printed" : "cancelled");
    printIt = print;
    previews.clear();
    EXPECT_EQ(editor::PrintSheet(*sheet, printer, Steps(TPrintScaling::FitOnePage), 800, 96), print);
    ASSERT_EQ(previews.size(), 1U);
    EXPECT_EQ(previews[0], std::make_pair(1, 1));
    // The streamed part is evaluated only when the check fails, so reading the first entry is
    // never tried on an empty list.
    EXPECT_TRUE(ui->Shown().empty()) << ui->Shown()[0].text;
    for (int corner = 0; corner < 2; ++corner) {
      EXPECT_DOUBLE_EQ(sheet->BBox2D[corner].x, box[corner].x);
      EXPECT_DOUBLE_EQ(sheet->BBox2D[corner].y, box[corner].y);
    }
  }
  ASSERT_EQ(printer.Pages().size(), 1U);
  const drawing::RecordingCanvas& page = *printer.Pages()[0];
  // Y grows downwards on the page, so the lowest mark is the one with the largest Y. Points are
  // recorded before their transform and have to be mapped to compare with the paper's size.
  float lowest = 0;
  float widest = 0;
  for (const drawing::TRecordedCall& call : page.Calls()) {
    for (const TGPPointF& p : call.Points) {
      lowest = std::max(lowest, call.Transform.Map(p).Y);
      widest = std::max(widest, call.Transform.Map(p).X);
    }
    if (call.Kind == drawing::TCanvasCall::FillRectangle || call.Kind == drawing::TCanvasCall::DrawRectangle)
      lowest = std::max(lowest, static_cast<float>(call.Rect.Y + call.Rect.Height));
  }
  // The map is 100 by 50, so at the full 4800 pixels of width it is about 2400 high, well above
  // the middle at 4000. The widest mark is checked too because a page with nothing on it would
  // pass the first check with zero.
  EXPECT_LT(lowest, 8000 / 2) << "the lower half of the paper is white";
  EXPECT_GT(widest, 4800 * 0.9) << "the page takes the paper's width";
  EXPECT_LE(widest, 4800);
}

TEST_F(PrintTest, AFailingPageAbortsTheJobWithTheMessage) {
  // This scale needs three pages, so the failure comes in a job that has already been started. It
  // must end with Abort in place of EndDoc, tell the user once, and still give the sheet its
  // screen width of 800 back.
  printer.FailOnPage(1);
  EXPECT_FALSE(editor::PrintSheet(*sheet, printer, Steps(TPrintScaling::MetricScale, "200"), 800, 96));
  EXPECT_EQ(ui->Messages(), (std::vector<std::string>{drawing::kPrintFailed}));
  EXPECT_EQ(printer.Log().back(), "Abort");
  EXPECT_EQ(sheet->AllImageRect.Width, 800);
}

}  // namespace
