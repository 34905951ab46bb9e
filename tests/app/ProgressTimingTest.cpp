/*
 * Drives the progress counter and its window with a hand-moved clock, so elapsed and remaining
 * times come out exact without waiting. A run starts with Init, moves on with SetPGVal and is read
 * back as texts. The window adds a stop flag, which a running operation polls through BreakCalc
 * after each value.
 */
#include "app/ProgressTiming.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/progress.h"

namespace {

using namespace std::chrono_literals;

// The lambda holds a pointer to this object, so the clock must outlive the timing or form that
// uses it and must stay in place.
struct FakeClock {
  std::chrono::steady_clock::time_point now{};
  TProgressTiming::Clock Get() {
    return [this] { return now; };
  }
};

TEST(ProgressTiming, CountsAndTimesOfARun) {
  FakeClock clock;
  TProgressTiming timing(clock.Get());
  timing.Init(5, 3);
  EXPECT_EQ(timing.CountText(), "0 из 5") << "a maximum below the minimum is raised to it";
  timing.SetPGVal(5);
  EXPECT_EQ(timing.TimeText(), "Прошло времени: 00:00:00   Осталось времени: 00:00:00");

  timing.Init(0, 10);
  EXPECT_EQ(timing.CountText(), "0 из 10");
  for (int step = 1; step <= 4; ++step) {
    clock.now += 30s;
    timing.SetPGVal(step);
  }
  EXPECT_EQ(timing.CountText(), "4 из 10");
  // 120 s for 4 steps is 30 s a step, so the 6 steps left need 180 s.
  EXPECT_EQ(timing.TimeText(), "Прошло времени: 00:02:00   Осталось времени: 00:03:00");
}

TEST(ProgressTiming, TheFirstValueAtTheMinimumLeavesNoRemainingTime) {
  FakeClock clock;
  TProgressTiming timing(clock.Get());
  timing.Init(3, 9);
  clock.now += 10min;
  // No step is done yet, so there is no pace to reckon from and the remaining time is zero, though
  // ten minutes have passed.
  timing.SetPGVal(3);
  EXPECT_EQ(timing.CountText(), "3 из 9");
  EXPECT_EQ(timing.TimeText(), "Прошло времени: 00:10:00   Осталось времени: 00:00:00");
}

TEST(ProgressTiming, TimesOfADayOrMoreWrap) {
  EXPECT_EQ(FormatClockTime(25h), "01:00:00");
  EXPECT_EQ(FormatClockTime(24h + 2min + 3s), "00:02:03");
  EXPECT_EQ(FormatClockTime(23h + 59min + 59s), "23:59:59");
}

TEST(ProgressForm, ShowsTheRunAndItsCloseBoxStopsIt) {
  FakeClock clock;
  TProgressForm form(nullptr, clock.Get());
  form.Init("Расчёт поля", 0, 10);
  form.Show();
  QApplication::processEvents();
  EXPECT_EQ(form.NameLabel->text(), QString::fromUtf8("Расчёт поля"));
  EXPECT_EQ(form.PercentLabel->text(), QString::fromUtf8("0 из 10"));
  clock.now += 2min;
  form.SetPGVal(4);
  EXPECT_EQ(form.PercentLabel->text(), QString::fromUtf8("4 из 10"));
  EXPECT_EQ(form.ProgressBar1->value(), 4);
  EXPECT_EQ(form.TimeLabel->text(), QString::fromUtf8("Прошло времени: 00:02:00   Осталось времени: 00:03:00"));
  EXPECT_FALSE(form.BreakCalc());
  form.close();  // the close box
  EXPECT_TRUE(form.BreakCalc());
  form.Init("Построение топологии", 0, 3);
  EXPECT_FALSE(form.BreakCalc()) << "the next run starts again";
  form.Show();
  QTest::mouseClick(form.SpeedButton1, Qt::LeftButton);
  EXPECT_TRUE(form.BreakCalc());
  // Close is the form's own call, unlike Qt's close above, which counts as a stop.
  form.Close();
  EXPECT_FALSE(form.isVisible());
  form.Init("Расчёт", 0, 3);
  form.Show();
  form.Close();
  EXPECT_FALSE(form.BreakCalc()) << "the program's own closing is no stop";
}

// A run driven as the operations drive it: the stop pressed during a step is seen at the next
// value, and the operation ends there.
TEST(ProgressForm, APressOfTheStopButtonEndsTheRunningOperation) {
  TProgressForm form;
  form.Init("Расчёт поля", 0, 100);
  form.Show();
  int done = 0;
  for (int step = 1; step <= 100; ++step) {
    // The zero timer fires only when events are processed, and the test runs no event loop here,
    // so the form's calls must do that. The click then lands within step 3 and the loop breaks
    // with done at 3; otherwise all 100 steps would run.
    if (step == 3) QTimer::singleShot(0, form.SpeedButton1, [&] { form.SpeedButton1->click(); });
    form.SetPGVal(step);
    ++done;
    if (form.BreakCalc()) break;
  }
  form.Close();
  EXPECT_EQ(done, 3);
}

}  // namespace
