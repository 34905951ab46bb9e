/*
 * Edits one label of the ray drawings in place and converts label fonts to Qt fonts and back.
 * SetLabelVals keeps the caller's pointer and fills the fields; the OK and font handlers then
 * write straight into that label, so it must stay alive while the dialog is in use.
 */
#include "daylight/ui/PlotLabelDlg.h"

#include <QFontDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "daylight/ui/DaylightUi.h"
#include "platform/NumberFormat.h"

using daylightui::Qt8;

// Label sizes are points at the screen's 96 pixels per inch, kept as pixels so that a recorded
// picture plays at the same size on any device.
QFont ToQFont(const TLabelFont& font, int size) {
  QFont f(Qt8(font.Name));
  // Whole-number arithmetic: 10 points give 960 / 72 = 13 pixels. The lower limit is there because
  // Qt refuses a pixel size of zero or less.
  f.setPixelSize(std::max(1, size * 96 / 72));
  f.setBold(font.Bold);
  f.setItalic(font.Italic);
  f.setUnderline(font.Underline);
  f.setStrikeOut(font.StrikeOut);
  return f;
}

TLabelFont FromQFont(const QFont& font, TColor color) {
  TLabelFont f;
  f.Name = font.family().toStdString();
  // A font sized in pixels reports a point size of -1 and is converted back, rounding down: 13
  // pixels become 936 / 96 = 9 points.
  f.Size = font.pointSize() > 0 ? font.pointSize() : std::max(1, font.pixelSize() * 72 / 96);
  f.Color = color;
  f.Bold = font.bold();
  f.Italic = font.italic();
  f.Underline = font.underline();
  f.StrikeOut = font.strikeOut();
  return f;
}

std::optional<TLabelFont> AskLabelFont(QWidget* parent, const TLabelFont& font) {
  QFont start = ToQFont(font, font.Size);
  // Replaces the pixel size by the label's points, so a 10 point label opens as 10; going through
  // 13 pixels would bring it back as 9.
  start.setPointSize(std::max(1, font.Size));
  bool ok = false;
  const QFont chosen = QFontDialog::getFont(&ok, start, parent);
  if (!ok) return std::nullopt;
  // The font dialog returns no colour, so the label's own is carried over.
  return FromQFont(chosen, font.Color);
}

TPlotLabelDLGForm::TPlotLabelDLGForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromUtf8("Свойства надписи"));
  Memo1 = new QPlainTextEdit;
  AngEdit = new QLineEdit;
  HeightEdit = new QLineEdit;
  Button1 = new QPushButton(QString::fromUtf8("Шрифт"));
  BitBtn1 = new QPushButton(QString::fromUtf8("OK"));
  BitBtn2 = new QPushButton(QString::fromUtf8("Отмена"));
  auto* form = new QFormLayout;
  form->addRow(QString::fromUtf8("Текст"), Memo1);
  form->addRow(QString::fromUtf8("Угол поворота °"), AngEdit);
  form->addRow(QString::fromUtf8("Высота шрифта, м"), HeightEdit);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Button1);
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(buttons);
  FontDialog1 = [this](const TLabelFont& font) { return AskLabelFont(this, font); };
  connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
  connect(Button1, &QPushButton::clicked, this, [this] { daylightui::Told([this] { Button1Click(); }); });
}

void TPlotLabelDLGForm::SetLabelVals(TPlotText* Lb) {
  CurLb = Lb;
  // Without a label the fields keep their contents, and OK just closes the dialog.
  if (Lb == nullptr) return;
  Memo1->setPlainText(Qt8(Lb->Text));
  AngEdit->setText(Qt8(FloatToStr(Lb->TxtAngle)));
  HeightEdit->setText(Qt8(FloatToStr(Lb->TxtHeight)));
}

void TPlotLabelDLGForm::BitBtn1Click() {
  if (CurLb == nullptr) {
    accept();
    return;
  }
  try {
    CurLb->Text = Memo1->toPlainText().toStdString();
    // A failed conversion throws before the assignment, so the number that failed keeps its old
    // value.
    CurLb->TxtAngle = CheckedStrToFloat(AngEdit->text().toStdString());
    CurLb->TxtHeight = CheckedStrToFloat(HeightEdit->text().toStdString());
  } catch (const EConvertError& error) {
    platform::ShowMessage(error.what());
    return;
  }
  accept();
}

void TPlotLabelDLGForm::Button1Click() {
  if (CurLb == nullptr) return;
  // A cancelled font dialog returns none and leaves the label's font as it was.
  if (const std::optional<TLabelFont> chosen = FontDialog1(CurLb->TxtFont)) CurLb->TxtFont = *chosen;
}
