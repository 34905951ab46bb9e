// The world's calculated fields once they exist: fitting a field read from a file into the
// world, the standard value series, draping a field over the relief, showing, hiding and
// recolouring fields, and deleting fields and field groups.

#include <array>
#include <string>
#include <vector>

#include "core/Delone.h"
#include "core/ObjectLists.h"
#include "platform/FailurePoints.h"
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
  const std::vector<std::string> names = StandardFieldSeriesNames();
  dl->InitValuesArray(names, std::vector<double>(names.size(), 0.0), 0);
}

void TWorld::UpDeloneToRelief(TDelone& dl) {
  if (!dl.is3D || Relief == nullptr) return;
  const double top = Relief->BoundBox[1].z + kDrapeRayAbove;
  const double bottom = Relief->BoundBox[0].z + kDrapeRayBottomLift;
  // Every node's place is found before any node moves: a failure leaves the field as it was,
  // never with some nodes on the relief and the others not.
  std::vector<TXYZ> draped;
  draped.reserve(static_cast<std::size_t>(dl.NodesList.Count()));
  for (const TNode* node : dl.NodesList) {
    platform::FailurePoint(platform::TFailurePoint::FieldDraping);
    const TXYZ from = MakeXYZ(node->Coord3D.x, node->Coord3D.y, top);
    const TXYZ to = MakeXYZ(node->Coord3D.x, node->Coord3D.y, bottom);
    TXYZ hit;
    TFace* face = nullptr;
    TWall* wall = nullptr;
    TWorldBasis* obj = nullptr;
    const bool onRelief =
        Relief->HasFrontIntersect(from, to, hit, face, wall) || Relief->HasObjectFrontIntersect(from, to, hit, obj);
    draped.push_back(onRelief ? MakeXYZ(hit.x, hit.y, hit.z + dl.UnderHeight) : node->Coord3D);
  }
  std::size_t i = 0;
  for (TNode* node : dl.NodesList) node->Coord3D = draped[i++];
}

namespace {

void SetFieldsVisible(TWorld& world, bool visible) {
  if (world.DeloneList.empty()) return;
  for (const auto& field : world.DeloneList) {
    field->Visible = visible;
    field->NeedRedraw = true;
  }
  world.ReDrawMirrors();
  platform::MainWindow().RefreshObjectTree();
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
  for (const auto& field : DeloneList) {
    field->ChangeValueIndex(valueIndex);
    field->NeedRedraw = true;
  }
  ReDrawMirrors();
  for (const auto& field : DeloneList) field->NeedRedraw = false;
}

void TWorld::RefreshDelone() {
  if (ActiveDelone == nullptr) return;
  ActiveDelone->ResetColorSheme();
  ActiveDelone->NeedRedraw = true;
  ReDrawMirrors();
  ActiveDelone->NeedRedraw = false;
}

bool TWorld::DeleteDelone(TDelone* dl) {
  if (!Owns(DeloneList, static_cast<const TDelone*>(dl))) return false;
  DeleteFromSelection(dl);
  // The purge takes the field out of its group, the selection history and the active and
  // previous field; its scene object is the caller's to remove.
  ForgetObjects({dl}, false);
  TakeOutOf(DeloneList, static_cast<const TDelone*>(dl)).reset();
  Saved = false;
  return true;
}

bool TWorld::DeleteDeloneGroup(TDeloneGroup* DG) {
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
