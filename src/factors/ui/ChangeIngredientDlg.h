#pragma once
// The substance choice dialog: one line "code:name" per substance definition of a stack's
// manager; OK takes the chosen definition.

#include <QDialog>

#include "factors/ONDLib.h"

class QComboBox;
class QPushButton;

class TChangeIngredientDlgForm : public QDialog {
  Q_OBJECT

 public:
  explicit TChangeIngredientDlgForm(QWidget* parent = nullptr);

  // Lists the definitions of the source's manager and selects the first; without a source (or
  // a source of no manager) the dialog closes and the result is false.
  bool SetSouce(TPointONDSource* source);

  TPointONDSource* CurSrc = nullptr;
  // The chosen definition, after OK.
  TIngredientDef SelectedIng;

  QComboBox* ComboBox1 = nullptr;
  QPushButton* BitBtn1 = nullptr;  // OK
  QPushButton* BitBtn2 = nullptr;  // Cancel

 private:
  void BitBtn1Click();
};
