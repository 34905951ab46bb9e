#pragma once
// The air-dispersion and EMI calculations of a field, and their installation as the runs the
// world's field commands call (world/FactorFieldServices.h).

class TDelone;
class TWorld;
struct TFieldRunOutcome;

// The air-dispersion (kind 1) and EMI (kind 2) calculations of a field through a temporary point
// of the world's manager, taken out again in every case: every node with RecalcAll, else the
// uncalculated ones. Like the noise runs they ask nothing when they end; a failure is told and
// ends the run (Failed).
TFieldRunOutcome CalcDeloneOND(TWorld& world, TDelone* dl, bool RecalcAll);
TFieldRunOutcome CalcDeloneEmi(TWorld& world, TDelone* dl, bool RecalcAll);
// Resume an interrupted air-dispersion or EMI calculation (asking whether to, as the nodes left
// tell) or start it again; the active field is recoloured and redrawn after a finished run,
// which is offered for saving.
TFieldRunOutcome RecalcDeloneOND(TWorld& world, TDelone* dl);
TFieldRunOutcome RecalcDeloneEmi(TWorld& world, TDelone* dl);

// The runs above as the ones the world's field commands call; once at the program's start (and by
// the tests' environment).
void InstallFactorFieldServices();
