#pragma once
// The image-size dialog of the program's picture output ("Размеры изображения"): the width and
// height in pixels, kept in proportion when asked, an integer enlargement of the size it opened
// with, the JPEG quality and the dots per inch. One instance serves the whole run; the caller
// fills it, shows it modally and reads it back.

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QSpinBox;
class QWidget;

class TImgParamsForm : public QDialog {
  Q_OBJECT

 public:
  explicit TImgParamsForm(QWidget* parent = nullptr);

  QLineEdit* WidthEdit = nullptr;
  QLineEdit* HeightEdit = nullptr;
  // "сохранять пропорции"
  QCheckBox* CheckBox1 = nullptr;
  // Integer enlargement 1..100 of FirstWidth x FirstHeight.
  QSpinBox* ScaleEdit = nullptr;
  QWidget* JPEGPanel = nullptr;
  // "Качество JPEG", 1..100.
  QSpinBox* CompressionQEdit = nullptr;
  QWidget* DPIPanel = nullptr;
  // "Точек на дюйм", 50..2000.
  QSpinBox* DPISpinEdit = nullptr;

  // Width over height, and the size the dialog was filled with.
  double PropScale = 1;
  int FirstWidth = 0;
  int FirstHeight = 0;
  // A key was pressed in the width or the height edit; both set, nothing is recomputed.
  bool Wediting = false;
  bool Hediting = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void WidthEditChange();
  void HeightEditChange();
  void ScaleEditChange();
};

// The dialog of the run, made at the first call.
TImgParamsForm& ImgParamsForm();
