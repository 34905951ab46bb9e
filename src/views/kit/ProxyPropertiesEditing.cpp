// The engine's editing: accepting a typed or picked value, the keys, undo, the ellipsis button and
// the mouse clicks that change values or run row actions. Every accepted change except an undo
// tells the main window that the project changed.

#include <algorithm>

#include "platform/UserInteraction.h"
#include "views/kit/ProxyProperties.h"

namespace {

// Runs a callback when it is set. The callback is copied first: it may rebuild the sheet and so
// free the std::function it was stored in.
void Run(const std::function<void()>& callback) {
  // Calling an empty std::function throws std::bad_function_call, so a callback nobody set is
  // skipped here and callers need no test of their own.
  if (!callback) return;
  const auto copy = callback;
  copy();
}

void Run(const std::function<void(const std::string&)>& callback, const std::string& text) {
  if (!callback) return;
  const auto copy = callback;
  copy(text);
}

}  // namespace

void TProxyProperties::Execute(IProxyAction* action) {
  // A null or disabled action is passed over silently, so callers hand in a row's Action untested.
  if (action != nullptr && action->Enabled()) action->Execute(*this);
}

void TProxyProperties::ShowParentSummary(TProxyItem& parent) {
  // SetExpandValue runs before the comparison, so the cell is checked against the parent.Value it
  // leaves. The cell is written only when its text differs, and a parent with a negative RowIndex
  // has no line to write to.
  SetExpandValue(parent);
  if (Editor != nullptr && parent.RowIndex >= 0 && Editor->CellText(1, parent.RowIndex) != parent.Value)
    Editor->SetValueText(parent.RowIndex, parent.Value);
}

// Icons are packed against the cell's right edge with index 0 leftmost: of three icons, the first
// starts three steps before cellRight and the last one step before it.
int TProxyProperties::IconLeft(int cellRight, int count, int index) { return cellRight - kIconStep * (count - index); }

int TProxyProperties::IconAt(int cellRight, int count, int x) {
  for (int i = 0; i < count; ++i) {
    const int left = IconLeft(cellRight, count, i);
    // Both bounds are exclusive: an x exactly on the icon's left edge, or at left + kIconWidth,
    // misses it, and so does the gap up to the next icon.
    if (x > left && x < left + kIconWidth) return i;
  }
  return -1;
}

// ---- Snapshots for undo --------------------------------------------------------------------------

void TProxyProperties::AppendChildShots(const TProxyItem& group, std::vector<TPPSnapshot::TChild>& out) const {
  // The rows form one flat list linked by Parent, so each level scans it whole. The index stored
  // with a child is what Resolve later falls back on when the row object itself is gone.
  for (std::size_t i = 0; i < ProxyItems.size(); ++i) {
    const auto& child = ProxyItems[i];
    if (child->Parent != &group) continue;
    out.push_back({child, static_cast<int>(i), child->Key, child->OwnValue()});
    // A nested group's shot is pushed before those of its children, so RestoreSnapshot, which goes
    // in the same order, writes the innermost values last.
    if (child->SpreadsOverChildren()) AppendChildShots(*child, out);
  }
}

// AcceptEdit calls this before and after storing and compares the two results to learn whether a
// bound value really changed.
TPPSnapshot TProxyProperties::TakeSnapshot(const TProxyItem& row) const {
  TPPSnapshot snapshot;
  snapshot.Own = row.OwnValue();
  if (row.SpreadsOverChildren()) AppendChildShots(row, snapshot.Children);
  return snapshot;
}

std::shared_ptr<TProxyItem> TProxyProperties::Resolve(const std::weak_ptr<TProxyItem>& row, int position,
                                                      const std::string& key, const TPPHistory& record) const {
  // Being alive is not enough: a row kept by some other shared_ptr after a rebuild still locks,
  // but it counts only while it is in ProxyItems.
  if (auto alive = row.lock(); alive != nullptr && PositionOf(alive.get()) >= 0) return alive;
  // After a rebuild a successor is sought only on a sheet of the same non-null object and the same
  // builder. It must match by position and key together: a record of position 4 finds nothing if
  // the row now at index 4 has another key.
  if (record.Object == nullptr || record.Object != CurObject || record.Builder != CurProc.Name) return nullptr;
  if (position < 0 || position >= static_cast<int>(ProxyItems.size())) return nullptr;
  const auto& candidate = ProxyItems[static_cast<std::size_t>(position)];
  return candidate->Key == key ? candidate : nullptr;
}

void TProxyProperties::RestoreSnapshot(TProxyItem& row, const TPPHistory& record) {
  // The row's own value goes back first and its children's after it, so the children end with
  // their recorded values. A child that Resolve no longer finds is skipped, and the others are
  // still restored.
  row.RestoreValue(record.Before.Own);
  for (const TPPSnapshot::TChild& shot : record.Before.Children)
    if (auto child = Resolve(shot.Row, shot.Position, shot.Key, record)) child->RestoreValue(shot.Value);
}

// ---- Accepting an edit ---------------------------------------------------------------------------

void TProxyProperties::OnValidate(int /*ACol*/, int ARow, const std::string& KeyName, const std::string& KeyValue) {
  if (KeyName.empty() || ProxyItems.empty()) return;
  std::string refusal;
  Guarded([&] {
    const std::shared_ptr<TProxyItem> row = RowAt(ARow);
    LastValidateItem = row;
    if (row == nullptr) return;
    // An unchanged text skips AcceptEdit, yet the refill and AfterEachValidateProc below still
    // run.
    if (KeyValue != row->Value) refusal = AcceptEdit(row, KeyValue);
    CanShowCapt = true;
    // A refused text gives way to the value as it stands.
    FillValuesList();
    if (!refusal.empty()) platform::ShowMessage(refusal);
    Run(AfterEachValidateProc);
  });
}

std::string TProxyProperties::AcceptEdit(const std::shared_ptr<TProxyItem>& row, const std::string& KeyValue) {
  // The record is completed before Store, which may overwrite the row's value and those of its
  // children; taken later, the old state would be lost.
  TPPHistory record;
  record.Value = row->Value;
  record.Item = row;
  record.Before = TakeSnapshot(*row);
  record.Object = CurObject;
  record.Builder = CurProc.Name;
  record.Position = PositionOf(row.get());
  record.Key = row->Key;
  record.Sheet = sheet_;
  const TStoreOutcome outcome = row->Store(KeyValue);
  // A text the value cannot take changes nothing: no unsaved mark, no undo record, no callbacks.
  if (!outcome.Refusal.empty()) return outcome.Refusal;
  PostProjectModified();
  // Only an edit that changed a bound value can be undone.
  if (record.Before.Holds() && !(TakeSnapshot(*row) == record.Before)) {
    // UnDoEdits works on a copy of the record and uses this number to find the entry to erase.
    record.Id = nextRecordId_++;
    History.push_back(std::move(record));
  }
  // The parent stays alive while its callbacks run, even when one of them rebuilds the sheet.
  const std::shared_ptr<TProxyItem> parent = row->Parent != nullptr ? row->Parent->shared_from_this() : nullptr;
  // The parent's summary is refreshed before any callback runs, then the parent's callbacks and
  // action go before the row's own. OnAfterChangeLastProc closes the sequence.
  if (parent != nullptr) {
    if (parent->NeedExpandValue) {
      row->GetItemValue();
      ShowParentSummary(*parent);
    }
    Run(parent->OnAfterChangeProc);
    Run(parent->OnAfterChangeValProc, KeyValue);
    Execute(parent->Action);
  }
  Run(row->OnAfterChangeProc);
  Run(row->OnAfterChangeValProc, KeyValue);
  Execute(row->Action);
  Run(row->OnAfterChangeLastProc);
  if (row->NeedInvalidate && Editor != nullptr) Editor->Invalidate();
  return {};
}

// ---- Keys and undo -------------------------------------------------------------------------------

void TProxyProperties::OnKeyDown(int& Key, TShiftState Shift) {
  Guarded([&] {
    if (Key == kKeyEnter && Editor != nullptr) {
      const int row = Editor->Row();
      // CellText returns the typed text while the in-place editor is open, and RaiseValidate
      // removes that editor; as arguments, the texts are read before that happens.
      Editor->RaiseValidate(Editor->Col(), row, Editor->CellText(0, row), Editor->CellText(1, row));
    } else if (Key == kKeyEscape) {
      UnDoEdits();
    }
    if (Shift.Ctrl && Key == kKeyZ) UnDoEdits();
  });
}

void TProxyProperties::UnDoEdits() {
  if (History.empty()) return;
  // A copy, because the callbacks below may change History and leave a reference into it dangling.
  const TPPHistory record = History.back();
  Guarded([&] {
    const std::shared_ptr<TProxyItem> row = Resolve(record.Item, record.Position, record.Key, record);
    if (row == nullptr) return;
    RestoreSnapshot(*row, record);
    const std::shared_ptr<TProxyItem> parent = row->Parent != nullptr ? row->Parent->shared_from_this() : nullptr;
    if (parent != nullptr && parent->NeedExpandValue) {
      row->GetItemValue();
      ShowParentSummary(*parent);
    }
    // Undo runs just the row's own OnAfterChangeProc and Action; the callbacks that take the new
    // text and those of the parent are not run.
    Run(row->OnAfterChangeProc);
    Execute(row->Action);
    FillValuesList();
  });
  // The record goes whether or not its row could be restored.
  std::erase_if(History, [&record](const TPPHistory& r) { return r.Id == record.Id; });
}

// ---- The ellipsis button and clicks --------------------------------------------------------------

void TProxyProperties::EditButtonClick() {
  if (Editor == nullptr) return;
  Guarded([this] {
    // The shared_ptr keeps the row alive through the three calls below, even if one of them
    // rebuilds the sheet.
    const std::shared_ptr<TProxyItem> row = RowAt(Editor->Row());
    if (row == nullptr) return;
    Run(row->BtnProc);
    Execute(row->Action);
    Run(row->OnAfterChangeProc);
    PostProjectModified();
    FillValuesList();
  });
}

void TProxyProperties::RunActionIcon(const std::shared_ptr<TProxyItem>& row, IProxyAction* action, bool captionIcon) {
  // Set before the action runs, so that code the action calls already finds the row it was started
  // from.
  LastActItem = row;
  Execute(action);
  if (captionIcon) {
    Run(AfterEachValidateProc);
    PostProjectModified();
    ReAddValuseList();
  } else {
    ReAddValuseList();
    PostProjectModified();
  }
}

void TProxyProperties::ToggleCheckBox(const std::shared_ptr<TProxyItem>& row) {
  // The value is flipped directly and not through AcceptEdit, so no record is pushed to History
  // here.
  row->SetBoolValue(!row->BoolValue());
  Run(row->OnAfterChangeProc);
  Execute(row->Action);
  Run(AfterEachValidateProc);
  Run(row->OnAfterChangeLastProc);
  PostProjectModified();
  LastActItem = row;
  LastValidateItem = row;
  const std::shared_ptr<TProxyItem> parent = row->Parent != nullptr ? row->Parent->shared_from_this() : nullptr;
  // Here the parent's callback and action depend on NeedExpandValue, while AcceptEdit runs them
  // for any parent.
  if (parent != nullptr && parent->NeedExpandValue) {
    row->GetItemValue();
    ShowParentSummary(*parent);
    Run(parent->OnAfterChangeProc);
    Execute(parent->Action);
  }
  FillValuesList();
}

void TProxyProperties::PickColour(const std::shared_ptr<TProxyItem>& row) {
  TColor colour = row->ColorValue();
  // The variable carries the current colour into the dialog and the choice back; it is stored only
  // when Execute returns true.
  if (ColorDLG != nullptr && ColorDLG->Execute(colour)) row->SetColorValue(colour);
  Run(row->OnAfterChangeProc);
  Execute(row->Action);
  Run(AfterEachValidateProc);
  PostProjectModified();
  LastActItem = row;
  LastValidateItem = row;
  FillValuesList();
}

void TProxyProperties::MouseDown(TMouseButton /*Button*/, TShiftState /*Shift*/, int X, int Y) {
  if (ProxyItems.empty() || Editor == nullptr) return;
  Guarded([&] {
    const auto cell = Editor->CellAt(X, Y);
    if (!cell) return;
    Editor->SetRow(cell->Row);
    // Looked up after SetRow, which may validate the row being left and so refill the sheet. The
    // clicked line is used and not the editor's current one, because SetRow refuses lines that
    // cannot be selected.
    const std::shared_ptr<TProxyItem> row = RowAt(cell->Row);
    if (row == nullptr) return;
    const TCellRect rect = Editor->CellRect(cell->Col, cell->Row);
    const bool inCaption = cell->Col == 0;
    const auto& icons = inCaption ? row->NameActions : row->ValueActions;
    // Icons are tested before the glyph and the caption, so a click on an icon in a group's
    // caption runs its action without folding the group.
    if (const int icon = IconAt(rect.Right, static_cast<int>(icons.size()), X); icon >= 0) {
      RunActionIcon(row, icons[static_cast<std::size_t>(icon)], inCaption);
      return;
    }
    const bool onGlyph = !inCaption && X <= rect.Left + kCheckBoxWidth;
    if (row->Kind == ppkBoolean && onGlyph) {
      // A locked check box still consumes the click and changes nothing.
      if (!row->Locked) ToggleCheckBox(row);
      return;
    }
    if (row->Kind == ppkColor && onGlyph) {
      PickColour(row);
      return;
    }
    if (IsGroupKind(row->Kind) && inCaption) {
      row->Expanded = !row->Expanded;
      FillValuesList();
    }
    // No hint may cover the list a drop-down opens.
    CanShowCapt = row->Kind != ppkDropDown && row->Kind != ppkDropDownList;
  });
}
