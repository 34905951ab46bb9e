// The composite sound insulation of room walls and slabs with their openings, and the insulation
// of an opening with its vent. These run on calculation tasks too: they only read the model.

#include <algorithm>
#include <cmath>
#include <vector>

#include "world/bodies/FloorGap.h"
#include "world/bodies/Gap.h"
#include "world/bodies/RoomFloorWall.h"
#include "world/bodies/RoomWall.h"

namespace {

// What an opening contributes to the insulation of its construction.
struct TOpeningTransmission {
  double Area = 0;
  const TGapProps* Props = nullptr;
};

// Transmission coefficient of an insulation R in dB.
double Transmission(double R) {
  return std::pow(10.0, -R / 10);
}

// The energy an opening lets through in one band, as area times transmission. Its vent (part of
// its area) transmits fully, or through its valve when it has one.
double OpeningTerm(const TOpeningTransmission& opening, int band) {
  const TGapProps& props = *opening.Props;
  const double Rg = props.SoundProps.Isolation.Koef.OktavVals[band];
  const double Fs = props.FortochkaS;
  if (Fs <= 0) return opening.Area * Transmission(Rg);
  const double ventTransmission = props.KlapanExists ? Transmission(props.KlapanIsolation[band]) : 1.0;
  return (opening.Area - Fs) * Transmission(Rg) + Fs * ventTransmission;
}

// Composite insulation of a construction of area S and own insulation Rw with its openings:
// 10 lg(S / (A tau_w + sum of the openings' terms)), A the net area. A construction without
// openings of any area keeps its own values. The net area is never negative and a construction
// without area keeps its own values, so the result is always a number.
TOktavArray CompositeIsolation(double S, const TOktavArray& Rw,
                               const std::vector<TOpeningTransmission>& openings) {
  double openingsArea = 0;
  for (const TOpeningTransmission& opening : openings) openingsArea += opening.Area;
  const double netArea = std::max(0.0, S - openingsArea);
  if (!(S > 0) || netArea == S) return Rw;
  TOktavArray result = Rw;
  for (int band = 0; band < kOktavCount; ++band) {
    double passed = netArea * Transmission(Rw[band]);
    for (const TOpeningTransmission& opening : openings) passed += OpeningTerm(opening, band);
    const double value = 10 * std::log10(S / passed);
    if (passed > 0 && std::isfinite(value)) result[band] = value;
  }
  return result;
}

// Insulation of an opening of area S with its vent Fs: the vent adds its area, transmitting fully
// or through its valve. A band whose arithmetic fails ends the walk (it and later bands stay 0).
TOktavArray OpeningIsolation(double S, const TGapProps& props) {
  TOktavArray result{};
  if (S == 0) return result;
  const TOktavArray& Rg = props.SoundProps.Isolation.Koef.OktavVals;
  const double Fs = props.FortochkaS;
  if (Fs == 0) return Rg;
  const double q = S / Fs;
  for (int band = 0; band < kOktavCount; ++band) {
    const double through = props.KlapanExists ? std::pow(10.0, (Rg[band] - props.KlapanIsolation[band]) / 10)
                                              : std::pow(10.0, Rg[band] / 10);
    const double value = Rg[band] - 10 * std::log10((q + through) / (q + 1));
    if (!std::isfinite(value)) break;
    result[band] = value;
  }
  return result;
}

}  // namespace

TOktavArray TRoomWall::GetWallIsolation() const {
  std::vector<TOpeningTransmission> openings;
  for (const auto& gap : Gaps) openings.push_back({gap->GapSurface(), &gap->Props});
  return CompositeIsolation(GetSurface(), Props.SoundProps.Isolation.Koef.OktavVals, openings);
}

TOktavArray TRoomFloorWall::GetWallIsolation() const {
  std::vector<TOpeningTransmission> openings;
  for (const auto& gap : Gaps) openings.push_back({gap->GapSurface(), &gap->Props});
  return CompositeIsolation(GetSurface(), Props.SoundProps.Isolation.Koef.OktavVals, openings);
}

TOktavArray TGap::GetGapIsolation() const {
  return OpeningIsolation(GapWidth * GapHeight, Props);
}

TOktavArray TFloorGap::GetGapIsolation() const {
  return OpeningIsolation(GapWidth() * GapLength(), Props);
}
