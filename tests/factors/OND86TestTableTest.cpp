// The table of the OND-86 check window without the window: the distances read from a column,
// and the rows of one substance along the plume axis.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "factors/OND86TestTable.h"
#include "factors/ONDLib.h"
#include "platform/NumberFormat.h"

namespace {

// Checks the input and the rows of a table of concentrations along the plume axis. ReadDistances
// turns column cells into numbers and throws on text that is not one; AxisTable then computes s1
// and C for such distances at a single wind speed. The rows are compared with direct calls to the
// substance's coefficients, so the table may add no arithmetic of its own.
TEST(OND86TestTable, TheDistancesStopAtTheFirstEmptyCellOrTheLimit) {
  struct Case {
    const char* what;
    std::vector<std::string> cells;
    std::size_t limit;
    std::vector<double> expected;
  };
  const Case cases[] = {
      {"all", {"0", "5", "10"}, 199, {0, 5, 10}},
      {"an empty cell ends them", {"0", "5", "", "10"}, 199, {0, 5}},
      {"none", {"", "5"}, 199, {}},
      {"the limit", {"1", "2", "3", "4"}, 3, {1, 2, 3}},
      {"blanks and an exponent", {" 250 ", "1e3"}, 199, {250, 1000}},
  };
  for (const Case& c : cases) EXPECT_EQ(ondtests::ReadDistances(c.cells, c.limit), c.expected) << c.what;
  EXPECT_THROW(ondtests::ReadDistances({"0", "abc"}, 199), EConvertError);
  EXPECT_EQ(ondtests::DefaultDistances().size(), 15U);
  EXPECT_EQ(ondtests::DefaultDistances().back(), "5000");
}

TEST(OND86TestTable, TheRowsTakeS1AtTheDistanceOfTheMaximumForTheSameWind) {
  TPointONDSource stack;
  TSourceIngredient* substance = stack.AddIngredient();
  const double um = stack.Umax();
  // For the default stack um is 0.65 and Xmax 14.82, so the middle row lies at the maximum.
  const std::vector<ondtests::TAxisRow> rows = ondtests::AxisTable(*substance, um, {0, 14.82, 100});
  ASSERT_EQ(rows.size(), 3U);
  EXPECT_EQ(rows[0].s1, 1) << "0.125·(10 − 2) at the foot of a 2 m stack";
  EXPECT_NEAR(rows[0].C, 19.911, 5e-4) << "Cmax·r(um)";
  EXPECT_DOUBLE_EQ(rows[1].s1, substance->Koef_s1(14.82, substance->XmaxByU(um)));
  EXPECT_DOUBLE_EQ(rows[2].C, substance->Cx(um, 100));
  // A stronger wind shifts the distance of the maximum, so s1 at 100 m has to be taken with
  // XmaxByU(5), not with the value behind the rows above.
  const std::vector<ondtests::TAxisRow> windy = ondtests::AxisTable(*substance, 5, {100});
  EXPECT_DOUBLE_EQ(windy[0].s1, substance->Koef_s1(100, substance->XmaxByU(5)));
  EXPECT_DOUBLE_EQ(windy[0].C, substance->Cx(5, 100));
  EXPECT_EQ(ondtests::TableText(0.12345678), "0.123457");
  EXPECT_EQ(ondtests::TableText(1), "1");
}

}  // namespace
