/*
 * Turns button clicks into moves between two layer lists and shows the result. The lists
 * themselves live in lists_, and the widgets only mirror them. A click reads the selected rows,
 * lets lists_ move the items, then redraws both widgets and refreshes the buttons through SetItem.
 * ChooseLayers fills the lists before the modal loop and reads the chosen items from lists_
 * afterwards.
 */
#include "views/kit/DualList.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TDualListDlg::TDualListDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Выбор слоёв");
  setModal(true);
  SrcLabel = new QLabel("Доступные слои");
  DstLabel = new QLabel("Выбранные слои");
  SrcList = new QListWidget;
  DstList = new QListWidget;
  for (QListWidget* list : {SrcList, DstList}) list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  IncludeBtn = new QPushButton(">");
  IncAllBtn = new QPushButton(">>");
  ExcludeBtn = new QPushButton("<");
  ExAllBtn = new QPushButton("<<");
  OKBtn = new QPushButton("OK");
  CancelBtn = new QPushButton(QString::fromUtf8("Отмена"));
  HelpBtn = new QPushButton(QString::fromUtf8("Справка"));
  OKBtn->setDefault(true);
  // Push buttons in a dialog are auto-default, so a focused one would take Enter; with that off,
  // Enter in the lists reaches OK.
  for (QPushButton* button : {IncludeBtn, IncAllBtn, ExcludeBtn, ExAllBtn, HelpBtn}) button->setAutoDefault(false);

  auto* middle = new QVBoxLayout;
  middle->addStretch(1);
  for (QPushButton* button : {IncludeBtn, IncAllBtn, ExcludeBtn, ExAllBtn}) middle->addWidget(button);
  middle->addStretch(1);
  auto* lists = new QGridLayout;
  lists->addWidget(SrcLabel, 0, 0);
  lists->addWidget(DstLabel, 0, 2);
  lists->addWidget(SrcList, 1, 0);
  lists->addLayout(middle, 1, 1);
  lists->addWidget(DstList, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  buttons->addWidget(HelpBtn);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(lists);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // The selection is read before the move and the redraw, since ShowLists clears the rows and
  // their selection with them.
  connect(IncludeBtn, &QPushButton::clicked, this, [this] { SetItem(SrcList, lists_.Include(Selection(SrcList))); });
  connect(ExcludeBtn, &QPushButton::clicked, this, [this] { SetItem(DstList, lists_.Exclude(Selection(DstList))); });
  connect(IncAllBtn, &QPushButton::clicked, this, [this] {
    lists_.IncludeAll();
    // The left list is empty by now, so ClampSelection gives -1 and SetItem only moves the focus
    // and updates the buttons.
    SetItem(SrcList, 0);
  });
  connect(ExAllBtn, &QPushButton::clicked, this, [this] {
    lists_.ExcludeAll();
    SetItem(DstList, 0);
  });
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  ExcludeBtn->setEnabled(false);
  ExAllBtn->setEnabled(false);
}

// Row numbers serve as positions in lists_ because ShowLists adds the rows in the same order.
std::set<int> TDualListDlg::Selection(QListWidget* list) {
  std::set<int> selected;
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->isSelected()) selected.insert(i);
  return selected;
}

void TDualListDlg::ShowLists() {
  const auto fill = [](QListWidget* list, const std::vector<TDualListItem>& items) {
    list->clear();
    for (const TDualListItem& item : items) {
      auto* row = new QListWidgetItem(QString::fromStdString(item.Text));
      row->setData(Qt::UserRole, item.Ref);
      list->addItem(row);
    }
  };
  fill(SrcList, lists_.Available());
  fill(DstList, lists_.Chosen());
}

void TDualListDlg::SetItem(QListWidget* list, int index) {
  ShowLists();
  list->setFocus();
  const int at = ClampSelection(index, list->count());
  list->clearSelection();
  if (at >= 0) {
    list->setCurrentRow(at);
    list->item(at)->setSelected(true);
  }
  SetButtons();
}

void TDualListDlg::SetButtons() {
  const TDualListButtons enabled = lists_.Buttons();
  IncludeBtn->setEnabled(enabled.Include);
  IncAllBtn->setEnabled(enabled.IncludeAll);
  ExcludeBtn->setEnabled(enabled.Exclude);
  ExAllBtn->setEnabled(enabled.ExcludeAll);
}

void TDualListDlg::Offer(const std::vector<std::string>& names) {
  std::vector<TDualListItem> items;
  // Ref keeps the position from before the sorting: for "Roads", "Houses" the list shows Houses
  // first, yet choosing it gives back 1.
  for (std::size_t i = 0; i < names.size(); ++i) items.push_back({names[i], static_cast<int>(i)});
  lists_.Offer(std::move(items));
  ShowLists();
}

// OK with nothing chosen gives an empty vector, which callers must tell apart from the nullopt of
// Cancel. Each call starts afresh, as Offer drops the earlier choice.
std::optional<std::vector<int>> TDualListDlg::ChooseLayers(const std::vector<std::string>& names) {
  Offer(names);
  if (exec() != QDialog::Accepted) return std::nullopt;
  std::vector<int> chosen;
  for (const TDualListItem& item : lists_.Chosen()) chosen.push_back(item.Ref);
  return chosen;
}

void TDualListDlg::done(int result) {
  // Whatever closed the dialog, the next showing starts with ">" and ">>" enabled.
  IncludeBtn->setEnabled(true);
  IncAllBtn->setEnabled(true);
  QDialog::done(result);
}
