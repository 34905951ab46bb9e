#pragma once
// The line-type dialog ("Свойства линии"): the five pen styles of an isoline level in an
// owner-drawn list; the isoline editor shows it modally with the level's style and takes the
// style chosen when the dialog was left with OK.

#include <QDialog>
#include <QPen>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The pen of an isoline style: 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, any other
// value solid.
Qt::PenStyle IsolinePenStyle(int style);

// The number of pen styles offered.
inline constexpr int kIsolineStyleCount = 5;

class TLinePropDlgForm : public QDialog {
  Q_OBJECT

 public:
  explicit TLinePropDlgForm(QWidget* parent = nullptr);

  // The chosen pen style.
  int LineStyle = 0;
  // Kept with the dialog; nothing uses it.
  int LineWidth = 1;
  // The dialog was left with OK.
  bool dlgOk = false;

  // On every showing: dlgOk false and the list on LineStyle (its first row when that is none).
  void FormActivate();
  void ListBox1Click();
  void OKBtnClick();
  void CancelBtnClick();

  QListWidget* ListBox1 = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QLabel* WidthLabel = nullptr;
  QLineEdit* WidthEdit = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
};
