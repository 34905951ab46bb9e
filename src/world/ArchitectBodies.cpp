// Placing bodies in a world, the world's loose mesh and the body groups.

#include <algorithm>

#include "core/CommonFunctions.h"
#include "world/Architect.h"
#include "world/bodies/BodiesGroup.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshBuilding.h"

namespace {

// The four initial body groups: kind, name, face colour, transparency.
struct TInitialGroup {
  int GroupType;
  const char* GroupName;
  TColor GroupFaceColor;
  double GroupAlfa;
};
constexpr TInitialGroup kInitialGroups[] = {
    {1, "Строения", 1738712, 0.6},
    {2, "Дорожное полотно", 3358276, 0.7},
    {3, "Экраны", 1738712, 0.6},
    {4, "Лесонасаждения", 7396497, 0.4},
};
constexpr std::size_t kInitialGroupCount = std::size(kInitialGroups);

// Position of the initial group a body of this kind goes into; ground porosity goes with forests.
int InitialGroupOfKind(std::uint8_t bodyTip) {
  switch (bodyTip) {
    case kBodyBuilding:
    case kBodyRoad:
    case kBodyScreen:
    case kBodyForest:
      // The result is a row of kInitialGroups, so the rows must keep the order of the kind
      // numbers: kind 3 gives 2, the third row.
      return bodyTip - 1;
    case kBodyPorosity:
      return kBodyForest - 1;
    default:
      return -1;
  }
}

}  // namespace

// The world takes ownership and the returned pointer stays valid as the list grows, because the
// list holds the body through a unique_ptr. Null input adds nothing and gives null.
TBody* TWorld::AddBody(std::unique_ptr<TBody> Body, bool ArrangeBounds) {
  if (Body == nullptr) return nullptr;
  TBody* body = Body.get();
  DropBodyIndex();
  WBodyes.push_back(std::move(Body));
  body->CreateIndex = static_cast<int>(WBodyes.size()) - 1;
  body->ParentWorld = this;
  if (ArrangeBounds) ArrangeBodyBounds(body, true);
  // The relief belongs to no group, and adding it leaves Saved as it was.
  if (body->BodyTip == kBodyRelief) return body;

  const int groupCount = static_cast<int>(BodiesGroups.size());
  // A body with no group yet is placed by its kind, which relies on the first four groups being
  // the initial ones. A kind without a row of its own goes to group 0.
  if (body->GroupID == -1 && groupCount >= static_cast<int>(kInitialGroupCount)) {
    const int initial = InitialGroupOfKind(body->BodyTip);
    BodiesGroups[static_cast<std::size_t>(initial >= 0 ? initial : 0)]->AddBodyToGroup(body, false);
  }
  // GroupID is read afresh here. With four groups, 2 names the third group, while 6 is past the
  // end and falls back to the first; with fewer than four groups a body still at -1 joins none.
  if (body->GroupID >= 0 && body->GroupID < groupCount) {
    BodiesGroups[static_cast<std::size_t>(body->GroupID)]->AddBodyToGroup(body, true);
  } else if (body->GroupID >= groupCount && groupCount > 0) {
    BodiesGroups.front()->AddBodyToGroup(body, false);
  }
  Saved = false;
  return body;
}

// The loose mesh marks its elements with no owner; otherwise it follows a polygon object's rules.
TMeshLists TWorld::LooseMeshLists() {
  return {&WVerts, &WEdges, &WFaces, nullptr, nullptr, false, false};
}

TMyVertex* TWorld::AddVertex(const TXYZ& pnt, std::uint8_t tip) {
  return AddMeshVertex(LooseMeshLists(), pnt, tip, true);
}

TEdge* TWorld::AddEdge(TMyVertex* v1, TMyVertex* v2, std::uint8_t tip) {
  return AddMeshEdge(LooseMeshLists(), v1, v2, tip);
}

TFace* TWorld::AddFace(TMyVertex* v1, TMyVertex* v2, TMyVertex* v3, std::uint8_t tip) {
  return AddMeshFace(LooseMeshLists(), v1, v2, v3, tip);
}

// rootBodiesGroups_ owns the group and BodiesGroups lists it by plain pointer; its GroupID is its
// position in BodiesGroups, not among the roots.
TBodiesGroup* TWorld::CreateRootBodiesGroup(const std::string& name) {
  rootBodiesGroups_.push_back(std::make_unique<TBodiesGroup>());
  TBodiesGroup* group = rootBodiesGroups_.back().get();
  group->ParentWorld = this;
  group->GroupName = name;
  BodiesGroups.push_back(group);
  group->GroupID = static_cast<int>(BodiesGroups.size()) - 1;
  return group;
}

void TWorld::MakeInitialBodiesGroups() {
  // Starting from an empty list gives the four groups the identifiers 0 to 3, which AddBody counts
  // on.
  if (!BodiesGroups.empty()) return;
  for (const TInitialGroup& initial : kInitialGroups) {
    TBodiesGroup* group = CreateRootBodiesGroup(initial.GroupName);
    group->GroupType = initial.GroupType;
    group->GroupFaceColor = initial.GroupFaceColor;
    group->GroupAlfa = initial.GroupAlfa;
  }
}

// Restores the rule that GroupID equals list position, in the groups and in their bodies. If group
// 1 of four has gone, the group numbered 2 now stands at position 1 and becomes 1.
void TWorld::ResetBodiesGroupsIDs() {
  for (std::size_t i = 0; i < BodiesGroups.size(); ++i) {
    TBodiesGroup* group = BodiesGroups[i];
    group->GroupID = static_cast<int>(i);
    group->RefreshBodyIndexes();
    for (TBody* body : group->Bodies) body->GroupID = static_cast<int>(i);
  }
}

void TWorld::TakeBodyOutOfItsGroup(const TBody* Body) {
  if (Body == nullptr || Body->GroupID == -1) return;  // never placed in a group
  const auto named = static_cast<std::size_t>(Body->GroupID);
  // The identifier is trusted only when the group it names really holds the body. A negative one
  // fails the first test before its cast value is used as an index.
  if (Body->GroupID >= 0 && named < BodiesGroups.size() && BodiesGroups[named]->HasBody(Body)) {
    BodiesGroups[named]->DeleteBodyFromGroup(Body);
    return;
  }
  // The identifiers are stale between a group's removal and the renumbering: look everywhere.
  for (TBodiesGroup* group : BodiesGroups) group->DeleteBodyFromGroup(Body);
}
