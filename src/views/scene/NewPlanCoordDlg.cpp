#include "views/scene/NewPlanCoordDlg.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/NumberFormat.h"
#include "platform/UserInteraction.h"

namespace {

QLineEdit* AddEdit(QFormLayout* form, QWidget* parent, const char* objectName, const char* label,
                   const char* text) {
  auto* edit = new QLineEdit(QString::fromUtf8(text), parent);
  edit->setObjectName(QString::fromUtf8(objectName));
  form->addRow(QString::fromUtf8(label), edit);
  return edit;
}

}  // namespace

TNewPlanCoordDlgForm::TNewPlanCoordDlgForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("NewPlanCoordDlgForm"));
  setWindowTitle(QStringLiteral("Свойства плана"));
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(QStringLiteral(" Введите границы плана "), this);
  auto* form = new QFormLayout(group);
  XminEdit = AddEdit(form, group, "XminEdit", "Хмин., м", "0");
  XmaxEdit = AddEdit(form, group, "XmaxEdit", "Хмакс., м", "100");
  YminEdit = AddEdit(form, group, "YminEdit", "Yмин., м", "0");
  YmaxEdit = AddEdit(form, group, "YmaxEdit", "Yмакс., м", "100");
  layout->addWidget(group);
  auto* buttons = new QHBoxLayout;
  BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setDefault(true);
  BitBtn2 = new QPushButton(QStringLiteral("Отмена"), this);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  layout->addLayout(buttons);
  connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TNewPlanCoordDlgForm::showEvent(QShowEvent* event) {
  DlgOk = false;
  QDialog::showEvent(event);
}

void TNewPlanCoordDlgForm::BitBtn1Click() {
  struct Field {
    QLineEdit* edit;
    double* value;
    const char* message;
  };
  const Field fields[] = {
      {XminEdit, &dlgXmin, "Проверьте правильность ввода Хмин.!"},
      {XmaxEdit, &dlgXmax, "Проверьте правильность ввода Хмакс.!"},
      {YmaxEdit, &dlgYmax, "Проверьте правильность ввода Yмакс.!"},
      {YminEdit, &dlgYmin, "Проверьте правильность ввода Yмин.!"},
  };
  for (const Field& field : fields) {
    try {
      *field.value = CheckedStrToFloat(field.edit->text().toStdString());
    } catch (const EConvertError&) {
      platform::ShowMessage(field.message);
      field.edit->setFocus();
      field.edit->selectAll();
      return;
    }
  }
  DlgOk = true;
  accept();
}
