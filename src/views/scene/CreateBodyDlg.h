#pragma once
// The body creation dialog ("Создание объекта"): the kind of body (building, slope, cut, level
// surface, forest belt) and its parameters as key and value rows. OK reads the kind's rows into
// the fields and closes only when every number was read.

#include <QDialog>
#include <cstdint>
#include <string>

class QButtonGroup;
class QPushButton;
class QTableWidget;

class TCreateBodyDlgForm : public QDialog {
  Q_OBJECT

 public:
  explicit TCreateBodyDlgForm(QWidget* parent = nullptr);

  // 1 building, 2 slope, 3 cut, 4 level surface, 5 forest belt.
  std::uint8_t tip = 1;
  double Hdown = 0;
  double Hup = 0;
  double Ang = 0;
  std::string BName;

  QButtonGroup* ButtonGroup1 = nullptr;
  QTableWidget* ValueListEditor1 = nullptr;
  QPushButton* BitBtn1 = nullptr;

  // Chooses the kind, checks its button and fills its rows.
  void SetTip(std::uint8_t ftip);
  void BitBtn1Click();
};
