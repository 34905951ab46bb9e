#pragma once
// The window "Расчётные точки": the calculation points of a project (or of one point group with
// its subgroups) in one table of day and night levels, limits, exceedances and barrier
// insulation, with recalculation and a stop button, and the table sent to a spreadsheet. One
// window for the run, shown modeless.

#include <QWidget>
#include <functional>
#include <vector>

#include "views/dialogs/AllMicrofsTable.h"
#include "views/kit/KeptWindows.h"

class QCheckBox;
class QProgressBar;
class QTableWidget;
class QToolButton;
class TWorld;

class TAllMicrofsForm : public QWidget, public IWorldClosedListener {
  Q_OBJECT

 public:
  explicit TAllMicrofsForm(QWidget* parent = nullptr);

  // Binds the window to the world and the start group (none: the whole tree), lists and fills,
  // and recalculates at once when the world's commander calculates automatically.
  void SetWorld(TWorld* fWorld, TMicrofsGroup* initialGroup);
  // The world is closing: the window lets go of its groups and points.
  void ReleaseWorld(const TWorld* world);
  void WorldClosed(const TWorld* world) override { ReleaseWorld(world); }
  void FillTheMicrofs();
  void FillGrid();
  void RecalcTheMicrofs();
  // Writes the table into a new workbook and opens it.
  void SendGridToExcel();

  TAllMicrofsOptions Options() const;
  const std::vector<TMicrofsListEntry>& TheMicrofsAndGroups() const { return list_; }
  const std::vector<TAllMicrofsRow>& Rows() const { return rows_; }
  bool BreakCalc = false;
  // Opens the properties dialog of a point chosen by a double click (the main window's command).
  std::function<void(TMicrofObj*)> OpenMicrof;
  // Runs after each point of a recalculation, before the stop is read (a test presses
  // "Остановить расчёт" here).
  std::function<void()> AfterEachPoint;

  QTableWidget* DayGrid = nullptr;
  QCheckBox* NeedDay = nullptr;
  QCheckBox* NeedNigth = nullptr;
  QCheckBox* NeedPDK = nullptr;
  QCheckBox* NeedPrev = nullptr;
  QCheckBox* NeedIsolation = nullptr;
  QCheckBox* TerrCheckBox = nullptr;
  QCheckBox* FlatCheckBox = nullptr;
  QToolButton* SpeedButton1 = nullptr;
  QToolButton* SpeedButton2 = nullptr;
  QToolButton* SpeedButton3 = nullptr;
  QToolButton* SpeedButton4 = nullptr;
  QProgressBar* ProgressBar1 = nullptr;

 private:
  void OptionClicked();
  void RowDoubleClicked(int row);
  // Drops the listed groups and points the world no longer has.
  void PruneGone();

  TWorld* CurWorld = nullptr;
  TMicrofsGroup* FirstGroup = nullptr;
  std::vector<TMicrofsListEntry> list_;
  std::vector<TAllMicrofsRow> rows_;
};
