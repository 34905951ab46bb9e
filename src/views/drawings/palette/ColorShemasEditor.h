#pragma once
// The colour-scheme window "Палитра": browses the program's schemes, makes new ones, adds and
// recolours their colours, saves and deletes them, and gives the chosen scheme to the object
// that asked ("Выбрать"). The dialog "Новая цветовая схема" asks for a new scheme's name, step
// and minimum. Both work on the program's list in place, through palette::IColorShemeHost.

#include <QDialog>
#include <functional>
#include <optional>

#include "platform/ValueTypes.h"
#include "views/drawings/palette/ColorShemeEditing.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

class TNewColorShemeDlgForm : public QDialog {
  Q_OBJECT

 public:
  explicit TNewColorShemeDlgForm(QWidget* parent = nullptr);

  QLineEdit* NameEdit = nullptr;
  QLineEdit* StepEdit = nullptr;
  QLineEdit* MinValEdit = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
};

class TColorShemasForm : public QDialog {
  Q_OBJECT

 public:
  explicit TColorShemasForm(palette::IColorShemeHost& host, QWidget* parent = nullptr);

  // The scheme shown and chosen, and the object that asked; the caller sets both before showing.
  int ShemeIDX = 0;
  palette::TShemeTarget SenderObject;

  // Shows the window modally; true when "Выбрать" closed it.
  bool Execute();

  QToolButton* ToolButton1 = nullptr;
  QToolButton* ToolButton2 = nullptr;
  QToolButton* ToolButton3 = nullptr;
  QLabel* Label1 = nullptr;
  QComboBox* ComboBox1 = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QPushButton* SpeedButton4 = nullptr;
  QListWidget* ListBox1 = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QPushButton* BitBtn2 = nullptr;
  QCheckBox* ShowColorShemeCheckBox = nullptr;
  TNewColorShemeDlgForm* NewShemeDlg = nullptr;

  // The colour dialog: the colour confirmed, none when cancelled (a QColorDialog by default).
  std::function<std::optional<TColor>(TColor)> ColorDialog1;
  // Shows the new-scheme dialog; true when it closed with OK (modal by default).
  std::function<bool(TNewColorShemeDlgForm&)> RunNewShemeDlg;

  void FillColorShemasList();
  void ShowShema();

  // The handlers of the controls, as the buttons and the list run them.
  void ComboBox1Select(int row);
  void ListBox1DblClick();
  void SpeedButton4Click();
  void ToolButton1Click();
  void ToolButton2Click();
  void ToolButton3Click();
  void BitBtn1Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // The shown scheme, none when ShemeIDX names none.
  platform::TColorSheme* Shown();

  palette::IColorShemeHost& host_;
};
