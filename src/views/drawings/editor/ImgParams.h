#pragma once
// The image-size dialog of the program's picture output ("Размеры изображения"): the width and
// height in pixels, kept in proportion when asked, an integer enlargement of the size it opened
// with, the JPEG quality or the dots per inch. One instance serves the whole run; the caller
// fills it with both editing flags set, clears them, shows it modally and reads it back
// whatever it closed with (it has only OK).

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;

class TImgParamsForm : public QDialog {
  Q_OBJECT

 public:
  explicit TImgParamsForm(QWidget* parent = nullptr);

  // "Введите размеры в пикселях или коэф. масштаба"
  QLabel* HeadingLabel = nullptr;
  QLineEdit* WidthEdit = nullptr;
  QLineEdit* HeightEdit = nullptr;
  // "сохранять пропорции"
  QCheckBox* CheckBox1 = nullptr;
  // "Коэффициент масштаба": an integer enlargement 1..100 of FirstWidth x FirstHeight.
  QSpinBox* ScaleEdit = nullptr;
  QWidget* JPEGPanel = nullptr;
  // "Качество JPEG", 1..100.
  QSpinBox* CompressionQEdit = nullptr;
  QWidget* DPIPanel = nullptr;
  // "Точек на дюйм", 50..2000; the panel is hidden until a caller shows it.
  QSpinBox* DPISpinEdit = nullptr;
  QPushButton* BitBtn1 = nullptr;

  // Width over height (0: no proportion known), and the size the dialog was filled with.
  double PropScale = 1;
  int FirstWidth = 0;
  int FirstHeight = 0;
  // The person types in the width (respectively the height) edit: a key in one edit sets its
  // flag and clears the other's. The other edit follows only the one typed in; with both set
  // neither follows (while a caller fills them).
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
