#pragma once
// The balcony dialog ("Создание балкона"): the thickness of the balcony's base and how its height
// is chosen, read by the balcony tool after OK (Edit1 and RadioGroup1's checked item).

#include <QDialog>

class QButtonGroup;
class QLineEdit;

class TAddBalconDlgForm : public QDialog {
  Q_OBJECT

 public:
  explicit TAddBalconDlgForm(QWidget* parent = nullptr);

  QLineEdit* Edit1 = nullptr;
  // "Подбор высоты балкона": the five choices by index.
  QButtonGroup* RadioGroup1 = nullptr;
  int ItemIndex() const;
};
