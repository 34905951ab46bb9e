#pragma once
// The room daylight window "КЕО помещения": the room's floor, ceiling, walls and openings as a
// tree, the daylight sheet of the object chosen there, and the sectors grid of the room's window
// rays (TKEOSectorsGrid) with a plan and a section button per window and tick boxes that put
// sectors into the world's ray selection for the 3D views. "Обновить расчёт" and every accepted
// sheet edit recalculate the room. The window closes when its room is deleted.

#include <QWidget>

#include "daylight/KEOViewRows.h"
#include "views/inspector/WindowSheets.h"
#include "views/kit/ProxyProperties.h"
#include "world/PurgeListener.h"

class QGroupBox;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;
class ValueListEditor;
class TGDIPTestsForm;
class TRoom;
class TWorld;
class TWorldBasis;

// The main window's command "Расчёт КЕО": a new window, shown, on the world's last selected room;
// none without one.
class TKEOViewForm;
TKEOViewForm* OpenKeoView(TWorld* world, QWidget* parent);

class TKEOViewForm : public QWidget, public windowsheets::IKEOViewHost, public IPurgeListener {
  Q_OBJECT

 public:
  explicit TKEOViewForm(QWidget* parent = nullptr);
  ~TKEOViewForm() override;

  // Shows the room: calculated afresh, its tree and sheet, the caption with storey and building.
  void SetRoom(TRoom* fRoom);
  // The room's daylight rays at its calculation-point height, then the grid.
  void RecalcAndRefresh() override;
  void FillSectorsGrid();
  void FillGuide();
  // The sheet of an object of the tree; the group's caption names its kind.
  void ShowProperties(TWorldBasis* Obj);
  void ClearSelectedRays();
  // Opens the drawing-sheet sketch of the button's window: a plan or a section.
  TGDIPTestsForm* GridBtnClick(const TGridButton& btn);

  TRoom* TheRoom = nullptr;
  TProxyProperties ItemsList;
  TKEOSectorsGrid Grid;
  // The cell under the mouse at its last move; a release acts on it.
  int MouseCol = -1;
  int MouseRow = -1;

  QTreeWidget* TreeView1 = nullptr;
  QGroupBox* PropsGroup = nullptr;
  ValueListEditor* ValueListEditor1 = nullptr;
  QPushButton* SpeedButton1 = nullptr;  // "Вывести отчёт в MS Excel"
  QPushButton* BitBtn1 = nullptr;       // "Обновить расчёт"
  QTabWidget* PageControl1 = nullptr;
  QTableWidget* SectorsGrid = nullptr;

  // ---- IPurgeListener ----
  void ObjectsPurged(const TFreedObjects& freed) override;
  void WorldClosing(const TWorld& world) override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowGrid();
  void SpanLongNames();
  void TreeView1Click(QTreeWidgetItem* item);
  void SectorsGridMouseMove(const QPoint& at);
  void SectorsGridMouseUp();
  void SpeedButton1Click();
  void Listen(TWorld* world);

  TWorld* listened_ = nullptr;
};
