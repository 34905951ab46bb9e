/*
 * Keeps items in two vectors and moves them between src_, sorted again whenever items are added to
 * it, and dst_, which stays in order of arrival.
 */
#include "views/kit/DualListLogic.h"

#include <algorithm>

int ClampSelection(int index, int count) {
  if (count <= 0) return -1;
  if (index < 0) return 0;
  return std::min(index, count - 1);
}

void TDualList::SortAvailable() {
  std::stable_sort(src_.begin(), src_.end(),
                   [](const TDualListItem& a, const TDualListItem& b) { return a.Text < b.Text; });
}

void TDualList::Offer(std::vector<TDualListItem> items) {
  dst_.clear();
  src_ = std::move(items);
  SortAvailable();
}

// Walking down from the end keeps the smaller positions valid after each erase. From A, B, C, D
// with 1 and 3 selected, D and then B are appended, A and C remain, and 1 is returned, which
// selects C.
int TDualList::Move(std::vector<TDualListItem>& from, std::vector<TDualListItem>& to, const std::set<int>& selected) {
  const int first = selected.empty() ? -1 : *selected.begin();
  for (int i = static_cast<int>(from.size()) - 1; i >= 0; --i) {
    if (selected.count(i) == 0) continue;
    to.push_back(from[static_cast<std::size_t>(i)]);
    from.erase(from.begin() + i);
  }
  return ClampSelection(first, static_cast<int>(from.size()));
}

int TDualList::Include(const std::set<int>& selected) { return Move(src_, dst_, selected); }

int TDualList::Exclude(const std::set<int>& selected) {
  // The position refers to dst_, so sorting src_ afterwards does not upset it.
  const int next = Move(dst_, src_, selected);
  SortAvailable();
  return next;
}

void TDualList::IncludeAll() {
  dst_.insert(dst_.end(), src_.begin(), src_.end());
  src_.clear();
}

void TDualList::ExcludeAll() {
  src_.insert(src_.end(), dst_.begin(), dst_.end());
  dst_.clear();
  SortAvailable();
}

TDualListButtons TDualList::Buttons() const {
  return {!src_.empty(), !src_.empty(), !dst_.empty(), !dst_.empty()};
}
