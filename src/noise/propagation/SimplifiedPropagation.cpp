// The simplified propagation mode the world's parameters may ask for (DoSimpleCalc): a source's
// octave power carried to a calculation point outdoors with the power of the propagated point,
// directivity and solid angle, geometric divergence and air absorption of ISO 9613-2 only, a cut
// below the point's background and the test for a source inside an obstacle. No ground,
// screening, foliage or reflections, no cut against the levels already summed, no reject reason.
//
// A line source is split into equivalent points as the full mode splits it, or, with a sector
// model (SimpleType 1 to 6), divided into road sectors summed by RoadReduce (SectorMethod.cpp).
// An area source is split into equivalent points as the full mode splits it.

#include "noise/propagation/SimplifiedPropagation.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "core/VectorMath.h"
#include "noise/model/CalcContext.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/propagation/LineSplitting.h"
#include "noise/propagation/PathTracing.h"
#include "noise/propagation/PointPropagation.h"
#include "noise/propagation/PointProtocol.h"
#include "noise/propagation/PropagationEntry.h"
#include "noise/propagation/ProtocolTrace.h"
#include "noise/propagation/SectorMethod.h"
#include "noise/propagation/WayTracing.h"
#include "world/bodies/MeshElements.h"
#include "world/queries/WorldQueries.h"

namespace {

// The background cut of the simplified mode: strict, and only when both periods lie below.
bool BelowBackground(const TDayNightVals& L, const TMicrofObj& Mic) {
  return L.Day.La < Mic.TerrFon.Day.La - kBackgroundMargin &&
         L.Night.La < Mic.TerrFon.Night.La - kBackgroundMargin;
}

// A sector's levels added into the line's sum: bands and La by energy, the maximum the loudest
// sector's when maxFromNearestPoint, else the energy sum. La is not taken from the bands.
void AddSectorPeriod(TSoundVals& sum, const TSoundVals& sector, bool maxFromNearestPoint) {
  sum.EnSumToOkt(sector.Okt);
  sum.La = EnergySum(sum.La, sector.La);
  if (maxFromNearestPoint)
    sum.GrowMax(sector.MaxLa);
  else
    sum.EnSumToMax(sector.MaxLa);
}

// The line as the energy sum of its road sectors seen from the point, each by the sector model.
TDayNightVals SectorsReduce(const TSoundObj& snd, const TLineSourcePolyline& line, const TMicrofObj& Mic,
                            int SimpleType, TCalcContext& Context) {
  TDayNightVals V = NoLevels();
  const TWorld& world = PropagationWorld(snd);
  const bool maxFromNearestPoint = snd.InitialData.isMaxFromNearestPoint;
  for (const TRoadSector& sector :
       TWorldQueries(world).MakeRoadSectors(line.Points, Mic.Coord, line.Offset)) {
    const TDayNightVals S = RoadReduce(snd, sector, Mic, SimpleType, Context);
    AddSectorPeriod(V.Day, S.Day, maxFromNearestPoint);
    AddSectorPeriod(V.Night, S.Night, maxFromNearestPoint);
  }
  return V;
}

// The line as the energy sum of its equivalent points, cut as the full mode cuts it.
TDayNightVals EquivalentPointsReduce(const TSoundObj& snd, const TLineSourcePolyline& line,
                                     const TMicrofObj& Mic, TCalcContext& Context) {
  TDayNightVals V = NoLevels();
  const TLinePointsArray points = CutLineSource(snd, line.Points, Mic.Coord, line.Offset);
  TSoundCalcState& state = Context.State(snd);
  for (std::size_t k = 0; k < points.size(); ++k) {
    state.LinePoint = points[k];
    const TDayNightVals E =
        SimpleISOAirReduce(snd, points[k].p, Mic, snd.Name + "_экв(" + std::to_string(k + 1) + ")", Context);
    AddEquivalentPoint(V, E, snd.InitialData.isMaxFromNearestPoint);
  }
  V.CalcLa();
  V.LaToMax();
  return V;
}

}  // namespace

TDayNightVals SimpleAirReduce(const TSoundObj& Snd, const TMicrofObj& Mic, int SimpleType,
                              TCalcContext& Context) {
  if (!Snd.Visible || (Snd.isComplexSound && Snd.Disabled)) return NoLevels();
  try {
    TSoundCalcState& state = Context.State(Snd);
    state.Teta = Snd.InitialData.Teta;
    state.Fi = Snd.InitialData.Fi;
    return ComputeThenWriteRows(Context, [&] {
      switch (Snd.GeomTip) {
        case kSoundPoint: {
          const TMyVertex* vertex = Snd.PointGeometry();
          return vertex != nullptr ? SimpleISOAirReduce(Snd, vertex->pnt, Mic, Snd.Name, Context)
                                   : NoLevels();
        }
        case kSoundLine: {
          const TLineSourcePolyline line = LineSourcePolyline(Snd);
          return SimpleType != 0 ? SectorsReduce(Snd, line, Mic, SimpleType, Context)
                                 : EquivalentPointsReduce(Snd, line, Mic, Context);
        }
        case kSoundArea:
          // The simplified mode cuts nothing against the levels already summed.
          return AreaAirReduce(Snd, Mic, TDayNightVals{}, Context, true);
        default:
          return NoLevels();
      }
    });
  } catch (...) {
    // The source contributes nothing at this point; the rows of the steps done before the failure
    // are written. The failure is recorded for the point's mark and the message after the run.
    Context.ContributionFailed(Snd);
    return NoLevels();
  }
}

TDayNightVals SimpleISOAirReduce(const TSoundObj& Snd, const TXYZ& src, const TMicrofObj& Mic,
                                 const std::string& SubName, TCalcContext& Context) {
  TDayNightVals result = NoLevels();
  if (Snd.Commander == nullptr) throw std::runtime_error("a source without its commander");
  const TSoundCalcParams& params = Snd.Commander->SoundParams;
  TSoundCalcState& state = Context.State(Snd);
  // The power of the point (ISO 9613-2 clause 4); an equivalent point of a line radiates along
  // its piece.
  const TWaySource source = WaySourceOf(Snd, state);
  TDayNightVals L = source.Lw;
  TDayNightVals M = source.MaxSpectr;
  TPointTerms terms;
  TSoundPath path;
  path.Source = src;
  path.Receiver = Mic.Coord;
  AddPiecePower(source, L, M, terms);
  state.Direction = Snd.GeomTip == kSoundLine ? state.LinePoint.direction : Snd.Direction;
  const auto owner = [&] { return TRowsOwner{&Snd, RowPeriodsOf(Mic), SubName}; };
  if (RecordsDetail(Context)) Record(Context, TPointTitleRow{owner(), path});
  {
    // The pieces of a line or area show only their title and final rows when the point asks
    // for a short protocol.
    const TDetailRowsOff shortPieces(Context, Snd.GeomTip != kSoundPoint && Mic.ShortRoads);
    const bool rows = RecordsDetail(Context);
    // Directivity, solid angle and divergence, ISO 9613-2 formulas (3) and (7).
    if (state.Teta == 0) state.Teta = kFourPi;
    path.Teta = state.Teta;
    path.Di = DirectivityIndex(Snd, state.Direction, src, Mic.Coord, path.DiAngle);
    terms.Directivity = DirectivityOf(path);
    path.Distance = Distance3D(src, Mic.Coord);
    terms.Adiv = GeometricDivergence(path.Distance);
    terms.Aatm = AirAbsorption(Context.Propagation(), path.Distance);
    for (TDayNightVals* levels : {&L, &M}) {
      levels->PlusToOktNoZero(terms.Directivity.Dc);
      levels->MinusToOktNoZero(terms.Adiv);
    }
    L.CalcLa();
    const bool belowBackground = params.UseFon && BelowBackground(L, Mic);
    // Before the path tracing, the most expensive step, unless the rows show the terms first.
    if (belowBackground && !rows) return result;
    TraceTo(Snd, src, Mic.Coord, Context);
    if (!state.Trace.Exists) {  // the point lies inside an obstacle
      if (rows) Record(Context, TObstacleRows{owner()});
      return result;
    }
    if (rows) {
      Record(Context, TPointSourceTermsRows{owner(), path, source.Piece, terms, true});
      if (belowBackground) {
        Record(Context, TBackgroundCutRows{owner(), L});
        return result;
      }
      Record(Context, TAirAbsorptionRows{owner(), terms});
    }
    // Air absorption, ISO 9613-2 formula (8).
    L.MinusToOktNoZero(terms.Aatm);
    M.MinusToOktNoZero(terms.Aatm);
    L.CalcLa();
    M.CalcLa();
    L.Day.MaxLa = M.Day.La;
    L.Night.MaxLa = M.Night.La;
    L.LaToMax();
    // The periods the source works in.
    const int TimeTip = Snd.InitialData.TimeTip;
    if (TimeTip == 0 || TimeTip == 1) result.Day = L.Day;
    if (TimeTip == 0 || TimeTip == 2) result.Night = L.Night;
  }
  // No image sources in this mode: the final rows cite formula (3) alone.
  if (RecordsDetail(Context)) Record(Context, TPointResultRows{owner(), result, false});
  return result;
}
