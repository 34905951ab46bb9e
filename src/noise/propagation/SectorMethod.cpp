// The sector method of traffic lines (see SectorMethod.h). Every sector is handled on its own:
// its levels come from the road's A-levels at Ro less the model's distance term, plus the view
// angle term 10 lg(φ / 180) where the model has one. A shielded sector counts like an open one.

#include "noise/propagation/SectorMethod.h"

#include <cmath>
#include <string>

#include "core/Angles.h"
#include "core/VectorMath.h"
#include "noise/model/CalcContext.h"
#include "noise/model/ExcelReport.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/ReferenceLists.h"
#include "noise/model/SoundObj.h"
#include "noise/propagation/PointPropagation.h"
#include "noise/propagation/PointProtocol.h"
#include "noise/propagation/ProtocolTrace.h"
#include "platform/NumberFormat.h"
#include "platform/Workbook.h"

namespace {

constexpr double kHeaderFontSize = 10;
constexpr char kSectorOrigin[] = "ф-ла(3)[10]";

// The equivalent-level term A, the angle term C and the maximum-level term Amax of one sector.
struct TSectorTerms {
  double A = 0;
  double C = 0;
  double Amax = 0;
};

bool Finite(const TSectorTerms& t) {
  return std::isfinite(t.A) && std::isfinite(t.C) && std::isfinite(t.Amax);
}

// ODM 218.2.013-2011: the attenuation of a finite line with the distance term at `dist`.
double OdmTerm(const TSectorGeometry& g, double Ro, double dist) {
  return 10 * std::log10(std::atan(g.L / (2 * Ro))) - 10 * std::log10(std::atan(g.L / (2 * dist))) +
         10 * std::log10(g.r / Ro);
}

// False for a model outside 1..6.
bool ModelTerms(int ModelType, const TSectorGeometry& g, double Ro, double x, TSectorTerms& t) {
  const double angle = 10 * std::log10(g.phi / 180);
  switch (ModelType) {
    case 1:
      t = {OdmTerm(g, Ro, g.r), angle, SectorSumReduce(g, Ro, ModelType, x)};
      return true;
    case 2:
      t = {OdmTerm(g, Ro, g.s), angle, SectorSumReduce(g, Ro, ModelType, x)};
      return true;
    case 3:
      t = {OdmTerm(g, Ro, g.r), 0, SectorSumReduce(g, Ro, ModelType, x)};
      return true;
    case 4:
      t.A = 10 * std::log10(g.r / Ro);
      t = {t.A, angle, t.A};
      return true;
    case 5:
      t.A = 10 * std::log10(g.s / Ro);
      t = {t.A, angle, t.A};
      return true;
    case 6:
      t.A = 10 * std::log10(g.r / Ro);
      t = {t.A, 0, t.A};
      return true;
    default:
      return false;
  }
}

// One period: every band the period's La, then the motor-road scale added to the positive bands;
// La and MaxLa as computed, not taken from the bands.
TSoundVals SectorPeriod(double La, double MaxLa) {
  TSoundVals levels;
  levels.Okt.fill(La);
  levels.PlusToOktNoZero(TransportSpectrum(kMotorRoadSpectrumID));
  levels.La = La;
  levels.MaxLa = MaxLa;
  levels.isempty = false;
  return levels;
}

std::string Coordinates(const TXYZ& p) {
  return FormatFloat("0.00", p.x) + "," + FormatFloat("0.00", p.y) + "," + FormatFloat("0.00", p.z);
}

}  // namespace

void WriteSectorHeader(TExcelReport& report, const TSoundObj& snd, const TRoadSector& sector) {
  const std::string lead = "Источник шума: " + snd.Name;
  const std::string coordinates = ", координаты источника (x,y,z), м =[" + Coordinates(sector.p1) + "] - [" +
                                  Coordinates(sector.p2) + "]";
  TProtocolRow row = report.NextRow()
                         .Bold()
                         .FontSize(kHeaderFontSize)
                         .Merge(1, kProtocolColumnCount)
                         .Text(1, lead + coordinates);
  row.Characters(1, platform::Utf8Length(lead) + 1, platform::Utf8Length(coordinates)).SetBold(false);
}

void WriteSectorResult(TExcelReport& report, const TSoundObj& snd, TRowPeriods periods,
                       const TDayNightVals& V) {
  for (const bool day : {true, false}) {
    if (!(day ? periods.Day : periods.Night)) continue;
    WriteLevelsRow(report,
                   "Уровни звукового давления от источника " + snd.Name + " в расчётной точке " +
                       PeriodWord(day) + ", дБ",
                   kSectorOrigin, PeriodOf(V, day));
  }
}

TSectorGeometry SectorGeometryFor(const TRoadSector& sector, const TXYZ& R) {
  TSectorGeometry g;
  g.L = Distance3D(sector.p1, sector.p2);
  const TXYZ F = ProjectPointToLine3D(sector.p1, sector.p2, R);
  g.r = Distance3D(R, F);
  g.s = DistanceToSegment3D(sector.p1, sector.p2, R);
  g.d0 = DistanceToSegment3D(sector.p1, sector.p2, F);
  g.phi = AngleBetweenSegments(R, sector.p1, R, sector.p2);
  return g;
}

std::vector<double> SectorSumDistances(const TSectorGeometry& g, int ModelType, double x) {
  const bool fromFoot = ModelType == 2;
  const double ratio = fromFoot ? g.L / x : g.L / (2 * x);
  // A step of 0 or less (or one that gives no ratio) sums the one term at the start.
  const bool single = !(x > 0) || !(ratio >= 1);
  const long n = single ? 1 : static_cast<long>(std::ceil(ratio)) + 1;
  std::vector<double> d;
  d.reserve(static_cast<std::size_t>(n));
  for (long i = 0; i < n; ++i)
    d.push_back((fromFoot ? g.d0 : 0.0) + static_cast<double>(i) * (single ? 0.0 : x));
  return d;
}

double SectorSumReduce(const TSectorGeometry& g, double Ro, int ModelType, double x) {
  double atR = 0;
  double atRo = 0;
  for (const double d : SectorSumDistances(g, ModelType, x)) {
    atR += g.L / (g.r * g.r + d * d);
    atRo += g.L / (Ro * Ro + d * d);
  }
  const double result = 10 * std::log10(atRo) - 10 * std::log10(atR);
  return std::isnan(result) ? 0.0 : result;
}

TDayNightVals RoadReduce(const TSoundObj& Snd, const TRoadSector& rsector, const TMicrofObj& Mic,
                         int ModelType, TCalcContext& Context) {
  TDayNightVals result;
  result.Clear();
  if (RecordsDetail(Context)) Record(Context, TSectorHeaderRow{&Snd, rsector});
  TSoundCalcState& state = Context.State(Snd);
  if (state.Teta == 0) state.Teta = kFourPi;
  const TSectorGeometry g = SectorGeometryFor(rsector, Mic.Coord);
  const double Ro = Snd.InitialData.Ro;
  // The summation step of models 1 to 3 is kept in the source's comment, m.
  const double x = SafeStrToFloat(Snd.Comment);
  TSectorTerms t;
  // A model outside 1..6, and a sector whose terms are not finite (the receiver on its line,
  // a sector of no length or seen edge on, no reference distance), gives nothing.
  if (!(g.L > 0) || !ModelTerms(ModelType, g, Ro, x, t) || !Finite(t)) return result;
  const TNRoad& road = Snd.InitialData.Road;
  const int TimeTip = Snd.InitialData.TimeTip;
  // The maxima are those the last power run took (a handbook road without a given maximum
  // takes its equivalent level while the record's own Lmax stays 0, "not given").
  if (TimeTip == 0 || TimeTip == 1)
    result.Day = SectorPeriod(road.La - t.A + t.C, road.EffectiveLmax - t.Amax + t.C);
  if (TimeTip == 0 || TimeTip == 2)
    result.Night = SectorPeriod(road.LaNight - t.A + t.C, road.EffectiveLmaxNight - t.Amax + t.C);
  if (RecordsDetail(Context)) Record(Context, TSectorResultRows{&Snd, RowPeriodsOf(Mic), result});
  return result;
}
