#include "noise/calculation/PointGroupCalculation.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/ObjectLists.h"
#include "noise/model/CalcContext.h"
#include "noise/model/ContributionFailures.h"
#include "noise/model/MicrofsGroup.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "platform/ParallelTasks.h"
#include "world/Architect.h"

namespace {

// The steps of a point calculation that write the world, the commander, the sources or the
// rooms, done once for the points of a run: the relief shown and the bodies' face indexes, the
// rooms prepared (when a point is not a composite source's companion), the group numbers
// renewed, the outdoor sources prepared and the room constant of every room holding a point. The
// boundary of the run's preparation: when the room preparation fails the points that need it
// fail as a whole, and when a room's constant fails the points in that room do; they are counted
// in the command's message.
struct TSharedPreparation {
  bool roomsReady = true;
  std::unordered_set<const TRoom*> failedRooms;

  bool PointFails(const TMicrofObj& mic) const {
    return (!roomsReady && mic.ComplexRoom == nullptr) || failedRooms.contains(mic.ParentRoom);
  }
};

TSharedPreparation PrepareSharedSteps(TSoundCommander& commander, const std::vector<TMicrofObj*>& points,
                                      const TPointAnswers& answers) {
  TSharedPreparation prepared;
  const bool needRooms = std::any_of(points.begin(), points.end(),
                                     [](const TMicrofObj* mic) { return mic->ComplexRoom == nullptr; });
  if (needRooms) {
    try {
      answers.PrepareRooms(commander);
      answers.AddOutdoorSoundToRooms(commander);
    } catch (...) {
      prepared.roomsReady = false;
    }
  }
  commander.PrepareCalculation();
  std::vector<TRoom*> rooms;
  for (const TMicrofObj* mic : points) {
    if (mic->ParentRoom != nullptr) ListAddUnique(rooms, mic->ParentRoom);
  }
  for (TRoom* room : rooms) {
    try {
      answers.RoomConstant(commander, *room);
    } catch (...) {
      prepared.failedRooms.insert(room);
    }
  }
  return prepared;
}

// What a point's task of a run on tasks leaves for the UI thread: the messages its context
// collected, in order, and the sources whose contribution failed.
struct TPointOutcome {
  TCalcContext messages{nullptr};
  std::vector<std::string> failedSources;

  void Keep(const TCalcContext& ctx) {
    for (const platform::ShownText& shown : ctx.Messages()) messages.Take(shown);
    failedSources = ctx.FailedContributions();
  }
};

// The context of a point calculated on the UI thread: it writes the world's protocol.
TCalcContext ProtocolContext(const TMicrofObj& mic) {
  return TCalcContext(mic.ParentWorld != nullptr ? mic.ParentWorld->ExcelReport.get() : nullptr);
}

// Without a group's commander to prepare once, each point with a commander of its own prepares
// for itself, as it does calculated alone.
int RecalculateEachAlone(const std::vector<TMicrofObj*>& points, TContributionFailures& failures,
                         const TCalculationTell& tell, const TPointAnswers& answers) {
  int failed = 0;
  for (TMicrofObj* mic : points) {
    if (mic->Commander != nullptr) {
      TCalculationRunning running(*mic->Commander, &failures);
      TCalcContext ctx = ProtocolContext(*mic);
      CalculatePoint(*mic, ctx, answers);
      ctx.CopyStatesToSources(*mic->Commander);
      TellCalculationMessages(ctx, tell);
      failures.TakePoint(*mic, ctx);
    }
    if (mic->CalcFailed) ++failed;
  }
  return failed;
}

}  // namespace

int RecalculatePointGroup(TMicrofsGroup& group, const TCalculationTell& tell, const TPointAnswers& answers) {
  const std::vector<TMicrofObj*> points = group.PointsWithSubgroups();
  if (points.empty()) return 0;
  TContributionFailures failures;
  TSoundCommander* commander = group.Commander;
  if (commander == nullptr) {
    const int failed = RecalculateEachAlone(points, failures, tell, answers);
    TellContributionFailures(failures, tell);
    return failed;
  }
  // The shared steps once for all points, as the run on tasks does; then each point on the UI
  // thread in its own context that writes the protocol and leaves the working values on the
  // sources, as a point calculated alone.
  int failed = 0;
  {
    TCalculationRunning running(*commander, &failures);
    const TSharedPreparation prepared = PrepareSharedSteps(*commander, points, answers);
    for (TMicrofObj* mic : points) {
      if (prepared.PointFails(*mic)) {
        mic->MarkCalcFailed();
        ++failed;
        continue;
      }
      TCalcContext ctx = ProtocolContext(*mic);
      ctx.InitCalcParams(commander->SoundParams);
      ctx.SetSharedPreparationDone(true);
      CalculatePoint(*mic, ctx, answers);
      ctx.CopyStatesToSources(*commander);
      TellCalculationMessages(ctx, tell);
      failures.TakePoint(*mic, ctx);
      if (mic->CalcFailed) ++failed;
    }
  }
  TellContributionFailures(failures, tell);
  return failed;
}

int RecalculatePointGroupOnTasks(TMicrofsGroup& group, const TCalculationTell& tell,
                                 const TPointAnswers& answers) {
  const std::vector<TMicrofObj*> points = group.OwnPoints();
  TSoundCommander* commander = group.Commander;
  if (points.empty() || commander == nullptr) return 0;
  TContributionFailures failures;
  int failed = 0;
  {
    TCalculationRunning running(*commander, &failures);
    // The run writes no protocol: its tasks' contexts have no report and the switches off.
    TCalcContext run(nullptr);
    run.InitCalcParams(commander->SoundParams);
    const TSharedPreparation prepared = PrepareSharedSteps(*commander, points, answers);

    // One task per point. Each makes its own context when it starts and keeps only what the UI
    // thread needs after the run (the messages and the failed contributions) when it ends: the
    // working values live only while a task runs, so the memory the run takes is bounded by the
    // tasks running at once, not by the number of points.
    std::vector<TPointOutcome> outcomes(points.size());
    std::vector<std::function<void()>> tasks;
    tasks.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
      TMicrofObj* mic = points[i];
      TPointOutcome* outcome = &outcomes[i];
      if (prepared.PointFails(*mic)) {
        tasks.emplace_back([mic] { mic->MarkCalcFailed(); });
        continue;
      }
      tasks.emplace_back([mic, outcome, &run, &answers] {
        TCalcContext ctx = TCalcContext::TaskOfRun(run);
        {
          TCalcTaskScope scope(ctx);
          CalculatePoint(*mic, ctx, answers);
        }
        outcome->Keep(ctx);
      });
    }
    {
      platform::TaskGroup taskGroup;
      for (auto& task : tasks) taskGroup.Run(std::move(task));
      taskGroup.Wait();
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
      TellCalculationMessages(outcomes[i].messages, tell);
      failures.TakePoint(*points[i], outcomes[i].failedSources);
      if (points[i]->CalcFailed) ++failed;
    }
  }
  TellContributionFailures(failures, tell);
  return failed;
}

std::string FailedPointsText(int failed) {
  return failed > 0 ? kFailedPointsMessage + std::to_string(failed) : std::string();
}
