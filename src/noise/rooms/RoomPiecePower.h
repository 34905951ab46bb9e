#pragma once
// What both room methods (SNiP 23-03-2003 and SP 254.1325800.2016) do alike with the point
// source or the current equivalent piece of a line or area source they calculate.
//
// Its sound power: the source's power is per metre of a line and per m² of an area; a piece adds
// 10 lg of its length or area, a low-intensity driveway its time share and intensity, a motor
// road the correction of its gradient. Only the bands the source has a power in get a level: an
// absent band stays absent.
//
// Then the near-field coefficient by a table of r/lmax, the directivity diagram and the maximum
// level of the result.

#include <cstddef>

#include "core/GeometryTypes.h"
#include "noise/model/SoundValues.h"

class TSoundObj;
struct TSoundCalcState;

struct TRoomPiecePower {
  // The piece is a line piece of a low-intensity driveway (transport kind 3).
  bool Driveway = false;
  // Length of a line piece, area of an area piece; 0 for a point source.
  double Length = 0;
  double Area = 0;
  // The driveway's speed as calculated, km/h (its own, or 1 when that is 0 or less).
  double Speed = 0;
  // 10 lg of the length or area (0 when that is 0); for a driveway 10 lg(length / (1000 V)).
  double SizeTerm = 0;
  // A driveway's intensities, 10 lg N by day and by night (0 for no traffic).
  double DayIntensity = 0;
  double NightIntensity = 0;
  // The gradient correction of a motor-road piece calculated with its La.
  double Gradient = 0;
  // lmax: the piece's length, the root of its area; a point source's own size.
  double Gabarit = 0;

  double DayCorrection() const { return SizeTerm + DayIntensity + Gradient; }
  double NightCorrection() const { return SizeTerm + NightIntensity + Gradient; }
};

// The correction of the point source, or of the piece the context holds for the source (its
// LinePoint or SurfacePoint); records the piece's size and the driveway's speed in state.
TRoomPiecePower RoomPiecePower(const TSoundObj& snd, TSoundCalcState& state);

// A present band (at least kEmptyBandLevel) of the power plus the correction; absent bands 0.
double PieceBand(double powerBand, double correction);

// What a room method's protocol block shows of one point or piece besides its method's own values.
struct TRoomSourceTerms {
  TRoomPiecePower piece;
  // Distance from the point or piece to the calculation point, m.
  double r = 0;
  // The directivity diagram applies: its correction per band and the angle it was read at.
  bool directed = false;
  double angle = 0;
  TOktavArray directivity{};
};

// One point of a near-field table: the coefficient at the ratio r/lmax.
struct TNearFieldPoint {
  double ratio;
  double coefficient;
};
// Linear in r/lmax between the table's points (ascending ratios), constant outside them; 1 when
// lmax is 0 or less.
double NearFieldByTable(const TNearFieldPoint* table, std::size_t count, double r, double lmax);

// With the source's UseDirection: the diagram's correction from the source at src towards the
// receiver, added to the bands of L above 0 and recorded in terms.
void AddRoomDirectivity(TDayNightVals& L, const TSoundObj& snd, const TXYZ& src, const TXYZ& receiver,
                        TRoomSourceTerms& terms);
// MaxLa of both periods from their La: a transport flow's MaxDelta (MaxDeltaNight) above it, any
// other source the MaxLa - La spread of its power. A period without a level has no maximum.
void SetRoomMaxLevels(TDayNightVals& L, const TSoundObj& snd);
