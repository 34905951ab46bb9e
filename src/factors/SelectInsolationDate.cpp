// The calculation-date dialog's choices, dates and binding.

#include "factors/SelectInsolationDate.h"

#include "daylight/SolarPosition.h"
#include "factors/InsolationLib.h"

namespace insolationdate {

namespace {

// February is fixed at 28 days, which fits the year 2015 that the day numbers count in.
constexpr std::array<int, 12> kMonthDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

}  // namespace

// The range check comes before the table is indexed, so month 0 or 13 gives 0 instead of a read
// outside the array.
int DaysInMonth(int month) {
  if (month < 1 || month > 12) return 0;
  return kMonthDays[static_cast<std::size_t>(month - 1)];
}

// A choice outside 0..3, negative ones included, falls through to the month and day.
int DayOfChoice(const TDateChoice& choice) {
  if (choice.Choice >= 0 && choice.Choice < kArbitraryChoice) return kChoiceDays[static_cast<std::size_t>(choice.Choice)];
  // The days from 31 December 2014 to the date of 2015, less one: the zero-based day.
  int day = 0;
  // Adds up the full months before the chosen one. For 22 March this is 31 + 28 = 59, and 59 + 22
  // - 1 gives 80, the same day as fixed choice 1.
  for (int m = 1; m < choice.Month; ++m) day += DaysInMonth(m);
  return day + choice.Day - 1;
}

TDateChoice ChoiceOfDay(int day) {
  TDateChoice choice;
  choice.Choice = kArbitraryChoice;
  // The arbitrary choice stands unless a fixed day matches exactly: 111 gives choice 2, 112 stays
  // arbitrary.
  for (int i = 0; i < kArbitraryChoice; ++i) {
    if (kChoiceDays[static_cast<std::size_t>(i)] == day) choice.Choice = i;
  }
  const TCalendarDate date = DateOfDateTime(InsolationDayDate(day));
  choice.Month = date.Month;
  choice.Day = date.Day;
  return choice;
}

// A null argument leaves the earlier binding untouched. The pointer is only borrowed; nothing here
// deletes it.
bool TDateBinding::SetCurDiagramm(TMeanSolarDiagramm* diag) {
  if (diag == nullptr) return false;
  diagramm_ = diag;
  manager_ = nullptr;
  return true;
}

// Clearing the diagram matters because BoundDay and Apply look at the diagram first and would
// otherwise pass over the manager.
bool TDateBinding::SetCurManager(TInsolationManager* manager) {
  if (manager == nullptr) return false;
  manager_ = manager;
  diagramm_ = nullptr;
  return true;
}

int TDateBinding::BoundDay() const {
  if (diagramm_ != nullptr) return diagramm_->DiagDay();
  if (manager_ != nullptr) return manager_->DiagDay();
  return 0;
}

// The day is set before the cast, so the cast runs with the new day. With nothing bound the result
// is the same empty text as for a cast without complaint.
std::string TDateBinding::Apply(int day) {
  if (diagramm_ != nullptr) {
    diagramm_->SetDiagDay(day);
    return diagramm_->DoRayCast();
  }
  if (manager_ != nullptr) {
    manager_->SetDiagDay(day);
    return manager_->DoRayCast();
  }
  return {};
}

}  // namespace insolationdate
