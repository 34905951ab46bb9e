/*
 * Checks the colon-separated text form of a point: writing with at most five decimals, tolerant
 * reading, and the error left after a round trip.
 */
#include "platform/ValueTypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(ValueTypes, PointTextFormHasFiveDecimalsAndNoTrailingZeros) {
  const struct {
    TXYZ point;
    const char* text;
  } cases[] = {
      {{1.234567, 2, -0.5}, "1.23457:2:-0.5"},
      {{1.5, -2, 0.000004}, "1.5:-2:0"},
      {{-0.000004, 0.000005, 123456.000001}, "0:0.00001:123456"},
      {{0, 0, 0}, "0:0:0"},
      {{1e20, 0.1 + 0.2, -7}, "1E20:0.3:-7"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.point.ToString(), c.text) << c.text;
}

TEST(ValueTypes, PointFromTextIsTolerantAndZeroesMissingPieces) {
  // Text before the first two colons fills x and y, and the rest goes to z. So "5" sets z, "1:2"
  // sets x and z, and "1:2:3:4" leaves "3:4", which is no number and gives 0.
  const struct {
    const char* text;
    TXYZ point;
  } cases[] = {
      {"12.5:7:0", {12.5, 7, 0}},
      {"12,5:7:0", {12.5, 7, 0}},
      {"", {0, 0, 0}},
      {"5", {0, 0, 5}},
      {"1:2", {1, 0, 2}},
      {"1:2:3:4", {1, 2, 0}},
      {"a:b:c", {0, 0, 0}},
      {" 1 :-2.5e1: 3 ", {1, -25, 3}},
      {"::", {0, 0, 0}},
  };
  for (const auto& c : cases) {
    // Starting from 9 shows that missing pieces are written as 0.
    TXYZ p{9, 9, 9};
    p.FromString(c.text);
    EXPECT_EQ(p, c.point) << '"' << c.text << '"';
  }
}

TEST(ValueTypes, PointTextRoundTripKeepsFiveDecimals) {
  const TXYZ original{-1234.567891, 0.000049, 98765.43210};
  TXYZ back;
  back.FromString(original.ToString());
  // Five decimals round by at most half of 0.00001.
  EXPECT_NEAR(back.x, original.x, 5e-6);
  EXPECT_NEAR(back.y, original.y, 5e-6);
  EXPECT_NEAR(back.z, original.z, 5e-6);
}

}  // namespace
