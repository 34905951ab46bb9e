// The world's calculated fields once they exist: fitting a field read from a file into the
// world, the standard value series, draping a field over the relief, showing, hiding and
// recolouring fields, and deleting fields and field groups.

#include <array>
#include <string>
#include <vector>

#include "core/Delone.h"
#include "core/ObjectLists.h"
#include "platform/MainWindowServices.h"
#include "platform/UserInteraction.h"
#include "world/Architect.h"
#include "world/DeloneGroup.h"
#include "world/FieldInclusions.h"
#include "world/FieldSeries.h"
#include "world/bodies/Body.h"

namespace {

// Draping: a ray from this far above the relief's top down to just above its bottom.
constexpr double kDrapeRayAbove = 1000;
constexpr double kDrapeRayBottomLift = 0.5;
// A field's GlobalIndex: its group's index times this, plus its place in the group.
constexpr int kGroupIndexFactor = 10000;

}  // namespace

TDelone* TWorld::RestoreDeloneToWorld(std::unique_ptr<TDelone> owned) {
  if (owned == nullptr) return nullptr;
  TDelone* dl = owned.get();
  const std::array<TXYZ, 3> plane = FieldPlanePoints(*dl);
  if (dl->is3D) {
    dl->Restore3DProc = [this](TDelone& field) { UpDeloneToRelief(field); };
    dl->ReliefRibs.clear();
    if (Relief != nullptr) dl->ReliefRibs = ReliefRibsInField(*dl, *Relief);
  } else {
    // Read back, every flat field takes in the bodies its box test passes (the relief too, but
    // only by that test), whatever its kind.
    dl->IncludedObjects.clear();
    for (const auto& body : WBodyes) {
      if (!body->Visible || body->BodyTip == kBodyForest || !BodyBoxReachesField(*body, *dl)) continue;
      IncludeBodyCuts(*dl, *body, plane, TSectionTest::ReadBack);
    }
    dl->RestoreObjects();
  }
  dl->PrepareNodesToWorld();

  DeloneList.push_back(std::move(owned));
  dl->CreateIndex = static_cast<int>(DeloneList.size()) - 1;
  const int groupID = dl->TWorldBasis::GroupID;
  TDeloneGroup* group = groupID > 0 && groupID < static_cast<int>(DeloneGroups.size())
                            ? DeloneGroups[static_cast<size_t>(groupID)]
                            : DeloneGroups.front();
  group->AddItemToGroup(dl, false);

  ActiveDelone = dl;
  dl->ChangeValueIndex(dl->CurValueIndex);
  dl->ResetColorSheme();
  dl->MakeIsolines();
  AddDeloneToScenes(dl);
  return dl;
}

void TWorld::InitDeloneNamesVals(TDelone* dl) {
  if (dl == nullptr) return;
  try {
    const std::vector<std::string> names = StandardFieldSeriesNames();
    dl->InitValuesArray(names, std::vector<double>(names.size(), 0.0), 0);
  } catch (...) {
    // The field keeps the series it had.
  }
}

void TWorld::UpDeloneToRelief(TDelone& dl) {
  if (!dl.is3D || Relief == nullptr) return;
  try {
    const double top = Relief->BoundBox[1].z + kDrapeRayAbove;
    const double bottom = Relief->BoundBox[0].z + kDrapeRayBottomLift;
    for (TNode* node : dl.NodesList) {
      const TXYZ from = MakeXYZ(node->Coord3D.x, node->Coord3D.y, top);
      const TXYZ to = MakeXYZ(node->Coord3D.x, node->Coord3D.y, bottom);
      TXYZ hit;
      TFace* face = nullptr;
      TWall* wall = nullptr;
      TWorldBasis* obj = nullptr;
      if (Relief->HasFrontIntersect(from, to, hit, face, wall) ||
          Relief->HasObjectFrontIntersect(from, to, hit, obj)) {
        node->Coord3D = MakeXYZ(hit.x, hit.y, hit.z + dl.UnderHeight);
      }
    }
  } catch (...) {
    // The nodes draped so far stay where they are.
  }
}

namespace {

void SetFieldsVisible(TWorld& world, bool visible) {
  if (world.DeloneList.empty()) return;
  try {
    for (const auto& field : world.DeloneList) {
      field->Visible = visible;
      field->NeedRedraw = true;
    }
    world.ReDrawMirrors();
    platform::MainWindow().RefreshObjectTree();
  } catch (...) {
    // The fields keep the visibility they had; the views show it.
  }
}

}  // namespace

void TWorld::HideAllDelone() {
  SetFieldsVisible(*this, false);
}

void TWorld::ShowAllDelone() {
  SetFieldsVisible(*this, true);
}

void TWorld::ShowAllDeloneValue(int valueIndex) {
  if (DeloneList.empty()) return;
  try {
    for (const auto& field : DeloneList) {
      field->ChangeValueIndex(valueIndex);
      field->NeedRedraw = true;
    }
    ReDrawMirrors();
    for (const auto& field : DeloneList) field->NeedRedraw = false;
  } catch (...) {
    // The fields keep the series they showed; the views show it.
  }
}

void TWorld::RefreshDelone() {
  if (ActiveDelone == nullptr) return;
  ActiveDelone->ResetColorSheme();
  ActiveDelone->NeedRedraw = true;
  ReDrawMirrors();
  ActiveDelone->NeedRedraw = false;
}

bool TWorld::DeleteDelone(TDelone* dl) {
  try {
    if (!Owns(DeloneList, static_cast<const TDelone*>(dl))) return false;
    DeleteFromSelection(dl);
    // The purge takes the field out of its group, the selection history and the active and
    // previous field; its scene object is the caller's to remove.
    ForgetObjects({dl}, false);
    TakeOutOf(DeloneList, static_cast<const TDelone*>(dl)).reset();
    Saved = false;
    return true;
  } catch (...) {
    // False: the caller takes the field as not deleted; the tree shows what stands.
    return false;
  }
}

bool TWorld::DeleteDeloneGroup(TDeloneGroup* DG) {
  try {
    if (DG == nullptr || !ListHolds(DeloneGroups, DG)) return false;
    if (DG->ParentGroup == nullptr) {
      platform::ShowMessage("Нельзя удалить эту группу.");
      return false;
    }
    if (!platform::AskYes("Вы действительно хотите удалить группу \"" + DG->GroupName + "\"")) return false;
    bool withFields = true;
    if (const int count = DG->AllItemsCount(); count > 0)
      withFields = platform::AskYes("В группе остались расчётные поля (" + std::to_string(count) +
                                    " шт.). Удалить их?");
    DG->DeleteContents(withFields);
    ListRemoveAll(DeloneGroups, DG);
    DG->ParentGroup->TakeChildGroup(DG).reset();
    RenumberDeloneGroups();
    return true;
  } catch (...) {
    // False: the caller takes the group as not deleted; the tree shows what stands.
    return false;
  }
}

void TWorld::RenumberDeloneGroups() {
  for (size_t i = 0; i < DeloneGroups.size(); ++i) {
    TDeloneGroup* group = DeloneGroups[i];
    const int id = static_cast<int>(i);
    group->GroupID = id;
    group->RefreshIndexes();
    for (TWorldBasis* field : group->Items) {
      field->TWorldBasis::GroupID = id;
      field->GlobalIndex = id * kGroupIndexFactor + field->IndexInGroup;
    }
  }
  for (size_t i = 0; i < DeloneGroups.size(); ++i)
    DeloneGroups[i]->TWorldBasis::GroupID = static_cast<int>(i);
}
