// The world's calculated fields once they exist: fitting a field read from a file into the
// world, the standard value series, draping a field over the relief, showing, hiding and
// recolouring fields, and deleting fields and field groups.

#include "world/fields/WorldFields.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/Delone.h"
#include "core/ObjectLists.h"
#include "platform/FailurePoints.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/fields/DeloneGroup.h"
#include "world/fields/FieldInclusions.h"
#include "world/fields/FieldSeries.h"
#include "world/selection/WorldSelection.h"

namespace {

// Draping: a ray from this far above the relief's top down to just above its bottom.
constexpr double kDrapeRayAbove = 1000;
constexpr double kDrapeRayBottomLift = 0.5;
// A field's GlobalIndex: its group's index times this, plus its place in the group.
constexpr int kGroupIndexFactor = 10000;

}  // namespace

TDelone* RestoreDeloneToWorld(TWorld& world, std::unique_ptr<TDelone> owned) {
  if (owned == nullptr) return nullptr;
  TDelone* dl = owned.get();
  const std::array<TXYZ, 3> plane = FieldPlanePoints(*dl);
  if (dl->is3D) {
    dl->Restore3DProc = [&world](TDelone& field) { UpDeloneToRelief(world, field); };
    dl->ReliefRibs.clear();
    if (world.Relief != nullptr) dl->ReliefRibs = ReliefRibsInField(*dl, *world.Relief);
  } else {
    // Read back, every flat field takes in the bodies its box test passes (the relief too, but
    // only by that test), whatever its kind.
    dl->IncludedObjects.clear();
    for (const auto& body : world.WBodyes) {
      if (!body->Visible || body->BodyTip == kBodyForest || !BodyBoxReachesField(*body, *dl)) continue;
      IncludeBodyCuts(*dl, *body, plane, TSectionTest::ReadBack);
    }
    dl->RestoreObjects();
  }
  dl->PrepareNodesToWorld();

  world.DeloneList.push_back(std::move(owned));
  dl->CreateIndex = static_cast<int>(world.DeloneList.size()) - 1;
  const int groupID = dl->TWorldBasis::GroupID;
  TDeloneGroup* group = groupID > 0 && groupID < static_cast<int>(world.DeloneGroups.size())
                            ? world.DeloneGroups[static_cast<size_t>(groupID)]
                            : world.DeloneGroups.front();
  group->AddItemToGroup(dl, false);

  world.ActiveDelone = dl;
  dl->ChangeValueIndex(dl->CurValueIndex);
  dl->ResetColorSheme();
  dl->MakeIsolines();
  world.AddDeloneToScenes(dl);
  return dl;
}

void InitDeloneNamesVals(TWorld& world, TDelone* dl) {
  if (dl == nullptr) return;
  const std::vector<std::string> names = StandardFieldSeriesNames();
  dl->InitValuesArray(names, std::vector<double>(names.size(), 0.0), 0);
}

void UpDeloneToRelief(TWorld& world, TDelone& dl) {
  if (!dl.is3D || world.Relief == nullptr) return;
  const double top = world.Relief->BoundBox[1].z + kDrapeRayAbove;
  const double bottom = world.Relief->BoundBox[0].z + kDrapeRayBottomLift;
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
        world.Relief->HasFrontIntersect(from, to, hit, face, wall) || world.Relief->HasObjectFrontIntersect(from, to, hit, obj);
    draped.push_back(onRelief ? MakeXYZ(hit.x, hit.y, hit.z + dl.UnderHeight) : node->Coord3D);
  }
  std::size_t i = 0;
  for (TNode* node : dl.NodesList) node->Coord3D = draped[i++];
}

namespace {

bool SetFieldsVisible(TWorld& world, bool visible) {
  if (world.DeloneList.empty()) return false;
  for (const auto& field : world.DeloneList) {
    field->Visible = visible;
    field->NeedRedraw = true;
  }
  world.ReDrawMirrors();
  return true;
}

}  // namespace

bool HasUnsavedFields(const TWorld& world) {
  return std::any_of(world.DeloneList.begin(), world.DeloneList.end(),
                     [](const auto& field) { return field->FileName.empty() || field->NeedResave; });
}

bool HideAllDelone(TWorld& world) {
  return SetFieldsVisible(world, false);
}

bool ShowAllDelone(TWorld& world) {
  return SetFieldsVisible(world, true);
}

void ShowAllDeloneValue(TWorld& world, int valueIndex) {
  if (world.DeloneList.empty()) return;
  for (const auto& field : world.DeloneList) {
    field->ChangeValueIndex(valueIndex);
    field->NeedRedraw = true;
  }
  world.ReDrawMirrors();
  for (const auto& field : world.DeloneList) field->NeedRedraw = false;
}

void RefreshDelone(TWorld& world) {
  if (world.ActiveDelone == nullptr) return;
  world.ActiveDelone->ResetColorSheme();
  world.ActiveDelone->NeedRedraw = true;
  world.ReDrawMirrors();
  world.ActiveDelone->NeedRedraw = false;
}

void RenumberDeloneGroups(TWorld& world) {
  for (size_t i = 0; i < world.DeloneGroups.size(); ++i) {
    TDeloneGroup* group = world.DeloneGroups[i];
    const int id = static_cast<int>(i);
    group->GroupID = id;
    group->RefreshIndexes();
    for (TWorldBasis* field : group->Items) {
      field->TWorldBasis::GroupID = id;
      field->GlobalIndex = id * kGroupIndexFactor + field->IndexInGroup;
    }
  }
  for (size_t i = 0; i < world.DeloneGroups.size(); ++i)
    world.DeloneGroups[i]->TWorldBasis::GroupID = static_cast<int>(i);
}
