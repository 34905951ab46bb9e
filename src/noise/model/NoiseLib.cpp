#include "noise/model/NoiseLib.h"

TMicrofObj::TMicrofObj(TWorld* fParentWorld) : ParentWorld(fParentWorld) {
  Visible = true;
  IndexInGroup = -1;
}
