/*
 * Carries a document of pages either to a QPrinter or into lists in memory. Both sinks expect
 * BeginDoc first, NewPage between pages, and EndDoc or Abort last. In the Qt sink one painter
 * lives as long as the document and a new canvas is made on it for each page, so the canvas is
 * dropped before its painter.
 */
#include "views/drawings/canvas/PrinterSink.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <stdexcept>

#include "views/drawings/canvas/QtCanvas.h"

namespace drawing {

namespace {

constexpr double kMillimetresPerInch = 25.4;

}  // namespace

// ---- QtPrinterSink ----------------------------------------------------------------------------

QtPrinterSink::QtPrinterSink(QPrinter& printer) : printer_(printer) {
  // With full page off, width() and height() measure the printable area, which the size getters
  // rely on.
  printer_.setFullPage(false);
}

// ownPrinter_ is declared before printer_, so it is filled first and the reference can bind to
// what it holds; keep that order.
QtPrinterSink::QtPrinterSink(std::unique_ptr<QPrinter> printer) : ownPrinter_(std::move(printer)), printer_(*ownPrinter_) {
  printer_.setFullPage(false);
}

QtPrinterSink::~QtPrinterSink() {
  EndPainting();
}

int QtPrinterSink::PrintableWidth() const {
  return printer_.width();
}

int QtPrinterSink::PrintableHeight() const {
  return printer_.height();
}

double QtPrinterSink::PrintableWidthMM() const {
  return printer_.widthMM();
}

double QtPrinterSink::PrintableHeightMM() const {
  return printer_.heightMM();
}

int QtPrinterSink::Resolution() const {
  return printer_.resolution();
}

void QtPrinterSink::BeginDoc() {
  EndPainting();
  painter_ = std::make_unique<QPainter>();
  if (!painter_->begin(&printer_)) {
    // Without a painter, later calls see that no document is open.
    painter_.reset();
    throw std::runtime_error("Не удалось начать печать");
  }
  canvas_ = std::make_unique<QtCanvas>(*painter_);
}

void QtPrinterSink::NewPage() {
  if (!painter_) throw std::logic_error("печать не начата");
  canvas_.reset();
  if (!printer_.newPage()) throw std::runtime_error("Не удалось начать новую страницу печати");
  // A new QtCanvas resets the shared painter, so no transform or clip leaks over from the page
  // before.
  canvas_ = std::make_unique<QtCanvas>(*painter_);
}

Canvas& QtPrinterSink::PageCanvas() {
  if (!canvas_) throw std::logic_error("печать не начата");
  return *canvas_;
}

void QtPrinterSink::PaintOnPage(const std::function<void(QPainter&)>& paint) {
  if (!painter_) throw std::logic_error("печать не начата");
  // The canvas keeps its own transform, clip and hints on the painter; the picture gets a fresh
  // painter's state and the canvas gets its own back afterwards.
  painter_->save();
  painter_->setTransform(QTransform());
  painter_->setClipping(false);
  // Passing the hints now set with false switches them all off.
  painter_->setRenderHints(painter_->renderHints(), false);
  painter_->setRenderHint(QPainter::TextAntialiasing, true);
  paint(*painter_);
  painter_->restore();
}

void QtPrinterSink::EndDoc() {
  canvas_.reset();
  if (painter_ && !painter_->end()) {
    painter_.reset();
    throw std::runtime_error("Не удалось завершить печать");
  }
  painter_.reset();
}

void QtPrinterSink::Abort() {
  canvas_.reset();
  // The abort must come while the painter is active, since ending it first would complete the
  // document.
  if (painter_ && painter_->isActive()) printer_.abort();
  EndPainting();
}

void QtPrinterSink::EndPainting() {
  canvas_.reset();
  if (painter_ && painter_->isActive()) painter_->end();
  painter_.reset();
}

// ---- RecordingPrinterSink ---------------------------------------------------------------------

RecordingPrinterSink::RecordingPrinterSink(int width, int height, int dpi) : width_(width), height_(height), dpi_(dpi) {}

double RecordingPrinterSink::PrintableWidthMM() const {
  // 2480 pixels at 300 dpi give 2480 * 25.4 / 300, about 210 mm; a dpi of 0 gives 0, which makes
  // TPrintableArea unreadable.
  return dpi_ > 0 ? width_ * kMillimetresPerInch / dpi_ : 0;
}

double RecordingPrinterSink::PrintableHeightMM() const {
  return dpi_ > 0 ? height_ * kMillimetresPerInch / dpi_ : 0;
}

void RecordingPrinterSink::BeginDoc() {
  log_.push_back("BeginDoc");
  pages_.push_back(std::make_unique<RecordingCanvas>());
}

void RecordingPrinterSink::NewPage() {
  log_.push_back("NewPage");
  pages_.push_back(std::make_unique<RecordingCanvas>());
}

Canvas& RecordingPrinterSink::PageCanvas() {
  if (pages_.empty()) throw std::logic_error("печать не начата");
  // The default of -1 matches no page, as the index here is at least 0.
  if (static_cast<int>(pages_.size()) - 1 == failOnPage_) throw std::runtime_error("Принтер не отвечает");
  return *pages_.back();
}

void RecordingPrinterSink::PaintOnPage(const std::function<void(QPainter&)>& paint) {
  // Called for its checks alone: it throws when no page is open or the page is set to fail, before
  // anything is recorded.
  PageCanvas();
  TPaintedPicture painted{static_cast<int>(pages_.size()) - 1, QPicture()};
  {
    // The inner block ends the painter, and so completes the picture, before the picture is moved.
    QPainter painter(&painted.picture);
    paint(painter);
  }
  painted_.push_back(std::move(painted));
}

void RecordingPrinterSink::EndDoc() {
  log_.push_back("EndDoc");
}

void RecordingPrinterSink::Abort() {
  log_.push_back("Abort");
}

// ---- The print dialog -------------------------------------------------------------------------

std::shared_ptr<IPrinterSink> ChoosePrinter(QWidget* parent) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  QPrintDialog dialog(printer.get(), parent);
  if (dialog.exec() != QDialog::Accepted) return nullptr;
  return std::make_shared<QtPrinterSink>(std::move(printer));
}

}  // namespace drawing
