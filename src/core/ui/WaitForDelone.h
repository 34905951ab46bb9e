#pragma once
// The notice shown, without waiting for the user, while the grid of a field draped over the
// relief is triangulated.

#include <QDialog>

class QLabel;

class TWaitForDeloneForm : public QDialog {
  Q_OBJECT

 public:
  explicit TWaitForDeloneForm(QWidget* parent = nullptr);

  QLabel* Label1 = nullptr;
};
