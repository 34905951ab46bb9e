#include "noise/emission/TransportProtocol.h"

#include "core/NumberText.h"
#include "noise/emission/EmissionProtocol.h"

namespace {
constexpr const char* kScaleCaption = "Шкала перевода эквивалентного уровня в октавные УЗД, дБ";
constexpr int kNightTextColumn = 8;
}  // namespace

void SmallValues(TProtocolRow& row) { row.Small(kFirstBandColumn, kProtocolColumnCount); }

TProtocolRow TransportValueRow(TExcelReport& report, const std::string& caption, const std::string& origin,
                               const std::string& value) {
  TProtocolRow row = report.ValueRow(caption, origin);
  row.Merge(kFirstBandColumn, kProtocolColumnCount).Text(kFirstBandColumn, value);
  return row;
}

TProtocolRow TransportDayNightRow(TExcelReport& report, const std::string& caption, const std::string& origin,
                                  const std::string& dayText, const std::string& nightText) {
  TProtocolRow row = report.ValueRow(caption, origin);
  row.Merge(kFirstBandColumn, kFirstBandColumn + 2)
      .Merge(kNightTextColumn, kNightTextColumn + 2)
      .Merge(kNightTextColumn + 3, kProtocolColumnCount)
      .Text(kFirstBandColumn, dayText)
      .Text(kNightTextColumn, nightText);
  return row;
}

std::string PeriodValueText(std::string_view prefix, double value, std::string_view pattern) {
  return std::string(prefix) + FormatFloat(pattern, value);
}

TProtocolRow TransportScaleRow(TExcelReport& report, const std::string& name, const std::string& origin,
                               const TOktavArray& scale) {
  TProtocolRow row = report.NextRow();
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
  if (symbolAt > 0) row.Symbol(kOriginColumn, symbolAt);
  row.Levels(levels);
  SmallValues(row);
  return row;
}
