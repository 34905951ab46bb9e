/*
 * Builds two modal print dialogs, one asking for the scaling and one reporting paper size and page
 * count before printing. Both get their button row from one helper, which ties the buttons to
 * accept and reject, so the result of the modal run tells the opener whether to go on. The choices
 * live in the widgets themselves and are read from them on request. Each dialog is a single
 * instance reached through its accessor function.
 */
#include "views/drawings/editor/PlotPrintDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The label has no parent yet; the layout it is added to gives it one.
QLabel* BoldLabel(const char* text) {
  auto* label = new QLabel(QString::fromUtf8(text));
  // A changed copy of the label's own font keeps its family and size.
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  return label;
}

QLabel* BlueLabel(const char* name) {
  auto* label = new QLabel;
  label->setObjectName(name);
  label->setStyleSheet(QStringLiteral("color: blue;"));
  return label;
}

// OK (default) and the cancel button on the right of a row.
QHBoxLayout* DialogButtons(QDialog* dialog, QPushButton*& ok, const char* okText, QPushButton*& cancel,
                           const char* cancelText) {
  // The row is made without a parent, so the caller has to add it to the dialog's layout. Both
  // buttons go back through the references, to be stored in the members of the dialog.
  auto* row = new QHBoxLayout;
  ok = new QPushButton(QString::fromUtf8(okText));
  ok->setObjectName("OKBtn");
  ok->setDefault(true);
  cancel = new QPushButton(QString::fromUtf8(cancelText));
  cancel->setObjectName("CancelBtn");
  row->addStretch();
  row->addWidget(ok);
  row->addWidget(cancel);
  QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  return row;
}

}  // namespace

TPlotPrintDlgForm::TPlotPrintDlgForm(QWidget* parent) : QDialog(parent) {
  setObjectName("PlotPrintDlgForm");
  setWindowTitle(QString::fromUtf8("Настройки печати"));
  resize(382, 166);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(BoldLabel("Размеры изображения"));
  SpreadRB = new QRadioButton(QString::fromUtf8("уместить на одном листе"));
  SpreadRB->setObjectName("SpreadRB");
  // The three radio buttons end up with the dialog as their common parent, which makes them
  // exclude one another without a button group.
  SpreadRB->setChecked(true);
  CurSkaleRB = new QRadioButton(QString::fromUtf8("печать в текущем масштабе изображения"));
  CurSkaleRB->setObjectName("CurSkaleRB");
  UseScaleRB = new QRadioButton(QString::fromUtf8("печать в метрическом масштабе"));
  UseScaleRB->setObjectName("UseScaleRB");
  layout->addWidget(SpreadRB);
  layout->addWidget(CurSkaleRB);
  layout->addWidget(UseScaleRB);
  auto* scale = new QHBoxLayout;
  scale->addWidget(BoldLabel("Метрический масштаб =   1:"));
  ScaleEdit = new QLineEdit(QStringLiteral("200"));
  ScaleEdit->setObjectName("ScaleEdit");
  scale->addWidget(ScaleEdit);
  layout->addLayout(scale);
  layout->addLayout(DialogButtons(this, OKBtn, "OK", CancelBtn, "Отмена"));
}

TPrintScaling TPlotPrintDlgForm::Scaling() const {
  // Fitting to one page is the fallback, so a result comes back even if no button is checked.
  if (UseScaleRB->isChecked()) return TPrintScaling::MetricScale;
  if (CurSkaleRB->isChecked()) return TPrintScaling::CurrentScale;
  return TPrintScaling::FitOnePage;
}

std::string TPlotPrintDlgForm::ScaleText() const {
  // The text is neither parsed nor checked, and it is returned whichever scaling is chosen; the
  // caller has to deal with an empty or non-numeric one.
  return ScaleEdit->text().toStdString();
}

TPrePrintDlgForm::TPrePrintDlgForm(QWidget* parent) : QDialog(parent) {
  setObjectName("PrePrintDlgForm");
  setWindowTitle(QString::fromUtf8("Вывод на принтер"));
  resize(437, 70);
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(QString::fromUtf8("Размер бумаги выбранного принтера:")), 0, 0);
  SizeLabel = BlueLabel("SizeLabel");
  grid->addWidget(SizeLabel, 0, 1);
  grid->addWidget(new QLabel(QString::fromUtf8("Будет напечатано страниц:")), 1, 0);
  PagesLabel = BlueLabel("PagesLabel");
  grid->addWidget(PagesLabel, 1, 1);
  layout->addLayout(grid);
  layout->addLayout(DialogButtons(this, OKBtn, "Продолжить", CancelBtn, "Отмена"));
}

// To be called before the dialog is shown, as both labels start empty: 210, 297 and 4 give "210 x
// 297 мм" and "4".
void TPrePrintDlgForm::SetPrintout(int widthMm, int heightMm, int pages) {
  SizeLabel->setText(QString::fromUtf8("%1 x %2 мм").arg(widthMm).arg(heightMm));
  PagesLabel->setText(QString::number(pages));
}

TPlotPrintDlgForm& PlotPrintDlgForm() {
  static QPointer<TPlotPrintDlgForm> form;
  // The QPointer turns null when the dialog is deleted, so a new one is made then. Cancel only
  // hides the dialog and does not put earlier choices back.
  if (!form) form = new TPlotPrintDlgForm;
  return *form;
}

TPrePrintDlgForm& PrePrintDlgForm() {
  static QPointer<TPrePrintDlgForm> form;
  if (!form) form = new TPrePrintDlgForm;
  return *form;
}
