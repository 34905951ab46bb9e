/*
 * Lays out four text fields for the bounds of a plan and turns their text into numbers when
 * BitBtn1 is pressed. showEvent clears DlgOk at each showing, and BitBtn1Click sets it once all
 * four texts have converted, so the flag tells whether the dlg values belong to an accepted entry.
 */
#include "views/scene/NewPlanCoordDlg.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/NumberFormat.h"
#include "platform/UserInteraction.h"
#include "views/kit/SceneDialogKit.h"

TNewPlanCoordDlgForm::TNewPlanCoordDlgForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("NewPlanCoordDlgForm"));
  setWindowTitle(QStringLiteral("Свойства плана"));
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(QStringLiteral(" Введите границы плана "), this);
  auto* form = new QFormLayout(group);
  XminEdit = scenedlg::AddEdit(form, "XminEdit", "Хмин., м", "0");
  XmaxEdit = scenedlg::AddEdit(form, "XmaxEdit", "Хмакс., м", "100");
  YminEdit = scenedlg::AddEdit(form, "YminEdit", "Yмин., м", "0");
  YmaxEdit = scenedlg::AddEdit(form, "YmaxEdit", "Yмакс., м", "100");
  layout->addWidget(group);
  scenedlg::AddButtonRow(layout, this, "OK", "Отмена", BitBtn1, BitBtn2);
  connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

void TNewPlanCoordDlgForm::showEvent(QShowEvent* event) {
  // The form object is reused, so an earlier acceptance must not be read as the answer to this
  // showing.
  DlgOk = false;
  // Every time it opens the bounds are typed from the first field on and Enter accepts them: the
  // dialog is kept between uses, and a click on «Отмена» left the keyboard, and Enter, on it.
  XminEdit->setFocus(Qt::OtherFocusReason);
  XminEdit->selectAll();
  BitBtn1->setDefault(true);
  QDialog::showEvent(event);
}

void TNewPlanCoordDlgForm::BitBtn1Click() {
  struct Field {
    QLineEdit* edit;
    double* value;
    const char* message;
  };
  // Row order is checking order: with both Y texts wrong, the message for Yмакс. comes first,
  // although its field stands below Yмин. in the form.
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
      // A failed conversion throws before the assignment, so this value keeps its earlier number;
      // returning here leaves DlgOk false and the dialog open.
      platform::ShowMessage(field.message);
      field.edit->setFocus();
      field.edit->selectAll();
      return;
    }
  }
  DlgOk = true;
  accept();
}
