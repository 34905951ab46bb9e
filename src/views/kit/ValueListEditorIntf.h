#pragma once
// What the property inspector's engine asks of the value-list editor it draws into, and of the
// colour dialog of colour rows. The window implements both over its grid; tests drive the engine
// through a recording fake. Editor rows count from 0 (the editor has no title row); column 0 is
// the caption, column 1 the value. Coordinates are the editor's client pixels.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ValueTypes.h"

// How the value cell of a line is edited.
enum class TEditStyle { Simple, PickList, Ellipsis };

// One line put into the editor by a fill.
struct TEditorLine {
  std::string Key;
  std::string Value;
  bool ReadOnly = false;
  TEditStyle EditStyle = TEditStyle::Simple;
  // The captions offered by a pick list, in order.
  std::vector<std::string> PickList;
  // 0 hides the line.
  int RowHeight = 0;
  // The pixels of the caption cell that the caption's text does not take: the row's indent at the
  // left, its icons at the right. A caption wider than what is left wraps between its words, and
  // its line grows to hold every line of it.
  int CaptionIndent = 0;
  int CaptionIcons = 0;
};

struct TGridCell {
  int Col = 0;
  int Row = 0;
};

struct TCellRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
};

enum class TEditorCursor { Default, HorizontalSplit };

// The colour dialog: shown with the current colour, true and the chosen colour on confirmation.
class IColorDialog {
 public:
  virtual ~IColorDialog() = default;
  virtual bool Execute(TColor& color) = 0;
};

class IValueListEditor {
 public:
  virtual ~IValueListEditor() = default;

  // ---- Lines ----
  virtual void ClearLines() = 0;
  // Appends a line; its editor row index.
  virtual int AppendLine(const TEditorLine& line) = 0;
  virtual int RowCount() const = 0;
  // The text of a cell as the editor holds it (the typed text of the open cell included).
  virtual std::string CellText(int col, int row) const = 0;
  virtual void SetValueText(int row, const std::string& text) = 0;

  // ---- Position ----
  virtual int Row() const = 0;
  virtual void SetRow(int row) = 0;
  virtual int Col() const = 0;
  virtual int TopRow() const = 0;
  virtual void SetTopRow(int row) = 0;
  // Rows that fit into the editor's height.
  virtual int VisibleRowCount() const = 0;

  // ---- Geometry ----
  virtual int ColWidth(int col) const = 0;
  virtual void SetColWidth(int col, int width) = 0;
  virtual int ClientWidth() const = 0;
  virtual int DefaultRowHeight() const = 0;
  // The height of an editor row, at least what its wrapped caption needs; 0 hides it.
  virtual void SetRowHeight(int row, int height) = 0;
  virtual std::optional<TGridCell> CellAt(int x, int y) const = 0;
  virtual TCellRect CellRect(int col, int row) const = 0;
  // Width of a text in the editor's current font.
  virtual int TextWidth(const std::string& text) const = 0;
  // Width of a caption as captions are drawn (bold).
  virtual int CaptionWidth(const std::string& text) const = 0;
  // The width the widest caption shown needs: the caption column widens to it as far as the value
  // column keeps room, unless the person has set the column by its splitter.
  virtual void FitCaptionColumn(int width) = 0;

  // ---- Look ----
  virtual void SetCursor(TEditorCursor cursor) = 0;
  virtual TEditorCursor Cursor() const = 0;
  // Shows the hint at once at a client position; CancelHint takes any hint away.
  virtual void ShowHint(const std::string& text, int x, int y) = 0;
  virtual void CancelHint() = 0;
  virtual void Invalidate() = 0;
  // Leaves the current row without its in-place editor until the person clicks into the editor or
  // moves in it by a key: the sheet was built anew under their hand.
  virtual void HoldEditor() = 0;

  // ---- Events ----
  // Raises the editor's validate event now, as leaving the cell does (the engine's OnValidate
  // unless the host replaced it).
  virtual void RaiseValidate(int col, int row, const std::string& key, const std::string& value) = 0;
  // A colour dialog owned by the editor.
  virtual std::unique_ptr<IColorDialog> CreateColorDialog() = 0;
};
