#pragma once
// The electromagnetic field of antennas: the radiation pattern of an antenna (TAntDiagramm), the
// point antenna (TPointAntenna), the EMI calculation point (TEmiCalcPoint) and the world's manager
// of antennas and points (TEmiManager), which owns them.
//
// What stands here is what the project file and the world use; the field strength and the
// pattern files come with the EMI calculation. A point sums over every antenna of its manager, so
// no point keeps links of its own to antennas.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/GeometryTypes.h"
#include "core/WorldBasis.h"

class TWorld;
class TEmiManager;

// One attenuation value per degree.
inline constexpr std::size_t kAntDiagrammValueCount = 360;
// The permissible power flux density a new antenna shows around it.
inline constexpr double kDefaultAntennaPDU = 10;

struct TAntDiagramm {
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

  // The ";"-ended items in order, at most 360 (an empty or unreadable item gives 0; the values
  // beyond the items read keep theirs).
  void FillVertVals(std::string_view valsstr);
  void FillHorVals(std::string_view valsstr);
  // The 360 values with three decimals, each followed by ";".
  std::string GenVertValString() const;
  std::string GenHorValString() const;
};

class TPointAntenna : public TWorldBasis {
 public:
  // An antenna at p pointing along y, showing a PDU of 10, with an empty pattern.
  explicit TPointAntenna(const TXYZ& p = {});
  const char* ClassName() const override { return "TPointAntenna"; }

  std::string Name;
  TXYZ Position;
  // The main lobe's direction.
  TXYZ Direction{0, 1, 0};
  // Transmitter power, gain, efficiency, field factor and vertical angle.
  double EMPower = 0;
  double Ga = 0;
  double Na = 0;
  double Kf = 0;
  double VertAng = 0;
  // The permissible power flux density shown around the antenna.
  double PDU = kDefaultAntennaPDU;
  bool ShowPDU = true;
  bool ShowDiagramm = false;
  TAntDiagramm AntDiagram;
  TEmiManager* Manager = nullptr;
};

class TEmiCalcPoint : public TWorldBasis {
 public:
  TEmiCalcPoint();
  const char* ClassName() const override { return "TEmiCalcPoint"; }

  std::string Name;
  TXYZ Position;
  TEmiManager* Manager = nullptr;
};

class TEmiManager : public TWorldBasis {
 public:
  TEmiManager();
  ~TEmiManager() override;
  TEmiManager(const TEmiManager&) = delete;
  TEmiManager& operator=(const TEmiManager&) = delete;
  const char* ClassName() const override { return "TEmiManager"; }

  // Bodies between an antenna and a point cut the field.
  bool UseShielding = true;
  // The world, used for the line-of-sight query.
  TWorld* Owner = nullptr;

  // Takes the antenna or point over (appended) and sets its manager; none, or one already held,
  // changes nothing. Returns the listed object (null for none).
  TPointAntenna* AddSource(std::unique_ptr<TPointAntenna> Src);
  TEmiCalcPoint* AddCalcPoint(std::unique_ptr<TEmiCalcPoint> Cp);
  const std::vector<std::unique_ptr<TPointAntenna>>& Sources() const { return sources_; }
  const std::vector<std::unique_ptr<TEmiCalcPoint>>& CalcPoints() const { return calcPoints_; }

 private:
  std::vector<std::unique_ptr<TPointAntenna>> sources_;
  std::vector<std::unique_ptr<TEmiCalcPoint>> calcPoints_;
};
