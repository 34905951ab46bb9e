#include "app/main.h"

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle(QString::fromUtf8(kProgramCaption));
  resize(1280, 800);
}
