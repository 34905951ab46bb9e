// The protocol rows of one image source.

#include <cmath>

#include "noise/model/ExcelReport.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/PropagationState.h"
#include "noise/model/SoundObj.h"
#include "noise/propagation/ImageSources.h"
#include "noise/propagation/PointProtocol.h"
#include "platform/NumberFormat.h"
#include "world/bodies/Body.h"

namespace {

constexpr const char* kImagePowerOrigin = "ф-ла (20)[10]";
constexpr double kSeparatorRowHeight = 15;

}  // namespace

TImageProtocol::TImageProtocol(TExcelReport& report, const TSoundObj& Snd, const TMicrofObj& Mic,
                               const std::string& SubName)
    : report_(report), snd_(Snd), mic_(Mic), subName_(SubName), day_(WritesDay(Mic)), night_(WritesNight(Mic)) {}

void TImageProtocol::WriteImage(const TImageTerms& terms, const TPropagationState& air) {
  const TReflectionResult& reflection = *terms.Reflection;
  WriteBoldNoteRow(report_, "Мнимый источник " + subName_ + ", образованный отражением от поверхности препятствия " +
                                reflection.RefBody->Name);
  const TXYZ& at = reflection.RefPnt;
  report_.NextRow()
      .Merge(1, 2)
      .Merge(kOriginColumn, kProtocolColumnCount)
      .Text(1, "Координаты точки отражения (x,y,z), м")
      .Text(3, "(" + FormatFloat("##0.0", at.x) + "," + FormatFloat("##0.0", at.y) + "," + FormatFloat("##0.0", at.z) + ")")
      .Text(kOriginColumn, "Дистанция между  ИШ и ИШм: R(ИШ-ИШм) = " + FormatFloat("##0.0м", terms.R1) +
                               "  Дистанция между ИШм и РТ:  R(ИШм-РТ) = " + FormatFloat("##0.0м", terms.R2));
  report_.ValueRow("Коэффициент отражения поверхности r", "исходные данные").Bands(terms.r).Symbol(1, 35);
  WriteSolidAngleRow(report_, terms.Teta, terms.Directivity.DW);
  WriteDirectivityIndexRow(report_, snd_.UseDirection, terms.Directivity.Angle,
                           snd_.InitialData.OktavDirectivity.Source, terms.Directivity.Di);
  WriteDirectivityRow(report_, "Dir", terms.Directivity.Dc);
  const bool pulse = snd_.InitialData.isPulse;
  for (const bool day : {true, false}) {
    if (!(day ? day_ : night_)) continue;
    const std::string when = PeriodWord(day);
    report_.ValueRow("Уровни звуковой мощности мнимого источника " + when + ", дБ", kImagePowerOrigin)
        .Bold()
        .Small(kOriginColumn)
        .Bands(PeriodOf(terms.Power, day).Okt);
    if (!pulse) continue;
    report_.ValueRow("Уровни звуковой мощности максимального звука мнимого источника " + when + ", дБ", kImagePowerOrigin)
        .Bold()
        .Small(kOriginColumn)
        .Bands(PeriodOf(terms.MaxPower, day).Okt);
  }
  WriteDivergenceRow(report_, terms.R, terms.Adiv);
  WriteAirAbsorptionRows(report_, air, terms.Aatm, "0.###");
}

void TImageProtocol::WriteMessage(const std::string& text) {
  report_.MessageRow(text);
}

void TImageProtocol::WriteCriterion(double lmin, const std::array<bool, kOktavCount>& kept) {
  TProtocolRow row =
      report_.ParamRow("Критерий наличия отражения в октавной полосе", "lmin = " + FormatFloat("0.## м", lmin),
                       "ф-ла (19)[10]");
  for (int band = 0; band < kOktavCount; ++band) row.Text(kFirstBandColumn + band, kept[band] ? "да" : "нет");
}

void TImageProtocol::WriteReReflectionsTitle() {
  WriteBoldNoteRow(report_, "Расчёт переотражённого звука");
}

void TImageProtocol::WriteReReflectionsSum(const TDayNightVals& sum) {
  for (const bool day : {true, false}) {
    if (!(day ? day_ : night_)) continue;
    // The energy sum adds bands and maxima; its A-level is shown from its bands.
    TSoundVals levels = PeriodOf(sum, day);
    levels.La = BandsLa(levels);
    WriteLevelsRow(report_,
                   std::string("Суммарные уровни звукового давления от мнимых источников в расчётной точке ") +
                       PeriodWord(day) + ", дБ",
                   "Эн.сумма(Li_мним.)", levels);
  }
}

void TImageProtocol::WriteResult(const TDayNightVals& result) {
  for (const bool day : {true, false}) {
    if (!(day ? day_ : night_)) continue;
    WriteLevelsRow(report_,
                   "Уровни звукового давления от мнимого источника " + subName_ + " в расчётной точке " + PeriodWord(day) +
                       ", дБ",
                   "ф-ла(3)[10]", PeriodOf(result, day));
  }
  report_.NextRow().Merge(1, kProtocolColumnCount).Height(kSeparatorRowHeight);
}
