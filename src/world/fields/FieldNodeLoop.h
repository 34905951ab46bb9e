#pragma once
// The node loop of a field calculation: the listed nodes of a field are calculated in batches,
// each batch on oneTBB tasks with a worker of its own per task, and written into the field on the
// UI thread between batches, in node order, with the progress, the stop button, the messages of
// the nodes and the automatic save. The values equal those of a serial loop bit for bit: every
// node is calculated on its own from what the preparation left, whichever task takes it.
//
// A kind of field brings its calculation as a TFieldNodeCalculator; the noise calculation is in
// noise/calculation/NoiseFieldCalculation.cpp.

#include <memory>
#include <string>
#include <vector>

#include "core/GeometryTypes.h"
#include "platform/UserInteraction.h"
#include "world/fields/FieldRunFeedback.h"

class TWorld;
class TDelone;
class TNode;

// One task's calculation of nodes; it only reads the world and writes itself.
class TFieldNodeWorker {
 public:
  virtual ~TFieldNodeWorker() = default;
  // The values of every series at the node's world position (Coord3D); messages get what the
  // calculation told the person. An exception leaves the node uncalculated; the loop counts it
  // and tells it after the run.
  virtual std::vector<double> Calculate(const TNode& node, std::vector<platform::ShownText>& messages) = 0;
};

class TFieldNodeCalculator {
 public:
  virtual ~TFieldNodeCalculator() = default;
  // A worker for one task, made on the UI thread before the tasks start.
  virtual std::unique_ptr<TFieldNodeWorker> MakeWorker() = 0;
};

// Calculates the nodes in list order: the field marked NeedResave, the progress window "Расчёт
// поля" shown, FieldInCalcProcess set; after each batch the nodes written (values, current
// value, range, colour, Calculated) and their messages told, the progress moved, the automatic
// save made when its interval has passed, the stop button read. Afterwards the progress window is
// closed, the isolines rebuilt, and the nodes an error left uncalculated and a failed automatic
// save told (one message each). The feedback shows the progress, reads the stop, lets the window
// events run, tells and saves for the run. Nothing at all for an empty list. FieldInCalcProcess
// is left to the caller.
void RunFieldNodeLoop(TWorld& world, TDelone& dl, const std::vector<TNode*>& nodes,
                      TFieldNodeCalculator& calculator, IFieldRunFeedback& feedback);

// The nodes a run calculates: all of them, or only those not calculated yet.
std::vector<TNode*> NodesToCalculate(const TDelone& dl, bool all);

// The current time in days since 30.12.1899 (the field calculations' default clock).
double SystemClockDays();
