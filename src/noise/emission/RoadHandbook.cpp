// The motor-road branch by the handbook method: the equivalent level at 7.5 m from the hourly
// intensity, the mean speed, the share of lorries and the surface (formula (23.5)); the maximum
// is the user's or, not given, the equivalent level of this run. Both are spread by the road
// scale.

#include <algorithm>
#include <cmath>
#include <string>

#include "core/NumberText.h"
#include "noise/emission/TransportBranches.h"
#include "noise/emission/TransportProtocol.h"
#include "noise/model/ExcelReport.h"
#include "noise/model/InitialSoundVals.h"
#include "noise/model/ReferenceLists.h"

namespace {

constexpr double kRoadDistance = 7.5;
// The text of a surface kind outside the table: it is computed as asphalt concrete.
constexpr const char* kDefaultSurfaceText = "асфальтобетон";

// The equivalent level of N vehicles an hour at the speed V, formula (23.5). A share of lorries
// below 0 counts as none.
double HandbookLevel(double N, const TNRoad& road, double surfaceCorrection) {
  const double lorries = std::max(0.0, road.TrackPercent);
  return 10 * std::log10(N) + 13.3 * std::log10(road.Va) + 4 * std::log10(1 + lorries) + surfaceCorrection + 15;
}

// One period with N vehicles an hour and the maximum the user gave (0 or less: not given).
// Returns the maximum the period takes: the given one, or the period's equivalent level; for a
// period without traffic or speed, which stays empty with La 0, the given one.
double FillHandbookPeriod(double N, double givenLmax, const TNRoad& road, double surfaceCorrection, double& La,
                          TSoundVals& period, TSoundVals& maxSpectrum) {
  if (!(N > 0 && road.Va > 0)) {
    La = 0;
    return givenLmax;
  }
  La = HandbookLevel(N, road, surfaceCorrection);
  const double Lmax = givenLmax > 0 ? givenLmax : La;
  SpreadPeriodByScale(La, Lmax, TransportSpectrum(kMotorRoadSpectrumID), period, maxSpectrum);
  return Lmax;
}

void WriteHandbookRoadRows(TExcelReport& report, const TNRoad& road, double surfaceCorrection,
                           const TDayNightVals& result) {
  const TNamedValMax* surface = road.SurfaceTip >= 0 && road.SurfaceTip < static_cast<int>(RoadSurfaceTips.size())
                                    ? &RoadSurfaceTips[static_cast<std::size_t>(road.SurfaceTip)]
                                    : nullptr;
  TransportValueRow(report, "Вид дорожного покрытия", "исходные данные",
                    surface != nullptr ? surface->Name : kDefaultSurfaceText)
      .Height(kTransportValueRowHeight);
  TransportDayNightRow(report, "Интенсивность движения автотранспорта N, авт./ч", "исходные данные",
                       PeriodValueText("Днём - ", road.Na, "0.#"), PeriodValueText("Ночью - ", road.NaNight, "0.#"))
      .Height(kTransportValueRowHeight);
  TransportValueRow(report, "% грузового транспорта в потоке", "исходные данные",
                    FormatFloat("0.##", road.TrackPercent))
      .Height(kTransportValueRowHeight);
  TransportValueRow(report, "средняя скорость потока, км/ч", "исходные данные", FormatFloat("0.##", road.Va))
      .Height(kTransportValueRowHeight);
  TransportValueRow(report, "поправка на вид дорожного покрытия DLд, дБА", "[5]",
                    FormatFloat("0.##", surfaceCorrection))
      .Height(kTransportValueRowHeight)
      .Symbol(1, 36);
  WriteRoadLevelRows(report, "ф-ла (23.5) [5]", "исходные данные", road.La, road.LaNight, road.EffectiveLmax,
                     road.EffectiveLmaxNight, result);
}

}  // namespace

void RoadHandbookEmission(TTransportRun& run) {
  TInitialSoundVals& data = run.data;
  TNRoad& road = data.Road;
  data.Ro = kRoadDistance;
  // A surface kind outside the table adds nothing.
  const double surfaceCorrection = ListItemOrNeutral(RoadSurfaceTips, road.SurfaceTip).Val;
  // The given maxima stay in the record; the run's own go where the estimates read them.
  road.EffectiveLmax = FillHandbookPeriod(road.Na, road.Lmax, road, surfaceCorrection, road.La, run.result.Day,
                                          data.MaxSpectr.Day);
  road.EffectiveLmaxNight = FillHandbookPeriod(road.NaNight, road.LmaxNight, road, surfaceCorrection,
                                               road.LaNight, run.result.Night, data.MaxSpectr.Night);
  if (run.protocol != nullptr) WriteHandbookRoadRows(*run.protocol, road, surfaceCorrection, run.result);
}
