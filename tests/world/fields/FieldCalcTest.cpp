// Calculating noise fields node by node: values, series, questions, resuming and restarting,
// rooms, errors and the automatic save.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Delone.h"
#include "noise/calculation/FieldRuns.h"
#include "noise/calculation/NoiseFieldCalculation.h"
#include "noise/model/ContributionFailures.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundCalcParams.h"
#include "support/PersonFieldRunFeedback.h"
#include "world/Architect.h"
#include "world/FieldCalcFixture.h"
#include "world/RoomTestSupport.h"
#include "world/WorldTestSupport.h"
#include "world/bodies/Body.h"
#include "world/bodies/Room.h"
#include "world/fields/DeloneGroup.h"
#include "world/fields/FieldSeries.h"

namespace {

// Field runs tell, ask and save through the services the test installed.
testsupport::PersonFieldRunFeedback feedback;

using fieldtest::DayLevelAt;
using fieldtest::FieldCalcTest;

// The field clock counts in days, so a second is a fraction of one.
constexpr double kSecond = 1.0 / 86400;

// Every calculated node holds the source's level at its own position.
void ExpectLevelsAtNodes(const TDelone& f) {
  // Nodes without the Calculated mark are skipped, so the check also suits a stopped run. It would
  // pass with no node calculated at all, which is why callers count the calculated nodes as well.
  // In the 23 values the night figures stand 11 places after the day ones: the band at 2 has its
  // night value at 13, ten lower, and Lden at 22 is made from places 0 and 11.
  for (const TNode* n : f.NodesList) {
    if (!n->Calculated) continue;
    ASSERT_EQ(n->Values.size(), 23U);
    const double band = DayLevelAt(n->Coord3D);
    EXPECT_NEAR(n->Values[2], band, 1e-9);
    EXPECT_NEAR(n->Values[13], band - 10, 1e-9);
    EXPECT_GT(n->Values[0], band) << "La sums the nine bands";
    EXPECT_NEAR(n->Values[1], n->Values[0] + 5, 1e-9);
    EXPECT_NEAR(n->Values[22], DayNightToLden(n->Values[0], n->Values[11]), 1e-12);
  }
}

TEST_F(FieldCalcTest, AFirstCalculationFillsEveryNodeAndAsksNothing) {
  AddSource();
  TDelone* f = AddNoiseField();
  const int count = f->NodesList.Count();
  // Set beforehand so that the run's clearing of the flag can be seen.
  world.Saved = true;
  CalcDeloneSounds(world, f, false, feedback, answers);

  EXPECT_EQ(CalculatedCount(*f), count);
  // With a single source and no rooms, one outdoor answer per node is the whole work; more would
  // mean nodes calculated twice.
  EXPECT_EQ(outdoorCalls, count);
  ExpectLevelsAtNodes(*f);
  EXPECT_EQ(f->ValuesNames, NoiseFieldSeriesNames()) << "a field without series gets the noise names";
  EXPECT_TRUE(Questions().empty());
  EXPECT_TRUE(f->NeedResave);
  EXPECT_FALSE(f->FieldInCalcProcess);
  EXPECT_FALSE(world.Saved);
  // Preparing the rooms belongs to the run and not to the node, so it happens once however many
  // nodes there are.
  EXPECT_EQ(roomPreparations, 1);
  EXPECT_EQ(person->ScriptedProgressRun().Caption(), "Расчёт поля");
  EXPECT_EQ(person->ScriptedProgressRun().Max(), count - 1);
  EXPECT_FALSE(person->ScriptedProgressRun().Shown()) << "closed at the end";
  // The bounds start beyond any level expected here, so the first node replaces both.
  double lo = 1e9, hi = -1e9;
  for (const TNode* n : f->NodesList) lo = std::min(lo, n->Val), hi = std::max(hi, n->Val);
  EXPECT_DOUBLE_EQ(f->MaxVal, hi);
  EXPECT_DOUBLE_EQ(f->MinVal, lo) << "the lowest level of the field, not the 0 the run starts from";
}

// Nodes no source reaches (inside a building) hold no level: the run leaves them out of the
// field's minimum and maximum, and the colour map leaves their triangles unpainted, as the point
// and the field's windows show «—» there. A second calculation and a change of series agree.
TEST_F(FieldCalcTest, NodesWithoutALevelAreLeftOutOfTheRangeAndTheMap) {
  AddSource();
  TDelone* f = AddNoiseField();
  // The copy is taken before the replacement below and captured by value; a reference to the
  // member would make the new answer call itself without end.
  const auto outdoors = answers.OutdoorLevels;
  // A building over the field's first columns: x below 25.
  answers.OutdoorLevels = [outdoors](const TSoundObj& snd, const TMicrofObj& mic, const TDayNightVals& sum,
                                     TCalcContext& ctx) {
    if (mic.Coord.x < 25) {
      TDayNightVals none;
      none.Clear();
      return none;
    }
    return outdoors(snd, mic, sum, ctx);
  };
  // Works out the expected range from the nodes themselves and compares it with the field's. A Val
  // of exactly 0 stands for a node without a level; counting such nodes proves that the building
  // really took some, since otherwise the range check would show nothing.
  const auto expectTheLevelsRange = [f](const char* when) {
    SCOPED_TRACE(when);
    double lo = 1e9, hi = -1e9;
    int without = 0;
    for (const TNode* n : f->NodesList) {
      if (n->Val == 0) {
        ++without;
        continue;
      }
      lo = std::min(lo, n->Val);
      hi = std::max(hi, n->Val);
    }
    EXPECT_GT(without, 0) << "the building's nodes";
    EXPECT_DOUBLE_EQ(f->MinVal, lo);
    EXPECT_DOUBLE_EQ(f->MaxVal, hi);
    f->MakeColorTriangs(5, false);
    ASSERT_FALSE(f->ColorTriangs.empty());
    // The outdoor nodes begin at x = 25 or beyond, so a corner below that can only come from a
    // triangle that used a node without a level.
    for (const TSimpleTriang& t : f->ColorTriangs)
      for (const TSimpleNode& corner : t.Nodes) EXPECT_GE(corner.pnt.x, 25) << "painted inside the building";
  };
  CalcDeloneSounds(world, f, false, feedback, answers);
  expectTheLevelsRange("the first calculation");
  RecalcDeloneSounds(world, f, feedback, answers);
  expectTheLevelsRange("a recalculation");
  // Going to another series and back makes the field work out its range anew, outside any
  // calculation, and it must leave the same nodes out.
  f->ChangeValueIndex(1);
  f->ChangeValueIndex(0);
  expectTheLevelsRange("the series shown again");
}

// A calculation asks nothing when it ends: it says how it ended, and the command that started it
// offers to save a finished run.
TEST_F(FieldCalcTest, ARunSaysHowItEndedAndAsksNothing) {
  AddSource();
  TDelone* f = AddNoiseField(20);
  EXPECT_EQ(CalcDeloneSounds(world, f, true, feedback, answers).End, TFieldCalcEnd::Finished);
  EXPECT_EQ(RecalcDeloneSounds(world, f, feedback, answers).End, TFieldCalcEnd::Finished);
  // A null field is accepted and reported as not run, without an exception.
  EXPECT_EQ(CalcDeloneSounds(world, nullptr, true, feedback, answers).End, TFieldCalcEnd::NotRun);
  // The exception is thrown before the nodes are reached and must not leave the call: it comes
  // back as the Failed end.
  answers.PrepareRooms = [](TSoundCommander&) { throw std::runtime_error("the rooms failed"); };
  EXPECT_EQ(CalcDeloneSounds(world, f, true, feedback, answers).End, TFieldCalcEnd::Failed);
  EXPECT_TRUE(Questions().empty());
  EXPECT_TRUE(main->FieldSavings().empty());
}

TEST_F(FieldCalcTest, SeriesAreKeptOrFitted) {
  AddSource();
  TDelone* full = AddNoiseField(20);
  std::vector<std::string> own;
  for (int i = 0; i < 23; ++i) own.push_back("ряд " + std::to_string(i));
  // As many series as a noise calculation writes, but with other names and with series 3 on show,
  // so any overwriting of names or index is visible.
  full->InitValuesArray(own, std::vector<double>(23, 0.0), 3);
  CalcDeloneSounds(world, full, false, feedback, answers);
  EXPECT_EQ(full->ValuesNames, own) << "a noise field with 23 series keeps its names";
  EXPECT_EQ(full->CurValueIndex, 3);

  RecalcDeloneSounds(world, full, feedback, answers);
  // A recalculation renames the last series only, place 22, and leaves the caller's other names
  // alone.
  EXPECT_EQ(full->ValuesNames[22], "Lden");
  EXPECT_EQ(full->ValuesNames[0], "ряд 0");

  TDelone* shortField = AddNoiseField(20);
  // Two series cannot hold the 23 values of a node, so here the names are replaced as a whole; the
  // node loop then finds arrays of the right size.
  shortField->InitValuesArray({"a", "b"}, {0.0, 0.0}, 1);
  RecalcDeloneSounds(world, shortField, feedback, answers);
  EXPECT_EQ(shortField->ValuesNames, NoiseFieldSeriesNames()) << "fitted before the loop";
  EXPECT_EQ(CalculatedCount(*shortField), shortField->NodesList.Count());
  ExpectLevelsAtNodes(*shortField);
}

// A run of the 100 nodes stopped after 10, then recalculated.
struct StoppedRun : FieldCalcTest {
  // Leaves a field with 10 nodes calculated and 90 open. It may be called more than once in a
  // test, as the resuming test does: the source is added only the first time, because a second one
  // would change both the levels and the number of outdoor calls.
  TDelone* Stopped() {
    if (world.SoundCommander->Sounds.empty()) AddSource();
    TDelone* f = AddNoiseField(90, 10);
    EXPECT_EQ(f->NodesList.Count(), 100);
    // Batches of one node tie a progress step to a single node, so stopping after 10 steps leaves
    // exactly 10 calculated.
    world.FieldCalcBatchSize = 1;
    person->ScriptedProgressRun().CancelAfterSteps(10);
    CalcDeloneSounds(world, f, false, feedback, answers);
    // Lifts the limit, so the run that the test starts next can reach its end, and zeroes the
    // counter so that only that run is counted.
    person->ScriptedProgressRun().CancelAfterSteps(0);
    outdoorCalls = 0;
    return f;
  }
};

TEST_F(StoppedRun, AStoppedRunLeavesExactlyTheFinishedNodes) {
  TDelone* f = Stopped();
  EXPECT_EQ(CalculatedCount(*f), 10);
  EXPECT_FALSE(f->FieldInCalcProcess);
  ExpectLevelsAtNodes(*f);
}

TEST_F(StoppedRun, ResumingAsksAndCalculatesTheRest) {
  struct Case {
    platform::Answer answer;
    int calculated;
  };
  // Yes keeps the 10 finished nodes and calculates the other 90; No throws them away and
  // calculates all 100. Either way the field ends complete.
  for (const Case c : {Case{platform::Answer::Yes, 90}, Case{platform::Answer::No, 100}}) {
    SCOPED_TRACE(c.calculated);
    TDelone* f = Stopped();
    // The list of questions grows over both cases, so the new question is looked up by the length
    // the list had before.
    const size_t asked = Questions().size();
    person->QueueAnswer(c.answer);
    RecalcDeloneSounds(world, f, feedback, answers);
    ASSERT_EQ(Questions().size(), asked + 1);
    EXPECT_EQ(Questions()[asked], "Недосчитано точек: 90!\n\r Досчитать прерванный расчёт?");
    EXPECT_EQ(outdoorCalls, c.calculated);
    EXPECT_EQ(CalculatedCount(*f), 100);
    ExpectLevelsAtNodes(*f);
  }
}

TEST_F(StoppedRun, ChangedParametersRestartWithTheStoredOnes) {
  TDelone* f = Stopped();
  const double stored = FieldSoundParams(*f).Temperature;
  // The world now differs from what the field was calculated with. Finished and new nodes must not
  // mix two sets of parameters, so the run starts over with the field's stored temperature and has
  // no resuming to ask about.
  world.SoundCommander->SoundParams.Temperature = stored + 7;
  temperatures.clear();
  RecalcDeloneSounds(world, f, feedback, answers);
  EXPECT_TRUE(Questions().empty());
  EXPECT_EQ(outdoorCalls, 100);
  EXPECT_EQ(temperatures, (std::set<double>{stored}));
  EXPECT_DOUBLE_EQ(FieldSoundParams(*f).Temperature, stored);
}

TEST_F(StoppedRun, AFullyCalculatedFieldIsCalculatedAgainWithoutAQuestion) {
  TDelone* f = Stopped();
  world.FieldCalcBatchSize = 0;
  // Finishes the stopped run first. With no node left open there is nothing to resume, so the
  // recalculation goes through all 100 again.
  CalcDeloneSounds(world, f, false, feedback, answers);
  EXPECT_EQ(CalculatedCount(*f), 100);
  outdoorCalls = 0;
  RecalcDeloneSounds(world, f, feedback, answers);
  EXPECT_TRUE(Questions().empty());
  EXPECT_EQ(outdoorCalls, 100);
}



// Two buildings with a room each, the second one hidden, and one source outside and one inside the
// first room. Nodes in the visible room take the room path, while those in the hidden building are
// treated as if it were not there.
TEST_F(FieldCalcTest, RoomsGetTheirConstantOnceAndHiddenBuildingsCountAsOutdoors) {
  AddSource();
  TBody* house = world.AddBody(worldtest::MakeBox(kBodyBuilding, MakeXYZ(0, 0, 0), MakeXYZ(20, 20, 10)), false);
  TFloor* storey = worldtest::AddStorey(*house, 0, 0, 20, 20, 0, 3);
  TRoom* room = worldtest::AddRoom(*storey, 0, 0, 20, 20, "к1");
  TBody* hidden = world.AddBody(worldtest::MakeBox(kBodyBuilding, MakeXYZ(40, 0, 0), MakeXYZ(60, 20, 10)), false);
  TFloor* hiddenStorey = worldtest::AddStorey(*hidden, 40, 0, 60, 20, 0, 3);
  TRoom* hiddenRoom = worldtest::AddRoom(*hiddenStorey, 40, 0, 60, 20, "к2");
  TSoundObj& inside = AddSource(MakeXYZ(10, 10, 1));
  // Ties the source to the room around its coordinates; the assertion makes sure that it found the
  // intended one.
  inside.SetRoom();
  ASSERT_EQ(inside.ParentRoom, room);
  // Hidden only after its storey and room are built, so the room still exists and only visibility
  // sets it apart.
  hidden->Visible = false;

  TDelone* f = AddNoiseField(60, 10);
  TMicrofObj probe(&world);
  int inRoom = 0, inHidden = 0;
  for (const TNode* n : f->NodesList) {
    inRoom += probe.FindRoom(n->Coord3D) == room ? 1 : 0;
    inHidden += hiddenRoom->PointInRoom(n->Coord3D, false, 0) ? 1 : 0;
  }
  // At least two nodes in the room are needed, or a constant worked out per node would also be
  // counted once and the test would prove nothing.
  ASSERT_GE(inRoom, 2);
  ASSERT_GE(inHidden, 1);
  CalcDeloneSounds(world, f, false, feedback, answers);
  // The whole map is compared, so an entry for the hidden room would fail the test as well.
  EXPECT_EQ(constants, (std::map<const TRoom*, int>{{room, 1}}));
  EXPECT_EQ(CalculatedCount(*f), f->NodesList.Count());
  // There are two sources, yet the total is one outdoor call for each node outside the visible
  // room, which leaves no call over for the source inside it.
  EXPECT_EQ(outdoorCalls, f->NodesList.Count() - inRoom);
  EXPECT_GE(roomCalls, inRoom);
  // The hidden room's nodes hold the plain outdoor level of the outside source, with nothing taken
  // off for walls.
  for (const TNode* n : f->NodesList)
    if (hiddenRoom->PointInRoom(n->Coord3D, false, 0)) EXPECT_NEAR(n->Values[2], DayLevelAt(n->Coord3D), 1e-9);
}

TEST_F(FieldCalcTest, AWorldWithoutReliefCalculates) {
  ASSERT_EQ(world.Relief, nullptr);
  AddSource();
  TDelone* f = AddNoiseField(20);
  CalcDeloneSounds(world, f, false, feedback, answers);
  EXPECT_EQ(CalculatedCount(*f), f->NodesList.Count());
}

// The nodes an error leaves uncalculated are counted and told once after the run, with the first
// error's reason; the others are done.
TEST_F(FieldCalcTest, AFailingNodeStaysUncalculatedIsToldAndTheOthersAreDone) {
  AddSource();
  TDelone* f = AddNoiseField(20, 10);
  f->Name = "Поле 1";
  // The values are x coordinates: nodes on the line x = 10 throw. They are counted below from the
  // field itself, so the expected number follows the grid.
  failAt = {10};
  int failing = 0;
  for (const TNode* n : f->NodesList) failing += n->Coord3D.x == 10 ? 1 : 0;
  ASSERT_GT(failing, 0);
  CalcDeloneSounds(world, f, false, feedback, answers);
  // Checked both ways: the failing nodes must stay open and their neighbours must not be lost with
  // them.
  for (const TNode* n : f->NodesList) EXPECT_EQ(n->Calculated, n->Coord3D.x != 10);
  // Comparing the full list proves that several failing nodes give one message, which carries
  // their number and the text of the error.
  EXPECT_EQ(person->Messages(), std::vector<std::string>{"Из-за ошибки не рассчитаны узлы поля «Поле 1»: " +
                                                         std::to_string(failing) +
                                                         ".\nОни остались нерассчитанными: их досчитает пересчёт "
                                                         "поля.\npropagation failed"});
}

// The nodes stay calculated with the contribution left out, and the run tells once, whatever the
// batches and the tasks that met the failures.
TEST_F(FieldCalcTest, FailedContributionsAreToldOnceForTheField) {
  AddSource();
  TDelone* f = AddNoiseField(20, 10);
  f->Name = "Поле 1";
  // Unlike failAt, this makes a source's contribution fail and not the node, so the nodes on these
  // two lines still count as calculated.
  contributionFailsAt = {10, 20};
  int failing = 0;
  for (const TNode* n : f->NodesList) failing += n->Coord3D.x == 10 || n->Coord3D.x == 20 ? 1 : 0;
  ASSERT_GT(failing, 1);
  // The two batch sizes split the nodes differently among tasks, and the message and its node
  // count must not depend on that.
  for (const int batch : {0, 1}) {
    SCOPED_TRACE(batch);
    world.FieldCalcBatchSize = batch;
    const std::size_t before = person->Messages().size();
    CalcDeloneSounds(world, f, false, feedback, answers);
    EXPECT_EQ(CalculatedCount(*f), f->NodesList.Count());
    for (const TNode* n : f->NodesList)
      if (n->Coord3D.x == 10) EXPECT_EQ(n->Values[0], 0) << "the only source failed there";
    const std::vector<std::string> messages = person->Messages();
    ASSERT_EQ(messages.size(), before + 1);
    EXPECT_EQ(messages.back(), std::string(kFailedContributionsMessage) + "\nПоле «Поле 1», узлов " +
                                   std::to_string(failing) + ": И1");
    // Opens all nodes again, so the next pass has the same work to do as the first.
    for (TNode* n : f->NodesList) n->Calculated = false;
  }
  contributionFailsAt.clear();
  const std::size_t before = person->Messages().size();
  RecalcDeloneSounds(world, f, feedback, answers);
  EXPECT_EQ(person->Messages().size(), before) << "nothing failed, nothing told";
}

// The companion points of composite sources that the run's room preparation calculates hand it
// the sources whose contribution failed there: told in the run's one message before the field's
// nodes, and after the error when the run fails.
TEST_F(FieldCalcTest, TheCompanionsFailedContributionsAreToldWithTheFieldsOwn) {
  AddSource();
  TDelone* f = AddNoiseField(20, 10);
  f->Name = "Поле 1";
  // The answers for the companion point are its own: the estimate gives the source a distance, and
  // the level function reports the source as failed and returns empty levels.
  TPointAnswers companionHears;
  companionHears.Estimate = [](const TSoundObj& src, const TXYZ&, TCalcContext& ctx) {
    ctx.State(src).DistToTarget = 10;
  };
  companionHears.OutdoorLevels = [](const TSoundObj& src, const TMicrofObj&, const TDayNightVals&, TCalcContext& ctx) {
    ctx.ContributionFailed(src);
    return TDayNightVals{};
  };
  TMicrofObj companion(&world);
  companion.Name = "КИ-1";
  companion.Coord = MakeXYZ(-40, -40, 1.5);
  // The companion is calculated inside the run, so its failures are gathered by the run and not
  // told on the spot. The lambda refers to locals of this test, so no run may use these answers
  // after the test body ends.
  answers.PrepareRooms = [&](TSoundCommander&) { CalculateCompanionPoint(companion, companionHears); };
  const std::string companionText = std::string(kFailedContributionsMessage) + "\nРТ «КИ-1»: И1";

  contributionFailsAt = {10};
  int failing = 0;
  for (const TNode* n : f->NodesList) failing += n->Coord3D.x == 10 ? 1 : 0;
  std::size_t before = person->Messages().size();
  CalcDeloneSounds(world, f, false, feedback, answers);
  std::vector<std::string> messages = person->Messages();
  ASSERT_EQ(messages.size(), before + 1) << "one message for the run";
  // The companion's line comes before the field's, under a single heading.
  EXPECT_EQ(messages.back(), companionText + "\nПоле «Поле 1», узлов " + std::to_string(failing) + ": И1");

  // This step comes after the rooms are prepared, so the companion has already failed when the
  // error is thrown.
  answers.AddOutdoorSoundToRooms = [](TSoundCommander&) { throw std::runtime_error("the rooms failed"); };
  before = person->Messages().size();
  CalcDeloneSounds(world, f, true, feedback, answers);
  messages = person->Messages();
  ASSERT_EQ(messages.size(), before + 2);
  EXPECT_EQ(messages[before], "Ошибка во время выполнения расчёта! Операция отменена.");
  // An exact match: the failed run tells of the companion only and adds no line about the field's
  // nodes.
  EXPECT_EQ(messages[before + 1], companionText) << "what failed before the error is told too";
}

// An error outside the nodes ends either run with the same message; neither passes for finished.
TEST_F(FieldCalcTest, AnErrorOfTheRunIsToldByTheFirstCalculationAndTheRecalculationAlike) {
  AddSource();
  TDelone* f = AddNoiseField(20, 10);
  answers.PrepareRooms = [](TSoundCommander&) { throw std::runtime_error("the rooms failed"); };
  // The second pass works on the field as the first one left it, with no node calculated.
  for (const bool recalculation : {false, true}) {
    SCOPED_TRACE(recalculation);
    const std::size_t before = person->Messages().size();
    if (recalculation) {
      person->QueueAnswer(platform::Answer::Yes);  // go on with the interrupted run
      RecalcDeloneSounds(world, f, feedback, answers);
    } else {
      CalcDeloneSounds(world, f, false, feedback, answers);
    }
    const std::vector<std::string> messages = person->Messages();
    ASSERT_EQ(messages.size(), before + 1);
    EXPECT_EQ(messages.back(), "Ошибка во время выполнения расчёта! Операция отменена.");
    // The flag must be lowered on the error path too, or the field would go on looking as if it
    // were being calculated.
    EXPECT_FALSE(f->FieldInCalcProcess);
    EXPECT_EQ(CalculatedCount(*f), 0);
  }
}

TEST_F(FieldCalcTest, TheAutomaticSaveComesAfterTheIntervalAndPicksTheCommand) {
  AddSource();
  // With one node per batch the clock is read after single nodes, which the counting below relies
  // on.
  world.FieldCalcBatchSize = 1;
  // Returns the time and then moves it on, so successive readings are 100 s apart and the test
  // depends on no real clock.
  world.FieldCalcClock = [this] {
    const double now = clockDays;
    clockDays += 100 * kSecond;
    return now;
  };
  TDelone* f = AddNoiseField(20, 10);
  ASSERT_GE(f->NodesList.Count(), 6);
  CalcDeloneSounds(world, f, false, feedback, answers);
  // The start reads the clock (0 s), node k ends at k * 100 s: node 4 is the first past 302.4 s,
  // node 8 the first past the next interval.
  ASSERT_GE(main->calculatedAtSave.size(), 1U);
  EXPECT_EQ(main->calculatedAtSave[0], 4);
  // The field has no file name yet, so the save has to ask for one; further down, a name whose
  // file exists leads to a plain resave.
  EXPECT_EQ(main->FieldSavings()[0].kind, platform::TFieldSaving::Kind::SaveAs);
  EXPECT_EQ(world.ActiveDelone, f);

  const auto file = std::filesystem::temp_directory_path() / "hg_autosave_field.hgd";
  // The temporary stream is closed at the end of this statement, so the file is on disk before the
  // run looks for it.
  std::ofstream(file) << "x";
  f->FileName = file.string();
  main->calculatedAtSave.clear();
  const size_t before = main->FieldSavings().size();
  CalcDeloneSounds(world, f, true, feedback, answers);
  // Removed ahead of the assertions, because a failing ASSERT leaves the test at once and the file
  // would stay behind.
  std::filesystem::remove(file);
  ASSERT_GT(main->FieldSavings().size(), before);
  // The list still holds the first run's entries, so the place at the old length is the first save
  // of this run.
  EXPECT_EQ(main->FieldSavings()[before].kind, platform::TFieldSaving::Kind::Resave);

  world.Params.DoAutosaveDelone = false;
  const size_t off = main->FieldSavings().size();
  CalcDeloneSounds(world, f, true, feedback, answers);
  EXPECT_EQ(main->FieldSavings().size(), off) << "no automatic save, and the question was answered No";
}

// A group holding a plain noise field, a room noise field and an air-dispersion field. The first
// two must go through the noise calculation, the third through its own, and the last argument of
// the noise runs decides nothing about that choice: DataFieldType does.
TEST_F(FieldCalcTest, GroupRecalculationTakesTheRoomFieldsAsNoise) {
  AddSource();
  TDelone* plain = AddNoiseField(20);
  TDelone* roomField = AddNoiseField(20);
  roomField->DataFieldType = kFieldNoiseInRoom;
  TDelone* air = AddNoiseField(20);
  air->DataFieldType = kFieldAirDispersion;
  worldtest::RecordingMirror view(world, true);
  CalcDeloneSounds(world, plain, false, feedback, answers);
  CalcDeloneSounds(world, roomField, false, feedback, answers);
  // Forgets the two first calculations, so the total below belongs to the group run alone.
  outdoorCalls = 0;
  // Set so that the group run has something to clear; an active field left over would change which
  // questions are asked.
  world.ActiveDelone = plain;
  RecalcDeloneGroup(*world.DeloneGroups[0], true, feedback, answers);
  EXPECT_EQ(outdoorCalls, plain->NodesList.Count() + roomField->NodesList.Count()) << "both calculated again";
  EXPECT_EQ(CalculatedCount(*air), air->NodesList.Count()) << "the air-dispersion field by its own kind";
  EXPECT_EQ(world.ActiveDelone, nullptr);
  // No field is active, so the noise recalculations ask nothing; the air-dispersion one always
  // asks: to resume its nine uncalculated nodes (no: start again) and to save (no).
  EXPECT_EQ(Questions(), (std::vector<std::string>{"Недосчитано точек: 9!\n\r Досчитать прерванный расчёт?",
                                                   "Сохранить расчёт в файл?"}));
  // One saving for each of the three fields. The air-dispersion field was added last, so it comes
  // first.
  ASSERT_EQ(main->FieldSavings().size(), 3U);
  EXPECT_EQ(main->FieldSavings()[0].field, air) << "the fields last to first";
  EXPECT_EQ(view.repaints, 3);

  const size_t asked = Questions().size();
  // With false the same fields are calculated again but no saving is added: the count stays at
  // three, and the air-dispersion field's question is answered with No.
  RecalcDeloneGroup(*world.DeloneGroups[0], false, feedback, answers);
  const std::vector<std::string> questions = Questions();
  // Cuts off the questions of the first group run and compares only the new ones.
  EXPECT_EQ(std::vector<std::string>(questions.begin() + static_cast<std::ptrdiff_t>(asked), questions.end()),
            (std::vector<std::string>{"Сохранить расчёт в файл?"}))
      << "every node of the air-dispersion field is calculated: it starts again without the resume question";
  EXPECT_EQ(main->FieldSavings().size(), 3U);
}

}  // namespace
