// The commander's list of the active sources of a report.

#include <exception>
#include <memory>
#include <stdexcept>
#include <vector>

#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/model/SoundsGroup.h"
#include "platform/UserInteraction.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/Room.h"

namespace {

// Group trees deeper than this are taken for broken links.
constexpr int kMaxGroupDepth = 1000;

// The source's body or building is hidden: the source is left out of the list.
bool UnderHiddenBody(const TSoundObj& snd) {
  if (snd.ParentBody != nullptr && snd.KeepParentBody && !snd.ParentBody->Visible) return true;
  if (snd.ParentRoom != nullptr) {
    const TFloor* floor = snd.ParentRoom->ParentFloor;
    const TBody* building = floor != nullptr ? floor->ParentBody : nullptr;
    if (building != nullptr && !building->Visible) return true;
  }
  return false;
}

void CollectActive(TSoundsGroup& group, std::vector<TWorldBasis*>& fList, int& number, int depth) {
  if (depth > kMaxGroupDepth) throw std::runtime_error("group tree too deep");
  if (!group.Visible || (group.Sounds.empty() && group.ChildGroups.empty())) return;
  fList.push_back(&group);
  for (TSoundObj* snd : group.Sounds) {
    bool hidden = true;
    try {
      hidden = UnderHiddenBody(*snd);
    } catch (const std::exception&) {
    }
    if (hidden) continue;
    if (snd->Visible && !snd->Disabled && !snd->BadGeometry) {
      if (!snd->isComplexSound) snd->PrepareForCalc();
      snd->CalcState.FillIndex = ++number;
      fList.push_back(snd);
    }
    platform::ProcessMessages();
  }
  for (const auto& child : group.ChildGroups) CollectActive(*child, fList, number, depth + 1);
}

}  // namespace

void TSoundCommander::MakeActiveSoundsList(std::vector<TWorldBasis*>& fList) {
  fList.clear();
  int number = 0;
  try {
    if (RootSoundsGroup() != nullptr) CollectActive(*RootSoundsGroup(), fList, number, 0);
  } catch (const std::exception&) {
    // the walk ends here
  }
}
