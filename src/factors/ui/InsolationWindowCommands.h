#pragma once
// The insolation commands: the placement of an insolation point on the site, the insolation point
// of a window and the view out of it, the recast and the protocol of the selected point, the
// calculation-date dialog (kept for the run), the site's sun-path diagram and its tick table, and
// the tool tab «Инсоляция и КЕО».

class TCommandCatalogue;

// The tick table of the site's sun-path diagram in a spreadsheet (a tool button's command).
inline constexpr const char* kSunPathReportButton = "SolarDiagrammToExcel";
// The calculation-date dialog, run by a property sheet's button.
inline constexpr const char* kInsolationDateCommand = "OpenInsolationDateDlg";
inline constexpr const char* kInsolationDateDialog = "InsolationDateDlg";
inline constexpr const char* kNoSunPathDiagram =
    "Солнечная диаграмма участка не построена: постройте её кнопкой «Солнечная диаграмма участка».";

void RegisterInsolationWindowCommands(TCommandCatalogue& catalogue);
