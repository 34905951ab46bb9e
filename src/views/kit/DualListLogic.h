#pragma once
// The two lists of the chooser "Выбор слоёв" without the window: the available items (kept in
// alphabetical order) and the chosen ones (kept in the order they arrive), the moves between
// them, the item to select after a move and which buttons may be pressed.

#include <set>
#include <string>
#include <vector>

struct TDualListItem {
  std::string Text;
  // What the item stands for (the position of a layer among those offered).
  int Ref = 0;
};

struct TDualListButtons {
  bool Include = true;
  bool IncludeAll = true;
  bool Exclude = false;
  bool ExcludeAll = false;
};

class TDualList {
 public:
  // Clears both lists and offers the items, sorted by text.
  void Offer(std::vector<TDualListItem> items);
  const std::vector<TDualListItem>& Available() const { return src_; }
  const std::vector<TDualListItem>& Chosen() const { return dst_; }

  // ">" and "<": the selected items (positions in the list moved from), walked from the last to
  // the first, each appended to the other list. The position to select afterwards in the list
  // moved from (the first selected one, clamped to the list; 0 for none selected, -1 for an
  // empty list).
  int Include(const std::set<int>& selected);
  int Exclude(const std::set<int>& selected);
  // ">>" and "<<": every item in order.
  void IncludeAll();
  void ExcludeAll();
  TDualListButtons Buttons() const;

 private:
  static int Move(std::vector<TDualListItem>& from, std::vector<TDualListItem>& to, const std::set<int>& selected);
  void SortAvailable();

  std::vector<TDualListItem> src_;
  std::vector<TDualListItem> dst_;
};

// The position of an item to select in a list of count items after a move: -1 becomes 0, a
// position past the end the last one; -1 for an empty list.
int ClampSelection(int index, int count);
