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

// What «Отчёт по всем расчётным точкам» needs: it reports the selected source at every point,
// and is offered only while a source is selected.
inline constexpr const char* kAllMicrofsReportNeed =
    "Выделите источник шума: отчёт показывает его вклад в каждой расчётной точке.";

// The message after calculation points were made from the facade window grid.
std::string GridPointsMessage(const std::string& groupName, int floorCount);

void RegisterNoiseCalculationCommands(TCommandCatalogue& catalogue);
