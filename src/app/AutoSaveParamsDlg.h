#pragma once
// The auto-save settings dialog ("Параметры автосохранения"): the switch and the interval in
// minutes (1 to 180). On activation it shows the settings; its OK hands the chosen values to the
// main window, which keeps them, writes the settings file and sets every world's timer.

#include <QDialog>
#include <functional>

class QCheckBox;
class QSpinBox;
class QPushButton;

class TAutoSaveParamsDlgForm : public QDialog {
  Q_OBJECT

 public:
  // What OK does with the switch and the interval.
  using Apply = std::function<void(bool doAutoSave, int minutes)>;

  explicit TAutoSaveParamsDlgForm(QWidget* parent = nullptr);

  // Shows the values (FormActivate) and runs the dialog; OK applies them.
  int Run(bool doAutoSave, int minutes, const Apply& apply);

  QCheckBox* CheckBox1 = nullptr;
  QSpinBox* SpinEdit1 = nullptr;
  QPushButton* BitBtn1 = nullptr;

 private:
  Apply apply_;
};
