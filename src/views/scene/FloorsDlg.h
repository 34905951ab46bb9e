#pragma once
// The floors dialog ("Этажи") of one building: lists its storeys, adds one storey or several on
// top, copies the plan of one storey onto others and clears a storey. Every command acts at once;
// the person closes the window. The last texts typed for the height, the slab and the count are
// the defaults of the next prompts.

#include <QDialog>
#include <QList>
#include <string>

class QLineEdit;
class QListWidget;
class QPushButton;
class TBody;
class TFloor;
class TMirrorWnd;

enum class TFloorOperation { foAdd, foDelete, foChange, foAddMany, foCopy, foPaste, foClearFloor };

class TFloorsDlgForm : public QDialog {
  Q_OBJECT

 public:
  explicit TFloorsDlgForm(QWidget* parent = nullptr);

  TBody* Body = nullptr;
  // Set by the caller after the dialog closes; not read here.
  TMirrorWnd* SenderWnd = nullptr;
  TFloor* CurFloor = nullptr;
  TFloor* SelectedFloor = nullptr;
  TFloorOperation Operation = TFloorOperation::foAdd;
  std::string strH;
  std::string strCount;
  std::string strDz;

  // The column of five buttons, in order: add one, add several, copy, paste, clear.
  QList<QPushButton*> ButtonGroup1;
  QListWidget* ListBox1 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QLineEdit* Edit2 = nullptr;

  void SetBody(TBody* pBody);
  void FillFloors();
  void ListBox1Click();
  // Runs Operation; a failure is told and ends the command.
  void DoSomething();

  // The storey a line of the list carries.
  static TFloor* FloorOfLine(const QListWidget* list, int row);

 private:
  void RunButton(TFloorOperation operation);
  bool AskAddOne();
  bool AskAddMany();
  void AddFloors(int count);
  void Paste();
  void ClearFloor();
  // The tree rebuilt for the view it last served, the list refilled, the scene windows repainted.
  void AfterChange();
  void SelectInWorld(TFloor* floor);
};
