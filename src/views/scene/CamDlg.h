#pragma once
// A small camera window ("Camera") with one label; nothing in the program shows it.

#include <QDialog>

class QLabel;

class TCamDlgForm : public QDialog {
  Q_OBJECT

 public:
  explicit TCamDlgForm(QWidget* parent = nullptr);
  QLabel* Label1 = nullptr;
};
