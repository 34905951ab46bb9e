#pragma once
// How a field's run ends and how its end is offered for saving by the command that started it.
// The runs themselves are the calculations' (noise/calculation/NoiseFieldCalculation.h,
// factors/FactorFieldCalc.h, started through noise/calculation/FieldRuns.h); the node loop they
// share is FieldNodeLoop.h. A run tells, asks and saves through the feedback of the command that
// started it (FieldRunFeedback.h).

#include "world/fields/FieldRunFeedback.h"

class TWorld;
class TDelone;

// How a field's calculation ended: it had no node to calculate, it ran to its end (also when
// stopped), or it failed and was told.
enum class TFieldCalcEnd { NotRun, Finished, Failed };

// How a finished run is offered for saving: not at all (a first run over the uncalculated nodes,
// a recalculation of a field that is not the active one), through the main window's save-field
// command (a whole first run, a recalculation of an air-dispersion or EMI field), or by saving
// the field again to its own file (a noise recalculation of the active field).
enum class TFieldRunSave { None, SaveField, ResaveField };

// How a field's run ended and what the command that started it offers after it.
struct TFieldRunOutcome {
  TFieldCalcEnd End = TFieldCalcEnd::NotRun;
  TFieldRunSave Save = TFieldRunSave::None;
  TDelone* Field = nullptr;
};

// The question a command asks after a field's run that finished, before saving the field.
inline constexpr const char* kSaveFieldRunQuestion = "Сохранить расчёт в файл?";
// Asked by the command after the calculation returned: for a finished run that offers a save,
// asks kSaveFieldRunQuestion and, on yes, saves as the outcome says, all through the command's
// feedback. Nothing is asked after a run that failed or did not run.
void OfferToSaveFieldRun(const TFieldRunOutcome& run, IFieldRunFeedback& feedback);
// The outcome of a first run that finished: a whole one (RecalcAll) offers the save-field command.
TFieldRunOutcome FinishedFirstRun(TDelone* dl, bool RecalcAll);
