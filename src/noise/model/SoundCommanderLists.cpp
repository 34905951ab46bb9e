// The commander's list of the active sources of a report, the refresh of sources and points
// after edits, and copying a source into another open world.

#include <exception>
#include <memory>
#include <stdexcept>
#include <vector>

#include "noise/model/CalcContext.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/model/SoundsGroup.h"
#include "platform/Feedback.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/BodyGeometry.h"
#include "world/bodies/Floor.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"
#include "world/bodies/Room.h"
#include "world/queries/WorldQueries.h"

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

// An error in the body and room checks leaves the source out too.
bool LeftOutByItsBody(const TSoundObj& snd) {
  return UnderHiddenBody(snd);
}

bool Usable(const TSoundObj& snd) {
  return snd.Visible && !snd.Disabled && !snd.BadGeometry;
}

// Walks the shown groups depth first (a group's sources before its subgroups, in list order),
// calling onGroup for every group that has sources or subgroups and onSound for every source
// that its body and room do not hide. Hidden groups are skipped with their subtrees. The walk
// itself writes nothing.
template <typename OnGroup, typename OnSound>
void WalkShownGroups(const TSoundsGroup& group, OnGroup& onGroup, OnSound& onSound, int depth) {
  if (depth > kMaxGroupDepth) throw std::runtime_error("group tree too deep");
  if (!group.Visible || (group.Sounds.empty() && group.ChildGroups.empty())) return;
  onGroup(group);
  for (TSoundObj* snd : group.Sounds) {
    if (!LeftOutByItsBody(*snd)) onSound(*snd);
  }
  for (const auto& child : group.ChildGroups) WalkShownGroups(*child, onGroup, onSound, depth + 1);
}

}  // namespace

void TSoundCommander::PrepareActiveSounds(TSoundsToPrepare which, platform::IFeedback& feedback) {
  if (RootSoundsGroup() == nullptr) return;
  auto onGroup = [](const TSoundsGroup&) {};
  auto onSound = [which, &feedback](TSoundObj& snd) {
    // The tasks read the directivity diagram of every source, outdoors and in rooms: sorted
    // here once, it is never sorted again (in a copy) for each source and point.
    TOktavDirectivity& diagram = snd.InitialData.OktavDirectivity;
    if (Usable(snd) && !diagram.Sorted) diagram.Sort();
    const bool wanted = which == TSoundsToPrepare::AllListed || snd.ParentRoom == nullptr;
    if (Usable(snd) && !snd.isComplexSound && wanted) snd.PrepareForCalc();
    if (feedback.StopAsked()) throw platform::WorkStopped();
  };
  WalkShownGroups(*RootSoundsGroup(), onGroup, onSound, 0);
}

void TSoundCommander::PrepareCalculation(platform::IFeedback& feedback) {
  if (ParentWorld != nullptr) {
    if (ParentWorld->Relief != nullptr) ParentWorld->Relief->Visible = true;
    ParentWorld->BuildFaceIndexes();
  }
  ResetGroupsIDs();
  PrepareActiveSounds(TSoundsToPrepare::OutdoorOnly, feedback);
}

void TSoundCommander::CollectActiveSounds(std::vector<const TWorldBasis*>& fList,
                                          TCalcContext& context) const {
  fList.clear();
  if (RootSoundsGroup() == nullptr) return;
  int number = 0;
  auto onGroup = [&fList](const TSoundsGroup& group) { fList.push_back(&group); };
  auto onSound = [&](const TSoundObj& snd) {
    if (!Usable(snd)) return;
    context.State(snd).FillIndex = ++number;
    fList.push_back(&snd);
  };
  WalkShownGroups(*RootSoundsGroup(), onGroup, onSound, 0);
}

void TSoundCommander::MakeActiveSoundsList(std::vector<TWorldBasis*>& fList, platform::IFeedback& feedback) {
  fList.clear();
  PrepareActiveSounds(TSoundsToPrepare::AllListed, feedback);
  TCalcContext context;
  std::vector<const TWorldBasis*> collected;
  CollectActiveSounds(collected, context);
  for (const TWorldBasis* item : collected) {
    // The commander's own groups and sources, reached through this non-const commander.
    auto* own = const_cast<TWorldBasis*>(item);
    if (auto* snd = dynamic_cast<TSoundObj*>(own)) snd->CalcState.FillIndex = context.State(*snd).FillIndex;
    fList.push_back(own);
  }
}

void TSoundCommander::RefreshSndAndMicStates() {
  for (const auto& snd : Sounds) {
    if (snd->isComplexSound) {
      snd->RecalcComplexSoundGeometry();
    } else {
      snd->SetRoom();
    }
    SoundPower(snd->InitialData, false);
  }
  // Every point asks among the same bodies: they are found once, not among every house per point.
  const std::vector<TBody*> roomBodies =
      ParentWorld != nullptr ? TWorldQueries(*ParentWorld).BodiesWithRooms() : std::vector<TBody*>{};
  for (const auto& mic : Microfs) mic->SetRoom(true, ParentWorld != nullptr ? &roomBodies : nullptr);
}

namespace {

// The geometry object of a copied source in the other world, rebuilt from a snapshot.
TPolyLineBody* CopyLine(const TPolyLineBody& line, TWorld& other) {
  auto object = std::make_unique<TPolyLineBody>();
  object->ParentWorld = &other;
  object->PLBodyTip = kPolyLineRoad;
  object->RestoreBodyGeometry(line.MakeBodyGeometry());
  object->Gabarit = line.Gabarit;
  other.WPolyLineBodyes.push_back(std::move(object));
  TPolyLineBody* added = other.WPolyLineBodyes.back().get();
  added->UpdateGeometry();
  return added;
}

TPolygonBody* CopyArea(const TPolygonBody& area, TWorld& other) {
  auto object = std::make_unique<TPolygonBody>();
  object->ParentWorld = &other;
  object->PLGBodyTip = kPolygonSoundSurface;
  if (!object->RestoreBodyGeometry(area.MakeBodyGeometry()).done) throw std::runtime_error("polygon copy");
  other.WPolygonBodyes.push_back(std::move(object));
  TPolygonBody* added = other.WPolygonBodyes.back().get();
  added->UpdateGeometry();
  return added;
}

}  // namespace

TSoundObj* TSoundCommander::ExportSound(const TSoundObj* snd, TWorld* OtherWorld) {
  if (snd == nullptr || OtherWorld == nullptr || OtherWorld->SoundCommander == nullptr) return nullptr;
  if (snd->GeomTip == kSoundLine && snd->InitialData.SoundTip == kSoundTipTransport) return nullptr;
  auto copy = std::make_unique<TSoundObj>(OtherWorld);
  copy->Assign(snd, false);
  copy->Name = "exp_" + snd->Name;
  copy->GeomTip = snd->GeomTip;
  copy->ParentBody = nullptr;
  copy->KeepParentBody = false;
  copy->ParentPoint = snd->ParentPoint;
  copy->ParentNormal = snd->ParentNormal;
  copy->ParentDeltaShift = snd->ParentDeltaShift;
  copy->Direction = snd->Direction;
  if (const TMyVertex* v = snd->PointGeometry()) {
    copy->SetPointGeometry(v->pnt);
  } else if (const TPolyLineBody* line = snd->LineGeometry()) {
    copy->Geometry = CopyLine(*line, *OtherWorld);
  } else if (const TPolygonBody* area = snd->AreaGeometry()) {
    copy->Geometry = CopyArea(*area, *OtherWorld);
  }
  copy->ParentFace = nullptr;
  return OtherWorld->SoundCommander->AddSoundToList(std::move(copy));
}
