// The protocol rows of one image source.

#include <cmath>
#include <string>

#include "noise/model/ExcelReport.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/PropagationState.h"
#include "noise/model/SoundObj.h"
#include "noise/propagation/ImageSources.h"
#include "noise/propagation/PointProtocol.h"
#include "platform/NumberFormat.h"

namespace {

// Writes the protocol rows of one image source from a way and terms that are already computed; the
// only figure worked out here is the A-level of the re-reflections' sum. Each method adds its rows
// to the shared report as it is called, so the caller's order of calls is the order of the rows,
// and nothing here checks it. The two period flags set at construction decide which day and night
// rows appear in the power, sum and result blocks.
constexpr const char* kImagePowerOrigin = "ф-ла (20)[10]";
constexpr double kSeparatorRowHeight = 15;

}  // namespace

// Takes only the day and night flags from Mic, which is not kept.
TImageProtocol::TImageProtocol(TExcelReport& report, const TSoundObj& Snd, const TMicrofObj& Mic,
                               const std::string& SubName)
    : TImageProtocol(report, Snd, RowPeriodsOf(Mic), SubName) {}

// The report and the source are held by reference and must outlive this object, while the name is
// copied. Taking the periods directly lets rows be written without a calculation point at hand.
TImageProtocol::TImageProtocol(TExcelReport& report, const TSoundObj& Snd, TRowPeriods periods,
                               const std::string& SubName)
    : report_(report), snd_(Snd), subName_(SubName), day_(periods.Day), night_(periods.Night) {}

void TImageProtocol::WriteImage(const TImageWay& way, const TImageTerms& terms,
                                const TPropagationState& air) {
  // The last face is the one that forms this image; those before it belong to earlier reflections.
  // The way must hold at least one face, since back() has no check for an empty list.
  const TReflectingFace& face = way.Faces.back();
  WriteBoldNoteRow(report_, "Мнимый источник " + subName_ +
                                ", образованный отражением от поверхности препятствия " +
                                std::string(face.Body));
  const TXYZ& at = face.Point;
  report_.NextRow()
      .Merge(1, 2)
      .Merge(kOriginColumn, kProtocolColumnCount)
      .Text(1, "Координаты точки отражения (x,y,z), м")
      .Text(3, "(" + FormatFloat("##0.0", at.x) + "," + FormatFloat("##0.0", at.y) + "," +
                   FormatFloat("##0.0", at.z) + ")")
      .Text(kOriginColumn, "Дистанция между  ИШ и ИШм: R(ИШ-ИШм) = " + FormatFloat("##0.0м", way.R1) +
                               "  Дистанция между ИШм и РТ:  R(ИШм-РТ) = " + FormatFloat("##0.0м", way.R2));
  report_.ValueRow("Коэффициент отражения поверхности r", "исходные данные")
      .Bands(terms.Loss.r)
      .Symbol(1, 35);
  const TDirectivityTerms& directivity = terms.Directivity;
  WriteSolidAngleRow(report_, way.Path.Teta, directivity.DW);
  WriteDirectivityIndexRow(report_, snd_.UseDirection, directivity.Angle,
                           snd_.InitialData.OktavDirectivity.Source, directivity.Di);
  WriteDirectivityRow(report_, "Dir", directivity.Dc);
  // Only a pulse source gets the rows of maximum power: with both periods shown it has four power
  // rows, any other source two.
  const bool pulse = snd_.InitialData.isPulse;
  // Day comes before night, as in the other blocks; a period whose flag is off is skipped whole,
  // its maximum row included.
  for (const bool day : {true, false}) {
    if (!(day ? day_ : night_)) continue;
    const std::string when = PeriodWord(day);
    report_.ValueRow("Уровни звуковой мощности мнимого источника " + when + ", дБ", kImagePowerOrigin)
        .Bold()
        .Small(kOriginColumn)
        .LevelBands(PeriodOf(terms.Power, day).Okt);
    if (!pulse) continue;
    report_.ValueRow("Уровни звуковой мощности максимального звука мнимого источника " + when + ", дБ", kImagePowerOrigin)
        .Bold()
        .Small(kOriginColumn)
        .LevelBands(PeriodOf(terms.MaxPower, day).Okt);
  }
  WriteDivergenceRow(report_, way.Path.Distance, terms.Loss.Adiv);
  WriteAirAbsorptionRows(report_, air, terms.Loss.Aatm, "0.###");
}

void TImageProtocol::WriteMessage(const std::string& text) {
  report_.MessageRow(text);
}

void TImageProtocol::WriteCriterion(const TImageWay& way, const TSizeCriterion& criterion) {
  TProtocolRow row = report_.ParamRow("Критерий наличия отражения в октавной полосе",
                                      "lmin = " + FormatFloat("0.## м", way.lmin), "ф-ла (19)[10]");
  // Band 0 goes to kFirstBandColumn and each further band one column to the right, so the answers
  // line up with the band values of the other rows.
  for (int band = 0; band < kOktavCount; ++band)
    row.Text(kFirstBandColumn + band, criterion.Kept[band] ? "да" : "нет");
}

void TImageProtocol::WriteReReflectionsTitle() {
  WriteBoldNoteRow(report_, "Расчёт переотражённого звука");
}

void TImageProtocol::WriteReReflectionsSum(const TDayNightVals& sum) {
  for (const bool day : {true, false}) {
    if (!(day ? day_ : night_)) continue;
    // The energy sum adds bands and maxima; its A-level is shown from its bands.
    TSoundVals levels = PeriodOf(sum, day);
    // Set on the local copy, so the caller's sum keeps its own La. WriteResult, in contrast, shows
    // La as it receives it.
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
  // The separator stands outside the loop, so it closes the block even when neither period is
  // shown.
  report_.NextRow().Merge(1, kProtocolColumnCount).Height(kSeparatorRowHeight);
}
