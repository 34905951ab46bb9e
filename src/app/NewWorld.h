#pragma once
// The defaults a new world gets: the project name of the new-project command, the plan bounds
// it takes from the plan dialog, and the settings, grid, body groups and flat relief of a new
// project or of a world another command built (the GIS import).
//
// Plain C++: the main window shows and joins the world these make.

#include <array>
#include <memory>
#include <string>

#include "core/GeometryTypes.h"

class TWorld;

inline constexpr const char* kBadPlanBounds =
    "Границы плана заданы неверно: размеры плана должны быть больше нуля.";
// The grid colour of a new world (grey).
inline constexpr TColor kNewWorldNetColor = 0x808080;

// "Проект " and the number of open worlds plus one: "Проект 1" while nothing is open.
std::string NewProjectName(int openWorlds);

// The plan rectangle of a new project, metres.
struct TPlanBounds {
  double Xmin = 0;
  double Xmax = 100;
  double Ymin = 0;
  double Ymax = 100;
};
// Puts each pair in order; false when a pair is equal (a plan of no size).
bool OrderPlanBounds(TPlanBounds& bounds);

// A new unsaved project over the plan rectangle at height 0: its name, settings (daylight
// administrative group 3, the colour scheme, topology checks), the grid over the plan and the
// main coordinate grid at its lower corner, the four initial body groups and the flat relief.
std::unique_ptr<TWorld> MakeNewProject(const std::string& name, const TPlanBounds& bounds, int colorShemeIdx);
// The same over a box (minimum corner, maximum corner) whose heights are kept: the bounds of a
// project on a base drawing.
std::unique_ptr<TWorld> MakeNewProject(const std::string& name, const std::array<TXYZ, 2>& box, int colorShemeIdx);

// The defaults of a world another command built, before it is shown: settings, limits, the grid
// over its extent and a flat relief under it, put first among the bodies so that body position
// 0 of the project file is the relief as the readers expect.
void ApplyShownWorldDefaults(TWorld& world, int colorShemeIdx);
