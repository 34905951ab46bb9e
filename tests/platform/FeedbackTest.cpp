/*
 * Checks the two kinds of feedback that calculations talk to: one passes texts, questions, waits
 * and progress to the installed desk, the other keeps them to itself. A scripted person stands in
 * for the desk, with queued answers and a progress run that cancels at a chosen step. ScopedWait
 * shows a wait when built and takes it off when destroyed, so the tests use inner blocks to
 * control when that happens. While a task's sink is installed, texts go to the sink and not to the
 * desk.
 */
#include "platform/Feedback.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "platform/ScriptedUserInteraction.h"

using namespace platform;

namespace {

// Installs a scripted person for one test and hands it out.
struct ScriptedPerson {
  // Declared before scope because members are initialised in this order: the pointer must be read
  // from owned before scope takes it. It is valid only as long as scope keeps the service.
  ScriptedUserInteraction* service;
  ScopedUserInteraction scope;
  ScriptedPerson() : ScriptedPerson(std::make_unique<ScriptedUserInteraction>()) {}
  explicit ScriptedPerson(std::unique_ptr<ScriptedUserInteraction> owned)
      : service(owned.get()), scope(std::move(owned)) {}
};

// Keeps what platform code raised on a task's thread.
struct KeptTaskTexts : ITaskMessageSink {
  std::vector<ShownText> kept;
  void Take(const ShownText& shown) override { kept.push_back(shown); }
};

}  // namespace

TEST(Feedback, ThePersonsFeedbackShowsTellsAndAsksThroughTheInstalledDesk) {
  ScriptedPerson person;
  // Only one answer is queued, so the first question gets yes and the second, with nothing left,
  // gets no.
  person.service->QueueAnswer(Answer::Yes);
  DeskFeedback feedback;
  feedback.Tell("Расчёт окончен");
  EXPECT_TRUE(feedback.Ask("Сохранить расчёт в файл?"));
  EXPECT_FALSE(feedback.Ask("Досчитать прерванный расчёт?"));
  ASSERT_EQ(person.service->Shown().size(), 3u);
  // Messages holds only what was told, while Shown holds the questions too.
  EXPECT_EQ(person.service->Messages(), std::vector<std::string>{"Расчёт окончен"});
  EXPECT_EQ(person.service->Shown()[2].text, "Досчитать прерванный расчёт?");

  feedback.Progress().Init("Расчёт поля", 0, 9);
  // The cancel comes with the second step: after SetPGVal(1) the run goes on, after SetPGVal(2) it
  // breaks.
  person.service->ScriptedProgressRun().CancelAfterSteps(2);
  feedback.Progress().SetPGVal(1);
  EXPECT_FALSE(feedback.Progress().BreakCalc());
  feedback.Progress().SetPGVal(2);
  EXPECT_TRUE(feedback.Progress().BreakCalc());
  EXPECT_EQ(person.service->ScriptedProgressRun().Caption(), "Расчёт поля");
}

TEST(Feedback, ThePersonsFeedbackTakesOffTheBusyCursorsAndNoticeItShowed) {
  ScriptedPerson person;
  DeskFeedback feedback;
  {
    const ScopedWait outer(feedback, WaitShown::Cursor);
    const ScopedWait inner(feedback, WaitShown::Cursor);
    // Nested waits are counted, so the inner one ending does not take off the outer one's cursor.
    EXPECT_EQ(person.service->BusyCursorDepth(), 2);
    const ScopedWait notice(feedback, WaitShown::Notice);
    EXPECT_TRUE(person.service->WaitNoticeOpen());
  }
  EXPECT_EQ(person.service->BusyCursorDepth(), 0);
  EXPECT_FALSE(person.service->WaitNoticeOpen());
  EXPECT_EQ(person.service->WaitNoticesShown(), 1);

  // Off the UI thread no cursor is shown, and none is taken off for it.
  std::thread([&] {
    // The join right after the thread makes it sound to capture locals by reference and to read
    // the depth from here, as the main thread is waiting.
    const ScopedWait off(feedback, WaitShown::Cursor);
    EXPECT_EQ(person.service->BusyCursorDepth(), 0);
  }).join();
  EXPECT_EQ(person.service->BusyCursorDepth(), 0);
}

// The wait notice is taken off as its step ends, in a destructor: a window kit that fails to
// close it has the failure told, as the platform's own notice tells it, and the step's caller
// goes on instead of the program ending.
TEST(Feedback, ANoticeThatFailsToCloseIsToldAndGoesNoFurther) {
  struct FailingToClose : ScriptedUserInteraction {
    // An exception that left a destructor would end the program, so the failure has to be caught
    // on the way out of ScopedWait and turned into a message.
    void EndWaitNotice() override { throw std::runtime_error("уведомление не закрылось"); }
  };
  ScriptedPerson person(std::make_unique<FailingToClose>());
  DeskFeedback feedback;
  { const ScopedWait notice(feedback, WaitShown::Notice); }
  EXPECT_EQ(person.service->Messages(), std::vector<std::string>{"уведомление не закрылось"});
}

TEST(Feedback, ThePersonsFeedbackOnATaskKeepsItsTextsInTheTasksSinkAndAnswersNo) {
  ScriptedPerson person;
  // This yes is bait: the question below must be answered no without using it, and it is still
  // pending at the end.
  person.service->QueueAnswer(Answer::Yes);
  DeskFeedback feedback;
  KeptTaskTexts sink;
  {
    const ScopedTaskMessageSink scope(sink);
    feedback.Tell("Источник не рассчитан");
    EXPECT_FALSE(feedback.Ask("Продолжить?"));
  }
  ASSERT_EQ(sink.kept.size(), 2u);
  EXPECT_EQ(sink.kept[0].kind, ShownText::Kind::Message);
  EXPECT_EQ(sink.kept[1].kind, ShownText::Kind::Question);
  EXPECT_TRUE(person.service->Shown().empty());
  EXPECT_EQ(person.service->PendingAnswers(), 1);
}

TEST(Feedback, TheHeadlessFeedbackKeepsWhatItWasToldAnswersNoAndStopsWhenTold) {
  ScriptedPerson person;
  HeadlessFeedback feedback;
  feedback.Tell("Первое");
  EXPECT_FALSE(feedback.Ask("Сохранить?"));
  feedback.Tell("Второе");
  EXPECT_FALSE(feedback.StopAsked());
  {
    // A wait is only counted here, with no cursor on the desk: one open inside the block, none
    // after it.
    const ScopedWait wait(feedback, WaitShown::Cursor);
    EXPECT_EQ(feedback.OpenWaits(), 1);
  }
  EXPECT_EQ(feedback.Messages(), (std::vector<std::string>{"Первое", "Второе"}));
  ASSERT_EQ(feedback.Shown().size(), 3u);
  EXPECT_EQ(feedback.Shown()[1].kind, ShownText::Kind::Question);
  // The count comes from the single StopAsked call above; asking is recorded even when the answer
  // is no.
  EXPECT_EQ(feedback.StopChecks(), 1);
  EXPECT_EQ(feedback.OpenWaits(), 0);

  // Set before Init, so the order must not matter to the run. The first SetPGVal counts as a step
  // even though its value is the range's minimum.
  feedback.ProgressRun().CancelAfterSteps(1);
  feedback.Progress().Init("Импорт", 0, 3);
  feedback.Progress().SetPGVal(0);
  EXPECT_TRUE(feedback.Progress().BreakCalc());
  // Nothing reached the desk.
  EXPECT_TRUE(person.service->Shown().empty());
  EXPECT_EQ(person.service->ScriptedProgressRun().Steps(), 0);
}
