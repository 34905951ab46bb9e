/*
 * Lets the user pick a room type from a two-level catalogue and writes the choice into the world's
 * last selected room. The current type goes in through SetCurProps, which selects its category and
 * row; a click on a category refills the table, and OK copies the chosen catalogue entry into
 * CurRLTProps. The list and table rows are plain indexes into RoomKategories() and its RoomTypes,
 * so the widgets must keep the catalogue's order. ChangeRoomLightProps reads CurRLTProps back only
 * after the run callback has answered true.
 */
#include "daylight/ui/RoomLightPropsDlg.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <string>

#include "daylight/RoomDaylight.h"
#include "daylight/ui/DaylightUi.h"
#include "platform/NumberFormat.h"
#include "platform/UserInteraction.h"
#include "views/kit/SceneShell.h"
#include "world/Architect.h"
#include "world/bodies/Room.h"

using daylightui::Qt8;
using daylightui::Told;

TRoomLightPropsDlgForm::TRoomLightPropsDlgForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromUtf8("Выбор типа помещения"));
  auto* kinds = new QGroupBox(QString::fromUtf8("Категория здания"));
  ListBox1 = new QListWidget;
  (new QVBoxLayout(kinds))->addWidget(ListBox1);
  auto* types = new QGroupBox(QString::fromUtf8("Тип помещения"));
  ListView1 = new QTableWidget(0, 3);
  ListView1->setHorizontalHeaderLabels({QString::fromUtf8("Название"), QString::fromUtf8("УРП, м"),
                                        QString::fromUtf8("KEO, %")});
  ListView1->setColumnWidth(0, 350);
  ListView1->setShowGrid(true);
  ListView1->verticalHeader()->hide();
  ListView1->verticalHeader()->setDefaultSectionSize(ListView1->fontMetrics().height() + 6);
  ListView1->horizontalHeader()->setStretchLastSection(true);
  ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
  ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListView1->setWordWrap(false);
  (new QVBoxLayout(types))->addWidget(ListView1);

  BitBtn1 = new QPushButton(QString::fromUtf8("OK"));
  BitBtn2 = new QPushButton(QString::fromUtf8("Отмена"));
  BitBtn1->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  auto* lists = new QHBoxLayout;
  lists->addWidget(kinds, 2);
  lists->addWidget(types, 5);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(lists);
  layout->addLayout(buttons);
  resize(900, 480);

  // itemClicked comes from the user's mouse, not from setCurrentRow, which is why SetCurProps has
  // to call FillCurKategory itself.
  connect(ListBox1, &QListWidget::itemClicked, this, [this] { ListBox1Click(); });
  connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TRoomLightPropsDlgForm::SetCurProps(const TRoomLightProps& fRoomLightProps) {
  Told([&] {
    CurRLTProps = fRoomLightProps;
    if (ListBox1->count() == 0) FillKategories();
    // RoomKategory serves directly as the list row. A number outside the list leaves no current
    // row, so currentRow() is read back and checked below before it indexes the catalogue.
    ListBox1->setCurrentRow(fRoomLightProps.RoomKategory);
    FillCurKategory();
    const std::vector<TRoomKategory>& kinds = RoomKategories();
    const int kind = ListBox1->currentRow();
    if (kind < 0 || kind >= static_cast<int>(kinds.size())) return;
    // FillCurKategory has already selected row 0, and that selection stands when the type is not
    // found (-1).
    const int row = RowOfType(kinds[kind].RoomTypes, fRoomLightProps.RoomType);
    if (row >= 0) {
      ListView1->selectRow(row);
      ListView1->scrollToItem(ListView1->item(row, 0));
    }
  });
}

int TRoomLightPropsDlgForm::RowOfType(const std::vector<TRoomLightProps>& rows, int RoomType) {
  // Searching from the end makes the last duplicate win: for types 3, 5, 3 a search for 3 gives
  // row 2, not row 0.
  for (int i = static_cast<int>(rows.size()) - 1; i >= 0; --i)
    if (rows[i].RoomType == RoomType) return i;
  return -1;
}

void TRoomLightPropsDlgForm::FillKategories() {
  ListBox1->clear();
  for (const TRoomKategory& kind : RoomKategories()) ListBox1->addItem(Qt8(kind.RoomKategoryName));
}

void TRoomLightPropsDlgForm::FillCurKategory() {
  ListView1->clearSelection();
  // The rows of the previous category go before the checks below, so a missing or invalid category
  // leaves an empty table rather than stale types.
  ListView1->setRowCount(0);
  if (ListBox1->count() == 0) return;
  const std::vector<TRoomKategory>& kinds = RoomKategories();
  const int kind = ListBox1->currentRow();
  if (kind < 0 || kind >= static_cast<int>(kinds.size())) return;
  for (const TRoomLightProps& row : kinds[kind].RoomTypes) {
    // Each row is appended at the current count, so table row n shows RoomTypes[n]. SetCurProps
    // and BitBtn1Click both index by that equality, and sorting the table would break it.
    const int at = ListView1->rowCount();
    ListView1->insertRow(at);
    ListView1->setItem(at, 0, new QTableWidgetItem(Qt8(row.RoomTypeName)));
    // The cells hold only formatted text. OK copies the entry from the catalogue, so the
    // one-decimal display never changes the values a room receives.
    ListView1->setItem(at, 1, new QTableWidgetItem(Qt8(FormatFloat("0.0", row.PointHeight))));
    ListView1->setItem(at, 2, new QTableWidgetItem(Qt8(FormatFloat("0.0", row.KEObok))));
  }
  if (ListView1->rowCount() > 0) ListView1->selectRow(0);
}

void TRoomLightPropsDlgForm::ListBox1Click() {
  Told([this] { FillCurKategory(); });
}

void TRoomLightPropsDlgForm::BitBtn1Click() {
  const std::vector<TRoomKategory>& kinds = RoomKategories();
  const int kind = ListBox1->currentRow();
  const QModelIndexList selected = ListView1->selectionModel()->selectedRows();
  // Without a valid selection CurRLTProps keeps what SetCurProps put there, and the dialog still
  // closes as accepted.
  if (!selected.isEmpty() && kind >= 0 && kind < static_cast<int>(kinds.size())) {
    const int row = selected.front().row();
    if (row >= 0 && row < static_cast<int>(kinds[kind].RoomTypes.size())) CurRLTProps = kinds[kind].RoomTypes[row];
  }
  accept();
}

bool ChangeRoomLightProps(TWorld* world, TRoomLightPropsDlgForm& dialog,
                          const std::function<bool(TRoomLightPropsDlgForm&)>& run) {
  if (world == nullptr) return false;
  // The cast gives null both for no selection and for a selected object that is not a room.
  auto* room = dynamic_cast<TRoom*>(world->LastSelected);
  if (room == nullptr) return false;
  dialog.SetCurProps(room->LightProps);
  if (!run(dialog)) return false;
  // The world may have let go of the room while the dialog was open.
  if (world->LastSelected != room) return false;
  room->LightProps = dialog.CurRLTProps;
  // Both fields are written before DoKEOCalc receives the room, so the calculation is given the
  // new type and height.
  room->CalcPointHeight = dialog.CurRLTProps.PointHeight;
  // A message from the calculation is shown but undoes nothing: the room keeps its new type and
  // the result is still true.
  if (const std::string message = DoKEOCalc(*room); !message.empty()) platform::ShowMessage(message);
  if (ISceneGuide* guide = SceneGuide()) guide->ReAddValuseList();
  return true;
}
