// The insolation diagrams following the windows, rooms and bodies that move.

#include "world/Architect.h"
#include "world/WindowDiagramms.h"
#include "world/bodies/Gap.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomWall.h"
#include "world/selection/WorldSelection.h"

namespace {

// The diagrams of the windows that pass the test, last first.
template <typename Test, typename Action>
void ForDiagrammsOfWindows(IWindowDiagramms* diagramms, Test belongs, Action action) {
  if (diagramms == nullptr) return;
  // Counting down keeps the indexes still to be visited valid even if the action takes the current
  // diagram out of the list.
  for (int i = diagramms->DiagrammsCount() - 1; i >= 0; --i) {
    TWorldBasis* diagram = diagramms->GetDiagramm(i);
    // The cast gives null both for a diagram without a window and for one whose window is not a
    // TGap, so either is passed over before the test runs.
    const auto* gap = dynamic_cast<const TGap*>(diagramms->WindowOf(*diagram));
    if (gap != nullptr && belongs(*gap)) action(*diagram);
  }
}

// A gap with no room wall is in no room, so it fails even when room is null.
bool InRoom(const TGap& gap, const TRoom* room) {
  return gap.RoomWall != nullptr && gap.RoomWall->ParentRoom == room;
}

}  // namespace

// The gap is matched by address, so a null gap moves nothing. The action can use diagramms
// unchecked because the walk returns before calling it when the world has no diagrams.
void ShiftDiagrammsOfGap(const TWorld& world, const TGap* gap, const TXYZ& delta) {
  IWindowDiagramms* diagramms = world.WindowDiagramms();
  ForDiagrammsOfWindows(
      diagramms, [gap](const TGap& g) { return &g == gap; },
      [&](TWorldBasis& d) { diagramms->FollowWindow(d, delta); });
}

void ShiftDiagrammsOfRoom(const TWorld& world, const TRoom* room, const TXYZ& shift) {
  IWindowDiagramms* diagramms = world.WindowDiagramms();
  ForDiagrammsOfWindows(
      diagramms, [room](const TGap& g) { return InRoom(g, room); },
      [&](TWorldBasis& d) { diagramms->FollowWindow(d, shift); });
}

void RecastDiagrammsOfRoom(const TWorld& world, const TRoom* room) {
  IWindowDiagramms* diagramms = world.WindowDiagramms();
  ForDiagrammsOfWindows(
      diagramms, [room](const TGap& g) { return InRoom(g, room); },
      [&](TWorldBasis& d) { diagramms->RecastDiagramm(d); });
}

void RecastDiagramms(const TWorld& world) {
  if (IWindowDiagramms* diagramms = world.WindowDiagramms()) diagramms->RecastDiagramms();
}

// False when the world has no diagrams or nothing is selected; otherwise the answer is that of
// ShiftDiagrammByKeys.
bool ShiftSelectedDiagramm(TWorld& world, std::uint8_t dir, double s, const TXYZ& shift) {
  IWindowDiagramms* diagramms = world.WindowDiagramms();
  if (diagramms == nullptr || world.LastSelected == nullptr) return false;
  return diagramms->ShiftDiagrammByKeys(*world.LastSelected, dir, s, shift);
}
