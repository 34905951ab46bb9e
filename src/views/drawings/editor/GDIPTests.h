#pragma once
// The drawing-sheet editor "Подготовка печати": one window per sheet, a view of its world. It
// shows the sheet's page in an image the size of its view, the items in a tree with their
// shown/hidden state, and runs the commands of the sheet: reorder, refresh, zoom, add a legend,
// a scale bar or a text at the next release on the page, change fonts and texts, delete.
// The inspector under the tree shows the sheet or the chosen item; its rows reach the window
// through the window's IDrawingEditorHost. Everything but the widgets lives in
// editor::TSheetEditor.

#include <QMainWindow>
#include <QImage>
#include <QPolygon>
#include <QStyle>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "views/drawings/editor/SheetEditor.h"
#include "views/drawings/palette/ColorShemeEditing.h"
#include "views/kit/ListedWindow.h"
#include "views/kit/WorldNotifications.h"

class QAction;
class TProxyProperties;
class ValueListEditor;
class TImgParamsForm;
class TPlotPrintDlgForm;
class TPrintPreviewForm;
namespace drawing {
class IPrinterSink;
}
class QLabel;
class QScrollArea;
class QTreeWidget;
class QTreeWidgetItem;
class QToolBar;
class TGDIPTestsForm;

// The page as the window shows it: the sheet's view-port image, refreshed by the window.
class TSheetImage : public QWidget {
  Q_OBJECT

 public:
  explicit TSheetImage(TGDIPTestsForm& form);
  QImage Image;
  // The drag outlines over the image: a legend's or scale bar's rectangle, a text's outline.
  QRect SelectionRect;
  QPolygon SelectionPoints;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  TGDIPTestsForm& form_;
};

class TGDIPTestsForm : public QMainWindow, public TListedWindow, public palette::IColorShemeUser {
  Q_OBJECT

 public:
  explicit TGDIPTestsForm(QWidget* parent = nullptr);
  ~TGDIPTestsForm() override;

  // The five openings; each replaces the sheet the window has. The caller shows the window.
  void InitPlot(TWorld& fWorld, const TXYZ& pMin, const TXYZ& pMax);
  void InitPlot(TWorld& fWorld, TDelone* Delone, bool NeedZero);
  void InitPlot(TWorld& fWorld, const TGapRays& fGapRay, bool isPlan);
  void InitPlot(TWorld& fWorld, TMeanSolarDiagramm& fSolarDiagramm);
  void InitPlot(TWorld& fWorld, TMicrofsGroup& fMicrofsGroup);

  editor::TSheetEditor Editor;

  QToolBar* ToolBar1 = nullptr;
  QAction* UpItem = nullptr;
  QAction* DownItem = nullptr;
  QAction* Refresh = nullptr;
  QAction* ZoomIn = nullptr;
  QAction* ZoomOut = nullptr;
  QAction* Zoom100 = nullptr;
  QAction* AddLegend = nullptr;
  QAction* AddScale = nullptr;
  QAction* AddText = nullptr;
  // A callout: an arrow at the point clicked and a text beside it.
  QAction* AddCallout = nullptr;
  QAction* FileSaveAs1 = nullptr;
  QAction* Print = nullptr;
  QAction* DoPrintScreen = nullptr;
  QAction* OpenNoiseTemplate = nullptr;
  QAction* SaveNoiseTemplate = nullptr;
  QAction* OpenPlaneTemplate = nullptr;
  QAction* SavePlaneTemplate = nullptr;
  QAction* OpenMainSector = nullptr;
  QAction* SaveMainSector = nullptr;
  QAction* OpenStamp = nullptr;
  QAction* SaveStamp = nullptr;
  QAction* RefillGuide = nullptr;
  QAction* SetFont = nullptr;
  QAction* SetTextProps = nullptr;
  // Run by the inspector's rows after an edit.
  QAction* RepaintForm = nullptr;
  QAction* RepaintFormAndReFillGuide = nullptr;
  QTreeWidget* TreeView1 = nullptr;
  // The inspector of the sheet or of the chosen item, and its engine.
  ValueListEditor* ValueListEditor1 = nullptr;
  std::unique_ptr<TProxyProperties> ItemsList;
  QScrollArea* ScrollBox1 = nullptr;
  TSheetImage* Image1 = nullptr;
  // The status panels: the pointer, a spacer and the full page size.
  QLabel* StatusPanel0 = nullptr;
  QLabel* StatusPanel2 = nullptr;

  // The font dialog (a QFontDialog by default) and the text dialog's run (modal by default).
  std::function<std::optional<TFont>(const TFont&)> FontDialog1;
  std::function<bool(TGPDrawingText&)> RunTextDialog;

  // The image export's file choice: the name typed and the filter entry chosen (from 1).
  struct TExportChoice {
    std::string name;
    int filterIndex = 3;
  };
  std::function<std::optional<TExportChoice>()> SaveDialog1;
  // The printer choice: the printer to print on, none when cancelled.
  std::function<std::shared_ptr<drawing::IPrinterSink>()> PrintDialog1;
  // The modal runs of the image size, print settings and preview dialogs (true: OK).
  std::function<bool(TImgParamsForm&)> RunImgParams;
  std::function<bool(TPlotPrintDlgForm&)> RunPrintSettings;
  std::function<bool(TPrintPreviewForm&)> RunPreview;

  void FileSaveAs1Accept();
  void DoPrintScreenExecute();
  void DoPrint();

  // The screen's pixels per inch the page is drawn at.
  static int ScreenDpi();

  void FillGuide();
  // The inspector shows the item (none: the empty sheet), which becomes the selection.
  void ShowProperties(TCustomDrawingItem* item);
  // The inspector shows the sheet's own rows; every item is unselected, the selection stays.
  void ShowSheetProperties();
  void DeleteObj(TCustomDrawingItem* item);
  void DrawToForm();
  void ZoomInScroll();
  void ZoomOutScroll();
  // A release on the page at a widget point: places an armed item.
  void ImageRelease(const QPoint& at, Qt::MouseButton button);
  // The pointer on the page: a move hovers (finding the item under it), drags the item pressed
  // on or pans the view, and shows where it is; a press starts a drag; a release places an armed
  // item, applies a drag or selects the item clicked.
  void ImageMove(const QPoint& at, Qt::MouseButtons buttons);
  void ImagePress(const QPoint& at);
  // A double click on the page: the text of the title block zone under the pointer in the text
  // dialog.
  void ImageDoubleClick();
  // The pointer positions and world points of the last press, move and release.
  QPoint MouseDownPnt, MouseMovePnt, MouseUpPnt, MouseMoveShift, PrevPos;
  TXYZ MDown, MUp, ShiftVal;
  bool Shifting = false;
  // The world point under a widget point of the image.
  TXYZ WorldAt(const QPoint& at) const;
  // The item the tree's selected node holds, none for the root or no node.
  TCustomDrawingItem* TreeItem() const;

  // ---- TMirrorWnd: the world tells a sheet only of deleted objects ----
  void ObjectDeleted(const TWorldBasis* obj) noexcept override;
  void CloseMirror() override {
    windowkit::CloseWithWorld([this] { close(); });
  }

  // ---- palette::IColorShemeUser ----
  void RemapColorShemes(const palette::TPositionMap& map) override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // What the inspector's rows reach of the window (IDrawingEditorHost).
  class TSheetHost;

  QAction* MakeAction(const char* name, const char* caption, const char* hint, QStyle::StandardPixmap icon);
  // A file command of the sheet: asks for the file and runs the operation on the sheet.
  QAction* MakeFileAction(const char* name, const char* caption, const char* hint, bool save, const char* filter,
                          const char* defaultExt, bool (*operation)(TGDIPPlot&, const std::string&),
                          bool refill);
  // The page width an opening draws the sheet at.
  int PageWidth() const;
  void AfterInit(TWorld& world, const std::optional<std::string>& caption);
  void ShowFullSize();
  TXYZ PlaneAt(const QPoint& at) const;
  QPoint ImagePointOfWorld(const TXYZ& p) const;
  QPoint ImagePointOfPlane(const TXYZ& p) const;
  void HoverAt(const TXYZ& Pw, const TXYZ& Pp);
  void DragTo(const TXYZ& Pw);
  void PanTo(const QPoint& at);
  void ApplyRelease();
  void SelectNodeOf(TCustomDrawingItem* item);
  void TreeClick();
  void TreeRelease(const QPoint& at);
  void UpDownTreeItem(bool isUp);
  void Arm(editor::TPlotOperations op, Qt::CursorShape cursor);
  void SetWholeWidthAndDraw(std::optional<int> W, bool draft);
  void SetFontExecute();
  void SetTextPropsExecute();
  void RefreshExecute();
  // Runs a command: a failure is shown, never passed into the event loop.
  void Guarded(const std::function<void()>& command);

  std::unique_ptr<TSheetHost> host_;
};
