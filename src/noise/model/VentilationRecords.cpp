#include "noise/model/VentilationRecords.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "noise/model/DataModuleUnit.h"

namespace {

using platform::SqlParams;
using platform::SqlQuery;

// The duct tables give the eight bands from 63 Hz; band 0 (31.5 Hz) of a result stays 0.
constexpr int kDuctTableBands = 8;
constexpr int kFirstDuctTableBand = 1;

// Upper size limits, mm, of the bands 63 to 8000 Hz for the cross-section change: below the
// limit the duct is narrow against the wavelength and the change acts as a mismatch of
// impedance; above it the sound sees the area ratio.
constexpr std::array<double, kDuctTableBands> kCrossSectionLimits = {5000, 2500, 1400, 700,
                                                                     400,  200,  100,  50};

// How the first step of the bracket look-up treats the bracket's lower bound.
enum class LowerBound { Inclusive, Strict };

struct BracketRow {
  std::array<double, kDuctTableBands> Bands{};
  std::string Extra;
};

// The row of a duct table for the size key: the bracket that holds it; else the first bracket
// lying wholly above it (in the table's stored order); else the largest bracket below it.
// prefix selects the eight band columns (and optionally one text column after them) and ends
// either in a condition (andConditions) or in the table name. No row without a reference
// database module. Database errors raise.
std::optional<BracketRow> FindBracketRow(const std::string& prefix, const SqlParams& prefixParams,
                                         bool andConditions, double key, LowerBound lower, bool withExtra) {
  if (!SQLiteDM) return std::nullopt;
  const auto lock = SQLiteDM->LockQueries();
  const std::string joint = andConditions ? " and " : " where ";
  const std::string holding =
      lower == LowerBound::Strict ? "minval<? and maxval>=?" : "minval<=? and maxval>=?";
  const std::array<std::pair<std::string, int>, 3> endings = {{
      {holding, 2},
      {"minval>=?", 1},
      {"maxval<=? order by maxval desc", 1},
  }};
  for (const auto& [ending, keyCount] : endings) {
    SqlParams params = prefixParams;
    for (int i = 0; i < keyCount; ++i) params.emplace_back(key);
    SqlQuery query(SQLiteDM->Connection(), prefix + joint + ending, params);
    if (!query.Next()) continue;
    BracketRow row;
    for (int band = 0; band < kDuctTableBands; ++band)
      row.Bands[static_cast<std::size_t>(band)] = query.AsReal(band);
    if (withExtra) row.Extra = query.AsText(kDuctTableBands);
    return row;
  }
  return std::nullopt;
}

constexpr const char* kBandColumns = "select f63,f125,f250,f500,f1000,f2000,f4000,f8000";

// A cleared result filled from the table row found for the key, each band times factor, and
// marked not empty; a size without any row gives zeros. An error leaves the cleared, empty set.
TSoundVals TableAttenuation(const std::string& prefix, const SqlParams& prefixParams, bool andConditions,
                            double key, double factor = 1, bool withName = false) {
  TSoundVals result;
  result.Clear();
  // Without a reference database the value stays empty: no table was read.
  if (!SQLiteDM) return result;
  std::optional<BracketRow> row =
      FindBracketRow(prefix, prefixParams, andConditions, key, LowerBound::Inclusive, withName);
  if (row) {
    for (int band = 0; band < kDuctTableBands; ++band)
      result.Okt[static_cast<std::size_t>(kFirstDuctTableBand + band)] =
          row->Bands[static_cast<std::size_t>(band)] * factor;
    if (withName) result.TempStringVal = row->Extra;
  }
  result.isempty = false;
  return result;
}

// Fills the bands from 63 Hz with value(band); a value that is not a finite number ends the
// filling as an arithmetic fault would, leaving the set empty with what was filled so far.
template <typename BandValue>
TSoundVals ComputedAttenuation(BandValue value) {
  TSoundVals result;
  result.Clear();
  for (int band = 0; band < kDuctTableBands; ++band) {
    double attenuation = value(band);
    if (!std::isfinite(attenuation)) return result;
    result.Okt[static_cast<std::size_t>(kFirstDuctTableBand + band)] = attenuation;
  }
  result.isempty = false;
  return result;
}

}  // namespace

void TNVozduhovod::CalcHydroDiametr() {
  if (VWidth + VHeight == 0) return;
  Sechenie = 4 * VWidth * VHeight / (2 * (VWidth + VHeight));
}

TSoundVals TNVozduhovod::GetValue() const {
  return TableAttenuation(std::string(kBandColumns) + " from VozduhovodTips where CircleFlag=?",
                          {std::int64_t{CircleFlag}}, true, Sechenie, L);
}

TSoundVals TNGlushitel::GetValue() const {
  TSoundVals result;
  result.Clear();
  double factor = useL ? L : 1;
  for (std::size_t band = 0; band < result.Okt.size(); ++band) result.Okt[band] = Val[band] * factor;
  result.isempty = false;
  return result;
}

TSoundVals TNPovorot::GetValue() const {
  return TableAttenuation(std::string(kBandColumns) + ",povorottipname from PovorotTips where PovorotTip=?",
                          {std::int64_t{PovorotTip}}, true, D, 1, true);
}

TSoundVals TNIzmenenie::GetValue() const {
  if (Fposle == 0) {
    TSoundVals empty;
    empty.Clear();
    return empty;
  }
  const double m = Fdo / Fposle;
  return ComputedAttenuation([&](int band) {
    if (kCrossSectionLimits[static_cast<std::size_t>(band)] > SechenieDo)
      return 10 * std::log10((m + 1) * (m + 1) / (4 * m));
    return m > 1 ? 10 * std::log10(m) : 0.0;
  });
}

TSoundVals TNOtragenie::GetValue() const {
  return TableAttenuation(
      std::string(kBandColumns) + (isFlare ? " from OtragenieTips25" : " from OtragenieTips"), {}, false, D);
}

TSoundVals TNOtragenie::GetdL2Value() const {
  return TableAttenuation(std::string(kBandColumns) + " from OtragenieTips", {}, false, D);
}

TSoundVals TNRazvetvlenie::GetValue() const {
  const double S = F1 + F2 + F3;
  if (!(S > 0)) {
    TSoundVals empty;
    empty.Clear();
    return empty;
  }
  double attenuation = 0;
  if (F1 > 0) {
    const double c = Fm / S;
    attenuation = 10 * std::log10((S / F1) * (c + 1) * (c + 1) / (4 * c));
  }
  return ComputedAttenuation([&](int) { return attenuation; });
}

TOktavArray TNVent::GetdL3Value() const {
  TOktavArray result{};
  const double key = std::max(a, b);
  if (key < 0) return result;
  std::optional<BracketRow> row = FindBracketRow(std::string(kBandColumns) + " from dL3Vals", {}, false,
                                                 key, LowerBound::Strict, false);
  if (row)
    for (int band = 0; band < kDuctTableBands; ++band)
      result[static_cast<std::size_t>(kFirstDuctTableBand + band)] =
          row->Bands[static_cast<std::size_t>(band)];
  return result;
}

void TNVent::Assign(const TNVent& Other) {
  if (this != &Other) *this = Other;
}

TSoundVals TNKoguh::GetValue() const {
  TSoundVals result;
  result.Clear();
  if (Exists) result.Okt = Vals;
  result.isempty = false;
  return result;
}

void TNKoguh::Assign(const TNKoguh& src) {
  if (this != &src) *this = src;
}

void TAnySound::Assign(const TAnySound& Other) {
  if (this != &Other) *this = Other;
}

void TLossAction::Assign(const TLossAction& Other) {
  if (this != &Other) *this = Other;
}
