/*
 * Lets one two-column table serve five kinds of body. SetTip stores the kind and lays out the rows
 * that RowsOf gives; BitBtn1Click reads them back by row number according to tip, so the row order
 * in the two functions has to agree. Hdown works both ways: it is a result of OK and the base
 * height proposed when SetTip next fills the rows.
 */
#include "views/scene/CreateBodyDlg.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <vector>

#include "platform/NumberFormat.h"
#include "platform/UserInteraction.h"

namespace {

// The constructor numbers these from 1 in this order, and the number is the value of tip.
constexpr const char* kKindButtons[] = {"Здание", "Уклон", "Выемка", "Изоповерхность", "Лесополоса"};

struct TRow {
  const char* key;
  std::string value;
};

// The base height is shown with at most two decimals, and OK reads that shown text back. Kinds 4
// and 5 start from fixed heights instead of Hdown.
std::vector<TRow> RowsOf(std::uint8_t tip, double Hdown) {
  const std::string h0 = FormatFloat("0.##", Hdown);
  switch (tip) {
    case 2: return {{" Высота основания, м ", h0}, {" Высота, м ", "5"}, {" Уклон, ° ", "75"}};
    case 3: return {{" Высота основания, м ", h0}, {" Глубина, м ", "5"}, {" Уклон, ° ", "75"}};
    case 4: return {{" Высота, м ", "0"}};
    case 5: return {{" Высота, м ", "4"}};
    default:
      return {{" Название ", "new"}, {" Высота основания, м ", h0}, {" Высота, м ", "5"}, {" Уклон, ° ", "90"}};
  }
}

}  // namespace

TCreateBodyDlgForm::TCreateBodyDlgForm(QWidget* parent) : QDialog(parent, Qt::Tool) {
  setObjectName("CreateBodyDlgForm");
  setWindowTitle(QString::fromUtf8("Создание объекта"));
  setStyleSheet(QStringLiteral("TCreateBodyDlgForm { background: white; }"));
  auto* layout = new QVBoxLayout(this);
  auto* kinds = new QHBoxLayout;
  ButtonGroup1 = new QButtonGroup(this);
  int id = 1;
  for (const char* caption : kKindButtons) {
    auto* button = new QPushButton(QString::fromUtf8(caption));
    button->setCheckable(true);
    kinds->addWidget(button);
    ButtonGroup1->addButton(button, id++);
  }
  layout->addLayout(kinds);
  ValueListEditor1 = new QTableWidget(0, 2);
  ValueListEditor1->setObjectName("ValueListEditor1");
  ValueListEditor1->setHorizontalHeaderLabels({QString::fromUtf8(" Аргумент"), QString::fromUtf8(" Значение")});
  ValueListEditor1->verticalHeader()->hide();
  layout->addWidget(ValueListEditor1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel);
  BitBtn1 = buttons->addButton(QDialogButtonBox::Ok);
  BitBtn1->setObjectName("BitBtn1");
  // OK is wired to BitBtn1Click rather than to accept(), so that unreadable numbers can keep the
  // dialog open.
  connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  // idClicked comes from clicks, not from setChecked, so SetTip can check a button without calling
  // itself again.
  connect(ButtonGroup1, &QButtonGroup::idClicked, this, [this](int kind) { SetTip(static_cast<std::uint8_t>(kind)); });
  Hdown = 0;
  SetTip(1);
}

void TCreateBodyDlgForm::SetTip(std::uint8_t ftip) {
  tip = ftip;
  // A kind without a button checks nothing and gets the default rows.
  if (QAbstractButton* button = ButtonGroup1->button(ftip)) button->setChecked(true);
  const std::vector<TRow> rows = RowsOf(ftip, Hdown);
  // Every cell is then replaced, so values typed for the previous kind are lost.
  ValueListEditor1->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    auto* key = new QTableWidgetItem(QString::fromUtf8(rows[static_cast<std::size_t>(r)].key));
    key->setFlags(key->flags() & ~Qt::ItemIsEditable);
    ValueListEditor1->setItem(r, 0, key);
    ValueListEditor1->setItem(r, 1, new QTableWidgetItem(QString::fromStdString(rows[static_cast<std::size_t>(r)].value)));
  }
}

void TCreateBodyDlgForm::BitBtn1Click() {
  setResult(0);
  // SetTip puts an item into column 1 of each row, so item() is not null for the rows of the
  // current kind.
  const auto value = [this](int row) { return ValueListEditor1->item(row, 1)->text().toStdString(); };
  try {
    switch (tip) {
      case 2:
      case 3:
        Hdown = CheckedStrToFloat(value(0));
        Hup = CheckedStrToFloat(value(1));
        Ang = CheckedStrToFloat(value(2));
        break;
      case 4:
      case 5:
        // The single height goes to Hdown; Hup and Ang keep their earlier values.
        Hdown = CheckedStrToFloat(value(0));
        break;
      default:
        BName = value(0);
        Hdown = CheckedStrToFloat(value(1));
        Hup = CheckedStrToFloat(value(2));
        Ang = CheckedStrToFloat(value(3));
        break;
    }
  } catch (const EConvertError&) {
    platform::ShowMessage("Ошибка! Проверьте правильность ввода аргументов!");
    // Leaves the dialog open. Fields read before the bad row already hold their new values, so the
    // set counts as complete only after accept().
    return;
  }
  accept();
}
