#include "views/drawings/canvas/PrinterSink.h"

#include <QPainter>
#include <QPrinter>
#include <stdexcept>

#include "views/drawings/canvas/QtCanvas.h"

namespace drawing {

namespace {

constexpr double kMillimetresPerInch = 25.4;

}  // namespace

// ---- QtPrinterSink ----------------------------------------------------------------------------

QtPrinterSink::QtPrinterSink(QPrinter& printer) : printer_(printer) {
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
    painter_.reset();
    throw std::runtime_error("Не удалось начать печать");
  }
  canvas_ = std::make_unique<QtCanvas>(*painter_);
}

void QtPrinterSink::NewPage() {
  if (!painter_) throw std::logic_error("печать не начата");
  canvas_.reset();
  if (!printer_.newPage()) throw std::runtime_error("Не удалось начать новую страницу печати");
  canvas_ = std::make_unique<QtCanvas>(*painter_);
}

Canvas& QtPrinterSink::PageCanvas() {
  if (!canvas_) throw std::logic_error("печать не начата");
  return *canvas_;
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
  if (static_cast<int>(pages_.size()) - 1 == failOnPage_) throw std::runtime_error("Принтер не отвечает");
  return *pages_.back();
}

void RecordingPrinterSink::EndDoc() {
  log_.push_back("EndDoc");
}

void RecordingPrinterSink::Abort() {
  log_.push_back("Abort");
}

}  // namespace drawing
