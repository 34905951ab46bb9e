// The links between bodies: the symmetric links of touching bodies and the parent and child links
// of attached bodies.
//
// Links come from the geometry, the scene and project files, so a parent chain may close a cycle
// in a damaged file: every walk over parent and child links remembers where it has been.

#include <algorithm>

#include "core/ObjectLists.h"
#include "world/bodies/Body.h"

namespace {

bool Contains(const std::vector<const TBody*>& bodies, const TBody* body) {
  return std::find(bodies.begin(), bodies.end(), body) != bodies.end();
}

bool HasInLinks(const TBody& body, const TBody* wanted, std::vector<const TBody*>& visited) {
  visited.push_back(&body);
  if (wanted == &body || wanted == body.ParentBody) return true;
  for (const TBody* child : body.ChildBodyes) {
    if (child == wanted) return true;
  }
  for (const TBody* child : body.ChildBodyes) {
    if (!Contains(visited, child) && HasInLinks(*child, wanted, visited)) return true;
  }
  return false;
}

}  // namespace

void TBody::AddToLinkedBodyes(TBody* Body) {
  if (Body == nullptr || std::find(LinkedBodyes.begin(), LinkedBodyes.end(), Body) != LinkedBodyes.end())
    return;
  LinkedBodyes.push_back(Body);
  if (Body->BodyTip == kBodyRelief) LinkedToRelief = true;
  Body->AddToLinkedBodyes(this);
}

void TBody::DeleteFromLinkedBodyes(TBody* Body) {
  if (Body == nullptr || std::find(LinkedBodyes.begin(), LinkedBodyes.end(), Body) == LinkedBodyes.end())
    return;
  ListRemoveAll(LinkedBodyes, Body);
  if (Body->BodyTip == kBodyRelief) LinkedToRelief = false;
  Body->DeleteFromLinkedBodyes(this);
}

bool TBody::HasBodyInLinks(const TBody* Body) const {
  std::vector<const TBody*> visited;
  return HasInLinks(*this, Body, visited);
}

TBody* TBody::FirstParent() {
  std::vector<const TBody*> visited;
  TBody* current = this;
  while (current->ParentBody != nullptr && current->KeepParentBody) {
    visited.push_back(current);
    TBody* parent = current->ParentBody;
    if (parent->ParentBody == nullptr || Contains(visited, parent)) return parent;
    current = parent;
  }
  return current;
}

TEditOutcome TBody::DoFindFirstParent() {
  TEditOutcome outcome;
  outcome.Note("First Parent = " + FirstParent()->Name);
  return outcome;
}

void TBody::UnLink() {
  KeepParentBody = false;
  if (ParentBody == nullptr) return;
  ListRemoveAll(ParentBody->ChildBodyes, this);
  ParentBody = nullptr;
}
