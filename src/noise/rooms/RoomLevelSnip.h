#pragma once
// The level at a calculation point inside a room produced by one point source of the room, or by
// one equivalent piece of a line or area source, by formula (1) of SNiP 23-03-2003:
//   L = Lw + 10 lg(χ·Φ / (Ω·r²) + 4 / (k·B))
// with the near-field coefficient χ of table 2 of SNiP 23-03-2003, B and k of the point's room,
// and the source's block of the calculation protocol (a composite source's by formula (16.28)).

#include <string>

#include "core/GeometryTypes.h"
#include "noise/model/SoundValues.h"

class TSoundObj;
class TMicrofObj;
class TCalcContext;

// χ at the distance r from a source whose largest size is lmax: linear in r/lmax between
// (0.6, 3.0), (0.8, 2.5), (1.0, 2.0), (1.2, 1.6), (1.5, 1.25) and (2.0, 1.0), constant outside;
// 1 when lmax is 0 or less.
double GetSNIPNearFieldKoef(double r, double lmax);

// The level of the point source, or of the current equivalent piece, at src by formula (1) with
// B and k of the point's room; SubName titles the protocol block (empty: the source's Name).
// Empty when the point has no room. Read only but for the context.
TDayNightVals SNIPRoomReduce(const TSoundObj& snd, const TXYZ& src, const TMicrofObj& Mic,
                             const std::string& SubName, TCalcContext& ctx);
