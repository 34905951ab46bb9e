// The commander's list of the active sources of a report, the refresh of sources and points
// after edits, and copying a source into another open world.

#include <exception>
#include <memory>
#include <stdexcept>
#include <vector>

#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/model/SoundsGroup.h"
#include "platform/UserInteraction.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/BodyGeometry.h"
#include "world/bodies/Floor.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"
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

void TSoundCommander::RefreshSndAndMicStates() {
  try {
    for (const auto& snd : Sounds) {
      if (snd->isComplexSound) {
        snd->RecalcComplexSoundGeometry();
      } else {
        snd->SetRoom();
      }
      SoundPower(snd->InitialData, false);
    }
    for (const auto& mic : Microfs) mic->SetRoom();
  } catch (const std::exception&) {
    // the refresh ends where it is
  }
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
  if (!object->RestoreBodyGeometry(area.MakeBodyGeometry())) throw std::runtime_error("polygon copy");
  other.WPolygonBodyes.push_back(std::move(object));
  TPolygonBody* added = other.WPolygonBodyes.back().get();
  added->UpdateGeometry();
  return added;
}

}  // namespace

TSoundObj* TSoundCommander::ExportSound(const TSoundObj* snd, TWorld* OtherWorld) {
  if (snd == nullptr || OtherWorld == nullptr || OtherWorld->SoundCommander == nullptr) return nullptr;
  if (snd->GeomTip == kSoundLine && snd->InitialData.SoundTip == kSoundTipTransport) return nullptr;
  try {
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
  } catch (const std::exception&) {
    return nullptr;
  }
}
