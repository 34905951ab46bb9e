#pragma once
// The commands that open drawing sheets: the plan of the whole world, the facade of a point
// group, the daylight sketches of a window, the sheet of a calculated field and the insolation
// sketch of a sun-path diagram. Each opens its own editor window, a view of the world, freed when
// closed.

class TCommandCatalogue;

void RegisterSheetCommands(TCommandCatalogue& catalogue);
