#pragma once
// The window "Экспорт в другой проект": the kind of export, the target among the other open
// projects, the objects of the source project of that kind to tick, and the export of the ticked
// ones (exchange/ExportUnit.h does the work).

#include <QWidget>
#include <vector>

#include "views/kit/KeptWindows.h"

class QComboBox;
class QListWidget;
class QPushButton;
class TWorld;
class TWorldBasis;

class TExportForm : public QWidget, public IWorldClosedListener {
 public:
  explicit TExportForm(QWidget* parent = nullptr);

  // Binds the window to the source project among the open ones, clearing every choice; false
  // (the window stays closed) without a project, or with it alone open, which is told.
  bool SetCurWorld(TWorld* fWorld, const std::vector<TWorld*>& openWorlds);
  // A project that closes leaves the window: as the source it unbinds it, as a target it leaves
  // the list.
  void WorldClosed(const TWorld* world) override;

  void ShowChoice(int choice);
  void PrjComboBoxChange();
  void SpeedButton1Click();  // "Выделить все"
  void SpeedButton2Click();  // "Очистить все"
  void SpeedButton3Click();  // "Инвертировать выбор"
  void BitBtn1Click();       // "Экспортировать"

  TWorld* CurWorld = nullptr;
  TWorld* WorldForExport = nullptr;

  QComboBox* ChoiceComboBox = nullptr;
  QComboBox* PrjComboBox = nullptr;
  QListWidget* ObjCheckListBox = nullptr;
  QPushButton* SpeedButton1 = nullptr;
  QPushButton* SpeedButton2 = nullptr;
  QPushButton* SpeedButton3 = nullptr;
  QPushButton* BitBtn1 = nullptr;

 private:
  void ClearObjects();
  std::vector<TWorldBasis*> CheckedObjects() const;
};
