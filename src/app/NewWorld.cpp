/*
 * Builds a new project's world from plan bounds or a box, and gives the same settings, grid and
 * relief to a world built elsewhere. Both paths set the parameters and recalculate the limits
 * first, because the grid and relief take their corners from the resulting bound box.
 */
#include "app/NewWorld.h"

#include <algorithm>
#include <utility>

#include "world/Architect.h"
#include "world/CoordNet.h"
#include "world/bodies/Body.h"

namespace {

void ApplyNewWorldParams(TWorld& world, int colorShemeIdx) {
  world.Params.KEOParams.AdmGroupNo = 3;
  world.Params.ColorShemeIDX = colorShemeIdx;
  world.CalcLimits();
}

void SetNetOptions(TWorld& world, const TXYZ& netMin, const TXYZ& netLen) {
  TNetOptions& net = world.NetOptions;
  net.ShowNet = true;
  net.Step = {20, 20, 0};
  net.SubStep = {10, 10, 0};
  net.ShowDigits = false;
  net.ShowSubNet = false;
  net.NetMin = netMin;
  net.NetLen = netLen;
  net.Color = kNewWorldNetColor;
}

}  // namespace

// The number follows the count of open worlds, not the names in use: with two open it is 3, and
// after one closes it is 2 again.
std::string NewProjectName(int openWorlds) {
  return "Проект " + std::to_string(openWorlds + 1);
}

// Swaps in place, so X bounds of 100 and 0 become 0 and 100; the caller's bounds stay reordered
// even when the result is false.
bool OrderPlanBounds(TPlanBounds& bounds) {
  if (bounds.Xmin > bounds.Xmax) std::swap(bounds.Xmin, bounds.Xmax);
  if (bounds.Ymin > bounds.Ymax) std::swap(bounds.Ymin, bounds.Ymax);
  return bounds.Xmin < bounds.Xmax && bounds.Ymin < bounds.Ymax;
}

std::unique_ptr<TWorld> MakeNewProject(const std::string& name, const TPlanBounds& bounds, int colorShemeIdx) {
  return MakeNewProject(name, {TXYZ{bounds.Xmin, bounds.Ymin, 0}, TXYZ{bounds.Xmax, bounds.Ymax, 0}}, colorShemeIdx);
}

std::unique_ptr<TWorld> MakeNewProject(const std::string& name, const std::array<TXYZ, 2>& box, int colorShemeIdx) {
  auto world = std::make_unique<TWorld>();
  // Its relief copies the current default records: this world's own (they refer to its literature).
  world->MakeDefaultsCurrent();
  world->Saved = false;
  world->Name = name;
  world->BoundBox = box;
  ApplyNewWorldParams(*world, colorShemeIdx);
  // The limits may have widened the plan to a square: the grid and the relief cover that.
  const TXYZ netMin{world->BoundBox[0].x, world->BoundBox[0].y, 0};
  const TXYZ netFar{world->BoundBox[1].x, world->BoundBox[1].y, 0};
  // The grid's far corner, as new projects have always stored it.
  SetNetOptions(*world, netMin, netFar);
  world->AddCoordNet(world->NetOptions.NetMin, 0);
  world->MakeInitialBodiesGroups();
  world->AddSimpleRelief(netMin, netFar);
  world->Params.CheckTopology = true;
  // Set again after the building steps, so the project leaves here unsaved and QueryCloseWorld
  // asks before closing it.
  world->Saved = false;
  return world;
}

void ApplyShownWorldDefaults(TWorld& world, int colorShemeIdx) {
  ApplyNewWorldParams(world, colorShemeIdx);
  const TXYZ low{world.BoundBox[0].x, world.BoundBox[0].y, 0};
  const TXYZ high{world.BoundBox[1].x, world.BoundBox[1].y, 0};
  // Extents, not a corner: X from 20 to 120 gives a length of 100.
  SetNetOptions(world, low, TXYZ{high.x - low.x, high.y - low.y, 0});
  TBody* relief = world.AddSimpleRelief(world.BoundBox[0], world.BoundBox[1]);
  auto& bodies = world.WBodyes;
  const auto it = std::find_if(bodies.begin(), bodies.end(), [&](const auto& b) { return b.get() == relief; });
  // Rotating moves only the relief and keeps the others in order: A, B, relief becomes relief, A,
  // B.
  if (it != bodies.end()) std::rotate(bodies.begin(), it, it + 1);
  world.Params.CheckTopology = true;
}
