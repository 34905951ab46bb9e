#include "noise/model/MicrofsGroup.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/ObjectLists.h"
#include "noise/model/CalcContext.h"
#include "noise/model/ContributionFailures.h"
#include "noise/model/ExchangeSort.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "platform/ParallelTasks.h"
#include "platform/UserInteraction.h"
#include "world/Architect.h"

namespace {

// Sort keys of the group's points.
constexpr std::uint8_t kByInsertion = 0;
constexpr std::uint8_t kByDayLevel = 1;
constexpr std::uint8_t kByNightLevel = 2;
constexpr std::uint8_t kByName = 3;

// The group's own points, in Items order.
std::vector<TMicrofObj*> OwnPoints(const TWorldBasisGroup& group) {
  std::vector<TMicrofObj*> points;
  for (TWorldBasis* item : group.Items) {
    if (auto* mic = dynamic_cast<TMicrofObj*>(item)) points.push_back(mic);
  }
  return points;
}

// Compares the level or name key of two items of the group; an item that is not a point is
// neither above nor below any other.
int ComparePoints(const TWorldBasis* a, const TWorldBasis* b, std::uint8_t key) {
  const auto* ma = dynamic_cast<const TMicrofObj*>(a);
  const auto* mb = dynamic_cast<const TMicrofObj*>(b);
  if (ma == nullptr || mb == nullptr) return 0;
  switch (key) {
    case kByDayLevel:
      return CompareKeys(ma->Lp.Day.La, mb->Lp.Day.La);
    case kByNightLevel:
      return CompareKeys(ma->Lp.Night.La, mb->Lp.Night.La);
    default:
      return CompareKeys(ma->Name, mb->Name);
  }
}

// The group's points in the order of key (kByDayLevel, kByNightLevel or kByName) as the exchange
// sort leaves them.
void SortPoints(std::vector<TWorldBasis*>& items, std::uint8_t key, bool ascending) {
  const auto point = [](const TWorldBasis* item) { return static_cast<const TMicrofObj*>(item); };
  switch (key) {
    case kByDayLevel:
      ExchangeSort(items, [&](const TWorldBasis* item) { return point(item)->Lp.Day.La; }, ascending);
      break;
    case kByNightLevel:
      ExchangeSort(items, [&](const TWorldBasis* item) { return point(item)->Lp.Night.La; }, ascending);
      break;
    default:
      ExchangeSort(items, [&](const TWorldBasis* item) { return std::string_view(point(item)->Name); }, ascending);
      break;
  }
}

// The group's own points, then those of each subgroup in turn: the order of a serial run.
void CollectPointsWithSubgroups(const TWorldBasisGroup& group, std::vector<TMicrofObj*>& points) {
  const std::vector<TMicrofObj*> own = OwnPoints(group);
  points.insert(points.end(), own.begin(), own.end());
  for (const auto& child : group.ChildGroups) {
    if (const auto* sub = dynamic_cast<const TMicrofsGroup*>(child.get())) CollectPointsWithSubgroups(*sub, points);
  }
}

// The steps of a point calculation that write the world, the commander, the sources or the
// rooms, done once for the points of a parallel run: the relief shown and the bodies' face
// indexes, the rooms prepared (when a point is not a composite source's companion), the group
// numbers renewed, the outdoor sources prepared and the room constant of every room holding a
// point. The boundary of the run's preparation: when the room preparation fails the points that
// need it fail as a whole, and when a room's constant fails the points in that room do; they are
// counted in the command's message.
struct TSharedPreparation {
  bool roomsReady = true;
  std::unordered_set<const TRoom*> failedRooms;

  bool PointFails(const TMicrofObj& mic) const {
    return (!roomsReady && mic.ComplexRoom == nullptr) || failedRooms.contains(mic.ParentRoom);
  }
};

TSharedPreparation PrepareSharedSteps(TSoundCommander& commander, const std::vector<TMicrofObj*>& points) {
  TSharedPreparation prepared;
  const bool needRooms =
      std::any_of(points.begin(), points.end(), [](const TMicrofObj* mic) { return mic->ComplexRoom == nullptr; });
  if (needRooms) {
    try {
      commander.RoomServices.GlobalInitSoundRooms(commander);
      commander.RoomServices.PlusAirToSoundRoomsLw(commander);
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
      commander.RoomServices.CalcBpom(commander, *room);
    } catch (...) {
      prepared.failedRooms.insert(room);
    }
  }
  return prepared;
}

// What a point's task of a threaded run leaves for the UI thread: the messages its context
// collected, in order, and the sources whose contribution failed.
struct TPointOutcome {
  TCalcContext messages{nullptr};
  std::vector<std::string> failedSources;

  void Keep(const TCalcContext& ctx) {
    for (const platform::ShownText& shown : ctx.Messages()) messages.Take(shown);
    failedSources = ctx.FailedContributions();
  }
};

}  // namespace

TMicrofsGroup::TMicrofsGroup(TWorldBasisGroup* fParent, TSoundCommander* fCommander)
    : TWorldBasisGroup(fParent), Commander(fCommander) {}

TMicrofsGroup::~TMicrofsGroup() {
  if (Commander != nullptr) std::erase(Commander->MicrofGroups, this);
}

void TMicrofsGroup::WalkReferences(TReferenceWalk& walk) {
  TWorldBasisGroup::WalkReferences(walk);
  walk.Field(ParentBody);
  walk.Field(ParentWall);
}

void TMicrofsGroup::Sort(std::uint8_t SortByField, bool isDesc) {
  if (SortByField > kByName) return;
  if (SortByField == kByInsertion) {
    ExchangeSort(Items, [](const TWorldBasis* item) { return item->IndexInGroup; }, isDesc);
  } else if (OwnPoints(*this).size() == Items.size()) {
    SortPoints(Items, SortByField, isDesc);
  } else {
    // Items that are no points leave the keys unordered: only the exchanges give the order.
    ExchangeSortPlain(
        Items, [SortByField](const TWorldBasis* a, const TWorldBasis* b) { return ComparePoints(a, b, SortByField); },
        isDesc);
  }
}

void TMicrofsGroup::DoSort() {
  unsigned char field = 0;
  bool isDesc = true;
  if (SortTypeToSortArgs(SortType, field, isDesc)) Sort(field, isDesc);
  Sorted = true;
}

void TMicrofsGroup::UnSort() {
  Sort(kByInsertion, true);
  Sorted = false;
}

platform::TextQuestion TMicrofsGroup::SubGroupQuestion() const {
  return {"Добавление группы расчётных точек", "Введите название группы РТ",
          "Группа " + std::to_string(ChildGroups.size() + 1)};
}

TMicrofsGroup* TMicrofsGroup::AddSubGroup(const std::string& name) {
  TMicrofsGroup* group = AddChildGroup<TMicrofsGroup>(Commander);
  group->GroupName = name;
  if (Commander != nullptr) {
    Commander->MicrofGroups.push_back(group);
    group->GroupID = static_cast<int>(Commander->MicrofGroups.size()) - 1;
  }
  return group;
}

void TMicrofsGroup::AssignMicProps(const TMicrofObj& mic) {
  for (TMicrofObj* point : OwnPoints(*this)) {
    if (point != &mic) point->Assign(mic, false);
  }
  for (const auto& child : ChildGroups) {
    if (auto* group = dynamic_cast<TMicrofsGroup*>(child.get())) group->AssignMicProps(mic);
  }
}

int TMicrofsGroup::RecalcMicrofs() {
  TContributionFailures failures;
  const int failed = RecalcMicrofs(failures);
  failures.Show();
  return failed;
}

int TMicrofsGroup::RecalcMicrofs(TContributionFailures& failures) {
  std::vector<TMicrofObj*> points;
  CollectPointsWithSubgroups(*this, points);
  if (points.empty()) return 0;
  if (Commander == nullptr) {
    // No commander to prepare once: each point prepares for itself.
    int failed = 0;
    for (TMicrofObj* mic : points) {
      mic->CalcSound(failures);
      if (mic->CalcFailed) ++failed;
    }
    return failed;
  }
  // The shared steps once for all points, as the threaded run does; then each point on the UI
  // thread in its own context that writes the protocol and leaves the working values on the
  // sources, as a point calculated alone.
  TCalculationRunning running(*Commander);
  const TSharedPreparation prepared = PrepareSharedSteps(*Commander, points);
  int failed = 0;
  for (TMicrofObj* mic : points) {
    if (prepared.PointFails(*mic)) {
      mic->CalcFailed = true;
      ++failed;
      continue;
    }
    TCalcContext ctx(mic->ParentWorld != nullptr ? mic->ParentWorld->ExcelReport.get() : nullptr);
    ctx.InitCalcParams(Commander->SoundParams);
    ctx.SetSharedPreparationDone(true);
    mic->CalcSound(ctx);
    ctx.CopyStatesToSources(*Commander);
    ctx.ShowMessages();
    failures.TakePoint(*mic, ctx);
    if (mic->CalcFailed) ++failed;
  }
  return failed;
}

int TMicrofsGroup::RecalcMicrofsThreaded() {
  const std::vector<TMicrofObj*> points = OwnPoints(*this);
  if (points.empty() || Commander == nullptr) return 0;
  TCalculationRunning running(*Commander);
  // The run writes no protocol: its tasks' contexts have no report and the switches off.
  TCalcContext run(nullptr);
  run.InitCalcParams(Commander->SoundParams);
  const TSharedPreparation prepared = PrepareSharedSteps(*Commander, points);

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
      tasks.emplace_back([mic] { mic->CalcFailed = true; });
      continue;
    }
    tasks.emplace_back([mic, outcome, &run] {
      TCalcContext ctx = TCalcContext::TaskOfRun(run);
      {
        TCalcTaskScope scope(ctx);
        mic->CalcSound(ctx);
      }
      outcome->Keep(ctx);
    });
  }
  {
    platform::TaskGroup group;
    for (auto& task : tasks) group.Run(std::move(task));
    group.Wait();
  }

  int failed = 0;
  TContributionFailures failures;
  for (std::size_t i = 0; i < points.size(); ++i) {
    outcomes[i].messages.ShowMessages();
    failures.TakePoint(*points[i], outcomes[i].failedSources);
    if (points[i]->CalcFailed) ++failed;
  }
  failures.Show();
  return failed;
}

void ShowFailedPoints(int failed) {
  if (failed > 0) platform::ShowMessage(kFailedPointsMessage + std::to_string(failed));
}
