/*
 * Builds a form of four labelled edits above an OK/Cancel row and exposes the edits through the
 * public members, with no parsing or checking here.
 */
#include "views/scene/WindowDlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "views/kit/SceneDialogKit.h"

TWindowDlgForm::TWindowDlgForm(QWidget* parent) : QDialog(parent) {
  setObjectName("WindowDlgForm");
  setWindowTitle(QString::fromUtf8("Параметры проёма"));
  auto* layout = new QVBoxLayout(this);
  // Created without a parent; addLayout below hands it to the outer layout, which then owns it.
  auto* rows = new QFormLayout;
  ZShiftEdit = scenedlg::AddEdit(rows, "ZShiftEdit", " Высота подоконника, м", "0.8");
  HeightEdit = scenedlg::AddEdit(rows, "HeightEdit", " Высота проёма, м", "2");
  WidthEdit = scenedlg::AddEdit(rows, "WidthEdit", " Ширина проёма, м", "");
  XShiftEdit = scenedlg::AddEdit(rows, "XShiftEdit", " Расстояние от угла стены, м", "");
  layout->addLayout(rows);
  layout->addWidget(scenedlg::OkCancel(this));
}
