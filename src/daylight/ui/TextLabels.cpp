/*
 * Edits a list of text labels that belongs to another window, through a table and a row of common
 * parameters. The form holds raw pointers: LbList to the caller's list, CurLb to the active label
 * in it, and SenderForm to the window to redraw. Table row 0 is a header, so row n stands for
 * label n - 1 throughout. Clicking a row makes its label active and loads its font, height and
 * angle into AllFont, AllHeight and AllAng, which the apply buttons then write to labels.
 * SetLabels has to supply the list before there is anything to edit.
 */
#include "daylight/ui/TextLabels.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "daylight/ui/DaylightUi.h"
#include "daylight/ui/Plot.h"
#include "daylight/ui/PlotLabelDlg.h"
#include "platform/NumberFormat.h"

using daylightui::Qt8;
using daylightui::Told;

namespace {

QString Short(double v) {
  return Qt8(FormatFloat("0.##", v));
}

// A number typed into the table, read as everywhere ("," taken for "."); a text that is no
// number leaves the value as it was.
void ReadNumber(const QString& text, double& value) {
  // Parsing goes into a temporary, so value changes only on success. The text is tried as typed
  // first and then with the comma replaced, so "0,8" can also be read as "0.8".
  double read = 0;
  if (TryStrToFloat(text.toStdString(), read) || TryStrToFloat(QString(text).replace(',', '.').toStdString(), read))
    value = read;
}

// Paints the label table and hands every key released in a cell editor to the window.
class LabelTablePainter : public QStyledItemDelegate {
 public:
  // The form is the delegate's parent and so deletes it; setItemDelegate does not take ownership.
  explicit LabelTablePainter(TTextLabelsForm& form) : QStyledItemDelegate(&form), form_(form) {}

  // Ticks, colours and fonts are taken from the labels at paint time, and only the texts come from
  // the cells. A change of tick or active label therefore needs just a viewport update, not a
  // refill.
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QRect rect = option.rect;
    const int row = index.row();
    const int col = index.column();
    p->save();
    if (row == 0) {
      p->fillRect(rect, daylightui::ToQColor(kclBtnFace));
      p->setPen(Qt::black);
      p->drawText(rect, Qt::AlignCenter, index.data().toString());
    } else if (const TPlotText* label = Label(row)) {
      p->fillRect(rect, label == form_.CurLb ? daylightui::ToQColor(kclInfoBk) : QColor(Qt::white));
      if (col == 0) {
        QStyleOptionButton box;
        // A 14-pixel box centred vertically: in a row 30 high it starts (30 - 14) / 2 = 8 pixels
        // below the top.
        box.rect = QRect(rect.left() + 4, rect.top() + (rect.height() - 14) / 2, 14, 14);
        box.state = QStyle::State_Enabled | (label->selected ? QStyle::State_On : QStyle::State_Off);
        form_.style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, p, &form_);
      } else {
        if (col == 1) {
          p->setFont(ToQFont(label->TxtFont, 8));
          p->setPen(daylightui::ToQColor(label->TxtFont.Color));
        } else {
          p->setPen(Qt::black);
        }
        p->drawText(rect.adjusted(3, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, index.data().toString());
      }
    }
    p->restore();
  }

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
      const int row = index.row();
      const int col = index.column();
      // textEdited reports the user's typing only, so loading the cell's text into a new editor
      // writes nothing back. Row and column are captured by value because the index reference ends
      // with this call.
      QObject::connect(line, &QLineEdit::textEdited, &form_,
                       [this, row, col](const QString& text) { Told([&] { form_.CellKeyUp(row, col, text); }); });
    }
    return editor;
  }

 private:
  const TPlotText* Label(int row) const {
    // The upper bound includes size() because rows start at 1: with three labels the valid rows
    // are 1 to 3.
    if (form_.LbList == nullptr || row < 1 || row > static_cast<int>(form_.LbList->size())) return nullptr;
    return (*form_.LbList)[row - 1].get();
  }
  TTextLabelsForm& form_;
};

}  // namespace

TTextLabelsForm::TTextLabelsForm(QWidget* parent) : QWidget(parent) {
  setWindowFlag(Qt::Window);
  setWindowTitle(QString::fromUtf8("Текстовые метки"));
  const auto button = [](const char* caption) { return new QPushButton(QString::fromUtf8(caption)); };
  SpeedButton1 = button("Выделить все");
  SpeedButton2 = button("Снять все выделения");
  SpeedButton3 = button("Инвертировать");
  SpeedButton7 = button("Удалить выделенные");
  auto* top = new QHBoxLayout;
  for (QPushButton* b : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton7}) top->addWidget(b);
  top->addStretch();

  auto* group = new QGroupBox(QString::fromUtf8("Параметры для выделенных элементов"));
  FontEdit = new QLineEdit;
  FontEdit->setReadOnly(true);
  SpeedButton4 = button("...");
  SpeedButton4->setToolTip(QString::fromUtf8("Выбрать шрифт"));
  HeightEdit = new QLineEdit;
  AngEdit = new QLineEdit;
  SpeedButton5 = button("Применить к выделенным меткам");
  SpeedButton6 = button("Применить к активной метке");
  auto* params = new QHBoxLayout(group);
  const auto labelled = [params](const char* caption, QWidget* w) {
    auto* box = new QVBoxLayout;
    box->addWidget(new QLabel(QString::fromUtf8(caption)));
    box->addWidget(w);
    params->addLayout(box);
  };
  labelled("Шрифт", FontEdit);
  params->addWidget(SpeedButton4, 0, Qt::AlignBottom);
  labelled("Высота шрифта, м", HeightEdit);
  labelled("Угол наклона, °", AngEdit);
  params->addWidget(SpeedButton5, 0, Qt::AlignBottom);
  params->addWidget(SpeedButton6, 0, Qt::AlignBottom);

  StringGrid1 = new QTableWidget(1, 4);
  StringGrid1->horizontalHeader()->hide();
  StringGrid1->verticalHeader()->hide();
  int col = 0;
  for (int width : {21, 385, 55, 53}) StringGrid1->setColumnWidth(col++, width);
  StringGrid1->setItemDelegate(new LabelTablePainter(*this));
  StringGrid1->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                               QAbstractItemView::EditKeyPressed);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(group);
  layout->addWidget(StringGrid1);
  resize(640, 420);

  // The font question is held as a function, so it can be replaced without touching ChooseFont; an
  // empty optional means no font was chosen.
  FontDialog1 = [this](const TLabelFont& font) { return AskLabelFont(this, font); };
  const auto on = [this](QPushButton* b, void (TTextLabelsForm::*handler)()) {
    connect(b, &QPushButton::clicked, this, [this, handler] { Told([&] { (this->*handler)(); }); });
  };
  on(SpeedButton1, &TTextLabelsForm::SelectAll);
  on(SpeedButton2, &TTextLabelsForm::UnselectAll);
  on(SpeedButton3, &TTextLabelsForm::InvertSelection);
  on(SpeedButton7, &TTextLabelsForm::DeleteSelected);
  on(SpeedButton5, &TTextLabelsForm::ApplyToSelected);
  on(SpeedButton6, &TTextLabelsForm::ApplyToActive);
  on(SpeedButton4, &TTextLabelsForm::ChooseFont);
  // FillFont sets these edits with setText, which does not emit textEdited. Showing a value
  // shortened to two decimals therefore does not overwrite the stored number.
  connect(HeightEdit, &QLineEdit::textEdited, this, [this] { EditChanged(HeightEdit, AllHeight); });
  connect(AngEdit, &QLineEdit::textEdited, this, [this] { EditChanged(AngEdit, AllAng); });
  connect(StringGrid1, &QTableWidget::cellClicked, this, [this](int row, int column) {
    // A click in the tick column does both: it flips the tick and then makes the row's label
    // active.
    if (column == 0) FixedCellClick(row);
    CellMouseUp(row);
  });
}

void TTextLabelsForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FormActivate();
}

void TTextLabelsForm::SetLabels(std::vector<std::unique_ptr<TPlotText>>* list, TPlotsForm* sender) {
  // The list stays with the caller, which must keep it alive while it is set here or replace it
  // with another call; null is accepted and shows as empty.
  LbList = list;
  SenderForm = sender;
  FormActivate();
}

void TTextLabelsForm::FormActivate() {
  FillGrid();
  // CurLb may still point into a former list, so it is set anew before anything reads through it.
  CurLb = Empty() ? nullptr : LbList->front().get();
  SetFontByCurLabel();
  // SetFontByCurLabel returns early when there is no label, and this call then still shows the
  // stored parameters.
  FillFont();
}

TPlotText* TTextLabelsForm::LabelOfRow(int row) const {
  if (LbList == nullptr || row < 1 || row > static_cast<int>(LbList->size())) return nullptr;
  return (*LbList)[row - 1].get();
}

void TTextLabelsForm::FillGrid() {
  const int count = LbList != nullptr ? static_cast<int>(LbList->size()) : 0;
  // Signals stay blocked while the items are replaced, so a refill is not reported as a series of
  // cell changes.
  StringGrid1->blockSignals(true);
  StringGrid1->setRowCount(count + 1);
  const QStringList header{"", QString::fromUtf8("Текст"), QString::fromUtf8("Высота,м"), QString::fromUtf8("Угол, °")};
  for (int c = 0; c < 4; ++c) {
    auto* item = new QTableWidgetItem(header[c]);
    // With only the enabled flag the header cells can be neither edited nor selected; the tick
    // cells below get the same treatment.
    item->setFlags(Qt::ItemIsEnabled);
    StringGrid1->setItem(0, c, item);
  }
  for (int row = 1; row <= count; ++row) {
    const TPlotText& label = *(*LbList)[row - 1];
    auto* tick = new QTableWidgetItem(label.selected ? "1" : "");
    tick->setFlags(Qt::ItemIsEnabled);
    StringGrid1->setItem(row, 0, tick);
    StringGrid1->setItem(row, 1, new QTableWidgetItem(Qt8(label.Text)));
    StringGrid1->setItem(row, 2, new QTableWidgetItem(Short(label.TxtHeight)));
    StringGrid1->setItem(row, 3, new QTableWidgetItem(Short(label.TxtAngle)));
  }
  StringGrid1->blockSignals(false);
  StringGrid1->viewport()->update();
}

void TTextLabelsForm::SetFontByCurLabel() {
  if (CurLb == nullptr) return;
  // The fields are copied one by one so that AllFont.Size keeps its own value; the label's size is
  // not taken over.
  AllFont.Name = CurLb->TxtFont.Name;
  AllFont.Color = CurLb->TxtFont.Color;
  AllFont.Bold = CurLb->TxtFont.Bold;
  AllFont.Italic = CurLb->TxtFont.Italic;
  AllFont.Underline = CurLb->TxtFont.Underline;
  AllFont.StrikeOut = CurLb->TxtFont.StrikeOut;
  AllHeight = CurLb->TxtHeight;
  AllAng = CurLb->TxtAngle;
  FillFont();
}

void TTextLabelsForm::FillFont() {
  FontEdit->setText(Qt8(AllFont.Name));
  FontEdit->setFont(ToQFont(AllFont, 8));
  HeightEdit->setText(Short(AllHeight));
  AngEdit->setText(Short(AllAng));
}

void TTextLabelsForm::EditChanged(QLineEdit* edit, double& stored) {
  try {
    // A failed conversion throws before the assignment, so stored still holds the last good number
    // for the handler to show.
    stored = CheckedStrToFloat(edit->text().toStdString());
  } catch (const EConvertError&) {
    // The edit goes back to the last number it held.
    edit->setText(Short(stored));
  }
}

void TTextLabelsForm::ChooseFont() {
  if (const std::optional<TLabelFont> chosen = FontDialog1(AllFont)) AllFont = *chosen;
  // The size is fixed whether or not a font was chosen. ApplyTo does not pass it on to labels.
  AllFont.Size = 8;
  FillFont();
}

void TTextLabelsForm::SelectAll() {
  if (Empty()) return;
  for (auto& label : *LbList) label->selected = true;
  FillGrid();
}

void TTextLabelsForm::UnselectAll() {
  if (Empty()) return;
  for (auto& label : *LbList) label->selected = false;
  FillGrid();
}

void TTextLabelsForm::InvertSelection() {
  if (Empty()) return;
  for (auto& label : *LbList) label->selected = !label->selected;
  FillGrid();
}

void TTextLabelsForm::DeleteSelected() {
  if (Empty()) return;
  if (!platform::AskYes("Вы уверены, что хотите удалить выделенные метки?")) return;
  // Walking backwards keeps the loop valid across erasures: erase returns the position after the
  // removed label, and the next step back lands on the one before it. With A, B, C and the last
  // two ticked, C goes, then B, then A is skipped and the loop ends at begin().
  for (auto it = LbList->end(); it != LbList->begin();) {
    --it;
    if (!(*it)->selected) continue;
    // Both pointers have to be cleared before the erase, which destroys the label and would leave
    // them dangling.
    if (it->get() == CurLb) CurLb = nullptr;
    if (SenderForm != nullptr && SenderForm->CurLabel == it->get()) SenderForm->CurLabel = nullptr;
    it = LbList->erase(it);
  }
  FillGrid();
}

void TTextLabelsForm::ApplyTo(TPlotText& label) const {
  // Each label keeps its own font size: one of size 12 stays at 12 although AllFont carries 8.
  const int size = label.TxtFont.Size;
  label.TxtFont = AllFont;
  label.TxtFont.Size = size;
  label.TxtHeight = AllHeight;
  label.TxtAngle = AllAng;
}

void TTextLabelsForm::RedrawSender() {
  if (SenderForm != nullptr) SenderForm->Redraw();
}

void TTextLabelsForm::ApplyToSelected() {
  if (Empty()) return;
  for (auto& label : *LbList)
    if (label->selected) ApplyTo(*label);
  FillGrid();
  RedrawSender();
}

void TTextLabelsForm::ApplyToActive() {
  // There is no active label for an empty list or after the active one was deleted, until a row is
  // clicked or edited.
  if (CurLb == nullptr) return;
  ApplyTo(*CurLb);
  FillGrid();
  RedrawSender();
}

void TTextLabelsForm::FixedCellClick(int row) {
  if (TPlotText* label = LabelOfRow(row)) {
    // The cell's text is left as it is, since the painter draws the tick from label->selected.
    label->selected = !label->selected;
    StringGrid1->viewport()->update();
  }
}

void TTextLabelsForm::CellMouseUp(int row) {
  if (TPlotText* label = LabelOfRow(row)) {
    CurLb = label;
    SetFontByCurLabel();
    StringGrid1->viewport()->update();
  }
}

void TTextLabelsForm::CellKeyUp(int row, int col, const QString& text) {
  TPlotText* label = LabelOfRow(row);
  if (label == nullptr) return;
  // Typing also makes the label active, as the keyboard can open an editor without a click.
  CurLb = label;
  if (col == 1) label->Text = text.toStdString();
  else if (col == 2) ReadNumber(text, label->TxtHeight);
  else if (col == 3) ReadNumber(text, label->TxtAngle);
  // Only a repaint is asked for here: FillGrid would replace the items while the cell's editor is
  // still open.
  StringGrid1->viewport()->update();
  RedrawSender();
}
