#pragma once
// The exchange sort by which the program orders its lists of sources and points: for every
// position i and every later position j the two items are exchanged when they are out of order.
// Equal keys are never exchanged with each other, yet where they end up follows from the
// exchanges around them (the sort is not stable): people see that order, so it is kept.

#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

// compare(a, b) is below, equal to or above 0 as a's key is below, equal to or above b's.
// ascending true orders the smallest key first.
template <typename T, typename Compare>
void ExchangeSort(std::vector<T>& items, Compare compare, bool ascending) {
  const std::size_t n = items.size();
  for (std::size_t i = 0; i + 1 < n; ++i) {
    for (std::size_t j = i + 1; j < n; ++j) {
      const int order = compare(items[j], items[i]);
      if (ascending ? order < 0 : order > 0) std::swap(items[i], items[j]);
    }
  }
}

// Three-way comparison of two plain keys.
template <typename K>
int CompareKeys(const K& a, const K& b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

// The sort types offered for lists of sources and points ("по порядку", "новые сверху", day
// level down and up, night level down and up, name A-Z and Z-A) as the key and direction of a
// sort (key 0 number, 1 day level, 2 night level, 3 name; isDesc true gives ascending order).
// False for a type outside 0..7.
inline bool SortTypeToSortArgs(int SortType, unsigned char& SortByField, bool& isDesc) {
  static constexpr struct {
    unsigned char field;
    bool isDesc;
  } kArgs[] = {{0, true}, {0, false}, {1, false}, {1, true}, {2, false}, {2, true}, {3, true}, {3, false}};
  if (SortType < 0 || SortType >= static_cast<int>(std::size(kArgs))) return false;
  SortByField = kArgs[SortType].field;
  isDesc = kArgs[SortType].isDesc;
  return true;
}
