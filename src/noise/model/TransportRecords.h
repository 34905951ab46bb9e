#pragma once
// The traffic description of a transport noise source (motor road, tram tracks, railway,
// trolleybus line, vessel route, open metro line) and the corrections its emission models take
// from the transport methods' tables: reference distance, lorry share, diesel share, speed,
// gradient, dividing strip and road surface, and the level of a vessel flow by its intensity.
// All look-ups are pure functions of the record.

#include <array>
#include <cstdint>
#include <string>

#include "core/GeometryTypes.h"

// Road calculation methods (TNRoad::MethodTip).
inline constexpr int kRoadMethodHandbook = 0;  // the handbook method (2004)
inline constexpr int kRoadMethodODM = 1;       // "ОДМ 2011"
inline constexpr int kRoadMethodSP276 = 2;     // "СП 276.1325800.2016"

// Kinds of transport source (TNRoad::RoadTip).
inline constexpr int kRoadTipMotorway = 0;
inline constexpr int kRoadTipTram = 1;
inline constexpr int kRoadTipRailway = 2;
// A single source (a low-intensity driveway) given by its maximum level at a distance.
inline constexpr int kRoadTipSingleSource = 3;
inline constexpr int kRoadTipTrolleybus = 4;
inline constexpr int kRoadTipVessels = 5;
inline constexpr int kRoadTipOpenMetro = 6;

struct TNRoad {
  // 0 "автомагистраль", 1 "трамвайные пути", 2 "железная дорога", 3 "единичный источник",
  // 4 "поток троллейбусов", 5 "поток судов", 6 "наземная линия метрополитена".
  int RoadTip = 0;
  // Track kinds, indexes into the kind lists of the reference data.
  int RailSurfaceTip = 0;
  int TramSurfaceTip = 0;
  int GostRailSurfaceTip = 0;
  int GostBridgeTip = 0;
  int GostRailConstructionTip = 0;
  int GostRailCurveTip = 0;
  // Railway calculated by GOST 33325-2015.
  bool use54933 = false;
  bool useODM = false;
  // Road calculation method, kRoadMethod...
  int MethodTip = 0;
  std::string RoadName;
  // Road surface: a road-surface kind for the handbook method, an ODM surface kind otherwise.
  int SurfaceTip = 0;
  // Maximum and equivalent A-levels by day and by night at the reference distance, dBA. The
  // maxima are the user's for levels given directly and for the handbook road method (0 or less:
  // not given), else what the flow's method computed; the project file keeps them.
  double Lmax = 0;
  double LmaxNight = 0;
  double La = 0;
  double LaNight = 0;
  // Traffic intensity by day per hour (vehicles, trams, trolleybuses, vessels, or train pairs).
  double Na = 0;
  double Ta = 0;
  // Speed of the flow, km/h.
  double Va = 0;
  // Shares of lorries (and buses) and of diesel vehicles, %.
  double TrackPercent = 0;
  double DieselPercent = 0;
  // Reference distance of the flow, m (CalcRe).
  double Re = 0;
  double NaNight = 0;
  double SegmentLength = 0;
  // Speed assumed when the intensity was calculated, km/h.
  double VaForN = 0;
  bool useTEOFormula = false;
  // Daily intensity, vehicles a day.
  double NaSut = 0;
  // Correction for crossings, dBA.
  double DeltaCrossroads = 0;
  // Number of lanes.
  std::uint8_t RowsCount = 0;
  // Height of the source above the road surface and offset from the axis line, m.
  double SoundHeight = 0;
  double ShiftFromAxisLine = 0;
  // Road and dividing-strip widths, m.
  double RoadWidth = 0;
  double RazdWidth = 0;
  double RoadAngle = 0;
  // The axis polyline of the route.
  TAXYZ AxisLine;
  // The levels are calculated from the traffic intensity rather than entered.
  bool CalcLa = false;
  bool LowSoundSpeedRail = false;
  // Night intensities of freight, passenger, suburban and high-speed trains.
  double GruzRailNNight = 0;
  double PassRailNNight = 0;
  double PrigRailNNight = 0;
  double SpeedRailNNight = 0;
  // Day intensities and speeds (km/h) of the four train categories.
  double GruzRailN = 0;
  double GruzRailV = 0;
  double PassRailN = 0;
  double PassRailV = 0;
  double PrigRailN = 0;
  double PrigRailV = 0;
  double SpeedRailV = 0;
  double SpeedRailN = 0;
  // Train lengths, m.
  double GruzRailLen = 0;
  double PassRailLen = 0;
  double PrigRailLen = 0;
  double SpeedRailLen = 0;
  double MetroRailLen = 0;
  // Motion kind of each train category.
  int GruzRailSpeedUp = 0;
  int PassRailSpeedUp = 0;
  int PrigRailSpeedUp = 0;
  int SpeedRailSpeedUp = 0;
  // Duration of one passage of each category by day and by night.
  double OneGruzRailTime = 0;
  double OnePassRailTime = 0;
  double OnePrigRailTime = 0;
  double OneSpeedRailTime = 0;
  double OneGruzRailNightTime = 0;
  double OnePassRailNightTime = 0;
  double OnePrigRailNightTime = 0;
  double OneSpeedRailNightTime = 0;
  // Maximum less equivalent A-level of the flow's sound power, by day and by night, dB.
  double MaxDelta = 0;
  double MaxDeltaNight = 0;
  // The maximum A-levels at the reference distance that the last power run took (Lmax and
  // LmaxNight, or for the handbook road method without a given maximum that run's equivalent
  // level), dBA; what the level estimates of the propagation read. Not kept in project files.
  double EffectiveLmax = 0;
  double EffectiveLmaxNight = 0;
  // Trolleybus model.
  int TrolleyTip = 0;
  // Vessel kind, an index into the vessel table (ShipTipData).
  int ShipTip = 0;

  // Sets Re: the geometric mean of the lane distances for a motorway with lanes, Ro for one
  // without, 25 m for a railway and 7.5 m for every other kind.
  void CalcRe(double Ro);
  // Correction for the share of diesel vehicles, dB.
  double FindDDiesel() const;
  // Correction for the share of lorries by the road method, dB.
  double FindDTrack() const;
  // Correction for the longitudinal gradient uklon (%) of a motorway, dB.
  double FindDUklon(double uklon) const;
  // Correction for speed by the road method, dB.
  double FindDVa() const;
  // Correction for the dividing-strip width, dB.
  double FindODMdRazdWidth() const;
  // Correction for the road surface by the share of cars, dB.
  double FindODMdSurface() const;
};

// Intensities (vessels an hour) at which the vessel table gives its levels.
inline constexpr int kShipIntensityCount = 12;
inline constexpr std::array<double, kShipIntensityCount> kShipIntensities = {2,  3,  4,  5,  6,  8,
                                                                             10, 12, 15, 20, 25, 30};

// One vessel kind of the vessel table.
struct TShipTipData {
  // The kind number, equal to its row.
  int Tip = -1;
  // A fast passenger vessel (its flow takes the fast-vessel spectrum).
  bool isFast = false;
  std::string Name;
  // Maximum level, dBA.
  double LmaxVal = 0;
  // Equivalent levels, dBA, at the intensities kShipIntensities.
  std::array<double, kShipIntensityCount> LaVals{};

  // The equivalent level at x vessels an hour, linear between the table's intensities and held
  // at the ends.
  double GetLaByIntensity(double x) const;
};

inline constexpr int kShipTipCount = 12;

// The vessel kind ShipTip; a neutral kind (no name, no levels) for a number outside the table.
const TShipTipData& ShipTipData(int ShipTip);
