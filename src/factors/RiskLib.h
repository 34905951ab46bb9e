#pragma once
// Health-risk models: twelve small objects that turn the day-evening-night, day and night levels
// (dBA) at a place into a risk indicator (annoyance, circulatory disease, night annoyance, sleep
// disturbance by aircraft, railway and road noise, sleep motility, myocardial infarction) or a
// risk that grows step by step over an exposure period (hearing, cardiovascular and nervous
// systems, and their combination).
//
// Each model lists its own inputs in a property table (name, value as text, write from text
// through the model's rule), which the windows read and write by name. In interactive mode a
// refused value is told in a message and the input keeps its value; in silent mode a value
// outside the silent rule is dropped without a word.

#include <array>
#include <memory>
#include <string>
#include <vector>

// The step unit of the recursive models; written and read by its Russian name.
enum class TRecursePeriod { Hour, Day, Week, Month, Year };
// "час", "день", "неделя", "месяц", "год".
const char* RecursePeriodName(TRecursePeriod period);
// The fraction of a year per step: 0.000114, 0.00274, 0.019231, 0.083333, 1.
double RecursePeriodCoefficient(TRecursePeriod period);

class TCustomRisk;

// One input of a model as the windows see it.
struct TRiskProperty {
  std::string Name;
  // The value in the program's number form ("." separator), or the unit's name.
  std::string Value;
};

class TCustomRisk {
 public:
  explicit TCustomRisk(bool silent) : SlientMode(silent) {}
  virtual ~TCustomRisk() = default;
  TCustomRisk(const TCustomRisk&) = delete;
  TCustomRisk& operator=(const TCustomRisk&) = delete;

  std::string ModelName;
  std::string ModelFormula;
  std::string ModelAlias;
  bool SlientMode = false;

  // The model's value for its current inputs; -1 when the arithmetic fails. Never raises.
  virtual double Risk() = 0;
  // The inputs the model declares itself, in order, with their values.
  std::vector<TRiskProperty> Properties() const;
  // Writes an input by name from text through the model's rule; a name the model does not have
  // is ignored. A text that is no number (or no unit name) raises EConvertError. Gives the
  // message of a value the rule refused outside silent mode (the value is kept; the window
  // tells), empty otherwise.
  std::string SetPropFromString(const std::string& name, const std::string& text);
  // Whether the model has an input of this name.
  bool HasProperty(const std::string& name) const;
  // The level inputs (Lden, Lday, Lnight) back to the values the constructor gave them, so that
  // a place without a level is not evaluated with the levels of the place before it. The other
  // inputs stay.
  virtual void ResetLevels() = 0;
  // The levels of one place: the level inputs reset, then Lden, Lday and Lnight written as texts
  // into those of them the model has.
  void WriteLevels(double Lden, double Lday, double Lnight);

 protected:
  // The declared inputs: name, value text and writer.
  struct TInput {
    std::string Name;
    std::string (*Get)(const TCustomRisk&);
    void (*Set)(TCustomRisk&, const std::string&);
  };
  virtual std::vector<TInput> Inputs() const = 0;
  // Applies a rule: an interactive refusal keeps its message for SetPropFromString to give; a
  // silent one is dropped. True when the value is to be stored.
  bool Accept(bool interactiveRefused, const char* message, bool silentStored) const;
  // Runs the evaluation; an arithmetic fault (a value that is not finite) gives -1.
  template <typename Evaluate>
  static double Guarded(Evaluate evaluate);
  // The input of a number the model keeps in Field and takes through Set.
  template <typename Model, double Model::*Field, void (Model::*Set)(double)>
  static TInput NumberInput(const char* name);

 private:
  // The message of the refusal of the write in progress.
  mutable std::string refusal_;
};

// ---- Direct models ----

class TRRazdragenie : public TCustomRisk {
 public:
  explicit TRRazdragenie(bool silent);
  double Lden() const { return FLden; }
  void SetLden(double value);
  double Risk() override;
  void ResetLevels() override { FLden = 0; }

 protected:
  std::vector<TInput> Inputs() const override;

 private:
  double FLden = 0;
};

class TRKrovoobrashenie : public TCustomRisk {
 public:
  explicit TRKrovoobrashenie(bool silent);
  double Lday() const { return FLday; }
  void SetLday(double value);
  double Risk() override;
  void ResetLevels() override { FLday = 55; }

 protected:
  std::vector<TInput> Inputs() const override;

 private:
  double FLday = 0;
};

class TRNightRazdragenie : public TCustomRisk {
 public:
  explicit TRNightRazdragenie(bool silent);
  double Lden() const { return FLden; }
  void SetLden(double value);
  double Risk() override;
  void ResetLevels() override { FLden = 0; }

 protected:
  std::vector<TInput> Inputs() const override;

 private:
  double FLden = 0;
};

// The three sleep-disturbance models differ in their quadratic in Lnight.
class TRCustomSleep : public TCustomRisk {
 public:
  double Lnight() const { return FLnight; }
  void SetLnight(double value);
  double Risk() override;
  void ResetLevels() override { FLnight = 0; }

 protected:
  TRCustomSleep(bool silent, double c0, double c1, double c2) : TCustomRisk(silent), c0_(c0), c1_(c1), c2_(c2) {}
  std::vector<TInput> Inputs() const override;
  double FLnight = 0;

 private:
  double c0_, c1_, c2_;
};

class TRAviaSleep : public TRCustomSleep {
 public:
  explicit TRAviaSleep(bool silent);
};
class TRRailSleep : public TRCustomSleep {
 public:
  explicit TRRailSleep(bool silent);
};
class TRAutoSleep : public TRCustomSleep {
 public:
  explicit TRAutoSleep(bool silent);
};

class TRBadSleep : public TCustomRisk {
 public:
  explicit TRBadSleep(bool silent);
  double Lnight() const { return FLnight; }
  double Age() const { return FAge; }
  void SetLnight(double value);
  void SetAge(double value);
  double Risk() override;
  void ResetLevels() override { FLnight = 0; }

 protected:
  std::vector<TInput> Inputs() const override;

 private:
  double FLnight = 0;
  double FAge = 0;
};

class TRMiokard : public TCustomRisk {
 public:
  explicit TRMiokard(bool silent);
  double Lday() const { return FLday; }
  void SetLday(double value);
  double Risk() override;
  void ResetLevels() override { FLday = 0; }

 protected:
  std::vector<TInput> Inputs() const override;

 private:
  double FLday = 0;
};

// ---- Recursive models ----

// The inputs every recursive model has; the combined model has them too (without Ro).
class TRecurseInputs : public TCustomRisk {
 public:
  double Lden() const { return FLden; }
  int Period() const { return FPeriod; }
  double Ckoef() const { return FCkoef; }
  TRecursePeriod PeriodType() const { return FPeriodType; }
  virtual void SetLden(double value);
  virtual void SetPeriod(int value);
  virtual void SetCkoef(double value);
  virtual void SetPeriodType(TRecursePeriod value);
  void ResetLevels() override { FLden = 0; }
  // The risk after 1, 2, ..., count steps of the current unit in one run: element t - 1 equals
  // Risk() with Period t (and -1 from the step whose arithmetic fails on).
  virtual std::vector<double> RiskSteps(int count) const = 0;

 protected:
  using TCustomRisk::TCustomRisk;
  std::vector<TInput> Inputs() const override;
  double FLden = 0;
  int FPeriod = 0;
  double FCkoef = 0;
  TRecursePeriod FPeriodType = TRecursePeriod::Hour;
};

class TRCustomRecurse : public TRecurseInputs {
 public:
  double Ro() const { return FRo; }
  void SetRo(double value);
  double Risk() override;
  std::vector<double> RiskSteps(int count) const override;

 protected:
  TRCustomRecurse(bool silent, double k1, double k2, double l0, double ro);
  std::vector<TInput> Inputs() const override;
  double FRo = 0;

 private:
  // One step of the recursion from r; raises the arithmetic fault when the result is no number.
  double Step(double r) const;
  double k1_, k2_, l0_;
};

class TRRecurseSluh : public TRCustomRecurse {
 public:
  explicit TRRecurseSluh(bool silent);
};
class TRRecurseSS : public TRCustomRecurse {
 public:
  explicit TRRecurseSS(bool silent);
};
class TRRecurseNS : public TRCustomRecurse {
 public:
  explicit TRRecurseNS(bool silent);
};

class TRRecurseSum : public TRecurseInputs {
 public:
  explicit TRRecurseSum(bool silent);
  ~TRRecurseSum() override;
  void SetLden(double value) override;
  void SetPeriod(int value) override;
  void SetCkoef(double value) override;
  void SetPeriodType(TRecursePeriod value) override;
  double Risk() override;
  std::vector<double> RiskSteps(int count) const override;
  void ResetLevels() override;

  std::unique_ptr<TRRecurseSluh> Rsl;
  std::unique_ptr<TRRecurseSS> Rss;
  std::unique_ptr<TRRecurseNS> Rns;

 private:
  // The three parts, in the order the setters hand a value on.
  std::array<TRCustomRecurse*, 3> Parts() const { return {Rsl.get(), Rss.get(), Rns.get()}; }
};

// The twelve models in the order the risk window lists them.
std::vector<std::unique_ptr<TCustomRisk>> MakeRiskModels(bool silent);
// Models 8 to 11 of that list give a fraction that the windows show as a percentage.
bool IsRecurseModel(const TCustomRisk& model);
