#pragma once
// The air-dispersion, EMI and health-risk commands: their actions, the tool tabs «ОНД-86» and
// «ЭМИ», the risk entry of the menu «Вид», the handlers of the windows they open and the makers of
// those windows, each kept for the run.

class TCommandCatalogue;

// The kept windows' names.
inline constexpr const char* kRiskWindow = "RiskForm";
inline constexpr const char* kOND86TestsWindow = "OND86TestsForm";
inline constexpr const char* kIngredientDialog = "ChangeIngredientDlg";

void RegisterFactorsCommands(TCommandCatalogue& catalogue);
