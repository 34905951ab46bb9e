/*
 * Builds the auto-save settings dialog and runs it modally. The constructor lays out the controls
 * once; Run fills them and lends the dialog a callback, which the OK handler calls with the values
 * then on screen.
 */
#include "app/AutoSaveParamsDlg.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TAutoSaveParamsDlgForm::TAutoSaveParamsDlgForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("AutoSaveParamsDlgForm"));
  setWindowTitle(QStringLiteral("Параметры автосохранения"));
  auto* layout = new QVBoxLayout(this);
  CheckBox1 = new QCheckBox(QStringLiteral("  Включить автосохранение проектов"), this);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  auto* row = new QHBoxLayout;
  SpinEdit1 = new QSpinBox(this);
  SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
  // Qt clamps what setValue gets to this range, so a stored interval of 0 shows as 1 and 500 as
  // 180.
  SpinEdit1->setRange(1, 180);
  row->addWidget(SpinEdit1);
  row->addWidget(new QLabel(QStringLiteral("Интервал автосохранения в минутах"), this));
  row->addStretch();
  auto* note = new QLabel(
      QStringLiteral("* Автосохранение не будет работать с проектами, у которых не задано имя файла."), this);
  note->setStyleSheet(QStringLiteral("color: red;"));
  note->setWordWrap(true);
  BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setDefault(true);
  layout->addWidget(CheckBox1);
  layout->addLayout(row);
  layout->addWidget(note);
  layout->addWidget(BitBtn1, 0, Qt::AlignHCenter);
  connect(BitBtn1, &QPushButton::clicked, this, [this] {
    // Runs while exec in Run still waits and apply_ is set; closing the dialog another way applies
    // nothing.
    if (apply_) apply_(CheckBox1->isChecked(), SpinEdit1->value());
    accept();
  });
}

int TAutoSaveParamsDlgForm::Run(bool doAutoSave, int minutes, const Apply& apply) {
  CheckBox1->setChecked(doAutoSave);
  SpinEdit1->setValue(minutes);
  apply_ = apply;
  const int result = exec();
  // Dropped so that nothing the callback captured is held after the call.
  apply_ = nullptr;
  return result;
}
