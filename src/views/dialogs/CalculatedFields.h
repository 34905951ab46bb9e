#pragma once
// The modal dialog "Вычисляемые ряды": a new value series of the active field from one or two of
// its series (CalculatedFieldsOps.h), a copy, or the deletion of a calculated series. One dialog
// for the run; the operation and the multipliers keep their last state between showings.

#include <QDialog>

#include "views/dialogs/CalculatedFieldsOps.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TCalculatedFieldsForm : public QDialog {
  Q_OBJECT

 public:
  explicit TCalculatedFieldsForm(QWidget* parent = nullptr);

  // The field to work on (and its world, marked changed by an operation): both series lists are
  // filled with its series, nothing chosen.
  void SetDelone(TDelone* fdl, TWorld* world);
  // "Выполнить": runs the operation and closes with OK whatever happened.
  void Execute();
  TSeriesOperation Operation() const;

  QLabel* Label6 = nullptr;
  QLineEdit* NewFieldNameEdit = nullptr;
  QComboBox* F1Box = nullptr;
  QLineEdit* F1Mn = nullptr;
  QComboBox* F2Box = nullptr;
  QLineEdit* F2Mn = nullptr;
  QComboBox* OperBox = nullptr;
  QLineEdit* ResMn = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QPushButton* BitBtn2 = nullptr;

 protected:
  void done(int result) override;

 private:
  TDelone* dl_ = nullptr;
  TWorld* world_ = nullptr;
};
