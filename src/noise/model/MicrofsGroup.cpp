#include "noise/model/MicrofsGroup.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "noise/model/ExchangeSort.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"

namespace {

// Sort keys of the group's points.
constexpr std::uint8_t kByInsertion = 0;
constexpr std::uint8_t kByDayLevel = 1;
constexpr std::uint8_t kByNightLevel = 2;
constexpr std::uint8_t kByName = 3;

// The group's own points, in Items order.
std::vector<TMicrofObj*> PointsOf(const TWorldBasisGroup& group) {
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
  const std::vector<TMicrofObj*> own = PointsOf(group);
  points.insert(points.end(), own.begin(), own.end());
  for (const auto& child : group.ChildGroups) {
    if (const auto* sub = dynamic_cast<const TMicrofsGroup*>(child.get())) CollectPointsWithSubgroups(*sub, points);
  }
}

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
  } else if (PointsOf(*this).size() == Items.size()) {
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
  for (TMicrofObj* point : PointsOf(*this)) {
    if (point != &mic) point->Assign(mic, false);
  }
  for (const auto& child : ChildGroups) {
    if (auto* group = dynamic_cast<TMicrofsGroup*>(child.get())) group->AssignMicProps(mic);
  }
}

std::vector<TMicrofObj*> TMicrofsGroup::OwnPoints() const {
  return ::PointsOf(*this);
}

std::vector<TMicrofObj*> TMicrofsGroup::PointsWithSubgroups() const {
  std::vector<TMicrofObj*> points;
  CollectPointsWithSubgroups(*this, points);
  return points;
}
