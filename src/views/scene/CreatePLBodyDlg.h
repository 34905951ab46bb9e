#pragma once
// The line object dialog ("Ввод линейного объекта"): road, screen, closed screen or level line,
// each kind with its page of parameters. OK takes the four numbers; a text that is no number
// takes its default back.

#include <QDialog>

class QButtonGroup;
class QLineEdit;
class QStackedWidget;

class TCreatePLBodyDlgForm : public QDialog {
  Q_OBJECT

 public:
  explicit TCreatePLBodyDlgForm(QWidget* parent = nullptr);

  double RoadWidth = 6;
  double ShieldHeight = 3;
  double ShieldWidth = 0.2;
  double IsolineZ = 0;

  // "Выберите тип объекта": 0 road, 1 screen, 2 closed screen, 3 level line.
  QButtonGroup* RadioGroup1 = nullptr;
  QStackedWidget* PageControl1 = nullptr;
  QLineEdit* RoadWidthEdit = nullptr;
  QLineEdit* ShieldHeightEdit = nullptr;
  QLineEdit* ShieldWidthEdit = nullptr;
  QLineEdit* IsolineZEdit = nullptr;

  // Shows the page of the kind.
  void RadioGroup1Click(int item);
  void OKBtnClick();
};
