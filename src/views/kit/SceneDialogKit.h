#pragma once
// Pieces the small dialogs of the views are made of: a labelled edit in a form layout and the
// standard OK and Cancel buttons bound to the dialog.

#include <QString>

class QBoxLayout;
class QDialog;
class QPushButton;
class QDialogButtonBox;
class QFormLayout;
class QLineEdit;

namespace scenedlg {

// An edit of that object name and text in a new row of the layout, under its caption.
QLineEdit* AddEdit(QFormLayout* rows, const char* objectName, const char* caption, const char* text);
// OK accepts the dialog, Cancel rejects it.
QDialogButtonBox* OkCancel(QDialog* dialog);
// The row of a dialog's own two buttons, right-aligned, added to the layout: BitBtn1 (the default
// button, which the caller binds) and BitBtn2, which rejects the dialog.
void AddButtonRow(QBoxLayout* layout, QDialog* dialog, const char* okText, const char* cancelText, QPushButton*& BitBtn1,
                  QPushButton*& BitBtn2);
// The number formatted "0.00" as the edits show it.
QString Fixed2(double value);

}  // namespace scenedlg
