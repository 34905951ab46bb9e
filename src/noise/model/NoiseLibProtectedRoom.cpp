// The level in the protected room behind a facade point, from the outdoor level at the point,
// the insulation of the window and the acoustics of the room (the noise-protection code,
// formulas (13), (19), (22), (26) and (28)):
//   room level = outdoor level - R + 10 lg S - 10 lg B - 10 lg k
// with R the insulation of the window by band, S its area, B the room constant by band and k the
// diffuseness coefficient; each logarithm term is dropped when its argument is not positive.
// B is B1000 times the frequency multiplier of the room's volume class, or given by band; the
// required insulation of the window is what brings the outdoor level down to the permissible
// level of the room. The step-by-step protocol rows follow the calculation.

#include <cmath>
#include <string>

#include "noise/model/CalcContext.h"
#include "noise/model/ExcelReport.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/NoiseReports.h"
#include "noise/model/SoundCommander.h"
#include "platform/NumberFormat.h"
#include "platform/Workbook.h"
#include "world/Architect.h"

namespace {

// The index of the 1000 Hz band.
constexpr int k1000Hz = 5;
// Room volume classes of the frequency multiplier, m³: below the first, up to the second
// (both included), above it.
constexpr double kSmallRoomVolume = 200;
constexpr double kLargeRoomVolume = 1000;
// The frequency multiplier of the room constant by band and volume class (small, middle, large).
constexpr double kFrequencyMultiplier[kOktavCount][3] = {
    {0.8, 0.65, 0.5}, {0.8, 0.65, 0.5}, {0.75, 0.62, 0.5}, {0.7, 0.64, 0.55}, {0.8, 0.75, 0.7},
    {1.0, 1.0, 1.0},  {1.4, 1.5, 1.6},  {1.8, 2.4, 3.0},   {2.5, 4.2, 6.0}};
// How the room data are given (BarrierCalcMethod).
constexpr int kRoomByB1000 = 0;
constexpr int kRoomByBands = 1;
// The short protocol of the source impact report.
constexpr int kShortProtocol = 4;

// 10 lg x, or 0 when x is not positive.
double TenLgOrZero(double x) {
  return x > 0 ? 10 * std::log10(x) : 0;
}

int VolumeClass(double V) {
  if (V < kSmallRoomVolume) return 0;
  return V <= kLargeRoomVolume ? 1 : 2;
}

// The room data by band: B, its term C = 10 lg B and K = 10 lg k, and the multiplier μ or k
// shown in the protocol.
struct TRoomTerms {
  TOktavArray B{};
  TOktavArray C{};
  TOktavArray K{};
  TOktavArray mu{};
  TOktavArray k{};
};

TRoomTerms RoomTerms(const TMicrofObj& mic, const TRoomServices& rooms) {
  TRoomTerms t;
  for (int b = 0; b < kOktavCount; ++b) {
    if (mic.BarrierCalcMethod == kRoomByB1000) {
      t.mu[b] = kFrequencyMultiplier[b][VolumeClass(mic.Vpom)];
      t.B[b] = mic.Bpom > 0 ? mic.Bpom * t.mu[b] : 0;
      t.K[b] = TenLgOrZero(mic.Kdif);
    } else if (mic.BarrierCalcMethod == kRoomByBands) {
      t.k[b] = rooms.KdifByAlfaMean(mic.OktAlfaMean[b]);
      t.B[b] = mic.OktBpom[b];
      t.K[b] = TenLgOrZero(t.k[b]);
    }
    t.C[b] = TenLgOrZero(t.B[b]);
  }
  return t;
}

// What the calculation leaves for its protocol besides the point's results.
struct TFlatProtocolValues {
  TRoomTerms terms;
  TDayNightVals required;     // N: the required insulation by period
  TDayNightVals transmitted;  // T: the room level without the background
  TDayNightVals background;   // the room background as it was added
};

// ---- Protocol rows ----

// A row of the full form: the caption in column 1 (merged to 3 without an extra text), the extra
// text in 2-3, the origin in 4.
TProtocolRow FlatRow(TExcelReport& report, const std::string& caption, const std::string& extra,
                     const std::string& origin) {
  TProtocolRow row = report.NextRow();
  row.Text(1, caption);
  if (extra.empty()) {
    row.Merge(1, 3);
  } else {
    row.Merge(2, 3).Text(2, extra);
  }
  row.Text(kOriginColumn, origin);
  return row;
}

void WriteRoomDataRows(TExcelReport& report, const TMicrofObj& mic, const TRoomTerms& t) {
  if (mic.BarrierCalcMethod == kRoomByB1000) {
    FlatRow(report, "Частотный множитель m", "Объём помещения V = " + FormatFloat("0.00", mic.Vpom) + " м3",
            "табл. 8.3 [17]")
        .Symbol(1, platform::Utf8Length("Частотный множитель m"))
        .Bands(t.mu, "##0.00");
    const std::string b1000 = "Постоянная помещения на частоте 1000 Гц: B1000 = ";
    FlatRow(report, "Постоянная помещения B, м2", b1000 + FormatFloat("0.00", mic.Bpom) + " м2", "ф-ла (22) [17]")
        .Subscript(2, platform::Utf8Length("Постоянная помещения на частоте 1000 Гц: B") + 1, 4)
        .Bands(t.B, "##0.0");
    TOktavArray kdif;
    kdif.fill(mic.Kdif);
    FlatRow(report, "Коэффициент диффузности звукового поля, k", "", "исходные данные").Bands(kdif, "##0.00");
  } else if (mic.BarrierCalcMethod == kRoomByBands) {
    FlatRow(report, "Постоянная помещения B, м2", "", "исходные данные").Bands(mic.OktBpom, "##0.00");
    const std::string alfa = "Средний коэффициент звукопоглощения, aср";
    FlatRow(report, alfa, "", "исходные данные")
        .Symbol(1, platform::Utf8Length(alfa) - 2)
        .Subscript(1, platform::Utf8Length(alfa) - 1, 2)
        .Bands(mic.OktAlfaMean, "##0.00");
    FlatRow(report, "Коэффициент диффузности звукового поля, k", "", "табл. 4 [1]").Bands(t.k, "##0.00");
  }
}

// The transmitted level, then with UseFon the background and the sum, for one period.
void WriteRoomLevelRows(TExcelReport& report, const TMicrofObj& mic, const TFlatProtocolValues& v, bool day,
                        bool useFon) {
  const std::string period = day ? "днём" : "ночью";
  const std::string area = "Площадь огр.конструкции S = " + FormatFloat("0.00", mic.Sbar) + " м2";
  FlatRow(report, "УЗД прошедшего звука в помещении Lпом " + period + ", дБ", area, "ф-ла (13) [1]")
      .Levels(day ? v.transmitted.Day : v.transmitted.Night, "0.#")
      .Bold(!useFon);
  if (!useFon) return;
  FlatRow(report, "Октавные уровни фонового шума в помещении " + period + ", дБ", "", "исходные данные")
      .Levels(day ? v.background.Day : v.background.Night, "0.#");
  FlatRow(report, "Октавные УЗД с учётом фона в помещении " + period + " Lпом, дБ", "", "ф-ла (19) [1]")
      .Levels(day ? mic.LpFlat.Day : mic.LpFlat.Night, "0.#")
      .Bold();
}

void WriteFullForm(TExcelReport& report, const TMicrofObj& mic, const TFlatProtocolValues& v, bool useFon) {
  report.TitleRow("Расчёт уровней звукового давления в помещении (" + mic.PDUFlat.Name + ")", 50, 11);
  WriteRoomDataRows(report, mic, v.terms);
  if (EvaluatesDay(mic.TimeTip))
    FlatRow(report, "Требуемая звукоизоляция окном днём, Rтр(день), дБ", "", "ф-лы (26),(28) [1]")
        .Values(v.required.Day, "0.#");
  if (EvaluatesNight(mic.TimeTip))
    FlatRow(report, "Требуемая звукоизоляция окном ночью, Rтр(ночь), дБ", "", "ф-лы (26),(28) [1]")
        .Values(v.required.Night, "0.#");
  FlatRow(report, "Максимальная требуемая звукоизоляция окном , Rтр, дБ", "", "max (Rтр(день) и Rтр(ночь))")
      .Values(mic.NeedableFlatIsolation, "0.#");
  TSoundVals R = mic.Barier;
  if (R.isempty) R.Okt.fill(R.La);
  FlatRow(report, "Фактическая звукоизоляция ограждающей конструкцией R, дБ", "Название: " + mic.BarierName,
          "исходные данные")
      .Values(R, "#0.0");
  if (EvaluatesDay(mic.TimeTip)) WriteRoomLevelRows(report, mic, v, true, useFon);
  if (EvaluatesNight(mic.TimeTip)) WriteRoomLevelRows(report, mic, v, false, useFon);
}

void WriteShortForm(TExcelReport& report, const TMicrofObj& mic) {
  const auto shortRow = [&report](const std::string& caption) {
    TProtocolRow row = report.NextRow();
    row.Merge(1, 4).Text(1, caption);
    return row;
  };
  shortRow("Изоляция помещением проникающего звука, дБ")
      .Bands(mic.FlatIsolation.Okt, "0.0")
      .Value(kLaColumn, mic.FlatIsolation.La, "0.#")
      .Value(kMaxLaColumn, mic.FlatIsolation.MaxLa, "0.#");
  const auto levelsRow = [&shortRow](const std::string& caption, const TSoundVals& levels) {
    shortRow(caption).LevelBands(levels.Okt, "0.0").Level(kLaColumn, levels.La, "0.#").Level(kMaxLaColumn, levels.MaxLa, "0.#").Bold();
  };
  if (EvaluatesDay(mic.TimeTip))
    levelsRow("Суммарные уровни звукового давления в помещении днём, Lпом, дБ", mic.LpFlat.Day);
  if (EvaluatesNight(mic.TimeTip))
    levelsRow("Суммарные уровни звукового давления в помещении ночью, Lпом, дБ", mic.LpFlat.Night);
}

// The permissible levels of the room, the correction note and the exceedances.
void WriteNormRows(TExcelReport& report, const TMicrofObj& mic, bool shortForm) {
  WritePermissibleRows(report, mic.PDUFlat, mic.TimeTip);
  WriteCorrectionNote(report, mic.UseMinus5, mic.UsePlus10);
  WriteExceedanceRows(report, mic.LpFlat, mic.PDUFlat, mic.TimeTip, shortForm ? "" : "Lпом - Lдоп",
                      shortForm ? 4 : 3);
}

}  // namespace

void TMicrofObj::CalcFlat(int CalcTip) {
  TCalcContext ctx(ParentWorld != nullptr ? ParentWorld->ExcelReport.get() : nullptr);
  CalcFlat(CalcTip, ctx);
}

void TMicrofObj::CalcFlat(int CalcTip, TCalcContext& ctx) {
  if (Commander == nullptr) return;
  TFlatProtocolValues v;
  NeedableFlatIsolation.Clear();
  LpFlat.Clear();
  if (GapWidth > 0 && GapHeight > 0) Sbar = GapWidth * GapHeight;
  const double E = TenLgOrZero(Sbar);
  Barier.MaxLa = Barier.La;
  v.terms = RoomTerms(*this, Commander->RoomServices);
  const TRoomTerms& t = v.terms;

  TDayNightVals N;
  TDayNightVals M;
  N.Clear();
  M.Clear();
  for (int b = 0; b < kOktavCount; ++b) {
    if (Barier.isempty) Barier.Okt[b] = Barier.La;
    FlatIsolation.Okt[b] = Barier.Okt[b] + t.C[b] + t.K[b] - E;
    N.Day.Okt[b] = Lp.Day.Okt[b] - t.C[b] - t.K[b] + E - PDUFlat.Day.Okt[b];
    N.Night.Okt[b] = Lp.Night.Okt[b] - t.C[b] - t.K[b] + E - PDUFlat.Night.Okt[b];
    LpFlat.Day.Okt[b] = Lp.Day.Okt[b] - FlatIsolation.Okt[b];
    LpFlat.Night.Okt[b] = Lp.Night.Okt[b] - FlatIsolation.Okt[b];
    M.Day.Okt[b] = LpFlat.Day.Okt[b] + (Lp.Day.MaxLa - Lp.Day.La);
    M.Night.Okt[b] = LpFlat.Night.Okt[b] + (Lp.Night.MaxLa - Lp.Night.La);
  }
  const double C = t.C[k1000Hz];
  const double K = t.K[k1000Hz];
  N.Day.La = Lp.Day.La - C - K + E - PDUFlat.Day.La;
  N.Day.MaxLa = Lp.Day.MaxLa - C - K + E - PDUFlat.Day.MaxLa;
  N.Night.La = Lp.Night.La - C - K + E - PDUFlat.Night.La;
  N.Night.MaxLa = Lp.Night.MaxLa - C - K + E - PDUFlat.Night.MaxLa;
  N.KillMinuses();
  v.required = N;
  NeedableFlatIsolation = N.MaximorumOkt();
  NeedableFlatIsolation.KillMinuses();
  FlatIsolation.La = Barier.Okt[k1000Hz] + C + K - E;
  FlatIsolation.MaxLa = FlatIsolation.La;

  LpFlat.Day.CalcLa();
  M.CalcLa();
  LpFlat.Day.MaxLa = M.Day.La;
  LpFlat.Night.CalcLa();
  LpFlat.Night.MaxLa = M.Night.La;
  v.transmitted = LpFlat;

  const TSoundCalcParams& params = Commander->SoundParams;
  if (params.UseFon) {
    // The background is added with its maxima at its equivalent levels; the point keeps the
    // maxima entered.
    v.background = FlatFon;
    v.background.Day.MaxLa = v.background.Day.La;
    v.background.Night.MaxLa = v.background.Night.La;
    LpFlat.EnSum(v.background, params.DoGrowMax);
    LpFlat.CalcLa();
  }

  TExcelReport* report = ctx.Report();
  if (report == nullptr || !ctx.ProtocolOn()) return;
  if (CalcTip == kShortProtocol) {
    WriteShortForm(*report, *this);
  } else {
    WriteFullForm(*report, *this, v, params.UseFon);
  }
  WriteNormRows(*report, *this, CalcTip == kShortProtocol);
}
