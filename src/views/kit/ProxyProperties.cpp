// The engine's rows, builder protocol, fill, summaries, rebuild and the purge path.

#include "views/kit/ProxyProperties.h"

#include <algorithm>
#include <exception>
#include <map>

#include "core/WorldBasis.h"
#include "platform/MainWindowServices.h"
#include "platform/UserInteraction.h"
#include "views/kit/RowRanges.h"
#include "world/Architect.h"


namespace {

constexpr const char* kFailurePrefix = "Ошибка инспектора: ";

}  // namespace

TProxyProperties::TProxyProperties() = default;

TProxyProperties::~TProxyProperties() {
  for (TWorld* world : listened_) world->RemovePurgeListener(this);
}

void TProxyProperties::SetEditor(IValueListEditor* fEditor) {
  Editor = fEditor;
  ColorDLG = Editor != nullptr ? Editor->CreateColorDialog() : nullptr;
}

// ---- Handlers and failures -----------------------------------------------------------------------

TProxyProperties::THandlerScope::THandlerScope(TProxyProperties& engine) : engine_(engine) { ++engine_.handlerDepth_; }

TProxyProperties::THandlerScope::~THandlerScope() {
  if (--engine_.handlerDepth_ == 0) engine_.ReleaseParkedRows();
}

void TProxyProperties::Guarded(const std::function<void()>& body) {
  THandlerScope scope(*this);
  try {
    body();
  } catch (const std::exception& e) {
    ReportFailure(e.what());
  } catch (...) {
    ReportFailure("неизвестная ошибка");
  }
}

void TProxyProperties::ReportFailure(const std::string& what) {
  failures_.push_back(what);
  platform::ShowMessage(kFailurePrefix + what);
}

void TProxyProperties::PostProjectModified() { platform::MainWindow().MarkActiveWorldUnsaved(); }

// ---- Rows ----------------------------------------------------------------------------------------

void TProxyProperties::DropRows() {
  // During a rebuild OldItems still holds the rows until the new sheet is filled.
  if (!rebuilding_) parked_.insert(parked_.end(), ProxyItems.begin(), ProxyItems.end());
  ProxyItems.clear();
}

void TProxyProperties::ReleaseParkedRows() {
  // The last first, as the sheet was built.
  while (!parked_.empty()) parked_.pop_back();
}

std::shared_ptr<TProxyItem> TProxyProperties::AddRow(TProxyItem* parent, TPPKind kind, TPPType type, std::string key) {
  auto row = TProxyItem::Create(parent, kind, type);
  row->Key = std::move(key);
  if (type == pptFloat || (type == pptProperty && kind == ppkFloat)) row->Range = RangeByCaption(row->Key);
  ProxyItems.push_back(row);
  return row;
}

std::shared_ptr<TProxyItem> TProxyProperties::AddPropertyRow(TProxyItem* parent, TPPKind kind, std::string key,
                                                             Reflectable& obj, std::string property) {
  auto row = AddRow(parent, kind, pptProperty, std::move(key));
  row->BindProperty(obj, std::move(property));
  return row;
}

std::shared_ptr<TProxyItem> TProxyProperties::AddFixedRow(TProxyItem* parent, TPPKind kind, TPPType type, std::string key,
                                                          std::string text) {
  auto row = AddRow(parent, kind, type, std::move(key));
  row->Value = std::move(text);
  row->ReadOnly = true;
  return row;
}

void TProxyProperties::ClearValuesList() {
  DropRows();
  if (handlerDepth_ == 0) ReleaseParkedRows();
}

void TProxyProperties::AddEmptyList() {
  DropRows();
  if (Editor != nullptr) Editor->ClearLines();
  if (handlerDepth_ == 0) ReleaseParkedRows();
}

int TProxyProperties::PositionOf(const TProxyItem* row) const {
  for (std::size_t i = 0; i < ProxyItems.size(); ++i)
    if (ProxyItems[i].get() == row) return static_cast<int>(i);
  return -1;
}

std::shared_ptr<TProxyItem> TProxyProperties::RowAt(int editorRow) const {
  if (editorRow < 0) return nullptr;
  for (const auto& row : ProxyItems)
    if (row->RowIndex == editorRow) return row;
  return nullptr;
}

TProxyItem* TProxyProperties::GetItemByRow(int Row) const { return RowAt(Row).get(); }

void TProxyProperties::SetExpandValue(TProxyItem& Item) {
  if (!IsGroupKind(Item.Kind) || !Item.NeedExpandValue) return;
  std::string summary;
  for (const auto& row : ProxyItems) {
    if (row->Parent != &Item) continue;
    summary += summary.empty() ? "[" : "; ";
    summary += row->Value;
  }
  Item.Value = summary.empty() ? summary : summary + "]";
}

// ---- Sheets --------------------------------------------------------------------------------------

void TProxyProperties::Listen(TWorld* world) {
  if (world == nullptr || std::find(listened_.begin(), listened_.end(), world) != listened_.end()) return;
  world->AddPurgeListener(this);
  listened_.push_back(world);
}

void TProxyProperties::BuildSheet(const void* obj, TSheetProc proc, TSheetBinding binding,
                                  const std::function<void()>& body, bool emptyOnFailure) {
  // The object shown again by the same builder (its window or the tree shows it anew after an
  // edit) is a rebuild: its groups stay as the person left them, and so does the current row.
  if (!rebuilding_ && obj != nullptr && obj == CurObject && proc.Name == CurProc.Name && !ProxyItems.empty()) {
    Rebuild([&] { BuildSheet(obj, std::move(proc), std::move(binding), body, emptyOnFailure); });
    return;
  }
  THandlerScope scope(*this);
  DropRows();
  CurObject = obj;
  CurProc = std::move(proc);
  Listen(binding.World);
  sheet_ = std::make_shared<const TSheetBinding>(std::move(binding));
  try {
    body();
  } catch (const std::exception& e) {
    // What is shown always matches the rows: the rows built so far, or none.
    if (emptyOnFailure) DropRows();
    FillValuesList();
    ReportFailure(e.what());
    return;
  }
  FillValuesList();
}

void TProxyProperties::ReAddValuseList() {
  if (CurObject == nullptr || !CurProc) return;
  // A copy: the builder replaces CurProc with itself.
  const auto run = CurProc.Run;
  Rebuild(run);
}

void TProxyProperties::Rebuild(const std::function<void()>& build) {
  Guarded([this, &build] {
    OldItems = ProxyItems;
    rebuilding_ = true;
    struct TEndRebuild {
      TProxyProperties& engine;
      ~TEndRebuild() {
        engine.rebuilding_ = false;
        engine.parked_.insert(engine.parked_.end(), engine.OldItems.begin(), engine.OldItems.end());
        engine.OldItems.clear();
      }
    } endRebuild{*this};
    build();
    // The rows changed under the person's hand: no editor stays open for their next key (on a
    // row they did not choose, or with a text of the row as it was) until they go on.
    if (Editor != nullptr) Editor->HoldEditor();
  });
}

void TProxyProperties::FillValuesList() {
  if (Editor == nullptr) return;
  Guarded([this] { FillEditor(); });
}

std::string TProxyProperties::PlaceOf(const TProxyItem& row) {
  std::string place = row.Key;
  for (const TProxyItem* group = row.Parent; group != nullptr; group = group->Parent) place = group->Key + "\x1f" + place;
  return place;
}

namespace {

// Names the rows of a sheet by their places, counting the rows of one place in sheet order: two
// rows of one caption in one group are told apart by which comes first.
class TPlaces {
 public:
  std::string Of(const std::string& place) { return place + "\x1f#" + std::to_string(seen_[place]++); }

 private:
  std::map<std::string, int> seen_;
};

}  // namespace

void TProxyProperties::FillEditor() {
  const int rememberedRow = Editor->Row();
  // The current row is found again by its place rather than by its line: a rebuild may add or
  // take away rows above it, and the line would then be another row.
  const std::string rememberedPlace =
      rememberedRow >= 0 && rememberedRow < static_cast<int>(linePlaces_.size()) ? linePlaces_[rememberedRow] : "";
  CurTopRow = Editor->VisibleRowCount() >= Editor->RowCount() ? 0 : Editor->TopRow();
  Editor->ClearLines();
  linePlaces_.clear();
  TPlaces shown;
  // A rebuild opens the groups that were open, found by their place: rows added or taken away
  // above a group (another kind, another method) do not close it, nor does a group's dialog.
  std::map<std::string, bool> oldGroups;
  TPlaces groups;
  if (rebuilding_) {
    TPlaces counted;
    for (const auto& old : OldItems)
      if (IsGroupKind(old->Kind)) oldGroups.emplace(counted.Of(PlaceOf(*old)), old->Expanded);
  }
  CanShowCapt = true;
  // A row not reached by this fill is never found by its old line.
  for (const auto& row : ProxyItems) row->RowIndex = -1;

  for (std::size_t i = 0; i < ProxyItems.size(); ++i) {
    TProxyItem& row = *ProxyItems[i];
    row.OwnerList = this;
    row.GetItemValue();
    if (IsGroupKind(row.Kind)) {
      const auto old = oldGroups.find(groups.Of(PlaceOf(row)));
      if (old != oldGroups.end()) row.Expanded = old->second;
    }
    // A group precedes its children, so a collapsed group hides its whole subtree.
    if (row.Parent != nullptr && !row.Parent->Expanded) {
      row.RowIndex = -1;
      if (IsGroupKind(row.Kind)) row.Expanded = false;
      continue;
    }
    TEditorLine line;
    line.Key = row.Key;
    line.Value = row.Value;
    line.ReadOnly = row.ReadOnly;
    line.RowHeight = row.visible ? Editor->DefaultRowHeight() : 0;
    line.CaptionIndent = row.Level * kLevelIndent;
    line.CaptionIcons = static_cast<int>(row.NameActions.size()) * kIconStep;
    switch (row.Kind) {
      case ppkBoolean:
        line.EditStyle = TEditStyle::PickList;
        line.ReadOnly = true;
        line.PickList = {"Да", "Нет"};
        break;
      case ppkDropDownList:
        line.ReadOnly = true;
        [[fallthrough]];
      case ppkDropDown:
        line.EditStyle = TEditStyle::PickList;
        for (const std::string& pick : row.PickList) line.PickList.push_back(PickCaption(pick));
        break;
      case ppkDialog:
      case ppkExpandDialog:
        line.EditStyle = TEditStyle::Ellipsis;
        break;
      case ppkColor:
        line.ReadOnly = true;
        break;
      default:
        break;
    }
    row.RowIndex = Editor->AppendLine(line);
    linePlaces_.push_back(shown.Of(PlaceOf(row)));
  }

  // Backwards, so that an inner group's summary is ready before the group that holds it.
  for (auto it = ProxyItems.rbegin(); it != ProxyItems.rend(); ++it) {
    TProxyItem& row = **it;
    if (!row.NeedExpandValue) continue;
    SetExpandValue(row);
    if (row.RowIndex >= 0) Editor->SetValueText(row.RowIndex, row.Value);
  }

  Editor->FitCaptionColumn(CaptionsWidth());
  const int lines = Editor->RowCount();
  Editor->SetTopRow(CurTopRow < lines - 1 ? CurTopRow : 0);
  const auto found = std::find(linePlaces_.begin(), linePlaces_.end(), rememberedPlace);
  if (!rememberedPlace.empty() && found != linePlaces_.end())
    Editor->SetRow(static_cast<int>(found - linePlaces_.begin()));
  else if (rememberedRow >= 0 && rememberedRow < lines - 1)
    Editor->SetRow(rememberedRow);
  Editor->Invalidate();
}

int TProxyProperties::CaptionsWidth() const {
  // The caption cell holds the row's indent, its text and its icons at the right, and a pixel of
  // the grid's line on either side.
  constexpr int kCaptionSlack = 4;
  int widest = 0;
  for (const auto& row : ProxyItems) {
    if (row->RowIndex < 0 || !row->visible) continue;
    const int width = row->Level * kLevelIndent + Editor->CaptionWidth(row->Key) +
                      static_cast<int>(row->NameActions.size()) * kIconStep + kCaptionSlack;
    widest = std::max(widest, width);
  }
  return widest;
}

std::vector<const void*> TProxyProperties::SheetObjects() const {
  return sheet_ != nullptr ? sheet_->Objects : std::vector<const void*>{};
}

TWorld* TProxyProperties::SheetWorld() const { return sheet_ != nullptr ? sheet_->World : nullptr; }

// ---- The purge path ------------------------------------------------------------------------------

void TProxyProperties::ForgetSheet() {
  AddEmptyList();
  CurObject = nullptr;
  CurProc = {};
  sheet_.reset();
}

bool TProxyProperties::ForgetSheetOutside(const TWorld* world) {
  if (sheet_ == nullptr || sheet_->World == nullptr || sheet_->World == world) return false;
  ForgetSheet();
  return true;
}

void TProxyProperties::ObjectsPurged(const TFreedObjects& freed) {
  const auto bindsFreed = [&freed](const std::shared_ptr<const TSheetBinding>& sheet) {
    return sheet != nullptr &&
           std::any_of(sheet->Objects.begin(), sheet->Objects.end(), [&freed](const void* o) { return freed.Has(o); });
  };
  if (bindsFreed(sheet_)) ForgetSheet();
  std::erase_if(History, [&bindsFreed](const TPPHistory& record) { return bindsFreed(record.Sheet); });
}

void TProxyProperties::WorldClosing(const TWorld& world) {
  const auto ofWorld = [&world](const std::shared_ptr<const TSheetBinding>& sheet) {
    return sheet != nullptr && sheet->World == &world;
  };
  if (ofWorld(sheet_)) ForgetSheet();
  std::erase_if(History, [&ofWorld](const TPPHistory& record) { return ofWorld(record.Sheet); });
  std::erase(listened_, const_cast<TWorld*>(&world));
}
