#pragma once
// The question shown after a new field's grid has been triangulated: what to do with it. Each of
// the three answers can be chosen (calculate it; save it, then calculate it; only save it); the
// first stands chosen.

#include <QDialog>

class QGroupBox;
class QPushButton;
class QRadioButton;

class TPreCalcDlgForm : public QDialog {
  Q_OBJECT

 public:
  explicit TPreCalcDlgForm(QWidget* parent = nullptr);

  // The selected item of RadioGroup1 (0 .. 2), -1 when none is selected.
  int ItemIndex() const;

  QGroupBox* RadioGroup1 = nullptr;
  QPushButton* BitBtn1 = nullptr;

 private:
  QRadioButton* items_[3] = {};
};
