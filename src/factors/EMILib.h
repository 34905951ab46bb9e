#pragma once
// The electromagnetic field of antennas: the radiation pattern of an antenna (TAntDiagramm), the
// point antenna (TPointAntenna), the EMI calculation point (TEmiCalcPoint) and the world's manager
// of antennas and points (TEmiManager), which owns them.
//
// An attenuation a (dB) of the pattern stands for the field factor 10^(-a/20). A point sums the
// field of every visible antenna of its manager; a building between antenna and point cuts that
// antenna's field when the manager shields.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/GeometryTypes.h"
#include "core/IniPersist.h"
#include "core/WorldBasis.h"

class TWorld;
class TEmiManager;

// One attenuation value per degree.
inline constexpr std::size_t kAntDiagrammValueCount = 360;
// The permissible power flux density a new antenna shows around it.
inline constexpr double kDefaultAntennaPDU = 10;

struct TAntDiagramm {
  // A cleared pattern.
  TAntDiagramm() { ClearDiagramm(); }

  std::string NAME;
  std::string antFileName;
  double FREQUENCY = 0;
  double TILT = 0;
  // The gain of the pattern file, dB.
  double GAIN = 0;
  // Attenuation by degree in the vertical and the horizontal plane, dB.
  std::array<double, kAntDiagrammValueCount> VertVals{};
  std::array<double, kAntDiagrammValueCount> HorVals{};
  bool isEmpty = true;

  // Every value, FREQUENCY, TILT and GAIN 0 and the pattern empty; the names stay.
  void ClearDiagramm();
  // Reads a pattern file (its header, then the blocks "HORIZONTAL 360" and "VERTICAL 360" of
  // 360 value lines each). The pattern changes only when the whole file was read; otherwise it
  // stays exactly as it was and the result is false with the reason in error.
  bool LoadFromMSIFile(const std::string& fileName, std::string& error);
  // The field factor 10^(-a/20) of the attenuation a in that direction (degrees, any turn),
  // interpolated between whole degrees; 0 for an empty pattern.
  double GetHorVal(double angle) const;
  double GetVertVal(double angle) const;

  // The ";"-separated pieces in order, at most 360 (an empty or unreadable piece gives 0; the
  // values beyond the pieces read keep theirs; an empty text changes nothing). A horizontal
  // text of more than 360 pieces, as GenHorValString writes, marks the pattern loaded.
  void FillVertVals(std::string_view valsstr);
  void FillHorVals(std::string_view valsstr);
  // The 360 values with three decimals, each followed by ";".
  std::string GenVertValString() const;
  std::string GenHorValString() const;
};

class TCustomAntenna : public TWorldBasis {
 public:
  TCustomAntenna();

  std::string Name;
  // Radiated power, W; gain, antenna-feeder factor and the factor of the underlying surface,
  // as factors (times); the vertical angle is carried only.
  double EMPower = 0;
  double Ga = 1;
  double Na = 1;
  double Kf = 1;
  double VertAng = 0;
  TAntDiagramm AntDiagram;
  TEmiManager* Manager = nullptr;

  // The gain in dB (0 for a gain of 0 or less); a negative value is ignored.
  double GainDB() const;
  void SetGainDB(double value);

  // The field strength (V/m) at distance R (raised to 1 m) in the direction of the two pattern
  // angles (degrees); 0 for an empty pattern or R <= 0.
  double GetE(double R, double horAngle, double vertAngle) const;
  // The distance at which the power flux density (uW/cm2) falls to ppe in that direction; 0
  // when ppe is 0 or the pattern is empty.
  double GetDistanceByPPE(double ppe, double horAngle, double vertAngle) const;
};

// The pattern angles (degrees) of a world point seen from an antenna.
struct TAntennaAngles {
  double Horizontal = 0;
  double Vertical = 0;
};

class TPointAntenna : public TCustomAntenna {
 public:
  // The property table the inspector reads and writes by name.
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& classInfo() const override { return StaticClassInfo(); }
  // An antenna at p pointing along y, showing a PDU of 10, with an empty pattern.
  explicit TPointAntenna(const TXYZ& p = {});
  const char* ClassName() const override { return "TPointAntenna"; }

  // Stored as read from a project; set through the setters below to keep their rules.
  TXYZ Position;
  // The main lobe's direction, of unit length.
  TXYZ Direction{0, 1, 0};
  // A point equal to the current one within 1e-4 on each axis is ignored.
  void SetPosition(const TXYZ& value);
  // One coordinate of the position, written through SetPosition.
  double PosX() const { return Position.x; }
  double PosY() const { return Position.y; }
  double PosZ() const { return Position.z; }
  void SetPosX(double value);
  void SetPosY(double value);
  void SetPosZ(double value);
  // The command "Загрузить диаграмму направленности": reads a pattern file into the antenna
  // and takes the file's gain as the antenna's gain in dB; false with the reason (and the
  // antenna unchanged) when the file is refused.
  bool LoadPatternFile(const std::string& fileName, std::string& error);
  // Scaled to unit length; a zero vector or the current direction (within 1e-4) is ignored.
  void SetDirection(const TXYZ& value);
  // The plan angle of the direction from the x axis towards y, 0..360, and its elevation,
  // -90..90; writing one keeps the other.
  double DirectionHorizAngle() const;
  double DirectionVertAngle() const;
  void SetDirectionHorizAngle(double value);
  void SetDirectionVertAngle(double value);

  // The permissible power flux density shown around the antenna, uW/cm2.
  double PDU = kDefaultAntennaPDU;
  bool ShowPDU = true;
  bool ShowDiagramm = false;

  TAntennaAngles AnglesTo(const TXYZ& point) const;
  // The field strength at a world point: 0 behind a body when the manager shields.
  double CalcEAtPoint(const TXYZ& point) const;
  // The power flux density: E^2 / 3.77.
  double CalcPPEAtPoint(const TXYZ& point) const;
};

// What every EMI calculation point has: a name, its place and the manager that holds it.
class TCustomEmiCalcPoint : public TWorldBasis {
 public:
  TCustomEmiCalcPoint();
  const char* ClassName() const override { return "TCustomEmiCalcPoint"; }

  std::string Name;
  // The receiving point in world coordinates.
  TXYZ Position;
  TEmiManager* Manager = nullptr;
};

class TEmiCalcPoint : public TCustomEmiCalcPoint {
 public:
  // The property table the inspector reads and writes by name.
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& classInfo() const override { return StaticClassInfo(); }
  const char* ClassName() const override { return "TEmiCalcPoint"; }

  // Links an antenna once; null is ignored.
  void AddSource(TPointAntenna* antenna);
  // Links every antenna of the manager.
  void AddSourcesFromManager();
  int SourcesCount() const { return static_cast<int>(sources_.size()); }
  TPointAntenna* Sources(int index) const;

  // The totals over the visible antennas, after linking every antenna of the manager: E (V/m)
  // is the root of the summed squares, PPE (uW/cm2) the summed flux densities. An antenna that
  // fails makes the totals fail (the error propagates): no partial sum is given.
  double E();
  double PPE();
  // Both totals in one pass over the manager's visible antennas, without touching the links;
  // 0 without a manager. Reads only: field calculations call it from several threads.
  void MassGetEmiVals(double& E, double& PPE) const;

  // Distance and pattern angles from linked antenna i; -1 without antenna i.
  double DistFromSrc(int index) const;
  double HorAngFromSrc(int index) const;
  double VertAngFromSrc(int index) const;
  // The field of linked antenna i at the point; std::out_of_range without antenna i.
  double SrcE(int index) const;
  double SrcPPE(int index) const;
  void WalkReferences(TReferenceWalk& walk) override;

 private:
  std::vector<TPointAntenna*> sources_;
};

class TEmiManager : public TWorldBasis {
 public:
  // The property table the inspector reads and writes by name.
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& classInfo() const override { return StaticClassInfo(); }
  TEmiManager();
  ~TEmiManager() override;
  TEmiManager(const TEmiManager&) = delete;
  TEmiManager& operator=(const TEmiManager&) = delete;
  const char* ClassName() const override { return "TEmiManager"; }

  // Bodies between an antenna and a point cut the field.
  bool UseShielding = true;
  // The world, used for the line-of-sight query.
  TWorld* Owner = nullptr;
  // Replaces the world's line-of-sight query when set (true: a body lies between the points).
  std::function<bool(const TXYZ&, const TXYZ&)> BodyBetweenQuery;

  // Takes the antenna or point over (appended) and sets its manager; none, or one already held,
  // changes nothing. Returns the listed object (null for none).
  TPointAntenna* AddSource(std::unique_ptr<TPointAntenna> Src);
  TEmiCalcPoint* AddCalcPoint(std::unique_ptr<TEmiCalcPoint> Cp);
  // An antenna or a point placed by mouse at a point: named "Антенна #" or "Точка #" followed by
  // the number of the manager's antennas or points before it plus one, and taken over.
  TPointAntenna* PlaceAntenna(const TXYZ& at);
  TEmiCalcPoint* PlaceCalcPoint(const TXYZ& at);
  // Takes the point out of the list and hands it back; null when the manager does not hold it.
  std::unique_ptr<TEmiCalcPoint> DeleteCalcPoint(TEmiCalcPoint* Cp);
  const std::vector<std::unique_ptr<TPointAntenna>>& Sources() const { return sources_; }
  const std::vector<std::unique_ptr<TEmiCalcPoint>>& CalcPoints() const { return calcPoints_; }
  int SourcesCount() const { return static_cast<int>(sources_.size()); }
  int CalcPointsCount() const { return static_cast<int>(calcPoints_.size()); }
  // The item, or null for an index out of range.
  TPointAntenna* Source(int index) const;
  TEmiCalcPoint* CalcPoint(int index) const;

  // True when shielding is on and a body lies between the antenna and the point.
  bool IsShielded(const TXYZ& antenna, const TXYZ& point) const;

 private:
  std::vector<std::unique_ptr<TPointAntenna>> sources_;
  std::vector<std::unique_ptr<TEmiCalcPoint>> calcPoints_;
};

// What a person is told of antennas without a radiation pattern: such an antenna gives no field
// at any distance until its pattern file is loaded. Empty when the antenna has its pattern, or
// when every antenna of the manager has one; else the message naming them.
std::string AntennaWithoutPatternMessage(const TPointAntenna& antenna);
std::string AntennasWithoutPatternMessage(const TEmiManager& manager);
