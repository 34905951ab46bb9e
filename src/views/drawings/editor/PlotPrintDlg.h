#pragma once
// The print dialogs of the drawings: "Настройки печати" asks how a drawing is scaled to the
// printer (fitted to one sheet, the scale on screen, or a metric scale 1:N) and keeps the last
// choice; "Вывод на принтер" shows the paper's printable size and the page count before
// printing. The openers show them modally and go on only with OK.

#include <QDialog>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// How a drawing is scaled for the printer.
enum class TPrintScaling { FitOnePage, CurrentScale, MetricScale };

class TPlotPrintDlgForm : public QDialog {
  Q_OBJECT

 public:
  explicit TPlotPrintDlgForm(QWidget* parent = nullptr);

  QRadioButton* SpreadRB = nullptr;
  QRadioButton* CurSkaleRB = nullptr;
  QRadioButton* UseScaleRB = nullptr;
  // The denominator N of the scale 1:N, as typed.
  QLineEdit* ScaleEdit = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

  TPrintScaling Scaling() const;
  std::string ScaleText() const;
};

class TPrePrintDlgForm : public QDialog {
  Q_OBJECT

 public:
  explicit TPrePrintDlgForm(QWidget* parent = nullptr);

  // Writes the printable size in millimetres and the page count.
  void SetPrintout(int widthMm, int heightMm, int pages);

  QLabel* SizeLabel = nullptr;
  QLabel* PagesLabel = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
};

// The dialogs of the run, made at the first call; each keeps its values between uses.
TPlotPrintDlgForm& PlotPrintDlgForm();
TPrePrintDlgForm& PrePrintDlgForm();
