/*
 * Sorts sources into five kinds by their room links and gives each kind a group, recognised by
 * GroupType and not by name. MakeComplexSoundsGroups has to come before
 * SendSoundsToComplexSoundsGroups when groups may be lacking, since the second creates none. The
 * first entry of SoundsGroups serves as the root for new groups.
 */
#include "noise/rooms/SourceGroupsByKind.h"

#include <array>
#include <exception>
#include <string>

#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/model/SoundsGroup.h"

namespace {

struct TGroupKind {
  int type;
  const char* name;
};

// In the order the missing groups are created.
constexpr std::array<TGroupKind, 5> kGroupKinds = {{
    {kSoundsGroupTerritory, "ИШ на территории"},
    {kSoundsGroupInRooms, "ИШ внутри помещений"},
    {kSoundsGroupAirToRoom, "вкИШ (из атмосферы в помещения)"},
    {kSoundsGroupRoomToAir, "кИШ (из помещений в атмосферу)"},
    {kSoundsGroupRoomToRoom, "кИШ (из помещений в помещения)"},
}};

// Besides selecting the kinds, this guards the arrays below, which are indexed by GroupType and
// end at kSoundsGroupTerritory. It needs the five codes to stay consecutive.
bool IsKind(int type) { return type >= kSoundsGroupInRooms && type <= kSoundsGroupTerritory; }

// A composite source's kind goes by its rooms alone, an ordinary source's by its room.
int KindOf(const TSoundObj& snd) {
  if (snd.isComplexSound) {
    // Tested before the comparison with ParentRoom: if both rooms were null, they would compare
    // equal and the source would be taken for one from the open air into a room.
    if (snd.ComplexRoom == nullptr) return kSoundsGroupRoomToAir;
    return snd.ComplexRoom == snd.ParentRoom ? kSoundsGroupAirToRoom : kSoundsGroupRoomToRoom;
  }
  return snd.ParentRoom != nullptr ? kSoundsGroupInRooms : kSoundsGroupTerritory;
}

}  // namespace

void MakeComplexSoundsGroups(TSoundCommander& commander) {
  auto& SoundsGroups = commander.SoundsGroups;
  if (SoundsGroups.empty()) return;
  std::array<bool, kSoundsGroupTerritory + 1> present{};
  for (const TSoundsGroup* group : SoundsGroups) {
    if (group != nullptr && IsKind(group->GroupType)) present[group->GroupType] = true;
  }
  TSoundsGroup& root = *SoundsGroups.front();
  for (const TGroupKind& kind : kGroupKinds) {
    if (present[kind.type]) continue;
    TSoundsGroup* group = root.NewChildGroup(kind.name);
    group->GroupType = kind.type;
    group->Commander = &commander;
    // The group is appended only if NewChildGroup has not already left it at the end of the list.
    // The ID is then its index: the fourth group gets 3.
    if (SoundsGroups.back() != group) {
      SoundsGroups.push_back(group);
      group->GroupID = static_cast<int>(SoundsGroups.size()) - 1;
    }
  }
}

void SendSoundsToComplexSoundsGroups(TSoundCommander& commander) {
  const auto& SoundsGroups = commander.SoundsGroups;
  if (SoundsGroups.empty() || commander.Sounds.empty()) return;
  std::array<TSoundsGroup*, kSoundsGroupTerritory + 1> lastOfKind{};
  for (TSoundsGroup* group : SoundsGroups) {
    // A later group of the same type overwrites an earlier one, so the last in the list wins.
    if (group != nullptr && IsKind(group->GroupType)) lastOfKind[group->GroupType] = group;
  }
  for (const auto& snd : commander.Sounds) {
    if (TSoundsGroup* group = lastOfKind[KindOf(*snd)]) group->AddSoundToGroup(snd.get(), false);
  }
}
