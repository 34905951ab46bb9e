/*
 * Builds the size dialog and keeps width, height and enlargement in step while it is open. A key
 * press passes through the event filter, which marks the edit being typed in; the edit's text
 * change then recomputes the other side through the size rules. The two editing flags are shared
 * by all the handlers and decide which of them may act, so a handler sets them around its own
 * writes and puts them back afterwards.
 */
#include "views/drawings/editor/ImgParams.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QGroupBox>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "views/drawings/editor/ImageSizeRules.h"

namespace {

// A captioned spin box of its own, min..max, on a margin-less panel.
QWidget* Panel(const char* name, const char* caption, QSpinBox*& spin, const char* spinName, int min, int max) {
  // The spin box is handed back through the reference, while the panel owns it through its layout;
  // the panel itself has no parent until the caller adds it to a layout.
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
  setBackgroundRole(QPalette::ToolTipBase);
  setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(this);
  HeadingLabel = new QLabel(QString::fromUtf8("Введите размеры в пикселях или коэф. масштаба"));
  HeadingLabel->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
  layout->addWidget(HeadingLabel);

  auto* frames = new QHBoxLayout;
  auto* sizeFrame = new QGroupBox;
  auto* size = new QFormLayout(sizeFrame);
  WidthEdit = new QLineEdit;
  WidthEdit->setObjectName("WidthEdit");
  HeightEdit = new QLineEdit;
  HeightEdit->setObjectName("HeightEdit");
  size->addRow(QString::fromUtf8("Ширина, пикс."), WidthEdit);
  size->addRow(QString::fromUtf8("Высота, пикс."), HeightEdit);
  CheckBox1 = new QCheckBox(QString::fromUtf8("сохранять пропорции"));
  CheckBox1->setObjectName("CheckBox1");
  CheckBox1->setChecked(true);
  size->addRow(CheckBox1);
  frames->addWidget(sizeFrame);
  auto* scaleFrame = new QGroupBox;
  auto* scale = new QVBoxLayout(scaleFrame);
  scale->addWidget(Panel("ScalePanel", "Коэффициент масштаба", ScaleEdit, "ScaleEdit", 1, 100));
  JPEGPanel = Panel("JPEGPanel", "Качество JPEG", CompressionQEdit, "CompressionQEdit", 1, 100);
  CompressionQEdit->setValue(100);
  scale->addWidget(JPEGPanel);
  DPIPanel = Panel("DPIPanel", "Точек на дюйм", DPISpinEdit, "DPISpinEdit", 50, 2000);
  DPISpinEdit->setValue(100);
  // An explicit hide outlasts the showing of the dialog, which would otherwise show its child
  // panels too.
  DPIPanel->hide();
  scale->addWidget(DPIPanel);
  frames->addWidget(scaleFrame);
  layout->addLayout(frames);
  BitBtn1 = new QPushButton(QStringLiteral("OK"));
  BitBtn1->setObjectName("BitBtn1");
  BitBtn1->setDefault(true);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(BitBtn1, 0, Qt::AlignRight);

  WidthEdit->installEventFilter(this);
  HeightEdit->installEventFilter(this);
  connect(WidthEdit, &QLineEdit::textChanged, this, [this] { WidthEditChange(); });
  connect(HeightEdit, &QLineEdit::textChanged, this, [this] { HeightEditChange(); });
  // Connected once the spin box has its range, so building the dialog leaves both size edits
  // empty.
  connect(ScaleEdit, &QSpinBox::valueChanged, this, [this] { ScaleEditChange(); });
}

bool TImgParamsForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    if (watched == WidthEdit) {
      // The filter sees the key before the edit does, so the flags are already right when
      // textChanged arrives.
      Wediting = true;
      Hediting = false;
    }
    if (watched == HeightEdit) {
      Hediting = true;
      Wediting = false;
    }
  }
  // The key is only observed here; the base class result lets it go on to the edit.
  return QDialog::eventFilter(watched, event);
}

namespace {

// Writes the edit only when its text changes, so that no further update starts.
void SetEditText(QLineEdit* edit, int value) {
  const QString text = QString::number(value);
  if (edit->text() != text) edit->setText(text);
}

}  // namespace

void TImgParamsForm::WidthEditChange() {
  if (Hediting || !CheckBox1->isChecked()) return;
  const std::optional<int> height = editor::HeightForWidth(WidthEdit->text().toStdString(), PropScale);
  // An empty or half-typed width that gives no number leaves the height as it stands.
  if (!height) return;
  const bool editing = Wediting;
  // This makes HeightEditChange return at once. Without it rounding could rewrite the typed side:
  // at a proportion of 3, width 100 gives height 33, which would turn the width into 99.
  Wediting = true;
  SetEditText(HeightEdit, *height);
  Wediting = editing;
}

void TImgParamsForm::HeightEditChange() {
  if (Wediting || !CheckBox1->isChecked()) return;
  const std::optional<int> width = editor::WidthForHeight(HeightEdit->text().toStdString(), PropScale);
  if (!width) return;
  const bool editing = Hediting;
  Hediting = true;
  SetEditText(WidthEdit, *width);
  Hediting = editing;
}

void TImgParamsForm::ScaleEditChange() {
  const bool w = Wediting;
  const bool h = Hediting;
  // With both flags set neither side is derived from the other, so each is an exact multiple of
  // its first size: 301 x 200 at 2 gives 602 x 400, whether or not the proportion box is checked.
  Wediting = Hediting = true;
  SetEditText(WidthEdit, FirstWidth * ScaleEdit->value());
  SetEditText(HeightEdit, FirstHeight * ScaleEdit->value());
  Wediting = w;
  Hediting = h;
}

TImgParamsForm& ImgParamsForm() {
  // Lives until the application goes; made again if something closed and freed it.
  static QPointer<TImgParamsForm> form;
  // The first call needs a running QApplication, since a widget is made here.
  if (!form) form = new TImgParamsForm;
  return *form;
}
