#include "noise/calculation/NoiseFieldCalculation.h"

#include <deque>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Delone.h"
#include "noise/model/CalcContext.h"
#include "noise/model/ContributionFailures.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCalcParams.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/model/SoundValues.h"
#include "noise/rooms/RoomConstantSnip.h"
#include "noise/rooms/RoomPreparation.h"
#include "platform/ErrorText.h"
#include "platform/UserInteraction.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/Room.h"
#include "world/fields/FieldNodeLoop.h"
#include "world/fields/FieldSeries.h"
#include "world/fields/WorldFields.h"

namespace {

const char* const kFieldCalcFailedMessage = "Ошибка во время выполнения расчёта! Операция отменена.";

// The 23 noise series of a point's day and night levels.
std::vector<double> NoiseValues(const TDayNightVals& Lp) {
  std::vector<double> values;
  values.reserve(kNoiseSeriesCount);
  for (const TSoundVals* period : {&Lp.Day, &Lp.Night}) {
    values.push_back(period->La);
    values.push_back(period->MaxLa);
    values.insert(values.end(), period->Okt.begin(), period->Okt.end());
  }
  values.push_back(DayNightToLden(Lp.Day.La, Lp.Night.La));
  return values;
}

// A temporary calculation point of the world, not registered anywhere, with its backgrounds
// made ready as a point's calculation makes them.
std::unique_ptr<TMicrofObj> MakeFieldPoint(TWorld& world) {
  auto point = std::make_unique<TMicrofObj>(&world);
  point->Name = "РТ поля";
  point->TerrFon.CalcLa();
  point->TerrFon.LaToMax();
  point->FlatFon.CalcLa();
  point->FlatFon.LaToMax();
  return point;
}

// The room a node is calculated in: the room holding it, unless that room's building is hidden
// (then the node counts as outdoors).
TRoom* RoomOfNode(const TMicrofObj& probe, const TXYZ& at) {
  auto* room = const_cast<TRoom*>(probe.FindRoom(at));
  if (room == nullptr) return nullptr;
  const TBody* building = room->ParentBody();
  return building != nullptr && !building->Visible ? nullptr : room;
}

// The nodes at which some source's contribution failed, and those sources, as one worker saw
// them; written by that worker's task only.
struct TFailedNodes {
  int nodes = 0;
  std::set<std::string> sources;
};

// The noise calculation of nodes: the rooms of the nodes are found and their acoustic constants
// computed once each, in node order, before the tasks start; a node in a room whose constant
// failed fails as well.
class TNoiseFieldCalculator : public TFieldNodeCalculator {
 public:
  TNoiseFieldCalculator(TWorld& world, TDelone& dl, const std::vector<TNode*>& nodes,
                        const TPointAnswers& answers)
      : world_(world), answers_(answers) {
    run_.InitCalcParams(FieldSoundParams(dl));
    run_.SetSharedPreparationDone(true);
    TSoundCommander& commander = *world.SoundCommander;
    const std::unique_ptr<TMicrofObj> probe = MakeFieldPoint(world);
    for (const TNode* node : nodes) {
      TRoom* room = RoomOfNode(*probe, node->Coord3D);
      rooms_[node] = room;
      if (room == nullptr || roomFailures_.contains(room)) continue;
      // The preparation's boundary for a room: the nodes in a room whose constant failed fail one
      // by one with its reason, stay uncalculated and are told after the run.
      try {
        answers.AskRoomConstant(commander, *room);
        roomFailures_[room].clear();
      } catch (...) {
        roomFailures_[room] = "акустическая постоянная помещения «" + room->Name +
                              "» не рассчитана: " + platform::CurrentErrorText();
      }
    }
  }

  std::unique_ptr<TFieldNodeWorker> MakeWorker() override {
    return std::make_unique<Worker>(*this, failedByWorker_.emplace_back());
  }

  // After the run, on the UI thread: the nodes where a contribution failed, with the sources in
  // the order of their names, whichever task met them.
  void TakeFailures(const TDelone& dl, TContributionFailures& failures) const {
    TFailedNodes all;
    for (const TFailedNodes& seen : failedByWorker_) {
      all.nodes += seen.nodes;
      all.sources.insert(seen.sources.begin(), seen.sources.end());
    }
    failures.TakeField(dl.Name, all.nodes, std::vector<std::string>(all.sources.begin(), all.sources.end()));
  }

 private:
  class Worker : public TFieldNodeWorker {
   public:
    Worker(const TNoiseFieldCalculator& calc, TFailedNodes& failed)
        : calc_(calc),
          failed_(failed),
          point_(MakeFieldPoint(calc.world_)),
          groundFactor_(point_->TerrainG) {}

    std::vector<double> Calculate(const TNode& node, std::vector<platform::ShownText>& messages) override {
      TRoom* room = calc_.rooms_.at(&node);
      if (room != nullptr && !calc_.roomFailures_.at(room).empty())
        throw std::runtime_error(calc_.roomFailures_.at(room));
      // Each node in a context of its own: nothing of one node reaches the next.
      TCalcContext ctx = TCalcContext::TaskOfRun(calc_.run_);
      {
        TCalcTaskScope scope(ctx);
        // What the last node left on the point is put back, so that the task's history never
        // shows in a node's values.
        point_->Coord = node.Coord3D;
        point_->ParentRoom = room;
        point_->TerrainG = groundFactor_;
        point_->HeightToGround = 0;
        point_->CalcFailed = false;
        point_->FillSoundsForCalc(ctx);
        if (room != nullptr)
          SumPointInRoom(*point_, ctx, false, calc_.answers_);
        else
          SumPointOutdoors(*point_, ctx, false, calc_.answers_);
      }
      messages = ctx.Messages();
      if (!ctx.FailedContributions().empty()) {
        ++failed_.nodes;
        failed_.sources.insert(ctx.FailedContributions().begin(), ctx.FailedContributions().end());
      }
      if (point_->CalcFailed) throw std::runtime_error("расчёт в узле не выполнен");
      return NoiseValues(point_->Lp);
    }

   private:
    const TNoiseFieldCalculator& calc_;
    TFailedNodes& failed_;
    std::unique_ptr<TMicrofObj> point_;
    const double groundFactor_;
  };

  TWorld& world_;
  const TPointAnswers& answers_;
  TCalcContext run_{nullptr};
  std::unordered_map<const TNode*, TRoom*> rooms_;
  // Why each room holding nodes did not get its acoustic constant; empty for a room that did.
  std::unordered_map<const TRoom*, std::string> roomFailures_;
  // One record per worker; a deque keeps each where its worker found it.
  std::deque<TFailedNodes> failedByWorker_;
};

// One message for the run when a source's contribution failed: at the companion points of the
// composite sources the preparation calculated (already in `failures`), then at the field's nodes.
void TellFailedContributions(const TNoiseFieldCalculator& calculator, const TDelone& dl,
                             TContributionFailures& failures, IFieldRunFeedback& feedback) {
  calculator.TakeFailures(dl, failures);
  TellContributionFailures(failures, feedback);
}

// The 23 noise series, zero, series 0 current, for a field that has fewer.
void FitNoiseSeries(TDelone& dl) {
  if (static_cast<int>(dl.ValuesNames.size()) >= kNoiseSeriesCount) return;
  const std::vector<std::string> names = NoiseFieldSeriesNames();
  dl.InitValuesArray(names, std::vector<double>(names.size(), 0.0), 0);
}

double FieldClockNow(const TWorld& world) {
  return world.FieldCalcClock ? world.FieldCalcClock() : SystemClockDays();
}

// The end of a run that met an error: the field is no longer in calculation, its time is kept,
// the progress closed and the person told, then of the contributions that failed before it.
TFieldRunOutcome FailedRun(TWorld& world, TDelone* dl, double start, const TContributionFailures& failures,
                           IFieldRunFeedback& feedback) {
  dl->FieldInCalcProcess = false;
  dl->LastCalcTime = FieldClockNow(world) - start;
  feedback.Progress().Close();
  feedback.Tell(kFieldCalcFailedMessage);
  TellContributionFailures(failures, feedback);
  return {.End = TFieldCalcEnd::Failed, .Field = dl};
}

void PrepareFieldNoiseRun(TWorld& world, TDelone& dl, bool renewComposites, platform::IFeedback& feedback,
                          const TPointAnswers& answers) {
  TSoundCommander& commander = *world.SoundCommander;
  // A world without a relief has nothing to show here.
  if (world.Relief != nullptr && !world.Relief->Visible) world.Relief->Visible = true;
  if (renewComposites)
    for (const auto& snd : commander.Sounds) snd->RecalcComplexSoundGeometry();
  answers.AskPrepareRooms(commander);
  answers.AskAddOutdoorSoundToRooms(commander);
  commander.PrepareCalculation(feedback);
  dl.PrepareNodesToWorld();
  dl.CompactLists();
}

}  // namespace

TFieldRunOutcome CalcDeloneSounds(TWorld& world, TDelone* dl, bool RecalcAll, IFieldRunFeedback& feedback,
                                  const TPointAnswers& answers) {
  if (dl == nullptr || world.SoundCommander == nullptr) return {.Field = dl};
  const double start = FieldClockNow(world);
  TContributionFailures failures;
  try {
    TCalculationRunning running(*world.SoundCommander, &failures, &feedback);
    PrepareFieldNoiseRun(world, *dl, true, feedback, answers);
    if (dl->ValuesNames.empty()) dl->MaxVal = dl->MinVal = 0;
    if (dl->NodesList.Empty()) {
      dl->FieldInCalcProcess = false;
      return {.Field = dl};
    }
    const std::vector<TNode*> nodes = NodesToCalculate(*dl, RecalcAll);
    FitNoiseSeries(*dl);
    TNoiseFieldCalculator calculator(world, *dl, nodes, answers);
    RunFieldNodeLoop(world, *dl, nodes, calculator, feedback);
    TellFailedContributions(calculator, *dl, failures, feedback);
    dl->FieldInCalcProcess = false;
    world.Saved = false;
    dl->LastCalcTime = FieldClockNow(world) - start;
  } catch (...) {
    // The boundary of the calculation: the run ends, told; the nodes not written stay
    // uncalculated.
    return FailedRun(world, dl, start, failures, feedback);
  }
  return FinishedFirstRun(dl, RecalcAll);
}

TFieldRunOutcome RecalcDeloneSounds(TWorld& world, TDelone* dl, IFieldRunFeedback& feedback,
                                    const TPointAnswers& answers) {
  if (dl == nullptr || world.SoundCommander == nullptr) return {.Field = dl};
  const double start = FieldClockNow(world);
  TContributionFailures failures;
  try {
    if (world.Relief != nullptr && !world.Relief->Visible) world.Relief->Visible = true;
    if (dl->NodesList.Empty()) return {.Field = dl};
    // Started again when the parameters changed or nothing is left; otherwise the person decides.
    bool startAgain = !SoundCalcParamsEqual(world.SoundCommander->SoundParams, FieldSoundParams(*dl));
    if (!startAgain) {
      const std::vector<TNode*> left = NodesToCalculate(*dl, false);
      startAgain = left.empty() || !feedback.Ask("Недосчитано точек: " + std::to_string(left.size()) +
                                                 "!\n\r" + " Досчитать прерванный расчёт?");
    }
    TCalculationRunning running(*world.SoundCommander, &failures, &feedback);
    PrepareFieldNoiseRun(world, *dl, false, feedback, answers);
    dl->MaxVal = dl->MinVal = 0;
    if (startAgain)
      for (TNode* node : dl->NodesList) node->Calculated = false;
    const std::vector<TNode*> nodes = NodesToCalculate(*dl, false);
    FitNoiseSeries(*dl);
    dl->ValuesNames[kLastNoiseSeries] = "Lden";
    TNoiseFieldCalculator calculator(world, *dl, nodes, answers);
    RunFieldNodeLoop(world, *dl, nodes, calculator, feedback);
    TellFailedContributions(calculator, *dl, failures, feedback);
    dl->FieldInCalcProcess = false;
    dl->LastCalcTime = FieldClockNow(world) - start;
  } catch (...) {
    // Told as after a first calculation: a recalculation that ended on an error must not pass
    // for a finished one.
    return FailedRun(world, dl, start, failures, feedback);
  }
  // Only the active field is redrawn and offered for saving to its own file.
  if (dl != world.ActiveDelone) return {.End = TFieldCalcEnd::Finished, .Field = dl};
  RefreshDelone(world);
  return {.End = TFieldCalcEnd::Finished, .Save = TFieldRunSave::ResaveField, .Field = dl};
}
