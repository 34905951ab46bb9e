#pragma once
// The isoline editor ("Изолинии"): the levels of one field's isolines in a check list, each row
// drawn with its level's pen and value; the isoline step and the value limits, applied with
// "применить"; a level switched on and off by its check mark, its colour chosen from the swatch
// and its pen style from the line-type dialog. Every change of a level's look is recorded in the
// field's isoline styles and the active world redraws its active field.

#include <QDialog>
#include <functional>
#include <optional>

#include "platform/ValueTypes.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TDelone;
class TLinePropDlgForm;
class TWorld;

class TIsolineEditorForm : public QDialog {
  Q_OBJECT

 public:
  explicit TIsolineEditorForm(QWidget* parent = nullptr);

  // The field edited and the active world that redraws it; set by the opener.
  TDelone* CurDelone = nullptr;
  TWorld* CurWorld = nullptr;
  // The colour question of the swatch (the colour dialog unless replaced); none when the person
  // cancels.
  std::function<std::optional<TColor>(TColor current)> ChooseColor;

  // Fills the window every time it is shown; a field without isolines closes it.
  void FormActivate();
  // The field's settings and its levels; false when the field has no isolines.
  bool FillIsolines();
  // "применить".
  void BitBtn1Click();
  void CheckBox1Click();
  void CheckBox2Click();
  void CheckListBox1Click();
  void CheckListBox1ClickCheck(int row);
  void StaticText1Click();
  void Image1Click();
  void DrawLineType(int LineType);

  QLineEdit* Edit1 = nullptr;
  QCheckBox* CheckBox2 = nullptr;
  QLineEdit* Edit2 = nullptr;
  QLineEdit* Edit3 = nullptr;
  QCheckBox* CheckBox1 = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QLabel* StaticText1 = nullptr;
  QLabel* LineTypeLabel = nullptr;
  QLabel* Image1 = nullptr;
  QListWidget* CheckListBox1 = nullptr;
  TLinePropDlgForm* LinePropDlg = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The selected level, none without a selection.
  int SelectedLevel() const;
  // The level's style recorded in the field, the field redrawn and the list repainted.
  void LevelLookChanged(int level);
  void ShowSwatch(TColor color);
  bool filling_ = false;
};
