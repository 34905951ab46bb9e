/*
 * Checks linear interpolation between two points and across the columns or down the rows of a
 * table. Values outside the key range are held at the nearest end, optional group values split the
 * keys into separate runs, and input whose sizes do not fit yields an empty table.
 */
#include "core/TableInterpolation.h"

#include <gtest/gtest.h>

TEST(InterpolateClamped, Cases) {
  struct Case {
    double y1, x1, y2, x2, x, expected;
  };
  // Equal x values give y1, where the slope would divide by zero. With x1 = 10 above x2 = 0
  // nothing is interpolated: x = 5 gives 20, not 15, so a caller must pass the smaller x first to
  // get a value in between.
  const Case cases[] = {
      {10, 0, 20, 10, 5, 15},  {10, 0, 20, 10, -1, 10}, {10, 0, 20, 10, 11, 20},       {10, 0, 20, 10, 0, 10},
      {10, 0, 20, 10, 10, 20}, {10, 3, 20, 3, 3, 10},   {10, 3, 20, 3, 7, 10},         {10, 10, 20, 0, 5, 20},
      {10, 10, 20, 0, -5, 10}, {10, 10, 20, 0, 0, 10},  {-3, -20, -2, -12, -16, -2.5},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(InterpolateClamped(c.y1, c.x1, c.y2, c.x2, c.x), c.expected)
        << c.y1 << " " << c.x1 << " " << c.y2 << " " << c.x2 << " at " << c.x;
  }
}

namespace {

const TTabArr kTwoRows{{{1, 2, 3}, {4, 5, 6}}};
const TTabArr kThreeRows{{{1, 2}, {3, 4}, {5, 6}}};

}  // namespace

TEST(TabInterpolateRows, AlongTheColumns) {
  struct Case {
    std::vector<double> keys;
    double x;
    std::vector<std::vector<double>> expected;
  };
  // Keys may also descend, unlike the x values above: with 2, 1, 0 the value 0.5 lies between the
  // second and third columns, giving 2.5 in the first row.
  const Case cases[] = {
      {{0, 1, 2}, 0.5, {{1.5}, {4.5}}}, {{0, 1, 2}, 5, {{3}, {6}}},       {{0, 1, 2}, -1, {{1}, {4}}},
      {{0, 1, 2}, 1, {{2}, {5}}},       {{2, 1, 0}, 0.5, {{2.5}, {5.5}}}, {{2, 1, 0}, 3, {{1}, {4}}},
      {{2, 1, 0}, -3, {{3}, {6}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TabInterpolateRows(c.x, kTwoRows, c.keys, {}).Tab, c.expected) << "at " << c.x;
  }
}

TEST(TabInterpolateRows, GroupsGiveOneColumnEach) {
  const TTabArr table{{{1, 2, 10, 20}, {3, 4, 30, 40}}};
  const auto result = TabInterpolateRows(0.5, table, {0, 1, 0, 1}, {7, 7, 8, 8});
  EXPECT_EQ(result.Tab, (std::vector<std::vector<double>>{{1.5, 15}, {3.5, 35}}));
}

TEST(TabInterpolateCols, DownTheRows) {
  EXPECT_EQ(TabInterpolateCols(1.5, kThreeRows, {0, 1, 2}, {}).Tab,
            (std::vector<std::vector<double>>{{4, 5}}));
  // Group 8 has a single row and so nothing to interpolate with: its values 5 and 6 come out
  // unchanged.
  const auto grouped = TabInterpolateCols(0.5, kThreeRows, {0, 1, 2}, {7, 7, 8});
  EXPECT_EQ(grouped.Tab, (std::vector<std::vector<double>>{{2, 3}, {5, 6}}));
}

TEST(TabInterpolate, MisfitsGiveAnEmptyResult) {
  EXPECT_TRUE(TabInterpolateRows(0.5, kTwoRows, {0, 1}, {}).Tab.empty()) << "two keys, three columns";
  EXPECT_TRUE(TabInterpolateRows(0.5, kThreeRows, {0, 1, 2}, {}).Tab.empty()) << "three keys, two columns";
  EXPECT_TRUE(TabInterpolateRows(0.5, kTwoRows, {0}, {}).Tab.empty());
  EXPECT_TRUE(TabInterpolateRows(0.5, TTabArr{}, {0, 1}, {}).Tab.empty());
  EXPECT_TRUE(TabInterpolateCols(0.5, kTwoRows, {0, 1, 2}, {}).Tab.empty());
  EXPECT_TRUE(TabInterpolateCols(0.5, kThreeRows, {0, 1, 2}, {7, 7}).Tab.empty()) << "a group value missing";
  const TTabArr ragged{{{1, 2, 3}, {4, 5}}};
  EXPECT_TRUE(TabInterpolateRows(0.5, ragged, {0, 1, 2}, {}).Tab.empty());
  const TTabArr raggedColumns{{{1, 2}, {3}, {5, 6}}};
  EXPECT_TRUE(TabInterpolateCols(0.5, raggedColumns, {0, 1, 2}, {}).Tab.empty());
}
