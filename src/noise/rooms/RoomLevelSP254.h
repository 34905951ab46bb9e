#pragma once
// The level at a calculation point inside a room produced by one point source of the room, or by
// one equivalent piece of a line or area source, by SP 254.1325800.2016: the energy sum of the
// direct field
//   Lпр = 10 lg(aпр·10^(0.1·Lw)),  aпр = c·Φ/S                                  (formula (2))
// lowered by the bodies in the way (formulas (42), (43), RoomScreens.h), and the reflected field
//   Lотр = 10 lg(aотр·10^(0.1·Lw))                                              (formula (7))
// with aотр = 4/(kB) in a proportionate room, J(α, r′)(1 − α)/(H(r + H)) in a flat one and
// J(α, r′)(1 − α)(r + W)/(HW(r + H)) in a long one (formulas (8) to (12)). c comes from table 1,
// S is the area of the surface round the source through the point (clause 5.2.3). Its protocol
// block is written by RoomLevelSP254Protocol.cpp.

#include <string>

#include "core/GeometryTypes.h"
#include "noise/model/SoundValues.h"
#include "noise/rooms/RoomPiecePower.h"

class TSoundObj;
class TMicrofObj;
class TRoom;
class TCalcContext;

// Table 1 of SP 254.1325800.2016: c at r/lmax, linear between (0.4, 3.8), (0.8, 3.2), (1.0, 2.6),
// (1.5, 1.6), (1.7, 1.3) and (2.0, 1.0), constant outside; 1 when lmax is 0 or less.
double GetSP254NearFieldKoef(double r, double lmax);

// Everything one evaluation finds, as its protocol block shows it.
struct TSP254Level : TRoomSourceTerms {
  // Near-field coefficient and the area of the surface round the source, m².
  double c = 1;
  double S = 0;
  // The point lies in the source's box: its level is the source's power.
  bool insideBox = false;
  // Coefficients of the direct and the reflected sound per band; in flat and long rooms the
  // reduced distance r′ and the reflection function J.
  TOktavArray aDirect{};
  TOktavArray aReflected{};
  TOktavArray reducedDistance{};
  TOktavArray reflection{};
  // An obstacle stands on the direct path; its reduction per band.
  bool screened = false;
  TOktavArray screenReduction{};
  // Direct, screened direct and reflected levels, and the result.
  TDayNightVals direct;
  TDayNightVals directScreened;
  TDayNightVals reflected;
  TDayNightVals result;
};

// The area round a point source or line piece of box l × b × h whose acoustic centre stands at
// z0 = src.z (clause 5.2.3): Ω·r² beyond 2·lmax; the box's four sides and top when the receiver
// stands in its footprint between z0 and z0 + h (insideBox); else the box grown by
// d = min(r, plan distances to the footprint's edges) on every side, up to the receiver when it
// stands higher.
double GetSP254SurroundingArea(const TSoundObj& snd, const TXYZ& src, const TXYZ& receiver, double r, double lmax,
                               bool& insideBox);
// r′ = |ln(1 − α)·r / l| (formula (12)) and J = 0.1 / (α + r′²·e^(0.65·r′)) (formula (11)), 0.1/α
// at r′ = 0; infinite values stand as they come.
double GetSP254ReducedDistance(double alfa, double r, double meanFreePath);
double GetSP254ReflectionFunction(double alfa, double reducedDistance);
// aотр of one band by the room's shape group; 0 where it is not finite (no reflected field).
double SP254ReflectedCoefficient(int RoomGeomType, double k, double B, double alfa, double J, double r, double H,
                                 double W);

// The level of the point source, or of the current equivalent piece, at src: the direct field
// round the source, lowered by the bodies of its room in the way (the path traced in the
// context's record), and the reflected field of the point's room by its shape group; SubName
// titles the protocol block. Empty when the point has no room, and when the source is shut in by
// an obstacle (its protocol then has the one red row). Read only but for the context.
TDayNightVals SP254RoomReduce(const TSoundObj& snd, const TXYZ& src, const TMicrofObj& Mic,
                              const std::string& SubName, TCalcContext& ctx);
