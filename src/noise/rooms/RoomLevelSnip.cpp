#include "noise/rooms/RoomLevelSnip.h"

#include <array>
#include <cmath>
#include <exception>
#include <string>

#include "core/VectorMath.h"
#include "noise/model/CalcContext.h"
#include "noise/model/ExcelReport.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundObj.h"
#include "noise/rooms/RoomLevelRows.h"
#include "noise/rooms/RoomPiecePower.h"
#include "world/bodies/Room.h"

namespace {

// Table 2 of SNiP 23-03-2003: r/lmax and χ.
constexpr std::array<TNearFieldPoint, 6> kNearFieldTable = {
    {{0.6, 3.0}, {0.8, 2.5}, {1.0, 2.0}, {1.2, 1.6}, {1.5, 1.25}, {2.0, 1.0}}};

// What the level of one point or piece is made of, kept for the protocol block.
struct TSnipLevel : TRoomSourceTerms {
  double chi = 1;
  TDayNightVals result;
};

// 10 lg of the direct and the reverberant term of one band; a term whose denominator is 0 is
// left out (the direct term at r = 0), and 0 when both are.
double RoomTerm(double chi, double Fi, double Teta, double r, double k, double B) {
  double direct = Teta * r * r;
  direct = direct != 0 ? chi * Fi / direct : 0;
  double reverberant = k * B;
  reverberant = reverberant != 0 ? 4 / reverberant : 0;
  const double sum = direct + reverberant;
  return sum != 0 ? 10 * std::log10(sum) : 0;
}

TSnipLevel EvaluateSnipLevel(const TSoundObj& snd, const TXYZ& src, const TMicrofObj& Mic,
                             const TRoomSoundProps& props, TSoundCalcState& state) {
  const TInitialSoundVals& data = snd.InitialData;
  TSnipLevel e;
  e.piece = RoomPiecePower(snd, state);
  e.r = Distance3D(src, Mic.Coord);
  e.chi = GetSNIPNearFieldKoef(e.r, e.piece.Gabarit);
  TDayNightVals& L = e.result;
  L.Clear();
  for (int i = 0; i < kOktavCount; ++i) {
    const double term = RoomTerm(e.chi, data.Fi, data.Teta, e.r, props.Kdiff[i], props.Bpom[i]);
    L.Day.Okt[i] = PieceBand(snd.Lw.Day.Okt[i], e.piece.DayCorrection() + term);
    L.Night.Okt[i] = PieceBand(snd.Lw.Night.Okt[i], e.piece.NightCorrection() + term);
  }
  AddRoomDirectivity(L, snd, src, Mic.Coord, e);
  L.CalcLa();
  SetRoomMaxLevels(L, snd);
  return e;
}

// ---- Protocol rows ----

// The level rows, each naming the source (or piece) it is about.
void WriteLevelRows(TExcelReport& report, const std::string& source, const TMicrofObj& Mic,
                    const TSnipLevel& e) {
  const TRoomPeriods periods = RoomPeriodsOf(Mic);
  const std::string at = "Уровни звукового давления от источника " + source + " в расчётной точке ";
  if (periods.day)
    report.ValueRow(at + "днём, дБ", "ф-ла(1)[1]").Bold().Small(kOriginColumn).Levels(e.result.Day);
  if (periods.night)
    report.ValueRow(at + "ночью, дБ", "ф-ла(1)[1]").Bold().Small(kOriginColumn).Levels(e.result.Night);
}

void WriteSnipLevelRows(TExcelReport& report, const TSoundObj& snd, const TXYZ& src, const TMicrofObj& Mic,
                        const std::string& SubName, const TSnipLevel& e) {
  WriteRoomSourceHead(report, snd, src, Mic, SubName, e, true);
  WriteRoomRadiationRows(report, snd, e);
  WriteNearFieldRow(report, e, e.chi, "Табл.2 [1]");
  WriteLevelRows(report, RoomSourceName(snd, SubName), Mic, e);
}

}  // namespace

double GetSNIPNearFieldKoef(double r, double lmax) {
  return NearFieldByTable(kNearFieldTable.data(), kNearFieldTable.size(), r, lmax);
}

TDayNightVals SNIPRoomReduce(const TSoundObj& snd, const TXYZ& src, const TMicrofObj& Mic,
                             const std::string& SubName, TCalcContext& ctx) {
  TDayNightVals result;
  result.Clear();
  if (Mic.ParentRoom == nullptr) return result;
  const TSnipLevel e = EvaluateSnipLevel(snd, src, Mic, Mic.ParentRoom->SoundProps, ctx.State(snd));
  result = e.result;
  if (ctx.WritesDetail()) {
    // The level is complete: a failing spreadsheet only cuts the block short.
    WriteSnipLevelRows(*ctx.Report(), snd, src, Mic, SubName, e);
  }
  return result;
}
