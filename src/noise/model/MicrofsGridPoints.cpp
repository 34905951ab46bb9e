// Turning a facade layout into calculation points of the world, filed into point groups named
// after the building, the facade and the floor.

#include <algorithm>
#include <memory>
#include <string>

#include "core/CommonFunctions.h"
#include "core/NumberText.h"
#include "core/ObjectLists.h"
#include "noise/model/MicrofsGrid.h"
#include "noise/model/MicrofsGroup.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/Wall.h"

namespace {

// What the points of one facade share: the building, its commander, the facade's name "<body>,
// фасад №n" and the code "-<GlobalIndex>_n" of the point names.
struct TFacadeNames {
  TBody* body = nullptr;
  TWorld* world = nullptr;
  TSoundCommander* commander = nullptr;
  std::string facade;
  std::string code;
};

// Fills names step by step and returns false as soon as a link is absent: the wall's building, its
// world, that world's commander, or the wall's place among the building's walls. After false,
// names may be half filled, so both MakeMicrofs return before they make any group or point. Wall
// numbers start at 1: the wall at position 2 of a building with GlobalIndex 12 gets the code
// "-12_3".
bool ReadFacadeNames(TWall* wall, TFacadeNames& names) {
  if (wall == nullptr || wall->ParentBody == nullptr) return false;
  names.body = wall->ParentBody;
  names.world = names.body->ParentWorld;
  if (names.world == nullptr || names.world->SoundCommander == nullptr) return false;
  names.commander = names.world->SoundCommander.get();
  const int position = PositionIn(names.body->Walls, wall);
  if (position < 0) return false;
  const std::string n = std::to_string(position + 1);
  names.facade = names.body->Name + ", фасад №" + n;
  names.code = "-" + std::to_string(names.body->GlobalIndex) + "_" + n;
  return true;
}

// A new point group under parent, listed in the commander with its position as GroupID and
// marked with the facade it belongs to.
TMicrofsGroup* NewFacadeGroup(TMicrofsGroup& parent, const TFacadeNames& names, TWall* wall,
                              const std::string& name) {
  TMicrofsGroup* group = parent.AddChildGroup<TMicrofsGroup>(names.commander);
  group->GroupName = name;
  names.commander->MicrofGroups.push_back(group);
  // Taken after the push_back, so the size less one is the new group's own position: the fifth
  // group listed gets 4.
  group->GroupID = static_cast<int>(names.commander->MicrofGroups.size()) - 1;
  group->ParentBody = names.body;
  group->ParentWall = wall;
  return group;
}

// One calculation point of the layout, standing shift metres in front of the facade.
void AddFacadePoint(const TFacadeNames& names, TWall* wall, const TMicrofsGroup& group,
                    const std::string& name, const TXYZ& at, const TXYZ& normal, double shift,
                    double gapWidth, double gapHeight) {
  auto mic = std::make_unique<TMicrofObj>(names.world);
  // Copies the number, so the group must already be listed and numbered.
  mic->GroupID = group.GroupID;
  mic->Name = name;
  mic->Coord = at;
  mic->ParentNormal = normal;
  mic->ParentBody = names.body;
  mic->ParentWall = wall;
  // With this set, SetRoom returns early and leaves ParentBody as assigned above.
  mic->KeepParentBody = true;
  mic->ParentDeltaShift = shift;
  mic->Sbar = gapWidth * gapHeight;
  mic->GapWidth = gapWidth;
  mic->GapHeight = gapHeight;
  mic->useBarier = true;
  // Ownership passes to the commander here and mic is empty afterwards, so the link to the
  // building uses the returned pointer, and only when it is not null.
  TMicrofObj* added = names.commander->AddMicrofToList(std::move(mic));
  if (added != nullptr) ListAddUnique(names.body->LinkedMicrofs, added);
}

// Called once after the loops, so the mirrors are rebuilt for the whole layout and not for each
// point.
void FinishFacadeLayout(TWorld& world) {
  world.ReBuildMirrors();
  world.Saved = false;
}

}  // namespace

// One row of points puts its floor group straight under the root and returns the root; otherwise a
// facade group holds the floors. Three floors of four windows give four groups and twelve points.
// Every call makes new groups.
TMicrofsGroup* TMicrofsGrid::MakeMicrofs() {
  TFacadeNames names;
  if (!ReadFacadeNames(fWall, names)) return nullptr;
  TMicrofsGroup* root = names.commander->RootMicrofsGroup();
  if (root == nullptr) return nullptr;
  const bool oneFloor = Points.size() == 1;
  TMicrofsGroup* parent = oneFloor ? root : NewFacadeGroup(*root, names, fWall, names.facade);
  for (std::size_t i = 0; i < Points.size(); ++i) {
    const std::string floorNo = std::to_string(i + 1);
    const std::string floorName = oneFloor ? names.facade + ", этаж №1" : "Этаж №" + floorNo;
    const TMicrofsGroup* floor = NewFacadeGroup(*parent, names, fWall, floorName);
    for (std::size_t j = 0; j < Points[i].size(); ++j) {
      // Floor, then window, both from 1: floor 2, window 5 with code "-12_3" gives "РТО-12_3_2_5".
      const std::string name = "РТО" + names.code + "_" + floorNo + "_" + std::to_string(j + 1);
      AddFacadePoint(names, fWall, *floor, name, Points[i][j], fNormal, fMicShift, fGapWidth, fGapHeight);
    }
  }
  FinishFacadeLayout(*names.world);
  return parent;
}

TMicrofsGroup* TMicrofsLine::MakeMicrofs() {
  TFacadeNames names;
  if (!ReadFacadeNames(fWall, names)) return nullptr;
  TMicrofsGroup* root = names.commander->RootMicrofsGroup();
  if (root == nullptr) return nullptr;
  TMicrofsGroup* facade = nullptr;
  for (TMicrofsGroup* group : names.commander->MicrofGroups) {
    // Floor and line groups carry the same ParentWall, so the parent test keeps nested ones out. A
    // one-floor grid's group lies directly under the root and can match too.
    if (group != nullptr && group->ParentWall == fWall && group->ParentGroup == root) {
      facade = group;
      break;
    }
  }
  if (facade == nullptr) facade = NewFacadeGroup(*root, names, fWall, names.facade);
  // Counted before the new group joins the children, floor groups included: a facade group holding
  // three floors names its first line №4.
  const std::string lineNo = std::to_string(facade->ChildGroups.size() + 1);
  const TMicrofsGroup* line = NewFacadeGroup(*facade, names, fWall, "Линия №" + lineNo);
  for (std::size_t i = 0; i < Points.size(); ++i) {
    // Here the last number is the floor, as a line has one point per floor.
    const std::string name = "РТО" + names.code + "_" + lineNo + "_" + std::to_string(i + 1);
    AddFacadePoint(names, fWall, *line, name, Points[i], fNormal, fMicShift, fGapWidth, fGapHeight);
  }
  MicsCreated = true;
  FinishFacadeLayout(*names.world);
  return facade;
}
