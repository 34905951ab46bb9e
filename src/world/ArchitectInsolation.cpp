// The insolation diagrams following the windows, rooms and bodies that move.

#include "factors/InsolationLib.h"
#include "world/Architect.h"
#include "world/bodies/Gap.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomWall.h"
#include "world/selection/WorldSelection.h"

namespace {

// The diagrams of the windows that pass the test, last first.
template <typename Test, typename Action>
void ForDiagrammsOfWindows(const TInsolationManager* manager, Test belongs, Action action) {
  if (manager == nullptr) return;
  for (int i = manager->DiagrammsCount() - 1; i >= 0; --i) {
    TMeanSolarDiagramm* diagram = manager->GetDiagramm(i);
    const auto* gap = dynamic_cast<const TGap*>(diagram->GapObj);
    if (gap != nullptr && belongs(*gap)) action(*diagram);
  }
}

bool InRoom(const TGap& gap, const TRoom* room) {
  return gap.RoomWall != nullptr && gap.RoomWall->ParentRoom == room;
}

}  // namespace

void TWorld::ShiftDiagrammsOfGap(const TGap* gap, const TXYZ& delta) {
  ForDiagrammsOfWindows(
      SolarManager.get(), [gap](const TGap& g) { return &g == gap; },
      [&delta](TMeanSolarDiagramm& d) { d.ShiftSolarPoint(delta); });
}

void TWorld::ShiftDiagrammsOfRoom(const TRoom* room, const TXYZ& shift) {
  ForDiagrammsOfWindows(
      SolarManager.get(), [room](const TGap& g) { return InRoom(g, room); },
      [&shift](TMeanSolarDiagramm& d) { d.ShiftSolarPoint(shift); });
}

void TWorld::RecastDiagrammsOfRoom(const TRoom* room) {
  ForDiagrammsOfWindows(
      SolarManager.get(), [room](const TGap& g) { return InRoom(g, room); },
      [](TMeanSolarDiagramm& d) { d.DoRayCast(); });
}

void TWorld::RecastDiagramms() {
  if (SolarManager != nullptr) SolarManager->DoRayCast();
}

// The keyboard directions: 0 down, 1 up, 2 south, 4 west, 6 east, 8 north. A window's point
// slides up and down, along the wall (west and east) and across it (south and north).
bool ShiftSelectedDiagramm(TWorld& world, std::uint8_t dir, double s, const TXYZ& shift) {
  auto* selected = dynamic_cast<TMeanSolarDiagramm*>(world.LastSelected);
  if (selected == nullptr) return false;
  TMeanSolarDiagramm& diagram = *selected;
  if (diagram.GapObj == nullptr) {
    diagram.ShiftSolarPoint(shift);
    return true;
  }
  switch (dir) {
    case 0:
      diagram.SlideSolarPointVertical(-s);
      break;
    case 1:
      diagram.SlideSolarPointVertical(s);
      break;
    case 2:
      diagram.SlideSolarPointHorizontal(-s, false);
      break;
    case 4:
      diagram.SlideSolarPointHorizontal(-s, true);
      break;
    case 6:
      diagram.SlideSolarPointHorizontal(s, true);
      break;
    case 8:
      diagram.SlideSolarPointHorizontal(s, false);
      break;
    default:
      break;
  }
  return true;
}
