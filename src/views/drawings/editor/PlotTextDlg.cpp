/*
 * Edits one text label through a dialog: filling copies the label's values into the edits, and OK
 * passes the edits back to be checked and written. The dialog owns the label object from one
 * filling to the next, so SetLabelVals has to come before Execute. A font picked on the way is
 * held apart from the label and goes in with the rest. A refusal or an exception is shown as a
 * message and leaves the dialog open with its input.
 */
#include "views/drawings/editor/PlotTextDlg.h"

#include <QFontDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

#include "platform/NumberFormat.h"
#include "platform/UserInteraction.h"
#include "views/drawings/GPDrawingText.h"

namespace {

QFont ToQFont(const TFont& font) {
  QFont qfont(QString::fromStdString(font.Name));
  // Qt takes only point sizes above zero; otherwise the default size of the font stays.
  if (font.Size > 0) qfont.setPointSize(font.Size);
  qfont.setBold(font.Bold);
  qfont.setItalic(font.Italic);
  qfont.setUnderline(font.Underline);
  qfont.setStrikeOut(font.StrikeOut);
  return qfont;
}

// The chosen font over the old one: the colour is not the font dialog's to change.
TFont FromQFont(const QFont& qfont, const TFont& old) {
  TFont font = old;
  font.Name = qfont.family().toStdString();
  // pointSize() is -1 for a font sized in pixels, and the old size is kept then.
  font.Size = qfont.pointSize() > 0 ? qfont.pointSize() : old.Size;
  font.Bold = qfont.bold();
  font.Italic = qfont.italic();
  font.Underline = qfont.underline();
  font.StrikeOut = qfont.strikeOut();
  return font;
}

}  // namespace

TPlotTextDLGForm::TPlotTextDLGForm(QWidget* parent) : QDialog(parent, Qt::Tool) {
  setObjectName("PlotTextDLGForm");
  setWindowTitle(QString::fromUtf8("Свойства надписи"));
  resize(304, 284);
  auto* layout = new QVBoxLayout(this);
  auto* textGroup = new QGroupBox(QString::fromUtf8("Текст надписи"));
  auto* textLayout = new QVBoxLayout(textGroup);
  Memo1 = new QPlainTextEdit;
  Memo1->setObjectName("Memo1");
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  textLayout->addWidget(Memo1);
  layout->addWidget(textGroup, 1);
  auto* propsGroup = new QGroupBox(QString::fromUtf8("Свойства"));
  auto* props = new QFormLayout(propsGroup);
  AngEdit = new QLineEdit;
  AngEdit->setObjectName("AngEdit");
  props->addRow(QString::fromUtf8("Угол поворота °"), AngEdit);
  Label3 = new QLabel(QString::fromUtf8(editor::kHeightInMetres));
  Label3->setObjectName("Label3");
  HeightEdit = new QLineEdit;
  HeightEdit->setObjectName("HeightEdit");
  props->addRow(Label3, HeightEdit);
  Button1 = new QPushButton(QString::fromUtf8("Шрифт"));
  Button1->setObjectName("Button1");
  props->addRow(Button1);
  layout->addWidget(propsGroup);
  auto* buttons = new QHBoxLayout;
  BitBtn1 = new QPushButton(QStringLiteral("OK"));
  BitBtn1->setObjectName("BitBtn1");
  BitBtn1->setDefault(true);
  BitBtn2 = new QPushButton(QString::fromUtf8("Отмена"));
  BitBtn2->setObjectName("BitBtn2");
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  layout->addLayout(buttons);

  // Held as a function object, so the font choice can be replaced without touching the button's
  // handler.
  FontDialog1 = [this](const TFont& font) { return ChooseFont(font, this); };
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  // OK is not tied to accept directly: BitBtn1Click closes the dialog only after the values are
  // taken.
  connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

TPlotTextDLGForm::~TPlotTextDLGForm() = default;

void TPlotTextDLGForm::SetLabelVals(TGPDrawingText& text) {
  SetLabelVals(editor::SheetTextLabel(text));
  // Set after the call, because the other overload sets SenderType to 0.
  SenderType = 1;
}

void TPlotTextDLGForm::SetLabelVals(std::unique_ptr<editor::ITextLabel> label) {
  // A null label changes nothing: the dialog keeps the label and the texts it had.
  if (label == nullptr) return;
  label_ = std::move(label);
  SenderType = 0;
  // A font picked for the previous label must not be written to this one.
  chosenFont_.reset();
  Memo1->setPlainText(QString::fromStdString(editor::JoinLines(label_->Lines())));
  // With everything selected, typing replaces the old text at once.
  Memo1->selectAll();
  AngEdit->setText(QString::fromStdString(FloatToStr(label_->Angle())));
  HeightEdit->setText(QString::fromStdString(FloatToStr(label_->Height())));
  if (const auto caption = label_->HeightCaption()) Label3->setText(QString::fromStdString(*caption));
}

bool TPlotTextDLGForm::Execute() {
  return exec() == QDialog::Accepted;
}

void TPlotTextDLGForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Memo1->setFocus();
}

void TPlotTextDLGForm::Button1Click() {
  if (label_ == nullptr) return;
  try {
    // A second visit starts from the font picked before, not from the label's; cancelling keeps
    // that earlier pick.
    if (auto chosen = FontDialog1(chosenFont_.value_or(label_->Font()))) chosenFont_ = *chosen;
  } catch (const std::exception& error) {
    // Exceptions are caught here because Qt does not support them passing out of a slot into its
    // event loop.
    platform::ShowMessage(error.what());
  }
}

void TPlotTextDLGForm::BitBtn1Click() {
  // With no label there is nothing to write, yet the dialog still closes as accepted and Execute
  // returns true.
  if (label_ == nullptr) {
    accept();
    return;
  }
  try {
    const auto refusal =
        editor::ApplyTextLabel(*label_, editor::MemoLines(Memo1->toPlainText().toStdString()),
                               AngEdit->text().toStdString(), HeightEdit->text().toStdString(), chosenFont_);
    if (refusal) {
      platform::ShowMessage(*refusal);
      // The picked font is kept along with the typed texts, so the next OK applies it too.
      return;
    }
  } catch (const std::exception& error) {
    platform::ShowMessage(error.what());
    return;
  }
  chosenFont_.reset();
  accept();
}

std::optional<TFont> ChooseFont(const TFont& font, QWidget* owner) {
  bool ok = false;
  const QFont chosen = QFontDialog::getFont(&ok, ToQFont(font), owner);
  // On cancel getFont returns the font it started with, so only the flag tells a cancel from a
  // confirmed choice.
  if (!ok) return std::nullopt;
  return FromQFont(chosen, font);
}

TPlotTextDLGForm& PlotTextDLGForm() {
  static QPointer<TPlotTextDLGForm> form;
  if (!form) form = new TPlotTextDLGForm;
  return *form;
}
