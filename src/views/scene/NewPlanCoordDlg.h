#pragma once
// The plan bounds dialog ("Свойства плана"): four edits for the plan's minimum and maximum x and
// y in metres. OK reads them in the order Хмин., Хмакс., Yмакс., Yмин.; the first text that is
// no number is named in a message and selected, and the dialog stays open with the values read
// before it kept. Callers read DlgOk, not the dialog's result. Each showing starts with the
// keyboard in Хмин., its text selected.

#include <QDialog>

class QLineEdit;
class QPushButton;

class TNewPlanCoordDlgForm : public QDialog {
  Q_OBJECT

 public:
  explicit TNewPlanCoordDlgForm(QWidget* parent = nullptr);

  double dlgXmin = 0;
  double dlgXmax = 0;
  double dlgYmin = 0;
  double dlgYmax = 0;
  bool DlgOk = false;

  QLineEdit* XminEdit = nullptr;
  QLineEdit* XmaxEdit = nullptr;
  QLineEdit* YminEdit = nullptr;
  QLineEdit* YmaxEdit = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QPushButton* BitBtn2 = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BitBtn1Click();
};
