#pragma once
// The shift and rotate dialog ("Сдвиг/поворот"): moves one building body or one scene raster step
// by step from the keyboard, turns it about the vertical axis, and shows where its reference point
// was, where it is now and by how much it moved. A small tool window that stays on top.

#include <QDialog>

#include "core/GeometryTypes.h"

class QLabel;
class QPushButton;
class QTableWidget;
class TMirrorWnd;
class TWorldBasis;

class TShiftDlgForm : public QDialog {
  Q_OBJECT

 public:
  explicit TShiftDlgForm(QWidget* parent = nullptr);

  // The view refreshed after each step; none skips the refresh.
  TMirrorWnd* SenderWnd = nullptr;
  // The body or raster moved; none when the dialog was bound to anything else.
  TWorldBasis* Obj = nullptr;
  // 0 body, 1 raster.
  int ObjTip = 0;
  TXYZ OldP;
  TXYZ NewP;
  TXYZ ShiftVal;
  double Step = 1;
  double AngStep = 1;

  QLabel* Label2 = nullptr;
  QPushButton* SpeedButton5 = nullptr;
  QPushButton* SpeedButton1 = nullptr;
  QTableWidget* StringGrid1 = nullptr;

  // Binds the dialog; without a view it closes (and stays bound), without a body or raster it
  // closes and moves nothing.
  void SetObject(TWorldBasis* fObj, TMirrorWnd* wnd);
  void FillGrid();
  // dir: 0 down, 1 up, 2 south, 4 west, 6 east, 8 north.
  void DoShift(int dir);
  void DoRotate(bool isUp);
  void SetStep();
  void SetAngleStep();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void ShowCaptions();
  // Moves the bound body or raster; false, told, when the body could not be moved.
  bool ShiftObject(const TXYZ& delta);
  void RefreshAfterShift();
  void RefreshAfterRotate();
  // The moved object redrawn in the scene window that sent the dialog.
  void RedrawInScene();
  bool AskStep(const char* title, const char* prompt, double& step);
};
