// The motor-road branch by ODM 218.2.013-2011: the design hourly intensities of day and night
// from the daily intensity (formulas (6.3), (6.4)), the equivalent level at 7.5 m for standard
// conditions with the speed, lorry, surface and dividing-strip corrections (formulas (6.1),
// (6.2), tables 6.2, 6.3, 6.5, 6.6) and the maximum (formula (6.6)), spread by the road scale.

#include <cmath>
#include <string>

#include "core/NumberText.h"
#include "noise/emission/RoadTraffic.h"
#include "noise/emission/TransportBranches.h"
#include "noise/emission/TransportProtocol.h"
#include "noise/model/ExcelReport.h"
#include "noise/model/InitialSoundVals.h"
#include "noise/model/ReferenceLists.h"

namespace {

constexpr double kRoadDistance = 7.5;
constexpr double kStandardLevelRowHeight = 32;
constexpr const char* kOdmSource = "[16]";

// The corrections that do not change between the periods.
struct TOdmCorrections {
  double lorries;  // ΔLAгруз
  double speed;    // ΔLAск
  double surface;  // ΔLАпок
};

// The equivalent level of a design hour of N vehicles, formula (6.1); the strip correction is
// asked of the record each time.
double OdmLevel(double N, const TOdmCorrections& corrections, const TNRoad& road) {
  return StandardTrafficLevel(N) + corrections.lorries + corrections.speed + corrections.surface +
         road.FindODMdRazdWidth();
}

// A period from its equivalent level and maximum: the bands by the road scale.
void FillRoadPeriod(double La, double Lmax, TSoundVals& period, TSoundVals& maxSpectrum) {
  SpreadPeriodByScale(La, Lmax, TransportSpectrum(kMotorRoadSpectrumID), period, maxSpectrum);
}

void WriteOdmRows(TExcelReport& report, const TNRoad& road, const TOdmCorrections& corrections,
                  const TDayNightVals& result) {
  TrafficInputRow(report, "Вид дорожного покрытия", "исходные данные", TrafficSurfaceText(road.SurfaceTip));
  TrafficInputRow(report, "Суточная интенсивность движения автотранспорта Nсут, авт./сутки",
                  "исходные данные", FormatFloat("0.#", road.NaSut));
  TrafficInputRow(report, "Скорость потока при измерении суточной интенсивности, км/ч", "исходные данные",
                  FormatFloat("0.#", road.VaForN));
  TrafficInputRow(report, "Фактическая скорость потока, км/ч", "исходные данные",
                  FormatFloat("0.#", road.Va));
  TrafficInputRow(report, "% грузового транспорта в потоке", "исходные данные",
                  FormatFloat("0.#", road.TrackPercent));
  TrafficInputRow(report, "Расчетная интенсивность движения в дневное время Nд, авт./час", "ф-ла (6.3) [16]",
                  FormatFloat("0.#", road.Na));
  TrafficInputRow(report, "Расчетная интенсивность движения в ночное время Nн, авт./час", "ф-ла (6.4) [16]",
                  FormatFloat("0.#", road.NaNight));
  StandardTrafficLevelRow(report, "ф-ла (6.2) [16]", road).Height(kStandardLevelRowHeight);
  TrafficCorrectionRow(report, TTrafficCorrection::Speed, kOdmSource, corrections.speed);
  TrafficCorrectionRow(report, TTrafficCorrection::Lorries, kOdmSource, corrections.lorries);
  TrafficCorrectionRow(report, TTrafficCorrection::Surface, kOdmSource, corrections.surface);
  TrafficCorrectionRow(report, TTrafficCorrection::DividingStrip, kOdmSource, road.FindODMdRazdWidth());
  WriteRoadLevelRows(report, "ф-ла (6.1) [16]", "ф-ла (6.6) [16]", road.La, road.LaNight, road.Lmax,
                     road.LmaxNight, result);
}

}  // namespace

void RoadOdmEmission(TTransportRun& run) {
  TInitialSoundVals& data = run.data;
  TNRoad& road = data.Road;
  const TOdmCorrections corrections{road.FindDTrack(), road.FindDVa(), road.FindODMdSurface()};
  data.Ro = kRoadDistance;
  SetDesignHourIntensities(road);
  if (road.NaSut > 0 && road.Va > 0) {
    road.La = OdmLevel(road.Na, corrections, road);
    road.Lmax = TrafficMaximumLevel(road);
    FillRoadPeriod(road.La, road.Lmax, run.result.Day, data.MaxSpectr.Day);
    road.LaNight = OdmLevel(road.NaNight, corrections, road);
    road.LmaxNight = road.Lmax;
    FillRoadPeriod(road.LaNight, road.LmaxNight, run.result.Night, data.MaxSpectr.Night);
  } else {
    // No traffic or no speed: no level; the stored maxima stay.
    road.La = 0;
    road.LaNight = 0;
  }
  road.EffectiveLmax = road.Lmax;
  road.EffectiveLmaxNight = road.LmaxNight;
  if (run.protocol != nullptr) WriteOdmRows(*run.protocol, road, corrections, run.result);
}
