#pragma once
// Air dispersion by OND-86: maximum single ground concentrations of substances emitted by stacks.
//
// TPointONDSource is a stack with its physical parameters; its derived quantities (flow, the
// parameters f, vm, v'm, m, n, d and the dangerous wind speed) are recomputed at every read, they
// are cheap. TSourceIngredient is one substance a stack emits, with the method's coefficients
// and the concentration at a point of the plume. TONDCalcPoint sums the concentrations of every
// source of its manager per substance; TONDManager owns the sources and points and keeps the wind
// options every point uses. None of these objects is stored in a project.
//
// Wind speeds below 0.5 m/s count as 0.5 m/s in every coefficient (the method's lowest speed);
// the plume coordinates take the point's height above the stack's base.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/GeometryTypes.h"
#include "core/IniPersist.h"
#include "core/WorldBasis.h"

class TONDManager;
class TPointONDSource;

// The lowest wind speed the method knows, m/s.
inline constexpr double kONDMinWindSpeed = 0.5;

struct TIngredientDef {
  int ID = 0;
  std::string CAS;
  // Two substances are the same substance when their codes are equal.
  std::string Kod;
  std::string Name;
  int DangClass = 0;
  double PDK = 0;
  double defF = 0;
};

// The substances the program offers, in their order.
std::vector<TIngredientDef> BuiltInIngredientDefs();

class TCustomIngredient : public TWorldBasis {
 public:
  TIngredientDef Props;
};

class TSourceIngredient : public TCustomIngredient {
 public:
  // The property table the inspector reads and writes by name.
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& classInfo() const override { return StaticClassInfo(); }
  // A substance of no source: its source's quantities are unknown and every coefficient that
  // needs them gives its fallback.
  TSourceIngredient() = default;
  const char* ClassName() const override { return "TSourceIngredient"; }

  double Fkoef() const { return fFkoef; }
  // Below 1 is ignored.
  void SetFkoef(double value);
  double Stream() const { return fStream; }
  // 0 or less is stored as 0.
  void SetStream(double value);
  TPointONDSource* ONDSource() const { return fONDSource; }
  // Null or the same source is ignored; only the reference changes (the source's list does not).
  void SetONDSource(TPointONDSource* value);
  bool Enabled = true;

  // Maximum ground concentration (mg/m3) and the distance of the maximum (m).
  double Cmax() const;
  double Xmax() const;

  double Koef_r(double u) const;
  double XmaxByU(double u) const;
  double CmaxByU(double u) const;
  double Koef_s1(double x, double xm) const;
  double Koef_s2(double u, double x, double y) const;
  double Koef_sz(double u, double x, double z) const;
  // The ground concentration on the plume axis at distance x.
  double Cx(double u, double x) const;
  // The concentration at x along the plume, y across it and z above the stack's base.
  double Cz(double u, double x, double y, double z) const;

 private:
  friend class TPointONDSource;
  double fFkoef = 1;
  double fStream = 1;
  TPointONDSource* fONDSource = nullptr;
};

class TCustomONDSource : public TWorldBasis {
 public:
  TCustomONDSource();
  ~TCustomONDSource() override;

  std::string Name;
  bool Enabled = true;
  TONDManager* Manager = nullptr;

  int IngredientsCount() const { return static_cast<int>(ingredients_.size()); }
  // The substance, or null for an index out of range.
  TSourceIngredient* Ingredient(int index) const;
  // Takes the substance out of the list and frees it; false for one the source does not hold.
  bool DeleteIngredient(TSourceIngredient* ingredient);
  // Whether one of the substances has that code.
  bool EmitsKod(const std::string& kod) const;

 protected:
  std::vector<std::unique_ptr<TSourceIngredient>> ingredients_;
};

class TPointONDSource : public TCustomONDSource {
 public:
  // The property table the inspector reads and writes by name.
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& classInfo() const override { return StaticClassInfo(); }
  TPointONDSource() = default;
  const char* ClassName() const override { return "TPointONDSource"; }

  // A new substance of this source with F 1 and M 1, appended to its substances; the caller
  // fills its Props.
  TSourceIngredient* AddIngredient();

  // The stack's base in the world.
  TXYZ Position;
  double SourceHeight() const { return fSourceHeight; }
  // Below 2 is stored as 2.
  void SetSourceHeight(double value);
  double Diameter() const { return fDiameter; }
  double StreamSpeed() const { return fStreamSpeed; }
  double DeltaT() const { return fDeltaT; }
  double Source_A() const { return fSource_A; }
  double Source_nju() const { return fSource_nju; }
  // Negative values are ignored.
  void SetDiameter(double value);
  void SetStreamSpeed(double value);
  void SetDeltaT(double value);
  void SetSource_A(double value);
  void SetSource_nju(double value);

  // A source is cold when its temperature difference is below 0.5.
  bool IsCold() const;
  double Source_V1() const;
  double Source_vm() const;
  double Source_v1m() const;
  double Source_f() const;
  double Source_fe() const;
  double Source_m() const;
  double Source_m1() const;
  double Source_n() const;
  double Source_K() const;
  double Source_d() const;
  // The dangerous wind speed.
  double Umax() const;

 private:
  // The hot branches of d and the dangerous speed.
  bool IsHotForDistance() const;
  double fSourceHeight = 2;
  double fDiameter = 1;
  double fStreamSpeed = 1;
  double fDeltaT = 1;
  double fSource_A = 160;
  double fSource_nju = 1;
};

// The concentration one source contributes to a substance at a point.
struct TSrcConcRec {
  TCustomONDSource* Src = nullptr;
  double SrcConc = 0;
};

class TCustomONDCalcPoint : public TWorldBasis {
 public:
  TCustomONDCalcPoint();
  std::string Name;
  // The receiving point; the concentration is computed at its height.
  TXYZ Position;
};

class TONDCalcPoint;

class TCalcPointIngredient : public TCustomIngredient {
 public:
  // The property table the inspector reads and writes by name.
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& classInfo() const override { return StaticClassInfo(); }
  explicit TCalcPointIngredient(TONDCalcPoint* owner) : Owner(owner) { Visible = true; }
  const char* ClassName() const override { return "TCalcPointIngredient"; }

  TONDCalcPoint* Owner;
  // Appends {source, 0} unless the source has an item.
  void AddConcItem(TCustomONDSource* src);
  // Stores the concentration in the source's item; nothing without one.
  void AddConcToItem(TCustomONDSource* src, double conc);
  void DeleteConcItem(TCustomONDSource* src);
  int ConcItemsCount() const { return static_cast<int>(items_.size()); }
  // The item; {null, 0} for an index out of range.
  TSrcConcRec ConcItems(int index) const;
  // The substance's concentration at the point: the sum over its sources.
  double PIConc() const;
  void WalkReferences(TReferenceWalk& walk) override;

 private:
  std::vector<TSrcConcRec> items_;
};

// The wind options of a point and of the manager.
struct TONDWind {
  bool UseWindDirection = false;
  bool UseWindSpeed = false;
  double WindSpeed = 0;
  // Towards where the wind blows; a zero vector gives no direction.
  TXYZ WindDirection;
};

class TONDCalcPoint : public TCustomONDCalcPoint {
 public:
  // The property table the inspector reads and writes by name.
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& classInfo() const override { return StaticClassInfo(); }
  TONDCalcPoint() = default;
  ~TONDCalcPoint() override;
  const char* ClassName() const override { return "TONDCalcPoint"; }

  std::string Name2;
  TONDManager* Manager = nullptr;

  // The setters store only; nothing is recalculated. A negative speed is ignored.
  const TONDWind& Wind() const { return wind_; }
  void SetUseWindDirection(bool value) { wind_.UseWindDirection = value; }
  void SetUseWindSpeed(bool value) { wind_.UseWindSpeed = value; }
  void SetWindSpeed(double value);
  void SetWindDirection(const TXYZ& value) { wind_.WindDirection = value; }

  // Links the source once and gives every substance of it an item at the point substance of
  // its code (created with the substance's Props when there is none).
  void AddSource(TCustomONDSource* src);
  // Unlinks the source, removing its items and the point substances left without any.
  void DeleteSource(TCustomONDSource* src);
  // Drops the source's item of a substance code it no longer emits, and the point substance
  // left without items.
  void UnlinkKod(TCustomONDSource* src, const std::string& kod);
  void Calc();
  void CalcSource(TCustomONDSource* src);

  TCalcPointIngredient* FindIngredientByProps(const TIngredientDef& def) const;
  int FindIngredientIndexByProps(const TIngredientDef& def) const;
  int CPIngredientsCount() const { return static_cast<int>(ingredients_.size()); }
  TCalcPointIngredient* CPIngredients(int index) const;
  int SourcesCount() const { return static_cast<int>(sources_.size()); }
  TCustomONDSource* Sources(int index) const;
  void WalkReferences(TReferenceWalk& walk) override;

 private:
  TONDWind wind_;
  std::vector<std::unique_ptr<TCalcPointIngredient>> ingredients_;
  std::vector<TCustomONDSource*> sources_;
};

// The plume coordinates of a receiving point: x along the wind, y across it, z above the stack's
// base. Upwind, or across the wind beside the stack, nothing arrives (Reached false).
struct TPlumeCoords {
  bool Reached = true;
  double x = 0;
  double y = 0;
  double z = 0;
};
TPlumeCoords PlumeCoords(const TXYZ& source, const TXYZ& point, const TONDWind& wind);

class TONDManager : public TWorldBasis {
 public:
  // The property table the inspector reads and writes by name.
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& classInfo() const override { return StaticClassInfo(); }
  TONDManager();
  ~TONDManager() override;
  TONDManager(const TONDManager&) = delete;
  TONDManager& operator=(const TONDManager&) = delete;
  const char* ClassName() const override { return "TONDManager"; }

  std::vector<TIngredientDef> IngredientDefs;

  // Takes the source over (once), sets its manager and links it to every point; a source held
  // already is linked again (its new substances reach the points). Returns the held source.
  TPointONDSource* AddSource(std::unique_ptr<TPointONDSource> src);
  TPointONDSource* AddSource(TPointONDSource* held);
  // Takes the point over (once), copies the wind options to it and links every source.
  TONDCalcPoint* AddCalcPoint(std::unique_ptr<TONDCalcPoint> cp);
  TONDCalcPoint* AddCalcPoint(TONDCalcPoint* held);
  // Gives a point the manager's wind options and links every source, in the manager's order,
  // without taking it over: a point set up so only reads the sources.
  void SetUpPoint(TONDCalcPoint& cp) const;
  // A stack or a calculation point placed by mouse at a point: named "Источник #" or
  // "Расчётная точка #" followed by the number of the manager's stacks or points before it
  // plus one (the point's Name2 too), and taken over.
  TPointONDSource* PlaceSource(const TXYZ& at);
  TONDCalcPoint* PlaceCalcPoint(const TXYZ& at);
  // The command "Добавить вещество": a new substance of the held source with the definition (F
  // and M at their defaults of 1), linked again so that every point gains it; null for a source
  // the manager does not hold.
  TSourceIngredient* AddIngredientToSource(TPointONDSource* src, const TIngredientDef& def);
  // Deleting a substance of a held stack: freed, and the stack's item of its code taken out of
  // every point unless another substance of the stack has that code (a point substance left
  // without items goes too), so that no point keeps a concentration nothing emits. False for a
  // substance of no held stack.
  bool DeleteIngredient(TSourceIngredient* ingredient);
  // Unlinks the source from every point and frees it; false for one the manager does not hold.
  bool DeleteSource(TCustomONDSource* src);
  // Removes and frees the point; false for one the manager does not hold.
  bool DeleteCalcPoint(TONDCalcPoint* cp);
  void CalcAllPoints();

  int SourcesCount() const { return static_cast<int>(sources_.size()); }
  TPointONDSource* Sources(int index) const;
  int CalcPointsCount() const { return static_cast<int>(calcPoints_.size()); }
  TONDCalcPoint* CalcPoints(int index) const;

  // The setters pass the option to every point and recalculate them all; a negative speed is
  // ignored.
  const TONDWind& Wind() const { return wind_; }
  bool UseWindDirection() const { return wind_.UseWindDirection; }
  bool UseWindSpeed() const { return wind_.UseWindSpeed; }
  double WindSpeed() const { return wind_.WindSpeed; }
  double WindDirectionX() const { return wind_.WindDirection.x; }
  double WindDirectionY() const { return wind_.WindDirection.y; }
  void SetUseWindDirection(bool value);
  void SetUseWindSpeed(bool value);
  void SetWindSpeed(double value);
  void SetWindDirection(const TXYZ& value);
  void SetWindDirectionX(double value);
  void SetWindDirectionY(double value);

 private:
  // Passes one setting to every point, then recalculates them all.
  void PassWind(const std::function<void(TONDCalcPoint&)>& pass);
  TONDWind wind_;
  std::vector<std::unique_ptr<TPointONDSource>> sources_;
  std::vector<std::unique_ptr<TONDCalcPoint>> calcPoints_;
};
