#pragma once
// The calculation-date dialog: one of four fixed days or a month and day of its own, applied to
// one insolation diagram or, through the manager, to all of them, which are then recast.

#include <QDialog>

#include "factors/SelectInsolationDate.h"

class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

class TSelectInsolationDateDlgForm : public QDialog {
  Q_OBJECT

 public:
  explicit TSelectInsolationDateDlgForm(QWidget* parent = nullptr);

  // Bind a diagram or the manager and show its day; without one the message is shown and the
  // dialog closes (false).
  bool SetCurDiagramm(TMeanSolarDiagramm* diag);
  bool SetCurManager(TInsolationManager* manager);
  TMeanSolarDiagramm* CurDiagramm() const { return binding_.CurDiagramm(); }
  TInsolationManager* CurManager() const { return binding_.CurManager(); }

  // What the dialog shows now.
  insolationdate::TDateChoice Choice() const;

  QGroupBox* RadioGroup1 = nullptr;
  QRadioButton* Choices[insolationdate::kChoiceCount] = {};
  QGroupBox* GroupBox1 = nullptr;  // "Ввод произвольной даты"
  QComboBox* ComboBox1 = nullptr;  // the month
  QComboBox* ComboBox2 = nullptr;  // the day of the month
  QPushButton* BitBtn1 = nullptr;  // OK
  QPushButton* BitBtn2 = nullptr;  // Cancel

 private:
  void ShowBoundDay();
  void RadioGroup1Click();
  void ComboBox1Change();
  void FillDays(int month);
  void BitBtn1Click();

  insolationdate::TDateBinding binding_;
};
