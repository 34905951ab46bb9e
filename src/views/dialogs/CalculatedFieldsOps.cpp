/*
 * Carries out one operation on the value series of a field, node by node. RunSeriesOperation
 * parses the multipliers, settles which series receives the result, checks the choices, then
 * either deletes a series or passes the scaled values of each node through Evaluate. MarkChanged
 * flags the field and its world once something has been altered.
 */
#include "views/dialogs/CalculatedFieldsOps.h"

#include <optional>
#include <string>

#include "core/Delone.h"
#include "noise/model/SoundValues.h"
#include "platform/NumberFormat.h"
#include "platform/UserInteraction.h"
#include "views/kit/FieldCommands.h"
#include "world/Architect.h"

// The position of a name is its operation number: Evaluate, NeedsSeries2 and the two kOperation
// constants count on this order.
const std::array<const char*, kSeriesOperationCount> kSeriesOperationNames = {
    "Ряд1 - Ряд2",
    "Ряд1 + Ряд2",
    "Ряд1 * Ряд2",
    "Ряд1 / Ряд2",
    "(Ряд1 - Ряд2)/(1 - Ряд2)",
    "Энергетическая сумма (Ряд1,Ряд2)",
    "Скопировать Ряд1 в новый ряд",
    "Скопировать Ряд1 в Ряд2",
    "Удалить Ряд1 (только для вычисляемых рядов)"};

namespace {

void MarkChanged(TDelone& field, TWorld* world) {
  field.NeedResave = true;
  if (world != nullptr) world->Saved = false;
}

bool NeedsSeries2(int operation) { return operation >= 0 && operation <= 5; }

// The value of one node; false for a division by zero.
bool Evaluate(int operation, double a, double b, double mr, double& value) {
  switch (operation) {
    case 0: value = (a - b) * mr; return true;
    case 1: value = (a + b) * mr; return true;
    case 2: value = a * b * mr; return true;
    case 3:
      if (b == 0) return false;
      value = a / b * mr;
      return true;
    case 4:
      // The test sees Ряд 2 after its multiplier: a stored 2 with M2 = 0.5 counts as 1 and is
      // refused. With a = 0.5, b = 0.2 and mr = 1 the result is 0.3 / 0.8 = 0.375.
      if (b == 1) return false;
      value = (a - b) / (1 - b) * mr;
      return true;
    case 5: value = EnergySum(a, b) * mr; return true;
    // The copies take M1, already applied to a, but not MR: a stored 50 with M1 = 2 becomes 100
    // whatever MR is.
    default: value = a; return true;
  }
}

}  // namespace

void RunSeriesOperation(TDelone& field, const TSeriesOperation& op, TWorld* world) {
  double m1 = 1, m2 = 1, mr = 1;
  // All three multipliers are parsed before the field is touched, also for operations that do not
  // use them, so a bad one stops even a deletion.
  try {
    m1 = CheckedStrToFloat(op.M1);
    m2 = CheckedStrToFloat(op.M2);
    mr = CheckedStrToFloat(op.MR);
  } catch (const std::exception& e) {
    platform::ShowMessage(e.what());
    return;
  }
  const int count = static_cast<int>(field.ValuesNames.size());
  const auto valid = [count](int index) { return index >= 0 && index < count; };
  int target = -1;
  if (op.Operation == kOperationCopyToSeries2) {
    target = valid(op.Series2) ? op.Series2 : -1;
  } else if (op.Operation == kOperationDelete) {
    target = valid(op.Series1) ? op.Series1 : -1;
  } else {
    const std::optional<std::string> name = AskSeriesName(field, op.NewName);
    target = name ? field.AddToNamesArray(*name, 0) : -1;
    // Marked at once because the checks below may still return, with the new series already in the
    // field.
    if (target >= 0) MarkChanged(field, world);
  }
  if (target < 0 || !valid(op.Series1) || op.Operation < 0 || op.Operation >= kSeriesOperationCount) return;
  if (NeedsSeries2(op.Operation) && !valid(op.Series2)) return;
  if (op.Operation == kOperationDelete) {
    if (AskSeriesDeletion(field, field.ValuesNames[static_cast<std::size_t>(op.Series1)]))
      MarkChanged(field, world);
    return;
  }
  int divisions = 0;
  for (TNode* node : field.NodesList) {
    const double a = node->Values.at(static_cast<std::size_t>(op.Series1)) * m1;
    // Operations without Ряд 2 may carry the index -1, so its values are not read for them.
    const double b = NeedsSeries2(op.Operation) ? node->Values.at(static_cast<std::size_t>(op.Series2)) * m2 : 0.0;
    double value = 0;
    if (!Evaluate(op.Operation, a, b, mr, value)) {
      ++divisions;
      value = 0;
    }
    node->Values.at(static_cast<std::size_t>(target)) = value;
  }
  MarkChanged(field, world);
  if (divisions > 0)
    platform::ShowMessage("Деление на ноль в узлах поля: " + std::to_string(divisions) +
                          ". В этих узлах записано значение 0.");
}
