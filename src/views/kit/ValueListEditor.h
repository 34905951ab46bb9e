#pragma once
// The value-list editor of the property inspector: a two-column grid (caption, value) whose cells
// the engine draws, with the in-place editor always open on the current row's value (a line, a
// pick list or a line with an ellipsis button). The widget is thin: mouse moves and clicks, keys,
// leaving a cell and the ellipsis button go to the engine, which decides everything.
//
// Leaving a row that had the in-place editor raises validate with the row's caption and the
// typed text, even when the text did not change; Enter raises it through the engine; Esc drops
// the uncommitted typing and goes to the engine (which undoes the last edit). After the engine
// built the sheet anew the current row shows no editor until the person clicks into the grid or
// moves in it by a key (F2 opens the editor there, F4 and Alt+Down a drop-down's list).
//
// A caption wider than its column wraps between its words, and its line grows to hold it; an
// open drop-down's list is at least as wide as its widest entry.

#include <QPixmap>
#include <QTableWidget>
#include <functional>
#include <memory>
#include <vector>

#include "views/kit/ValueListEditorIntf.h"

class QComboBox;
class QLineEdit;
class QToolButton;
class TProxyProperties;

class ValueListEditor : public QTableWidget, public IValueListEditor {
 public:
  using TValidateHandler =
      std::function<void(int col, int row, const std::string& key, const std::string& value)>;

  explicit ValueListEditor(QWidget* parent = nullptr);
  ~ValueListEditor() override;
  // Takes the in-place editor away without validating what it holds: for a window that is being
  // destroyed, whose handlers the edit would reach.
  void DropEditor();
  // The caption column's width as its window or the person chose it, before any widening for the
  // captions of the sheet shown: what the settings keep.
  int ChosenCaptionWidth() const { return chosenCaptionWidth_; }

  // Makes this the engine's editor and sends it the editor's events.
  void Attach(TProxyProperties& engine);
  // Column titles; none by default (rows then count from the first line).
  void SetTitles(const QString& caption, const QString& value);
  // A host that routes validate through itself; the engine's OnValidate otherwise.
  void SetValidateHandler(TValidateHandler handler) { validate_ = std::move(handler); }
  // How many entries an open pick list shows.
  void SetDropDownRows(int rows) { dropDownRows_ = rows; }
  // The colour dialogs this editor hands out (a QColorDialog by default).
  void SetColorDialogFactory(std::function<std::unique_ptr<IColorDialog>()> factory) {
    colourDialogs_ = std::move(factory);
  }
  // The pictures of the actions' image indexes.
  void SetActionImages(std::vector<QPixmap> images) { images_ = std::move(images); }
  const std::vector<QPixmap>& ActionImages() const { return images_; }

  // The hint on show, empty for none.
  QString HintText() const { return hint_; }
  // The in-place editor's widget (a QLineEdit or a QComboBox), null while none is open.
  QWidget* InPlaceEditor() const;
  QToolButton* EllipsisButton() const { return button_; }

  // ---- IValueListEditor ----
  void ClearLines() override;
  int AppendLine(const TEditorLine& line) override;
  int RowCount() const override;
  std::string CellText(int col, int row) const override;
  void SetValueText(int row, const std::string& text) override;
  int Row() const override { return row_; }
  void SetRow(int row) override;
  int Col() const override { return col_; }
  int TopRow() const override;
  void SetTopRow(int row) override;
  int VisibleRowCount() const override;
  int ColWidth(int col) const override { return columnWidth(col); }
  void SetColWidth(int col, int width) override;
  int ClientWidth() const override;
  int DefaultRowHeight() const override { return kDefaultRowHeight; }
  void SetRowHeight(int row, int height) override;
  std::optional<TGridCell> CellAt(int x, int y) const override;
  TCellRect CellRect(int col, int row) const override;
  int TextWidth(const std::string& text) const override;
  int CaptionWidth(const std::string& text) const override;
  void FitCaptionColumn(int width) override;
  void SetCursor(TEditorCursor cursor) override;
  TEditorCursor Cursor() const override { return cursor_; }
  void ShowHint(const std::string& text, int x, int y) override;
  void CancelHint() override;
  void Invalidate() override;
  void HoldEditor() override;
  void RaiseValidate(int col, int row, const std::string& key, const std::string& value) override;
  std::unique_ptr<IColorDialog> CreateColorDialog() override;

  static constexpr int kDefaultRowHeight = 16;

  // Draws one cell through the engine (the item delegate calls it).
  void PaintCell(QPainter& painter, const QRect& rect, int row, int col) const;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  // A double click on the value of a command row runs the command.
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  // The hint the engine shows stays while the mouse rests on it.
  bool viewportEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Counts the calls into the engine that the widget makes; the in-place editor is placed when
  // the outermost returns.
  class TEngineCall;

  // Raises validate for the row the in-place editor is open on, if any.
  void CommitEdit();
  // Opens the in-place editor on the current row, or moves it where that row is shown.
  void EnsureEditor();
  void RemoveEditor();
  void PlaceEditor();
  QString EditorText() const;
  void SetEditorText(const QString& text);
  // True when the widget with the focus is the grid, in it, or in a window its in-place editor
  // opened (a drop-down's list).
  bool HoldsFocus(const QWidget* focus) const;
  // Keys of the in-place editor or the grid; true when handled.
  bool HandleKey(QKeyEvent* event, bool fromEditor);
  void MoveRow(int step);
  // Lets the in-place editor open again on the current row after HoldEditor.
  void ReleaseEditor();
  // The held editor opened on the current row with the keyboard (F2), its list shown (F4,
  // Alt+Down); false when the row takes no editor.
  bool OpenHeldEditor(bool openList);
  bool CanSelect(int row) const;
  // A row that only runs a command: its value ("-->") is read-only beside the ellipsis button.
  bool RunsItsCommand(int row) const;
  // Sets the caption column to the width its window or the person chose, widened to the captions'
  // need where the person has not chosen and the value column keeps most of the width.
  void ApplyCaptionWidth();
  // The height the row's caption needs, wrapped into the caption column as it is now; 0 when one
  // line holds it (or when a word of it is wider than the column, which no wrapping mends).
  int CaptionHeight(int row) const;
  // The width the widest word of a shown caption needs with its row's indent and icons.
  int WordsWidth() const;
  // Every shown row made as high as its caption needs in the caption column's width.
  void FitRowHeights();
  // Makes the drop-down's list open at least as wide as its widest entry.
  void WidenListToEntries(QComboBox& box) const;

  TProxyProperties* engine_ = nullptr;
  TValidateHandler validate_;
  std::function<std::unique_ptr<IColorDialog>()> colourDialogs_;
  std::vector<TEditorLine> lines_;
  std::vector<QPixmap> images_;
  int row_ = -1;
  int col_ = 1;
  int dropDownRows_ = 8;
  int engineCalls_ = 0;
  // The current row shows no in-place editor until the person clicks or moves (HoldEditor).
  bool editorHeld_ = false;
  TEditorCursor cursor_ = TEditorCursor::Default;
  // The caption column: the width chosen for it (by its window, or by the person at the splitter),
  // the width its widest caption needs, and whether the person chose.
  int chosenCaptionWidth_ = 0;
  int captionsNeed_ = 0;
  int wordsNeed_ = 0;
  bool captionWidthByPerson_ = false;
  bool fittingCaptions_ = false;
  QString hint_;
  // The in-place editor: its row, its frame and the widgets in it.
  int editorRow_ = -1;
  QWidget* frame_ = nullptr;
  QLineEdit* line_ = nullptr;
  QComboBox* combo_ = nullptr;
  QToolButton* button_ = nullptr;
};
