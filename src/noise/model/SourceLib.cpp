/*
 * Keeps a numbered list of cited sources and turns references to them into citation text. A source
 * enters through AddSource, directly or from the database look-up, and is matched by its name, so
 * repeated citations share one object and raise its link count. KillMeIf lowers that count and has
 * the list destroy the object when it runs out. A source's number is not stored but searched for
 * in the list whenever an alias is built.
 */
#include "noise/model/SourceLib.h"

#include <algorithm>

#include "core/ObjectLists.h"
#include "platform/TextCase.h"
#include "core/TextTokens.h"
#include "noise/model/DataModuleUnit.h"

namespace {
// Ends a place in the text form of a source's places; ":" is read as well for older files.
constexpr char kSubSourceSeparator = ';';
constexpr const char* kSubSourceSeparators = ";:";
}  // namespace

// Entry 0 starts empty, so adding an empty place finds it and returns 0.
TSourceObj::TSourceObj() : SubSources{std::string()} {}

int TSourceObj::ListID() const {
  return OwnerList ? OwnerList->IndexOf(this) : -1;
}

int TSourceObj::AddSubSource(const std::string& SSName) {
  for (std::size_t i = 0; i < SubSources.size(); ++i) {
    if (SameTextIgnoreCase(SubSources[i], SSName)) return static_cast<int>(i);
  }
  SubSources.push_back(SSName);
  return static_cast<int>(SubSources.size()) - 1;
}

std::string TSourceObj::GenSubSourcesString() const {
  std::string text;
  for (const std::string& place : SubSources) {
    text += place;
    text += kSubSourceSeparator;
  }
  return text;
}

void TSourceObj::MakeSubSourcesFromString(const std::string& str) {
  SubSources.clear();
  if (str.empty()) {
    SubSources.emplace_back();
    return;
  }
  // Going through AddSubSource collapses repeats, so places after a repeat get lower indexes than
  // their position in the text.
  for (const std::string& place : SplitTerminatedTokens(str, kSubSourceSeparators)) AddSubSource(place);
}

std::string TSourceObj::GetAlias() const {
  if (!OwnerList) return std::string();
  const int id = ListID();
  if (id > 0) {
    std::string alias = "[";
    alias += std::to_string(id);
    alias += ']';
    return alias;
  }
  return OwnerList->DefaultSourceName();
}

void TSourceObj::KillMeIf() {
  if (isDefault) return;
  --LinksCount;
  // Remove destroys this object, so no member may be used after it.
  if (LinksCount <= 0 && OwnerList) OwnerList->Remove(this);
}

TSourceList::TSourceList(const std::string& fDefName) {
  SetDefaultSourceName(fDefName);
}

TSourceList::~TSourceList() = default;

TSourceObj* TSourceList::Item(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return Items[static_cast<std::size_t>(index)].get();
}

int TSourceList::IndexOf(const TSourceObj* source) const {
  return PositionIn(Items, source);
}

TSourceObj* TSourceList::AddSource(const std::string& fName, int fSID) {
  if (fName.empty()) return Item(0);
  // A match keeps the SourceID it was first stored with; fSID is then ignored.
  for (const auto& source : Items) {
    if (source->SourceName == fName) {
      ++source->LinksCount;
      return source.get();
    }
  }
  auto source = std::make_unique<TSourceObj>();
  source->SourceName = fName;
  source->SourceID = fSID;
  source->OwnerList = this;
  source->LinksCount = 1;
  Items.push_back(std::move(source));
  return Items.back().get();
}

TSourceObj* TSourceList::FindSourceInDB(int SourceID, int SubSourceID) {
  if (!SQLiteDM) return nullptr;
  TSourceObj* source = AddSource(SQLiteDM->GetSourceName(SourceID), SourceID);
  if (source != nullptr) source->AddSubSource(SQLiteDM->GetSubSourceName(SourceID, SubSourceID));
  return source;
}

TSourceObj* TSourceList::GetSource(int SourceIDX) const {
  if (TSourceObj* source = Item(SourceIDX)) return source;
  return Item(0);
}

void TSourceList::Remove(TSourceObj* source) {
  TakeOutOf(Items, source).reset();
}

void TSourceList::SetDefaultSourceName(const std::string& value) {
  // FDefaultSourceName starts empty, so an empty name returns here and leaves a new list without
  // item 0.
  if (value == FDefaultSourceName) return;
  FDefaultSourceName = value;
  if (Items.empty()) {
    AddSource(value, 0);  // becomes item 0
  } else {
    // Renaming in place keeps the object, so pointers and links to it stay valid.
    Items.front()->SourceName = value;
  }
}

std::string TSourceProps::Alias() const {
  if (!SourceObj) return "Исходные данные";
  const auto& places = SourceObj->SubSources;
  // With places {"", "Рис. 1"}, index 1 passes, while 0 and 2 give the alias alone.
  if (SSListIDX < 1 || SSListIDX >= static_cast<int>(places.size())) return SourceObj->GetAlias();
  const std::string& place = places[static_cast<std::size_t>(SSListIDX)];
  if (SourceObj->ListID() < 1) return place;
  return place + SourceObj->GetAlias();
}
