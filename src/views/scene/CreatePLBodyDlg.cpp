/*
 * Serves four kinds of line object with three parameter pages. Choosing a kind only switches the
 * page, while OK reads all four edits, including those on hidden pages. Unreadable text is
 * replaced by its default instead of being refused, so OK closes the dialog in either case.
 */
#include "views/scene/CreatePLBodyDlg.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "platform/NumberFormat.h"
#include "views/kit/SceneDialogKit.h"

namespace {

// The position here is the button's id, which RadioGroup1Click maps to a page.
constexpr const char* kLineKinds[] = {"дорога", "экран", "замкнутый экран", "изолиния"};

// Besides the page it returns the page's form layout through rows, so a page's edits must be added
// before the next call redirects rows.
QWidget* Page(const char* name, QFormLayout*& rows) {
  auto* page = new QGroupBox(QString::fromUtf8(name));
  rows = new QFormLayout(page);
  return page;
}

// The number typed, or the default put back into the edit.
double ReadOrDefault(QLineEdit* edit, double fallback, const char* fallbackText) {
  double value = 0;
  if (TryStrToFloat(edit->text().toStdString(), value)) return value;
  // The edit is corrected too, so that it agrees with the returned number; fallback and
  // fallbackText must therefore name the same value.
  edit->setText(QString::fromUtf8(fallbackText));
  return fallback;
}

}  // namespace

TCreatePLBodyDlgForm::TCreatePLBodyDlgForm(QWidget* parent) : QDialog(parent) {
  setObjectName("CreatePLBodyDlgForm");
  setWindowTitle(QString::fromUtf8("Ввод линейного объекта"));
  auto* layout = new QVBoxLayout(this);
  auto* kinds = new QGroupBox(QString::fromUtf8("Выберите тип объекта"));
  auto* kindsLayout = new QVBoxLayout(kinds);
  RadioGroup1 = new QButtonGroup(kinds);
  int id = 0;
  for (const char* kind : kLineKinds) {
    auto* button = new QRadioButton(QString::fromUtf8(kind));
    kindsLayout->addWidget(button);
    RadioGroup1->addButton(button, id++);
  }
  layout->addWidget(kinds);
  // Pages are found by the order of adding: 0 road, 1 screen, 2 level line.
  PageControl1 = new QStackedWidget;
  QFormLayout* rows = nullptr;
  PageControl1->addWidget(Page("Свойства дороги", rows));
  RoadWidthEdit = scenedlg::AddEdit(rows, "RoadWidthEdit", "Ширина дороги, м ", "6");
  PageControl1->addWidget(Page("Свойства экрана", rows));
  ShieldHeightEdit = scenedlg::AddEdit(rows, "ShieldHeightEdit", "Высота экрана, м ", "3");
  ShieldWidthEdit = scenedlg::AddEdit(rows, "ShieldWidthEdit", "Толщина экрана, м ", "0.2");
  PageControl1->addWidget(Page("Свойства изолинии", rows));
  IsolineZEdit = scenedlg::AddEdit(rows, "IsolineZEdit", "Высота изолинии, м ", "0");
  layout->addWidget(PageControl1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { OKBtnClick(); });
  // Cancel gives 2, while Escape goes through reject() and gives 0, so a caller has to compare
  // with 1 to recognise OK.
  connect(buttons, &QDialogButtonBox::rejected, this, [this] { done(2); });
  layout->addWidget(buttons);
  connect(RadioGroup1, &QButtonGroup::idClicked, this, [this](int item) { RadioGroup1Click(item); });
  RadioGroup1->button(0)->setChecked(true);
  // setChecked does not emit idClicked, so the first page is chosen by hand.
  RadioGroup1Click(0);
}

void TCreatePLBodyDlgForm::RadioGroup1Click(int item) {
  // Items 1 and 2, the open and the closed screen, share page 1; item 3 goes to page 2.
  PageControl1->setCurrentIndex(item == 0 ? 0 : item == 3 ? 2 : 1);
}

void TCreatePLBodyDlgForm::OKBtnClick() {
  RoadWidth = ReadOrDefault(RoadWidthEdit, 6, "6");
  ShieldHeight = ReadOrDefault(ShieldHeightEdit, 3, "3");
  ShieldWidth = ReadOrDefault(ShieldWidthEdit, 0.2, "0.2");
  IsolineZ = ReadOrDefault(IsolineZEdit, 0, "0");
  done(1);
}
