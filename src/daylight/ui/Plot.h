#pragma once
// The drawings window "Чертежи" of one window's daylight rays: the plan above the section, drawn
// by TRayPlot on recorded pictures (QPicture) that are played onto the screen image, SVG and PDF
// files, JPEG and BMP images and the printer, through the same file writers, printer sink, page
// printing and print dialogs as the drawing sheets. The user zooms, changes the drawn bounds,
// moves, adds and edits labels, saves and prints at a chosen scale. The window is one of its world's
// views; it leaves them when it closes and closes when an object its record refers to goes.

#include <QMainWindow>
#include <QPicture>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "daylight/RayDrawing.h"
#include "views/kit/ListedWindow.h"
#include "views/kit/WorldNotifications.h"

class QAction;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QScrollArea;
class TNewPlanCoordDlgForm;
class TPlotLabelDLGForm;
class TPlotPrintDlgForm;
class TPrePrintDlgForm;
class TPlotsForm;
class TTextLabelsForm;
class TWorld;

namespace drawing {
class IPrinterSink;
}

// The picture on screen; the mouse goes to the drawings window.
class TPlotImage : public QWidget {
 public:
  explicit TPlotImage(TPlotsForm& form);
  QImage Image;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  TPlotsForm& form_;
};

class TPlotsForm : public QMainWindow, public TListedWindow {
  Q_OBJECT

 public:
  explicit TPlotsForm(QWidget* parent = nullptr);
  ~TPlotsForm() override;

  // Joins the world's views.
  void JoinWorld(TWorld* world);
  void Prepare(const TGapRays& fGR);
  void SetImagesSize(int MaxWidth);
  // Records both drawings again and shows the joined picture.
  void DrawAll();
  // Redraws at the current width (after a label edit, a move or new bounds).
  void Redraw();
  void Print();
  void Save();
  void ZoomIn();
  void ZoomOut();
  void ChangeBounds();
  void ToggleTextMode();
  void ShowTextLabels();
  // The label dialog on the label; true and redrawn after OK.
  bool EditLabel(TPlotText* label);

  // The mouse on the picture, in its pixels.
  void ImageMouseDown(const QPoint& at);
  void ImageMouseMove(const QPoint& at, bool leftHeld);
  void ImageMouseUp(const QPoint& at);
  void ImageDblClick();

  TRayPlot Plot;
  QPicture HzMf;
  QPicture VertMf;
  QPicture AllMf;
  TWorld* ParentWorld = nullptr;
  TPlotText* CurLabel = nullptr;
  QPoint MouseDownPnt;
  QPoint MouseMovePnt;
  bool TextMode = false;

  QAction* ToolButton1 = nullptr;  // "Сохранить"
  QAction* ToolButton2 = nullptr;  // "Увеличить"
  QAction* ToolButton3 = nullptr;  // "Уменьшить"
  QAction* ToolButton4 = nullptr;  // "Печать"
  QAction* ToolButton7 = nullptr;  // "Границы"
  QAction* ToolButton8 = nullptr;  // "Вкл. ввод текста"
  QAction* ToolButton9 = nullptr;  // "Текстовые метки"
  QScrollArea* ScrollBox1 = nullptr;
  TPlotImage* Image1 = nullptr;
  // The pointer: "x = ", "y = " and its plane x, y and z.
  std::array<QLabel*, 5> PosLabels{};
  TPlotLabelDLGForm* LabelDlg = nullptr;
  TTextLabelsForm* TextLabels = nullptr;
  TNewPlanCoordDlgForm* PlanCoordDlg = nullptr;

  // The dialogs, modal by default; tests answer them.
  struct TSaveChoice {
    std::string name;
    // 1 SVG, 2 PDF, 3 JPEG, 4 BMP.
    int filterIndex = 1;
  };
  std::function<std::optional<TSaveChoice>()> SaveDialog1;
  // The printer chosen, none when the print dialog is cancelled.
  std::function<std::shared_ptr<drawing::IPrinterSink>()> PrintDialog1;
  // The print settings, fresh at every print, and the question "Вывод на принтер" with the paper
  // size and the page count.
  std::function<bool(TPlotPrintDlgForm&)> RunPrintSettings;
  std::function<bool(TPrePrintDlgForm&)> RunPrePrint;
  std::function<bool(TPlotLabelDLGForm&)> RunLabelDialog;
  std::function<bool(TNewPlanCoordDlgForm&)> RunPlanCoordDialog;

  // ---- TMirrorWnd: the world's notifications go to 3D views only ----
  void ObjectDeleted(const TWorldBasis* obj) noexcept override;
  void CloseMirror() override {
    windowkit::CloseWithWorld([this] { close(); });
  }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void LeaveWorld();
  void PrintOn(drawing::IPrinterSink& printer);
  void SaveVector(const std::string& name, const std::string& ext);
};
