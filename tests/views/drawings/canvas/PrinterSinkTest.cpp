#include "views/drawings/canvas/PrinterSink.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPrinter>
#include <filesystem>

#include "views/drawings/GDIPPlot.h"

namespace {

TEST(PrinterSink, PrintsPagesOfPrinterPixelsOnAQtPrinter) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "hg_printer_sink_test.pdf";
  std::filesystem::remove(path);
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(path.string()));
  printer.setPageSize(QPageSize(QPageSize::A4));
  drawing::QtPrinterSink sink(printer);
  EXPECT_EQ(sink.Resolution(), printer.resolution());
  EXPECT_GT(sink.PrintableWidth(), 1000);
  EXPECT_NEAR(sink.PrintableWidthMM(), 210, 30);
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
  EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "), 2);
  file.close();
  std::filesystem::remove(path);
}

TEST(PrinterSink, TheRecordingPrinterNotesPagesAndCalls) {
  drawing::RecordingPrinterSink sink(1000, 1400, 254);
  EXPECT_DOUBLE_EQ(sink.PrintableWidthMM(), 100);
  EXPECT_THROW(sink.PageCanvas(), std::logic_error);
  sink.BeginDoc();
  sink.PageCanvas().DrawLine(drawing::TCanvasPen{}, TGPPoint{0, 0}, TGPPoint{1, 1});
  sink.NewPage();
  sink.FailOnPage(1);
  EXPECT_THROW(sink.PageCanvas(), std::runtime_error);
  sink.Abort();
  EXPECT_EQ(sink.Log(), (std::vector<std::string>{"BeginDoc", "NewPage", "Abort"}));
  ASSERT_EQ(sink.Pages().size(), 2u);
  EXPECT_EQ(sink.Pages()[0]->Calls().size(), 1u);
}

}  // namespace
