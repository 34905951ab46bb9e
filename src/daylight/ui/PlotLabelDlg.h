#pragma once
// The label dialog "Свойства надписи": the text, angle, height and font of one label of the ray
// drawings. OK takes the text, then the angle and the height; a number that does not convert is
// told and leaves the dialog open with what was taken before it.

#include <QDialog>
#include <functional>
#include <optional>

#include "daylight/RayDrawing.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TPlotLabelDLGForm : public QDialog {
  Q_OBJECT

 public:
  explicit TPlotLabelDLGForm(QWidget* parent = nullptr);

  void SetLabelVals(TPlotText* Lb);

  TPlotText* CurLb = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  QLineEdit* AngEdit = nullptr;
  QLineEdit* HeightEdit = nullptr;
  QPushButton* Button1 = nullptr;  // "Шрифт"
  QPushButton* BitBtn1 = nullptr;  // OK
  QPushButton* BitBtn2 = nullptr;  // Cancel
  // The font dialog (a QFontDialog by default): the chosen font, none when cancelled.
  std::function<std::optional<TLabelFont>(const TLabelFont&)> FontDialog1;

 private:
  void BitBtn1Click();
  void Button1Click();
};

// The platform's font dialog over a label font; none when cancelled.
std::optional<TLabelFont> AskLabelFont(QWidget* parent, const TLabelFont& font);
// A label font as a Qt font at a size in points, and back.
QFont ToQFont(const TLabelFont& font, int size);
TLabelFont FromQFont(const QFont& font, TColor color);
