#pragma once
// Calculating a world's fields node by node: the first calculation of a noise field and the
// recalculation that resumes an interrupted run or starts it again (the node loop is
// FieldNodeLoop.h), the calculation and recalculation of a field by its kind, and how a run's
// end is offered for saving by the command that started it. A run tells, asks and saves through
// the feedback of the command that started it (FieldRunFeedback.h).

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

// The noise calculation of a field (kinds 0 and 3): every node with RecalcAll, else the
// uncalculated ones. A calculation asks nothing when it ends: its outcome tells the command that
// started it whether to offer saving (only a whole run with RecalcAll does). A failure of the run
// is told and ends it (Failed).
TFieldRunOutcome CalcDeloneSounds(TWorld& world, TDelone* dl, bool RecalcAll, IFieldRunFeedback& feedback);
// Resumes an interrupted noise calculation (asking whether to, as the nodes left tell) or starts
// it again, with the field's own parameters; the active field is recoloured and redrawn after and
// offered for saving to its own file.
TFieldRunOutcome RecalcDeloneSounds(TWorld& world, TDelone* dl, IFieldRunFeedback& feedback);
