#pragma once
// The body geometry window ("Геометрия объекта"): a tool window that stays on top and shows the
// vertices and edges of one body in editable grids. The person selects them in step with the 3D
// views (Ctrl adds to the selection), types coordinates cell by cell, moves the selected
// vertices or edges by steps with the minus and plus buttons of the step edits, and, on a road
// or screen, ramps a run of cross edges evenly between two heights. On activation the window
// follows the world's last selected body.

#include <QWidget>
#include <array>

#include "core/GeometryTypes.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class TBody;
class TEdge;
class TWorld;

class TBodyGeometryForm : public QWidget {
  Q_OBJECT

 public:
  explicit TBodyGeometryForm(QWidget* parent = nullptr);

  TBody* CurBody = nullptr;
  // Ctrl is held in a grid: a picked cell adds to the world's selection.
  bool VertexMultiselect = false;
  // The pending shift and the step of the step edits, metres.
  TXYZ Shift;
  double Step = 0.1;

  void SetBody(TBody* fBody);
  // Without a body the window closes; with a body that is no longer the world's last selected
  // one it switches to that one, else it refills the grids.
  void FormActivate();
  void FillGrids();
  void FillEdgesGrid();
  void FillFacesGrid();
  static void FindFirstAndLastEdges(const TWorld& world, TEdge*& e1, TEdge*& e2);
  void ShiftVerts();
  void ShiftEdges();
  void InitShifts();
  // "Принять": the ramp between the earliest and the latest selected cross edge.
  void BitBtn1Click();
  // The minus (-1) or plus (+1) button of the step edit with that tag (1-3 edges, 4-6 vertices).
  void StepButtonClick(int tag, int sign);
  // Enter in the step edit with that tag.
  void StepEditEnter(int tag);

  QLabel* NameLabel = nullptr;
  QSpinBox* SpinEdit1 = nullptr;
  QTabWidget* PageControl = nullptr;
  // ButtonedEdit1 .. ButtonedEdit6 by tag - 1.
  std::array<QLineEdit*, 6> ButtonedEdits{};
  QTableWidget* VertsGrid = nullptr;
  QTableWidget* EdgesGrid = nullptr;
  QTableWidget* FacesGrid = nullptr;
  QGroupBox* FilterGroupBox = nullptr;
  QCheckBox* UpCheckBox = nullptr;
  QCheckBox* DownCheckBox = nullptr;
  QCheckBox* LongCheckBox = nullptr;
  QGroupBox* ChangeZGroupBox = nullptr;
  QLineEdit* StartEdgeZEdit = nullptr;
  QLineEdit* StopEdgeZEdit = nullptr;
  QPushButton* BitBtn1 = nullptr;

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* MakeStepEdit(int tag);
  void FillVertsGrid();
  void CellEdited(QTableWidget* grid, int row, int column);
  void CellPicked(QTableWidget* grid, int row, int column);
  void NumberCellClicked(QTableWidget* grid, int row);
  void ShiftBy(int tag, double value);
  void Redraw();
  TWorld* World() const;
  bool filling_ = false;
};
