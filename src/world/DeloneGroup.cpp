/*
 * Builds a field group tied to its parent group and world.
 */
#include "world/DeloneGroup.h"

TDeloneGroup::TDeloneGroup(TWorldBasisGroup* fParentGroup, TWorld* world)
    : TWorldBasisGroup(fParentGroup), ParentWorld(world) {}
