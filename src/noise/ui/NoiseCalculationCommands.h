#pragma once
// The noise calculation commands registered with the catalogue: the selected point and point
// group recalculated (the group also in a background task), the active field recalculated with
// the question whether to save it, the composite sources of the building interiors and their
// groups, the calculation points made from the facade window grid, and the summaries of the
// sources written to spreadsheets.

#include <string>

class TCommandCatalogue;

// The buttons of the tab «Шум» that no action carries.
inline constexpr const char* kDistancesTableButton = "ToolButton9";
inline constexpr const char* kSoundsReportButton = "ToolButton68";

// The message after calculation points were made from the facade window grid.
std::string GridPointsMessage(const std::string& groupName, int floorCount);

void RegisterNoiseCalculationCommands(TCommandCatalogue& catalogue);
