#include "world/bodies/Wall.h"

#include "world/bodies/Body.h"

TWall::TWall(TBody* fParentBody) : ParentBody(fParentBody) {
  Visible = true;
  IndexInGroup = -1;
  if (fParentBody != nullptr) {
    RibColor = fParentBody->RibColor;
    FaceColor = fParentBody->FaceColor;
    Props.Assign(fParentBody->GlobalWallProps);
  }
}
