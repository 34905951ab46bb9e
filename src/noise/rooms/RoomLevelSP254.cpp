#include "noise/rooms/RoomLevelSP254.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <string>

#include "core/SpaceRoutines.h"
#include "core/Triangulation.h"
#include "core/VectorMath.h"
#include "noise/model/CalcContext.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundObj.h"
#include "noise/rooms/RoomLevelSP254Protocol.h"
#include "noise/rooms/RoomScreens.h"
#include "world/bodies/Room.h"
#include "world/queries/WorldQueries.h"

namespace {

// Table 1 of SP 254.1325800.2016: r/lmax and c.
constexpr std::array<TNearFieldPoint, 6> kNearFieldTable = {
    {{0.4, 3.8}, {0.8, 3.2}, {1.0, 2.6}, {1.5, 1.6}, {1.7, 1.3}, {2.0, 1.0}}};

// Beyond this many times its largest size a source radiates onto a sphere's part Ω·r².
constexpr double kFarFieldGabarits = 2;

// A composite source radiates from both faces of its construction, and through the band of
// width d round its outline towards a point at distance d from its plane.
double CompositeSurroundingArea(const TSoundObj& snd, const TXYZ& receiver) {
  double S = 2 * snd.ComplexSurface;
  const TAXYZ& poly = snd.ComplexSurfacePoly;
  if (poly.size() <= 2) return S;
  TXYZ normal = snd.Direction;
  NormalizeVector(normal);
  const double d = Distance3D(receiver, ProjectPointToPlane(receiver, poly.front(), normal));
  const double band = d * PolylineLength(poly);
  return std::isfinite(band) ? S + band : S;
}

double EnclosingArea(const TSoundObj& snd, const TXYZ& src, const TXYZ& receiver, TSP254Level& e) {
  const double Omega = snd.InitialData.Teta;
  if (snd.GeomTip == kSoundArea) return Omega * e.r * e.r;
  if (snd.isComplexSound) return CompositeSurroundingArea(snd, receiver);
  return GetSP254SurroundingArea(snd, src, receiver, e.r, e.piece.Gabarit, e.insideBox);
}

// 10 lg(a·10^(0.1·L)): the level of a field of coefficient a from the power L; minus infinity
// for a = 0, which KillMinuses then takes as an empty band.
double FieldLevel(double a, double power) {
  return 10 * std::log10(a * std::pow(10, 0.1 * power));
}

void EvaluateCoefficients(const TSoundObj& snd, const TRoom& room, TSP254Level& e) {
  const TRoomSoundProps& props = room.SoundProps;
  const double direct = e.S > 0 ? e.c * snd.InitialData.Fi / e.S : 0;
  for (int i = 0; i < kOktavCount; ++i) {
    e.aDirect[i] = direct;
    double J = 0;
    if (props.RoomGeomType != kRoomProportionate) {
      e.reducedDistance[i] = GetSP254ReducedDistance(props.AlfaMean[i], e.r, props.avgRayLength);
      J = GetSP254ReflectionFunction(props.AlfaMean[i], e.reducedDistance[i]);
      e.reflection[i] = J;
    }
    e.aReflected[i] = SP254ReflectedCoefficient(props.RoomGeomType, props.Kdiff[i], props.Bpom[i],
                                                props.AlfaMean[i], J, e.r, room.RoomHeight, room.avgRoomWidth);
  }
}

// The path from the source to the point among the bodies of the source's room, as the room's
// preparation collected them: false when the source stands inside an obstacle or no path round
// the obstacles can be evaluated.
bool TraceInRoom(const TSoundObj& snd, const TXYZ& src, const TMicrofObj& Mic, TSoundCalcState& state,
                 TSP254Level& e) {
  TTraceResult& trace = state.Trace;
  if (snd.ParentRoom == nullptr || snd.ParentWorld == nullptr) {
    trace = TTraceResult{};
    trace.Exists = true;
    trace.pBeg = src;
    trace.pEnd = Mic.Coord;
    return true;
  }
  trace = TWorldQueries(*snd.ParentWorld)
              .TraceRoomSoundRay(snd.ParentRoom, src, Mic.Coord, snd.ZeroRadius, false);
  if (!trace.Exists) return false;
  if (!trace.HasTraces) return true;
  const TSoundVals screen = GetRoomScreenReduction(trace, Mic.ShortDifractions, nullptr);
  if (screen.isempty) return false;
  e.screened = true;
  e.screenReduction = screen.Okt;
  return true;
}

// Direct, screened direct and reflected levels of one period from the power per band; a band
// the source has no power in has no level (whatever the coefficients).
void EvaluatePeriod(const TSoundVals& Lw, double correction, const TSP254Level& e, TSoundVals& direct,
                    TSoundVals& directScreened, TSoundVals& reflected) {
  for (int i = 0; i < kOktavCount; ++i) {
    if (!(Lw.Okt[i] >= kEmptyBandLevel)) continue;
    const double reduced = Lw.Okt[i] + correction;
    direct.Okt[i] = FieldLevel(e.aDirect[i], reduced);
    if (e.screened) directScreened.Okt[i] = FieldLevel(e.aDirect[i], reduced - e.screenReduction[i]);
    reflected.Okt[i] = FieldLevel(e.aReflected[i], reduced);
  }
  direct.KillMinuses();
  directScreened.KillMinuses();
  reflected.KillMinuses();
}

void EvaluateLevels(const TSoundObj& snd, const TXYZ& src, const TMicrofObj& Mic, TSP254Level& e) {
  e.direct.Clear();
  e.directScreened.Clear();
  e.reflected.Clear();
  EvaluatePeriod(snd.Lw.Day, e.piece.DayCorrection(), e, e.direct.Day, e.directScreened.Day, e.reflected.Day);
  EvaluatePeriod(snd.Lw.Night, e.piece.NightCorrection(), e, e.direct.Night, e.directScreened.Night,
                 e.reflected.Night);
  TDayNightVals& L = e.result;
  L = e.screened ? e.directScreened : e.direct;
  L.EnSum(e.reflected, false);
  L.CalcLa();
  if (snd.UseDirection) {
    AddRoomDirectivity(L, snd, src, Mic.Coord, e);
    L.CalcLa();
  }
  SetRoomMaxLevels(L, snd);
  if (e.insideBox) L = snd.Lw;
}

// False when the source is shut in by an obstacle (the result stays empty).
bool EvaluateSP254Level(const TSoundObj& snd, const TXYZ& src, const TMicrofObj& Mic, TSoundCalcState& state,
                        TSP254Level& e) {
  e.piece = RoomPiecePower(snd, state);
  e.r = Distance3D(src, Mic.Coord);
  e.c = GetSP254NearFieldKoef(e.r, e.piece.Gabarit);
  e.S = EnclosingArea(snd, src, Mic.Coord, e);
  EvaluateCoefficients(snd, *Mic.ParentRoom, e);
  if (!TraceInRoom(snd, src, Mic, state, e)) return false;
  EvaluateLevels(snd, src, Mic, e);
  return true;
}

}  // namespace

double GetSP254NearFieldKoef(double r, double lmax) {
  return NearFieldByTable(kNearFieldTable.data(), kNearFieldTable.size(), r, lmax);
}

double GetSP254SurroundingArea(const TSoundObj& snd, const TXYZ& src, const TXYZ& receiver, double r, double lmax,
                               bool& insideBox) {
  const TInitialSoundVals& data = snd.InitialData;
  if (r > kFarFieldGabarits * lmax) return data.Teta * r * r;
  const double l = data.SrcLength;
  const double b = data.SrcWidth;
  const double h = data.SrcHeight;
  const double z0 = src.z;
  const TAXYZ& footprint = snd.GabaritPoints;
  if (PointInPolygonByTriangles(footprint, receiver) && receiver.z >= z0 && receiver.z <= z0 + h) {
    insideBox = true;
    return 2 * l * h + 2 * b * h + l * b;
  }
  double d = r;
  for (std::size_t i = 1; i < footprint.size(); ++i)
    d = std::min(d, DistanceToSegment2D(footprint[i - 1], footprint[i], receiver));
  const double Hd = receiver.z > z0 + h + d ? receiver.z - z0 : h + d;
  return 2 * (l + 2 * d) * Hd + 2 * (b + 2 * d) * Hd + (l + 2 * d) * (b + 2 * d);
}

double GetSP254ReducedDistance(double alfa, double r, double meanFreePath) {
  return std::fabs(std::log(1 - alfa) * r / meanFreePath);
}

double GetSP254ReflectionFunction(double alfa, double reducedDistance) {
  if (reducedDistance == 0) return 0.1 / alfa;
  return 0.1 / (alfa + reducedDistance * reducedDistance * std::exp(0.65 * reducedDistance));
}

double SP254ReflectedCoefficient(int RoomGeomType, double k, double B, double alfa, double J, double r, double H,
                                 double W) {
  double a = 0;
  switch (RoomGeomType) {
    case kRoomProportionate:
      a = 4 / (k * B);
      break;
    case kRoomFlat:
      a = J * (1 - alfa) / (H * (r + H));
      break;
    case kRoomLong:
      a = J * (1 - alfa) * (r + W) / (H * W * (r + H));
      break;
    default:
      break;
  }
  return std::isfinite(a) ? a : 0;
}

TDayNightVals SP254RoomReduce(const TSoundObj& snd, const TXYZ& src, const TMicrofObj& Mic,
                              const std::string& SubName, TCalcContext& ctx) {
  TDayNightVals result;
  result.Clear();
  if (Mic.ParentRoom == nullptr) return result;
  TSoundCalcState& state = ctx.State(snd);
  TSP254Level e;
  if (!EvaluateSP254Level(snd, src, Mic, state, e)) {
    if (ctx.WritesDetail()) WriteSP254EnclosedRow(*ctx.Report());
    return result;
  }
  result = e.result;
  // The level is complete: a failing spreadsheet only cuts the block short.
  if (ctx.WritesDetail()) WriteSP254LevelRows(*ctx.Report(), snd, src, Mic, SubName, e, state.Trace);
  return result;
}
