#pragma once
// What the calculation-date dialog does, without the window: the days of its fixed choices and
// of a month and day, the choice and the date that show a bound day, and the binding of one
// insolation diagram or of the manager (all diagrams), whose day it sets and recasts.

#include <array>
#include <string>

class TMeanSolarDiagramm;
class TInsolationManager;

namespace insolationdate {

// The choices of the dialog: four fixed days, then a month and day of its own.
inline constexpr int kChoiceCount = 5;
inline constexpr int kArbitraryChoice = 4;
inline constexpr std::array<const char*, kChoiceCount> kChoiceCaptions = {
    "22 февраля", "22 марта", "22 апреля", "22 июня", "произвольная дата"};
inline constexpr std::array<int, kArbitraryChoice> kChoiceDays = {52, 80, 111, 172};
// The choice selected before a day is shown: 22 April.
inline constexpr int kFirstChoice = 2;
inline constexpr std::array<const char*, 12> kMonthNames = {"январь", "февраль", "март",     "апрель",
                                                           "май",    "июнь",    "июль",     "август",
                                                           "сентябрь", "октябрь", "ноябрь", "декабрь"};

// The days of a month 1..12 of a year of 365 days (February has 28); 0 for any other number.
int DaysInMonth(int month);

// A state of the dialog: the choice, and the month (1..12) and day of the month of its own date.
struct TDateChoice {
  int Choice = kFirstChoice;
  int Month = 1;
  int Day = 1;
};
// The zero-based day of 2015 the choice stands for.
int DayOfChoice(const TDateChoice& choice);
// The choice that shows a calculation day: its fixed choice or the arbitrary one, and its date.
TDateChoice ChoiceOfDay(int day);

// What the dialog tells when it is given no diagram, or no manager, to set the day of.
inline constexpr const char* kNoDiagramBound = "Диаграмма не присвоена!";
inline constexpr const char* kNoDiagramsBound = "Диаграммы не присвоены!";

// The diagram or the manager whose day the dialog sets; one of them, or none.
class TDateBinding {
 public:
  // Binds the diagram (the manager becomes none). Without one: false (the dialog tells
  // kNoDiagramBound and closes).
  bool SetCurDiagramm(TMeanSolarDiagramm* diag);
  // Binds the manager (the diagram becomes none). Without one: false (kNoDiagramsBound).
  bool SetCurManager(TInsolationManager* manager);
  TMeanSolarDiagramm* CurDiagramm() const { return diagramm_; }
  TInsolationManager* CurManager() const { return manager_; }
  // The day of what is bound (0 with nothing bound).
  int BoundDay() const;
  // The day set on the bound diagram, or on the manager for all its diagrams, and recast; why
  // the cast cast nothing, if it did not (the dialog tells).
  std::string Apply(int day);

 private:
  TMeanSolarDiagramm* diagramm_ = nullptr;
  TInsolationManager* manager_ = nullptr;
};

}  // namespace insolationdate
