#pragma once
// The parameter grid of a risk model as the risk windows show it: one line a parameter, its name
// fixed on the tooltip colour, its value the person edits.

class QTableWidget;
class TCustomRisk;

// Replaces the lines of the two-column grid with the model's parameters.
void ShowRiskProperties(QTableWidget& grid, const TCustomRisk& model);
