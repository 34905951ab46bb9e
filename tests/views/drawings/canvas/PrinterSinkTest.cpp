/*
 * Checks that drawings reach paper through a printer sink, using two kinds: one over a QPrinter
 * that writes a PDF into the temp directory, and one that records what it is told. The PDF tests
 * read the result back, either by counting page objects in its bytes or by rendering it with the
 * external pdftoppm program, which the picture test needs on the machine. A page exists only after
 * BeginDoc; asking the recording sink for one earlier throws. The last test answers the modal
 * print dialog from a timer.
 */
#include "views/drawings/canvas/PrinterSink.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QTimer>
#include <filesystem>

#include "views/drawings/GDIPPlot.h"

namespace {

TEST(PrinterSink, PrintsPagesOfPrinterPixelsOnAQtPrinter) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "hg_printer_sink_test.pdf";
  // A PDF left by an earlier run could satisfy the checks below even if nothing were printed now.
  std::filesystem::remove(path);
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(path.string()));
  printer.setPageSize(QPageSize(QPageSize::A4));
  drawing::QtPrinterSink sink(printer);
  EXPECT_EQ(sink.Resolution(), printer.resolution());
  EXPECT_GT(sink.PrintableWidth(), 1000);
  // A4 is 210 mm wide; the tolerance leaves room for the margins.
  EXPECT_NEAR(sink.PrintableWidthMM(), 210, 30);
  // Pixels and millimetres must describe the same width: at 1200 dpi, for example, both sides come
  // to about 47.2 pixels per millimetre.
  EXPECT_NEAR(sink.PrintableWidth() / sink.PrintableWidthMM(), sink.Resolution() / 25.4, 1);

  // A sheet twice as wide as the printable area prints on two pages.
  TGDIPPlot plot;
  plot.Init(sink.Resolution(), TXYZ{0, 0, 0}, TXYZ{0, 0, 1}, {{0, 0, 0}, {100, 0, 0}, {100, 20, 0}, {0, 20, 0}}, 0);
  plot.SetPageWidth(2 * sink.PrintableWidth(), sink.Resolution());
  ASSERT_EQ(plot.DrawToPrinter5(sink), TDrawStatus::dsDone);
  QFile file(QString::fromStdString(path.string()));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray pdf = file.readAll();
  EXPECT_TRUE(pdf.startsWith("%PDF"));
  // The character after the name matters: the page tree node is "/Type /Pages" and must not be
  // counted as a page.
  EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "), 2);
  // Some platforms refuse to delete a file that is still open.
  file.close();
  std::filesystem::remove(path);
}

TEST(PrinterSink, TheRecordingPrinterNotesPagesAndCalls) {
  drawing::RecordingPrinterSink sink(1000, 1400, 254);
  // 1000 pixels at 254 per inch are 1000 / 254 * 25.4 = 100 mm.
  EXPECT_DOUBLE_EQ(sink.PrintableWidthMM(), 100);
  EXPECT_THROW(sink.PageCanvas(), std::logic_error);
  sink.BeginDoc();
  sink.PageCanvas().DrawLine(drawing::TCanvasPen{}, TGPPoint{0, 0}, TGPPoint{1, 1});
  sink.NewPage();
  // Pages count from zero, so after one NewPage this makes the page already open fail.
  sink.FailOnPage(1);
  EXPECT_THROW(sink.PageCanvas(), std::runtime_error);
  sink.Abort();
  // The log holds the document steps only; the line went to its page's canvas, and the failed
  // PageCanvas left no entry.
  EXPECT_EQ(sink.Log(), (std::vector<std::string>{"BeginDoc", "NewPage", "Abort"}));
  ASSERT_EQ(sink.Pages().size(), 2u);
  EXPECT_EQ(sink.Pages()[0]->Calls().size(), 1u);
}

// The page of a one-page PDF drawn by pdftoppm at the resolution.
QImage RenderedPage(const std::filesystem::path& pdf, int dpi) {
  const std::filesystem::path stem = pdf.parent_path() / (pdf.stem().string() + "_page");
  QProcess pdftoppm;
  // With -singlefile pdftoppm adds no page number to the name, so the output is exactly the stem
  // plus ".png", as loaded below.
  pdftoppm.start("pdftoppm", {"-png", "-singlefile", "-r", QString::number(dpi), QString::fromStdString(pdf.string()),
                              QString::fromStdString(stem.string())});
  // A null image stands for every failure here: the program did not start, ran longer than a
  // minute or returned an error. The caller checks for it.
  if (!pdftoppm.waitForFinished(60000) || pdftoppm.exitCode() != 0) return {};
  QImage page(QString::fromStdString(stem.string() + ".png"));
  std::filesystem::remove(stem.string() + ".png");
  return page;
}

TEST(PrinterSink, PicturesArePaintedAtThePrintableCornerWhateverTheCanvasDid) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "hg_printer_sink_picture.pdf";
  std::filesystem::remove(path);
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(path.string()));
  printer.setResolution(300);
  printer.setFullPage(true);
  drawing::QtPrinterSink sink(printer);
  const int w = sink.PrintableWidth();
  const int h = sink.PrintableHeight();
  sink.BeginDoc();
  // The canvas moves and clips its page; the picture after it must not be moved nor clipped.
  sink.PageCanvas().TranslateTransform(static_cast<float>(w / 2), static_cast<float>(h / 2));
  // The clip is set after the translation, so it covers 200 pixels right and down from the page's
  // centre. The black quarter painted next lies wholly outside it and would vanish if the clip
  // leaked.
  sink.PageCanvas().SetClip(TGPRect{0, 0, 200, 200});
  sink.PaintOnPage([&](QPainter& painter) { painter.fillRect(QRect(0, 0, w / 2, h / 2), Qt::black); });
  // ...and the canvas keeps its own state afterwards: this square lands at the page's centre.
  sink.PageCanvas().FillRectangle(drawing::TCanvasBrush::SolidBrush(drawing::MakeArgb(255, 255, 0, 0)),
                                  TGPRect{0, 0, 200, 200});
  sink.EndDoc();

  // EndDoc has to come first, since the PDF is complete only then. At 30 dpi, a tenth of the
  // printer's 300, the 200-pixel square is still about 20 pixels wide.
  const QImage page = RenderedPage(path, 30);
  ASSERT_FALSE(page.isNull()) << "pdftoppm reads the page";
  // One factor turns sink pixels into image pixels; it takes the printable width to span the whole
  // page, which relies on the full-page mode set above.
  const double toPage = page.width() / static_cast<double>(w);
  const auto at = [&](double x, double y) { return page.pixelColor(static_cast<int>(x * toPage), static_cast<int>(y * toPage)); };
  EXPECT_EQ(at(w * 0.05, h * 0.05), QColor(Qt::black)) << "from the printable corner";
  EXPECT_EQ(at(w * 0.45, h * 0.45), QColor(Qt::black)) << "not clipped by the canvas";
  // These two points lie just past the black quarter, to its right and below it, so a shifted or
  // oversized picture would show here.
  EXPECT_EQ(at(w * 0.55, h * 0.45), QColor(Qt::white));
  EXPECT_EQ(at(w * 0.45, h * 0.55), QColor(Qt::white));
  // The square starts at the centre and is 200 pixels wide, so 100 further each way is its middle.
  const QColor centre = at(w * 0.5 + 100, h * 0.5 + 100);
  EXPECT_GT(centre.red(), 200) << "the canvas's translation stays";
  EXPECT_LT(centre.green(), 60);
  std::filesystem::remove(path);
}

TEST(PrinterSink, TheRecordingPrinterKeepsPicturesWithTheirPages) {
  drawing::RecordingPrinterSink sink(1000, 1400, 254);
  const auto square = [](QPainter& painter) { painter.fillRect(QRect(5, 6, 7, 8), Qt::black); };
  EXPECT_THROW(sink.PaintOnPage(square), std::logic_error) << "no page yet";
  sink.BeginDoc();
  sink.NewPage();
  sink.PaintOnPage(square);
  ASSERT_EQ(sink.Painted().size(), 1u);
  EXPECT_EQ(sink.Painted()[0].page, 1);
  // The bounds equal the rectangle as painted, so the recording keeps the picture's own page
  // coordinates.
  EXPECT_EQ(sink.Painted()[0].picture.boundingRect(), QRect(5, 6, 7, 8));
  sink.FailOnPage(1);
  EXPECT_THROW(sink.PaintOnPage(square), std::runtime_error) << "a failing printer fails pictures too";
  // The picture that failed is not stored.
  EXPECT_EQ(sink.Painted().size(), 1u);
}

// The print dialog: cancelled it gives no printer; accepted, a printer in its high resolution.
TEST(PrinterSink, ThePrintDialogGivesTheChosenPrinterOrNone) {
  for (const bool accept : {false, true}) {
    bool shown = false;
    QTimer answer;
    answer.setInterval(20);
    // ChoosePrinter blocks in the dialog's own event loop, so the answer has to come from a timer
    // that fires inside that loop.
    QObject::connect(&answer, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
      // The dialog may not be up yet; the timer keeps firing every 20 ms until it is.
      if (dialog == nullptr) return;
      shown = true;
      answer.stop();
      accept ? dialog->accept() : dialog->reject();
    });
    answer.start();
    const std::shared_ptr<drawing::IPrinterSink> sink = drawing::ChoosePrinter(nullptr);
    EXPECT_TRUE(shown);
    if (!accept) {
      EXPECT_EQ(sink, nullptr);
      continue;
    }
    ASSERT_NE(sink, nullptr);
    EXPECT_GE(sink->Resolution(), 300);
    EXPECT_GT(sink->PrintableWidth(), 1000);
    EXPECT_GT(sink->PrintableHeightMM(), 100);
  }
}

}  // namespace
