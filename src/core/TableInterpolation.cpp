#include "core/TableInterpolation.h"

#include <cstddef>

namespace {

// A run of consecutive keys [first, last] interpolated on its own.
struct KeyGroup {
  std::size_t first = 0;
  std::size_t last = 0;
};

// The runs of equal group values (one value per key); without group values all keys form one
// run.
std::vector<KeyGroup> SplitIntoGroups(std::size_t keyCount, const std::vector<double>& groups) {
  if (groups.empty()) return {{0, keyCount - 1}};
  std::vector<KeyGroup> result{{0, 0}};
  for (std::size_t k = 1; k < keyCount; ++k) {
    if (groups[k] == groups[k - 1]) {
      result.back().last = k;
    } else {
      result.push_back({k, k});
    }
  }
  return result;
}

// The pair of keys (lo, hi) around x within a group; lo equals hi at and beyond the ends.
struct Bracket {
  std::size_t lo = 0;
  std::size_t hi = 0;
};

Bracket FindBracket(double x, const std::vector<double>& keys, const KeyGroup& group, bool descending) {
  const double firstKey = keys[group.first];
  const double lastKey = keys[group.last];
  if (descending ? x >= firstKey : x <= firstKey) return {group.first, group.first};
  if (descending ? x <= lastKey : x >= lastKey) return {group.last, group.last};
  for (std::size_t c = group.first; c < group.last; ++c) {
    const bool inside = descending ? (keys[c] > x && x >= keys[c + 1]) : (keys[c] < x && x <= keys[c + 1]);
    if (inside) return {c, c + 1};
  }
  // Keys out of order inside the group: no interval holds x; the group's first key stands.
  return {group.first, group.first};
}

bool KeysDescend(const std::vector<double>& keys, const std::vector<KeyGroup>& groups, bool withGroups) {
  if (!withGroups) return keys[0] > keys[1];
  return keys[groups.front().first] > keys[groups.back().last];
}

// The value of one table line (values[k] belongs to keys[k]) at x within a bracket.
double LineValue(double x, const std::vector<double>& keys, const Bracket& bracket,
                 const std::vector<double>& values) {
  if (bracket.lo == bracket.hi) return values[bracket.lo];
  const std::size_t smaller = keys[bracket.lo] <= keys[bracket.hi] ? bracket.lo : bracket.hi;
  const std::size_t larger = smaller == bracket.lo ? bracket.hi : bracket.lo;
  return InterpolateClamped(values[smaller], keys[smaller], values[larger], keys[larger], x);
}

// Brackets of every group at x, or nothing when the keys and the table do not fit.
std::vector<Bracket> GroupBrackets(double x, const std::vector<double>& keys,
                                   const std::vector<double>& groups, std::size_t keyedLines) {
  if (keys.size() < 2 || keys.size() != keyedLines) return {};
  if (!groups.empty() && groups.size() != keys.size()) return {};  // not one group value per key
  const auto keyGroups = SplitIntoGroups(keys.size(), groups);
  const bool descending = KeysDescend(keys, keyGroups, !groups.empty());
  std::vector<Bracket> brackets;
  brackets.reserve(keyGroups.size());
  for (const KeyGroup& group : keyGroups) brackets.push_back(FindBracket(x, keys, group, descending));
  return brackets;
}

}  // namespace

double InterpolateClamped(double y1, double x1, double y2, double x2, double x) {
  if (x1 == x2) return y1;
  if (x > x2) return y2;
  if (x < x1) return y1;
  return y2 - (x2 - x) * (y2 - y1) / (x2 - x1);
}

TTabArr TabInterpolateRows(double x, const TTabArr& Table, const std::vector<double>& Keys,
                           const std::vector<double>& Groups) {
  TTabArr result;
  if (Table.Tab.empty()) return result;
  const auto brackets = GroupBrackets(x, Keys, Groups, Table.Tab.front().size());
  if (brackets.empty()) return result;
  for (const auto& row : Table.Tab) {
    if (row.size() != Keys.size()) return TTabArr{};  // a ragged table has no key per value
    std::vector<double> reduced;
    reduced.reserve(brackets.size());
    for (const Bracket& bracket : brackets) reduced.push_back(LineValue(x, Keys, bracket, row));
    result.Tab.push_back(std::move(reduced));
  }
  return result;
}

TTabArr TabInterpolateCols(double x, const TTabArr& Table, const std::vector<double>& Keys,
                           const std::vector<double>& Groups) {
  TTabArr result;
  if (Table.Tab.empty()) return result;
  const auto brackets = GroupBrackets(x, Keys, Groups, Table.Tab.size());
  if (brackets.empty()) return result;
  const std::size_t columns = Table.Tab.front().size();
  for (const auto& row : Table.Tab) {
    if (row.size() != columns) return TTabArr{};  // a ragged table has no common columns
  }
  std::vector<double> column(Table.Tab.size());
  for (const Bracket& bracket : brackets) {
    std::vector<double> reduced(columns);
    for (std::size_t c = 0; c < columns; ++c) {
      for (std::size_t r = 0; r < Table.Tab.size(); ++r) column[r] = Table.Tab[r][c];
      reduced[c] = LineValue(x, Keys, bracket, column);
    }
    result.Tab.push_back(std::move(reduced));
  }
  return result;
}
