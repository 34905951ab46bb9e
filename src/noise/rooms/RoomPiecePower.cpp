/*
 * Gives both room methods the dB correction that turns a source's stored power into that of the
 * piece being calculated, and the steps that finish a level. RoomPiecePower reads the current
 * piece from the calculation state and writes its size back there. The method then builds its
 * bands with PieceBand, after which AddRoomDirectivity changes them. SetRoomMaxLevels comes last,
 * because it starts from the La of the finished bands.
 */
#include "noise/rooms/RoomPiecePower.h"

#include <cmath>

#include "core/Angles.h"
#include "core/TableInterpolation.h"
#include "noise/model/SoundCalcState.h"
#include "noise/model/SoundObj.h"
#include "noise/propagation/PiecePower.h"

namespace {

// 10 lg x, or 0 for x = 0 (no length, no area, no traffic).
double TenLgOrZero(double x) {
  return x != 0 ? 10 * std::log10(x) : 0;
}

bool IsMotorRoadWithLa(const TInitialSoundVals& data) {
  return data.SoundTip == kSoundTipTransport && data.Road.RoadTip == kRoadTipMotorway && data.Road.CalcLa;
}

void LinePiecePower(const TInitialSoundVals& data, TSoundCalcState& state, TRoomPiecePower& p) {
  // The piece must already be set in state by the caller; here it is only read.
  const TLinePoint& piece = state.LinePoint;
  p.Length = piece.Length;
  p.Gabarit = piece.Length;
  if (IsDriveway(data)) {
    p.Driveway = true;
    p.Speed = DrivewaySpeed(data.Road);
    state.DrivewaySpeed = p.Speed;
    // The driveway's power is that of one pass; the piece takes the share of an hour the pass
    // spends on it. A piece of no length has no level.
    p.SizeTerm = DrivewayPieceTerm(piece.Length, p.Speed);
    p.DayIntensity = TrafficTerm(data.Road.Na);
    p.NightIntensity = TrafficTerm(data.Road.NaNight);
  } else {
    p.SizeTerm = TenLgOrZero(piece.Length);
    // Only the motorway kind with CalcLa set gets a gradient correction; for other lines Gradient
    // stays 0.
    if (IsMotorRoadWithLa(data)) p.Gradient = data.Road.FindDUklon(SlopePercent(piece.pBeg, piece.pEnd));
  }
}

}  // namespace

double PieceBand(double powerBand, double correction) {
  return powerBand >= kEmptyBandLevel ? powerBand + correction : 0;
}

TRoomPiecePower RoomPiecePower(const TSoundObj& snd, TSoundCalcState& state) {
  TRoomPiecePower p;
  switch (snd.GeomTip) {
    case kSoundLine:
      LinePiecePower(snd.InitialData, state, p);
      state.PieceGabarit = p.Gabarit;
      break;
    case kSoundArea:
      p.Area = state.SurfacePoint.S;
      // A piece of 100 m² gives a SizeTerm of 20 dB and a Gabarit of 10 m.
      p.SizeTerm = TenLgOrZero(p.Area);
      p.Gabarit = std::sqrt(p.Area);
      state.PieceGabarit = p.Gabarit;
      break;
    default:
      // A point source has no piece, so SizeTerm stays 0 and state is left untouched.
      p.Gabarit = snd.InitialData.SrcGabarit;
      break;
  }
  return p;
}

double NearFieldByTable(const TNearFieldPoint* table, std::size_t count, double r, double lmax) {
  // Written as a negated comparison so that a NaN size also gives 1 instead of reaching the
  // division.
  if (!(lmax > 0) || count == 0) return 1;
  const double ratio = r / lmax;
  if (ratio <= table[0].ratio) return table[0].coefficient;
  for (std::size_t i = 1; i < count; ++i) {
    // The first point above the ratio closes the interval, which is why the ratios must ascend.
    // With the SNiP table a ratio of 0.7 stops at 0.8 and gives 2.75, halfway between 3.0 and 2.5.
    if (ratio < table[i].ratio) {
      const TNearFieldPoint& lo = table[i - 1];
      const TNearFieldPoint& hi = table[i];
      return InterpolateClamped(lo.coefficient, lo.ratio, hi.coefficient, hi.ratio, ratio);
    }
  }
  return table[count - 1].coefficient;
}

void AddRoomDirectivity(TDayNightVals& L, const TSoundObj& snd, const TXYZ& src, const TXYZ& receiver,
                        TRoomSourceTerms& terms) {
  if (!snd.UseDirection) return;
  // A copy: the diagram sorts itself on first use, and the source is only read here.
  TOktavDirectivity diagram = snd.InitialData.OktavDirectivity;
  terms.directivity = diagram.GetValByDirection(snd.Direction, src, receiver, terms.angle);
  terms.directed = true;
  L.PlusToOktNoZero(terms.directivity);
}

namespace {

void SetMaxLa(TSoundVals& level, double aboveLa) {
  // La must be calculated before this; a La of 0 means no level, and adding the spread to it would
  // invent a maximum.
  level.MaxLa = level.La > 0 ? level.La + aboveLa : 0;
}

}  // namespace

void SetRoomMaxLevels(TDayNightVals& L, const TSoundObj& snd) {
  const TInitialSoundVals& data = snd.InitialData;
  if (data.SoundTip == kSoundTipTransport) {
    SetMaxLa(L.Day, data.Road.MaxDelta);
    SetMaxLa(L.Night, data.Road.MaxDeltaNight);
  } else {
    // The spread of the power carries over unchanged: a power with La 80 and MaxLa 85 gives a
    // level of La 50 a MaxLa of 55.
    SetMaxLa(L.Day, snd.Lw.Day.MaxLa - snd.Lw.Day.La);
    SetMaxLa(L.Night, snd.Lw.Night.MaxLa - snd.Lw.Night.La);
  }
}
