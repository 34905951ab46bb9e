/*
 * Collects the choices for a calculated series and passes them to RunSeriesOperation. SetDelone
 * fills both series lists from the field before a showing, Operation packs the state of the
 * controls into a TSeriesOperation, and Execute runs it and closes the dialog. Since done drops
 * the field and the world, SetDelone has to be called again before the next showing.
 */
#include "views/dialogs/CalculatedFields.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Delone.h"

TCalculatedFieldsForm::TCalculatedFieldsForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Вычисляемые ряды");
  setModal(true);
  Label6 = new QLabel;
  Label6->setStyleSheet("color: blue;");
  NewFieldNameEdit = new QLineEdit("new");
  F1Box = new QComboBox;
  F2Box = new QComboBox;
  F1Mn = new QLineEdit("1");
  F2Mn = new QLineEdit("1");
  ResMn = new QLineEdit("1");
  OperBox = new QComboBox;
  // The line order is the operation code: currentIndex goes unchanged into TSeriesOperation, so a
  // line's place must match its case in Evaluate.
  for (const char* name : kSeriesOperationNames) OperBox->addItem(name);
  OperBox->setCurrentIndex(-1);
  BitBtn1 = new QPushButton("Выполнить");
  BitBtn2 = new QPushButton("Отмена");
  BitBtn1->setDefault(true);
  // Without auto-default, Enter pressed while this button has the focus does not turn it into the
  // default one.
  BitBtn2->setAutoDefault(false);

  auto* form = new QFormLayout;
  form->addRow(Label6);
  form->addRow("Название нового ряда", NewFieldNameEdit);
  form->addRow("Ряд 1", F1Box);
  form->addRow("Множитель", F1Mn);
  form->addRow("Ряд 2", F2Box);
  form->addRow("Множитель", F2Mn);
  form->addRow("Операция над рядами", OperBox);
  form->addRow("Множитель", ResMn);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(buttons);
  connect(BitBtn1, &QPushButton::clicked, this, [this] { Execute(); });
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
  resize(460, 320);
}

void TCalculatedFieldsForm::SetDelone(TDelone* fdl, TWorld* world) {
  dl_ = fdl;
  world_ = world;
  F1Box->clear();
  F2Box->clear();
  if (dl_ != nullptr) {
    for (const std::string& name : dl_->ValuesNames) {
      F1Box->addItem(QString::fromStdString(name));
      F2Box->addItem(QString::fromStdString(name));
    }
    Label6->setText(QString::fromStdString(dl_->Name));
  }
  // Adding the first line to an empty combo box makes it current, so the choice is cleared after
  // the filling.
  F1Box->setCurrentIndex(-1);
  F2Box->setCurrentIndex(-1);
}

// The lists follow the order of ValuesNames, so a line number is also a series index: the third
// line gives 2, no choice gives -1.
TSeriesOperation TCalculatedFieldsForm::Operation() const {
  TSeriesOperation op;
  op.NewName = NewFieldNameEdit->text().toStdString();
  op.Series1 = F1Box->currentIndex();
  op.Series2 = F2Box->currentIndex();
  op.Operation = OperBox->currentIndex();
  op.M1 = F1Mn->text().toStdString();
  op.M2 = F2Mn->text().toStdString();
  op.MR = ResMn->text().toStdString();
  return op;
}

void TCalculatedFieldsForm::Execute() {
  if (dl_ != nullptr) RunSeriesOperation(*dl_, Operation(), world_);
  accept();
}

// Both accept and reject end here, so the pointers are dropped however the dialog closes.
void TCalculatedFieldsForm::done(int result) {
  // The dialog lets go of the field: the next showing gets its own.
  dl_ = nullptr;
  world_ = nullptr;
  QDialog::done(result);
}
