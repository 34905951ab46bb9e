#include "platform/LongWork.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Feedback.h"
#include "platform/ScriptedUserInteraction.h"

using namespace platform;

namespace {

// A gate that notes what it heard and runs what waited when told to, as the shell's does once the
// command that ran the work has returned.
struct NotingGate : ILongWorkGate {
  std::vector<std::string> heard;
  void WorkBegun(const std::string& name) override { heard.push_back("begun " + name); }
  void WorkEnded() override { heard.push_back("ended"); }
  void RunWhatWaited() {
    for (auto& action : TakeIdleActions()) action();
  }
};

struct InstalledGate {
  NotingGate gate;
  ILongWorkGate* previous = InstallLongWorkGate(&gate);
  ~InstalledGate() { InstallLongWorkGate(previous); }
};

}  // namespace

TEST(LongWork, AWorkRunsForTheLifetimeOfThePersonsFeedbackAndTheGateHearsIt) {
  InstalledGate installed;
  EXPECT_FALSE(LongWorkRunning());
  {
    PersonFeedback person("Расчёт точки «РТ-1»");
    EXPECT_TRUE(LongWorkRunning());
    EXPECT_EQ(RunningWorkName(), "Расчёт точки «РТ-1»");
  }
  EXPECT_FALSE(LongWorkRunning());
  EXPECT_EQ(RunningWorkName(), "");
  EXPECT_EQ(installed.gate.heard, (std::vector<std::string>{"begun Расчёт точки «РТ-1»", "ended"}));
}

// A work begun inside another is a fault of the program: the test programs end naming both, the
// program refuses the inner one with the word the person is shown and the outer one runs on.
TEST(LongWork, AWorkBegunInsideAnotherAbortsATestAndIsRefusedInTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        const LongWork outer("Расчёт поля");
        const LongWork inner("Расчёт точки «РТ-2»");
      },
      "«Расчёт точки «РТ-2»» was begun inside the running work «Расчёт поля»");

  AbortOnNestedWork(false);
  {
    const LongWork outer("Расчёт поля");
    try {
      const LongWork inner("Расчёт точки «РТ-2»");
      ADD_FAILURE() << "the inner work began";
    } catch (const WorkRefused& refused) {
      EXPECT_STREQ(refused.what(), kWorkRunningText);
    }
    EXPECT_EQ(RunningWorkName(), "Расчёт поля");
  }
  EXPECT_FALSE(LongWorkRunning());
  AbortOnNestedWork(true);
}

TEST(LongWork, WhatWaitsForTheEndRunsAfterTheWorkInTheOrderAsked) {
  std::vector<std::string> done;
  WhenNoLongWork([&] { done.push_back("at once"); });
  EXPECT_EQ(done, std::vector<std::string>{"at once"}) << "no work runs";
  done.clear();
  InstalledGate installed;
  {
    const LongWork work("Расчёт поля");
    WhenNoLongWork([&] { done.push_back("first"); });
    WhenNoLongWork([&] { done.push_back("second"); });
  }
  EXPECT_TRUE(done.empty()) << "the gate runs them once the command has returned";
  installed.gate.RunWhatWaited();
  EXPECT_EQ(done, (std::vector<std::string>{"first", "second"}));
  EXPECT_TRUE(TakeIdleActions().empty());
}

// The stop asked by the shell (a close of the work's window, of the program) reaches the work
// through its feedback, in its own checks and in its progress; it is cleared when the next work
// begins, and a progress window's stop left from an earlier run stops no later work.
TEST(LongWork, TheShellsStopReachesTheWorkAndTheWindowsOldStopDoesNot) {
  auto owned = std::make_unique<ScriptedUserInteraction>();
  ScriptedUserInteraction& desk = *owned;
  const ScopedUserInteraction scope(std::move(owned));
  AskRunningWorkToStop();
  EXPECT_FALSE(RunningWorkStopAsked()) << "no work to stop";
  {
    PersonFeedback person("Расчёт поля");
    person.Progress().Init("Расчёт поля", 0, 10);
    desk.ScriptedProgressRun().CancelAfterSteps(1);
    person.Progress().SetPGVal(1);
    EXPECT_TRUE(person.Progress().BreakCalc()) << "the progress window's own stop";
    person.Progress().Close();
    EXPECT_TRUE(person.Progress().BreakCalc()) << "kept until the next run";
  }
  {
    PersonFeedback person("Расчёт точки «РТ-1»");
    EXPECT_TRUE(desk.Progress().BreakCalc()) << "the window keeps the last run's stop";
    EXPECT_FALSE(person.StopAsked()) << "which stops no work that runs no progress of its own";
    EXPECT_FALSE(person.Progress().BreakCalc());
    AskRunningWorkToStop();
    EXPECT_TRUE(person.StopAsked());
    EXPECT_TRUE(person.Progress().BreakCalc());
  }
  const LongWork next("Расчёт точки «РТ-2»");
  EXPECT_FALSE(RunningWorkStopAsked());
}
