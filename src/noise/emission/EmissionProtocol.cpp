/*
 * Hands the emission models the report their protocol rows go into, or null when none are to be
 * written, and formats the rows and the scale copy that those models share.
 */
#include "noise/emission/EmissionProtocol.h"

#include <limits>

#include "core/NumberText.h"
#include "noise/model/ExcelReport.h"
#include "noise/model/InitialSoundVals.h"
#include "noise/model/SoundObj.h"
#include "world/Architect.h"

namespace {
constexpr double kHeaderRowHeight = 16;
}  // namespace

TExcelReport* EmissionProtocol(const TInitialSoundVals& data, bool withDetail) {
  if (!(withDetail ? ExcelProtocolWithDetail() : ExcelProtocolOn.load())) return nullptr;
  if (data.Owner == nullptr || data.Owner->ParentWorld == nullptr) return nullptr;
  // The pointer is borrowed: the world keeps ownership of the report.
  return data.Owner->ParentWorld->ExcelReport.get();
}

void WriteEmissionHeaderRow(TExcelReport& report, const std::string& caption, const std::string& value) {
  report.NextRow()
      .Merge(1, 4)
      .Merge(5, kProtocolColumnCount)
      .Height(kHeaderRowHeight)
      .Text(1, caption)
      .Text(5, value);
}

void WriteSolidAngleRow(TExcelReport& report, double Teta) {
  report.NextRow()
      .Merge(1, 2)
      .Text(1, "Пространственный угол излучения, рад.")
      .Text(3, "W = " + FormatFloat("0.##", Teta))
      .Symbol(3, 1)
      .Text(kOriginColumn, "исходные данные");
}

TOktavArray ShownScale(const TOktavArray& scale) {
  TOktavArray shown = scale;
  // Only the local copy gets NaN, because NaN in the scale itself would spread through every sum
  // made with it.
  for (double& band : shown)
    if (IsNoScaleBand(band)) band = std::numeric_limits<double>::quiet_NaN();
  return shown;
}
