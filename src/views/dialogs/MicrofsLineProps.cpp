/*
 * Edits one line of facade points in place: a finished edit goes to the line's setter and the
 * fields are then read back, so the dialog shows what the line kept. SetMicLine has to bind the
 * line before edits count. showing_ keeps a refill of the fields from being taken as input. Both
 * ways out drop the line: accept makes the points first, reject hands the line to RemoveLine.
 */
#include "views/dialogs/MicrofsLineProps.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <limits>

#include "noise/model/MicrofsGrid.h"
#include "platform/NumberFormat.h"
#include "views/dialogs/MicrofsLineOps.h"
#include "world/Architect.h"

namespace {

QString Shown(double value) { return QString::fromStdString(FormatFloat("0.##", value)); }

}  // namespace

TMicrofsLinePropsForm::TMicrofsLinePropsForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Параметры расчётных точек");
  setModal(true);
  const auto makeEdit = [this](const char* name) {
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    // The edit is captured with the handler, so one EditFinished can tell by pointer which value
    // was changed.
    connect(edit, &QLineEdit::editingFinished, this, [this, edit] { EditFinished(edit); });
    return edit;
  };
  LeftShiftEdit = makeEdit("LeftShiftEdit");
  DownShiftEdit = makeEdit("DownShiftEdit");
  GapWidthEdit = makeEdit("GapWidthEdit");
  GapHeightEdit = makeEdit("GapHeightEdit");
  FloorHeightEdit = makeEdit("FloorHeightEdit");
  FloorsCountSpinEdit = new QSpinBox;
  // The spin box itself sets no limit; the line's setter does, and ShowValues puts the count it
  // kept back into the box.
  FloorsCountSpinEdit->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  connect(FloorsCountSpinEdit, &QSpinBox::valueChanged, this, [this](int value) {
    // ShowValues sets this box too, which signals again; without the test on showing_ a refill
    // would call the setter and start another refill.
    if (showing_ || line_ == nullptr) return;
    line_->SetFloorCount(value);
    ShowValues();
  });
  auto* lineForm = new QFormLayout;
  lineForm->addRow("Сдвиг от угла фасада, м", LeftShiftEdit);
  lineForm->addRow("Сдвиг от основания фасада, м", DownShiftEdit);
  lineForm->addRow("Количество точек (этажей)", FloorsCountSpinEdit);
  lineForm->addRow("Ширина окна, м", GapWidthEdit);
  lineForm->addRow("Высота окна, м", GapHeightEdit);
  lineForm->addRow("Высота этажа, м", FloorHeightEdit);
  auto* lineBox = new QGroupBox("Параметры линии точек");
  lineBox->setLayout(lineForm);

  OnlyThisLine = new QRadioButton("создать только эту линию точек");
  SeveralLines = new QRadioButton("создать несколько линий с заданным шагом");
  OnlyThisLine->setChecked(true);
  auto* options = new QVBoxLayout;
  options->addWidget(OnlyThisLine);
  options->addWidget(SeveralLines);
  auto* optionBox = new QGroupBox("Вариант действия");
  optionBox->setLayout(options);

  LinesCountEdit = new QSpinBox;
  LinesCountEdit->setRange(1, 10000);
  LinesCountEdit->setValue(1);
  StepEdit = new QLineEdit("0");
  auto* stepForm = new QFormLayout;
  stepForm->addRow("Количество линий", LinesCountEdit);
  stepForm->addRow("Шаг, м", StepEdit);
  auto* stepBox = new QGroupBox("Параметры шага");
  stepBox->setLayout(stepForm);

  OKBtn = new QPushButton("OK");
  CancelBtn = new QPushButton(QString::fromUtf8("Отмена"));
  // Enter takes the value of the edit typed in and presses "OK"; Escape presses «Отмена».
  OKBtn->setDefault(true);
  // In a dialog an auto-default button takes over Enter while it has the focus; switching that off
  // leaves "OK" as the default.
  CancelBtn->setAutoDefault(false);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lineBox);
  layout->addWidget(optionBox);
  layout->addWidget(stepBox);
  layout->addLayout(buttons);
  // The window keeps the size its layout asks for and cannot be resized by hand.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

// The dialog owns neither pointer. The world may be null, in which case nothing is repainted.
void TMicrofsLinePropsForm::SetMicLine(TMicrofsLine* line, TWorld* world) {
  line_ = line;
  world_ = world;
  ShowValues();
  LeftShiftEdit->setFocus();
}

void TMicrofsLinePropsForm::Repaint() {
  if (world_ != nullptr) world_->ReDrawMirrors();
}

void TMicrofsLinePropsForm::ShowValues() {
  if (line_ == nullptr) return;
  showing_ = true;
  LeftShiftEdit->setText(Shown(line_->LeftShift()));
  DownShiftEdit->setText(Shown(line_->DownShift()));
  FloorsCountSpinEdit->setValue(line_->FloorCount());
  GapWidthEdit->setText(Shown(line_->GapWidth()));
  GapHeightEdit->setText(Shown(line_->GapHeight()));
  FloorHeightEdit->setText(Shown(line_->FloorHeight()));
  showing_ = false;
  Repaint();
}

void TMicrofsLinePropsForm::EditFinished(QLineEdit* edit) {
  if (showing_ || line_ == nullptr) return;
  const double value = SafeStrToFloat(edit->text().toStdString());
  if (edit == LeftShiftEdit) line_->SetLeftShift(value);
  else if (edit == DownShiftEdit) line_->SetDownShift(value);
  else if (edit == GapWidthEdit) line_->SetGapWidth(value);
  else if (edit == GapHeightEdit) line_->SetGapHeight(value);
  else if (edit == FloorHeightEdit) line_->SetFloorHeight(value);
  // All fields are read back, not just the edited one, so a value the setter adjusted is seen at
  // once.
  ShowValues();
}

void TMicrofsLinePropsForm::accept() {
  if (line_ != nullptr) {
    // The edit being typed in counts, as when the person leaves it.
    if (auto* focused = qobject_cast<QLineEdit*>(focusWidget()); focused != nullptr && focused != StepEdit)
      EditFinished(focused);
    // With only this line wanted the count is 1 and the step 0, for which FurtherLineShifts gives
    // nothing and a single line is made.
    const int count = SeveralLines->isChecked() ? LinesCountEdit->value() : 1;
    const double step = SeveralLines->isChecked() ? SafeStrToFloat(StepEdit->text().toStdString()) : 0;
    MakeLineSeries(*line_, count, step);
    Repaint();
    if (RefreshGuide) RefreshGuide();
  }
  // The line is dropped before the window hides: an edit losing the focus then may still signal,
  // and EditFinished returns on a null line.
  line_ = nullptr;
  world_ = nullptr;
  QDialog::accept();
}

// Both pointers are moved to locals and cleared first, because RemoveLine may free the line. The
// views are redrawn after the removal, so they no longer show it.
void TMicrofsLinePropsForm::reject() {
  TMicrofsLine* line = line_;
  TWorld* world = world_;
  line_ = nullptr;
  world_ = nullptr;
  if (line != nullptr && RemoveLine) RemoveLine(line);
  if (world != nullptr) world->ReDrawMirrors();
  QDialog::reject();
}
