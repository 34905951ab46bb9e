#pragma once
// The older print layout window "Подготовка печати": a rectangle of a world plan, or one
// calculated field in its own plane, as one page with the user's legends and free texts, a scale
// bar and a grid frame; the items in a tree with their shown/hidden state and an inspector;
// zoom, pan and drag with the mouse; printing fitted to one sheet, at the current size or at a
// metric scale over several sheets; saving as SVG, PDF, JPEG or BMP. The window is a view of its
// world that refreshes itself ("Обновить сцену"); everything but the widgets lives in
// print2d::TPrint2DPlot.
//
// No command of the program opens it yet: a caller makes the window, calls one InitPlot and shows
// it.

#include <QMainWindow>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "views/drawings/palette/ColorShemeEditing.h"
#include "views/drawings/print2d/Print2DPlot.h"
#include "views/drawings/print2d/Print2DSheets.h"
#include "views/kit/ListedWindow.h"
#include "views/kit/WorldNotifications.h"

class QAction;
class QImage;
class QLabel;
class QScrollArea;
class QTreeWidget;
class QTreeWidgetItem;
class TPlotPrintDlgForm;
class TPrePrintDlgForm;
class TProxyProperties;
class ValueListEditor;

namespace drawing {
class IPrinterSink;
class QtCanvas;
}  // namespace drawing

namespace print2d {

inline constexpr const char* kImageTooLarge = "Размер изображения слишком велик! Операция отменена!";
inline constexpr const char* kSaveFailed = "Не удалось сохранить файл!";
inline constexpr const char* kSaveFilter =
    "Векторный рисунок SVG (*.svg)|*.svg|Документ PDF (*.pdf)|*.pdf|Рисунок JPEG (*.jpg)|*.jpg|"
    "Рисунок BMP (*.bmp)|*.bmp";
inline constexpr const char* kCancelAddText = "Отменить";
inline constexpr const char* kAddTextCaption = "Добавить текст";

class TPrint2DForm;

// The page picture as the window shows it, one page pixel per screen pixel.
class TPageImage : public QWidget {
  Q_OBJECT

 public:
  explicit TPageImage(TPrint2DForm& form);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void enterEvent(QEnterEvent* event) override;

 private:
  TPrint2DForm& form_;
};

class TPrint2DForm : public QMainWindow,
                     public TListedWindow,
                     public palette::IColorShemeUser,
                     public IPrint2DHost {
  Q_OBJECT

 public:
  explicit TPrint2DForm(QWidget* parent = nullptr);
  ~TPrint2DForm() override;

  // A world plan of the rectangle, or one field in its own plane. A failure shows the message and
  // closes the window; false then.
  bool InitPlot(TWorld& fWorld, const TXYZ& pMin, const TXYZ& pMax);
  // A field page joins the field's world, when given, to hear of deletions.
  bool InitPlot(TDelone& Delone, TWorld* fWorld = nullptr);

  TPrint2DPlot Plot;

  QAction* ZoomIn = nullptr;
  QAction* ZoomOut = nullptr;
  QAction* Zoom100 = nullptr;
  QAction* SaveToFile = nullptr;
  QAction* DoPrint = nullptr;
  QAction* ShowHideScale = nullptr;
  QAction* ShowHideFrameBorder = nullptr;
  QAction* RefillObjectsAction = nullptr;
  QAction* AddLegend = nullptr;
  QAction* AddText = nullptr;
  QTreeWidget* TreeView1 = nullptr;
  ValueListEditor* ValueListEditor1 = nullptr;
  QScrollArea* ScrollBox1 = nullptr;
  TPageImage* Image1 = nullptr;
  QLabel* StatusText = nullptr;
  std::unique_ptr<TProxyProperties> ItemsList;

  // The dialogs, replaceable in tests: the text dialog on a free text (true: OK), the file choice
  // of "Сохранить" (the name typed and the filter entry chosen, from 1), the printer choice (none
  // when cancelled), and the modal runs of the print settings and the pre-print dialogs.
  struct TSaveChoice {
    std::string name;
    int filterIndex = 1;
  };
  std::function<bool(TPlotText&)> RunTextDialog;
  std::function<std::optional<TSaveChoice>()> SavePictureDialog1;
  std::function<std::shared_ptr<drawing::IPrinterSink>()> PrintDialog1;
  std::function<bool(TPlotPrintDlgForm&)> RunPrintSettings;
  std::function<bool(TPrePrintDlgForm&)> RunPrePrint;

  // ---- Commands ----
  void ZoomInExecute();
  void ZoomOutExecute();
  void Zoom100Execute();
  void RefillObjectsExecute();
  void AddLegendExecute();
  void AddTextExecute();
  void DoPrintExecute();
  void SaveToFileExecute();
  void Print();
  void DeleteObject();

  // ---- Tree and inspector ----
  void FillGuide();
  // Selects the node of the item and shows its sheet; none: the root, expanded, and the page's
  // settings.
  void ExpandGuide(TPlotObject* Obj);
  void ShowProperties(TPlotObject* Obj);

  // ---- The page under the mouse (pixels of Image1) ----
  void ImageMouseDown(const QPoint& at);
  void ImageMouseMove(const QPoint& at, bool leftDown);
  void ImageMouseUp(const QPoint& at);
  void ImageWheel(bool up);
  // The whole page picture as the screen shows it.
  QImage PageImage() const;
  // Draws the page picture onto a painter's canvas at its origin.
  void PaintPage(drawing::Canvas& canvas) const;

  // ---- IPrint2DHost ----
  TPrint2DPlot& Page() override { return Plot; }
  void DrawAll() override;
  IProxyAction* RefillObjects() override;

  // ---- TMirrorWnd: the world tells the window only of deleted objects ----
  void ObjectDeleted(const TWorldBasis* obj) noexcept override;
  void CloseMirror() override {
    windowkit::CloseWithWorld([this] { close(); });
  }

  // ---- palette::IColorShemeUser ----
  void RemapColorShemes(const palette::TPositionMap& map) override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QAction* MakeAction(const char* name, const char* caption, const char* hint);
  void AfterInit(TWorld* world, bool opened);
  void ShowPage();
  void ShowCursor();
  void TreeClick();
  void TreeRelease(const QPoint& at);
  void SavePicture(const std::string& fileName, int filterIndex);
  void PrintAtScale(drawing::IPrinterSink& printer, TPlotPrintDlgForm& settings);
  // Runs a command: a failure is shown, never passed into the event loop.
  void Guarded(const std::function<void()>& command);

  std::unique_ptr<IProxyAction> refillAction_;
  // Texts are measured as the screen draws them.
  std::unique_ptr<QImage> metricsImage_;
  std::unique_ptr<drawing::QtCanvas> metricsCanvas_;
};

}  // namespace print2d
