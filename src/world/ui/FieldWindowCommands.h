#pragma once
// The commands of the active world's active field registered with the catalogue: its
// recalculation by its kind with the question whether to save it, and its windows, each kept for
// the run and shown modally: the calculated series («Вычислить ряд»), after which the object tree
// is filled again, and the isoline editor (a button of the field's property sheet).

class TCommandCatalogue;

// The kept windows' names.
inline constexpr const char* kCalculatedFieldsWindow = "CalculatedFieldsForm";
inline constexpr const char* kIsolineEditorWindow = "IsolineEditor";

void RegisterFieldWindowCommands(TCommandCatalogue& catalogue);
