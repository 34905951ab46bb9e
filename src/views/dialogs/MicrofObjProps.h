#pragma once
// The dialog "РТ" of one calculation point: its summed day and night levels with the exceedances,
// the day and night report grids by source, the property page (filled by the point sheet), the
// risk page, and the copy of its properties to other points or groups. It recalculates the point.
// Modeless; one per point at most (the point holds it in VisualEditor); it frees itself on closing.

#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ObjectEditor.h"
#include "views/dialogs/MicrofObjPropsOps.h"
#include "views/dialogs/PointRiskPage.h"
#include "views/inspector/MicrofDialogHost.h"
#include "views/kit/ProxyProperties.h"

class QAction;
class QGroupBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QToolBar;
class ValueListEditor;

class TMicrofObjPropsForm : public QWidget, public platform::IObjectEditor, public IMicrofDialogHost {
  Q_OBJECT

 public:
  explicit TMicrofObjPropsForm(QWidget* parent = nullptr);
  ~TMicrofObjPropsForm() override;

  // Shows the point's dialog: the one it has (brought back), else a new one bound to it.
  static TMicrofObjPropsForm* OpenMicrof(TMicrofObj& mic);

  void SetMicrof(TMicrofObj* fMic);
  TMicrofObj* Microf() const { return Mic; }
  void FillLpHeader();
  // Refreshes the level header and builds the page "Свойства РТ" again.
  void RefreshMicView();
  IProxyAction* RefreshMicViewAction() override { return refreshAction_.get(); }
  void MakeGrids();
  void Recalc();
  void FillMicrofsList();
  void DoCopyOperation();

  // Opens the dialog of a source chosen by a double click on its report row (the main window's
  // source command).
  std::function<void(TSoundObj*)> OpenSoundProps;
  // Writes a spreadsheet report of the point: kind 0 all sources, 1 constant and non-constant
  // sources apart, 2 the result rows only (MicrofReports.h; tests may record instead). Kind 0 of
  // a composite source's point is the protocol of that point, which gives the source its power.
  std::function<void(TMicrofObj&, int kind)> MakeReport;
  // Counts the point calculations this dialog ran (tests).
  int Calculations = 0;

  void CloseEditor() override;
  void TellCloseFailure(const std::string& text) override;
  void BringBack() override;
  // The properties page shows the point's new place and link.
  void RefreshPlacement() override;

  QToolBar* ToolBar = nullptr;
  QAction* RecalcAction = nullptr;
  QAction* AllReportAction = nullptr;
  QAction* PulseNoPulseReportAction = nullptr;
  QAction* SummaryReportAction = nullptr;
  QGroupBox* HeaderGroup = nullptr;
  QTableWidget* HeaderGrid = nullptr;
  QTabWidget* PageControl = nullptr;
  QTableWidget* DayGrid = nullptr;
  // The inspector of the page "Свойства РТ".
  TProxyProperties ItemsList;
  ValueListEditor* ItemsEditor = nullptr;
  QTableWidget* NightGrid = nullptr;
  QWidget* RiskPanel = nullptr;
  // The point's health risks, made with the first point the dialog is given (none while no risk
  // page is installed).
  IPointRiskPage* MicRiskForm = nullptr;
  QRadioButton* CopyOption[3] = {};
  QListWidget* PointsCheckList = nullptr;
  QListWidget* GroupsCheckList = nullptr;
  QPushButton* ApplyCopyButton = nullptr;
  std::vector<TMicrofObj*> OtherMicrofs;
  std::vector<TMicrofsGroup*> OtherGroups;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void CalcPoint();
  void ShowReportRows(QTableWidget* grid, const std::vector<TReportRow>& rows);
  void ReportDoubleClicked(QTableWidget* grid, int row);
  void CopyItemChanged(QListWidget* list, QListWidgetItem* item);
  void Release();

  TMicrofObj* Mic = nullptr;
  std::vector<TReportRow> dayRows_;
  std::vector<TReportRow> nightRows_;
  bool filling_ = false;
  std::unique_ptr<IProxyAction> refreshAction_;
};
