#pragma once
// The risk window of a calculation point: the threshold risks (eight direct models in a value
// list, with the chosen model's name, formula and inputs) and the aggregated risk (four recursive
// models over a number of steps, as a table and a chart). The calculation-point dialog embeds it
// and calls CalcRecurseRisks and CalcOtherRisks whenever the point's levels change. The window
// keeps its own models; nothing of it is stored.

#include <QWidget>

#include <vector>

#include "factors/MicRiskCalc.h"
#include "views/dialogs/PointRiskPage.h"

class QChartView;
class QComboBox;
class QGroupBox;
class QLabel;
class QSpinBox;
class QTabWidget;
class QAbstractItemModel;
class QTableView;
class QTableWidget;
class QValueAxis;
class TRecurseTableModel;
class TMicrofObj;

// Puts the text of all cells of the grid on the clipboard: the cells of a row joined by tabs,
// every row ended by CR LF.
void GridToClipboard(const QAbstractItemModel& grid);

// Makes the risk window the page "Риски" of the calculation point dialog; the program does it at
// start-up.
void InstallMicRiskPage();

class TMicRiskForm : public QWidget, public IPointRiskPage {
  Q_OBJECT

 public:
  explicit TMicRiskForm(QWidget* parent = nullptr);

  // ---- IPointRiskPage ----
  QWidget* PageWidget() override { return this; }
  // Binds the point and reads its levels; nothing without a point.
  void SetRiskMic(TMicrofObj* point) override;
  void ReleaseRiskMic() override { RiskMic = nullptr; }
  void CalcOtherRisks() override;
  void CalcRecurseRisks() override;

  TMicrofObj* RiskMic = nullptr;
  double Lden = 0;
  double Lnight = 0;
  double Lday = 0;
  micrisk::TMicRiskModels Models;
  TCustomRisk* CurModel = nullptr;
  std::vector<std::vector<double>> RecurseResults;

  QTabWidget* PageControl1 = nullptr;
  QWidget* TabSheet1 = nullptr;  // "Агрегированный риск"
  QWidget* TabSheet2 = nullptr;  // "Пороговые риски"
  QComboBox* PeriodTypeComboBox = nullptr;
  QSpinBox* PeriodSpinEdit = nullptr;
  // The aggregated table: its first row and column are the header ("t" and the aliases, the
  // step numbers); the cells are made as they are shown, so that hundreds of thousands of steps
  // cost no more than the results.
  QTableView* RecurseStringGrid = nullptr;
  QChartView* RecurseChart = nullptr;
  QTableWidget* ModelsValueList = nullptr;
  QLabel* ModelNameLabel = nullptr;
  QLabel* ModelFormulaLabel = nullptr;
  QTableWidget* ModelPropsEditor = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* MakeAggregatedPage();
  QWidget* MakeThresholdPage();
  void RefreshLden();
  void FillModelsValueList();
  void FillRecurseGrid();
  void FillRecurseChart();
  void ShowModel(TCustomRisk* model);
  void ModelsValueListClick(int row);
  void ModelPropsEditorValidate(int row);
  // Runs a step of the window; an error is told, and what was filled before it stays.
  template <typename Step>
  void Reported(Step step);

  bool fillingProps_ = false;
  QValueAxis* stepsAxis_ = nullptr;
  QValueAxis* risksAxis_ = nullptr;
  TRecurseTableModel* recurseTable_ = nullptr;
};
