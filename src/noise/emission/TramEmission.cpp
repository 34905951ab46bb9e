// The tram branches of a transport flow: the equivalent and maximum A-levels at 7.5 m from the
// track, by the handbook method (track-base correction of table 23.4, formula (23.8), spread with
// the tram scale of table 7 of the scales' source) and by SP 276.1325800.2016 (table 6.13, spread
// with the scale of table 6.14). Both methods take the maximum of the track base and share their
// protocol rows but for the citations and the handbook's row of the base correction.

#include <cmath>
#include <string>

#include "core/NumberText.h"
#include "noise/emission/TransportBranches.h"
#include "noise/emission/TransportProtocol.h"
#include "noise/model/ExcelReport.h"
#include "noise/model/InitialSoundVals.h"
#include "noise/model/ReferenceLists.h"

namespace {

constexpr double kTramDistance = 7.5;
// The level of one tram an hour on a sleeper-and-sand track: handbook formula (23.8), SP 276
// table 6.13.
constexpr double kHandbookTramConstant = 51;
constexpr double kSP276TramConstant = 54;
constexpr const char* kNoBaseName = "не выбрано";

// The track base of the flow; none for a kind outside the table.
const TNamedValMax* TramBase(int TramSurfaceTip) {
  if (TramSurfaceTip < 0 || static_cast<std::size_t>(TramSurfaceTip) >= TramBaseTips.size()) return nullptr;
  return &TramBaseTips[static_cast<std::size_t>(TramSurfaceTip)];
}

// The equivalent level of N trams an hour; 0 without trams.
double TramLevel(double N, double baseCorrection, double constant) {
  return N > 0 ? 10 * std::log10(N) + baseCorrection + constant : 0;
}

// What the two methods cite.
struct TTramMethod {
  double constant;
  const char* levelOrigin;
  const char* maxOrigin;
  const char* scaleOrigin;
  // The handbook shows the base correction in a row of its own.
  bool baseCorrectionRow;
  int spectrumID;
};

constexpr TTramMethod kHandbookTrams = {
    kHandbookTramConstant, "ф-ла (23.8) [5]", "табл. 23.4 [5]", "табл. 7 [11]", true, kTramSpectrumID};
constexpr TTramMethod kSP276Trams = {
    kSP276TramConstant, "табл. 6.13 [19]", "табл. 6.13 [19]", "табл. 6.14 [19]", false, kSP276TramSpectrumID};

void WriteTramRows(TExcelReport& report, const TInitialSoundVals& data, const TDayNightVals& result,
                   const TNamedValMax* base, const TTramMethod& method) {
  const TNRoad& road = data.Road;
  report.NextRow()
      .Merge(1, kOriginColumn)
      .Merge(kFirstBandColumn, kProtocolColumnCount)
      .Height(kTransportValueRowHeight)
      .Text(1, "Вид основания путей:")
      .Text(kFirstBandColumn, base != nullptr ? base->Name : kNoBaseName);
  WriteFlowIntensityRow(report, "Интенсивность движения N, ед./ч", road);
  if (method.baseCorrectionRow)
    TransportValueRow(report, "Поправка на вид основания путей DОсн, дБА:", "табл. 23.4 [5]",
                      FormatFloat("0.0", base != nullptr ? base->Val : 0))
        .Symbol(1, 33);
  WriteFlowLevelRow(report, "7.5 м", method.levelOrigin, road);
  WriteFlowMaximumRow(report, "7.5 м", method.maxOrigin, road);
  TransportScaleRow(report, "Dкорр_трам.", method.scaleOrigin, TransportSpectrum(method.spectrumID));
  WriteFlowOctaveRows(report, "Октавные уровни звукового давления от трамваев на расстоянии 7.5 м",
                      "Lтрп+Dкорр_трам.", result);
}

// The branch of either method, Ro set at its end.
void RunTramMethod(TTransportRun& run, const TTramMethod& method) {
  TNRoad& road = run.data.Road;
  // A track base outside the table gives no levels.
  const TNamedValMax* base = TramBase(road.TramSurfaceTip);
  road.La = base != nullptr ? TramLevel(road.Na, base->Val, method.constant) : 0;
  road.LaNight = base != nullptr ? TramLevel(road.NaNight, base->Val, method.constant) : 0;
  road.Lmax = base != nullptr ? base->MaxVal : 0;
  road.LmaxNight = road.Lmax;
  FillFlowPeriods(run, TransportSpectrum(method.spectrumID));
  if (run.protocol != nullptr) WriteTramRows(*run.protocol, run.data, run.result, base, method);
  run.data.Ro = kTramDistance;
}

}  // namespace

void TramEmission(TTransportRun& run) {
  RunTramMethod(run, kHandbookTrams);
}

void SP276TramEmission(TTransportRun& run) {
  RunTramMethod(run, kSP276Trams);
}
