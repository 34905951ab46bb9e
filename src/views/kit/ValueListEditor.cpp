#include "views/kit/ValueListEditor.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QColorDialog>
#include <QComboBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QToolTip>
#include <algorithm>
#include <utility>

#include "views/kit/CellPainter.h"
#include "views/kit/ProxyProperties.h"

namespace {

constexpr int kInitialCaptionWidth = 100;
// The grid's line below and right of each cell, which the cell's own rectangle leaves out.
constexpr int kGridLine = 1;
constexpr int kUnboundedHeight = 1 << 20;
// A caption column widened for its captions leaves the value column at least this share (in
// fifths) of the width.
constexpr int kMostCaptionFifths = 3;
// A caption column widened for a long word of a caption leaves the values at least this width.
constexpr int kLeastValueWidth = 64;

QColor ToQColor(TColor colour) { return {colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF}; }

TColor FromQColor(const QColor& colour) { return colour.red() | (colour.green() << 8) | (colour.blue() << 16); }

QString Text(const std::string& text) { return QString::fromStdString(text); }

// The glyphs are drawn once, as the pictures of group rows and check boxes.
QPixmap MakeGlyph(TInspectorGlyph glyph) {
  const bool group = glyph == TInspectorGlyph::Plus || glyph == TInspectorGlyph::Minus;
  const int size = group ? kGroupGlyphSize : kCheckGlyphSize;
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::white);
  QPainter painter(&pixmap);
  painter.setPen(QColor(192, 192, 192));
  if (group) {
    painter.drawRect(0, 0, 8, 8);
    painter.setPen(Qt::black);
    painter.drawLine(2, 4, 6, 4);
    if (glyph == TInspectorGlyph::Plus) painter.drawLine(4, 2, 4, 6);
  } else {
    painter.drawRect(2, 3, 10, 10);
    if (glyph == TInspectorGlyph::Checked) {
      painter.setPen(QPen(Qt::black, 2));
      painter.drawLine(4, 8, 6, 10);
      painter.drawLine(6, 10, 10, 5);
    }
  }
  return pixmap;
}

const QPixmap& Glyph(TInspectorGlyph glyph) {
  static const QPixmap glyphs[] = {MakeGlyph(TInspectorGlyph::Plus), MakeGlyph(TInspectorGlyph::Minus),
                                   MakeGlyph(TInspectorGlyph::Checked), MakeGlyph(TInspectorGlyph::Unchecked)};
  return glyphs[static_cast<int>(glyph)];
}

QRect ToQRect(const TCellRect& r) { return {r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top}; }

// The size a text takes broken between its words into lines no wider than width; wider than width
// when one of its words is.
QSize WrappedSize(const QFontMetrics& metrics, const QString& text, int width) {
  return metrics.boundingRect(QRect(0, 0, std::max(width, 1), kUnboundedHeight), Qt::TextWordWrap, text).size();
}

bool FitsWrapped(const QFontMetrics& metrics, const QString& text, QSize box) {
  const QSize wrapped = WrappedSize(metrics, text, box.width());
  return wrapped.width() <= box.width() && wrapped.height() <= box.height();
}

// Paints what the engine decides with the grid's painter.
class QtCellPainter : public ICellPainter {
 public:
  QtCellPainter(QPainter& painter, const ValueListEditor& editor) : painter_(painter), editor_(editor) {}

  void FillBackground(const TCellRect& cell, bool selected) override {
    QColor background = editor_.palette().color(QPalette::Base);
    if (selected) {
      const QColor highlight = editor_.palette().color(QPalette::Highlight);
      background = QColor((background.red() * 3 + highlight.red()) / 4, (background.green() * 3 + highlight.green()) / 4,
                          (background.blue() * 3 + highlight.blue()) / 4);
    }
    painter_.fillRect(ToQRect(cell), background);
  }
  void DrawText(const TCellRect& rect, const std::string& text, const TCellTextStyle& style) override {
    QFont font = editor_.font();
    font.setBold(style.Bold);
    painter_.save();
    painter_.setFont(font);
    painter_.setPen(QColor(style.Colour.Red, style.Colour.Green, style.Colour.Blue));
    // A text wider than its cell wraps between its words onto the lines the cell is high enough
    // for (a caption's line grows to hold it); a text that does not fit even so stays on one line
    // and ends in «…», so
    // that what is cut never reads as whole (a number cut after some of its digits), and its hint
    // shows it whole.
    const QRect box = ToQRect(rect);
    const QString whole = Text(text);
    const QFontMetrics metrics = painter_.fontMetrics();
    if (FitsWrapped(metrics, whole, box.size())) {
      painter_.drawText(box, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, whole);
    } else {
      const QString shown = metrics.elidedText(whole, Qt::ElideRight, box.width());
      painter_.drawText(box, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, shown);
    }
    painter_.restore();
  }
  void DrawGlyph(TInspectorGlyph glyph, int x, int y) override { painter_.drawPixmap(x, y, Glyph(glyph)); }
  void DrawSwatch(const TCellRect& rect, TColor colour) override {
    painter_.save();
    painter_.setPen(Qt::black);
    painter_.setBrush(ToQColor(colour));
    painter_.drawRect(rect.Left, rect.Top, rect.Right - rect.Left - 1, rect.Bottom - rect.Top - 1);
    painter_.restore();
  }
  void DrawIcon(const IProxyAction& action, int x, int y, bool enabled) override {
    const auto& images = editor_.ActionImages();
    const int index = action.ImageIndex();
    QPixmap picture;
    if (index >= 0 && index < static_cast<int>(images.size())) {
      picture = images[static_cast<std::size_t>(index)];
    } else {
      // An action without a picture shows the first letter of its caption in a frame.
      picture = QPixmap(kIconWidth, kIconWidth);
      picture.fill(Qt::transparent);
      QPainter p(&picture);
      p.setPen(QColor(0, 0, 128));
      p.drawRect(0, 0, kIconWidth - 1, kIconWidth - 1);
      p.drawText(picture.rect(), Qt::AlignCenter, Text(action.Caption()).left(1));
    }
    if (!enabled) picture = QIcon(picture).pixmap(picture.size(), QIcon::Disabled);
    painter_.drawPixmap(x, y, picture);
  }

 private:
  QPainter& painter_;
  const ValueListEditor& editor_;
};

// The in-place drop-down: its list, widened to its widest entry (WidenListToEntries), opens
// wholly on the screen, moved left of the box where it would reach past the screen's right edge.
class TPickBox : public QComboBox {
 public:
  using QComboBox::QComboBox;
  void showPopup() override {
    QComboBox::showPopup();
    QWidget* list = view()->window();
    if (list == nullptr || list == window()) return;
    const QScreen* screen = list->screen();
    if (screen == nullptr) return;
    const QRect area = screen->availableGeometry();
    QRect frame = list->geometry();
    if (frame.width() > area.width()) frame.setWidth(area.width());
    frame.moveLeft(std::clamp(frame.left(), area.left(), area.right() + 1 - frame.width()));
    if (frame != list->geometry()) list->setGeometry(frame);
  }
};

class CellDelegate : public QStyledItemDelegate {
 public:
  explicit CellDelegate(ValueListEditor& editor) : QStyledItemDelegate(&editor), editor_(editor) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    editor_.PaintCell(*painter, option.rect, index.row(), index.column());
  }

 private:
  ValueListEditor& editor_;
};

class QtColorDialog : public IColorDialog {
 public:
  explicit QtColorDialog(QWidget* owner) : owner_(owner) {}
  bool Execute(TColor& colour) override {
    const QColor chosen = QColorDialog::getColor(ToQColor(colour), owner_);
    if (!chosen.isValid()) return false;
    colour = FromQColor(chosen);
    return true;
  }

 private:
  QWidget* owner_;
};

TShiftState ShiftOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = {}) {
  TShiftState shift;
  shift.Shift = modifiers.testFlag(Qt::ShiftModifier);
  shift.Ctrl = modifiers.testFlag(Qt::ControlModifier);
  shift.Alt = modifiers.testFlag(Qt::AltModifier);
  shift.Left = buttons.testFlag(Qt::LeftButton);
  return shift;
}

TMouseButton ButtonOf(Qt::MouseButton button) {
  if (button == Qt::RightButton) return TMouseButton::Right;
  if (button == Qt::MiddleButton) return TMouseButton::Middle;
  return TMouseButton::Left;
}

}  // namespace

class ValueListEditor::TEngineCall {
 public:
  explicit TEngineCall(ValueListEditor& editor) : editor_(editor) { ++editor_.engineCalls_; }
  ~TEngineCall() {
    if (--editor_.engineCalls_ == 0) editor_.EnsureEditor();
  }
  TEngineCall(const TEngineCall&) = delete;
  TEngineCall& operator=(const TEngineCall&) = delete;

 private:
  ValueListEditor& editor_;
};

ValueListEditor::ValueListEditor(QWidget* parent) : QTableWidget(parent) {
  setColumnCount(2);
  horizontalHeader()->setVisible(false);
  horizontalHeader()->setStretchLastSection(false);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setVisible(false);
  verticalHeader()->setMinimumSectionSize(0);
  verticalHeader()->setDefaultSectionSize(kDefaultRowHeight);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  setItemDelegate(new CellDelegate(*this));
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setWordWrap(false);
  setMouseTracking(true);
  viewport()->setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  // Whatever sets the caption column's width but the fitting below (a window's setting, the
  // splitter) is the width chosen for it.
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int width) {
    if (section != 0) return;
    if (!fittingCaptions_) chosenCaptionWidth_ = width;
    // The captions wrap anew into the width they have now.
    FitRowHeights();
  });
  chosenCaptionWidth_ = kInitialCaptionWidth;
  setColumnWidth(0, kInitialCaptionWidth);
}

ValueListEditor::~ValueListEditor() { DropEditor(); }

void ValueListEditor::DropEditor() {
  // Forgotten before it is deleted: its box, losing the focus with its window, reports a choice,
  // which must not reach a grid or a window half destroyed.
  QWidget* frame = std::exchange(frame_, nullptr);
  line_ = nullptr;
  combo_ = nullptr;
  button_ = nullptr;
  editorRow_ = -1;
  delete frame;
}

void ValueListEditor::Attach(TProxyProperties& engine) {
  engine_ = &engine;
  engine.SetEditor(this);
}

void ValueListEditor::SetTitles(const QString& caption, const QString& value) {
  setHorizontalHeaderLabels({caption, value});
  horizontalHeader()->setVisible(true);
}

QWidget* ValueListEditor::InPlaceEditor() const {
  if (combo_ != nullptr) return combo_;
  return line_;
}

// ---- Lines -------------------------------------------------------------------------------------

void ValueListEditor::ClearLines() {
  RemoveEditor();
  lines_.clear();
  setRowCount(0);
  row_ = -1;
}

int ValueListEditor::AppendLine(const TEditorLine& line) {
  const int row = static_cast<int>(lines_.size());
  lines_.push_back(line);
  insertRow(row);
  for (int col = 0; col < 2; ++col) {
    auto* item = new QTableWidgetItem(Text(col == 0 ? line.Key : line.Value));
    item->setFlags(Qt::ItemIsEnabled);
    setItem(row, col, item);
  }
  SetRowHeight(row, line.RowHeight);
  // A refilled grid starts at its first line.
  if (row_ < 0) row_ = row;
  return row;
}

int ValueListEditor::RowCount() const { return static_cast<int>(lines_.size()); }

std::string ValueListEditor::CellText(int col, int row) const {
  if (row < 0 || row >= RowCount()) return {};
  const TEditorLine& line = lines_[static_cast<std::size_t>(row)];
  if (col == 0) return line.Key;
  if (row == editorRow_ && frame_ != nullptr) return EditorText().toStdString();
  return line.Value;
}

void ValueListEditor::SetValueText(int row, const std::string& text) {
  if (row < 0 || row >= RowCount()) return;
  lines_[static_cast<std::size_t>(row)].Value = text;
  if (QTableWidgetItem* cell = item(row, 1)) cell->setText(Text(text));
  if (row == editorRow_) SetEditorText(Text(text));
}

// ---- Position and geometry ---------------------------------------------------------------------

bool ValueListEditor::CanSelect(int row) const {
  return row >= 0 && row < RowCount() && (engine_ == nullptr || engine_->OnSelectCell(1, row));
}

void ValueListEditor::SetRow(int row) {
  if (row == row_ || !CanSelect(row)) return;
  if (editorRow_ >= 0 && editorRow_ != row) CommitEdit();
  row_ = row;
  viewport()->update();
  EnsureEditor();
}

int ValueListEditor::TopRow() const {
  // The row the scroll bar stands at. Scrolled to its end the grid shows the last line whole at its
  // bottom and the line above the first whole one in part: that one set as the top row would move
  // every line down by one.
  return std::max(verticalHeader()->logicalIndex(verticalScrollBar()->value()), 0);
}

void ValueListEditor::SetTopRow(int row) {
  if (row < 0 || row >= RowCount()) return;
  // The scroll bar's range follows the lines of a refill only when the view lays itself out, after
  // the events: until then it would stop the scroll short of the row.
  updateGeometries();
  scrollTo(model()->index(row, 0), QAbstractItemView::PositionAtTop);
}

int ValueListEditor::VisibleRowCount() const { return viewport()->height() / kDefaultRowHeight; }

void ValueListEditor::SetColWidth(int col, int width) {
  width = std::max(width, 0);
  // The engine sets the caption column only as the person drags its splitter.
  if (col == 0) captionWidthByPerson_ = true;
  if (columnWidth(col) != width) setColumnWidth(col, width);
  PlaceEditor();
}

int ValueListEditor::ClientWidth() const { return viewport()->width(); }

void ValueListEditor::SetRowHeight(int row, int height) {
  if (row < 0 || row >= rowCount()) return;
  if (height <= 0) {
    if (!isRowHidden(row)) setRowHidden(row, true);
    return;
  }
  height = std::max(height, CaptionHeight(row));
  if (isRowHidden(row)) setRowHidden(row, false);
  if (rowHeight(row) != height) setRowHeight(row, height);
}

int ValueListEditor::CaptionHeight(int row) const {
  if (row < 0 || row >= RowCount()) return 0;
  const TEditorLine& line = lines_[static_cast<std::size_t>(row)];
  QFont bold = font();
  bold.setBold(true);
  const QFontMetrics metrics(bold);
  const int room = columnWidth(0) - kGridLine - line.CaptionIndent - line.CaptionIcons;
  const QSize wrapped = WrappedSize(metrics, Text(line.Key), room);
  // A word wider than the cell is not made whole by more lines: the caption stays on one, cut.
  if (wrapped.width() > room) return 0;
  return wrapped.height() + kGridLine;
}

void ValueListEditor::FitRowHeights() {
  for (int row = 0; row < RowCount(); ++row)
    if (!isRowHidden(row)) SetRowHeight(row, kDefaultRowHeight);
  PlaceEditor();
}

std::optional<TGridCell> ValueListEditor::CellAt(int x, int y) const {
  const QModelIndex index = indexAt(QPoint(x, y));
  if (!index.isValid()) return std::nullopt;
  return TGridCell{index.column(), index.row()};
}

TCellRect ValueListEditor::CellRect(int col, int row) const {
  const QRect r = visualRect(model()->index(row, col));
  return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

int ValueListEditor::TextWidth(const std::string& text) const { return fontMetrics().horizontalAdvance(Text(text)); }

int ValueListEditor::CaptionWidth(const std::string& text) const {
  QFont bold = font();
  bold.setBold(true);
  return QFontMetrics(bold).horizontalAdvance(Text(text));
}

void ValueListEditor::FitCaptionColumn(int width) {
  captionsNeed_ = width;
  wordsNeed_ = WordsWidth();
  ApplyCaptionWidth();
}

int ValueListEditor::WordsWidth() const {
  QFont bold = font();
  bold.setBold(true);
  const QFontMetrics metrics(bold);
  int widest = 0;
  for (const TEditorLine& line : lines_) {
    if (line.RowHeight <= 0) continue;
    for (const QString& word : Text(line.Key).split(QLatin1Char(' '), Qt::SkipEmptyParts))
      widest = std::max(widest, line.CaptionIndent + WrappedSize(metrics, word, kUnboundedHeight).width() +
                                    line.CaptionIcons + kGridLine);
  }
  return widest;
}

void ValueListEditor::ApplyCaptionWidth() {
  int width = chosenCaptionWidth_;
  if (!captionWidthByPerson_) {
    width = std::max(width, std::min(captionsNeed_, viewport()->width() * kMostCaptionFifths / 5));
    // A caption wraps between its words; a word wider than the column would still be cut, so the
    // column is no narrower than the widest word, as far as the values keep some room.
    width = std::max(width, std::min(wordsNeed_, viewport()->width() - kLeastValueWidth));
  }
  if (columnWidth(0) == width) return;
  fittingCaptions_ = true;
  setColumnWidth(0, width);
  fittingCaptions_ = false;
  PlaceEditor();
}

// ---- Look --------------------------------------------------------------------------------------

void ValueListEditor::SetCursor(TEditorCursor cursor) {
  if (cursor == cursor_) return;
  cursor_ = cursor;
  if (cursor == TEditorCursor::HorizontalSplit)
    viewport()->setCursor(Qt::SplitHCursor);
  else
    viewport()->unsetCursor();
}

void ValueListEditor::ShowHint(const std::string& text, int x, int y) {
  hint_ = Text(text);
  QToolTip::showText(viewport()->mapToGlobal(QPoint(x, y)), hint_, viewport());
}

void ValueListEditor::CancelHint() {
  if (hint_.isEmpty()) return;
  hint_.clear();
  QToolTip::hideText();
}

void ValueListEditor::Invalidate() {
  viewport()->update();
  EnsureEditor();
}

void ValueListEditor::HoldEditor() {
  editorHeld_ = true;
  EnsureEditor();
}

void ValueListEditor::ReleaseEditor() {
  if (!editorHeld_) return;
  editorHeld_ = false;
  EnsureEditor();
}

void ValueListEditor::PaintCell(QPainter& painter, const QRect& rect, int row, int col) const {
  const TCellRect cell{rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
  if (engine_ == nullptr) {
    painter.drawText(rect, Qt::AlignVCenter | Qt::AlignLeft, Text(CellText(col, row)));
    return;
  }
  QtCellPainter cellPainter(painter, *this);
  engine_->DrawCell(col, row, cell, row == row_, cellPainter);
}

// ---- Events ------------------------------------------------------------------------------------

void ValueListEditor::RaiseValidate(int col, int row, const std::string& key, const std::string& value) {
  if (row == editorRow_) RemoveEditor();
  TEngineCall call(*this);
  if (validate_)
    validate_(col, row, key, value);
  else if (engine_ != nullptr)
    engine_->OnValidate(col, row, key, value);
}

std::unique_ptr<IColorDialog> ValueListEditor::CreateColorDialog() {
  if (colourDialogs_) return colourDialogs_();
  return std::make_unique<QtColorDialog>(this);
}

void ValueListEditor::CommitEdit() {
  if (editorRow_ < 0 || editorRow_ >= RowCount()) return;
  const int row = editorRow_;
  const std::string key = lines_[static_cast<std::size_t>(row)].Key;
  const std::string value = EditorText().toStdString();
  RaiseValidate(1, row, key, value);
}

void ValueListEditor::mousePressEvent(QMouseEvent* event) {
  if (engine_ == nullptr) {
    QTableWidget::mousePressEvent(event);
    return;
  }
  const QPoint at = event->position().toPoint();
  TEngineCall call(*this);
  editorHeld_ = false;
  // Leaving the row with the in-place editor validates it first.
  if (const QModelIndex index = indexAt(at); index.isValid() && index.row() != editorRow_) CommitEdit();
  // The click is the person going on: a rebuild that leaving the row made holds no editor from the
  // row clicked.
  editorHeld_ = false;
  if (const QModelIndex index = indexAt(at); index.isValid() && CanSelect(index.row())) col_ = index.column();
  engine_->MouseDown(ButtonOf(event->button()), ShiftOf(event->modifiers(), event->buttons()), at.x(), at.y());
  setFocus();
}

void ValueListEditor::mouseMoveEvent(QMouseEvent* event) {
  if (engine_ == nullptr) {
    QTableWidget::mouseMoveEvent(event);
    return;
  }
  const QPoint at = event->position().toPoint();
  engine_->MouseMove(ShiftOf(event->modifiers(), event->buttons()), at.x(), at.y());
}

void ValueListEditor::mouseReleaseEvent(QMouseEvent* event) {
  if (engine_ == nullptr) QTableWidget::mouseReleaseEvent(event);
}

void ValueListEditor::mouseDoubleClickEvent(QMouseEvent* event) {
  if (engine_ == nullptr) {
    QTableWidget::mouseDoubleClickEvent(event);
    return;
  }
  const QModelIndex index = indexAt(event->position().toPoint());
  if (index.isValid() && index.column() == 1 && RunsItsCommand(index.row())) {
    TEngineCall call(*this);
    SetRow(index.row());
    engine_->EditButtonClick();
  }
}

bool ValueListEditor::RunsItsCommand(int row) const {
  if (row < 0 || row >= RowCount()) return false;
  const TEditorLine& line = lines_[static_cast<std::size_t>(row)];
  return line.EditStyle == TEditStyle::Ellipsis && line.ReadOnly;
}

bool ValueListEditor::viewportEvent(QEvent* event) {
  // The hint the engine shows (an action icon's command, a cut text) stays while the mouse rests:
  // the grid's own tool tip, of the cell's item, has none and would take it away.
  if (event->type() == QEvent::ToolTip && engine_ != nullptr && !hint_.isEmpty()) {
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), hint_, viewport());
    return true;
  }
  return QTableWidget::viewportEvent(event);
}

void ValueListEditor::keyPressEvent(QKeyEvent* event) {
  if (engine_ != nullptr && HandleKey(event, false)) return;
  QTableWidget::keyPressEvent(event);
}

bool ValueListEditor::HandleKey(QKeyEvent* event, bool fromEditor) {
  const TShiftState shift = ShiftOf(event->modifiers());
  int key = 0;
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      key = kKeyEnter;
      break;
    case Qt::Key_Escape:
      // The uncommitted typing goes; no validate is raised for it.
      if (fromEditor && editorRow_ >= 0) SetEditorText(Text(lines_[static_cast<std::size_t>(editorRow_)].Value));
      key = kKeyEscape;
      break;
    case Qt::Key_Z:
      if (!shift.Ctrl) return false;
      key = kKeyZ;
      break;
    case Qt::Key_Up:
    case Qt::Key_Down:
      // Alt with an arrow opens a drop-down's list (and F4), as in any box.
      if (fromEditor && combo_ != nullptr && shift.Alt) return false;
      if (!fromEditor && editorHeld_ && shift.Alt) return OpenHeldEditor(true);
      MoveRow(event->key() == Qt::Key_Up ? -1 : 1);
      return true;
    case Qt::Key_F4:
      return !fromEditor && editorHeld_ && OpenHeldEditor(true);
    case Qt::Key_F2:
      return !fromEditor && editorHeld_ && OpenHeldEditor(false);
    case Qt::Key_Tab:
      MoveRow(1);
      return true;
    case Qt::Key_Backtab:
      MoveRow(-1);
      return true;
    default:
      return false;
  }
  TEngineCall call(*this);
  engine_->OnKeyDown(key, shift);
  return true;
}

bool ValueListEditor::OpenHeldEditor(bool openList) {
  ReleaseEditor();
  if (frame_ == nullptr) return false;
  QWidget* input = InPlaceEditor();
  input->setFocus();
  if (openList && combo_ != nullptr) combo_->showPopup();
  return true;
}

void ValueListEditor::MoveRow(int step) {
  TEngineCall call(*this);
  editorHeld_ = false;
  for (int row = row_ + step; row >= 0 && row < RowCount(); row += step) {
    if (isRowHidden(row) || !CanSelect(row)) continue;
    CommitEdit();
    // A rebuild that leaving the row made holds no editor from the row moved to.
    editorHeld_ = false;
    SetRow(std::min(row, RowCount() - 1));
    return;
  }
}

bool ValueListEditor::eventFilter(QObject* watched, QEvent* event) {
  const bool ours = frame_ != nullptr && (watched == line_ || watched == combo_ ||
                                          (combo_ != nullptr && watched == combo_->lineEdit()));
  if (ours && event->type() == QEvent::KeyPress && engine_ != nullptr) {
    if (HandleKey(static_cast<QKeyEvent*>(event), true)) return true;
  }
  // A double click on what a command row shows ("-->") runs the command, as its button does.
  if (watched == line_ && event->type() == QEvent::MouseButtonDblClick && engine_ != nullptr &&
      RunsItsCommand(editorRow_)) {
    TEngineCall call(*this);
    engine_->EditButtonClick();
    return true;
  }
  if (ours && event->type() == QEvent::FocusOut &&
      static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason && engineCalls_ == 0 &&
      !HoldsFocus(QApplication::focusWidget())) {
    // Leaving the grid altogether leaves the cell too, at once: the click that took the focus
    // (on the object tree, say) may show another sheet next. The editor itself is deleted later.
    TEngineCall call(*this);
    CommitEdit();
  }
  return QTableWidget::eventFilter(watched, event);
}

bool ValueListEditor::HoldsFocus(const QWidget* focus) const {
  // Across window edges: the list a drop-down opens is a window of its own whose parent is the
  // box. On a window system it takes the focus by a reason of its own, after the pop-up's.
  for (const QWidget* widget = focus; widget != nullptr; widget = widget->parentWidget())
    if (widget == this) return true;
  return false;
}

void ValueListEditor::scrollContentsBy(int dx, int dy) {
  QTableWidget::scrollContentsBy(dx, dy);
  PlaceEditor();
}

void ValueListEditor::resizeEvent(QResizeEvent* event) {
  QTableWidget::resizeEvent(event);
  ApplyCaptionWidth();
  PlaceEditor();
  viewport()->update();
}

// ---- The in-place editor -----------------------------------------------------------------------

QString ValueListEditor::EditorText() const {
  if (combo_ != nullptr) return combo_->currentText();
  if (line_ != nullptr) return line_->text();
  return {};
}

void ValueListEditor::SetEditorText(const QString& text) {
  if (combo_ != nullptr) {
    // The box's current entry is the text's: a box whose text and current entry differ takes the
    // entry of its text as chosen when its line loses the focus (as it does to the list it opens).
    const int entry = combo_->findText(text, Qt::MatchExactly);
    if (entry >= 0) combo_->setCurrentIndex(entry);
    combo_->setEditText(text);
  }
  if (line_ != nullptr) line_->setText(text);
}

void ValueListEditor::WidenListToEntries(QComboBox& box) const {
  // The list opens at least as wide as its widest entry, however narrow the value's column: the
  // end of an entry is often what tells it from the next («… днём», «… ночью»). An entry wider
  // than the screen (a norm's whole title) wraps between its words in a list as wide as the screen.
  auto* list = qobject_cast<QListView*>(box.view());
  if (list == nullptr) return;
  int widest = 0;
  for (int entry = 0; entry < box.count(); ++entry)
    widest = std::max(widest, list->sizeHintForIndex(list->model()->index(entry, 0)).width());
  const int scrollBar = box.count() > dropDownRows_ ? style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list) : 0;
  const int frame = 2 * list->frameWidth();
  const QScreen* screen = box.screen();
  // The screen's width less the frame the list's window puts around it.
  constexpr int kWindowFrame = 8;
  const int room = screen != nullptr ? screen->availableGeometry().width() - kWindowFrame : widest + frame + scrollBar;
  const bool wraps = widest + frame + scrollBar > room;
  list->setWordWrap(wraps);
  list->setMinimumWidth(std::min(widest + frame + scrollBar, room));
}

void ValueListEditor::RemoveEditor() {
  if (frame_ == nullptr) return;
  const bool hadFocus = frame_->isAncestorOf(QApplication::focusWidget());
  QWidget* frame = frame_;
  frame_ = nullptr;
  line_ = nullptr;
  combo_ = nullptr;
  button_ = nullptr;
  editorRow_ = -1;
  // The grid keeps the focus, so that the next keys still reach it.
  if (hadFocus) setFocus();
  frame->hide();
  frame->deleteLater();
}

void ValueListEditor::EnsureEditor() {
  if (engineCalls_ > 0) return;
  if (editorHeld_) {
    RemoveEditor();
    return;
  }
  // A row that never becomes current (a check box, a colour: a sheet's first line may be one) has
  // no editor over the glyph a person clicks.
  if (row_ < 0 || row_ >= RowCount() || isRowHidden(row_) || !CanSelect(row_)) {
    RemoveEditor();
    return;
  }
  if (frame_ != nullptr && editorRow_ == row_) {
    PlaceEditor();
    return;
  }
  const bool focused = hasFocus() || (frame_ != nullptr && frame_->isAncestorOf(QApplication::focusWidget()));
  RemoveEditor();
  const TEditorLine& line = lines_[static_cast<std::size_t>(row_)];
  frame_ = new QWidget(viewport());
  // The frame covers the whole value cell; in a line made high by its wrapped caption the editor
  // keeps the height it is made for, in the middle, over the cell's background.
  frame_->setAutoFillBackground(true);
  auto* layout = new QHBoxLayout(frame_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  QWidget* input = nullptr;
  if (line.EditStyle == TEditStyle::PickList) {
    combo_ = new TPickBox(frame_);
    combo_->setEditable(true);
    combo_->setInsertPolicy(QComboBox::NoInsert);
    combo_->setMaxVisibleItems(dropDownRows_);
    // A value that differs from an entry only in its letters' case («переплёты…» beside the
    // table's «Переплёты…») is no entry: the box would take it for one and choose that entry by
    // itself as its line loses the focus, which it does to the list it opens.
    if (QCompleter* completer = combo_->completer()) completer->setCaseSensitivity(Qt::CaseSensitive);
    // The list draws its entries as a list does, each on as many lines as it needs.
    combo_->setItemDelegate(new QStyledItemDelegate(combo_));
    for (const std::string& pick : line.PickList) combo_->addItem(Text(pick));
    WidenListToEntries(*combo_);
    SetEditorText(Text(line.Value));
    combo_->lineEdit()->setReadOnly(line.ReadOnly);
    combo_->lineEdit()->installEventFilter(this);
    // A picked entry is taken at once, as leaving the cell takes it.
    connect(combo_, &QComboBox::activated, this, [this] {
      TEngineCall call(*this);
      CommitEdit();
    });
    input = combo_;
  } else {
    line_ = new QLineEdit(frame_);
    line_->setFrame(false);
    line_->setText(Text(line.Value));
    line_->setReadOnly(line.ReadOnly);
    input = line_;
  }
  input->installEventFilter(this);
  layout->addWidget(input, 1, Qt::AlignVCenter);
  if (line.EditStyle == TEditStyle::Ellipsis) {
    button_ = new QToolButton(frame_);
    button_->setText("…");
    // The button names what it opens: the row's caption.
    button_->setToolTip(Text(line.Key).trimmed());
    if (line.ReadOnly && line_ != nullptr) line_->setToolTip(Text(line.Key).trimmed() + QString::fromUtf8(" — двойной щелчок"));
    button_->setFixedWidth(kDefaultRowHeight + 2);
    connect(button_, &QToolButton::clicked, this, [this] {
      TEngineCall call(*this);
      engine_->EditButtonClick();
    });
    layout->addWidget(button_, 0, Qt::AlignVCenter);
  }
  editorRow_ = row_;
  PlaceEditor();
  frame_->show();
  if (focused) input->setFocus();
}

void ValueListEditor::PlaceEditor() {
  if (frame_ == nullptr || editorRow_ < 0 || editorRow_ >= rowCount()) return;
  frame_->setGeometry(visualRect(model()->index(editorRow_, 1)));
}
