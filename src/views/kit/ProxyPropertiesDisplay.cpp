// The engine's display: every cell of the editor is drawn here, the column splitter and the hints
// follow the mouse, and rows that change by a click cannot become the current cell.

#include <algorithm>
#include <cstdlib>

#include "views/kit/ProxyProperties.h"

namespace {

// The value column fills the client width left of the caption column, less the grid lines.
constexpr int kGridSlack = 4;
// The splitter cursor shows within this many pixels of the caption column's right edge.
constexpr int kSplitterReach = 3;
constexpr int kTextIndent = 2;
constexpr int kGlyphTop = 2;

TCellTextStyle CaptionStyle(const TProxyItem& row) { return {true, IsGroupKind(row.Kind) ? kMaroon : kNavy}; }

// Silver marks a value the person cannot change; a drop-down list takes no typing (ReadOnly) yet
// is chosen from its list, so it is written in black as every value that can be changed.
TCellTextStyle ValueStyle(const TProxyItem& row) {
  if (IsGroupKind(row.Kind)) return {true, kSilver};
  const bool chosen = row.Kind == ppkDropDownList && !row.PickList.empty();
  return {false, row.ReadOnly && !chosen ? kSilver : kBlack};
}

}  // namespace

void TProxyProperties::DrawCell(int ACol, int ARow, const TCellRect& Rect, bool Selected, ICellPainter& Painter) {
  if (Editor == nullptr) return;
  Guarded([&] {
    if (ProxyItems.empty()) {
      Painter.FillBackground(Rect, Selected);
      return;
    }
    const int client = Editor->ClientWidth();
    if (Editor->ColWidth(0) + Editor->ColWidth(1) != client - kGridSlack)
      Editor->SetColWidth(1, client - Editor->ColWidth(0) - kGridSlack);
    const std::shared_ptr<TProxyItem> row = RowAt(ARow);
    if (row == nullptr) return;
    Editor->SetRowHeight(ARow, row->visible ? Editor->DefaultRowHeight() : 0);
    Painter.FillBackground(Rect, Selected);

    const std::string text = Editor->CellText(ACol, ARow);
    TCellRect textRect = Rect;
    if (ACol == 0) {
      const int indent = row->Level * kLevelIndent;
      textRect.Left = Rect.Left + indent;
      // The caption's text keeps clear of the icons drawn at the cell's right.
      textRect.Right = std::max(textRect.Left, Rect.Right - static_cast<int>(row->NameActions.size()) * kIconStep);
      if (IsGroupKind(row->Kind))
        Painter.DrawGlyph(row->Expanded ? TInspectorGlyph::Minus : TInspectorGlyph::Plus, indent - 11,
                          Rect.Top + kGlyphTop);
      Painter.DrawText(textRect, text, CaptionStyle(*row));
    } else if (row->Kind == ppkColor) {
      Painter.DrawSwatch({Rect.Left, Rect.Top, Rect.Left + kCheckBoxWidth, Rect.Bottom}, row->ColorValue());
    } else if (row->Kind == ppkBoolean && !Selected) {
      Painter.DrawGlyph(row->BoolValue() ? TInspectorGlyph::Checked : TInspectorGlyph::Unchecked, Rect.Left, Rect.Top);
      textRect.Left = Rect.Left + kCheckBoxWidth;
      Painter.DrawText(textRect, text, ValueStyle(*row));
    } else {
      textRect.Left = Rect.Left + kTextIndent;
      Painter.DrawText(textRect, text, ValueStyle(*row));
    }

    const auto& icons = ACol == 0 ? row->NameActions : row->ValueActions;
    const int count = static_cast<int>(icons.size());
    for (int i = 0; i < count; ++i) {
      const IProxyAction& action = *icons[static_cast<std::size_t>(i)];
      Painter.DrawIcon(action, IconLeft(Rect.Right, count, i), Rect.Top + 1, action.Enabled());
    }
  });
}

void TProxyProperties::MouseMove(TShiftState Shift, int X, int Y) {
  if (Editor == nullptr || Editor->RowCount() == 0 || ProxyItems.empty()) return;
  Guarded([&] {
    if (Shift.Left && Editor->Cursor() == TEditorCursor::HorizontalSplit)
      Editor->SetColWidth(0, X);
    else
      Editor->SetCursor(std::abs(X - Editor->ColWidth(0)) < kSplitterReach ? TEditorCursor::HorizontalSplit
                                                                          : TEditorCursor::Default);
    OldX = X;
    OldY = Y;
    if (!CanShowCapt) {
      Editor->CancelHint();
      return;
    }
    const auto cell = Editor->CellAt(X, Y);
    if (!cell) return;
    const std::shared_ptr<TProxyItem> row = RowAt(cell->Row);
    if (row == nullptr) return;
    const TCellRect rect = Editor->CellRect(cell->Col, cell->Row);
    const auto& icons = cell->Col == 0 ? row->NameActions : row->ValueActions;
    const int count = static_cast<int>(icons.size());
    for (int i = 0; i < count; ++i) {
      const int left = IconLeft(rect.Right, count, i);
      if (X > left && X < left + kIconWidth) {
        Editor->ShowHint(icons[static_cast<std::size_t>(i)]->Hint(), X, Y);
        return;
      }
      Editor->CancelHint();
    }
    // A text cut by its column shows whole, followed by the row's own hint.
    const std::string text = Editor->CellText(cell->Col, cell->Row);
    const int needed = cell->Col == 0 ? row->Level * kLevelIndent + Editor->CaptionWidth(text)
                                      : kTextIndent + Editor->TextWidth(text);
    std::string hint = needed > rect.Right - rect.Left ? text : std::string();
    if (!row->Hint.empty()) hint += (hint.empty() ? "" : "\n") + row->Hint;
    if (hint.empty())
      Editor->CancelHint();
    else
      Editor->ShowHint(hint, X, Y);
  });
}

bool TProxyProperties::OnSelectCell(int /*ACol*/, int ARow) {
  const std::shared_ptr<TProxyItem> row = RowAt(ARow);
  if (row == nullptr) return true;
  return !(row->Kind == ppkBoolean || row->Kind == ppkColor || (row->ReadOnly && !row->ValueActions.empty()));
}
