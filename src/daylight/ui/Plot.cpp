/*
 * Draws one window's daylight rays as a plan above a section and sends the same picture to the
 * screen, to files and to a printer. Prepare hands the rays to Plot; DrawAll records Plot's
 * primitives through PainterPlotCanvas into HzMf and VertMf, joins them in AllMf and paints that
 * into Image1. Saving and printing use these recordings or the screen image, so a change of size,
 * bounds or label shows there after the next DrawAll. Mouse events reach the form from TPlotImage
 * in picture pixels. From JoinWorld to LeaveWorld the window is a mirror of its world and hears of
 * deleted objects.
 */
#include "daylight/ui/Plot.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>
#include <cmath>
#include <stdexcept>

#include "daylight/KEOViewRows.h"
#include "daylight/ui/DaylightUi.h"
#include "daylight/ui/PlotLabelDlg.h"
#include "daylight/ui/TextLabels.h"
#include "platform/AtomicFile.h"
#include "platform/NumberFormat.h"
#include "views/drawings/canvas/ImageCodec.h"
#include "views/drawings/canvas/PagePrinting.h"
#include "views/drawings/canvas/PrinterSink.h"
#include "views/drawings/editor/PlotPrintDlg.h"
#include "views/scene/NewPlanCoordDlg.h"
#include "views/kit/SceneShell.h"
#include "core/WorldBasis.h"
#include "world/Architect.h"

using daylightui::Qt8;
using daylightui::ToQColor;
using daylightui::Told;

namespace {

// Solid leaves the switch for the common return, so a value outside the enumeration also gives a
// solid line.
Qt::PenStyle ToQtStyle(TPlotPenStyle style) {
  switch (style) {
    case TPlotPenStyle::Dash:
      return Qt::DashLine;
    case TPlotPenStyle::Dot:
      return Qt::DotLine;
    case TPlotPenStyle::DashDot:
      return Qt::DashDotLine;
    case TPlotPenStyle::Solid:
      break;
  }
  return Qt::SolidLine;
}

QPoint Q(TPlotPixel p) {
  return {p.X, p.Y};
}

// The drawing primitives on a painter, recording into a picture.
class PainterPlotCanvas : public IRayPlotCanvas {
 public:
  // The painter is kept by reference and must outlive the canvas; DrawAll declares the painters
  // first, so they are destroyed after the canvases.
  explicit PainterPlotCanvas(QPainter& painter) : p_(painter) {}

  void Line(TPlotPixel a, TPlotPixel b, int width, TColor color, TPlotPenStyle style) override {
    p_.setPen(QPen(ToQColor(color), width, ToQtStyle(style)));
    p_.drawLine(Q(a), Q(b));
  }
  void PolyLine(const std::vector<TPlotPixel>& points, int width, TColor color, TPlotPenStyle style) override {
    p_.setPen(QPen(ToQColor(color), width, ToQtStyle(style)));
    QPolygon polygon;
    for (const TPlotPixel& pt : points) polygon << Q(pt);
    p_.drawPolyline(polygon);
  }
  void HatchedPolygon(const std::vector<TPlotPixel>& points) override {
    QPolygon polygon;
    for (const TPlotPixel& pt : points) polygon << Q(pt);
    p_.setPen(QPen(Qt::black, 1));
    p_.setBrush(QBrush(QColor(128, 128, 128), Qt::DiagCrossPattern));
    p_.drawPolygon(polygon);
    // The brush goes back to none so that the hatching does not fill shapes painted later with the
    // same painter.
    p_.setBrush(Qt::NoBrush);
  }
  void Disc(TPlotPixel a, TPlotPixel b, TColor color) override {
    p_.setPen(QPen(ToQColor(color), 1));
    p_.setBrush(ToQColor(color));
    // A QRect made from two points includes both corners: (10,10) and (14,14) give a box 5 pixels
    // wide, not 4.
    p_.drawEllipse(QRect(Q(a), Q(b)));
    p_.setBrush(Qt::NoBrush);
  }
  void Arc(TPlotPixel c, int r, double startDeg, double spanDeg, TColor color, TPlotPenStyle style) override {
    p_.setPen(QPen(ToQColor(color), 1, ToQtStyle(style)));
    // Qt takes arc angles in sixteenths of a degree, so a span of 90 becomes 1440. Rounding keeps
    // fractions of a degree to the nearest sixteenth.
    p_.drawArc(QRect(c.X - r, c.Y - r, 2 * r, 2 * r), static_cast<int>(std::lround(startDeg * 16)),
               static_cast<int>(std::lround(spanDeg * 16)));
  }
  int TextHeight(const TLabelFont& font, int size) override {
    // Measures a fixed sample word, so the height depends on the font and size and not on the text
    // of a particular label.
    return QFontMetrics(ToQFont(font, size)).boundingRect(QStringLiteral("test")).height();
  }
  void Text(TPlotPixel at, double angleDeg, const TLabelFont& font, int size, const std::string& text) override {
    // Save and restore confine the font, pen, shift and rotation to this text; without them the
    // next primitive would be drawn in the turned coordinates.
    p_.save();
    p_.setFont(ToQFont(font, size));
    p_.setPen(ToQColor(font.Color));
    p_.translate(at.X, at.Y);
    // Qt turns clockwise for positive angles because y points down. The minus makes label angles
    // counterclockwise: 90 reads upwards. The shift comes first, so the text turns about its own
    // anchor.
    p_.rotate(-angleDeg);
    // drawText places the baseline, so moving down by the ascent makes the anchor the top left
    // corner of the unrotated text.
    p_.drawText(QPoint(0, QFontMetrics(p_.font()).ascent()), Qt8(text));
    p_.restore();
  }

 private:
  QPainter& p_;
};

// The drawings are in screen pixels: their PDF pages and images at 96 dpi; their SVG files keep
// the generator's 72 dpi they have always stated.
constexpr int kPictureDpi = 96;
constexpr int kSvgDpi = 72;
constexpr double kMillimetresPerInch = 25.4;

// The encoded file written all or nothing.
void WriteSaved(const std::string& file, bool encoded, const QByteArray& bytes) {
  // The encoding result is tested first, so after a failed encoding the target file is not
  // touched.
  if (!encoded ||
      !platform::WriteFileAtomically(file, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))))
    throw std::runtime_error("Не удалось записать файл " + file);
}

}  // namespace

// ---- The picture on screen -------------------------------------------------------------------------

TPlotImage::TPlotImage(TPlotsForm& form) : form_(form) {
  // Without tracking Qt sends moves only while a button is held, and the hover cursor and the
  // coordinates in the toolbar would stand still.
  setMouseTracking(true);
}

void TPlotImage::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  // The image is drawn unscaled at the origin, so widget coordinates are picture pixels and mouse
  // positions can go to Plot as they are.
  p.drawImage(0, 0, Image);
}

void TPlotImage::mousePressEvent(QMouseEvent* event) {
  form_.ImageMouseDown(event->position().toPoint());
}

void TPlotImage::mouseMoveEvent(QMouseEvent* event) {
  // A move event carries no single button, so the held state has to come from buttons().
  form_.ImageMouseMove(event->position().toPoint(), (event->buttons() & Qt::LeftButton) != 0);
}

void TPlotImage::mouseReleaseEvent(QMouseEvent* event) {
  Told([&] { form_.ImageMouseUp(event->position().toPoint()); });
}

void TPlotImage::mouseDoubleClickEvent(QMouseEvent*) {
  Told([this] { form_.ImageDblClick(); });
}

// ---- The window ----------------------------------------------------------------------------------

TPlotsForm::TPlotsForm(QWidget* parent) : QMainWindow(parent) {
  setWindowFlag(Qt::Window);
  // Closing the window also destroys it, so a pointer to the form must not be used after that.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QString::fromUtf8("Чертежи"));
  resize(900, 700);
  auto* bar = addToolBar(QString::fromUtf8("Чертежи"));
  const auto tool = [bar](const char* caption) { return bar->addAction(QString::fromUtf8(caption)); };
  ToolButton2 = tool("Увеличить");
  ToolButton3 = tool("Уменьшить");
  ToolButton8 = tool("Вкл. ввод текста");
  ToolButton9 = tool("Текстовые метки");
  ToolButton4 = tool("Печать");
  ToolButton1 = tool("Сохранить");
  ToolButton7 = tool("Границы");
  for (QLabel*& label : PosLabels) {
    label = new QLabel;
    label->setMinimumWidth(80);
    bar->addWidget(label);
  }
  Image1 = new TPlotImage(*this);
  ScrollBox1 = new QScrollArea;
  // The scroll area takes ownership of the image widget and, not being set resizable, leaves it at
  // the size DrawAll gives it.
  ScrollBox1->setWidget(Image1);
  ScrollBox1->setBackgroundRole(QPalette::Base);
  setCentralWidget(ScrollBox1);

  LabelDlg = new TPlotLabelDLGForm(this);
  TextLabels = new TTextLabelsForm(this);
  PlanCoordDlg = new TNewPlanCoordDlgForm(this);
  SaveDialog1 = [this]() -> std::optional<TSaveChoice> {
    QString filter;
    const QString chosen = QFileDialog::getSaveFileName(
        this, QString(), QString(),
        QString::fromUtf8(
            "Рисунок SVG (*.svg);;Документ PDF (*.pdf);;Рисунок JPEG (*.jpg);;Рисунок BMP (*.bmp)"),
        &filter);
    if (chosen.isEmpty()) return std::nullopt;
    // The filter chosen in the dialog decides the format, not an extension typed in the name; a
    // filter that matches none of the three tests counts as SVG.
    const int index = filter.contains("*.pdf") ? 2 : filter.contains("*.jpg") ? 3 : filter.contains("*.bmp") ? 4 : 1;
    return TSaveChoice{chosen.toStdString(), index};
  };
  PrintDialog1 = [this] { return drawing::ChoosePrinter(this); };
  RunPrintSettings = [](TPlotPrintDlgForm& dlg) { return dlg.exec() == QDialog::Accepted; };
  RunPrePrint = [](TPrePrintDlgForm& dlg) { return dlg.exec() == QDialog::Accepted; };
  RunLabelDialog = [](TPlotLabelDLGForm& dlg) { return dlg.exec() == QDialog::Accepted; };
  RunPlanCoordDialog = [](TNewPlanCoordDlgForm& dlg) {
    dlg.exec();
    return dlg.DlgOk;
  };

  connect(ToolButton2, &QAction::triggered, this, [this] { Told([this] { ZoomIn(); }); });
  connect(ToolButton3, &QAction::triggered, this, [this] { Told([this] { ZoomOut(); }); });
  connect(ToolButton8, &QAction::triggered, this, [this] { ToggleTextMode(); });
  connect(ToolButton9, &QAction::triggered, this, [this] { ShowTextLabels(); });
  // Print is connected without Told because it catches standard exceptions itself and shows its
  // own message.
  connect(ToolButton4, &QAction::triggered, this, [this] { Print(); });
  connect(ToolButton1, &QAction::triggered, this, [this] { Told([this] { Save(); }); });
  connect(ToolButton7, &QAction::triggered, this, [this] { Told([this] { ChangeBounds(); }); });
}

TPlotsForm::~TPlotsForm() {
  // Covers destruction without a close event. After a normal close ParentWorld is already null and
  // this does nothing, so the world is not left with a pointer to a dead window.
  LeaveWorld();
}

void TPlotsForm::JoinWorld(TWorld* world) {
  // Joining the same world again must not register the window a second time. Another world first
  // releases the old one, and null just leaves.
  if (world == ParentWorld) return;
  LeaveWorld();
  ParentWorld = world;
  if (ParentWorld != nullptr) ParentWorld->AddMirror(this);
  if (ISceneShell* shell = SceneShell()) shell->FillWndComboBox();
}

void TPlotsForm::LeaveWorld() {
  if (ParentWorld == nullptr) return;
  ParentWorld->RemoveMirror(this);
  // Cleared before the shell refills its list of windows, and it makes a second call harmless.
  ParentWorld = nullptr;
  if (ISceneShell* shell = SceneShell()) shell->FillWndComboBox();
}

void TPlotsForm::closeEvent(QCloseEvent* event) {
  Told([this] { LeaveWorld(); });
  QMainWindow::closeEvent(event);
}

void TPlotsForm::ObjectDeleted(const TWorldBasis* obj) noexcept {
  if (obj == nullptr) return;
  // The function is noexcept, so an exception that got out would end the program; standard ones
  // are turned into a message here.
  try {
    // The record's room, window and facades must not be followed once they are gone.
    const TFreedObjects freed({obj});
    if (!RefersToFreed(Plot.GapRay, freed)) return;
    // The record is emptied at once, as the window stays open until the queued close runs and its
    // pointers would otherwise lead to freed objects.
    Plot.GapRay = TGapRays{};
    LeaveWorld();
    // Queued because this runs inside the world's deletion notice; the window closes once control
    // is back in the event loop.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
  } catch (const std::exception& error) {
    platform::ShowMessage(std::string("Ошибка: ") + error.what());
  }
}

void TPlotsForm::Prepare(const TGapRays& fGR) {
  // The drawing is sized to the visible width but to no less than 100 pixels, so a viewport 40
  // wide still gives 100.
  Plot.Prepare(fGR, std::max(100, ScrollBox1->viewport()->width()));
  DrawAll();
}

void TPlotsForm::SetImagesSize(int MaxWidth) {
  Plot.SetImagesSize(MaxWidth);
}

void TPlotsForm::DrawAll() {
  // Starts from empty pictures, so nothing of the previous drawing remains in the recordings.
  HzMf = QPicture();
  VertMf = QPicture();
  {
    // The block ends both painters before the pictures are played below; a recording is complete
    // only when its painter has finished.
    QPainter plan(&HzMf);
    QPainter section(&VertMf);
    PainterPlotCanvas planCanvas(plan);
    PainterPlotCanvas sectionCanvas(section);
    Plot.DrawAll(planCanvas, sectionCanvas);
  }
  const int width = Plot.PlanWidth();
  // Set explicitly so that the picture's extent is the full drawing area and not just the box
  // around what was painted.
  HzMf.setBoundingRect(QRect(0, 0, width, Plot.HzHeight));
  VertMf.setBoundingRect(QRect(0, 0, width, Plot.VertHeight));
  AllMf = QPicture();
  {
    QPainter all(&AllMf);
    all.drawPicture(0, 0, HzMf);
    // The section is shifted down by the plan's height: with HzHeight 400, its y 10 becomes y 410
    // in the joined picture.
    all.drawPicture(0, Plot.HzHeight, VertMf);
  }
  AllMf.setBoundingRect(QRect(0, 0, width, Plot.PictureHeight()));
  QImage image(width, Plot.PictureHeight(), QImage::Format_RGB32);
  // A new QImage holds uninitialised pixels, so the background must be filled before the picture
  // is played on it.
  image.fill(Qt::white);
  {
    QPainter p(&image);
    p.drawPicture(0, 0, AllMf);
  }
  Image1->Image = image;
  Image1->resize(image.size());
  Image1->update();
}

void TPlotsForm::Redraw() {
  // Passes the current width back through SetImagesSize, so the sizes are set again for changed
  // bounds before drawing.
  SetImagesSize(Plot.GlobalMaxWidth);
  DrawAll();
}

void TPlotsForm::ZoomIn() {
  // The zoom step starts from the width of the image on screen, so repeated zooming builds on the
  // last result.
  SetImagesSize(TRayPlot::ZoomInWidth(Image1->Image.width()));
  DrawAll();
}

void TPlotsForm::ZoomOut() {
  SetImagesSize(TRayPlot::ZoomOutWidth(Image1->Image.width()));
  DrawAll();
}

void TPlotsForm::ChangeBounds() {
  TNewPlanCoordDlgForm& dlg = *PlanCoordDlg;
  const auto text = [](double v) { return Qt8(FormatFloat("0.00", v)); };
  // Elements 0 and 3 of the box are the least and greatest x, 1 and 4 those of y. Elements 2 and 5
  // are left alone, so the dialog does not change the height range.
  dlg.XminEdit->setText(text(Plot.PlotBBox[0]));
  dlg.XmaxEdit->setText(text(Plot.PlotBBox[3]));
  dlg.YminEdit->setText(text(Plot.PlotBBox[1]));
  dlg.YmaxEdit->setText(text(Plot.PlotBBox[4]));
  if (RunPlanCoordDialog(dlg)) {
    Plot.PlotBBox[0] = dlg.dlgXmin;
    Plot.PlotBBox[3] = dlg.dlgXmax;
    Plot.PlotBBox[1] = dlg.dlgYmin;
    Plot.PlotBBox[4] = dlg.dlgYmax;
  }
  Redraw();
}

void TPlotsForm::ToggleTextMode() {
  TextMode = !TextMode;
  Image1->setCursor(TextMode ? Qt::IBeamCursor : Qt::ArrowCursor);
  // The caption names what the next click will do, not the present mode.
  ToolButton8->setText(QString::fromUtf8(TextMode ? "Выкл. ввод текста" : "Вкл. ввод текста"));
}

void TPlotsForm::ShowTextLabels() {
  // The labels window gets the address of Plot's own list and is shown without blocking, so both
  // windows work on the same labels.
  TextLabels->SetLabels(&Plot.LabelsList, this);
  TextLabels->show();
  TextLabels->raise();
}

bool TPlotsForm::EditLabel(TPlotText* label) {
  // Null is accepted so that callers can pass the result of a label search directly; a miss opens
  // no dialog.
  if (label == nullptr) return false;
  LabelDlg->SetLabelVals(label);
  if (!RunLabelDialog(*LabelDlg)) return false;
  Redraw();
  return true;
}

void TPlotsForm::ImageMouseDown(const QPoint& at) {
  CurLabel = Plot.LabelUnder(at.x(), at.y());
  MouseDownPnt = at;
}

void TPlotsForm::ImageMouseMove(const QPoint& at, bool leftHeld) {
  MouseMovePnt = at;
  // In text mode a move just records the position: the text cursor stays, and labels and the view
  // are not dragged.
  if (TextMode) return;
  Image1->setCursor(Plot.LabelUnder(at.x(), at.y()) != nullptr ? Qt::PointingHandCursor : Qt::ArrowCursor);
  PosLabels[0]->setText(QString::fromUtf8("x = ") + QString::number(at.x()));
  PosLabels[1]->setText(QString::fromUtf8("y = ") + QString::number(at.y()));
  PosLabels[2]->setText(Qt8(FormatFloat("0.###", Plot.RX(at.x()))));
  // The same pixel row is read both as a plan y and as a section z, whichever drawing the pointer
  // is over.
  PosLabels[3]->setText(Qt8(FormatFloat("0.###", Plot.RY(at.y()))));
  PosLabels[4]->setText(Qt8(FormatFloat("0.###", Plot.RZ(at.y()))));
  if (!leftHeld) return;
  const QPoint shift = at - MouseDownPnt;
  if (CurLabel != nullptr) {
    // The label gets the step since the last handled position, not the whole drag: x going 100,
    // 104, 109 moves it by 4 and then 5.
    Plot.MoveLabel(*CurLabel, shift.x(), shift.y());
    Redraw();
  } else {
    ScrollBox1->horizontalScrollBar()->setValue(ScrollBox1->horizontalScrollBar()->value() - shift.x());
    ScrollBox1->verticalScrollBar()->setValue(ScrollBox1->verticalScrollBar()->value() - shift.y());
  }
  MouseDownPnt = at;
}

void TPlotsForm::ImageMouseUp(const QPoint& at) {
  // Ends a drag, so the next one needs a press on a label again.
  CurLabel = nullptr;
  if (!TextMode) return;
  EditLabel(Plot.AddLabelAt(at.x(), at.y()));
}

void TPlotsForm::ImageDblClick() {
  // The first click's release cleared CurLabel, and Qt sends the second press as a double click
  // without a new press event, so the label is looked up again at the stored point.
  CurLabel = Plot.LabelUnder(MouseDownPnt.x(), MouseDownPnt.y());
  EditLabel(CurLabel);
}

// ---- Saving --------------------------------------------------------------------------------------

void TPlotsForm::SaveVector(const std::string& name, const std::string& ext) {
  const TRayPlot::TSaveNames names = TRayPlot::VectorSaveNames(name, ext);
  const TgpVectorType type = ext == ".svg" ? TgpVectorType::gpvSVG : TgpVectorType::gpvPDF;
  const int dpi = type == TgpVectorType::gpvSVG ? kSvgDpi : kPictureDpi;
  // A failed write throws out of SaveVector: files written before it stay, and those after it are
  // not attempted.
  const auto write = [&](const std::string& file, const QPicture& picture, int height) {
    QByteArray bytes;
    std::string error;
    // WriteSaved takes bytes by reference, and its body runs after the encoder has filled them,
    // whatever the order in which the arguments are evaluated.
    WriteSaved(file, drawing::WriteVectorPicture(type, picture, Plot.PlanWidth(), height, dpi, bytes, error), bytes);
  };
  write(names.All, AllMf, Plot.PictureHeight());
  write(names.Plan, HzMf, Plot.HzHeight);
  write(names.Section, VertMf, Plot.VertHeight);
}

void TPlotsForm::Save() {
  const std::optional<TSaveChoice> choice = SaveDialog1();
  if (!choice) return;
  static const char* const kExtensions[] = {".svg", ".pdf", ".jpg", ".bmp"};
  // Turns the filter number from 1 into an index from 0 and keeps it inside the table: 3 gives
  // index 2, .jpg, and 9 is cut to 4, .bmp.
  const int index = std::clamp(choice->filterIndex, 1, 4) - 1;
  const std::string ext = kExtensions[index];
  if (index < 2) {
    SaveVector(choice->name, ext);
    return;
  }
  const std::string file = TRayPlot::WithExtension(choice->name, ext);
  QByteArray bytes;
  std::string error;
  const TgpFileType type = index == 2 ? TgpFileType::gpfJPEG : TgpFileType::gpfBMP;
  // Raster files take the screen image as it is, so their pixel size follows the current zoom.
  WriteSaved(file, drawing::EncodeRasterImage(Image1->Image, type, kPictureDpi, bytes, error), bytes);
}

// ---- Printing ------------------------------------------------------------------------------------

void TPlotsForm::Print() {
  try {
    // A cancelled dialog gives a null printer, and then nothing is printed and nothing is told.
    const std::shared_ptr<drawing::IPrinterSink> printer = PrintDialog1();
    if (printer != nullptr) PrintOn(*printer);
  } catch (const std::exception&) {
    platform::ShowMessage(drawing::kPrintFailed);
  }
}

void TPlotsForm::PrintOn(drawing::IPrinterSink& printer) {
  const drawing::TPrintableArea area = drawing::PrintableAreaOf(printer);
  if (!area.Readable()) {
    platform::ShowMessage(drawing::kPrinterUnreadable);
    return;
  }
  const int pageW = area.Width;
  const int pageH = area.Height;
  // The page's own millimetres at the printer's resolution: the metric scale needs more than
  // whole ones.
  const double pageWmm = pageW * kMillimetresPerInch / area.Dpi;
  // Example: 4960 pixels at 600 dpi are 4960 * 25.4 / 600 = 209.97 mm, shown later as 210 but used
  // unrounded for the scale.
  const double pageHmm = pageH * kMillimetresPerInch / area.Dpi;
  TPlotPrintDlgForm settings(this);
  if (!RunPrintSettings(settings)) return;
  const TPrintScaling mode = settings.Scaling();
  drawing::TPageTiles cover;
  if (mode == TPrintScaling::FitOnePage) {
    // The whole drawing is resized to fit the page, so cover keeps its default value and the page
    // count is not asked about.
    SetImagesSize(Plot.FitWidth(pageW, pageH));
    DrawAll();
  } else {
    if (mode == TPrintScaling::MetricScale) {
      const std::optional<double> scale = drawing::ReadPrintScale(settings.ScaleText());
      if (!scale) {
        platform::ShowMessage(drawing::kBadPrintScale);
        return;
      }
      // The first argument is printer pixels per millimetre, about 23.6 at 600 dpi. An unreadable
      // scale has returned above, before the drawing is resized.
      SetImagesSize(Plot.MetricWidth(pageW / pageWmm, *scale));
      DrawAll();
    }
    // Computed after a possible resizing, because the number of pages depends on the final picture
    // size. In the remaining mode the drawing keeps its present size.
    cover = drawing::TilesToCover(Plot.PlanWidth(), Plot.PictureHeight(), pageW, pageH);
    TPrePrintDlgForm confirm(this);
    confirm.SetPrintout(static_cast<int>(std::lround(pageWmm)), static_cast<int>(std::lround(pageHmm)), cover.Pages());
    if (!RunPrePrint(confirm)) return;
  }
  drawing::PrintPageTiles(printer, cover.Tiles(Plot.PlanWidth(), Plot.PictureHeight(), pageW, pageH),
                          [&](const drawing::TPageTile& tile) {
                            // Each page plays the whole picture, shifted so that the tile's corner
                            // falls on the page origin: a tile at X 2000 is drawn from -2000.
                            printer.PaintOnPage(
                                [&](QPainter& painter) { painter.drawPicture(-tile.Area.X, -tile.Area.Y, AllMf); });
                          });
}
