#pragma once
// The opening dialog ("Параметры проёма"): sill height, height, width and distance from the wall's
// corner of a window or door, as texts the caller writes before showing it and reads back on OK.

#include <QDialog>

class QLineEdit;

class TWindowDlgForm : public QDialog {
  Q_OBJECT

 public:
  explicit TWindowDlgForm(QWidget* parent = nullptr);

  QLineEdit* ZShiftEdit = nullptr;
  QLineEdit* HeightEdit = nullptr;
  QLineEdit* WidthEdit = nullptr;
  QLineEdit* XShiftEdit = nullptr;

  // The change handler of the four edits: the dialog only holds the texts.
  void ZShiftEditChange() {}
};
