/*
 * Builds the image-size dialog and keeps its width, height and scale fields in step. A key press
 * sets the flag of the edit it went to, and the change handlers read these flags to tell which
 * side leads and which one is derived. While a handler writes to the other edit it raises its own
 * flag for that time, which stops the textChanged signal from coming back.
 */
#include "views/drawings/ImgParamsForm.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

namespace {

// A captioned spin box of its own, min..max, on a margin-less panel.
QWidget* Panel(const char* name, const char* caption, QSpinBox*& spin, const char* spinName, int min, int max) {
  // The panel starts without a parent; the dialog's layout adopts it, and the spin box goes to the
  // panel in the same way, so Qt frees both with the dialog.
  auto* panel = new QWidget;
  panel->setObjectName(name);
  auto* layout = new QFormLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  spin = new QSpinBox;
  spin->setObjectName(spinName);
  spin->setRange(min, max);
  layout->addRow(QString::fromUtf8(caption), spin);
  return panel;
}

}  // namespace

TImgParamsForm::TImgParamsForm(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
  setObjectName("ImgParamsForm");
  setWindowTitle(QString::fromUtf8("Размеры изображения"));
  auto* layout = new QVBoxLayout(this);
  auto* size = new QFormLayout;
  WidthEdit = new QLineEdit;
  WidthEdit->setObjectName("WidthEdit");
  HeightEdit = new QLineEdit;
  HeightEdit->setObjectName("HeightEdit");
  size->addRow(QString::fromUtf8("Ширина, пикс."), WidthEdit);
  size->addRow(QString::fromUtf8("Высота, пикс."), HeightEdit);
  layout->addLayout(size);
  CheckBox1 = new QCheckBox(QString::fromUtf8("сохранять пропорции"));
  CheckBox1->setObjectName("CheckBox1");
  CheckBox1->setChecked(true);
  layout->addWidget(CheckBox1);
  layout->addWidget(Panel("ScalePanel", "Масштаб", ScaleEdit, "ScaleEdit", 1, 100));
  JPEGPanel = Panel("JPEGPanel", "Качество JPEG", CompressionQEdit, "CompressionQEdit", 1, 100);
  CompressionQEdit->setValue(100);
  layout->addWidget(JPEGPanel);
  DPIPanel = Panel("DPIPanel", "Точек на дюйм", DPISpinEdit, "DPISpinEdit", 50, 2000);
  DPISpinEdit->setValue(96);
  layout->addWidget(DPIPanel);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);

  WidthEdit->installEventFilter(this);
  HeightEdit->installEventFilter(this);
  // Connected after the ranges are set: setRange moves ScaleEdit from 0 to 1, which would
  // otherwise run ScaleEditChange while FirstWidth and FirstHeight are still 0.
  connect(WidthEdit, &QLineEdit::textChanged, this, [this] { WidthEditChange(); });
  connect(HeightEdit, &QLineEdit::textChanged, this, [this] { HeightEditChange(); });
  connect(ScaleEdit, &QSpinBox::valueChanged, this, [this] { ScaleEditChange(); });
}

bool TImgParamsForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    if (watched == WidthEdit) Wediting = true;
    if (watched == HeightEdit) Hediting = true;
  }
  // The key is only noted, and the event goes on to the edit as usual.
  return QDialog::eventFilter(watched, event);
}

void TImgParamsForm::WidthEditChange() {
  // PropScale is the divisor below, so zero and negative values end here.
  if (!CheckBox1->isChecked() || Hediting || PropScale <= 0) return;
  bool ok = false;
  const int width = WidthEdit->text().toInt(&ok);
  if (!ok) return;
  const bool editing = Wediting;
  // Without the flag, HeightEditChange would write back a rounded width: at a PropScale of 1.5,
  // typing 100 gives a height of 67, which would turn the width into 101.
  Wediting = true;
  HeightEdit->setText(QString::number(std::lround(width / PropScale)));
  Wediting = editing;
}

void TImgParamsForm::HeightEditChange() {
  if (!CheckBox1->isChecked() || Wediting) return;
  bool ok = false;
  const int height = HeightEdit->text().toInt(&ok);
  if (!ok) return;
  const bool editing = Hediting;
  Hediting = true;
  WidthEdit->setText(QString::number(std::lround(height * PropScale)));
  Hediting = editing;
}

void TImgParamsForm::ScaleEditChange() {
  const bool w = Wediting;
  const bool h = Hediting;
  // Both flags are up so that neither handler derives a side from the other; each is an exact
  // multiple. A size of 640 x 480 at scale 3 gives 1920 x 1440.
  Wediting = Hediting = true;
  WidthEdit->setText(QString::number(FirstWidth * ScaleEdit->value()));
  HeightEdit->setText(QString::number(FirstHeight * ScaleEdit->value()));
  Wediting = w;
  Hediting = h;
}

TImgParamsForm& ImgParamsForm() {
  // Lives until the application goes; made again if something closed and freed it.
  static QPointer<TImgParamsForm> form;
  if (!form) form = new TImgParamsForm;
  return *form;
}
