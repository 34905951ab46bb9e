// Ground attenuation of a straight path and of an image-source path, ISO 9613-2 clause 7.3.1.

#include "noise/propagation/GroundAttenuation.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/IeeeArithmetic.h"
#include "core/NumberText.h"
#include "core/PointLists.h"
#include "core/SpaceRoutines.h"
#include "core/VectorMath.h"
#include "noise/model/CalcContext.h"
#include "noise/model/ExcelReport.h"
#include "noise/model/SoundCalcParams.h"
#include "noise/model/SoundCommander.h"
#include "noise/propagation/ProtocolTrace.h"
#include "platform/FailurePoints.h"
#include "world/bodies/Body.h"
#include "world/queries/WorldQueries.h"

namespace {

constexpr double kGroundRowHeight = 30;
constexpr const char* kTable3Origin = "ф-лы таб.3 [10]";

bool IsGroundFactor(double G) {
  return G >= 0 && G <= 1;  // false for NaN too
}

// The relief's factor, or the one passed in when the relief gives none within 0..1 (an end of
// the segment off the relief answers -1: taken as a factor it would amplify the sound).
double ReliefGOr(const TWorld& World, const TXYZ& a, const TXYZ& b, double passed) {
  const double G = TWorldQueries(World).ReliefGBySegment(a, b);
  return IsGroundFactor(G) ? G : passed;
}

// The functions a', b', c', d' of table 3 at height h.
struct TTable3 {
  double a, b, c, d;
};

TTable3 Table3At(double h, double dp) {
  const double E = 1 - std::exp(-dp / 50);
  const double h2 = h * h;
  return {1.5 + 3.0 * std::exp(-0.12 * (h - 5) * (h - 5)) * E +
              5.7 * std::exp(-0.09 * h2) * (1 - std::exp(-2.8e-6 * dp * dp)),
          1.5 + 8.6 * std::exp(-0.09 * h2) * E, 1.5 + 14.0 * std::exp(-0.46 * h2) * E,
          1.5 + 5.0 * std::exp(-0.9 * h2) * E};
}

// As or Ar: the region next to the source or the receiver with factor G at height h. The
// 31.5 Hz band takes the 63 Hz value, which the table gives.
TOktavArray EndRegionTerm(double G, double h, double dp) {
  const TTable3 t = Table3At(h, dp);
  const double high = -1.5 * (1 - G);
  return {-1.5, -1.5, -1.5 + G * t.a, -1.5 + G * t.b, -1.5 + G * t.c, -1.5 + G * t.d, high, high, high};
}

// Am: the middle region, q its share of the path.
TOktavArray MiddleRegionTerm(double Gm, double hs, double hr, double dp) {
  const double sides = kGroundRegionPerHeight * (hs + hr);
  const double q = dp <= sides ? 0 : 1 - sides / dp;
  TOktavArray Am{};
  Am.fill(-3 * q * (1 - Gm));
  Am[0] = Am[1] = -3 * q;
  return Am;
}

std::string FactorAndHeight(const char* g, double G, const char* h, double height) {
  return std::string(g) + " = " + FormatFloat("0.#", G) + "\n" + h + " = " + FormatFloat("0.#м", height);
}

const TSoundCalcParams& ParamsOf(const TWorld& World) {
  return TWorldQueries(World).SoundParams();
}

// ---- Image-source path ----------------------------------------------------------------------

// The length-weighted mean of the relief's factors along the region's segments. Only segments
// with a factor within 0..1 count; when none has one, the factor passed in. A region of length 0
// takes the factor of the face under its point, as the straight path does for a zero segment.
double RegionG(const TWorld& World, const TAXYZ& region, double passed) {
  if (region.empty()) return passed;
  if (PolylineLength2D(region) == 0) return ReliefGOr(World, region.front(), region.front(), passed);
  const TWorldQueries queries(World);
  double weighted = 0;
  double length = 0;
  for (std::size_t i = 0; i + 1 < region.size(); ++i) {
    const double G = queries.ReliefGBySegment(region[i], region[i + 1]);
    if (!IsGroundFactor(G)) continue;
    const double piece = Distance2D(region[i], region[i + 1]);
    weighted += G * piece;
    length += piece;
  }
  return length > 0 ? weighted / length : passed;
}

TAXYZ UnfoldedPath(const TReflectionResultArray& Path) {
  const TReflectionResult& first = Path.at(0);
  TAXYZ poly{first.Src};
  for (const TReflectionResult& reflection : Path) poly.push_back(reflection.RefPnt);
  poly.push_back(first.Target);
  // All at the source's height, so that lengths along the polyline are plan lengths.
  SetPointsZ(poly, first.Src.z);
  return poly;
}

// The polyline cut at dist from its start: the head, or the whole line when it is not longer.
TAXYZ HeadOf(const TAXYZ& poly, double dist, TAXYZ* tail = nullptr) {
  TAXYZ head, rest;
  DividePolyline(poly, dist, head, rest);
  if (tail != nullptr) *tail = rest;
  return head;
}

}  // namespace

TGroundTerms GroundTermsOf(const TGroundRegions& ground) {
  TGroundTerms terms;
  terms.As = EndRegionTerm(ground.Gs, ground.hs, ground.dp);
  terms.Ar = EndRegionTerm(ground.Gr, ground.hr, ground.dp);
  terms.Am = MiddleRegionTerm(ground.Gm, ground.hs, ground.hr, ground.dp);
  for (int band = 0; band < kOktavCount; ++band) terms.Agr[band] = terms.As[band] + terms.Ar[band] + terms.Am[band];
  return terms;
}

void WriteGroundRows(TExcelReport& report, const TGroundRegions& ground, const TGroundTerms& terms) {
  report.ParamRow("Снижение поверхностью земли возле источника As, дБ",
                  FactorAndHeight("Gs", ground.Gs, "hs", ground.hs), kTable3Origin)
      .Height(kGroundRowHeight)
      .Bands(terms.As);
  report.ParamRow("Снижение поверхностью земли возле приёмника Ar, дБ",
                  FactorAndHeight("Gr", ground.Gr, "hr", ground.hr), kTable3Origin)
      .Height(kGroundRowHeight)
      .Bands(terms.Ar);
  report.ParamRow("Снижение поверхностью земли в средней зоне, Am дБ", "Gm = " + FormatFloat("0.#", ground.Gm),
                  kTable3Origin)
      .Height(kGroundRowHeight)
      .Bands(terms.Am);
  report.ValueRow("Суммарное снижение поверхностью земли на траектории распространения звука Agr, дБ",
                  "ф-ла (9) [10]")
      .Height(kGroundRowHeight)
      .Bands(terms.Agr);
}

void GroundAgrOfRegions(TSoundVals& Agr, const TGroundRegions& ground, const TCalcContext& Context) {
  const TGroundTerms terms = GroundTermsOf(ground);
  Agr.Okt = terms.Agr;
  Agr.isempty = false;
  if (RecordsDetail(Context)) Record(Context, TGroundRows{ground, terms});
}

TGroundRegions StraightGroundRegions(const TXYZ& Src, const TXYZ& Rcv, double Gs, double Gr, double Gm,
                                     double hs, double hr, const TWorld& World) {
  const double dp = Distance2D(Src, Rcv);
  TGroundRegions G{Gs, Gr, Gm, hs, hr, dp};
  const TSoundCalcParams& params = ParamsOf(World);
  if (params.UseReliefG) {
    if (params.UseGOST56234) {
      // One factor per region; S' and R' end the source and the receiver region.
      const TXYZ direction = MakeXYZ(Rcv.x - Src.x, Rcv.y - Src.y, 0);
      const TXYZ S1 = PointAlongDirection(Src, direction, kGroundRegionPerHeight * hs);
      const TXYZ R1 = PointAlongDirection(Rcv, MakeXYZ(-direction.x, -direction.y, 0), kGroundRegionPerHeight * hr);
      G.Gs = dp > kGroundRegionPerHeight * hs ? ReliefGOr(World, Src, S1, Gs) : ReliefGOr(World, Src, Rcv, Gs);
      G.Gr = dp > kGroundRegionPerHeight * hr ? ReliefGOr(World, Rcv, R1, Gr) : ReliefGOr(World, Rcv, Src, Gr);
      if (dp > kGroundRegionPerHeight * (hs + hr)) G.Gm = ReliefGOr(World, S1, R1, Gm);
    } else {
      G.Gm = ReliefGOr(World, Src, Rcv, Gm);
    }
  }
  return G;
}

TGroundRegions MirrorGroundRegions(const TReflectionResultArray& Path, double Gs, double Gr, double Gm,
                                   double hs, double hr, const TWorld& World) {
  platform::FailurePoint(platform::TFailurePoint::ImageGroundTerm);
  const TAXYZ poly = UnfoldedPath(Path);
  const double dp = PolylineLength2D(poly);
  const double Ls = kGroundRegionPerHeight * hs;
  const double Lr = kGroundRegionPerHeight * hr;
  const double Lm = dp - Ls - Lr;

  TAXYZ sourceRegion = poly;
  TAXYZ middleRegion;
  if (Ls <= dp) {
    TAXYZ rest;
    sourceRegion = HeadOf(poly, Ls, &rest);
    if (Lm > 0) middleRegion = HeadOf(rest, Lm);
  }
  TAXYZ reversed(poly.rbegin(), poly.rend());
  const TAXYZ receiverRegion = dp > Lr ? HeadOf(reversed, Lr) : reversed;

  TGroundRegions G{Gs, Gr, Gm, hs, hr, dp};
  const TSoundCalcParams& params = ParamsOf(World);
  if (params.UseReliefG) {
    if (params.UseGOST56234) {
      G.Gs = RegionG(World, sourceRegion, Gs);
      G.Gr = RegionG(World, receiverRegion, Gr);
    }
    if (Lm > 0) G.Gm = RegionG(World, middleRegion, Gm);
  }
  return G;
}

void CalcGroundAgr(TSoundVals& Agr, const TXYZ& Src, const TXYZ& Rcv, double Gs, double Gr, double Gm,
                   double hs, double hr, const TWorld& World, const TCalcContext& Context) {
  Agr.Clear();
  GroundAgrOfRegions(Agr, StraightGroundRegions(Src, Rcv, Gs, Gr, Gm, hs, hr, World), Context);
}

void CalcMirrorGroundAgr(TSoundVals& Agr, const TReflectionResultArray& Path, double Gs, double Gr,
                         double Gm, double hs, double hr, const TWorld& World, const TCalcContext& Context) {
  Agr.Clear();
  GroundAgrOfRegions(Agr, MirrorGroundRegions(Path, Gs, Gr, Gm, hs, hr, World), Context);
}
