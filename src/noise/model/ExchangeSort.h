#pragma once
// The exchange sort by which the program orders its lists of sources and points: for every
// position i and every later position j the two items are exchanged when they are out of order.
// Equal keys are never exchanged with each other, yet where they end up follows from the
// exchanges around them (the sort is not stable): people see that order, so it is kept.
//
// ExchangeSort gives that order in O(n log n) for lists of thousands of points; ExchangeSortPlain
// is the exchange sort itself, for keys that are not ordered (a NaN level is neither above nor
// below any other, so that the outcome depends on every exchange).

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/NumberText.h"

// compare(a, b) is below, equal to or above 0 as a's key is below, equal to or above b's.
// ascending true orders the smallest key first.
template <typename T, typename Compare>
void ExchangeSortPlain(std::vector<T>& items, Compare compare, bool ascending) {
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

// A text as a sort key in the order CompareStrings gives.
struct TTextOrderKey {
  std::string_view text;
  friend bool operator<(const TTextOrderKey& a, const TTextOrderKey& b) { return CompareStrings(a.text, b.text) < 0; }
};

namespace exchange_sort_detail {

// The positions of a list that hold keys placed before a run of equal keys: how many lie at or
// before a position, and the s-th of them (a Fenwick tree over the positions).
class TPositionSet {
 public:
  explicit TPositionSet(std::size_t n) : tree_(n + 1, 0) {
    while (highBit_ * 2 <= n) highBit_ *= 2;
  }
  void Add(std::size_t position) {
    for (std::size_t k = position + 1; k < tree_.size(); k += k & (~k + 1)) ++tree_[k];
    ++count_;
  }
  std::size_t Count() const { return count_; }
  // How many positions are at or before position.
  std::size_t CountUpTo(std::size_t position) const {
    std::size_t sum = 0;
    for (std::size_t k = position + 1; k > 0; k -= k & (~k + 1)) sum += tree_[k];
    return sum;
  }
  // The position of rank s (from 0) in ascending order; s below Count().
  std::size_t Nth(std::size_t s) const {
    std::size_t k = 0;
    for (std::size_t bit = highBit_; bit > 0; bit /= 2) {
      if (k + bit < tree_.size() && tree_[k + bit] <= s) {
        k += bit;
        s -= tree_[k];
      }
    }
    return k;
  }

 private:
  std::vector<std::size_t> tree_;
  std::size_t highBit_ = 1;
  std::size_t count_ = 0;
};

// The order in which the exchange sort leaves a run of equal keys at the given positions
// (ascending), the positions of the keys placed before them being in placed.
//
// Each pass i of the exchange sort brings the first of the smallest remaining keys to i. While
// keys placed before the run remain, the pass takes the first of them (they never move before
// their own pass, so pass t takes the t-th of their positions, l_t) and, when an item of the run
// lies before l_t, the first such item moves to l_t; later passes leave the run in its order.
// The items that moved sit at l values in the order they moved and form a queue: once one has
// moved, every pass moves the first item of the run, from the queue or from the unmoved rest.
// A stretch of passes that takes only from the queue turns it round, and is skipped at once.
inline std::vector<std::size_t> RunOrder(const std::vector<std::size_t>& run, const TPositionSet& placed) {
  const std::size_t m = placed.Count();
  const std::size_t p = run.size();
  std::vector<std::size_t> queue;  // turned round by turn: its front is queue[turn]
  std::size_t turn = 0;
  std::size_t front = 0;  // the pass whose l the queue's front sits at
  std::size_t unmoved = 0;
  for (std::size_t t = 0; t < m;) {
    if (queue.empty()) {
      if (unmoved == p) break;
      if (run[unmoved] < placed.Nth(t)) {
        queue.push_back(run[unmoved++]);
        turn = 0;
        front = t++;
      } else {
        t = std::max(t + 1, placed.CountUpTo(run[unmoved]));
      }
    } else if (unmoved < p && run[unmoved] < placed.Nth(front)) {
      // The unmoved item joins the back of the queue, which lies just before its front.
      if (turn == 0) {
        queue.push_back(run[unmoved++]);
      } else {
        queue.insert(queue.begin() + static_cast<std::ptrdiff_t>(turn++), run[unmoved++]);
      }
      ++t;
    } else {
      const std::size_t until = unmoved < p ? placed.CountUpTo(run[unmoved]) : m;
      const std::size_t passes = std::max<std::size_t>(1, std::min(until - front, m - t));
      turn = (turn + passes) % queue.size();
      front += passes;
      t += passes;
    }
  }
  // The queue at l_front, l_front+1, ... merged by position with the items that never moved.
  std::vector<std::size_t> order;
  order.reserve(p);
  std::size_t q = 0;
  while (q < queue.size() || unmoved < p) {
    const bool fromQueue =
        unmoved == p || (q < queue.size() && placed.Nth(front + q) < run[unmoved]);
    order.push_back(fromQueue ? queue[(turn + q++) % queue.size()] : run[unmoved++]);
  }
  return order;
}

template <typename K>
bool Unordered(const std::vector<K>& keys) {
  if constexpr (std::is_floating_point_v<K>) {
    return std::any_of(keys.begin(), keys.end(), [](K k) { return std::isnan(k); });
  } else {
    return false;
  }
}

}  // namespace exchange_sort_detail

// The order ExchangeSortPlain gives with CompareKeys on key(item), found by a stable sort of the
// keys and the order of each run of equal keys (RunOrder).
template <typename T, typename Key>
void ExchangeSort(std::vector<T>& items, Key key, bool ascending) {
  using K = std::decay_t<decltype(key(items.front()))>;
  const std::size_t n = items.size();
  if (n < 2) return;
  std::vector<K> keys;
  keys.reserve(n);
  for (const T& item : items) keys.push_back(key(item));
  if (exchange_sort_detail::Unordered(keys)) {
    ExchangeSortPlain(items, [&key](const T& a, const T& b) { return CompareKeys(key(a), key(b)); }, ascending);
    return;
  }
  const auto before = [&keys, ascending](std::size_t a, std::size_t b) {
    return ascending ? keys[a] < keys[b] : keys[b] < keys[a];
  };
  std::vector<std::size_t> byKey(n);
  for (std::size_t i = 0; i < n; ++i) byKey[i] = i;
  std::stable_sort(byKey.begin(), byKey.end(), before);
  exchange_sort_detail::TPositionSet placed(n);
  std::vector<std::size_t> order;
  order.reserve(n);
  for (std::size_t first = 0; first < n;) {
    std::size_t last = first + 1;
    while (last < n && !before(byKey[first], byKey[last])) ++last;
    if (last - first == 1) {
      order.push_back(byKey[first]);
    } else {
      const std::vector<std::size_t> run(byKey.begin() + static_cast<std::ptrdiff_t>(first),
                                         byKey.begin() + static_cast<std::ptrdiff_t>(last));
      const std::vector<std::size_t> runOrder = exchange_sort_detail::RunOrder(run, placed);
      order.insert(order.end(), runOrder.begin(), runOrder.end());
    }
    for (std::size_t k = first; k < last; ++k) placed.Add(byKey[k]);
    first = last;
  }
  // The items move only once the whole order is known.
  std::vector<T> sorted;
  sorted.reserve(n);
  for (std::size_t position : order) sorted.push_back(std::move(items[position]));
  items = std::move(sorted);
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
