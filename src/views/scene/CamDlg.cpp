/*
 * Builds a tool window around a single label, whose public pointer lets other code set its text.
 */
#include "views/scene/CamDlg.h"

#include <QLabel>
#include <QVBoxLayout>

TCamDlgForm::TCamDlgForm(QWidget* parent) : QDialog(parent, Qt::Tool) {
  setObjectName("CamDlgForm");
  setWindowTitle(QStringLiteral("Camera"));
  auto* layout = new QVBoxLayout(this);
  Label1 = new QLabel(QStringLiteral("Label1"));
  layout->addWidget(Label1);
}
