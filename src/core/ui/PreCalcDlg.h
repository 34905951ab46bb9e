#pragma once
// The question shown after a field draped over the relief has been triangulated: what to do with
// the new grid. Only the first answer ("calculate the field") is offered for now; the other two
// stand in the list, disabled, as the choices the dialog is meant for.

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
  // Keeps the first item the answer: the group is disabled.
  void FormCreate();

  QRadioButton* items_[3] = {};
};
