// The calculation-date dialog's choices, dates and binding, without the window.

#include <gtest/gtest.h>

#include "factors/InsolationFixtures.h"
#include "factors/SelectInsolationDate.h"

using namespace insolationdate;
using namespace insolationtest;

namespace {

// Covers the logic behind the date dialog: converting between a choice and a day number, and
// binding that day to one diagram or to a whole manager. Days count from 0 in a year of 365, so
// February has 28 days and 31 December is day 364. Months outside 1 to 12 have 0 days.
TEST(InsolationDate, DaysOfTheMonths) {
  const int expected[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int total = 0;
  for (int m = 1; m <= 12; ++m) {
    EXPECT_EQ(DaysInMonth(m), expected[m - 1]) << m;
    total += DaysInMonth(m);
  }
  EXPECT_EQ(total, 365);
  EXPECT_EQ(DaysInMonth(0), 0);
  EXPECT_EQ(DaysInMonth(13), 0);
}

TEST(InsolationDate, TheDayOfAChoice) {
  struct TCase {
    TDateChoice choice;
    int day;
  };
  // Choices 0 to 3 are fixed dates and ignore the month and day, as {0, 7, 7} shows; choice 4
  // reads them. 22 April is 31 + 28 + 31 + 22 - 1 = 111.
  for (const TCase c : {TCase{{0, 7, 7}, 52}, TCase{{1, 1, 1}, 80}, TCase{{2, 1, 1}, 111}, TCase{{3, 1, 1}, 172},
                        TCase{{4, 1, 1}, 0}, TCase{{4, 12, 31}, 364}, TCase{{4, 7, 20}, 200}, TCase{{4, 3, 1}, 59},
                        TCase{{4, 4, 22}, 111}}) {
    EXPECT_EQ(DayOfChoice(c.choice), c.day) << c.choice.Choice << " " << c.choice.Month << "/" << c.choice.Day;
  }
}

// A fixed date wins over the free one: day 111 comes back as choice 2, although choice 4 with 22
// April means the same day.
TEST(InsolationDate, TheChoiceThatShowsADay) {
  struct TCase {
    int day;
    int choice, month, dayOfMonth;
  };
  for (const TCase c : {TCase{52, 0, 2, 22}, TCase{80, 1, 3, 22}, TCase{111, 2, 4, 22}, TCase{172, 3, 6, 22},
                        TCase{200, 4, 7, 20}, TCase{0, 4, 1, 1}, TCase{364, 4, 12, 31}}) {
    SCOPED_TRACE(c.day);
    const TDateChoice choice = ChoiceOfDay(c.day);
    EXPECT_EQ(choice.Choice, c.choice);
    EXPECT_EQ(choice.Month, c.month);
    EXPECT_EQ(choice.Day, c.dayOfMonth);
    EXPECT_EQ(DayOfChoice(choice), c.day) << "shown and applied unchanged, the day stays";
  }
}

TEST(InsolationDate, TheBindingSetsTheDayAndRecasts) {
  OpenWorld site;
  TInsolationManager& manager = *site.world.SolarManager;
  TMeanSolarDiagramm* a = AddDiagramm(site.world, MakeXYZ(0, 0, 1.5));
  TMeanSolarDiagramm* b = AddDiagramm(site.world, MakeXYZ(10, 0, 1.5));
  TDateBinding binding;
  EXPECT_EQ(binding.BoundDay(), 0);
  ASSERT_TRUE(binding.SetCurDiagramm(a));
  binding.Apply(172);
  EXPECT_EQ(a->DiagDay(), 172);
  EXPECT_GT(a->InsolationTime(), 709) << "recast for the longer day";
  EXPECT_EQ(b->DiagDay(), 111);
  EXPECT_EQ(b->InsolationTime(), 0);

  // Binding the manager releases the diagram. Its day is still 111, so the earlier Apply touched
  // only the bound diagram; from here on Apply reaches the manager and both diagrams.
  ASSERT_TRUE(binding.SetCurManager(&manager));
  EXPECT_EQ(binding.CurDiagramm(), nullptr);
  EXPECT_EQ(binding.BoundDay(), 111);
  binding.Apply(80);
  EXPECT_EQ(manager.DiagDay(), 80);
  for (const TMeanSolarDiagramm* d : {a, b}) {
    EXPECT_EQ(d->DiagDay(), 80);
    EXPECT_GT(d->InsolationTime(), 0);
  }
  EXPECT_TRUE(site.messages.Messages().empty());

  EXPECT_FALSE(binding.SetCurDiagramm(nullptr));
  EXPECT_FALSE(binding.SetCurManager(nullptr));
  EXPECT_TRUE(site.messages.Messages().empty()) << "the dialog tells";
}

}  // namespace
