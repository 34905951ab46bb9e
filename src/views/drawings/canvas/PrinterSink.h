#pragma once
// The printer behind an interface: its printable area and resolution, a document of pages, a
// canvas for each page. One canvas pixel is one printer pixel, the origin at the corner of the
// printable area. QtPrinterSink prints on a QPrinter; RecordingPrinterSink records the pages and
// calls for tests. ChoosePrinter is the print dialog every window prints through.
//
// Pictures drawn with QPainter itself (the daylight drawings, the scene's rendered plan) go onto
// the page through PaintOnPage, on the same printer and in the same page pixels as the canvas.

#include <QPicture>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "views/drawings/canvas/Canvas.h"
#include "views/drawings/canvas/RecordingCanvas.h"

class QPrinter;
class QPainter;
class QWidget;

namespace drawing {

class QtCanvas;

class IPrinterSink {
 public:
  virtual ~IPrinterSink() = default;
  // The printable area in printer pixels and in millimetres, and the printer's pixels per inch.
  virtual int PrintableWidth() const = 0;
  virtual int PrintableHeight() const = 0;
  virtual double PrintableWidthMM() const = 0;
  virtual double PrintableHeightMM() const = 0;
  virtual int Resolution() const = 0;

  // Starts the document with its first page; throws when the printer cannot start.
  virtual void BeginDoc() = 0;
  // Ends the current page and starts the next.
  virtual void NewPage() = 0;
  // The canvas of the current page, fresh on every page.
  virtual Canvas& PageCanvas() = 0;
  // Paints on the current page with a painter as fresh as a new one: no transform, no clip, the
  // origin at the corner of the printable area.
  virtual void PaintOnPage(const std::function<void(QPainter&)>& paint) = 0;
  virtual void EndDoc() = 0;
  // Drops the document; nothing more is printed.
  virtual void Abort() = 0;
};

class QtPrinterSink : public IPrinterSink {
 public:
  // The printer, made in its high resolution (QPrinter::HighResolution), must outlive the sink;
  // its origin is set to the printable corner.
  explicit QtPrinterSink(QPrinter& printer);
  // The same on a printer the sink keeps.
  explicit QtPrinterSink(std::unique_ptr<QPrinter> printer);
  ~QtPrinterSink() override;

  int PrintableWidth() const override;
  int PrintableHeight() const override;
  double PrintableWidthMM() const override;
  double PrintableHeightMM() const override;
  int Resolution() const override;
  void BeginDoc() override;
  void NewPage() override;
  Canvas& PageCanvas() override;
  void PaintOnPage(const std::function<void(QPainter&)>& paint) override;
  void EndDoc() override;
  void Abort() override;

 private:
  void EndPainting();
  std::unique_ptr<QPrinter> ownPrinter_;
  QPrinter& printer_;
  std::unique_ptr<QPainter> painter_;
  std::unique_ptr<QtCanvas> canvas_;
};

class RecordingPrinterSink : public IPrinterSink {
 public:
  RecordingPrinterSink(int width, int height, int dpi);

  int PrintableWidth() const override { return width_; }
  int PrintableHeight() const override { return height_; }
  double PrintableWidthMM() const override;
  double PrintableHeightMM() const override;
  int Resolution() const override { return dpi_; }
  void BeginDoc() override;
  void NewPage() override;
  Canvas& PageCanvas() override;
  // Records what is painted as a picture of the current page.
  void PaintOnPage(const std::function<void(QPainter&)>& paint) override;
  void EndDoc() override;
  void Abort() override;

  // The calls in order: "BeginDoc", "NewPage", "EndDoc", "Abort".
  const std::vector<std::string>& Log() const { return log_; }
  // The pages started, each with what was drawn on it.
  const std::vector<std::unique_ptr<RecordingCanvas>>& Pages() const { return pages_; }
  // The pictures painted, each with the page (counted from 0) it was painted on.
  struct TPaintedPicture {
    int page = 0;
    QPicture picture;
  };
  const std::vector<TPaintedPicture>& Painted() const { return painted_; }
  // Makes the canvas of that page (counted from 0) throw, as a failing printer would.
  void FailOnPage(int page) { failOnPage_ = page; }

 private:
  int width_;
  int height_;
  int dpi_;
  int failOnPage_ = -1;
  std::vector<std::string> log_;
  std::vector<std::unique_ptr<RecordingCanvas>> pages_;
  std::vector<TPaintedPicture> painted_;
};

// The print dialog on a new printer in its high resolution; the sink owns the printer. Null when
// the dialog is cancelled.
std::shared_ptr<IPrinterSink> ChoosePrinter(QWidget* parent);

}  // namespace drawing
