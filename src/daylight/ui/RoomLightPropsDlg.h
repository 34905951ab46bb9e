#pragma once
// The room-type dialog "Выбор типа помещения": the building kinds of the catalogue on the left,
// the room types of the chosen kind with their working-surface height and side-lighting norm on
// the right. CurRLTProps carries the room's type in and the chosen one out. One dialog serves the
// whole run; its kind list is filled once.
//
// ChangeRoomLightProps is the operation of the main window's command "Изменить тип помещения".

#include <QDialog>
#include <functional>
#include <vector>

#include "daylight/KEOLib.h"

class QListWidget;
class QPushButton;
class QTableWidget;
class TWorld;

class TRoomLightPropsDlgForm : public QDialog {
  Q_OBJECT

 public:
  explicit TRoomLightPropsDlgForm(QWidget* parent = nullptr);

  // Takes the room's type, selects its kind and, among that kind's rows, the last one of the
  // same number.
  void SetCurProps(const TRoomLightProps& fRoomLightProps);
  void FillKategories();
  // The room types of the selected kind, the first selected.
  void FillCurKategory();
  // The row of a kind's list that shows the room type: the last of that number, -1 for none.
  static int RowOfType(const std::vector<TRoomLightProps>& rows, int RoomType);

  TRoomLightProps CurRLTProps;

  QListWidget* ListBox1 = nullptr;
  QTableWidget* ListView1 = nullptr;
  QPushButton* BitBtn1 = nullptr;  // OK
  QPushButton* BitBtn2 = nullptr;  // Cancel

 private:
  void ListBox1Click();
  void BitBtn1Click();
};

// The last selected object of the world, when it is a room, takes the type chosen in the dialog:
// its LightProps, its calculation-point height from the type, a new daylight calculation, and the
// inspector shows it again. run shows the dialog modally and answers whether it closed with OK.
// Whether the room took a type.
bool ChangeRoomLightProps(TWorld* world, TRoomLightPropsDlgForm& dialog,
                          const std::function<bool(TRoomLightPropsDlgForm&)>& run);
