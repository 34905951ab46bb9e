/*
 * Looks up the ray record of the window picked in the world's selection, then opens a table of ray
 * sections and a drawings window on that same record. The lookup comes before either window is
 * made, so an unsuitable selection creates nothing and the caller gets two nulls.
 */
#include "daylight/ui/GapRayWindows.h"

#include "daylight/DaylightResults.h"
#include "daylight/ui/Plot.h"
#include "daylight/ui/SecResults.h"
#include "views/kit/SceneShell.h"
#include "world/Architect.h"
#include "world/bodies/Gap.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomWall.h"

namespace {

const TGapRays* SelectedRay(const TWorld& world) {
  TRoom* room = nullptr;
  TGap* gap = nullptr;
  // The loop runs to the end of the selection, so with several rooms or gaps selected the last of
  // each kind counts.
  for (TWorldBasis* obj : world.Selection) {
    if (auto* r = dynamic_cast<TRoom*>(obj)) room = r;
    if (auto* g = dynamic_cast<TGap*>(obj)) gap = g;
  }
  if (room == nullptr || gap == nullptr || gap->RoomWall == nullptr || gap->RoomWall->ParentRoom != room) return nullptr;
  for (const TGapRays& rays : HorizCuts(*room))
    if (rays.Gap == gap) return &rays;
  return nullptr;
}

}  // namespace

TGapRayWindows ShowGapRay(TWorld* world, QWidget* owner) {
  if (world == nullptr) return {};
  const TGapRays* rays = SelectedRay(*world);
  if (rays == nullptr) return {};
  TGapRayWindows windows;
  windows.Sections = new TSecResultsForm(world, owner);
  windows.Sections->FillGapRay(*rays);
  windows.Sections->show();
  windows.Drawings = new TPlotsForm(owner);
  windows.Drawings->JoinWorld(world);
  windows.Drawings->show();
  windows.Drawings->Prepare(*rays);
  if (ISceneShell* shell = SceneShell()) shell->FillWndComboBox();
  return windows;
}
