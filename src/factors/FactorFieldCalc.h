#pragma once
// The air-dispersion and EMI calculations of a field (started by the commands through
// noise/calculation/FieldRuns.h), and the factors' managers installed as what a new world calls
// (world/FactorFieldServices.h).

class TDelone;
class TWorld;
struct TFieldRunOutcome;
class IFieldRunFeedback;

// The air-dispersion (kind 1) and EMI (kind 2) calculations of a field through a temporary point
// of the world's manager, taken out again in every case: every node with RecalcAll, else the
// uncalculated ones. Like the noise runs they ask nothing when they end; they tell and save
// through the command's feedback, and a failure is told and ends the run (Failed).
TFieldRunOutcome CalcDeloneOND(TWorld& world, TDelone* dl, bool RecalcAll, IFieldRunFeedback& feedback);
TFieldRunOutcome CalcDeloneEmi(TWorld& world, TDelone* dl, bool RecalcAll, IFieldRunFeedback& feedback);
// Resume an interrupted air-dispersion or EMI calculation (asking whether to, as the nodes left
// tell) or start it again; the active field is recoloured and redrawn after a finished run,
// which is offered for saving.
TFieldRunOutcome RecalcDeloneOND(TWorld& world, TDelone* dl, IFieldRunFeedback& feedback);
TFieldRunOutcome RecalcDeloneEmi(TWorld& world, TDelone* dl, IFieldRunFeedback& feedback);

// The managers of a new world: an air-dispersion manager, an EMI manager and an insolation
// manager, the last two bound to the world.
void MakeFactorManagers(TWorld& world);

// MakeFactorManagers as what the world calls; once at the program's start (and
// by the tests' environment) before any world is made.
void InstallFactorFieldServices();
