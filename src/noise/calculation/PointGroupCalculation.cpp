#include "noise/calculation/PointGroupCalculation.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/ObjectLists.h"
#include "noise/model/CalcContext.h"
#include "noise/model/ContributionFailures.h"
#include "noise/model/MicrofsGroup.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "platform/ErrorText.h"
#include "platform/ParallelTasks.h"
#include "world/Architect.h"

namespace {

// The steps of a point calculation that write the world, the commander, the sources or the
// rooms, done once for the points of a run: the relief shown and the bodies' face indexes, the
// rooms prepared (when a point is not a composite source's companion), the group numbers
// renewed, the outdoor sources prepared and the room constant of every room holding a point. The
// boundary of the run's preparation: when the room preparation fails the points that need it
// fail as a whole, and when a room's constant fails the points in that room do, each listed with
// that cause in the run's message of failed points.
struct TSharedPreparation {
  std::exception_ptr roomsFailure;
  std::unordered_map<const TRoom*, std::exception_ptr> roomFailures;

  // The error that fails the point before its own calculation; none when it may be calculated.
  std::exception_ptr FailureFor(const TMicrofObj& mic) const {
    if (roomsFailure && mic.ComplexRoom == nullptr) return roomsFailure;
    const auto found = roomFailures.find(mic.ParentRoom);
    return found != roomFailures.end() ? found->second : nullptr;
  }
};

TSharedPreparation PrepareSharedSteps(TSoundCommander& commander, const std::vector<TMicrofObj*>& points,
                                      platform::IFeedback& feedback, const TPointAnswers& answers) {
  TSharedPreparation prepared;
  const bool needRooms = std::any_of(points.begin(), points.end(),
                                     [](const TMicrofObj* mic) { return mic->ComplexRoom == nullptr; });
  if (needRooms) {
    try {
      answers.AskPrepareRooms(commander);
      answers.AskAddOutdoorSoundToRooms(commander);
    } catch (...) {
      prepared.roomsFailure = std::current_exception();
    }
  }
  commander.PrepareCalculation(feedback);
  std::vector<TRoom*> rooms;
  for (const TMicrofObj* mic : points) {
    if (mic->ParentRoom != nullptr) ListAddUnique(rooms, mic->ParentRoom);
  }
  for (TRoom* room : rooms) {
    try {
      answers.AskRoomConstant(commander, *room);
    } catch (...) {
      prepared.roomFailures[room] = std::current_exception();
    }
  }
  return prepared;
}

// What a point's task of a run on tasks leaves for the UI thread: the messages its context
// collected, in order, the sources whose contribution failed and the error that ended the
// point's calculation.
struct TPointOutcome {
  TCalcContext messages{nullptr};
  std::vector<std::string> failedSources;
  std::exception_ptr failure;

  void Keep(const TCalcContext& ctx) {
    for (const platform::ShownText& shown : ctx.Messages()) messages.Take(shown);
    failedSources = ctx.FailedContributions();
  }
};

// Without a group's commander to prepare once, each point with a commander of its own prepares
// for itself, as it does calculated alone.
void RecalculateEachAlone(const std::vector<TMicrofObj*>& points, TContributionFailures& failures,
                          TFailedPoints& failedPoints, platform::IFeedback& feedback,
                          const TPointAnswers& answers) {
  for (TMicrofObj* mic : points) {
    TCalcContext ctx = PointProtocolContext(*mic, &feedback);
    const std::exception_ptr failure = CalculatePointTaking(*mic, ctx, failures, feedback, answers);
    failedPoints.Take(*mic, failure);
    // The points after a stop keep the levels they had.
    if (platform::IsWorkStopped(failure)) break;
  }
}

}  // namespace

int RecalculatePointGroup(TMicrofsGroup& group, platform::IFeedback& feedback, const TPointAnswers& answers) {
  const std::vector<TMicrofObj*> points = group.PointsWithSubgroups();
  if (points.empty()) return 0;
  TContributionFailures failures;
  TFailedPoints failedPoints;
  TSoundCommander* commander = group.Commander;
  if (commander == nullptr) {
    RecalculateEachAlone(points, failures, failedPoints, feedback, answers);
  } else {
    // The shared steps once for all points, as the run on tasks does; then each point on the UI
    // thread in its own context that writes the protocol and leaves the working values on the
    // sources, as a point calculated alone.
    TCalculationRunning running(*commander, &failures, &feedback);
    const TSharedPreparation prepared = PrepareSharedSteps(*commander, points, feedback, answers);
    for (TMicrofObj* mic : points) {
      if (const std::exception_ptr failure = prepared.FailureFor(*mic)) {
        mic->MarkCalcFailed();
        failedPoints.Take(*mic, failure);
        continue;
      }
      TCalcContext ctx = PointProtocolContext(*mic, &feedback);
      ctx.InitCalcParams(commander->SoundParams);
      ctx.SetSharedPreparationDone(true);
      const std::exception_ptr failure = CalculatePointTaking(*mic, ctx, failures, feedback, answers);
      failedPoints.Take(*mic, failure);
      // The points after a stop keep the levels they had.
      if (platform::IsWorkStopped(failure)) break;
    }
  }
  TellContributionFailures(failures, feedback);
  failedPoints.Tell(feedback);
  return failedPoints.Count();
}

int RecalculatePointGroupOnTasks(TMicrofsGroup& group, platform::IFeedback& feedback,
                                 const TPointAnswers& answers) {
  const std::vector<TMicrofObj*> points = group.OwnPoints();
  TSoundCommander* commander = group.Commander;
  if (points.empty() || commander == nullptr) return 0;
  TContributionFailures failures;
  TFailedPoints failedPoints;
  {
    TCalculationRunning running(*commander, &failures, &feedback);
    // The run writes no protocol: its tasks' contexts have no report and the switches off.
    TCalcContext run(nullptr);
    run.InitCalcParams(commander->SoundParams);
    const TSharedPreparation prepared = PrepareSharedSteps(*commander, points, feedback, answers);

    // One task per point. Each makes its own context when it starts and keeps only what the UI
    // thread needs after the run (the messages, the failed contributions and the error that
    // ended it) when it ends: the working values live only while a task runs, so the memory the
    // run takes is bounded by the tasks running at once, not by the number of points.
    std::vector<TPointOutcome> outcomes(points.size());
    std::vector<std::function<void()>> tasks;
    tasks.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
      TMicrofObj* mic = points[i];
      TPointOutcome* outcome = &outcomes[i];
      if (const std::exception_ptr failure = prepared.FailureFor(*mic)) {
        outcome->failure = failure;
        tasks.emplace_back([mic] { mic->MarkCalcFailed(); });
        continue;
      }
      tasks.emplace_back([mic, outcome, &run, &answers] {
        TCalcContext ctx = TCalcContext::TaskOfRun(run);
        {
          TCalcTaskScope scope(ctx);
          outcome->failure = CalculatePoint(*mic, ctx, answers);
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
      TellCalculationMessages(outcomes[i].messages, feedback);
      failures.TakePoint(*points[i], outcomes[i].failedSources);
      failedPoints.Take(*points[i], outcomes[i].failure);
    }
  }
  TellContributionFailures(failures, feedback);
  failedPoints.Tell(feedback);
  return failedPoints.Count();
}

std::string FailedPointsText(const std::vector<std::string>& points) {
  if (points.empty()) return {};
  std::string text = kFailedPointsMessage + std::to_string(points.size());
  for (const std::string& point : points) text += "\n" + point;
  return text;
}

void TFailedPoints::Take(const TMicrofObj& mic, const std::exception_ptr& failure) {
  if (!mic.CalcFailed) return;
  const std::string cause = platform::ErrorTextOf(failure);
  lines_.push_back("РТ «" + mic.Name + "»" + (cause.empty() ? std::string() : ": " + cause));
}

void TFailedPoints::Tell(platform::IFeedback& feedback) const {
  if (!lines_.empty()) feedback.Tell(FailedPointsText(lines_));
}
