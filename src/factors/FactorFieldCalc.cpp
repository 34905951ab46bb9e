// Calculating air-dispersion and EMI fields node by node, beside the noise fields of the world:
// a temporary point of the world's manager gives the field its series and is taken out of the
// manager again in every case; the nodes are calculated by tasks, each through a point of its
// own set up like the temporary one, which only reads the manager's stacks or antennas.

#include <deque>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "factors/FactorFieldCalc.h"

#include "core/Delone.h"
#include "factors/EMILib.h"
#include "factors/InsolationLib.h"
#include "factors/ONDLib.h"
#include "platform/UserInteraction.h"
#include "world/Architect.h"
#include "world/FactorFieldServices.h"
#include "world/fields/FieldCalc.h"
#include "world/fields/FieldNodeLoop.h"
#include "world/fields/WorldFields.h"

namespace {

// What failed in the nodes of one task: the nodes stay uncalculated, and the run tells once how
// many there were and why the first one failed.
struct TNodeFailures {
  int count = 0;
  std::string firstReason;
};

// A task's worker that records why a node failed before the loop leaves the node uncalculated.
class TRecordingWorker : public TFieldNodeWorker {
 public:
  explicit TRecordingWorker(TNodeFailures& failures) : failures_(failures) {}
  std::vector<double> Calculate(const TNode& node, std::vector<platform::ShownText>&) final {
    try {
      return Values(node);
    } catch (const std::exception& error) {
      if (failures_.count++ == 0) failures_.firstReason = error.what();
      throw;
    }
  }

 protected:
  virtual std::vector<double> Values(const TNode& node) = 0;

 private:
  TNodeFailures& failures_;
};

// The calculators hand each worker a record of its own (made on the UI thread) and sum them up
// after the run.
class TRecordingCalculator : public TFieldNodeCalculator {
 public:
  void TellFailures(IFieldRunFeedback& feedback) const {
    int count = 0;
    std::string reason;
    for (const TNodeFailures& f : failures_) {
      if (f.count > 0 && count == 0) reason = f.firstReason;
      count += f.count;
    }
    if (count > 0)
      feedback.Tell("Не рассчитано узлов поля: " + std::to_string(count) + ". Причина: " + reason);
  }

 protected:
  TNodeFailures& NewRecord() { return failures_.emplace_back(); }

 private:
  std::deque<TNodeFailures> failures_;
};

// The concentration of every series of the field: series k from substance k of the point.
class TONDFieldCalculator : public TRecordingCalculator {
 public:
  TONDFieldCalculator(const TONDManager& manager, std::size_t series) : manager_(manager), series_(series) {}
  std::unique_ptr<TFieldNodeWorker> MakeWorker() override { return std::make_unique<Worker>(*this, NewRecord()); }

 private:
  // A point of its own set up like the run's temporary point: it only reads the sources.
  class Worker : public TRecordingWorker {
   public:
    Worker(const TONDFieldCalculator& calc, TNodeFailures& failures)
        : TRecordingWorker(failures), series_(calc.series_) {
      calc.manager_.SetUpPoint(point_);
    }

   protected:
    std::vector<double> Values(const TNode& node) override {
      point_.Position = node.Coord3D;
      point_.Calc();
      std::vector<double> values;
      values.reserve(series_);
      for (std::size_t k = 0; k < series_; ++k) {
        const TCalcPointIngredient* substance = point_.CPIngredients(static_cast<int>(k));
        if (substance == nullptr)
          throw std::runtime_error("у расчётной точки нет вещества для серии " + std::to_string(k + 1) + " поля");
        values.push_back(substance->PIConc());
      }
      return values;
    }

   private:
    TONDCalcPoint point_;
    const std::size_t series_;
  };

  const TONDManager& manager_;
  const std::size_t series_;
};

// The flux density (series 0) and field strength (series 1) over the manager's antennas.
class TEmiFieldCalculator : public TRecordingCalculator {
 public:
  explicit TEmiFieldCalculator(TEmiManager& manager) : manager_(manager) {}
  std::unique_ptr<TFieldNodeWorker> MakeWorker() override { return std::make_unique<Worker>(manager_, NewRecord()); }

 private:
  // A point of its own that reads the manager's antennas without being listed there.
  class Worker : public TRecordingWorker {
   public:
    Worker(TEmiManager& manager, TNodeFailures& failures) : TRecordingWorker(failures) { point_.Manager = &manager; }

   protected:
    std::vector<double> Values(const TNode& node) override {
      point_.Position = node.Coord3D;
      double e = 0;
      double ppe = 0;
      point_.MassGetEmiVals(e, ppe);
      return {ppe, e};
    }

   private:
    TEmiCalcPoint point_;
  };

  TEmiManager& manager_;
};

// The run's temporary point of a manager, taken out of it when the run ends, also by an error.
template <typename Manager, typename Point>
class TTemporaryFieldPoint {
 public:
  TTemporaryFieldPoint(Manager& manager, const std::string& name) : manager_(manager) {
    auto point = std::make_unique<Point>();
    point->Name = name;
    point_ = manager_.AddCalcPoint(std::move(point));
  }
  ~TTemporaryFieldPoint() { manager_.DeleteCalcPoint(point_); }
  TTemporaryFieldPoint(const TTemporaryFieldPoint&) = delete;
  TTemporaryFieldPoint& operator=(const TTemporaryFieldPoint&) = delete;
  Point& operator*() const { return *point_; }

 private:
  Manager& manager_;
  Point* point_;
};

const std::vector<std::string>& EmiSeriesNames() {
  static const std::vector<std::string> names{"ППЭ, мкВт/см2", "Е, Вт/м"};
  return names;
}

// One series per substance of the point, named by it, when their numbers differ.
void FitONDSeries(TDelone& dl, const TONDCalcPoint& point) {
  if (static_cast<int>(dl.ValuesNames.size()) == point.CPIngredientsCount()) return;
  std::vector<std::string> names;
  for (int k = 0; k < point.CPIngredientsCount(); ++k) names.push_back(point.CPIngredients(k)->Props.Name);
  dl.InitValuesArray(names, std::vector<double>(names.size(), 0.0), 0);
}

void FitEmiSeries(TDelone& dl) {
  if (dl.ValuesNames.size() == 2) return;
  dl.InitValuesArray(EmiSeriesNames(), std::vector<double>(2, 0.0), 0);
}

// Resume or start again: all nodes uncalculated again when nothing is left or the person does
// not resume. The nodes to calculate.
std::vector<TNode*> ResumeOrRestart(TDelone& dl, IFieldRunFeedback& feedback) {
  const std::vector<TNode*> left = NodesToCalculate(dl, false);
  const bool startAgain = left.empty() || !feedback.Ask("Недосчитано точек: " + std::to_string(left.size()) +
                                                        "!\n\r" + " Досчитать прерванный расчёт?");
  if (!startAgain) return left;
  for (TNode* node : dl.NodesList) node->Calculated = false;
  return NodesToCalculate(dl, false);
}

// Places the nodes; false when the field has none.
bool PrepareFactorField(TDelone& dl) {
  dl.PrepareNodesToWorld();
  dl.CompactLists();
  if (dl.ValuesNames.empty()) dl.MaxVal = dl.MinVal = 0;
  return !dl.NodesList.Empty();
}

void ReportFailedRun(TDelone& dl, IFieldRunFeedback& feedback) {
  dl.FieldInCalcProcess = false;
  feedback.Progress().Close();
  feedback.Tell("Ошибка во время выполнения расчёта! Операция отменена.");
}

// What differs between the air-dispersion and the EMI runs.
struct TONDRun {
  using Manager = TONDManager;
  using Point = TONDCalcPoint;
  static constexpr const char* kPointName = "РТ поля";
  // A first run names one series per substance; a recalculation keeps the names, and a field
  // without any gets the point's.
  static void FitSeries(TDelone& dl, const Point& point, bool recalc) {
    if (!recalc || dl.ValuesNames.empty()) FitONDSeries(dl, point);
  }
  static TONDFieldCalculator MakeCalculator(Manager& manager, const TDelone& dl) {
    return TONDFieldCalculator(manager, dl.ValuesNames.size());
  }
  static void TellBeforeRun(const Manager&, IFieldRunFeedback&) {}
};

struct TEmiRun {
  using Manager = TEmiManager;
  using Point = TEmiCalcPoint;
  static constexpr const char* kPointName = "field point";
  // A first run gives the two names unless the field has exactly two series; a recalculation
  // writes the two series as they stand, and a field with fewer gets the names.
  static void FitSeries(TDelone& dl, const Point&, bool recalc) {
    if (!recalc || dl.ValuesNames.size() < 2) FitEmiSeries(dl);
  }
  static TEmiFieldCalculator MakeCalculator(Manager& manager, const TDelone&) { return TEmiFieldCalculator(manager); }
  // An antenna without its pattern adds nothing to the field: the person is told before the run.
  static void TellBeforeRun(const Manager& manager, IFieldRunFeedback& feedback) {
    const std::string message = AntennasWithoutPatternMessage(manager);
    if (!message.empty()) feedback.Tell(message);
  }
};

// One run over the field through a temporary point of the manager, taken out again in every
// case: a first run over every node (recalcAll) or the uncalculated ones, a recalculation after
// the resume question. NotRun when the field has no nodes, Failed when the run ended on an error
// (told).
template <class Run>
TFieldCalcEnd RunFactorField(TWorld& world, typename Run::Manager& manager, TDelone& dl, bool recalc,
                             bool recalcAll, IFieldRunFeedback& feedback) {
  try {
    if (!PrepareFactorField(dl)) return TFieldCalcEnd::NotRun;
    Run::TellBeforeRun(manager, feedback);
    TTemporaryFieldPoint<typename Run::Manager, typename Run::Point> point(manager, Run::kPointName);
    const std::vector<TNode*> nodes =
        recalc ? ResumeOrRestart(dl, feedback) : NodesToCalculate(dl, recalcAll);
    Run::FitSeries(dl, *point, recalc);
    auto calculator = Run::MakeCalculator(manager, dl);
    RunFieldNodeLoop(world, dl, nodes, calculator, feedback);
    calculator.TellFailures(feedback);
    dl.FieldInCalcProcess = false;
    return TFieldCalcEnd::Finished;
  } catch (...) {
    ReportFailedRun(dl, feedback);
    return TFieldCalcEnd::Failed;
  }
}

// A first run: a finished one has changed the world.
template <class Run>
TFieldRunOutcome CalcFactorField(TWorld& world, typename Run::Manager* manager, TDelone* dl, bool recalcAll,
                                 IFieldRunFeedback& feedback) {
  if (dl == nullptr || manager == nullptr) return {.Field = dl};
  const TFieldCalcEnd end = RunFactorField<Run>(world, *manager, *dl, false, recalcAll, feedback);
  if (end != TFieldCalcEnd::Finished) return {.End = end, .Field = dl};
  world.Saved = false;
  return FinishedFirstRun(dl, recalcAll);
}

// A recalculation: after a finished one the fields are redrawn and the field offered for saving.
template <class Run>
TFieldRunOutcome RecalcFactorField(TWorld& world, typename Run::Manager* manager, TDelone* dl,
                                   IFieldRunFeedback& feedback) {
  if (dl == nullptr || manager == nullptr) return {.Field = dl};
  const TFieldCalcEnd end = RunFactorField<Run>(world, *manager, *dl, true, false, feedback);
  if (end != TFieldCalcEnd::Finished) return {.End = end, .Field = dl};
  RefreshDelone(world);
  return {.End = end, .Save = TFieldRunSave::SaveField, .Field = dl};
}

}  // namespace

TFieldRunOutcome CalcDeloneOND(TWorld& world, TDelone* dl, bool RecalcAll, IFieldRunFeedback& feedback) {
  return CalcFactorField<TONDRun>(world, world.ONDManager.get(), dl, RecalcAll, feedback);
}

TFieldRunOutcome CalcDeloneEmi(TWorld& world, TDelone* dl, bool RecalcAll, IFieldRunFeedback& feedback) {
  return CalcFactorField<TEmiRun>(world, world.EMIManager.get(), dl, RecalcAll, feedback);
}

TFieldRunOutcome RecalcDeloneOND(TWorld& world, TDelone* dl, IFieldRunFeedback& feedback) {
  return RecalcFactorField<TONDRun>(world, world.ONDManager.get(), dl, feedback);
}

TFieldRunOutcome RecalcDeloneEmi(TWorld& world, TDelone* dl, IFieldRunFeedback& feedback) {
  return RecalcFactorField<TEmiRun>(world, world.EMIManager.get(), dl, feedback);
}

void MakeFactorManagers(TWorld& world) {
  world.ONDManager = std::make_unique<TONDManager>();
  world.EMIManager = std::make_unique<TEmiManager>();
  world.EMIManager->Owner = &world;
  world.SolarManager = std::make_unique<TInsolationManager>();
  world.SolarManager->ParentWorldObj = &world;
}

void InstallFactorFieldServices() {
  TFactorFieldServices services;
  services.MakeManagers = MakeFactorManagers;
  SetInstalledFactorFieldServices(services);
}

