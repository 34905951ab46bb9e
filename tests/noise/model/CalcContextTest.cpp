// The context of one calculation: its messages, its protocol sink with the switch copies, and its
// working values per source.

#include "noise/model/CalcContext.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "noise/calculation/PointCalculation.h"
#include "noise/model/ExcelReport.h"
#include "noise/model/SoundCalcParams.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "platform/Feedback.h"
#include "platform/HeadlessUserInteraction.h"
#include "world/Architect.h"

namespace {

// Installs a headless dialog service for the lifetime of the object and keeps a raw pointer to it,
// so that a test can read the messages after ownership has passed to the scope. The member order
// matters: service is initialised first, while owned still holds the object; with scope first, the
// pointer would be null.
struct RecordingSession {
  platform::HeadlessUserInteraction* service;
  platform::ScopedUserInteraction scope;
  // Delegates so that the new service has a named owner from which both members can be set.
  RecordingSession() : RecordingSession(std::make_unique<platform::HeadlessUserInteraction>()) {}
  explicit RecordingSession(std::unique_ptr<platform::HeadlessUserInteraction> owned)
      : service(owned.get()), scope(std::move(owned)) {}
};

// The commander's list takes ownership of the source; the reference returned is to the object the
// list hands back.
TSoundObj& AddPoint(TWorld& world, const std::string& name, const TXYZ& at) {
  auto snd = std::make_unique<TSoundObj>(&world);
  snd->Name = name;
  snd->SetPointGeometry(at);
  return *world.SoundCommander->AddSoundToList(std::move(snd));
}

}  // namespace

TEST(CalcContext, ProtocolSwitchesAreCopiedWhenTheContextIsMade) {
  TWorld world;
  struct Case {
    bool on, detail, withReport, writes;
  };
  // Detail is written only when the protocol is on, detail is on and there is a report. The first
  // case has all three, and each of the others lacks exactly one.
  for (const Case& c : {Case{true, true, true, true}, Case{true, true, false, false},
                        Case{true, false, true, false}, Case{false, true, true, false}}) {
    // Both globals must be set before the context is constructed, because that is when it copies
    // them.
    ExcelProtocolOn = c.on;
    ExcelProtocolDetail = c.detail;
    TCalcContext context(c.withReport ? world.ExcelReport.get() : nullptr);
    SetExcelProtocol(!c.on);  // later changes of the switches do not reach the context
    EXPECT_EQ(context.ProtocolOn(), c.on);
    EXPECT_EQ(context.ProtocolDetail(), c.detail);
    EXPECT_EQ(context.WritesDetail(), c.writes);
    EXPECT_EQ(context.DetailReport(), c.writes ? world.ExcelReport.get() : nullptr);
  }
  SetExcelProtocol(true);
  TCalcContext context(world.ExcelReport.get());
  EXPECT_EQ(context.Report(), world.ExcelReport.get());
  context.SetProtocolDetail(false);
  EXPECT_FALSE(context.WritesDetail());
  EXPECT_TRUE(ExcelProtocolDetail) << "turning detail off acts on the copy only";
  context.SetProtocolDetail(true);
  EXPECT_TRUE(context.WritesDetail());
  // The run's context has a report and writes detail at this point, so the empty values checked
  // below come from TaskOfRun itself.
  TCalcContext task = TCalcContext::TaskOfRun(context);
  EXPECT_EQ(task.Report(), nullptr);
  EXPECT_FALSE(task.ProtocolOn());
  EXPECT_FALSE(task.WritesDetail()) << "tasks write no protocol";
  // The switch is global and would otherwise stay on for tests that run later in the same process.
  SetExcelProtocol(false);
}

// Each calculation has its own atmosphere; the tasks of a run read the run's.
TEST(CalcContext, PropagationStateIsLoadedAndHandedToTasks) {
  TCalcContext run;
  EXPECT_EQ(run.Propagation().AtmAlfa, TOktavArray{}) << "nothing before the load";
  TSoundCalcParams params;
  params.Temperature = 10;
  run.InitCalcParams(params);
  EXPECT_EQ(run.Propagation().Temperature, 10);
  // The reference value is given to one decimal, hence the tolerance of half a unit in that place.
  EXPECT_NEAR(run.Propagation().AtmAlfa[8], 118.4, 0.05);

  TCalcContext other;
  // Loads the default parameters into a second context. If the state were shared, the run's
  // temperature would change from 10 to the default one.
  other.InitCalcParams(TSoundCalcParams{});
  EXPECT_EQ(run.Propagation().Temperature, 10) << "another calculation does not disturb it";

  const TCalcContext task = TCalcContext::TaskOfRun(run);
  EXPECT_EQ(task.Propagation().AtmAlfa, run.Propagation().AtmAlfa);
  EXPECT_EQ(task.Propagation().WaveLength, run.Propagation().WaveLength);
  EXPECT_EQ(task.Propagation().C2, run.Propagation().C2);
}

TEST(CalcContext, WorkingValuesPerSourceAreMadeOnFirstUseAndCopiedBackOnRequest) {
  TWorld world;
  TSoundObj& a = AddPoint(world, "A", MakeXYZ(0, 0, 1));
  TSoundObj& b = AddPoint(world, "B", MakeXYZ(5, 0, 1));
  // These values differ from zero and from those written during the calculation, so an unwanted
  // copy in either direction would be noticed.
  a.CalcState.FillIndex = 7;
  a.CalcState.DistToTarget = 99;

  TCalcContext context;
  // FindState only looks; the record comes into being with the first call of State.
  EXPECT_EQ(context.FindState(a), nullptr);
  TSoundCalcState& state = context.State(a);
  EXPECT_EQ(state.FillIndex, 0) << "a new record starts cleared, not from the source";
  EXPECT_EQ(state.DistToTarget, 0);
  state.FillIndex = 3;
  state.DistToTarget = 12.5;
  state.GoodRoadPoints = {MakeXYZ(1, 2, 3)};
  // The first pass adds a second record and the others find it again, so the count ends at 2 and
  // the value at 99. The reference taken for the first source must survive that addition.
  for (int i = 0; i < 100; ++i) context.State(b).FillIndex = i;  // records stay where they are
  EXPECT_EQ(&context.State(a), &state);
  EXPECT_EQ(context.StateCount(), 2);
  EXPECT_EQ(context.FindState(a)->FillIndex, 3);

  EXPECT_EQ(a.CalcState.FillIndex, 7) << "the source is untouched while the calculation runs";
  context.CopyStatesToSources(*world.SoundCommander);
  EXPECT_EQ(a.CalcState.FillIndex, 3);
  EXPECT_EQ(a.CalcState.DistToTarget, 12.5);
  ASSERT_EQ(a.CalcState.GoodRoadPoints.size(), 1u);
  EXPECT_EQ(b.CalcState.FillIndex, 99);

  // This source has no record in the context, so the second copying has to skip it instead of
  // writing cleared values over the 42.
  TSoundObj& unused = AddPoint(world, "C", MakeXYZ(9, 0, 1));
  unused.CalcState.FillIndex = 42;
  context.CopyStatesToSources(*world.SoundCommander);
  EXPECT_EQ(unused.CalcState.FillIndex, 42) << "a source the calculation did not use keeps its values";
}

TEST(CalcContext, MessagesAreKeptInOrderAndShownLater) {
  RecordingSession session;
  TCalcContext context;
  context.Message("первое");
  {
    // The inner block ends the redirection before the last message is shown. Until then messages,
    // questions and input requests on this thread go into the context, which makes four entries
    // with the direct one.
    TCalcTaskScope scope(context);
    platform::ShowMessage("второе");
    EXPECT_FALSE(platform::AskYes("Продолжить?")) << "a task gets the safe answer";
    std::string value = "x";
    // An input request is refused and the caller's text stays as it was passed in.
    EXPECT_FALSE(platform::InputQuery("Имя", "Введите имя", value));
    EXPECT_EQ(value, "x");
  }
  platform::ShowMessage("после задачи");
  EXPECT_EQ(session.service->Messages(), std::vector<std::string>{"после задачи"})
      << "nothing reached the dialogs while the scope stood";
  ASSERT_EQ(context.Messages().size(), 4u);
  EXPECT_EQ(context.Messages()[1].text, "второе");
  EXPECT_EQ(context.Messages()[2].kind, platform::ShownText::Kind::Question);
  EXPECT_EQ(context.Messages()[3].text, "Введите имя");

  platform::HeadlessFeedback told;
  TellCalculationMessages(context, told);
  // Two of the four kept entries are passed on; the question and the input prompt are left out.
  EXPECT_EQ(told.Shown().size(), 2u) << "nothing asked";
  EXPECT_EQ(told.Messages(), (std::vector<std::string>{"первое", "второе"}))
      << "messages are told in order; questions were answered and are not asked again";
}

TEST(CalcContext, TaskScopeBelongsToItsThreadOnly) {
  RecordingSession session;
  TCalcContext context;
  TCalcTaskScope scope(context);
  // The scope stands on the test's thread, so a message from another thread still goes to the
  // session's service.
  std::thread other([] { platform::ShowMessage("с другого потока"); });
  // Joining first makes it safe to read both message lists and keeps the thread from outliving the
  // session.
  other.join();
  EXPECT_TRUE(context.Messages().empty());
  EXPECT_EQ(session.service->Messages(), std::vector<std::string>{"с другого потока"});
}
