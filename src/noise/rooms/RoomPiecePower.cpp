#include "noise/rooms/RoomPiecePower.h"

#include <cmath>

#include "core/Angles.h"
#include "noise/model/SoundCalcState.h"
#include "noise/model/SoundObj.h"

namespace {

// 10 lg x, or 0 for x = 0 (no length, no area, no traffic).
double TenLgOrZero(double x) {
  return x != 0 ? 10 * std::log10(x) : 0;
}

bool IsDriveway(const TInitialSoundVals& data) {
  return data.SoundTip == kSoundTipTransport && data.Road.RoadTip == kRoadTipSingleSource;
}

bool IsMotorRoadWithLa(const TInitialSoundVals& data) {
  return data.SoundTip == kSoundTipTransport && data.Road.RoadTip == kRoadTipMotorway && data.Road.CalcLa;
}

void LinePiecePower(const TInitialSoundVals& data, TSoundCalcState& state, TRoomPiecePower& p) {
  const TLinePoint& piece = state.LinePoint;
  p.Length = piece.Length;
  p.Gabarit = piece.Length;
  if (IsDriveway(data)) {
    p.Driveway = true;
    p.Speed = EffectiveDrivewaySpeed(data.Road.Va);
    state.DrivewaySpeed = p.Speed;
    // The driveway's power is that of one pass; the piece takes the share of an hour the pass
    // spends on it. A piece of no length has no level.
    p.SizeTerm = 10 * std::log10(piece.Length / (1000 * p.Speed));
    p.DayIntensity = TenLgOrZero(data.Road.Na);
    p.NightIntensity = TenLgOrZero(data.Road.NaNight);
  } else {
    p.SizeTerm = TenLgOrZero(piece.Length);
    if (IsMotorRoadWithLa(data)) p.Gradient = data.Road.FindDUklon(SlopePercent(piece.pBeg, piece.pEnd));
  }
}

}  // namespace

double EffectiveDrivewaySpeed(double v) {
  return v > 0 ? v : 1;
}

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
      p.SizeTerm = TenLgOrZero(p.Area);
      p.Gabarit = std::sqrt(p.Area);
      state.PieceGabarit = p.Gabarit;
      break;
    default:
      p.Gabarit = snd.InitialData.SrcGabarit;
      break;
  }
  return p;
}
