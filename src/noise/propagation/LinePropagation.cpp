// Line sources at a calculation point outdoors (GOST 31295.2, ISO 9613-2 clause 4): the line is
// cut into pieces by the rule of the calculation parameters and every piece is propagated as one
// point source at its middle standing for its length; the pieces' levels are summed by energy.
// The optimised form walks the pieces nearest first and lets the point propagation cut those the
// nearer ones already drown. The display helpers show the pieces and the sectors the scene draws.

#include "noise/propagation/LinePropagation.h"

#include <string>

#include "core/NumberText.h"
#include "core/VectorMath.h"
#include "noise/model/CalcContext.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/propagation/AreaSplitting.h"
#include "noise/propagation/LineSplitting.h"
#include "noise/propagation/PiecePower.h"
#include "noise/propagation/PointPropagation.h"
#include "noise/propagation/PropagationEntry.h"
#include "noise/propagation/ProtocolTrace.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"
#include "world/queries/WorldQueries.h"

namespace {

// The road points cut types of the calculation parameters.

std::string PieceName(const TSoundObj& snd, const std::string& number) {
  return snd.Name + "_экв(" + number + ")";
}

// The line's header rows: its length and count of pieces, and its power.
TEquivalentSourcesHeaderRows LineHeaderRows(const TSoundObj& snd, const TMicrofObj& Mic, std::size_t count) {
  const TPolyLineBody* line = snd.LineGeometry();
  const double length = line != nullptr ? line->LineLength : 0;
  // A driveway's power is that of one pass.
  const bool driveway = IsDriveway(snd.InitialData);
  return {&snd,
          RowPeriodsOf(Mic),
          "Источник линейный, протяжённость = " + FormatFloat("0.00 м", length),
          count,
          driveway ? "Октавные уровни звуковой мощности источника "
                   : "Октавные уровни удельной звуковой мощности источника ",
          driveway ? ", Lwmax, дБ" : ", Lw, дБ/м"};
}

}  // namespace

TLinePointsArray CutLineSource(const TSoundObj& snd, const TAXYZ& points, const TXYZ& receiver,
                               double offset, int otherCutType) {
  const TSoundCalcParams& params = snd.Commander->SoundParams;
  const int cutType = params.RoadPointsCutType;
  switch (cutType >= kCutBySectors && cutType <= kCutRegular ? cutType : otherCutType) {
    case kCutFromSegmentStart:
      return SplitLineByDistance(points, receiver, offset);
    case kCutFromNearestPoint:
      return SplitLineFromNearestPoint(points, receiver, offset);
    case kCutRegular:
      return SplitLineRegular(points, receiver, offset, params.RegularRoadPointsLength);
    case kCutBySectors:
    default:
      if (snd.ParentWorld == nullptr) throw std::runtime_error("a line source outside a world");
      return TWorldQueries(*snd.ParentWorld).MakeISORoadPointsBySectors(points, receiver, offset);
  }
}

TDayNightVals ISORoadReduce(const TSoundObj& Snd, const TMicrofObj& Mic, const TDayNightVals& SumSoFar,
                            TCalcContext& Context) {
  TDayNightVals V = NoLevels();
  const TLineSourcePolyline line = LineSourcePolyline(Snd);
  const TLinePointsArray points = CutLineSource(Snd, line.Points, Mic.Coord, line.Offset);
  if (RecordsDetail(Context)) Record(Context, LineHeaderRows(Snd, Mic, points.size()));
  TSoundCalcState& state = Context.State(Snd);
  for (std::size_t i = 0; i < points.size(); ++i) {
    AddToGoodRoadPoints(Snd, points[i].p, Context);
    state.LinePoint = points[i];
    TDayNightVals E;
    ISOAirReduce(Snd, E, points[i].p, Mic, SumSoFar, PieceName(Snd, std::to_string(i + 1)), Context);
    AddEquivalentPoint(V, E, Snd.InitialData.isMaxFromNearestPoint);
  }
  V.CalcLa();
  V.LaToMax();
  if (RecordsDetail(Context))
    Record(Context, TEquivalentSourcesSumRows{&Snd, RowPeriodsOf(Mic), "линейного", V});
  return V;
}

TDayNightVals ISORoadReduceOptimized(const TSoundObj& Snd, const TMicrofObj& Mic, const TDayNightVals& SumSoFar,
                                     TCalcContext& Context) {
  TDayNightVals V = NoLevels();
  TDayNightVals summed = SumSoFar;
  const double limit = Snd.Commander->SoundParams.DistanceUpLimit;
  const bool maxFromNearestPoint = Snd.InitialData.isMaxFromNearestPoint;
  TSoundCalcState& state = Context.State(Snd);
  const TLineSourcePolyline line = LineSourcePolyline(Snd);
  const TRoadSectors sectors = MakeOptimizedRoadSectors(line.Points, Mic.Coord, line.Offset);
  for (std::size_t k = 0; k < sectors.size(); ++k) {
    const TRoadSector& sector = sectors[k];
    if (limit > 0 && sector.MinDistToViewPoint > limit) continue;
    // The sector is shifted already.
    TLinePointsArray pieces = CutLineSource(Snd, {sector.p1, sector.p2}, Mic.Coord, 0);
    SortRoadPoints(pieces);
    for (std::size_t j = 0; j < pieces.size(); ++j) {
      state.LinePoint = pieces[j];
      if (limit > 0 && DistanceToSegment3D(pieces[j].pBeg, pieces[j].pEnd, Mic.Coord) > limit) continue;
      TDayNightVals E;
      ISOAirReduce(Snd, E, pieces[j].p, Mic, summed,
                   PieceName(Snd, std::to_string(k + 1) + "_" + std::to_string(j + 1)), Context);
      // A piece its early cuts dropped is neither summed nor shown.
      if (E.isEmpty() && E.RejectReason != 0) continue;
      AddToGoodRoadPoints(Snd, pieces[j].p, Context);
      V.EnSum(E, maxFromNearestPoint);
      summed.EnSum(E, maxFromNearestPoint);
    }
  }
  V.CalcLa();
  V.LaToMax();
  return V;
}

void MakePointsArrayForMicCoord(const TSoundObj& Snd, const TXYZ& MicCoord, TAXYZ& PointsArray) {
  switch (Snd.GeomTip) {
    case kSoundPoint:
      if (const TMyVertex* vertex = Snd.PointGeometry()) PointsArray = {MicCoord, vertex->pnt};
      break;
    case kSoundLine: {
      const TLineSourcePolyline line = LineSourcePolyline(Snd);
      PointsArray = {MicCoord};
      for (const TLinePoint& point : CutLineSource(Snd, line.Points, MicCoord, line.Offset))
        PointsArray.push_back(point.p);
      break;
    }
    case kSoundArea: {
      const TPolygonBody* area = Snd.AreaGeometry();
      if (area == nullptr) throw std::runtime_error("an area source without its polygon");
      PointsArray = {MicCoord};
      for (const TSurfacePoint& point :
           SplitAreaToPoints(AreaSourceOutline(Snd, *area), MicCoord, area->Surface))
        PointsArray.push_back(point.p);
      break;
    }
    default:
      break;
  }
}

void MakeRoadSectorsForMicCoord(const TSoundObj& Snd, const TXYZ& MicCoord, TRoadSectors& Sectors) {
  if (Snd.GeomTip != kSoundLine) return;
  if (Snd.ParentWorld == nullptr) throw std::runtime_error("a line source outside a world");
  // The line as it is cut, without the lane's sideways offset.
  const TAXYZ points = LineSourcePolyline(Snd).Points;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const TRoadSectors seen =
        TWorldQueries(*Snd.ParentWorld).FindLineSectors(points[i], points[i + 1], MicCoord);
    Sectors.insert(Sectors.end(), seen.begin(), seen.end());
  }
}
