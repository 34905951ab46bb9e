// The order of the exchange sort: the quick form gives the plain exchange sort's order exactly,
// equal keys included (the sort is not stable), in both directions and for every kind of key.

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "noise/model/ExchangeSort.h"

namespace {

// An item as a key and its place in the list before the sort.
using TItem = std::pair<double, int>;

double KeyOf(const TItem& item) {
  return item.first;
}

std::vector<TItem> ByPlain(std::vector<TItem> items, bool ascending) {
  ExchangeSortPlain(items, [](const TItem& a, const TItem& b) { return CompareKeys(a.first, b.first); }, ascending);
  return items;
}

std::vector<TItem> ByQuick(std::vector<TItem> items, bool ascending) {
  ExchangeSort(items, KeyOf, ascending);
  return items;
}

std::vector<TItem> Numbered(const std::vector<double>& keys) {
  std::vector<TItem> items;
  for (std::size_t i = 0; i < keys.size(); ++i) items.emplace_back(keys[i], static_cast<int>(i));
  return items;
}

std::vector<int> Places(const std::vector<TItem>& items) {
  std::vector<int> places;
  for (const TItem& item : items) places.push_back(item.second);
  return places;
}

TEST(ExchangeSort, EqualKeysEndWhereTheExchangesLeaveThem) {
  const struct {
    std::vector<double> keys;
    bool ascending;
    std::vector<int> places;
  } cases[] = {
      {{2, 2, 1}, true, {2, 1, 0}},  // the first 2 is carried past the second one
      {{1, 2, 2}, true, {0, 1, 2}},
      {{2, 1, 2}, true, {1, 0, 2}},
      {{2, 3, 2, 1}, true, {3, 2, 0, 1}},
      {{2, 1, 2, 1}, true, {1, 3, 2, 0}},
      {{2, 2, 3}, false, {2, 1, 0}},
      {{5, 5, 5}, true, {0, 1, 2}},
      {{}, true, {}},
      {{7}, false, {0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Places(ByPlain(Numbered(c.keys), c.ascending)), c.places) << "the plain sort";
    EXPECT_EQ(Places(ByQuick(Numbered(c.keys), c.ascending)), c.places) << "the quick sort";
  }
}

// Lists of many lengths with few distinct keys (long runs of equal keys among others), both
// directions: the quick order is the plain one item for item.
TEST(ExchangeSort, GivesThePlainOrderOnRandomListsWithManyTies) {
  std::mt19937 random(90);
  for (int round = 0; round < 3000; ++round) {
    std::uniform_int_distribution<int> length(0, round < 2500 ? 14 : 300);
    std::uniform_int_distribution<int> distinct(1, round % 3 == 0 ? 3 : 40);
    std::uniform_int_distribution<int> key(0, distinct(random) - 1);
    std::vector<double> keys(static_cast<std::size_t>(length(random)));
    for (double& k : keys) k = key(random);
    const std::vector<TItem> items = Numbered(keys);
    for (const bool ascending : {true, false}) {
      ASSERT_EQ(Places(ByQuick(items, ascending)), Places(ByPlain(items, ascending)))
          << "round " << round << (ascending ? " ascending" : " descending");
    }
  }
}

// A NaN level is equal to every other one: the order comes from the exchanges themselves.
TEST(ExchangeSort, KeysWithANaNAreOrderedByTheExchanges) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<TItem> items = Numbered({3, nan, 1, 2, nan, 0});
  for (const bool ascending : {true, false})
    EXPECT_EQ(Places(ByQuick(items, ascending)), Places(ByPlain(items, ascending)));
}

TEST(ExchangeSort, TextKeysFollowTheProgramsTextOrder) {
  std::vector<std::string> names = {"б", "a", "Б", "a", "b", "аб", "а"};
  std::vector<std::string> plain = names;
  ExchangeSortPlain(plain, [](const std::string& a, const std::string& b) { return CompareStrings(a, b); }, true);
  ExchangeSort(names, [](const std::string& name) { return TTextOrderKey{name}; }, true);
  EXPECT_EQ(names, plain);
}

}  // namespace
