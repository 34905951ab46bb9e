#include "world/bodies/Floor.h"

#include "world/bodies/MeshElements.h"

TFloor::TFloor(TBody* fParentBody) : ParentBody(fParentBody) {
  Visible = true;
  IndexInGroup = -1;
}

TFloor::~TFloor() = default;

void TFloor::CollectOwnedObjects(std::vector<const TWorldBasis*>& out) const {
  for (const auto& v : FloorVerts) out.push_back(v.get());
}
