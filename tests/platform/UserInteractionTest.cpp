/*
 * Checks how questions, messages, inputs, progress and event pumping travel from free functions
 * such as AskYes() to the service installed at the moment. Scope objects install a service and put
 * the former one back when they end. A task sink set on a thread comes before the service: it
 * takes the thread's messages and questions, so the service sees none of them and its queued
 * answers stay unused. Pumping and the busy cursor also depend on the thread, since they act on
 * the UI thread alone.
 */
#include "platform/UserInteraction.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/HeadlessUserInteraction.h"
#include "platform/ScriptedUserInteraction.h"

using namespace platform;

namespace {

// Installs a scripted service for one test and hands it out.
struct ScriptedSession {
  // This plain pointer stays valid as long as scope, which owns the service.
  ScriptedUserInteraction* service;
  ScopedUserInteraction scope;
  ScriptedSession() : ScriptedSession(std::make_unique<ScriptedUserInteraction>()) {}
  // Members are initialised in declaration order, so owned.get() is read before owned is moved
  // away. Declaring scope first would leave service null.
  explicit ScriptedSession(std::unique_ptr<ScriptedUserInteraction> owned)
      : service(owned.get()), scope(std::move(owned)) {}
};

}  // namespace

TEST(UserInteraction, HeadlessDefaultRefusesEverything) {
  HeadlessUserInteraction headless;
  std::string value = "предложение";
  EXPECT_EQ(headless.AskYesNo("Удалить?"), Answer::No);
  EXPECT_EQ(headless.AskYesNoCancel("Сохранить?"), Answer::Cancel);
  EXPECT_FALSE(headless.InputQuery("Группа", "Имя группы", value));
  // A refused input leaves the caller's proposal untouched.
  EXPECT_EQ(value, "предложение");
  headless.ShowMessage("Готово");
  // Two questions, one input and one message make 4 entries; Messages() keeps the message alone.
  ASSERT_EQ(headless.Shown().size(), 4u);
  EXPECT_EQ(headless.Shown()[2].kind, ShownText::Kind::Input);
  EXPECT_EQ(headless.Shown()[2].text, "Имя группы");
  EXPECT_EQ(headless.Messages(), std::vector<std::string>{"Готово"});
}

TEST(UserInteraction, ScriptedAnswersComeInOrderThenFallBack) {
  ScriptedSession session;
  session.service->QueueAnswer(Answer::Yes);
  session.service->QueueAnswer(Answer::No);
  session.service->QueueAnswer(Answer::Cancel);  // a yes/no question turns Cancel into No
  EXPECT_TRUE(AskYes("первый"));
  EXPECT_FALSE(AskYes("второй"));
  EXPECT_EQ(UI().AskYesNo("третий"), Answer::No);
  EXPECT_EQ(UI().AskYesNoCancel("четвёртый"), Answer::Cancel);  // queue empty: headless answer
  EXPECT_EQ(session.service->PendingAnswers(), 0);
  // Questions are recorded whether a queued answer or the fallback settled them.
  EXPECT_EQ(session.service->Shown().size(), 4u);
}

TEST(UserInteraction, ScriptedInputsFillTheValueOrCancel) {
  ScriptedSession session;
  session.service->QueueInput("Группа 4");
  // A queued nullopt plays the user pressing Cancel, so the value entered before must survive.
  session.service->QueueInput(std::nullopt);
  std::string value = "Группа 3";
  EXPECT_TRUE(InputQuery("Новая группа", "Имя", value));
  EXPECT_EQ(value, "Группа 4");
  EXPECT_FALSE(InputQuery("Новая группа", "Имя", value));
  EXPECT_EQ(value, "Группа 4");
  EXPECT_FALSE(InputQuery("Новая группа", "Имя", value));  // queue empty
}

TEST(UserInteraction, ScopedServiceIsRestoredAfterwards) {
  IUserInteraction* before = &UI();
  {
    ScriptedSession session;
    EXPECT_EQ(&UI(), session.service);
    ShowMessage("в сцене");
    EXPECT_EQ(session.service->Messages().size(), 1u);
  }
  EXPECT_EQ(&UI(), before);
}

TEST(UserInteraction, ProgressRangeAndScriptedCancel) {
  ScriptedSession session;
  IProgress& progress = UI().Progress();
  progress.Init("Расчёт", 10, 3);
  EXPECT_EQ(session.service->ScriptedProgressRun().Max(), 10);  // maximum raised to the minimum
  // The script is set before Init() and must outlast it, although Init() clears the cancel flag of
  // the run before.
  session.service->ScriptedProgressRun().CancelAfterSteps(3);
  progress.Init("Расчёт", 0, 100);
  // The loop reports 1, 2 and 3, and then BreakCalc() turns true. The bound of 100 ends the loop
  // should the cancel not come.
  int steps = 0;
  while (!progress.BreakCalc() && steps < 100) progress.SetPGVal(++steps);
  EXPECT_EQ(steps, 3);
  progress.Init("Снова", 0, 1);
  EXPECT_FALSE(progress.BreakCalc());  // a new run clears the flag
}

namespace {

// Counts the event pumps it is asked for.
class CountingService : public HeadlessUserInteraction {
 public:
  void ProcessMessages() override { ++pumps; }
  // Atomic because a worker thread may reach the counter too if pumping there were not held back.
  std::atomic<int> pumps{0};
};

}  // namespace

TEST(UserInteraction, EventsArePumpedOnTheUiThreadOnly) {
  auto owned = std::make_unique<CountingService>();
  // The pointer is taken before the move; the scope owns the service from then on and keeps it
  // alive to the end of the test.
  CountingService* service = owned.get();
  ScopedUserInteraction scope(std::move(owned));
  ASSERT_TRUE(OnUiThread()) << "the test runs on the thread that started the program";
  ProcessMessages();
  EXPECT_EQ(service->pumps, 1);
  std::thread worker([] {
    EXPECT_FALSE(OnUiThread());
    ProcessMessages();
  });
  // Joining first makes sure that the worker's call is over before the counter is compared.
  worker.join();
  EXPECT_EQ(service->pumps, 1) << "another thread pumps nothing";
}

// The pool may run a calculation task on the UI thread: the task still pumps nothing.
TEST(UserInteraction, ATaskOnTheUiThreadPumpsNoEvents) {
  auto owned = std::make_unique<CountingService>();
  CountingService* service = owned.get();
  ScopedUserInteraction scope(std::move(owned));
  struct Sink : ITaskMessageSink {
    void Take(const ShownText&) override {}
  } sink;
  {
    // The sink marks this thread as running a task, and that alone stops the pumping, although it
    // is still the UI thread.
    ScopedTaskMessageSink task(sink);
    ProcessMessages();
    ProcessMessages(PendingEvents::PaintOnly);
  }
  EXPECT_EQ(service->pumps, 0);
  ProcessMessages();
  EXPECT_EQ(service->pumps, 1) << "after the task the thread pumps again";
}

TEST(UserInteraction, TaskSinkTakesTheThreadsMessagesUntilItsScopeEnds) {
  // The Yes queued next is a probe: it must still be there after both sinks are gone.
  ScriptedSession session;
  session.service->QueueAnswer(Answer::Yes);
  struct Sink : ITaskMessageSink {
    void Take(const ShownText& shown) override { taken.push_back(shown); }
    std::vector<ShownText> taken;
  } outer, inner;
  {
    ScopedTaskMessageSink outerScope(outer);
    ShowMessage("один");
    {
      ScopedTaskMessageSink innerScope(inner);
      EXPECT_EQ(TaskMessageSink(), &inner);
      // The inner sink hides the outer one, so the question is recorded in inner and outer keeps
      // its single message.
      EXPECT_FALSE(AskYes("вопрос")) << "a sink never answers Yes";
    }
    EXPECT_EQ(TaskMessageSink(), &outer);
  }
  EXPECT_EQ(TaskMessageSink(), nullptr);
  EXPECT_TRUE(AskYes("снова")) << "the queued answer was not used by the sink";
  ASSERT_EQ(outer.taken.size(), 1u);
  EXPECT_EQ(outer.taken[0].text, "один");
  ASSERT_EQ(inner.taken.size(), 1u);
  EXPECT_EQ(inner.taken[0].kind, ShownText::Kind::Question);
  // Three texts were shown in all, but two went to sinks, so the service saw just the last
  // question.
  EXPECT_EQ(session.service->Shown().size(), 1u);
}

TEST(UserInteraction, BuildOptionsAreScriptedAndClosedWithoutOkByDefault) {
  ScriptedSession session;
  session.service->QueueBuildOption(2);
  session.service->QueueBuildOption(0);
  EXPECT_EQ(ChooseFieldBuildOption(), 2);
  EXPECT_EQ(ChooseFieldBuildOption(), 0);
  EXPECT_EQ(ChooseFieldBuildOption(), -1) << "an empty queue closes the window without OK";
  EXPECT_EQ(session.service->BuildOptionsShown(), 3);
  struct Sink : ITaskMessageSink {
    void Take(const ShownText& shown) override { taken.push_back(shown); }
    std::vector<ShownText> taken;
  } sink;
  // This option stays queued: the sink answers -1 before the service is asked, so the count of
  // windows shown remains 3.
  session.service->QueueBuildOption(1);
  {
    ScopedTaskMessageSink scope(sink);
    EXPECT_EQ(ChooseFieldBuildOption(), -1) << "a task never opens the window";
  }
  EXPECT_EQ(session.service->BuildOptionsShown(), 3);
  EXPECT_EQ(sink.taken.size(), 1u);
}

TEST(UserInteraction, WaitNoticeStandsForItsScope) {
  ScriptedSession session;
  {
    ScopedWaitNotice notice;
    EXPECT_TRUE(session.service->WaitNoticeOpen());
  }
  EXPECT_FALSE(session.service->WaitNoticeOpen());
  // The count goes on after the notice is closed, so it shows that one notice was opened, not that
  // one is open.
  EXPECT_EQ(session.service->WaitNoticesShown(), 1);
}

TEST(UserInteraction, TheBusyCursorStandsForItsScopeOnTheUiThreadOnly) {
  ScriptedSession session;
  ASSERT_TRUE(OnUiThread());
  {
    ScopedBusyCursor outer;
    EXPECT_EQ(session.service->BusyCursorDepth(), 1);
    {
      ScopedBusyCursor inner;
      EXPECT_EQ(session.service->BusyCursorDepth(), 2) << "busy cursors nest";
    }
    EXPECT_EQ(session.service->BusyCursorDepth(), 1);
    // The worker creates and destroys its cursor while outer still stands, so the depth afterwards
    // must be the same 1.
    std::thread worker([] { ScopedBusyCursor offThread; });
    worker.join();
    EXPECT_EQ(session.service->BusyCursorDepth(), 1) << "a task shows no cursor";
  }
  EXPECT_EQ(session.service->BusyCursorDepth(), 0) << "the normal cursor is back";
}
