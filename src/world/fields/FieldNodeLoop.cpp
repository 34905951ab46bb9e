#include "world/fields/FieldNodeLoop.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "core/Delone.h"
#include "core/NumberText.h"
#include "platform/ErrorText.h"
#include "platform/ParallelTasks.h"
#include "world/Architect.h"

namespace {

// Days per minute of the autosave interval (60.48 s: the interval setting counts 0.0007 days).
constexpr double kAutosaveDaysPerMinute = 0.0007;
// A batch should take about this long, so that the stop button and the progress answer soon,
// while the tasks idle at its end (about half a node each) stay a small share of it.
constexpr double kBatchSeconds = 1;
// After the first batch each worker gets at least this many nodes of a batch.
constexpr std::size_t kMinNodesPerWorker = 4;
constexpr std::size_t kMaxBatch = 4096;
constexpr double kSecondsPerDay = 86400;
// 1970-01-01 in days since 30.12.1899.
constexpr double kUnixEpochDays = 25569;

constexpr const char* kFailedNodesMessage = "Из-за ошибки не рассчитаны узлы поля";
constexpr const char* kFailedNodesHint = "Они остались нерассчитанными: их досчитает пересчёт поля.";
constexpr const char* kAutosaveFailedMessage = "Не удалось автосохранение поля";

// What one node's calculation gave; a node that failed keeps the reason.
struct TNodeOutcome {
  bool done = false;
  std::vector<double> values;
  std::vector<platform::ShownText> messages;
  std::string failure;
};

// The failures of one run, told once after it: the nodes left uncalculated by an error, and an
// automatic save that did not succeed.
struct TRunFailures {
  int nodes = 0;
  std::string firstNodeFailure;
  std::string autosaveFailure;
};

std::size_t WorkerCount(std::size_t fixedBatch) {
  const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
  return fixedBatch > 0 ? std::min(cores, fixedBatch) : cores;
}

// Calculates the nodes [from, to) of the list: every worker's task takes the next node not yet
// taken until none is left, so that a task that met quick nodes does not wait for one that met
// slow ones. Which worker takes a node does not change its values.
void CalculateBatch(const std::vector<TNode*>& nodes, std::size_t from, std::size_t to,
                    std::vector<std::unique_ptr<TFieldNodeWorker>>& workers, std::vector<TNodeOutcome>& out) {
  const std::size_t count = to - from;
  out.assign(count, TNodeOutcome{});
  const std::size_t shares = std::min(workers.size(), count);
  std::atomic<std::size_t> next{0};
  platform::ParallelFor(shares, [&](std::size_t share) {
    for (std::size_t i = next.fetch_add(1); i < count; i = next.fetch_add(1)) {
      TNodeOutcome& outcome = out[i];
      // The boundary of one node's task: a failure leaves the node uncalculated, to be
      // calculated by a later run, and is counted and told after the run.
      try {
        outcome.values = workers[share]->Calculate(*nodes[from + i], outcome.messages);
        outcome.done = true;
      } catch (...) {
        outcome.done = false;
        outcome.failure = platform::CurrentErrorText();
      }
    }
  });
}

void WriteNode(TDelone& dl, TNode& node, std::vector<double>&& values) {
  node.Values = std::move(values);
  if (node.Values.size() < dl.ValuesNames.size()) node.Values.resize(dl.ValuesNames.size());
  if (dl.CurValueIndex >= 0 && dl.CurValueIndex < static_cast<int>(node.Values.size()))
    node.ChangeVal(dl.CurValueIndex);
  dl.WidenRange(node.Val);
  node.ColorVal = ColorByValue(node.Val, dl.ColorShemeIDX);
  node.Calculated = true;
}

void TellNodeMessages(const std::vector<platform::ShownText>& messages, IFieldRunFeedback& feedback) {
  for (const platform::ShownText& shown : messages)
    if (shown.kind == platform::ShownText::Kind::Message) feedback.Tell(shown.text);
}

// The automatic save of the field being calculated. A failure does not stop the run: the field
// keeps NeedResave and its file its last good save, and the failure is told after the run.
void AutosaveField(TWorld& world, TDelone& dl, TRunFailures& failures, IFieldRunFeedback& feedback) {
  try {
    world.ActiveDelone = &dl;
    std::error_code error;
    if (!dl.FileName.empty() && std::filesystem::exists(dl.FileName, error))
      feedback.ResaveField(dl);
    else
      feedback.SaveActiveField();
  } catch (...) {
    failures.autosaveFailure = platform::CurrentErrorText();
  }
}

void TellRunFailures(const TDelone& dl, const TRunFailures& failures, IFieldRunFeedback& feedback) {
  if (failures.nodes > 0) {
    feedback.Tell(std::string(kFailedNodesMessage) + " «" + dl.Name + "»: " + std::to_string(failures.nodes) +
                  ".\n" + kFailedNodesHint + "\n" + failures.firstNodeFailure);
  }
  if (!failures.autosaveFailure.empty())
    feedback.Tell(std::string(kAutosaveFailedMessage) + " «" + dl.Name + "»: " + failures.autosaveFailure);
}

double NowDays(const TWorld& world) {
  return world.FieldCalcClock ? world.FieldCalcClock() : SystemClockDays();
}

// The next batch size: fixed when the world asks for one, else about kBatchSeconds of work at
// the pace of the last batch, a whole number of workers' shares.
std::size_t NextBatch(std::size_t fixed, std::size_t workers, std::size_t last, double lastSeconds) {
  if (fixed > 0) return fixed;
  if (last == 0 || lastSeconds <= 0) return workers;
  const double perSecond = static_cast<double>(last) / lastSeconds;
  const auto wanted = static_cast<std::size_t>(perSecond * kBatchSeconds);
  const std::size_t rounded = std::max(kMinNodesPerWorker * workers, wanted / workers * workers);
  return std::min(rounded, kMaxBatch);
}

}  // namespace

double SystemClockDays() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration<double>(since).count() / kSecondsPerDay + kUnixEpochDays;
}

void RunFieldNodeLoop(TWorld& world, TDelone& dl, const std::vector<TNode*>& nodes,
                      TFieldNodeCalculator& calculator, IFieldRunFeedback& feedback) {
  if (nodes.empty()) return;
  dl.NeedResave = true;
  platform::IProgress& progress = feedback.Progress();
  progress.Init("Расчёт поля", 0, static_cast<int>(nodes.size()) - 1);
  progress.Show();
  double lastSave = NowDays(world);
  dl.FieldInCalcProcess = true;

  const std::size_t fixed = world.FieldCalcBatchSize > 0 ? static_cast<std::size_t>(world.FieldCalcBatchSize) : 0;
  std::vector<std::unique_ptr<TFieldNodeWorker>> workers;
  for (std::size_t w = 0; w < WorkerCount(fixed); ++w) workers.push_back(calculator.MakeWorker());

  std::vector<TNodeOutcome> outcomes;
  TRunFailures failures;
  std::size_t batch = NextBatch(fixed, workers.size(), 0, 0);
  for (std::size_t from = 0; from < nodes.size();) {
    const std::size_t to = std::min(nodes.size(), from + batch);
    const auto started = std::chrono::steady_clock::now();
    CalculateBatch(nodes, from, to, workers, outcomes);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    for (std::size_t i = from; i < to; ++i) {
      TNodeOutcome& outcome = outcomes[i - from];
      TellNodeMessages(outcome.messages, feedback);
      if (!outcome.done) {
        if (failures.nodes++ == 0) failures.firstNodeFailure = outcome.failure;
        continue;
      }
      WriteNode(dl, *nodes[i], std::move(outcome.values));
    }
    progress.SetPGVal(static_cast<int>(to) - 1);
    const double interval = world.Params.AutosaveDeloneTime * kAutosaveDaysPerMinute;
    if (world.Params.DoAutosaveDelone) {
      const double now = NowDays(world);
      if (now - lastSave > interval) {
        lastSave = now;
        AutosaveField(world, dl, failures, feedback);
      }
    }
    if (progress.BreakCalc()) break;
    batch = NextBatch(fixed, workers.size(), to - from, seconds);
    from = to;
  }
  progress.Close();
  dl.MakeIsolines();
  TellRunFailures(dl, failures, feedback);
}
