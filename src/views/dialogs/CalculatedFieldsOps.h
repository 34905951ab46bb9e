#pragma once
// The operations of the dialog "Вычисляемые ряды" on the value series of a calculated field,
// without the window: a new series from one or two series node by node, a copy into another
// series, or the deletion of a series that is not a standard one.

#include <array>
#include <string>

class TDelone;
class TWorld;

inline constexpr int kSeriesOperationCount = 9;
// The operations by their index in the list.
extern const std::array<const char*, kSeriesOperationCount> kSeriesOperationNames;
inline constexpr int kOperationCopyToSeries2 = 7;
inline constexpr int kOperationDelete = 8;

struct TSeriesOperation {
  std::string NewName = "new";
  // Series indexes; -1 for none chosen.
  int Series1 = -1;
  int Series2 = -1;
  // -1 for none chosen.
  int Operation = -1;
  // The multipliers as typed ("," or "." separator).
  std::string M1 = "1";
  std::string M2 = "1";
  std::string MR = "1";
};

// "Выполнить". A new series is made (asking before a name in use is reused) for every operation
// but the copy into Ряд 2 and the deletion; the operation stops, leaving that series at 0, when
// Ряд 1, the operation or (for operations 0 to 5) Ряд 2 is not chosen. A divisor of 0 (operation 3)
// or a Ряд 2 value of 1 (operation 4) leaves 0 in that node and is told once with the count of
// such nodes. A multiplier that is no number is told and nothing is written. Whenever a series was
// added, changed or deleted the field is marked for re-saving and the world (when given) as
// changed.
void RunSeriesOperation(TDelone& field, const TSeriesOperation& operation, TWorld* world);
