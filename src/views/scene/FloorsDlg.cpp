/*
 * Dialog that lists the storeys of one body and adds, copies, pastes or clears them. A button goes
 * through RunButton, which stores the operation and, for the adding ones, asks for the numbers as
 * text; DoSomething then carries it out on the body. SetBody has to come first, because without a
 * body the list stays empty and DoSomething returns at once. The list lines hold plain pointers to
 * storeys the body owns, so the list is refilled after each change. CurFloor is the storey last
 * worked on, SelectedFloor the source for pasting.
 */
#include "views/scene/FloorsDlg.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

#include "platform/NumberFormat.h"
#include "platform/UserInteraction.h"
#include "views/kit/EditOutcomeMessages.h"
#include "views/kit/SceneShell.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/selection/WorldSelection.h"

namespace {

constexpr const char* kBadNumber = "Ошибка! Проверьте правильность ввода числа!";
constexpr const char* kSlabPrompt = "Введите толщину межэтажного перекрытия (нижнего):";

std::string FloorName(int number) {
  return std::to_string(number) + "-й этаж";
}

// Throws rather than returning a fallback, so a bad count ends the operation before AddFloors is
// entered.
int StrToIntOrThrow(const std::string& text) {
  int value = 0;
  if (!TryStrToInt(text, value)) throw EConvertError("\"" + text + "\" не является целым числом");
  return value;
}

}  // namespace

TFloorsDlgForm::TFloorsDlgForm(QWidget* parent) : QDialog(parent, Qt::Tool) {
  setObjectName("FloorsDlgForm");
  setWindowTitle(QString::fromUtf8("Этажи"));
  setSizeGripEnabled(true);
  auto* layout = new QHBoxLayout(this);
  auto* buttons = new QVBoxLayout;
  // Captions and operations are paired by index, so the two arrays must keep the same order and
  // length as the loop bound.
  const char* captions[] = {"Добавить этаж", "Добавить этажи", "Скопировать планировку", "Вставить планировку",
                            "Очистить этаж"};
  const TFloorOperation operations[] = {TFloorOperation::foAdd, TFloorOperation::foAddMany, TFloorOperation::foCopy,
                                        TFloorOperation::foPaste, TFloorOperation::foClearFloor};
  for (int i = 0; i < 5; ++i) {
    auto* button = new QPushButton(QString::fromUtf8(captions[i]));
    button->setObjectName(QString("ButtonGroup1Item%1").arg(i));
    // Buttons in a QDialog are auto-default; left so, Enter in one of the edits would press one of
    // them and start its operation.
    button->setAutoDefault(false);
    // The operation is captured by value because the array is local to the constructor.
    connect(button, &QPushButton::clicked, this, [this, op = operations[i]] { RunButton(op); });
    buttons->addWidget(button);
    ButtonGroup1.append(button);
  }
  buttons->addStretch();
  layout->addLayout(buttons);
  auto* right = new QVBoxLayout;
  ListBox1 = new QListWidget;
  ListBox1->setObjectName("ListBox1");
  ListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  connect(ListBox1, &QListWidget::itemClicked, this, [this] { ListBox1Click(); });
  right->addWidget(ListBox1);
  auto* rows = new QFormLayout;
  Edit1 = new QLineEdit;
  Edit1->setObjectName("Edit1");
  Edit2 = new QLineEdit;
  Edit2->setObjectName("Edit2");
  rows->addRow(QString::fromUtf8("Название"), Edit1);
  rows->addRow(QString::fromUtf8("Высота, м"), Edit2);
  right->addLayout(rows);
  layout->addLayout(right, 1);
}

// Gives null for a row outside the list. The pointer is good only while the storey exists, since
// the item does not own it.
TFloor* TFloorsDlgForm::FloorOfLine(const QListWidget* list, int row) {
  const QListWidgetItem* item = list->item(row);
  return item != nullptr ? reinterpret_cast<TFloor*>(item->data(Qt::UserRole).value<quintptr>()) : nullptr;
}

// Both storey pointers belong to the former body, so they are dropped before the list is filled
// from the new one.
void TFloorsDlgForm::SetBody(TBody* pBody) {
  Body = pBody;
  CurFloor = nullptr;
  SelectedFloor = nullptr;
  FillFloors();
}

void TFloorsDlgForm::FillFloors() {
  // Clearing deletes the items and with them the row selection; CurFloor is kept.
  ListBox1->clear();
  if (Body == nullptr) return;
  for (const auto& floor : Body->Floors) {
    const std::string line = floor->Name + " (помещений: " + std::to_string(floor->Rooms.size()) + ")";
    auto* item = new QListWidgetItem(QString::fromStdString(line), ListBox1);
    item->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(floor.get())));
  }
}

void TFloorsDlgForm::ListBox1Click() {
  if (ListBox1->count() == 0 || ListBox1->currentRow() < 0) return;
  CurFloor = FloorOfLine(ListBox1, ListBox1->currentRow());
  if (CurFloor == nullptr) return;
  Edit1->setText(QString::fromStdString(CurFloor->Name));
  Edit2->setText(QString::fromStdString(FloatToStr(CurFloor->FloorHeight)));
  SelectInWorld(CurFloor);
  if (ISceneGuide* guide = SceneGuide()) guide->DrawWorlds();
}

// Null is accepted: AddFloors passes it when no storey was added last.
void TFloorsDlgForm::SelectInWorld(TFloor* floor) {
  if (floor == nullptr || Body == nullptr || Body->ParentWorld == nullptr) return;
  AddToSelection(*Body->ParentWorld, floor, false, true);
}

// A cancelled prompt returns before DoSomething, so the body stays untouched.
void TFloorsDlgForm::RunButton(TFloorOperation operation) {
  Operation = operation;
  if (operation == TFloorOperation::foAdd && !AskAddOne()) return;
  if (operation == TFloorOperation::foAddMany && !AskAddMany()) return;
  DoSomething();
}

// The answers stay in strH and strDz as text until AddFloors parses them. Cancelling the first
// prompt skips the second.
bool TFloorsDlgForm::AskAddOne() {
  const std::string title = "Добавление этажа";
  return platform::InputQuery(title, "Введите высоту помещений на этаже:", strH) &&
         platform::InputQuery(title, kSlabPrompt, strDz);
}

bool TFloorsDlgForm::AskAddMany() {
  return platform::InputQuery("Добавление этажей", "Введите высоту этажа в метрах:", strH) &&
         platform::InputQuery("Добавление этажа", kSlabPrompt, strDz) &&
         platform::InputQuery("Добавление этажей", "Введите количество этажей:", strCount);
}

// Runs the stored Operation and turns an exception from any branch into a message, so none escapes
// into the Qt event loop.
void TFloorsDlgForm::DoSomething() {
  if (Body == nullptr) return;
  try {
    switch (Operation) {
      case TFloorOperation::foAdd:
        AddFloors(1);
        break;
      case TFloorOperation::foAddMany:
        AddFloors(StrToIntOrThrow(strCount));
        break;
      case TFloorOperation::foCopy:
        // Copying only remembers the storey; its rooms are read when pasting, so edits made in
        // between are pasted too.
        SelectedFloor = CurFloor;
        break;
      case TFloorOperation::foPaste:
        Paste();
        break;
      case TFloorOperation::foClearFloor:
        ClearFloor();
        break;
      case TFloorOperation::foDelete:
      case TFloorOperation::foChange:
        break;
    }
  } catch (const std::exception& e) {
    platform::ShowMessage(e.what());
  }
}

// Each new storey is numbered on from the storeys there are ("1-й этаж" for the first). The first refusal ends the run: the storeys after it would be
// refused alike, each with its own message.
void TFloorsDlgForm::AddFloors(int count) {
  double H = 0;
  double Dz = 0;
  // Both numbers are parsed before the body is touched, so a bad one adds nothing.
  try {
    H = CheckedStrToFloat(strH);
    Dz = CheckedStrToFloat(strDz);
  } catch (const EConvertError&) {
    platform::ShowMessage(kBadNumber);
    return;
  }
  // With 2 storeys present and a count of 3, the new ones are named "3-й этаж" to "5-й этаж".
  int n = static_cast<int>(Body->Floors.size());
  TFloor* last = nullptr;
  TEditOutcome added;
  for (int i = 0; i < count; ++i) {
    n = n + 1;
    last = Body->AddFloor(H, Dz, FloorName(n), added);
    // Storeys added before the refusal stay, but last is null now, so nothing gets selected below.
    // A count of zero or less ends the same way, without entering the loop.
    if (last == nullptr) break;
  }
  TellEditOutcome(added);
  FillFloors();
  SelectInWorld(last);
  AfterChange();
}

void TFloorsDlgForm::Paste() {
  if (SelectedFloor == nullptr) {
    platform::ShowMessage("Выберите этаж-источник");
    return;
  }
  // The targets are gathered before the first copy, so the copying no longer depends on the list's
  // rows or their selection.
  std::vector<TFloor*> targets;
  for (int row = 0; row < ListBox1->count(); ++row) {
    if (ListBox1->item(row)->isSelected()) targets.push_back(FloorOfLine(ListBox1, row));
  }
  for (TFloor* floor : targets) {
    CurFloor = floor;
    // The source may be among the selected rows; it is skipped rather than copied onto itself.
    if (floor != SelectedFloor) TellEditOutcome(Body->CopyFloor(SelectedFloor, floor));
  }
  AfterChange();
  platform::ShowMessage("Копирование произведено!");
}

void TFloorsDlgForm::ClearFloor() {
  SelectedFloor = CurFloor;
  if (SelectedFloor == nullptr) {
    platform::ShowMessage("Выберите этаж!");
    return;
  }
  // Answering no keeps the rooms; the refresh below runs either way.
  if (platform::AskYes("Помещения этажа будут удалены! Продолжить?")) SelectedFloor->DoClearFloor();
  AfterChange();
}

// Brings the views in line with the body: the guide's tree, then this list, then the drawn worlds.
// Without a guide only the list is refilled.
void TFloorsDlgForm::AfterChange() {
  ISceneGuide* guide = SceneGuide();
  if (guide != nullptr) guide->FillGuide(guide->SenderWnd());
  FillFloors();
  if (guide != nullptr) guide->DrawWorlds();
}
