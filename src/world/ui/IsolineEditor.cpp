// The isoline editor of a calculated field.

#include "world/ui/IsolineEditor.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <exception>

#include "core/Delone.h"
#include "platform/NumberFormat.h"
#include "platform/ShownFailure.h"
#include "platform/UserInteraction.h"
#include "world/Architect.h"
#include "world/fields/WorldFields.h"
#include "world/ui/LinePropDlg.h"

namespace {

// Fixed for every row by sizeHint; the pen line at 8 runs through the middle of these 16 pixels.
constexpr int kRowHeight = 16;
// The owner-drawn part of a row, relative to its left edge and top: the level's pen from 6 to 78
// at 8 pixels down, its value from 82.
constexpr int kPenLeft = 6;
constexpr int kPenRight = 78;
constexpr int kPenY = 8;
constexpr int kValueLeft = 82;
// The line picture: a sample from (4, 8) to (96, 8).
constexpr int kPictureWidth = 100;
constexpr int kPictureHeight = 16;

// A TColor keeps red in its lowest byte, then green, then blue: 0xFF8000 gives red 0, green 128,
// blue 255. Bits above the third byte are ignored.
QColor ToQColor(TColor c) {
  return {static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF)};
}

// The inverse of ToQColor, with the same byte order; the alpha of the chosen colour is dropped.
TColor FromQColor(const QColor& c) {
  return static_cast<TColor>(c.red() | (c.green() << 8) | (c.blue() << 16));
}

// At most four decimals and no trailing zeros, so 55.5 is shown as "55.5".
QString LevelText(double value) {
  return QString::fromStdString(FormatFloat("0.####", value));
}

// A level row: its check box, then the level's pen and its value in the level's colour; the
// value on the highlight when the row is selected.
class TIsolineRowDelegate : public QStyledItemDelegate {
 public:
  // The delegate holds the form and not the field, so a new CurDelone is picked up at the next
  // paint without replacing the delegate.
  TIsolineRowDelegate(const TIsolineEditorForm& form, QObject* parent) : QStyledItemDelegate(parent), form_(form) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    painter->save();
    const QRect check = CheckRect(option);
    QStyleOptionViewItem box(option);
    box.rect = check;
    // The copied state may carry check bits of its own; both are cleared first so that exactly one
    // is set, taken from the item.
    box.state = (box.state & ~(QStyle::State_On | QStyle::State_Off)) |
                (index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
    // The owner-drawn part starts right after the check box. With a box 13 pixels wide it covers
    // left+1 to left+13, so this part begins at left+14 and the pen sample at left+20.
    const QRect r = option.rect.adjusted(check.right() + 1 - option.rect.left(), 0, 0, 0);
    painter->fillRect(r, option.palette.base());
    QApplication::style()->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, option.widget);
    // Colour, width, style and value come from the field and not from the list item, so a row must
    // have the same index as its level. A row without a level shows only its check box.
    const TIsoline* level = Level(index.row());
    if (level != nullptr) {
      QPen pen(ToQColor(level->color));
      pen.setWidth(level->width);
      pen.setStyle(IsolinePenStyle(level->style));
      painter->setPen(pen);
      painter->drawLine(r.left() + kPenLeft, r.top() + kPenY, r.left() + kPenRight, r.top() + kPenY);
      const QRect text(r.left() + kValueLeft, r.top(), r.width() - kValueLeft, r.height());
      const bool selected = (option.state & QStyle::State_Selected) != 0;
      // The highlight covers the value alone, so the pen sample keeps its true colour on the plain
      // background even in the selected row.
      if (selected) painter->fillRect(text, option.palette.highlight());
      painter->setPen(selected ? option.palette.highlightedText().color() : ToQColor(level->color));
      painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, LevelText(level->val));
    }
    painter->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), kRowHeight};
  }

  // The check box takes the row's start; a click on it or the space key toggles the check mark.
  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
    const bool click = event->type() == QEvent::MouseButtonRelease &&
                       CheckRect(option).contains(static_cast<QMouseEvent*>(event)->position().toPoint());
    const bool space = event->type() == QEvent::KeyPress &&
                       static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space;
    // A double click on the box is reported as handled but does not toggle by itself; all other
    // events are left unhandled.
    if (!click && !space) {
      return event->type() == QEvent::MouseButtonDblClick &&
             CheckRect(option).contains(static_cast<QMouseEvent*>(event)->position().toPoint());
    }
    const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    // Changing the item makes the list emit itemChanged, and that is how the mark reaches the
    // level's visible flag in CheckListBox1ClickCheck.
    return model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
  }

  // Painting and hit testing both use this rectangle, so the clickable area is the drawn one. The
  // box is never taller than the row and is centred in it: 13 pixels in a row of 16 start 1 pixel
  // down.
  static QRect CheckRect(const QStyleOptionViewItem& option) {
    const int side = QApplication::style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, option.widget);
    const int size = std::min(side, option.rect.height());
    return {option.rect.left() + 1, option.rect.top() + (option.rect.height() - size) / 2, size, size};
  }

 private:
  // The pointer leads into the field's vector, so it must not be kept beyond the paint: rebuilding
  // the isolines can invalidate it.
  const TIsoline* Level(int row) const {
    if (form_.CurDelone == nullptr) return nullptr;
    const auto& levels = form_.CurDelone->Isolines;
    return row >= 0 && row < static_cast<int>(levels.size()) ? &levels[static_cast<std::size_t>(row)] : nullptr;
  }
  const TIsolineEditorForm& form_;
};

// A label that reacts to a click as a button would.
QLabel* ClickableLabel(QWidget* parent, QObject* filter) {
  // QLabel has no clicked signal, so the filter object watches for the mouse release instead; see
  // eventFilter.
  auto* label = new QLabel(parent);
  label->setCursor(Qt::PointingHandCursor);
  label->installEventFilter(filter);
  return label;
}

}  // namespace

TIsolineEditorForm::TIsolineEditorForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromUtf8("Изолинии"));
  ChooseColor = [this](TColor current) -> std::optional<TColor> {
    const QColor chosen = QColorDialog::getColor(ToQColor(current), this);
    if (!chosen.isValid()) return std::nullopt;
    return FromQColor(chosen);
  };

  Edit1 = new QLineEdit(this);
  CheckBox2 = new QCheckBox(QString::fromUtf8("ручная установка пределов"), this);
  Edit2 = new QLineEdit(this);
  Edit3 = new QLineEdit(this);
  CheckBox1 = new QCheckBox(QString::fromUtf8("сглаживание изолиний"), this);
  BitBtn1 = new QPushButton(QString::fromUtf8("применить"), this);
  BitBtn1->setDefault(true);
  StaticText1 = ClickableLabel(this, this);
  StaticText1->setFixedSize(40, 16);
  StaticText1->setAutoFillBackground(true);
  StaticText1->setFrameShape(QFrame::Box);
  LineTypeLabel = new QLabel(QString::fromUtf8("Тип линии"), this);
  Image1 = ClickableLabel(this, this);
  Image1->setFixedSize(kPictureWidth, kPictureHeight);
  CheckListBox1 = new QListWidget(this);
  CheckListBox1->setItemDelegate(new TIsolineRowDelegate(*this, CheckListBox1));
  LinePropDlg = new TLinePropDlgForm(this);

  // The smoothing and the line type are not offered (as the window has always been laid out).
  CheckBox1->hide();
  // Hidden widgets are still created because FillIsolines and DrawLineType write to them without a
  // null check.
  LineTypeLabel->hide();
  Image1->hide();

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(QString::fromUtf8("Шаг изолиний"), this), 0, 0);
  grid->addWidget(Edit1, 0, 1);
  grid->addWidget(CheckBox2, 1, 0, 1, 2);
  grid->addWidget(new QLabel(QString::fromUtf8("Минимум"), this), 2, 0);
  grid->addWidget(Edit2, 2, 1);
  grid->addWidget(new QLabel(QString::fromUtf8("Максимум"), this), 3, 0);
  grid->addWidget(Edit3, 3, 1);
  grid->addWidget(CheckBox1, 4, 0, 1, 2);
  grid->addWidget(BitBtn1, 5, 0, 1, 2);
  grid->addWidget(new QLabel(QString::fromUtf8("Цвет"), this), 6, 0);
  grid->addWidget(StaticText1, 6, 1);
  grid->addWidget(LineTypeLabel, 7, 0);
  grid->addWidget(Image1, 7, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(CheckListBox1, 1);
  resize(220, 420);

  // Every slot runs its handler through platform::ShowingFailure, since Qt does not support
  // exceptions leaving a slot.
  connect(BitBtn1, &QPushButton::clicked, this,
          [this] { platform::ShowingFailure([this] { BitBtn1Click(); }); });
  connect(CheckBox1, &QCheckBox::clicked, this,
          [this] { platform::ShowingFailure([this] { CheckBox1Click(); }); });
  // clicked is used and not toggled: setChecked in FillIsolines does not emit it, so filling the
  // window does not run the handler.
  connect(CheckBox2, &QCheckBox::clicked, this,
          [this] { platform::ShowingFailure([this] { CheckBox2Click(); }); });
  // Follows the keyboard as well as the mouse. It can also report that no row is current, which
  // SelectedLevel turns into -1.
  connect(CheckListBox1, &QListWidget::currentRowChanged, this,
          [this] { platform::ShowingFailure([this] { CheckListBox1Click(); }); });
  // itemChanged also fires when the program alters an item, as FillIsolines does; filling_ keeps
  // those signals from the field.
  connect(CheckListBox1, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    platform::ShowingFailure([this, item] { CheckListBox1ClickCheck(CheckListBox1->row(item)); });
  });
}

void TIsolineEditorForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormActivate();
}

bool TIsolineEditorForm::eventFilter(QObject* watched, QEvent* event) {
  // A release on either label is consumed here; everything else goes on to the dialog.
  if (event->type() == QEvent::MouseButtonRelease) {
    if (watched == StaticText1) {
      platform::ShowingFailure([this] { StaticText1Click(); });
      return true;
    }
    if (watched == Image1) {
      platform::ShowingFailure([this] { Image1Click(); });
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TIsolineEditorForm::FormActivate() {
  // Stays false when FillIsolines throws, so a failed fill closes the window just as a field
  // without isolines does.
  bool filled = false;
  platform::ShowingFailure([this, &filled] { filled = FillIsolines(); });
  // Closed from the event loop: the window may be on its way to the screen now.
  if (!filled) QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

bool TIsolineEditorForm::FillIsolines() {
  // While this is set, CheckListBox1ClickCheck ignores the signals raised by building the rows.
  // Without it each new row could write its mark back to the field and have it redrawn.
  filling_ = true;
  CheckListBox1->clear();
  if (CurDelone == nullptr || CurDelone->Isolines.empty()) {
    filling_ = false;
    return false;
  }
  TDelone& field = *CurDelone;
  CheckBox1->setChecked(field.SmoothIsolines);
  Edit1->setText(QString::fromStdString(FloatToStr(field.IsolinesStep)));
  Edit2->setText(QString::fromStdString(FormatFloat("0.###", field.ManualMin)));
  Edit3->setText(QString::fromStdString(FormatFloat("0.###", field.ManualMax)));
  // The limits can be typed only in manual mode; otherwise they are shown but locked.
  Edit2->setEnabled(field.isManualLimits);
  Edit3->setEnabled(field.isManualLimits);
  CheckBox2->setChecked(field.isManualLimits);
  for (const TIsoline& level : field.Isolines) {
    // Constructing the item with the list as parent appends it at once, so the flags and check
    // state set next already emit itemChanged. Rows are added in level order, which keeps the row
    // number equal to the level's index.
    auto* item = new QListWidgetItem(LevelText(level.val), CheckListBox1);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(level.visible ? Qt::Checked : Qt::Unchecked);
  }
  // The swatch starts with the first level's look; front() is valid because an empty field has
  // returned above.
  ShowSwatch(field.Isolines.front().color);
  DrawLineType(field.Isolines.front().style);
  filling_ = false;
  return true;
}

void TIsolineEditorForm::BitBtn1Click() {
  if (CurDelone == nullptr) return;
  double step = 0;
  try {
    // The step is parsed before anything is written, so text that is not a number leaves the field
    // untouched.
    step = CheckedStrToFloat(Edit1->text().toStdString());
  } catch (const EConvertError&) {
    platform::ShowMessage(kNotARealNumber);
    return;
  }
  TDelone& field = *CurDelone;
  field.ManualMin = SafeStrToFloat(Edit2->text().toStdString());
  field.ManualMax = SafeStrToFloat(Edit3->text().toStdString());
  field.IsolinesStep = step;
  // Comes after the step and limits are stored, so that the levels are made with the new values,
  // and before the redraw, so that the new levels are shown.
  field.MakeIsolines();
  field.NeedResave = true;
  if (CurWorld != nullptr) RefreshDelone(*CurWorld);
  // The rows are matched to levels by index and must be rebuilt with them. The result is ignored:
  // if no levels came out, the list is left empty and the window stays open.
  FillIsolines();
}

void TIsolineEditorForm::CheckBox1Click() {
  if (CurDelone == nullptr) return;
  CurDelone->SmoothIsolines = CheckBox1->isChecked();
  if (CurWorld != nullptr) RefreshDelone(*CurWorld);
}

// Switches the mode at once but does not rebuild the levels; the limits in the edits reach
// ManualMin and ManualMax only through BitBtn1Click.
void TIsolineEditorForm::CheckBox2Click() {
  if (CurDelone == nullptr) return;
  const bool manual = CheckBox2->isChecked();
  CurDelone->isManualLimits = manual;
  Edit2->setEnabled(manual);
  Edit3->setEnabled(manual);
  if (!manual) {
    // Leaving manual mode puts the field's own range into the locked edits, replacing whatever was
    // typed.
    Edit2->setText(QString::fromStdString(FormatFloat("0.###", CurDelone->MinVal)));
    Edit3->setText(QString::fromStdString(FormatFloat("0.###", CurDelone->MaxVal)));
  }
}

int TIsolineEditorForm::SelectedLevel() const {
  const int row = CheckListBox1->currentRow();
  // The upper bound guards against a list that no longer matches the field's levels, so a result
  // other than -1 is a valid index and implies a field.
  if (CurDelone == nullptr || row < 0 || row >= static_cast<int>(CurDelone->Isolines.size())) return -1;
  return row;
}

void TIsolineEditorForm::CheckListBox1Click() {
  const int level = SelectedLevel();
  if (level < 0) return;
  const TIsoline& isoline = CurDelone->Isolines[static_cast<std::size_t>(level)];
  ShowSwatch(isoline.color);
  DrawLineType(isoline.style);
}

void TIsolineEditorForm::CheckListBox1ClickCheck(int row) {
  // filling_ is tested first because during a refill the marks are coming from the field, not from
  // the person.
  if (filling_ || CurDelone == nullptr || row < 0 || row >= static_cast<int>(CurDelone->Isolines.size())) return;
  CurDelone->Isolines[static_cast<std::size_t>(row)].visible =
      CheckListBox1->item(row)->checkState() == Qt::Checked;
  LevelLookChanged(row);
}

void TIsolineEditorForm::StaticText1Click() {
  const int level = SelectedLevel();
  if (level < 0 || !ChooseColor) return;
  // The reference is held while the colour question is open, so the field's isolines must not be
  // rebuilt until it is answered.
  TIsoline& isoline = CurDelone->Isolines[static_cast<std::size_t>(level)];
  const std::optional<TColor> chosen = ChooseColor(isoline.color);
  if (!chosen) return;
  ShowSwatch(*chosen);
  // Must be stored before LevelLookChanged, which records the level as it then stands.
  isoline.color = *chosen;
  LevelLookChanged(level);
}

void TIsolineEditorForm::Image1Click() {
  const int level = SelectedLevel();
  if (level < 0) return;
  TIsoline& isoline = CurDelone->Isolines[static_cast<std::size_t>(level)];
  // LineStyle carries the style both ways. The dialog may change it even when cancelled, so it is
  // copied back only if dlgOk is set.
  LinePropDlg->LineStyle = isoline.style;
  LinePropDlg->exec();
  if (!LinePropDlg->dlgOk) return;
  isoline.style = LinePropDlg->LineStyle;
  DrawLineType(isoline.style);
  LevelLookChanged(level);
}

void TIsolineEditorForm::DrawLineType(int LineType) {
  QPixmap picture(kPictureWidth, kPictureHeight);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  QPen pen(Qt::black);
  pen.setWidth(1);
  pen.setStyle(IsolinePenStyle(LineType));
  painter.setPen(pen);
  painter.drawLine(4, 8, 96, 8);
  // Painting is ended explicitly so that the pixmap is no longer being drawn on when the label
  // takes it.
  painter.end();
  Image1->setPixmap(picture);
}

void TIsolineEditorForm::ShowSwatch(TColor color) {
  QPalette palette = StaticText1->palette();
  // The Window role is what the label fills itself with, because autoFillBackground is on.
  palette.setColor(QPalette::Window, ToQColor(color));
  StaticText1->setPalette(palette);
}

// The callers have already checked the field and the index; neither is tested again here.
void TIsolineEditorForm::LevelLookChanged(int level) {
  CurDelone->AddIsolinesVisualStyle(CurDelone->Isolines[static_cast<std::size_t>(level)]);
  if (CurWorld != nullptr) RefreshDelone(*CurWorld);
  // A colour or style is not part of the list item, so the list would not repaint by itself; the
  // viewport is asked to, and the delegate reads the level afresh.
  CheckListBox1->viewport()->update();
}
