// The protocol rows of one point source at one calculation point outdoors.

#include "noise/propagation/PointProtocol.h"

#include <cmath>

#include "noise/model/ExcelReport.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/PropagationState.h"
#include "noise/model/SoundObj.h"
#include "noise/propagation/PiecePower.h"
#include "platform/NumberFormat.h"
#include "platform/Workbook.h"

namespace {

// A point source's title is a tall row in size 11. The title of a piece of a line or area source
// is an ordinary row in size 10 with no height set.
constexpr double kPointTitleHeight = 50;
constexpr double kPointTitleFontSize = 11;
constexpr double kPieceTitleFontSize = 10;
// Rows with a two-line parameter text or a long caption.
constexpr double kTallRowHeight = 40;
// The two citations differ by their brackets. The plain one goes with a point source's powers, the
// bracketed one with a maximum power taken over unchanged for a piece.
constexpr const char* kInputData = "исходные данные";
constexpr const char* kInputDataCited = "[исходные данные]";
// Cited by the direct sound, by each single image source and by a result that no images were added
// to, because one formula gives all three.
constexpr const char* kDirectSoundOrigin = "ф-ла(3)[10]";

std::string Coordinates(const TXYZ& P) {
  return FormatFloat("0.00", P.x) + "," + FormatFloat("0.00", P.y) + "," + FormatFloat("0.00", P.z);
}

// Cells 5 to 13 merged, the value in 5 (a correction that holds for every band).
void MergedBandsValue(TProtocolRow& row, double value) {
  row.Merge(kFirstBandColumn, kLastBandColumn).Value(kFirstBandColumn, value);
}

// The centred bold first band cell of the correction rows.
void CentreBoldFirstBand(TProtocolRow& row) {
  row.Centre(kFirstBandColumn).CellBold(kFirstBandColumn);
}

// A power row citing the input data: caption over 1-3, the citation small.
TProtocolRow CitedPowerRow(TExcelReport& report, const std::string& caption, const std::string& origin) {
  // The row is returned unfinished: the caller still has to put the band levels in.
  TProtocolRow row = report.ValueRow(caption, origin);
  row.Small(kOriginColumn);
  return row;
}

// The given levels with a constant added to their non-zero bands.
TDayNightVals Plus(const TDayNightVals& vals, double term) {
  // Works on a copy, so the source's own levels stay as given. A zero band stays zero instead of
  // turning into a level: with a term of 20, a band of 60 shows 80 and a band of 0 still shows 0.
  TDayNightVals shown = vals;
  shown.PlusToOktNoZero(term);
  return shown;
}

}  // namespace

// TimeTip 0 asks for both periods, 1 for the day and 2 for the night. With any other value both
// tests fail and the period rows are left out.
bool WritesDay(const TMicrofObj& Mic) {
  return Mic.TimeTip == 0 || Mic.TimeTip == 1;
}

bool WritesNight(const TMicrofObj& Mic) {
  return Mic.TimeTip == 0 || Mic.TimeTip == 2;
}

// Reduces the calculation point to two flags, so the rows can be written later from a stored
// record without the point itself.
TRowPeriods RowPeriodsOf(const TMicrofObj& Mic) {
  return {WritesDay(Mic), WritesNight(Mic)};
}

const char* PeriodWord(bool day) {
  return day ? "днём" : "ночью";
}

// Returns a reference into vals, not a copy. Adjusted levels must therefore sit in a named
// variable while the reference is in use, as Pl and Ml do in WriteLinePiecePower.
const TSoundVals& PeriodOf(const TDayNightVals& vals, bool day) {
  return day ? vals.Day : vals.Night;
}

// ---- Rows shared with the image sources ----------------------------------------------------------

void WriteSolidAngleRow(TExcelReport& report, double Teta, double DW) {
  // DW is written as passed in and is not worked out again from Teta. The Symbol calls at the end
  // take a column and a character position counted from 1: 28 is the W of "DW" in the caption, 7
  // and 9 are the p and W of "10Lg(4p/W)". Rewording any of these texts means counting the
  // positions again.
  TProtocolRow row =
      report.ParamRow("Поправка на телесный угол DW, дБ", "W = " + FormatFloat("0.00", Teta), "10Lg(4p/W)");
  TOktavArray all{};
  all.fill(DW);
  row.Bands(all);
  CentreBoldFirstBand(row);
  // W shown as Ω, p as π.
  row.Symbol(1, 28).Symbol(3, 1).Symbol(kOriginColumn, 7).Symbol(kOriginColumn, 9);
}

void WriteDirectivityIndexRow(TExcelReport& report, bool useDirection, double angle,
                              const TSourceProps& source, const TOktavArray& Di) {
  // Without a directivity in use the angle has no meaning, so the parameter cell stays empty. The
  // Di bands are written either way, which keeps the DW + Di of the next row traceable.
  const std::string param = useDirection ? "угол разности = " + FormatFloat("0.0 °", angle) : std::string();
  TProtocolRow row = report.ParamRow("Показатель направленности источника Di, дБ", param, source.Alias());
  row.Bands(Di);
  CentreBoldFirstBand(row);
}

void WriteDirectivityRow(TExcelReport& report, const std::string& symbol, const TOktavArray& Dc) {
  TProtocolRow row =
      report.ParamRow("Поправка на направленность источника " + symbol + ", дБ", symbol, "DW + Di");
  row.Bands(Dc);
  CentreBoldFirstBand(row);
  // Character 2 of "DW + Di" is the W, shown as Ω like in the solid angle row.
  row.Symbol(kOriginColumn, 2);
}

void WriteDivergenceRow(TExcelReport& report, double distance, double Adiv) {
  // Divergence does not depend on frequency, so one value stands for all bands. Both numbers come
  // from the caller, and nothing here checks that they belong together.
  report
      .ParamRow("Затухание из-за геометрической дивергенции, Adiv, дБ",
                "расстояние = " + FormatFloat("0.00 м", distance), "ф-ла (7) [10]")
      .SingleValue(FormatFloat("0.0", Adiv));
}

void WriteAirAbsorptionRows(TExcelReport& report, const TPropagationState& air, const TOktavArray& Aatm,
                            std::string_view temperaturePattern) {
  // The "%" is a sign after the humidity, which is not scaled.
  const std::string conditions = "Ta=" + FormatFloat(temperaturePattern, air.Temperature) + ",°C  " +
                                 "Pa=" + FormatFloat("0.##", air.Pressure) + ",кПа  " +
                                 "hотн.=" + FormatFloat("0.##", air.Humidity) + "%";
  // The coefficient is per kilometre, while the row after it holds the loss over the actual path.
  // Only columns 1 and 2 are merged, which leaves column 3 for the air conditions. Characters 41
  // and 42 of the caption are the "a" and the comma behind it, so they move if the wording
  // changes.
  report.NextRow()
      .Merge(1, 2)
      .Text(1, "Коэффициент затухания звука в атмосфере a, дБ/км")
      .Text(3, conditions)
      .Text(kOriginColumn, "ф-ла (5) [9]")
      .Bands(air.AtmAlfa, "0.00")
      .Height(kTallRowHeight)
      .Symbol(1, 41)
      .Symbol(1, 42);
  report.ValueRow("Учет затухания звука в атмосфере Aatm, дБ", "ф-ла (8) [10]")
      .Bands(Aatm)
      .Height(kTallRowHeight);
}

TProtocolRow WriteLevelsRow(TExcelReport& report, const std::string& caption, const std::string& origin,
                            const TSoundVals& levels) {
  // The row is handed back so that a caller can format it further. The levels are written as they
  // stand; a caller whose La is out of step with the bands has to set it first, as WriteImageSum
  // does.
  TProtocolRow row = report.ValueRow(caption, origin);
  row.Bold().Small(kOriginColumn).Levels(levels);
  return row;
}

void WriteBoldNoteRow(TExcelReport& report, const std::string& text) {
  report.NextRow().Bold().Merge(1, kProtocolColumnCount).Text(1, text);
}

// CalcLa runs on a copy, so the caller's levels keep the La they had.
double BandsLa(const TSoundVals& levels) {
  TSoundVals copy = levels;
  return copy.CalcLa();
}

// ---- The point source's own rows -----------------------------------------------------------------

TPointProtocol::TPointProtocol(TExcelReport& report, const TSoundObj& Snd, const TMicrofObj& Mic,
                               const std::string& Name)
    : TPointProtocol(report, Snd, RowPeriodsOf(Mic), Name) {}

// The periods are fixed here for the life of the object. Each method that writes rows per period
// tests day_ and night_ and skips a period that was not asked for.
TPointProtocol::TPointProtocol(TExcelReport& report, const TSoundObj& Snd, TRowPeriods periods,
                               const std::string& Name)
    : report_(report), snd_(Snd), name_(Name), day_(periods.Day), night_(periods.Night) {}

void TPointProtocol::WriteHeader(const TSoundPath& path, const TWayPiece& piece, const TPointTerms& terms,
                                 const TPropagationState& air) {
  // The rows follow the order of the calculation. Passing false for simplified makes the gradient
  // row cite its table by the road's method number.
  WriteTitleRow(path);
  WriteSourceTerms(path, piece, terms, false);
  WriteAirAbsorption(terms, air);
}

void TPointProtocol::WriteTitleRow(const TSoundPath& path) {
  WriteTitle(path.Source);
}

void TPointProtocol::WriteSourceTerms(const TSoundPath& path, const TWayPiece& piece, const TPointTerms& terms,
                                      bool simplified) {
  // The geometry type selects one power block, since a point's power is whole while a piece's has
  // to be scaled by its length or area. The gradient follows the power it corrects. DW and Di come
  // before Dc because Dc is their sum.
  if (snd_.GeomTip == kSoundPoint) WritePointPower();
  if (snd_.GeomTip == kSoundLine) WriteLinePiecePower(piece, terms);
  if (snd_.GeomTip == kSoundArea) WriteSurfacePiecePower(piece);
  if (piece.Gradient) WriteGradient(piece, simplified);
  const TDirectivityTerms& directivity = terms.Directivity;
  WriteSolidAngleRow(report_, path.Teta, directivity.DW);
  WriteDirectivityIndexRow(report_, snd_.UseDirection, directivity.Angle,
                           snd_.InitialData.OktavDirectivity.Source, directivity.Di);
  WriteDirectivityRow(report_, "Dc", directivity.Dc);
  WriteDivergenceRow(report_, path.Distance, terms.Adiv);
}

void TPointProtocol::WriteAirAbsorption(const TPointTerms& terms, const TPropagationState& air) {
  WriteAirAbsorptionRows(report_, air, terms.Aatm, "0.##");
}

void TPointProtocol::WriteBackgroundCut(const TDayNightVals& L) {
  report_.MessageRow(
      "УЗД источника в расчётной точке меньше фонового значения. Дальнейший расчёт нецелесообразен.");
  // The way was cut before any image source was added, so the result cites the direct sound
  // formula.
  WriteResult(L, false);
}

void TPointProtocol::WriteTitle(const TXYZ& P) {
  const std::string lead = "Источник шума: " + name_;
  const std::string coordinates = ", координаты источника (x,y,z), м =[" + Coordinates(P) + "]";
  TProtocolRow row = snd_.GeomTip == kSoundPoint
                         ? report_.TitleRow(lead + coordinates, kPointTitleHeight, kPointTitleFontSize)
                         : report_.NextRow()
                               .Bold()
                               .FontSize(kPieceTitleFontSize)
                               .Merge(1, kProtocolColumnCount)
                               .Text(1, lead + coordinates);
  // The name stays bold and the coordinates do not. The start and count are in characters, not
  // bytes, because a Cyrillic letter takes two bytes in UTF-8. For the name "N1" the lead has 17
  // characters but 29 bytes, so the plain part starts at character 18.
  row.Characters(1, platform::Utf8Length(lead) + 1, platform::Utf8Length(coordinates)).SetBold(false);
}

void TPointProtocol::WritePointPower() {
  const TInitialSoundVals& data = snd_.InitialData;
  // Day rows come before night rows, here and in the other period loops. A point's power is shown
  // without any length or area term.
  for (const bool day : {true, false}) {
    if (!(day ? day_ : night_)) continue;
    const std::string when = PeriodWord(day);
    report_.ValueRow("Уровни звуковой мощности источника " + when + ", Lw, дБ", kInputData)
        .Bold()
        .Small(kOriginColumn)
        .LevelBands(PeriodOf(snd_.Lw, day).Okt);
    // A maximum level exists only for a pulse source. It is read from the initial data, whereas Lw
    // is the source's own member.
    if (data.isPulse) {
      report_
          .ValueRow("Уровни звуковой мощности максимального звука источника " + when + ", Lwx, дБ",
                    kInputData)
          .Bold()
          .Small(kOriginColumn)
          .LevelBands(PeriodOf(data.MaxSpectr, day).Okt);
    }
  }
}

void TPointProtocol::WriteLinePiecePower(const TWayPiece& piece, const TPointTerms& terms) {
  const TInitialSoundVals& data = snd_.InitialData;
  const double length = piece.Length;
  const bool driveway = IsDriveway(data);
  const std::string lseg = "Lseg = " + FormatFloat("0.0 м", length);
  // An ordinary line's power is per metre, so a 50 m piece adds 10 lg 50 = 17.0 dB. A driveway's
  // power is that of one pass: at 20 km/h the same piece adds 10 lg(50 / 20000) = -26.0 dB. The
  // length must be above 0, as the logarithm of 0 is minus infinity.
  const TDayNightVals Pl =
      Plus(snd_.Lw, driveway ? DrivewayPieceTerm(length, piece.Speed) : 10 * std::log10(length));
  // This flag decides two things that must agree: whether the length term is added to the maximum,
  // and which caption and citation the maximum's row carries below.
  const bool maxAsGiven = data.isMaxFromNearestPoint || data.SoundTip == kSoundTipTransport;
  const TDayNightVals Ml = maxAsGiven ? data.MaxSpectr : Plus(data.MaxSpectr, 10 * std::log10(length));
  for (const bool day : {true, false}) {
    if (!(day ? day_ : night_)) continue;
    const std::string when = PeriodWord(day);
    if (driveway) {
      report_
          .ParamRow("Уровни звуковой мощности источника " + when + ", Lw, дБ",
                    "ls = " + FormatFloat("0.0 м", length) + "\n" +
                        "V = " + FormatFloat("0.0 км/ч", piece.Speed),
                    "Lw = Lwmax + 10lg(ls/1000V)")
          .Height(kTallRowHeight)
          .LevelBands(PeriodOf(Pl, day).Okt);
      // The traffic correction is a row of its own and is not contained in the Lw row above it.
      // The day row is written even when the correction is 0. The night row needs a positive one:
      // 10 vehicles per hour give 10 dB and a row, 1 per hour gives 0 dB and none.
      const double dLN = day ? terms.dLNDay : terms.dLNNight;
      if (day || dLN > 0) {
        const std::string n = day ? "Nд" : "Nн";
        TProtocolRow row = report_.ParamRow("Поправка на интенсивность движения " + when + ", dLN, дБ",
                                            n + " = " + FormatFloat("0.# ед/ч", day ? piece.Na : piece.NaNight),
                                            "10Lg(" + n + ")");
        MergedBandsValue(row, dLN);
      }
    } else {
      report_
          .ParamRow("Приведённые уровни звуковой мощности источника " + when + ", Lw, дБ", lseg,
                    "Lw(удельн.) + 10Lg(Lseg)")
          .LevelBands(PeriodOf(Pl, day).Okt);
    }
    if (!data.isPulse) continue;
    // An unscaled maximum cites the input data. A scaled one shows the piece length and the
    // formula, so the reader can repeat the sum.
    if (maxAsGiven) {
      CitedPowerRow(report_, "Уровни звуковой мощности максимального звука источника " + when + ", Lwx, дБ",
                    kInputDataCited)
          .LevelBands(PeriodOf(Ml, day).Okt);
    } else {
      report_
          .ParamRow(
              "Приведённые уровни звуковой мощности максимального звука источника " + when + ", Lwx, дБ",
              lseg, "Lwx(удельн.) + 10Lg(Lseg)")
          .LevelBands(PeriodOf(Ml, day).Okt);
    }
  }
}

void TPointProtocol::WriteSurfacePiecePower(const TWayPiece& piece) {
  const TInitialSoundVals& data = snd_.InitialData;
  const double S = piece.Area;
  // "Sх" with the Cyrillic х, as the engineers' forms write it; the formula keeps the Latin x.
  const std::string sx = "Sх = " + FormatFloat("0.0 м2", S);
  // The power is per square metre, so a part of 20 m2 adds 10 lg 20 = 13.0 dB. The area must be
  // above 0.
  const TDayNightVals Pa = Plus(snd_.Lw, 10 * std::log10(S));
  // Unlike for a line piece, a transport source gets no exception here: isMaxFromNearestPoint
  // alone keeps the maximum unscaled.
  const TDayNightVals Ma =
      data.isMaxFromNearestPoint ? data.MaxSpectr : Plus(data.MaxSpectr, 10 * std::log10(S));
  for (const bool day : {true, false}) {
    if (!(day ? day_ : night_)) continue;
    const std::string when = PeriodWord(day);
    report_
        .ParamRow("Приведённые уровни звуковой мощности источника " + when + ", Lw, дБ", sx,
                  "Lw(удельн.) + 10Lg(Sx)")
        .LevelBands(PeriodOf(Pa, day).Okt);
    if (!data.isPulse) continue;
    if (data.isMaxFromNearestPoint) {
      CitedPowerRow(report_, "Уровни звуковой мощности максимального звука источника " + when + ", Lwx, дБ",
                    kInputDataCited)
          .LevelBands(PeriodOf(Ma, day).Okt);
    } else {
      report_
          .ParamRow(
              "Приведённые уровни звуковой мощности максимального звука источника " + when + ", Lwx, дБ", sx,
              "Lwx(удельн.) + 10Lg(Sx)")
          .LevelBands(PeriodOf(Ma, day).Okt);
    }
  }
}

void TPointProtocol::WriteGradient(const TWayPiece& piece, bool simplified) {
  // The gradient tables of the road methods: the handbook, ODM 218.2.013-2011, SP 276.1325800.2016;
  // the simplified mode cites ODM 218.2.013-2011 for a road by it and the handbook otherwise.
  const int method = snd_.InitialData.Road.MethodTip;
  // The simplified mode looks at useODM and ignores the method number. Otherwise methods 0, 1 and
  // 2 each have their citation, and an unknown method leaves the cell empty while the correction
  // is still written.
  const char* origin = simplified ? (snd_.InitialData.Road.useODM ? "табл. 6.4 [16]" : "табл. 23.2 [5]")
                       : method == 0 ? "табл. 23.2 [5]"
                       : method == 1 ? "табл. 6.4 [16]"
                       : method == 2 ? "табл. 6.4 [19]"
                                     : "";
  TProtocolRow row = report_.ParamRow("Поправка на продольный уклон дороги, дБ",
                                      "уклон = " + FormatFloat("0.# %", piece.Slope), origin);
  // The correction is one number for the whole spectrum, so it is repeated in each band.
  TOktavArray all{};
  all.fill(piece.GradientTerm);
  row.Bands(all);
  CentreBoldFirstBand(row);
}

void TPointProtocol::WriteObstacle() {
  report_.MessageRow("Источник внутри препятствия. Не принят к расчёту.");
}

// L holds the levels and M those for the maximum sound; M is read for pulse sources alone.
void TPointProtocol::WriteDirectSound(const TDayNightVals& L, const TDayNightVals& M) {
  const bool pulse = snd_.InitialData.isPulse;
  for (const bool day : {true, false}) {
    if (!(day ? day_ : night_)) continue;
    const std::string tail = " в расчётной точке " + std::string(PeriodWord(day)) + ", дБ";
    WriteLevelsRow(report_, "Уровни звукового давления прямого звука от источника " + name_ + tail,
                   kDirectSoundOrigin, PeriodOf(L, day));
    if (!pulse) continue;
    const TSoundVals& max = PeriodOf(M, day);
    // Built by hand because WriteLevelsRow would make it bold, and this row is an auxiliary one
    // below the main levels.
    report_
        .ValueRow("* уровни звукового давления для определения максимального прямого звука от источника " +
                      name_ + tail,
                  kDirectSoundOrigin)
        .Small(kOriginColumn)
        .LevelBands(max.Okt)
        .Level(kLaColumn, max.La);
  }
  // Stands outside the period loop, so it appears once, as the heading of the image source rows
  // that follow.
  WriteBoldNoteRow(report_, "Расчёт отражённого звука");
}

void TPointProtocol::WriteImage(int k, const TDayNightVals& E) {
  for (const bool day : {true, false}) {
    if (!(day ? day_ : night_)) continue;
    // The number k goes into the name, which tells the image sources of one source apart.
    WriteLevelsRow(report_,
                   "Уровни звукового давления от мнимого источника " + name_ + "_мн.(" + std::to_string(k) +
                       ") в расчётной точке " + PeriodWord(day) + ", дБ",
                   kDirectSoundOrigin, PeriodOf(E, day));
  }
}

void TPointProtocol::WriteImageSum(const TDayNightVals& W) {
  for (const bool day : {true, false}) {
    if (!(day ? day_ : night_)) continue;
    TSoundVals sum = PeriodOf(W, day);
    // The La is worked out anew from the summed bands, on a local copy, so the row's La matches
    // its bands and W stays unchanged.
    sum.La = BandsLa(sum);
    WriteLevelsRow(
        report_,
        std::string("Суммарные уровни звукового давления от мнимых источников в расчётной точке ") +
            PeriodWord(day) + ", дБ",
        "ф-ла (19) [1]", sum);
  }
}

void TPointProtocol::WriteResult(const TDayNightVals& result, bool withImages) {
  for (const bool day : {true, false}) {
    if (!(day ? day_ : night_)) continue;
    // Nothing is added up here: result must already contain the images when withImages is set. The
    // flag merely switches the citation from the direct sound formula to the one for summing
    // levels.
    WriteLevelsRow(
        report_,
        "Уровни звукового давления от источника " + name_ + " в расчётной точке " + PeriodWord(day) + ", дБ",
        withImages ? "ф-ла (19)[1]" : kDirectSoundOrigin, PeriodOf(result, day));
  }
}
