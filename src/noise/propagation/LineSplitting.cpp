#include "noise/propagation/LineSplitting.h"

#include <cmath>
#include <utility>
#include <vector>
#include <numbers>
#include <stdexcept>

#include "core/Predicates.h"
#include "core/VectorMath.h"
#include "noise/model/InitialSoundVals.h"
#include "noise/propagation/PropagationHooks.h"
#include "noise/model/SoundObj.h"
#include "world/bodies/PolyLineBody.h"

namespace {

// Pieces no shorter than this: near a receiver lying on the (shifted) line the distance rule
// would give pieces of no length and the walk would never end.
constexpr double kShortestPiece = kShortestLinePiece;
// A walk of more pieces than this is refused (only an absurd length or piece length comes near
// it): the whole line then has no equivalent points.
constexpr std::size_t kMostPiecesPerSegment = 1000000;
// The foot point within this (per axis) of a segment's end is that end.
constexpr double kSameEndTolerance = 0.001;

class ELineSplit : public std::runtime_error {
 public:
  ELineSplit() : std::runtime_error("the line cannot be split") {}
};

TXYZ Along(const TXYZ& p, const TXYZ& v, double d) {
  return TXYZ{p.x + v.x * d, p.y + v.y * d, p.z + v.z * d};
}

// The rule of one cutting type: the permitted length of a piece starting at a point.
struct TCutRule {
  TLineCutType type = TLineCutType::FromNearestPoint;
  TXYZ receiver;
  double segLength = 0;

  // The permitted length of a piece starting at from, never below the shortest piece.
  double PieceLength(const TXYZ& from) const {
    const double h =
        type == TLineCutType::Regular ? segLength : Distance3D(from, receiver) / std::numbers::pi;
    if (!std::isfinite(h)) throw ELineSplit();
    return std::max(h, kShortestPiece);
  }
};

// One segment being cut: its ends (after the sideways shift), length, unit directions A->B (e)
// and B->A (back; the direction every piece of the segment carries).
struct TSegment {
  TXYZ A;
  TXYZ B;
  double L = 0;
  TXYZ e;
  TXYZ back;
};

TSegment MakeSegment(const TXYZ& A, const TXYZ& B) {
  TSegment s{A, B, Distance3D(A, B), SubtractXYZ(B, A), SubtractXYZ(B, A)};
  if (!std::isfinite(s.L)) throw ELineSplit();
  NormalizeVector(s.e);
  NegateVector(s.back);
  NormalizeVector(s.back);
  return s;
}

void AppendPiece(TLinePointsArray& out, const TSegment& s, const TXYZ& from, const TXYZ& v, double length) {
  TLinePoint point;
  point.p = Along(from, v, length / 2);
  point.direction = s.back;
  point.pBeg = from;
  point.pEnd = Along(from, v, length);
  point.Length = length;
  out.push_back(point);
}

// The rest R from P cut into two equal pieces, the second ending at P + v*R.
void AppendHalves(TLinePointsArray& out, const TSegment& s, const TXYZ& P, const TXYZ& v, double R) {
  AppendPiece(out, s, P, v, R / 2);
  TLinePoint second = out.back();
  second.p = Along(P, v, 3 * R / 4);
  second.pBeg = out.back().pEnd;
  second.pEnd = Along(P, v, R);
  out.push_back(second);
}

// The walk from P0 to P1 along the unit direction v: a piece of the permitted length from each
// piece's start while more than twice that remains; the rest as one piece or two halves.
void Walk(TLinePointsArray& out, const TSegment& s, const TCutRule& rule, const TXYZ& P0, const TXYZ& P1,
          const TXYZ& v) {
  const std::size_t first = out.size();
  TXYZ P = P0;
  double rest = Distance3D(P0, P1);
  double h = rule.PieceLength(P);
  while (rest > 0) {
    if (out.size() - first >= kMostPiecesPerSegment) throw ELineSplit();
    const double q = rest / h;
    if (q <= 1) {
      AppendPiece(out, s, P, v, rest);
      return;
    }
    if (q <= 2) {
      AppendHalves(out, s, P, v, rest);
      return;
    }
    AppendPiece(out, s, P, v, h);
    rest -= h;
    P = out.back().pEnd;
    h = rule.PieceLength(P);
  }
}

// Type 2 on a long segment: from the foot point F outward, both ways when F lies farther than a
// piece from either end; the pieces of a backward walk are appended in reverse so that the
// segment's points run from A to B.
void CutFromFootPoint(TLinePointsArray& out, const TSegment& s, const TCutRule& rule, const TXYZ& F,
                      double h) {
  TLinePointsArray backward;
  const bool farFromA = !SamePoint3D(F, s.A, kSameEndTolerance) && Distance3D(F, s.A) >= h;
  if (!farFromA) {
    Walk(out, s, rule, s.A, s.B, s.e);
    return;
  }
  const bool farFromB = !SamePoint3D(F, s.B, kSameEndTolerance) && Distance3D(F, s.B) >= h;
  if (!farFromB) {
    Walk(backward, s, rule, s.B, s.A, s.back);
    out.insert(out.end(), backward.rbegin(), backward.rend());
    return;
  }
  TLinePoint central;
  central.p = F;
  central.direction = s.back;
  central.pBeg = Along(F, s.e, -h / 2);
  central.pEnd = Along(F, s.e, h / 2);
  central.Length = h;
  Walk(backward, s, rule, central.pBeg, s.A, s.back);
  out.insert(out.end(), backward.rbegin(), backward.rend());
  out.push_back(central);
  Walk(out, s, rule, central.pEnd, s.B, s.e);
}

// Moves the segment sideways by the offset towards the receiver; a receiver on its line moves it
// to the left when onLineToLeft, else not at all.
void ShiftSegment(TXYZ& A, TXYZ& B, const TXYZ& receiver, double offset, bool onLineToLeft) {
  if (!(offset > 0)) return;
  const TXYZ n = LeftNormal2D(A, B);
  const double s = CrossProduct2D(A, B, receiver);
  if (s == 0 && !onLineToLeft) return;
  const double shift = s < 0 ? -offset : offset;
  A = PointAlongDirection(A, n, shift);
  B = PointAlongDirection(B, n, shift);
}

// Ascending by key with the exchange sort: for every i, every later j whose key is smaller is
// swapped into place i. Its order among equal keys is part of the result (the optimised line
// propagation cuts by it), so no other sort stands in for it.
template <typename Item, typename Key>
void ExchangeSort(std::vector<Item>& items, Key key) {
  if (items.size() < 2) return;
  for (std::size_t i = 0; i + 1 < items.size(); ++i)
    for (std::size_t j = i + 1; j < items.size(); ++j)
      if (key(items[i]) > key(items[j])) std::swap(items[i], items[j]);
}

// The frame shared by the cutting rules.
TLinePointsArray SplitLine(const TAXYZ& Points, const TCutRule& rule, double Offset) {
  TLinePointsArray result;
  for (std::size_t i = 0; i + 1 < Points.size(); ++i) {
    TXYZ A = Points[i];
    TXYZ B = Points[i + 1];
    ShiftSegment(A, B, rule.receiver, Offset, rule.type == TLineCutType::FromNearestPoint);
    const TSegment s = MakeSegment(A, B);
    TXYZ foot = A;
    if (rule.type == TLineCutType::FromNearestPoint) foot = ClosestPointOnSegment3D(A, B, rule.receiver);
    const double h = rule.PieceLength(foot);
    if (h >= s.L) {
      AppendPiece(result, s, A, s.e, s.L);
      result.back().pEnd = B;
    } else if (s.L <= 2 * h) {
      AppendHalves(result, s, A, s.e, s.L);
      result.back().pEnd = B;
    } else if (rule.type == TLineCutType::FromNearestPoint) {
      CutFromFootPoint(result, s, rule, foot, h);
    } else {
      Walk(result, s, rule, A, B, s.e);
    }
  }
  for (TLinePoint& point : result) point.DistToMic = Distance3D(point.p, rule.receiver);
  return result;
}

}  // namespace

TLinePointsArray SplitLineByDistance(const TAXYZ& Points, const TXYZ& Receiver, double Offset) {
  return SplitLine(Points, TCutRule{TLineCutType::FromSegmentStart, Receiver, 0}, Offset);
}

TLinePointsArray SplitLineFromNearestPoint(const TAXYZ& Points, const TXYZ& Receiver, double Offset) {
  return SplitLine(Points, TCutRule{TLineCutType::FromNearestPoint, Receiver, 0}, Offset);
}

TLinePointsArray SplitLineRegular(const TAXYZ& Points, const TXYZ& Receiver, double Offset, double SegLength) {
  // A fixed length below the shortest piece (or not a number) has no sensible split.
  if (!(SegLength >= kShortestPiece)) return {};
  return SplitLine(Points, TCutRule{TLineCutType::Regular, Receiver, SegLength}, Offset);
}

double DistToShiftedPolyline(const TAXYZ& Points, const TXYZ& Receiver, double Offset) {
  double d = -1;
  for (std::size_t i = 0; i + 1 < Points.size(); ++i) {
    TXYZ A = Points[i];
    TXYZ B = Points[i + 1];
    ShiftSegment(A, B, Receiver, Offset, false);
    const double a = Distance3D(Receiver, ClosestPointOnSegment3D(A, B, Receiver));
    // No distance: the quick estimate keeps the source, never drops it by distance.
    if (!std::isfinite(a)) return -1;
    if (d < 0 || a < d) d = a;
  }
  return d;
}

TRoadSectors MakeOptimizedRoadSectors(const TAXYZ& Points, const TXYZ& ViewPoint, double Offset) {
  TRoadSectors sectors;
  for (std::size_t i = 0; i + 1 < Points.size(); ++i) {
    TRoadSector sector;
    sector.p1 = Points[i];
    sector.p2 = Points[i + 1];
    ShiftSegment(sector.p1, sector.p2, ViewPoint, Offset, false);
    sector.ViewPoint = ViewPoint;
    sector.MinDistToViewPoint = DistanceToSegment3D(sector.p1, sector.p2, ViewPoint);
    sectors.push_back(sector);
  }
  ExchangeSort(sectors, [](const TRoadSector& s) { return s.MinDistToViewPoint; });
  return sectors;
}

void SortRoadPoints(TLinePointsArray& Points) {
  ExchangeSort(Points, [](const TLinePoint& p) { return p.DistToMic; });
}

double RoadSplitShift(double RoadWidth) {
  const double shift = RoadWidth / 2 - kRoadSplitMargin;
  return shift < kRoadSplitMargin ? 0 : shift;
}

TLineSourcePolyline LineSourcePolyline(const TSoundObj& Snd) {
  TLineSourcePolyline line;
  const TPolyLineBody* geometry = Snd.LineGeometry();
  if (geometry == nullptr) return line;
  line.Points = geometry->Perimeter;
  if (Snd.InitialData.SoundTip != kSoundTipTransport) return line;
  const TNRoad& road = Snd.InitialData.Road;
  for (TXYZ& point : line.Points) point.z += road.SoundHeight;
  line.Offset = RoadSplitShift(road.RoadWidth);
  return line;
}

TLinePointsArray PropagationLineSplit(const TAXYZ& Points, const TXYZ& Receiver, double Offset) {
  return SplitLineFromNearestPoint(Points, Receiver, Offset);
}
