/*
 * Builds the widgets that small Qt dialogs share and wires their closing buttons to the dialog.
 * Captions and texts arrive as UTF-8 bytes, and the widgets get object names by which they can be
 * looked up.
 */
#include "views/kit/SceneDialogKit.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QLineEdit>

#include "platform/NumberFormat.h"

namespace scenedlg {

QLineEdit* AddEdit(QFormLayout* rows, const char* objectName, const char* caption, const char* text) {
  // Created without a parent; addRow gives it to the widget that the layout belongs to, which then
  // owns it.
  auto* edit = new QLineEdit(QString::fromUtf8(text));
  edit->setObjectName(QString::fromUtf8(objectName));
  rows->addRow(QString::fromUtf8(caption), edit);
  return edit;
}

QDialogButtonBox* OkCancel(QDialog* dialog) {
  // Also parentless: the caller has to add it to a layout of the dialog, or nothing deletes it
  // before the dialog goes.
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->setObjectName("Buttons");
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

void AddButtonRow(QBoxLayout* layout, QDialog* dialog, const char* okText, const char* cancelText, QPushButton*& BitBtn1,
                  QPushButton*& BitBtn2) {
  auto* buttons = new QHBoxLayout;
  BitBtn1 = new QPushButton(QString::fromUtf8(okText), dialog);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setDefault(true);
  BitBtn2 = new QPushButton(QString::fromUtf8(cancelText), dialog);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  layout->addLayout(buttons);
  QObject::connect(BitBtn2, &QPushButton::clicked, dialog, &QDialog::reject);
}

QString Fixed2(double value) {
  return QString::fromStdString(FormatFloat("0.00", value));
}

}  // namespace scenedlg
