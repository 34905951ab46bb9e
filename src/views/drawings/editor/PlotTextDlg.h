#pragma once
// The text label dialog "Свойства надписи": the text, angle, height and font of a label of a
// drawing sheet or of the print layout window. The opener fills it with SetLabelVals, shows it
// modally and redraws afterwards. Nothing is written unless OK finds both numbers readable; a
// font chosen with "Шрифт" is written with the rest, on OK only.

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>

#include "core/GeometryTypes.h"
#include "views/drawings/editor/TextLabelEdit.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TGPDrawingText;

class TPlotTextDLGForm : public QDialog {
  Q_OBJECT

 public:
  explicit TPlotTextDLGForm(QWidget* parent = nullptr);
  ~TPlotTextDLGForm() override;

  // Fills the dialog from a sheet's text (SenderType 1) or another label's fields (SenderType 0).
  void SetLabelVals(TGPDrawingText& text);
  void SetLabelVals(std::unique_ptr<editor::ITextLabel> label);
  // Shows the dialog modally; true when OK wrote the label.
  bool Execute();

  // 0: a label of the print layout window, 1: a drawing sheet's text.
  int SenderType = 1;

  QPlainTextEdit* Memo1 = nullptr;
  QLineEdit* AngEdit = nullptr;
  QLabel* Label3 = nullptr;
  QLineEdit* HeightEdit = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QPushButton* BitBtn2 = nullptr;
  // The font dialog: the font confirmed, none when cancelled (a QFontDialog by default).
  std::function<std::optional<TFont>(const TFont&)> FontDialog1;

  void Button1Click();
  void BitBtn1Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::unique_ptr<editor::ITextLabel> label_;
  // The font chosen with "Шрифт" since the dialog was filled.
  std::optional<TFont> chosenFont_;
};

// The dialog of the run, made at the first call.
TPlotTextDLGForm& PlotTextDLGForm();

// The platform's font dialog starting at the font: the font confirmed (its colour kept), none
// when cancelled.
std::optional<TFont> ChooseFont(const TFont& font, QWidget* owner);
