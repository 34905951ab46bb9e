/*
 * Edits a point as three texts and writes it back only when all of them parse. Showing the dialog
 * fills the edits from ZeroP, so the caller must set ZeroP before that. The accept button parses
 * the texts, stores the point and closes the dialog.
 */
#include "views/scene/ZeroPointDlg.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/NumberFormat.h"
#include "platform/UserInteraction.h"
#include "views/kit/SceneDialogKit.h"

TZeroPointDlgForm::TZeroPointDlgForm(QWidget* parent) : QDialog(parent) {
  setObjectName("ZeroPointDlgForm");
  setWindowTitle(QString::fromUtf8("Нулевая точка"));
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(QString::fromUtf8("Координаты нулевой точки"));
  auto* rows = new QFormLayout(group);
  Edit1 = scenedlg::AddEdit(rows, "Edit1", "X, м", "");
  Edit2 = scenedlg::AddEdit(rows, "Edit2", "Y, м", "");
  Edit3 = scenedlg::AddEdit(rows, "Edit3", "Z, м", "");
  layout->addWidget(group);
  scenedlg::AddButtonRow(layout, this, "Принять", "Отмена", BitBtn1, BitBtn2);
  connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

void TZeroPointDlgForm::showEvent(QShowEvent* event) {
  // The texts are set before the base class handles the event, replacing whatever an earlier
  // showing left in the edits.
  FormActivate();
  QDialog::showEvent(event);
}

void TZeroPointDlgForm::FormActivate() {
  Edit1->setText(scenedlg::Fixed2(ZeroP.x));
  Edit2->setText(scenedlg::Fixed2(ZeroP.y));
  Edit3->setText(scenedlg::Fixed2(ZeroP.z));
}

void TZeroPointDlgForm::BitBtn1Click() {
  try {
    // All three texts are converted before ZeroP is touched: with "1", "2", "abc" the third
    // conversion throws and ZeroP keeps its old value.
    const TXYZ p{CheckedStrToFloat(Edit1->text().toStdString()), CheckedStrToFloat(Edit2->text().toStdString()),
                 CheckedStrToFloat(Edit3->text().toStdString())};
    ZeroP = p;
  } catch (const EConvertError&) {
    platform::ShowMessage("Неправильный формат числа! Повторите ввод.");
    // Rewrites all three edits, so the valid numbers typed are dropped as well; the return keeps
    // the dialog open.
    FormActivate();
    return;
  }
  accept();
}
