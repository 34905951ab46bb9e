/*
 * Lays out the protocol rows that transport flows share. The general helpers add a row to the
 * report, merge and fill its cells and hand the row back so that a caller can chain further
 * formatting; the flow writers build on them with fixed captions and number patterns. Nothing is
 * computed here: levels are printed as they stand in the road record and the result, so a branch
 * fills those first.
 */
#include "noise/emission/TransportProtocol.h"

#include "core/NumberText.h"
#include "noise/emission/EmissionProtocol.h"
#include "noise/model/ReferenceLists.h"
#include "noise/model/TransportRecords.h"

namespace {
constexpr const char* kScaleCaption = "Шкала перевода эквивалентного уровня в октавные УЗД, дБ";
// Must stay beyond kFirstBandColumn + 2, where the day cell of TransportDayNightRow ends, or the
// two merged cells would overlap.
constexpr int kNightTextColumn = 8;
}  // namespace

void SmallValues(TProtocolRow& row) {
  row.Small(kFirstBandColumn, kProtocolColumnCount);
}

TProtocolRow TransportValueRow(TExcelReport& report, const std::string& caption, const std::string& origin,
                               const std::string& value) {
  TProtocolRow row = report.ValueRow(caption, origin);
  // A single value replaces the octave bands here, so the whole band range becomes one cell.
  row.Merge(kFirstBandColumn, kProtocolColumnCount).Text(kFirstBandColumn, value);
  return row;
}

TProtocolRow TransportDayNightRow(TExcelReport& report, const std::string& caption, const std::string& origin,
                                  const std::string& dayText, const std::string& nightText) {
  TProtocolRow row = report.ValueRow(caption, origin);
  // Day and night take three columns each, night being columns 8 to 10; the rest, from 11 on, is
  // merged into one blank cell.
  row.Merge(kFirstBandColumn, kFirstBandColumn + 2)
      .Merge(kNightTextColumn, kNightTextColumn + 2)
      .Merge(kNightTextColumn + 3, kProtocolColumnCount)
      .Text(kFirstBandColumn, dayText)
      .Text(kNightTextColumn, nightText);
  return row;
}

std::string PeriodValueText(std::string_view prefix, double value, std::string_view pattern) {
  // The prefix is copied into a std::string first because + does not join a string_view to a
  // string.
  return std::string(prefix) + FormatFloat(pattern, value);
}

TProtocolRow TransportScaleRow(TExcelReport& report, const std::string& name, const std::string& origin,
                               const TOktavArray& scale) {
  TProtocolRow row = report.NextRow();
  // The caption stops at column 2, unlike rows that run it up to the origin, to leave column 3 for
  // the scale's name, whose first character is the D set as a symbol.
  row.Merge(1, 2)
      .Text(1, kScaleCaption)
      .Text(3, name)
      .Symbol(3, 1)
      .Text(kOriginColumn, origin)
      .Bands(ShownScale(scale));
  SmallValues(row);
  return row;
}

TProtocolRow TransportLevelsRow(TExcelReport& report, const std::string& caption, const std::string& formula,
                                int symbolAt, const TSoundVals& levels) {
  TProtocolRow row = report.ValueRow(caption, formula);
  // The position counts characters from 1, not bytes; 0 or less leaves the formula without a
  // symbol.
  if (symbolAt > 0) row.Symbol(kOriginColumn, symbolAt);
  row.Levels(levels);
  SmallValues(row);
  return row;
}

// Takes the four levels as plain numbers instead of reading a road record, so the caller decides
// which values are shown. The bands in the result are printed unchanged: they must already be
// spread by the kMotorRoadSpectrumID scale and not yet converted to power, or they will disagree
// with the scale row above them.
void WriteRoadLevelRows(TExcelReport& report, const std::string& levelOrigin, const std::string& maxOrigin,
                        double La, double LaNight, double Lmax, double LmaxNight,
                        const TDayNightVals& result) {
  report.NoteRow(
      "* поправка на продольный уклон дорожного полотна учитывается непосредственно при расчёте каждого из "
      "точечных эквивалентных источников, дБА",
      kTransportValueRowHeight);
  TransportDayNightRow(report, "Эквивалентный уровень шума на расстоянии 7.5 м: Lтрп, дБА", levelOrigin,
                       PeriodValueText("Днём - ", La, "0.0"), PeriodValueText("Ночью - ", LaNight, "0.0"));
  TransportDayNightRow(report, "Максимальный уровень шума на расстоянии 7.5 м: Lтрп_макс, дБА", maxOrigin,
                       PeriodValueText("Днём - ", Lmax, "0.0"),
                       PeriodValueText("Ночью - ", LmaxNight, "0.0"));
  TransportScaleRow(report, "Dкорр_авт.", "табл. 7 [11]", TransportSpectrum(kMotorRoadSpectrumID));
  WriteFlowOctaveRows(report, "Октавные уровни звукового давления на расстоянии 7.5 м", "Lтрп+Dкорр_авт.",
                      result);
}

TProtocolRow TransportPairRow(TExcelReport& report, const std::string& caption, const std::string& origin,
                              const std::string& dayText, const std::string& nightText) {
  // Day fills the first two band columns and night the next two, both placed relative to
  // kFirstBandColumn, so the pair moves with it.
  constexpr int kNightColumn = kFirstBandColumn + 2;
  TProtocolRow row = report.ValueRow(caption, origin);
  row.Merge(kNightColumn + 2, kProtocolColumnCount)
      .Merge(kFirstBandColumn, kFirstBandColumn + 1)
      .Merge(kNightColumn, kNightColumn + 1)
      .Text(kFirstBandColumn, dayText)
      .Text(kNightColumn, nightText);
  return row;
}

void WriteFlowIntensityRow(TExcelReport& report, const std::string& caption, const TNRoad& road) {
  // The pattern shows whole numbers, while the level formulas work with the unrounded intensity.
  TransportPairRow(report, caption, "исходные данные", PeriodValueText("днём = ", road.Na, "##0"),
                   PeriodValueText("ночью = ", road.NaNight, "##0"));
}

void WriteFlowLevelRow(TExcelReport& report, const std::string& distance, const std::string& origin,
                       const TNRoad& road) {
  // The distance arrives as finished text with its unit, such as "7.5 м", and goes straight into
  // the caption.
  TransportPairRow(report, "Эквивалентный уровень шума на расстоянии " + distance + ": Lтрп, дБА", origin,
                   PeriodValueText("днём - ", road.La, "0.0"),
                   PeriodValueText("ночью - ", road.LaNight, "0.0"));
}

// Call it after FillFlowPeriods, which adjusts the maxima in the road record: with La 62 and Lmax
// 60 the row shows 62, and a period without traffic shows 0.
void WriteFlowMaximumRow(TExcelReport& report, const std::string& distance, const std::string& origin,
                         const TNRoad& road) {
  TransportPairRow(report, "Максимальный уровень шума на расстоянии " + distance + ": Lтрп_макс, дБА", origin,
                   PeriodValueText("днём = ", road.Lmax, "0.0"),
                   PeriodValueText("ночью = ", road.LmaxNight, "0.0"));
}

void WriteFlowOctaveRows(TExcelReport& report, const std::string& captionStart, const std::string& formula,
                         const TDayNightVals& result) {
  // The D of "Dкорр" after "Lтрп+".
  constexpr int kFormulaSymbolAt = 6;
  // "Lтрп+" has five characters, which puts the D at the sixth. Both periods get a row even when
  // one is empty, and the height is set through the returned row.
  TransportLevelsRow(report, captionStart + " днём: L, дБ", formula, kFormulaSymbolAt, result.Day)
      .Height(kTransportTallRowHeight);
  TransportLevelsRow(report, captionStart + " ночью: L, дБ", formula, kFormulaSymbolAt, result.Night)
      .Height(kTransportTallRowHeight);
}
