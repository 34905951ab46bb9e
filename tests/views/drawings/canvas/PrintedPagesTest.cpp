// Every kind of page a person prints or saves as PDF, through its window's own command and the
// one page printing: the drawing sheet, the print layout window's page and the daylight
// drawings. The PDF is read back by pdfinfo (pages, paper) and drawn by pdftoppm, where the
// drawing's known object is found and measured on the paper: its place (the page's margins and
// the frame) and its size (the scale).
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QTest>
#include <filesystem>
#include <functional>
#include <optional>

#include "daylight/ui/DaylightUiFixture.h"
#include "daylight/ui/GapRayWindows.h"
#include "daylight/ui/Plot.h"
#include "platform/ScriptedUserInteraction.h"
#include "support/Patience.h"
#include "support/TestPaths.h"
#include "views/drawings/DrawingDelone.h"
#include "views/drawings/DrawingSets.h"
#include "views/drawings/GDIPPlot.h"
#include "views/drawings/SheetTestFixtures.h"
#include "views/drawings/canvas/PrinterSink.h"
#include "views/drawings/editor/PlotPrintDlg.h"
#include "views/drawings/editor/SheetFiles.h"
#include "views/drawings/print2d/Print2D.h"
#include "views/drawings/print2d/Print2DFixtures.h"
#include "world/selection/WorldSelection.h"

namespace {

constexpr int kPrinterDpi = 150;
constexpr double kMmPerInch = 25.4;
// Millimetres of a pixel at 96 dpi.
constexpr double kPx96 = kMmPerInch / 96;

// An A4 printer writing a PDF file at 150 dpi.
struct TPdfPrinter {
  explicit TPdfPrinter(const std::filesystem::path& file) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(file.string()));
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setResolution(kPrinterDpi);
    sink = std::make_shared<drawing::QtPrinterSink>(printer);
  }
  // Where the printable area begins on the paper, millimetres.
  QPointF PrintableCornerMM() const {
    return printer.pageLayout().paintRectPixels(kPrinterDpi).topLeft() * kMmPerInch / kPrinterDpi;
  }
  QPrinter printer{QPrinter::HighResolution};
  std::shared_ptr<drawing::QtPrinterSink> sink;
};

// What pdfinfo says of a file.
struct TPdfInfo {
  int pages = 0;
  std::string paper;
};

TPdfInfo ReadPdfInfo(const std::filesystem::path& file) {
  QProcess pdfinfo;
  pdfinfo.start("pdfinfo", {QString::fromStdString(file.string())});
  if (!pdfinfo.waitForFinished(60000) || pdfinfo.exitCode() != 0) return {};
  TPdfInfo info;
  for (const QString& line : QString::fromUtf8(pdfinfo.readAllStandardOutput()).split('\n')) {
    if (line.startsWith("Pages:")) info.pages = line.mid(6).trimmed().toInt();
    if (line.startsWith("Page size:")) info.paper = line.mid(10).trimmed().toStdString();
  }
  return info;
}

// The first page drawn by pdftoppm, anti-aliased as a viewer draws it, at the printer's
// resolution or another.
QImage FirstPage(const std::filesystem::path& file, int dpi = kPrinterDpi) {
  const std::filesystem::path stem =
      file.parent_path() / (file.stem().string() + "_page" + std::to_string(dpi));
  QProcess pdftoppm;
  pdftoppm.start("pdftoppm", {"-png", "-singlefile", "-f", "1", "-l", "1", "-r", QString::number(dpi),
                              QString::fromStdString(file.string()), QString::fromStdString(stem.string())});
  if (!pdftoppm.waitForFinished(60000) || pdftoppm.exitCode() != 0) return {};
  return QImage(QString::fromStdString(stem.string() + ".png"));
}

// The box of the pixels that match, in pixels.
std::optional<QRect> PixelBox(const QImage& page, const std::function<bool(const QColor&)>& match) {
  int left = page.width(), top = page.height(), right = -1, bottom = -1;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x)
      if (match(page.pixelColor(x, y))) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  if (right < 0) return std::nullopt;
  return QRect(QPoint(left, top), QPoint(right, bottom));
}

// The same in millimetres from the paper's corner.
std::optional<QRectF> BoxMM(const QImage& page, const std::function<bool(const QColor&)>& match) {
  const std::optional<QRect> box = PixelBox(page, match);
  if (!box) return std::nullopt;
  const double mm = kMmPerInch / kPrinterDpi;
  return QRectF(box->left() * mm, box->top() * mm, box->width() * mm, box->height() * mm);
}

bool Ink(const QColor& c) {
  return c.red() < 200 || c.green() < 200 || c.blue() < 200;
}

// The sheet's filled rectangle (0x3080C0 is blue 0x30, green 0x80, red 0xC0).
bool SheetFill(const QColor& c) {
  return std::abs(c.red() - 0xC0) < 24 && std::abs(c.green() - 0x80) < 24 && std::abs(c.blue() - 0x30) < 24;
}

// A plan sheet of 100 × 50 m with a filled rectangle from (10, 5) to (90, 45).
std::unique_ptr<TGDIPPlot> FilledSheet() {
  auto plot = sheet_tests::PlanSheet(800);
  auto& set = MakeDrawingItem<TDrawingSimplePolygonsSet>(*plot, nullptr);
  set.BrushColor = 0x3080C0;
  set.PenColor = 0x3080C0;
  set.isPlane = true;
  set.Polygons = {{{10, 5, 0}, {90, 5, 0}, {90, 45, 0}, {10, 45, 0}}};
  return plot;
}

struct PrintedPages : ::testing::Test {
  testsupport::TempDir dir;
  std::unique_ptr<platform::ScopedUserInteraction> ui =
      std::make_unique<platform::ScopedUserInteraction>(std::make_unique<platform::ScriptedUserInteraction>());
  std::filesystem::path File(const char* name) const { return std::filesystem::path(dir.Path()) / name; }
};

// The print layout window over the plan (0, 0)-(100, 50) with a house and a source.
struct TPrintLayout {
  p2dtest::TSchemeShell schemes{5};
  TWorld world;
  QPointer<print2d::TPrint2DForm> form = new print2d::TPrint2DForm;
  TPrintLayout() {
    world.MakeDefaultsCurrent();
    p2dtest::AddHouseAndSource(world);
    form->show();
    EXPECT_TRUE(testsupport::WaitUntilShown(form));
    EXPECT_TRUE(form->InitPlot(world, TXYZ{0, 0, 0}, TXYZ{100, 50, 0}));
  }
  ~TPrintLayout() { delete form.data(); }
};

// The settings dialog answered with one of its three choices and a scale.
template <class Dialog>
bool Choose(Dialog& dialog, int choice, const char* scale) {
  QRadioButton* buttons[] = {dialog.SpreadRB, dialog.CurSkaleRB, dialog.UseScaleRB};
  buttons[choice]->setChecked(true);
  dialog.ScaleEdit->setText(scale);
  return true;
}

struct TPageKind {
  const char* name;
  // Prints or saves the page into the PDF file; the place of the printable corner on the paper
  // (none for a file, whose page is the whole paper).
  std::function<QPointF(const std::filesystem::path&)> produce;
  int pages;
  const char* paper;
  std::function<bool(const QColor&)> object;
  // The object's box on the first page, millimetres from the printable corner.
  QRectF box;
};

TEST_F(PrintedPages, EveryKindOfPageKeepsItsPaperMarginsFrameAndScale) {
  const TPageKind kinds[] = {
      // The sheet at 1:1000: the rectangle 80 × 40 m is 80 × 40 mm, behind the sheet's margins
      // (20 mm at whole printer pixels a millimetre) and 10 m right of and 5 m below the frame's
      // corner.
      {"sheet printed at a metric scale",
       [](const std::filesystem::path& file) {
         TPdfPrinter printer(file);
         auto sheet = FilledSheet();
         editor::TPrintSteps steps{TPrintScaling::MetricScale, "1000", [](int, int) { return true; }};
         EXPECT_TRUE(editor::PrintSheet(*sheet, *printer.sink, steps, 800, 96));
         return printer.PrintableCornerMM();
       },
       1, "595 x 842 pts (A4)", SheetFill, QRectF(26.48, 21.57, 80, 40)},
      // The sheet's page of 800 pixels at 96 dpi: margins of 60 pixels, 680 pixels for the
      // plane's 100 m, so the rectangle is 544 × 272 pixels from (128, 94).
      {"sheet saved as PDF",
       [](const std::filesystem::path& file) {
         auto sheet = FilledSheet();
         EXPECT_EQ(sheet->DrawToFile(file.string()), TDrawStatus::dsDone);
         return QPointF();
       },
       1, "600 x 345 pts", SheetFill, QRectF(128 * kPx96, 94 * kPx96, 544 * kPx96, 272 * kPx96)},
      // The layout at 1:1000: the frame of the plan's 100 × 50 m is 100 × 50 mm.
      {"print layout printed at a metric scale",
       [](const std::filesystem::path& file) {
         TPdfPrinter printer(file);
         TPrintLayout layout;
         std::shared_ptr<drawing::IPrinterSink> sink = printer.sink;
         layout.form->PrintDialog1 = [sink] { return sink; };
         layout.form->RunPrintSettings = [](TPlotPrintDlgForm& dialog) { return Choose(dialog, 2, "1000"); };
         layout.form->RunPrePrint = [](TPrePrintDlgForm&) { return true; };
         layout.form->Print();
         return printer.PrintableCornerMM();
       },
       1, "595 x 842 pts (A4)", Ink, QRectF(7.51, 3.62, 100, 50)},
      // A drawing 600 pixels wide at 96 dpi: the frame is the drawing, 600 × 300 pixels, and the
      // page adds its margins.
      {"print layout saved as PDF",
       [](const std::filesystem::path& file) {
         TPrintLayout layout;
         layout.form->Plot.ZoomTo(600);
         layout.form->SavePictureDialog1 = [file] {
           return print2d::TPrint2DForm::TSaveChoice{file.string(), 2};
         };
         layout.form->SaveToFileExecute();
         return QPointF();
       },
       1, "504 x 279 pts", Ink, QRectF(12.70, 6.27, 600 * kPx96, 300 * kPx96)},
      // The plan above the section fitted to the printable width less the margins.
      {"daylight drawings printed on one sheet",
       [](const std::filesystem::path& file) {
         TPdfPrinter printer(file);
         daylightui::SelectedBoxRoom room;
         AddToSelection(room.World(), room.box.window, true, false);
         QWidget owner;
         QPointer<TPlotsForm> form = ShowGapRay(&room.World(), &owner).Drawings;
         std::shared_ptr<drawing::IPrinterSink> sink = printer.sink;
         form->PrintDialog1 = [sink] { return sink; };
         form->RunPrintSettings = [](TPlotPrintDlgForm& dialog) { return Choose(dialog, 0, "200"); };
         form->Print();
         return printer.PrintableCornerMM();
       },
       1, "595 x 842 pts (A4)", Ink, QRectF(21.23, 4.64, 184.74, 259.08)},
      // The picture of a 900-pixel drawing at 96 dpi.
      {"daylight drawings saved as PDF",
       [](const std::filesystem::path& file) {
         daylightui::SelectedBoxRoom room;
         AddToSelection(room.World(), room.box.window, true, false);
         QWidget owner;
         QPointer<TPlotsForm> form = ShowGapRay(&room.World(), &owner).Drawings;
         form->SetImagesSize(900);
         form->DrawAll();
         form->SaveDialog1 = [file] { return TPlotsForm::TSaveChoice{file.string(), 2}; };
         form->Save();
         return QPointF();
       },
       1, "705 x 592 pts", Ink, QRectF(18.12, 5.08, 195.75, 203.88)},
  };
  int k = 0;
  for (const TPageKind& kind : kinds) {
    const std::filesystem::path file = File(("kind" + std::to_string(k++) + ".pdf").c_str());
    const QPointF corner = kind.produce(file);
    const TPdfInfo info = ReadPdfInfo(file);
    EXPECT_EQ(info.pages, kind.pages) << kind.name;
    EXPECT_EQ(info.paper, kind.paper) << kind.name;
    const QImage page = FirstPage(file);
    ASSERT_FALSE(page.isNull()) << kind.name;
    const std::optional<QRectF> box = BoxMM(page, kind.object);
    ASSERT_TRUE(box.has_value()) << kind.name;
    const QRectF found = box->translated(-corner);
    EXPECT_NEAR(found.left(), kind.box.left(), 0.5) << kind.name;
    EXPECT_NEAR(found.top(), kind.box.top(), 0.5) << kind.name;
    EXPECT_NEAR(found.width(), kind.box.width(), 0.5) << kind.name;
    EXPECT_NEAR(found.height(), kind.box.height(), 0.5) << kind.name;
  }
}

// The colours of a field's map: blue 0x30, green 0x80, red 0xC0 and blue 0xC0, green 0x60, red
// 0x30, as the sheet's colour values write them.
constexpr TColor kWestBand = 0x3080C0;
constexpr TColor kEastBand = 0xC06030;

QColor Shown(TColor c) {
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                static_cast<int>((c >> 16) & 0xFF));
}

bool NearColour(const QColor& a, const QColor& b, int tolerance) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}

// A plan sheet of 100 × 50 m whose field drawing's map is a grid of 5 m cells, two triangles a
// cell, one colour west of x = 50 and another east of it.
std::unique_ptr<TGDIPPlot> MapSheet() {
  auto plot = sheet_tests::PlanSheet(800);
  auto& field = MakeDrawingItem<TDrawingDelone>(*plot, nullptr);
  field.ShowColorField = true;
  field.Alfa = 1;
  for (int x = 0; x < 100; x += 5) {
    for (int y = 0; y < 50; y += 5) {
      const TColor colour = x < 50 ? kWestBand : kEastBand;
      const auto node = [](double px, double py) { return TSimpleNode{{px, py, 0}, 0}; };
      TSimpleTriang lower;
      lower.Color = colour;
      lower.Nodes = {node(x, y), node(x + 5, y), node(x + 5, y + 5)};
      TSimpleTriang upper;
      upper.Color = colour;
      upper.Nodes = {node(x, y), node(x + 5, y + 5), node(x, y + 5)};
      field.DeloneRec.ColorTriangs.push_back(lower);
      field.DeloneRec.ColorTriangs.push_back(upper);
    }
  }
  return plot;
}

// The pixels of the map's inside (its box less two pixels) where the paper shows through between
// the fills: lighter than both colours of the map, as a viewer draws a hairline seam.
int SeamPixels(const QImage& page) {
  const QColor west = Shown(kWestBand);
  const QColor east = Shown(kEastBand);
  const std::optional<QRect> map =
      PixelBox(page, [&](const QColor& c) { return NearColour(c, west, 24) || NearColour(c, east, 24); });
  if (!map) return -1;
  const auto lightness = [](const QColor& c) { return c.red() + c.green() + c.blue(); };
  const int lightest = std::max(lightness(west), lightness(east));
  int seams = 0;
  for (int y = map->top() + 2; y <= map->bottom() - 2; ++y)
    for (int x = map->left() + 2; x <= map->right() - 2; ++x)
      if (lightness(page.pixelColor(x, y)) > lightest + 12) ++seams;
  return seams;
}

// A field's map printed to PDF is one surface: drawn by pdftoppm with anti-aliasing, as a viewer
// shows it, at 72 dpi (a viewer at 100 %) and at the printer's 150 dpi, no pixel inside the map
// shows the paper between two cells, of one colour or of two.
TEST_F(PrintedPages, AFieldsMapPrintsWithoutSeamsBetweenItsCells) {
  const std::filesystem::path file = File("map.pdf");
  {
    TPdfPrinter printer(file);
    auto sheet = MapSheet();
    editor::TPrintSteps steps{TPrintScaling::MetricScale, "1000", [](int, int) { return true; }};
    ASSERT_TRUE(editor::PrintSheet(*sheet, *printer.sink, steps, 800, 96));
  }
  for (const int dpi : {72, kPrinterDpi}) {
    SCOPED_TRACE(std::to_string(dpi) + " dpi");
    const QImage page = FirstPage(file, dpi);
    ASSERT_FALSE(page.isNull());
    const int seams = SeamPixels(page);
    ASSERT_GE(seams, 0) << "the map is on the page";
    EXPECT_EQ(seams, 0);
    // The page with its seams is kept in the build folder to be looked at.
    if (seams != 0) {
      const std::filesystem::path kept = testsupport::BinaryDir() / "drawings";
      std::filesystem::create_directories(kept);
      page.save(QString::fromStdString((kept / ("map-seams-" + std::to_string(dpi) + "dpi.png")).string()));
    }
  }
}

}  // namespace
