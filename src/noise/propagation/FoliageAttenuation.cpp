// Foliage attenuation, ISO 9613-2 table A.1.

#include "noise/propagation/FoliageAttenuation.h"

#include "core/IeeeArithmetic.h"
#include "core/NumberText.h"
#include "noise/model/CalcContext.h"
#include "noise/model/ExcelReport.h"
#include "noise/propagation/ProtocolTrace.h"

namespace {

// Table A.1: the attenuation for 10 m <= df < 20 m, dB, and the rate for 20 m <= df, dB/m.
constexpr TOktavArray kShortFoliage = {0, 0, 0, 1, 1, 1, 1, 2, 3};
constexpr TOktavArray kFoliageRate = {0, 0.02, 0.03, 0.04, 0.05, 0.06, 0.08, 0.09, 0.12};
constexpr double kRateFromLength = 20;
// Foliage beyond this length adds nothing more, m.
constexpr double kLongestFoliage = 200;

}  // namespace

TOktavArray FoliageTermsOf(double df) {
  TOktavArray Afol{};
  if (!(df >= kLeastFoliageLength)) return Afol;
  const double counted = df < kLongestFoliage ? df : kLongestFoliage;
  for (int band = 0; band < kOktavCount; ++band)
    Afol[band] = df < kRateFromLength ? kShortFoliage[band] : counted * kFoliageRate[band];
  return Afol;
}

void WriteFoliageRow(TExcelReport& report, double df, const TOktavArray& Afol) {
  report
      .ParamRow("Снижение уровня звукового давления полосой лесонасаждений, Afol, дБ", "df = " + FormatFloat("0.0м", df),
                "табл. A.1 [10]")
      .Bands(Afol, "##0.0");
}

void CalcFoliageAfol(TSoundVals& Afol, double df, const TCalcContext& Context) {
  Afol.Clear();
  if (!(df >= kLeastFoliageLength)) return;
  Afol.Okt = FoliageTermsOf(df);
  Afol.TempVal = df;
  Afol.isempty = false;
  if (RecordsDetail(Context)) Record(Context, TFoliageRow{df, Afol.Okt});
}
