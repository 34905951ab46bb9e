#pragma once
// The noise calculation of a field node by node (kinds kFieldNoise and kFieldNoiseInRoom): the
// first calculation and the recalculation that resumes an interrupted run or starts it again. The
// preparation (composite sources, rooms, sources, the room constants of the rooms holding nodes)
// runs once on the UI thread and calls the room acoustics directly; the nodes are then calculated
// by tasks in the node loop (world/fields/FieldNodeLoop.h), each through a temporary calculation
// point of its own. A run tells, asks and saves through the feedback of the command that started
// it.

#include "noise/calculation/PointCalculation.h"
#include "world/fields/FieldCalc.h"

class TWorld;
class TDelone;

// A run asks the room acoustics and the propagation what a point's calculation asks
// (TPointAnswers): before the nodes, the composite sources and room levels rebuilt, the outdoor
// sound entering the rooms added and the acoustic constant of each room holding nodes; at each
// node, what the point's summation asks for each source. The `answers` are a test's.

// The noise calculation of a field: every node with RecalcAll, else the uncalculated ones. A
// calculation asks nothing when it ends: its outcome tells the command that started it whether
// to offer saving (only a whole run with RecalcAll does). A failure of the run is told and ends
// it (Failed).
TFieldRunOutcome CalcDeloneSounds(TWorld& world, TDelone* dl, bool RecalcAll, IFieldRunFeedback& feedback,
                                  const TPointAnswers& answers = DirectAnswers());
// Resumes an interrupted noise calculation (asking whether to, as the nodes left tell) or starts
// it again, with the field's own parameters; the active field is recoloured and redrawn after and
// offered for saving to its own file.
TFieldRunOutcome RecalcDeloneSounds(TWorld& world, TDelone* dl, IFieldRunFeedback& feedback,
                                    const TPointAnswers& answers = DirectAnswers());
