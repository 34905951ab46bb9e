#pragma once
// The zero point dialog ("Нулевая точка"): the caller puts the current zero point into ZeroP and
// shows the dialog; "Принять" takes the three numbers typed, or tells that one is not a number
// and shows the point again; on OK the caller reads the new ZeroP.

#include <QDialog>

#include "core/GeometryTypes.h"

class QLineEdit;
class QPushButton;

class TZeroPointDlgForm : public QDialog {
  Q_OBJECT

 public:
  explicit TZeroPointDlgForm(QWidget* parent = nullptr);

  TXYZ ZeroP;
  QLineEdit* Edit1 = nullptr;
  QLineEdit* Edit2 = nullptr;
  QLineEdit* Edit3 = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QPushButton* BitBtn2 = nullptr;

  // The edits show ZeroP (done whenever the dialog is shown).
  void FormActivate();
  void BitBtn1Click();

 protected:
  void showEvent(QShowEvent* event) override;
};
