// The emission model of ventilation systems: the sound power a fan sends through its nozzle into
// the duct (the duct side) and the noise its casing radiates, from catalogue octave levels or
// from the noise criteria of the ventilation handbooks (reference [4], level symbol "Lp", or
// reference [17], "Lw"); the duct network's attenuation comes off the duct side, the casing noise
// is added by energy, with the protocol rows of every step.

#include <cmath>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/NumberText.h"
#include "noise/emission/DuctNetwork.h"
#include "noise/emission/EmissionProtocol.h"
#include "noise/emission/SourcePower.h"
#include "noise/model/ExcelReport.h"
#include "noise/model/InitialSoundVals.h"
#include "platform/Workbook.h"

namespace {

constexpr int kWorksDayAndNight = 0;
constexpr int kWorksByDay = 1;
constexpr int kWorksByNight = 2;

// Every value the calculation forms, kept for the protocol rows that show it.
struct TFanWork {
  // The corrections DL2 (duct connection) or DL3 (exhaust nozzle); only one is looked up.
  TSoundVals dL2;
  TOktavArray dL3{};
  // Duct side and casing as the fan gives them: after DL1 and DL2 or DL3 (formula method), or
  // the catalogue levels without their A-weighting.
  TSoundVals ductGiven;
  TSoundVals casingGiven;
  // The casing less the enclosure on its bands above 0, as the enclosure rows show it.
  TSoundVals casingEnclosed;
  // The duct side (with DL2 added to the catalogue levels) and the casing that enter the total.
  TSoundVals duct;
  TSoundVals casing;
  // The network's elements and attenuation, the duct side after the network, the total.
  std::vector<TDuctElementLoss> losses;
  TSoundVals network;
  TSoundVals ductAfterNetwork;
  TSoundVals total;
};

TSoundVals Cleared() {
  TSoundVals v;
  v.Clear();
  return v;
}

TSoundVals Flat(double level) {
  TSoundVals v = Cleared();
  v.PlusToOkt(level);
  return v;
}

// The logarithm of a quantity of the fan, which must be positive for its level to exist.
double LevelTerm(double value, const char* what) {
  if (!(value > 0)) throw std::domain_error(what);
  return std::log10(value);
}

// The formula method: flat spectra of the noise criteria, corrected by DL1 and DL2 or DL3.
void FormulaSpectra(const TNVent& vent, TFanWork& work) {
  const double pressureAndFlow = 20 * LevelTerm(vent.H, "pressure") + 10 * LevelTerm(vent.Q, "flow");
  const double Ld = vent.L + pressureAndFlow + vent.dL;
  work.ductGiven = Flat(Ld);
  work.ductGiven.MinusToOktNoZero(vent.dL1);
  if (vent.dL2.use) {
    work.ductGiven.PlusToOktNoZero(work.dL2.Okt);
  } else if (!vent.useSP) {
    work.ductGiven.MinusToOktNoZero(work.dL3);
  }
  // The method of reference [17] has no casing noise; in a fan room the casing is not heard.
  if (vent.inVentkamera || vent.useSP) return;
  const double Lc = vent.Lvv + 20 * LevelTerm(vent.H, "pressure") + 10 * LevelTerm(vent.D, "diameter") + vent.dL;
  work.casingGiven = Flat(Lc);
  work.casingGiven.MinusToOktNoZero(vent.dL1);
}

// The catalogue method: the octave levels of the inlet (supply) or outlet (exhaust) and around
// the fan, without the A-weighting when they were given A-weighted.
void CatalogueSpectra(const TNVent& vent, bool isAkorr, TFanWork& work) {
  work.ductGiven.PlusToOkt(vent.isPritok ? vent.KatIn : vent.KatOut);
  work.casingGiven.PlusToOkt(vent.KatOkr);
  if (isAkorr) {
    work.ductGiven.MinusA();
    work.casingGiven.MinusA();
  }
}

void ComputeFan(const TInitialSoundVals& data, TFanWork& work) {
  const TNVent& vent = data.Vent;
  work.ductGiven = Cleared();
  work.casingGiven = Cleared();
  work.dL2 = Cleared();
  if (vent.dL2.use) {
    work.dL2 = vent.dL2.GetdL2Value();
  } else {
    work.dL3 = vent.GetdL3Value();
  }
  if (vent.useKat) {
    CatalogueSpectra(vent, data.isAkorr, work);
  } else {
    FormulaSpectra(vent, work);
  }
  work.casingEnclosed = work.casingGiven;
  work.casingEnclosed.MinusToOktNoZero(data.Koguh.Vals);
  const bool enclosure = data.Koguh.Exists && !vent.inVentkamera;
  work.duct = work.ductGiven;
  work.casing = work.casingGiven;
  if (vent.useKat) {
    // With a duct connection DL2 enters every band, one the catalogue left at 0 too.
    if (vent.dL2.use) work.duct.PlusToOkt(work.dL2.Okt);
    if (enclosure) work.casing.MinusToOkt(data.Koguh.Vals);
  } else if (enclosure) {
    work.casing = work.casingEnclosed;
  }
  work.losses = DuctNetworkLosses(vent);
  work.network = SumDuctNetwork(work.losses);
  work.ductAfterNetwork = work.duct;
  work.ductAfterNetwork.MinusToOktNoZero(work.network);
  work.total = work.ductAfterNetwork;
  if (!vent.inVentkamera) work.total.EnSumToOkt(work.casing.Okt);
}

TDayNightVals FanPower(const TInitialSoundVals& data, const TSoundVals& total) {
  TSoundVals power = total;
  if (!power.CheckIsEmpty()) power.CalcLa();
  TDayNightVals result;
  result.Clear();
  if (data.TimeTip == kWorksDayAndNight || data.TimeTip == kWorksByDay) result.Day.Assign(power);
  if (data.TimeTip == kWorksDayAndNight || data.TimeTip == kWorksByNight) result.Night.Assign(power);
  return result;
}

// ---- Protocol rows ----

// The texts that name the fan's level: "Lw" by reference [17], "Lp" by reference [4].
struct TFanTexts {
  const TInitialSoundVals& data;
  const TNVent& vent;
  std::string symbol;
  std::string source;

  explicit TFanTexts(const TInitialSoundVals& d)
      : data(d), vent(d.Vent), symbol(d.Vent.useSP ? "Lw" : "Lp"), source(d.SourceProps.Alias()) {}
  const char* Side() const { return vent.isPritok ? "на входе" : "на выходе"; }
};

void FanHeader(TExcelReport& report, const TFanTexts& t) {
  WriteEmissionHeaderRow(report, "Тип источника шума:", "вентиляционная система");
  WriteEmissionHeaderRow(report, "Вентустановка: ", t.vent.VentName);
  WriteEmissionHeaderRow(report, "Тип вентсистемы: ", t.vent.isPritok ? "приточная" : "вытяжная");
  WriteSolidAngleRow(report, t.data.Teta);
}

// A row of cells 1-3 merged with its caption, its origin and the bands of a correction.
TProtocolRow BandsRow(TExcelReport& report, const std::string& caption, const std::string& origin,
                      const TOktavArray& bands, const char* pattern = "##0.0") {
  TProtocolRow row = report.ValueRow(caption, origin);
  row.Bands(bands, pattern);
  return row;
}

// The same with levels in the bands: a band without a level reads "—".
TProtocolRow LevelsRow(TExcelReport& report, const std::string& caption, const std::string& origin,
                       const TOktavArray& levels, const char* pattern = "##0.0") {
  TProtocolRow row = report.ValueRow(caption, origin);
  row.LevelBands(levels, pattern);
  return row;
}

// A row of cells 1-2 merged with its caption, a parameter text in 3 and its origin.
TProtocolRow SideRow(TExcelReport& report, const std::string& caption, const std::string& side,
                     const std::string& origin) {
  TProtocolRow row = report.NextRow();
  row.Merge(1, 2).Text(1, caption).Text(3, side).Text(kOriginColumn, origin);
  return row;
}

void PassportRow(TExcelReport& report, const std::string& caption, double value, const char* pattern) {
  report.NextRow().Merge(1, 2).Text(1, caption).Value(3, value, pattern).Text(kOriginColumn, "паспортные данные");
}

void DL2Row(TExcelReport& report, const TFanWork& work, const TNVent& vent, const char* citation) {
  report.NextRow()
      .Height(40)
      .Text(1, "Поправка DL2 на присоединение воздуховода, дБ")
      .Symbol(1, 10)
      .Text(2, "диаметр воздуховода или корень из площади, мм")
      .CellFontSize(2, 2, 7)
      .Value(3, vent.dL2.D, "0.##")
      .Text(kOriginColumn, citation)
      .Bands(work.dL2.Okt, "##0.0");
}

// The enclosure's loss and the casing less it.
void EnclosureRows(TExcelReport& report, const TFanTexts& t, const TFanWork& work, const std::string& caption) {
  SideRow(report, "Снижение УЗМ механического шума вентилятора кожухом, DLкж, дБ", t.data.Koguh.Name,
          "паспортные данные")
      .Bands(t.data.Koguh.Vals, "##0.0")
      .Symbol(1, 54);
  LevelsRow(report, caption, t.symbol + "вв - DLкж", work.casingEnclosed.Okt).Symbol(kOriginColumn, 8);
}

void FormulaRows(TExcelReport& report, const TFanTexts& t, const TFanWork& work) {
  const TNVent& v = t.vent;
  PassportRow(report,
              v.isPritok ? "Критерий шумности для стороны всасывания L, дБ"
                         : "Критерий шумности для стороны нагнетания L, дБ",
              v.L, "0.0");
  PassportRow(report, "Критерий шумности вокруг вентилятора Lв.в., дБ", v.Lvv, "0.0");
  PassportRow(report, "Полное давление Н, кгс/м2", v.H, "0.0");
  PassportRow(report, "Расход Q, м3/с", v.Q, "##0.0");
  PassportRow(report, "Поправка на режим работы вентилятора dL, дБ", v.dL, "##0.0");
  PassportRow(report, "Окружная скорость  u, м/с", v.u, "##0.0");
  PassportRow(report, "Диаметр D, мм", v.D, "##0.0");
  PassportRow(report, "Размер выхлопного патрубка а, мм", v.a, "##0.0");
  PassportRow(report, "Размер выхлопного патрубка b, мм", v.b, "##0.0");
  BandsRow(report, "Поправка DL1, дБ", v.useSP ? "табл.6.1 [17]" : "табл.4 [4]", v.dL1).Symbol(1, 10);
  if (v.dL2.use) DL2Row(report, work, v, v.useSP ? "табл. 6.2 [17]" : "табл. 5 [4]");
  if (!v.dL2.use && !v.useSP) BandsRow(report, "Поправка DL3, дБ", "табл. 6 [4]", work.dL3).Symbol(1, 10);
  if (!v.inVentkamera && !v.useSP)
    LevelsRow(report, "Октавные уровни звуковой мощности механического шума вентилятора, Lpвв, дБ", "ф-ла (3) [4]",
             work.casingGiven.Okt);
  if (!v.inVentkamera && t.data.Koguh.Exists)
    EnclosureRows(report, t, work, "Октавные УЗМ механического шума вентилятора с учётом снижения кожухом, Lpвв, дБ");
  if (v.inVentkamera && !v.useSP)
    LevelsRow(report, "Октавные уровни звуковой мощности вентилятора, излучаемой корпусом, Lpвв, дБ",
             "вентилятор в венткамере", TOktavArray{});
  LevelsRow(report,
           "Октавные уровни звуковой мощности вентилятора, излучаемой через патрубок в воздуховод " + t.symbol + ", дБ",
           v.useSP ? "ф-ла (1) [17]" : (v.dL2.use ? "ф-ла (1) [4]" : "ф-ла (2) [4]"), work.ductGiven.Okt);
}

void CatalogueRows(TExcelReport& report, const TFanTexts& t, const TFanWork& work) {
  const TNVent& v = t.vent;
  const bool aWeighted = t.data.isAkorr;
  const std::string casingCaption =
      "Октавные уровни звуковой мощности вентилятора, излучаемой корпусом, " + t.symbol + "вв, дБ";
  if (!v.inVentkamera && aWeighted) {
    LevelsRow(report, "Октавные уровни звуковой мощности вентилятора, излучаемой корпусом, " + t.symbol + "ввA, дБА",
             t.source, v.KatOkr);
    LevelsRow(report,
             "Октавные уровни звуковой мощности вентилятора, излучаемой корпусом без коррекции А, " + t.symbol +
                 "вв, дБ",
             t.symbol + "ввА - Акорр.", work.casingGiven.Okt);
  }
  if (!v.inVentkamera && !aWeighted) LevelsRow(report, casingCaption, t.source, work.casingGiven.Okt);
  if (!v.inVentkamera && t.data.Koguh.Exists)
    EnclosureRows(report, t, work, "УЗМ механического шума вентилятора с учётом снижения кожухом " + t.symbol + "вв, дБ");
  if (v.inVentkamera)
    report.ValueRow(casingCaption, "паспортные данные").SingleValue(" = 0 (вентилятор в венткамере)");
  if (aWeighted) {
    SideRow(report,
            v.isPritok ? "Октавные уровни звуковой мощности вентилятора, " + t.symbol + "А, дБА"
                       : "Октавные уровни звуковой мощности вентилятора, " + t.symbol + "A, дБА",
            t.Side(), t.source)
        .LevelBands(v.isPritok ? v.KatIn : v.KatOut, "##0.0");
    SideRow(report, "Октавные уровни звуковой мощности вентилятора без коррекции А, " + t.symbol + ", дБ", t.Side(),
            t.symbol + "A - Акорр.")
        .LevelBands(work.ductGiven.Okt, "##0.0");
  } else {
    SideRow(report, "Октавные уровни звуковой мощности вентилятора, " + t.symbol + ", дБ", t.Side(), t.source)
        .LevelBands(work.ductGiven.Okt, "##0.0");
  }
  if (!v.dL2.use) return;
  DL2Row(report, work, v, v.useSP ? "табл. 6.2 [17]" : "табл.5 [4]");
  LevelsRow(report,
           "Октавные уровни звуковой мощности вентилятора, излучаемой в воздуховод, " + t.symbol + ", дБ",
           t.symbol + " + DL2", work.duct.Okt)
      .Symbol(kOriginColumn, 6);
}

void NetworkRows(TExcelReport& report, const TFanTexts& t, const TFanWork& work) {
  WriteDuctElementRows(report, t.vent, work.losses, TDuctProtocolStyle::SourcePower);
  if (work.network.isempty) return;
  const bool sp = t.vent.useSP;
  BandsRow(report,
           sp ? "Суммарное снижение звуковой мощности, DLwсети, дБ" : "Суммарное снижение звуковой мощности, DLpсети, дБ",
           sp ? "ф-ла (15) [17]" : "ф-ла (32) [4]", work.network.Okt, "0.0")
      .Symbol(1, 39);
  LevelsRow(report,
           sp ? "Октавные уровни звуковой мощности шума, прошедшего через воздуховод, Lwпр, дБ"
              : "Октавные уровни звуковой мощности шума, прошедшего через воздуховод, Lpпр, дБ",
           sp ? "Lwпр = Lw - DLwсети" : "Lpпр = Lp - DLpсети", work.ductAfterNetwork.Okt, "0.0")
      .Symbol(kOriginColumn, 13);
}

void TotalRow(TExcelReport& report, const TFanTexts& t, const TFanWork& work) {
  TProtocolRow row = LevelsRow(report, "Суммарный (по энергии) уровень звуковой мощности вентсистемы, Lw, дБ",
                              t.vent.useSP ? "Эн.сум( Lwпр , Lwвв )" : "Эн.сум( Lрпр , Lрвв )", work.total.Okt,
                              "0.0");
  row.Height(30);
  row.Sheet().Row(row.Row()).SetVerticalAlignment(platform::XlAlign::Distributed);
}

void WriteFanRows(TExcelReport& report, const TInitialSoundVals& data, const TFanWork& work) {
  const TFanTexts texts(data);
  FanHeader(report, texts);
  if (data.Vent.useKat) {
    CatalogueRows(report, texts, work);
  } else {
    FormulaRows(report, texts, work);
  }
  NetworkRows(report, texts, work);
  TotalRow(report, texts, work);
}

}  // namespace

TDayNightVals GetVentLw(TInitialSoundVals& data) {
  TDayNightVals result;
  result.Clear();
  TFanWork work;
  try {
    ComputeFan(data, work);
    result = FanPower(data, work.total);
  } catch (const std::domain_error&) {
    // A fan whose levels do not exist (no pressure, flow or diameter) has no power.
    result.Clear();
    return result;
  }
  data.MaxSpectr.Assign(result);
  WriteProtocolRows(EmissionProtocol(data, false),
                    [&](TExcelReport& report) { WriteFanRows(report, data, work); });
  return result;
}
